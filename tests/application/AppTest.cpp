/*
 * Runs the whole application loop once and ends it through a close event, as a user's click would.
 * A listener registered before the run catches the window's creation, posts itself a message, and
 * on receiving it records the window's state and queues the close. The checks come after the
 * application object is gone, so they also cover the window's destruction.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "CApp.h"
#include "QelTestSupport.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "platform/window/Messages.h"
#include "platform/system/Module.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

using namespace QelSDK;

namespace {

// A message number in the range left to applications, used only to come back to the listener
// later.
constexpr unsigned kLook = platform::WM_USER + 7;

// Watches every window: looks at the game's window once the loop runs, then
// closes it as the user would.
class Closer : public IWindowMessageListener {
public:
    int OnMessage(const WINDOWMESSAGE& msg) override {
        if (msg.message == platform::WM_CREATE) {
            hwnd = msg.hwnd;
            // Posted, not acted on here: during creation the window has no final state to look at,
            // so the look waits until messages are dispatched.
            platform::PostMessage(hwnd, kLook, 0, 0);
        } else if (msg.message == kLook) {
            SDL_Window* w = platform::detail::SdlWindowOf(hwnd);
            SDL_GetWindowSize(w, &width, &height);
            visible = platform::IsWindowVisible(hwnd);
            title = SDL_GetWindowTitle(w);
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            // SDL close events name their window by id.
            close.window.windowID = SDL_GetWindowID(w);
            SDL_PushEvent(&close);
            return 0;
        } else if (msg.message == platform::WM_DESTROY) {
            destroyed = true;
        }
        return 1;
    }
    platform::WindowHandle hwnd = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool destroyed = false;
    std::string title;
};

TEST(App, RunsItsWindowUntilTheWindowIsClosed) {
    CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr, "",
                                 platform::SW_SHOWDEFAULT);
    ASSERT_EQ(framework.Initialize("QelAppTest"), 0);
    // Lives outside the application's block, so it still hears a WM_DESTROY sent while the
    // application is torn down.
    Closer closer;
    closer.Register(0);
    qeltest::ScratchDir dir;
    {
        CApp app;
        CApp::Hooks hooks;
        // Answers in place of the start-up dialog, so that nobody has to.
        hooks.startupDialog = [](STARTUPSETTINGS& settings) {
            settings.screenMode = 2;
            return 0;
        };
        app.SetHooks(hooks);
        // Without the quit question, closing the window ends the game.
        app.GetSceneAdmin().SetMaker(SceneNo::GameEnd, nullptr);
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_EQ(closer.width, 640);
    EXPECT_EQ(closer.height, 480);
    EXPECT_TRUE(closer.visible);
    EXPECT_EQ(closer.title, "Morvane - Demo Edition");
    EXPECT_TRUE(closer.destroyed);
    EXPECT_FALSE(platform::IsWindow(closer.hwnd));
}

}  // namespace
