#pragma once
// The framework's test fixture with one window, the real message
// pump, and window-system events pushed into it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../framework/FrameworkFixture.h"
#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowSystem.h"

namespace qeltest {

class WindowTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        window_ = std::make_unique<QelSDK::CWindow>();
        window_->SetPosition(100, 50);
        ASSERT_EQ(window_->Create(0, "input", 640, 480), 0);
        // The platform keeps the buttons and the application's activity for
        // the whole process: start each test with none held and inactive,
        // whatever the tests before it left.
        for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
            Push(Button(false, button));
        Push(Focus(false));
        Pump();
    }
    void TearDown() override {
        window_.reset();
        FrameworkTest::TearDown();
    }

    platform::WindowHandle Hwnd() const { return window_->GetHandle(); }
    Uint32 SdlId() const { return SDL_GetWindowID(platform::detail::SdlWindowOf(Hwnd())); }

    // Dispatches everything waiting, as one pass of the main loop does.
    void Pump() { ASSERT_TRUE(app_.DoEvents(false)); }

    // Records the window's messages of these numbers, in order.
    void Record(std::initializer_list<unsigned> messages) {
        for (unsigned m : messages)
            window_->AddHandler(m, [this](const QelSDK::WINDOWMESSAGE& msg) {
                seen_.push_back(msg);
                return 1;
            });
    }
    std::vector<unsigned> SeenNumbers() const {
        std::vector<unsigned> out;
        for (const auto& m : seen_) out.push_back(m.message);
        return out;
    }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    SDL_Event Key(bool down, SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SdlId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SdlId();
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        return e;
    }
    SDL_Event Editing(const char* utf8, int start) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        e.edit.windowID = SdlId();
        SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        e.edit.start = start;
        return e;
    }
    SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SdlId();
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    SDL_Event Button(bool down, Uint8 button, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SdlId();
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Wheel(float notches, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SdlId();
        // The whole notches beside the precise turn; 0 where they have no
        // integer form.
        e.wheel.y =
            std::isfinite(notches) && std::fabs(notches) < 1e9f ? static_cast<Sint32>(notches) : 0;
        e.wheel.preciseY = notches;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    SDL_Event Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlId();
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }

    // The pointer entering or leaving the window.
    SDL_Event Crossing(bool entered) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SdlId();
        e.window.event = entered ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE;
        return e;
    }

    class App : public QelSDK::CApplicationWindows {
    public:
        int Run() override { return 0; }
    };

    std::unique_ptr<QelSDK::CWindow> window_;
    App app_;
    std::vector<QelSDK::WINDOWMESSAGE> seen_;
};

}  // namespace qeltest
