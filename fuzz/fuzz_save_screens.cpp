// The save and load screens over outside bytes: a remembered page and
// cursor, a save index, then frames of pointer moves, clicks, keys and
// typed text, first on the save screen, then on the load screen. The real
// application runs over the tests' recording driver in a scratch game
// folder; the screens' saves and deletes reach its files.
//
// Input: page (int8), cursor (int8), entry count, then per entry: slot
// byte (255: the quick save, else modulo 200), flags, thumbnail number
// (int8), comment length and bytes; then 3-byte events (kind, x, y).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "CApp.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "RecordingVideoCardDriver.h"
#include "platform/system/Module.h"
#include "platform/window/InputReplay.h"
#include "platform/window/WindowSystem.h"
#include "scene/Load/CSceneLoad.h"
#include "scene/Save/CSceneSave.h"
#include "scene/SceneRecords.h"

namespace {

constexpr int kMaxFrames = 48;

struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    int Byte() {
        if (left == 0) return 0;
        --left;
        return *p++;
    }
    int Signed() { return static_cast<std::int8_t>(Byte()); }
};

struct Game {
    Game() {
        QuietDiagnostics();
        EnterFuzzGameFolder();
        static QelSDK::CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr,
                                                    "", platform::SW_SHOWDEFAULT);
        if (framework.Initialize("QelFuzzSaveScreens") != 0) __builtin_trap();
        CApp::Hooks hooks;
        hooks.makeVideoDriver = [this](platform::WindowHandle, bool, bool) { return driver; };
        hooks.startupDialog = [](STARTUPSETTINGS& s) {
            s.screenMode = 2;
            return 0;
        };
        hooks.sleep = [this](unsigned ms) { now += ms; };
        hooks.clock = [this] { return now; };
        app = std::make_unique<CApp>(hooks);
        // No scene of the manager's own: the screens run by themselves.
        for (int n = SceneNo::Adv; n <= SceneNo::NoInterrupt; ++n)
            app->GetSceneAdmin().SetMaker(n, {});
        if (app->StartUp() != 0) __builtin_trap();
    }
    platform::WindowHandle Hwnd() { return app->GetWindow().GetHandle(); }
    void Frame() {
        app->DoEvents(false);
        app->RunFrame();
        driver->ClearCalls();
        driver->draws.clear();
    }
    // One event of the input, then one frame of the screen.
    void Event(Reader& in, CSceneBase& scene) {
        const int kind = in.Byte() % 6;
        const int x = in.Byte() * 640 / 256, y = in.Byte() * 480 / 256;
        switch (kind) {
            case 0: platform::ReplayMouseMove(Hwnd(), x, y); break;
            case 1: platform::ReplayButton(Hwnd(), 1, true, x, y); break;
            case 2: platform::ReplayButton(Hwnd(), 1, false, x, y); break;
            case 3: platform::ReplayClick(Hwnd(), 3, x, y); break;
            case 4: {
                static constexpr unsigned kKeys[8] = {13, 27, 37, 38, 39, 40, 8, 65};
                platform::ReplayKeyState(Hwnd(), kKeys[x % 8], (y & 1) == 0);
                break;
            }
            default: {
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                e.text.windowID = SDL_GetWindowID(platform::detail::SdlWindowOf(Hwnd()));
                const char text[4] = {static_cast<char>(x % 128 ? x % 128 : 'a'),
                                      static_cast<char>(y % 32), 'z', 0};
                SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
                SDL_PushEvent(&e);
                break;
            }
        }
        Frame();
        scene.Update();
        scene.Draw(app->GetRenderDevice());
    }
    std::shared_ptr<qeltest::RecordingDriver> driver = std::make_shared<qeltest::RecordingDriver>();
    std::unique_ptr<CApp> app;
    std::uint32_t now = 1000;
};

template <class Scene>
void Run(Game& game, Reader& in, const std::shared_ptr<CSceneInput>& input) {
    Scene scene;
    scene.SetApp(game.app.get());
    scene.Start(input);
    for (int frame = 0; frame < kMaxFrames && in.left > 0 && !scene.IsFinished(); ++frame)
        game.Event(in, scene);
    std::shared_ptr<CSceneOutput> out;
    scene.End(out);
    const int page = game.app->GetSystemData().GetSavePage();
    const int cursor = game.app->GetSystemData().GetSaveCursor();
    if (page < 0 || page > 9 || cursor < -1 || cursor > 20) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the window and text services it leans on end with
    // the process, in no order a static object could follow.
    static Game& game = *new Game;
    Reader in{data, size};
    CSystemData& system = game.app->GetSystemData();
    system.SetSavePage(in.Signed());
    system.SetSaveCursor(in.Signed());
    CSaveFileIndex& index = game.app->GetSaveFileIndex();
    const std::map<int, SaveIndexEntry> old = index.GetEntries();
    for (const auto& entry : old) index.Delete(entry.first);
    const int entries = in.Byte() % 16;
    for (int i = 0; i < entries; ++i) {
        const int slotByte = in.Byte();
        SaveIndexEntry entry;
        entry.flags = in.Byte();
        entry.thumbnailNo = in.Signed();
        entry.episode = entry.flags >> 4;
        const int length = in.Byte();
        for (int c = 0; c < length && in.left > 0; ++c) entry.comment.push_back(static_cast<char>(in.Byte()));
        index.SetEntry(slotByte == 255 ? 999 : slotByte % 200, entry);
    }
    auto save = std::make_shared<CSceneSaveInput>();
    save->comment = "fuzz\n";
    save->thumbnailNo = in.Signed() % 8;
    Run<CSceneSave>(game, in, save);
    // The mouse button and keys held at the end are let go.
    platform::ReplayButton(game.Hwnd(), 1, false, 0, 0);
    game.Frame();
    Run<CSceneLoad>(game, in, std::make_shared<CSceneLoadInput>(in.Byte() & 1));
    platform::ReplayButton(game.Hwnd(), 1, false, 0, 0);
    game.Frame();
    return 0;
}
