/*
 * Compares what CWindow reports with the SDL window behind it: size, position, title, frame and
 * visibility. Other tests follow a handle through replacement and destruction, and check how the
 * answers of message handlers are turned into results. Create answers 0 on success and 2 on
 * failure, and it needs a registered window class, which the fixture provides. Show comes after
 * Create, otherwise it asserts.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

using namespace QelSDK;

namespace {

// Looks the window up anew at each call, since a second Create gives the object another handle and
// another SDL window.
SDL_Window* Sdl(const CWindow& w) { return platform::detail::SdlWindowOf(w.GetHandle()); }

bool Visible(const CWindow& w) { return platform::IsWindowVisible(w.GetHandle()); }

using WindowTest = FrameworkTest;

TEST_F(WindowTest, CreateGivesExactlyTheClientSizeAtTheSetPosition) {
    CWindow w;
    w.SetPosition(40, 30);  // no window yet: remembered for Create
    ASSERT_EQ(w.Create(0, SJIS("題名"), 640, 480), 0);
    ASSERT_NE(Sdl(w), nullptr);
    int width = 0, height = 0, x = -1, y = -1;
    SDL_GetWindowSize(Sdl(w), &width, &height);
    SDL_GetWindowPosition(Sdl(w), &x, &y);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w.GetWidth(), 640);
    EXPECT_EQ(w.GetHeight(), 480);
    // Create is given the title in CP932 but SDL returns UTF-8, so the expected text is a plain
    // literal without SJIS.
    EXPECT_STREQ(SDL_GetWindowTitle(Sdl(w)), "題名");
    EXPECT_FALSE(Visible(w));  // Create does not show
}

TEST_F(WindowTest, ShowShowsOnceOnly) {
    CWindow w;
    ASSERT_EQ(w.Create(0, "t", 64, 48), 0);
    w.Show();
    EXPECT_TRUE(Visible(w));
    // Hides the window without going through CWindow. That the next Show leaves it hidden proves
    // that an earlier Show counts, not the present visibility.
    platform::ShowWindow(w.GetHandle(), platform::SW_HIDE);
    w.Show();  // the window was shown once; nothing happens
    EXPECT_FALSE(Visible(w));
}

TEST_F(WindowTest, CreatingAgainReplacesTheWindowAndItCanBeShown) {
    CWindow w;
    ASSERT_EQ(w.Create(0, "first", 64, 48), 0);
    w.Show();
    platform::WindowHandle first = w.GetHandle();
    ASSERT_EQ(w.Create(0, "second", 80, 60), 0);
    EXPECT_FALSE(platform::IsWindow(first));
    EXPECT_NE(w.GetHandle(), first);  // handles are never reused
    EXPECT_FALSE(Visible(w));
    // Creating a window again also resets the rule that Show works once.
    w.Show();
    EXPECT_TRUE(Visible(w));
    // The old handle stays safe to use: operations on it just fail.
    EXPECT_FALSE(platform::ShowWindow(first, platform::SW_SHOW));
    EXPECT_EQ(platform::SendMessage(first, platform::WM_CLOSE, 0, 0), 0);
}

TEST_F(WindowTest, StyleCodesChooseTheFrame) {
    struct Case {
        int code;
        bool bordered;
        bool resizable;
        bool visible;
    };
    // Code 0 has a fixed frame, 1 a resizable one and 2 none. Code 3 has the frame of 1, but
    // Create shows the window at once.
    for (Case c : {Case{0, true, false, false}, Case{1, true, true, false},
                   Case{2, false, false, false}, Case{3, true, true, true}}) {
        CWindow w;
        ASSERT_EQ(w.Create(c.code, "t", 64, 48), 0) << c.code;
        Uint32 flags = SDL_GetWindowFlags(Sdl(w));
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) == 0, c.bordered) << c.code;
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.resizable) << c.code;
        EXPECT_EQ(Visible(w), c.visible) << c.code;
    }
}

TEST_F(WindowTest, SetStyleChangesTheFrameButNotTheSize) {
    CWindow w;
    ASSERT_EQ(w.Create(0, "t", 640, 480), 0);
    w.SetStyle(2);
    // Compares the whole style word, so a bit left over from the earlier frame would fail the
    // test.
    EXPECT_EQ(platform::GetWindowLong(w.GetHandle(), platform::GWL_STYLE), platform::WS_POPUP);
    w.SetStyle(1);
    EXPECT_EQ(platform::GetWindowLong(w.GetHandle(), platform::GWL_STYLE),
              platform::WS_OVERLAPPEDWINDOW);
    // Taking the frame away and putting it back must leave the client area at 640 x 480. Only the
    // outer size may change.
    platform::RECT client{};
    ASSERT_TRUE(platform::GetClientRect(w.GetHandle(), &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

TEST_F(WindowTest, HandlersAnswerPerMessageAndMayBeReplaced) {
    CWindow w;
    ASSERT_EQ(w.Create(0, "t", 64, 48), 0);
    WINDOWMESSAGE probe{w.GetHandle(), platform::WM_USER, 0, 0};
    EXPECT_EQ(w.OnMessage(probe), 1);  // no handler: default processing
    int calls = 0;
    w.AddHandler(platform::WM_USER, [&](const WINDOWMESSAGE&) {
        ++calls;
        return 5;
    });
    // The handler's 5 comes back as 1: OnMessage answers 0 for a handled message and 1 for
    // everything else.
    EXPECT_EQ(w.OnMessage(probe), 1);
    w.AddHandler(platform::WM_USER, [&](const WINDOWMESSAGE& m) {
        calls += 10;
        // Replacing the running handler must not cut it off.
        w.AddHandler(platform::WM_USER, [](const WINDOWMESSAGE&) { return 1; });
        return m.message == platform::WM_USER ? 0 : 1;
    });
    EXPECT_EQ(w.OnMessage(probe), 0);
    // The first handler added 1 and the second 10. Each ran once.
    EXPECT_EQ(calls, 11);
    // Now the handler set from inside the second one answers, and its 1 asks for default
    // processing.
    EXPECT_EQ(w.OnMessage(probe), 1);
}

TEST_F(WindowTest, DestroyingTheObjectCallsNoHandlerOfIt) {
    int destroys = 0;
    // Declared outside the block, so that the handle can still be checked once the object is gone.
    platform::WindowHandle hwnd;
    {
        CWindow w;
        ASSERT_EQ(w.Create(0, "t", 64, 48), 0);
        hwnd = w.GetHandle();
        w.AddHandler(platform::WM_DESTROY, [&](const WINDOWMESSAGE&) {
            ++destroys;
            return 0;
        });
    }
    // A window closed by WM_CLOSE does call its WM_DESTROY handler. The destructor must not,
    // because the handler may refer to things that are already going away.
    EXPECT_EQ(destroys, 0);
    EXPECT_FALSE(platform::IsWindow(hwnd));
}

TEST_F(WindowTest, ShowWithoutAWindowAsserts) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    CWindow w;
    w.Show();
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(FromSjis(no.LastText()).find("まだウィンドウが作成されていません"),
              std::string::npos);
}

TEST(WindowWithoutClass, FailedCreationAssertsAndAnswersTwo) {
    qeltest::MessageBoxAnswer no(platform::IDNO);
    // A framework that registered no class: the window cannot be made.
    CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr, "",
                                 platform::SW_SHOWDEFAULT);
    CWindow w;
    EXPECT_EQ(w.Create(0, "t", 640, 480), 2);
    EXPECT_EQ(no.Count(), 1);
    EXPECT_NE(FromSjis(no.LastText()).find("ウィンドウの作成に失敗"), std::string::npos);
    // A failed Create does not keep the requested 640, so the size still reads as that of an
    // object without a window.
    EXPECT_EQ(w.GetWidth(), 0);
    EXPECT_EQ(w.GetHandle(), 0u);
}

// Runs without a framework or a window, so the metrics must not depend on either.
TEST(WindowSystem, DesktopSizeIsKnown) {
    EXPECT_GT(platform::GetSystemMetrics(platform::SM_CXSCREEN), 0);
    EXPECT_GT(platform::GetSystemMetrics(platform::SM_CYSCREEN), 0);
    EXPECT_EQ(platform::GetSystemMetrics(42), 0);
}

}  // namespace
