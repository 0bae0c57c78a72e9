// What the window system's own minimise, maximise, restore and exposure
// become, and the input the driver tool replays.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/window/InputReplay.h"
#include "platform/window/InputState.h"
#include "platform/window/Messages.h"
#include "platform/window/Paint.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace {

// Points at the running fixture's list only from the end of SetUp to the start of TearDown. While
// it is null nothing is recorded, so the messages of creating, showing and destroying the window
// stay out of the results.
std::vector<platform::Message>* g_seen = nullptr;
// Returned for SC_MAXIMIZE in place of the default processing, so DefWindowProc never sees that
// command here; minimise and restore do reach it.
platform::LRESULT g_maximiseAnswer = 1;

platform::LRESULT Procedure(platform::WindowHandle hwnd, unsigned message, platform::WPARAM w,
                            platform::LPARAM l) {
    if (g_seen && message != platform::WM_NCCREATE && message != platform::WM_CREATE)
        g_seen->push_back(platform::Message{hwnd, message, w, l});
    // The low four bits of a WM_SYSCOMMAND parameter do not belong to the command, so SC_MAXIMIZE
    // + 2 has to match as well.
    if (message == platform::WM_SYSCOMMAND && (w & 0xFFF0) == platform::SC_MAXIMIZE)
        return g_maximiseAnswer;
    return platform::DefWindowProc(hwnd, message, w, l);
}

class WindowCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The static initialiser runs once per process: the first test registers the class and the
        // later ones reuse the answer.
        static bool registered = [] {
            platform::WNDCLASSEX c;
            c.procedure = &Procedure;
            c.className = "ShellWindowCommands";
            return platform::RegisterClassEx(c);
        }();
        ASSERT_TRUE(registered);
        hwnd = platform::CreateWindowEx("ShellWindowCommands", "t", platform::WS_CAPTION, 0, 0,
                                        320, 200, nullptr);
        ASSERT_NE(hwnd, 0u);
        platform::ShowWindow(hwnd, platform::SW_SHOW);
        // Drains what showing the window queued before recording starts, so each list begins with
        // the test's own events.
        Pump();
        g_seen = &seen;
    }
    void TearDown() override {
        // Cleared before the window goes, since the messages of destruction would otherwise still
        // be recorded.
        g_seen = nullptr;
        platform::DestroyWindow(hwnd);
    }
    void Pump() {
        platform::Message m;
        while (platform::PeekMessage(m)) platform::DispatchMessage(m);
    }
    void Push(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(event);
        // SDL events carry SDL's own window number, not the handle, so it is looked up from the
        // SDL window behind hwnd.
        e.window.windowID = SDL_GetWindowID(platform::detail::SdlWindowOf(hwnd));
        SDL_PushEvent(&e);
        Pump();
    }
    // Keeps the parameters whole and in order of arrival, so the comparison in the test also fails
    // on a wrong order or on stray low bits.
    std::vector<platform::WPARAM> Commands() const {
        std::vector<platform::WPARAM> out;
        for (const platform::Message& m : seen)
            if (m.message == platform::WM_SYSCOMMAND) out.push_back(m.wParam);
        return out;
    }

    platform::WindowHandle hwnd = 0;
    std::vector<platform::Message> seen;
};

TEST_F(WindowCommands, TheWindowManagersCommandsArriveAsSystemCommands) {
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_MAXIMIZED);
    EXPECT_EQ(Commands(), (std::vector<platform::WPARAM>{
                              platform::SC_MINIMIZE, platform::SC_RESTORE, platform::SC_MAXIMIZE}));
}

TEST_F(WindowCommands, ExposureAsksForTheWholeClientArea) {
    Push(SDL_WINDOWEVENT_EXPOSED);
    bool painted = false;
    for (const platform::Message& m : seen) painted = painted || m.message == platform::WM_PAINT;
    EXPECT_TRUE(painted);
    // Push has already dispatched the WM_PAINT to the default processing; BeginPaint must still
    // give the full 320 x 200 passed to CreateWindowEx.
    platform::PAINTSTRUCT paint;
    ASSERT_TRUE(platform::BeginPaint(hwnd, &paint));
    EXPECT_EQ(paint.rcPaint.left, 0);
    EXPECT_EQ(paint.rcPaint.top, 0);
    EXPECT_EQ(paint.rcPaint.right, 320);
    EXPECT_EQ(paint.rcPaint.bottom, 200);
    EXPECT_TRUE(platform::EndPaint(hwnd, &paint));
    EXPECT_FALSE(platform::BeginPaint(0, &paint));
}

TEST_F(WindowCommands, ReplayedInputTakesTheWholeWay) {
    ASSERT_TRUE(platform::ReplayClick(hwnd, 1, 30, 40));
    ASSERT_TRUE(platform::ReplayKey(hwnd, 0x70));
    Pump();
    // The cursor is kept in screen coordinates, so it is converted back before comparing with the
    // client point 30, 40. This happens before the close, while the window still exists.
    platform::POINT at{0, 0};
    ASSERT_TRUE(platform::GetCursorPos(&at));
    ASSERT_TRUE(platform::ScreenToClient(hwnd, &at));
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 40);
    ASSERT_TRUE(platform::ReplayClose(hwnd));  // closes it: the default processing
    Pump();
    // The checks below look for membership only: they do not pin the order of the messages or how
    // often each one comes.
    std::vector<unsigned> messages;
    for (const platform::Message& m : seen)
        if (m.message != platform::WM_PAINT && m.message != platform::WM_SYSCOMMAND)
            messages.push_back(m.message);
    EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_LBUTTONDOWN),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_LBUTTONUP), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_KEYDOWN), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_CLOSE), messages.end());
    EXPECT_FALSE(platform::ReplayKey(hwnd, 0xFFFF)) << "no key gives it";
    EXPECT_FALSE(platform::ReplayClick(0, 1, 0, 0));
}

}  // namespace
