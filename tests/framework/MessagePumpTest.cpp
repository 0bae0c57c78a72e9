/*
 * Feeds posted messages and made-up SDL events to app_.DoEvents and checks what reaches the
 * window, in which order and with which parameters. The recorded messages collect in seen_, which
 * a test clears when it wants to look at one pass alone. DoEvents(false) handles what is queued
 * and returns, while DoEvents(true) waits for a message first. A false result means that a quit
 * was met.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../input/WindowFixture.h"
#include "platform/window/Cursor.h"
#include "platform/window/Messages.h"
#include "platform/window/VirtualKeys.h"

using namespace QelSDK;
using Clock = std::chrono::steady_clock;

namespace {

// A window that records every message it is handed, in order.
class MessagePumpTest : public qeltest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Only the numbers listed here are compared. Messages the window system adds on its own,
        // such as size changes, stay out of the exact sequences expected below.
        Record({platform::WM_USER, platform::WM_USER + 1, platform::WM_USER + 2,
                platform::WM_KEYDOWN, platform::WM_KEYUP, platform::WM_CHAR, platform::WM_CLOSE,
                platform::WM_DESTROY, platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN,
                platform::WM_LBUTTONUP});
    }

    // A failed ASSERT inside this helper leaves only the helper. The test is marked as failed but
    // goes on with its next line.
    void Post(unsigned message, platform::WPARAM w = 0) {
        ASSERT_TRUE(platform::PostMessage(Hwnd(), message, w, 0));
    }
};

TEST_F(MessagePumpTest, AnEmptyQueueAnswersTrueWithoutWaiting) {
    // Pumps until a pass records nothing, so that messages left over from creating the window are
    // not part of the timed call.
    while (app_.DoEvents(false)) {
        if (seen_.empty()) break;
        seen_.clear();
    }
    auto start = Clock::now();
    EXPECT_TRUE(app_.DoEvents(false));
    // Not blocked in a wait (which would last until the test's time-out).
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(MessagePumpTest, QuitEndsAfterTheMessagesBeforeItAndLeavesTheRest) {
    Post(platform::WM_USER);
    Post(platform::WM_USER + 1);
    // The quit keeps its place in the queue. The first pass delivers the two messages before it
    // and answers false, the next one delivers the third and answers true again, so one quit is
    // reported once.
    app_.Quit();
    Post(platform::WM_USER + 2);
    EXPECT_FALSE(app_.DoEvents(false));
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{platform::WM_USER, platform::WM_USER + 1}));
    seen_.clear();
    EXPECT_TRUE(app_.DoEvents(false));
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{platform::WM_USER + 2}));
}

TEST_F(MessagePumpTest, PostsFromAnotherThreadArriveInOrderAndWakeAWait) {
    std::thread poster([this] {
        // The delay lets the main thread reach its wait before the first post. The lower limit of
        // 40 ms checked below shows that the loop really lasted until the posts came, with 10 ms
        // of slack because the clock starts after the thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (platform::WPARAM i = 0; i < 100; ++i)
            platform::PostMessage(Hwnd(), platform::WM_USER, i, static_cast<platform::LPARAM>(-1));
    });
    // A waiting call returns once a message is queued, without taking it.
    // The window system may still queue a message of its own (focus, size)
    // before the first post, which also ends a wait: wait again until the
    // posts have begun to arrive.
    auto start = Clock::now();
    while (seen_.empty() && Clock::now() - start < std::chrono::seconds(10)) {
        EXPECT_TRUE(app_.DoEvents(true));
        EXPECT_TRUE(app_.DoEvents(false));
    }
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
    poster.join();
    // After the join all posts are in the queue, so a single pass without waiting must bring the
    // rest.
    EXPECT_TRUE(app_.DoEvents(false));
    // Has to be an ASSERT, since the loop below reads seen_ up to index 99.
    ASSERT_EQ(seen_.size(), 100u);
    for (platform::WPARAM i = 0; i < 100; ++i) {
        EXPECT_EQ(seen_[i].wParam, i);
        EXPECT_EQ(seen_[i].lParam, -1);  // a full machine word travels whole
    }
}

TEST_F(MessagePumpTest, ClosingTheWindowDestroysItByDefault) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SdlId();
    Push(close);
    // Kept in a copy, because the last check asks about the handle after the window is gone.
    platform::WindowHandle hwnd = Hwnd();
    // Takes the place of the recording handler for WM_DESTROY, so it has to add to seen_ itself.
    // The close event becomes WM_CLOSE, whose default processing destroys the window, and the Quit
    // made here turns the result of the same DoEvents call to false.
    window_->AddHandler(platform::WM_DESTROY, [this](const WINDOWMESSAGE& m) {
        seen_.push_back(m);
        app_.Quit();
        return 0;
    });
    EXPECT_FALSE(app_.DoEvents(false));
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{platform::WM_CLOSE, platform::WM_DESTROY}));
    EXPECT_FALSE(platform::IsWindow(hwnd));
}

TEST_F(MessagePumpTest, ATerminationRequestEndsTheLoopLikeQuit) {
    Post(platform::WM_USER);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(app_.DoEvents(false));
    EXPECT_EQ(SeenNumbers(), (std::vector<unsigned>{platform::WM_USER}));
    // Unlike a close event, SDL_QUIT brings no WM_CLOSE, so the window is still there.
    EXPECT_TRUE(platform::IsWindow(Hwnd()));
}

TEST_F(MessagePumpTest, KeysBecomeKeyMessagesAndControlKeysTheirCharacters) {
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        unsigned vk;
        int character;  // -1: none
    };
    // Left and right modifier keys share one virtual key. Letters and digits have no character
    // here because theirs comes from a separate text event, which this test does not push.
    const Case cases[] = {{SDL_SCANCODE_RETURN, SDLK_RETURN, platform::VK_RETURN, 13},
                          {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, platform::VK_BACK, 8},
                          {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, platform::VK_ESCAPE, 27},
                          {SDL_SCANCODE_TAB, SDLK_TAB, platform::VK_TAB, 9},
                          {SDL_SCANCODE_A, SDLK_a, 'A', -1},
                          {SDL_SCANCODE_7, SDLK_7, '7', -1},
                          {SDL_SCANCODE_LEFT, SDLK_LEFT, platform::VK_LEFT, -1},
                          {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, platform::VK_SHIFT, -1},
                          {SDL_SCANCODE_RCTRL, SDLK_RCTRL, platform::VK_CONTROL, -1}};
    for (const Case& c : cases) {
        seen_.clear();
        Push(Key(true, c.code, c.sym));
        Push(Key(true, c.code, c.sym, KMOD_NONE, true));  // an OS repeat
        Push(Key(false, c.code, c.sym));
        EXPECT_TRUE(app_.DoEvents(false));
        // Press, repeat and release of Return give KEYDOWN, CHAR, KEYDOWN, CHAR, KEYUP. For the A
        // key the two CHAR entries are missing.
        std::vector<unsigned> expected = {platform::WM_KEYDOWN};
        if (c.character >= 0) expected.push_back(platform::WM_CHAR);
        expected.push_back(platform::WM_KEYDOWN);
        if (c.character >= 0) expected.push_back(platform::WM_CHAR);
        expected.push_back(platform::WM_KEYUP);
        ASSERT_EQ(SeenNumbers(), expected) << c.vk;
        EXPECT_EQ(seen_[0].wParam, c.vk);
        EXPECT_EQ(seen_[0].lParam & (1 << 30), 0);  // first press: key was up
        // The repeated KEYDOWN is at index 2 when a WM_CHAR follows the first press, otherwise at
        // index 1. Bit 30 tells that the key was already down.
        const WINDOWMESSAGE& repeat = seen_[c.character >= 0 ? 2 : 1];
        EXPECT_NE(repeat.lParam & (1 << 30), 0);
        if (c.character >= 0) {
            EXPECT_EQ(seen_[1].wParam, static_cast<unsigned>(c.character));
        }
    }
}

TEST_F(MessagePumpTest, TypedTextBecomesCp932CharacterBytes) {
    Push(Text("aあ"));
    EXPECT_TRUE(app_.DoEvents(false));
    // Two characters make three messages, because a double-byte character is sent as its lead byte
    // and then its trail byte, one WM_CHAR each.
    ASSERT_EQ(SeenNumbers(), (std::vector<unsigned>(3, platform::WM_CHAR)));
    EXPECT_EQ(seen_[0].wParam, static_cast<unsigned>('a'));
    EXPECT_EQ(seen_[1].wParam, 0x82u);  // あ is 82A0
    EXPECT_EQ(seen_[2].wParam, 0xA0u);
}

TEST_F(MessagePumpTest, MouseMessagesCarryTheClientPointAndButtons) {
    Push(Button(true, SDL_BUTTON_LEFT, 12, 34));
    Push(Motion(13, 35));
    Push(Button(false, SDL_BUTTON_LEFT, 12, 34));
    EXPECT_TRUE(app_.DoEvents(false));
    ASSERT_EQ(SeenNumbers(),
              (std::vector<unsigned>{platform::WM_LBUTTONDOWN, platform::WM_MOUSEMOVE,
                                     platform::WM_LBUTTONUP}));
    EXPECT_EQ(platform::GetXLParam(seen_[0].lParam), 12);
    EXPECT_EQ(platform::GetYLParam(seen_[0].lParam), 34);
    // The button state follows the order of events: the move between press and release carries
    // MK_LBUTTON, and the release itself no longer does.
    EXPECT_EQ(seen_[1].wParam & platform::MK_LBUTTON, platform::MK_LBUTTON);
    EXPECT_EQ(platform::GetXLParam(seen_[1].lParam), 13);
    EXPECT_EQ(seen_[2].wParam & platform::MK_LBUTTON, 0u);
}

TEST_F(MessagePumpTest, ThePumpAppliesTheCursorCounter) {
    // ShowCursor only changes a counter, and the SDL cursor follows at the next DoEvents. The two
    // calls balance, so the counter ends as it began and later tests are not affected.
    platform::ShowCursor(false);
    app_.DoEvents(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    platform::ShowCursor(true);
    app_.DoEvents(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(MessagePumpTest, MessagesForADestroyedWindowAreDropped) {
    Post(platform::WM_USER);
    platform::WindowHandle old = Hwnd();
    ASSERT_EQ(window_->Create(0, "again", 64, 48), 0);  // destroys the first window
    // Anything recorded while the first window went away would carry the old handle and fail the
    // loop below, which is only about the message still queued for it.
    seen_.clear();
    EXPECT_TRUE(app_.DoEvents(false));
    for (const WINDOWMESSAGE& m : seen_) EXPECT_NE(m.hwnd, old);
    EXPECT_EQ(platform::DispatchMessage(platform::Message{old, platform::WM_USER, 0, 0}), 0);
}

}  // namespace
