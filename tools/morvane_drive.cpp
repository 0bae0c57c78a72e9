// Drives the real game headless from a script, for whole-game runs:
//
//   morvane_drive GAME_DIR SCRIPT
//
// GAME_DIR is the game folder (archives and "data"); SCRIPT holds one
// command a line, "FRAME COMMAND ARGS", run before the loop pass FRAME:
//   key VK          press a virtual key (decimal or 0x..); released a pass later
//   click X Y       left press at (X, Y) of the client area, released a pass later
//   rclick X Y      right click
//   move X Y        the pointer to (X, Y)
//   close           the window's close button
//   end             the termination request (as SIGTERM)
//   scene N [ARG]   change the main scene to N with a 36-frame fade (ARG:
//                   the script number of scene 1, the tab of scene 8, the
//                   movie file of scene 11)
//   shot FILE       the game area, drawn now, as a 24-bit BMP
//   state FILE      "KEY VALUE" lines: frame, main, interrupt, mode, bgm;
//                   while the story runs also script S, item I, wait W,
//                   "var N V" for each variable set (texts in quotes),
//                   "layer N KIND X Y SCALEX SCALEY ALPHA RED GREEN BLUE"
//                   per layer and last "page TEXT" (the message window's
//                   page in UTF-8, a line break written as "\n")
// Empty lines and lines starting with '#' are skipped. After the last
// command the game is ended as by SIGTERM. Exit codes: 0 after a normal
// shutdown, 2 for a bad line or bad arguments, 3 when the game ended
// before every command ran.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CApp.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "QelSDK/Graphic/QelBackBuffer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "platform/system/Directory.h"
#include "platform/system/Module.h"
#include "platform/window/InputReplay.h"
#include "platform/window/Window.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/Movie/CSceneMovieInput.h"
#include "scene/adv/CSceneAdv.h"
#include "scene/adv/CSceneAdvInput.h"

namespace {

// Passes a close may take to end the game before the tool ends it.
constexpr int kCloseGrace = 300;

struct Command {
    int frame = 0;
    std::string name;
    std::vector<std::string> args;
    int line = 0;
};

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || value < -1000000 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

// How many arguments each command takes, and which of them are numbers.
bool Valid(const Command& c) {
    int n = 0;
    auto numbers = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < c.args.size(); ++i)
            if (!ParseInt(c.args[i], n)) return false;
        return true;
    };
    const std::size_t count = c.args.size();
    if (c.name == "key") return count == 1 && numbers(0, 1);
    if (c.name == "click" || c.name == "rclick" || c.name == "move")
        return count == 2 && numbers(0, 2);
    if (c.name == "close" || c.name == "end") return count == 0;
    if (c.name == "scene") {
        // The movie scene's argument is a file name.
        int scene = 0;
        if ((count != 1 && count != 2) || !ParseInt(c.args[0], scene)) return false;
        return count == 1 || scene == SceneNo::Movie || numbers(1, 2);
    }
    if (c.name == "shot" || c.name == "state") return count == 1;
    return false;
}

bool ReadScript(const char* path, std::vector<Command>& commands) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "morvane_drive: cannot read %s\n", path);
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        Command c;
        c.line = number;
        std::string word;
        if (!ParseInt(first, c.frame) || c.frame < 0 || !(words >> c.name)) {
            std::fprintf(stderr, "morvane_drive: line %d: bad line\n", number);
            return false;
        }
        while (words >> word) c.args.push_back(word);
        if (!Valid(c)) {
            std::fprintf(stderr, "morvane_drive: line %d: bad command\n", number);
            return false;
        }
        commands.push_back(c);
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
}

int Arg(const Command& c, std::size_t i) {
    int n = 0;
    ParseInt(c.args[i], n);
    return n;
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The game area of back-buffer surface 0 as a 24-bit bitmap (rows bottom
// up, each padded to 4 bytes). Written outside the game folder, so not
// through the engine's file writer.
bool WriteShot(CApp& app, const std::string& path) {
    // A frame of the state as it stands: the loop may have skipped drawing
    // the last ones as late.
    app.DrawFrame();
    QelSDK::CRenderDevice& device = app.GetRenderDevice();
    QelSDK::IVideoCardDriver* driver = device.GetDriver().get();
    QelSDK::IBackBuffer* back = driver ? driver->GetBackBuffer() : nullptr;
    std::shared_ptr<QelSDK::ISurfaceBuffer> surface = back ? back->GetSurface(0) : nullptr;
    if (!surface) return false;
    const QelSDK::VIEWPORT area = device.GetViewport();
    const int width = CApp::kGameWidth;
    const int height = CApp::kGameHeight;
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowBytes) * height, 0);
    {
        std::shared_ptr<QelSDK::ISurfaceBufferInfo> from;
        QelSDK::CSurfaceBufferLock lock(surface.get(), from);
        if (!from) return false;
        const QelSDK::PIXELFORMAT format = from->GetFormat();
        const int bytes = format == QelSDK::PF_R8G8B8 ? 3 : format == QelSDK::PF_R5G6B5 ? 2 : 4;
        for (int y = 0; y < height; ++y) {
            const int sy = area.top + y;
            if (sy < 0 || sy >= from->GetHeight()) continue;
            const std::uint8_t* row = from->GetLine(static_cast<std::uint32_t>(sy));
            std::uint8_t* out = &pixels[static_cast<std::size_t>(height - 1 - y) * rowBytes];
            for (int x = 0; x < width; ++x) {
                const int sx = area.left + x;
                if (sx < 0 || sx >= from->GetWidth()) continue;
                const std::uint8_t* p = row + sx * bytes;
                std::uint8_t* q = out + x * 3;
                if (bytes == 2) {
                    const unsigned v = p[0] | (p[1] << 8);
                    q[0] = static_cast<std::uint8_t>((v & 0x1F) * 255 / 31);
                    q[1] = static_cast<std::uint8_t>(((v >> 5) & 0x3F) * 255 / 63);
                    q[2] = static_cast<std::uint8_t>(((v >> 11) & 0x1F) * 255 / 31);
                } else {
                    q[0] = p[0];
                    q[1] = p[1];
                    q[2] = p[2];
                }
            }
        }
    }
    std::string file = "BM";
    PutLe(file, static_cast<std::uint32_t>(54 + pixels.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, 54, 4);
    PutLe(file, 40, 4);
    PutLe(file, static_cast<std::uint32_t>(width), 4);
    PutLe(file, static_cast<std::uint32_t>(height), 4);
    PutLe(file, 1, 2);
    PutLe(file, 24, 2);
    PutLe(file, 0, 4);
    PutLe(file, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLe(file, 2835, 4);
    PutLe(file, 2835, 4);
    PutLe(file, 0, 4);
    PutLe(file, 0, 4);
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

// The story's own lines: where the script stands, its variables, its
// layers and the message window's page.
void WriteStoryState(std::ostream& out, CSceneAdvImpl* adv) {
    if (!adv) return;
    out << "script " << adv->GetScriptNumber() << "\n";
    out << "item " << adv->GetItemIndex() << "\n";
    out << "wait " << adv->GetWaitState() << "\n";
    for (int n = 0; n < kScriptVariableCount; ++n) {
        const QelSDK::CDataValue& v = adv->GetVariable(n);
        int number = 0;
        std::string text;
        if (v.IsNumber() && v.GetInt(number) == 0)
            out << "var " << n << " " << number << "\n";
        else if (v.GetString(text) == 0 && !text.empty())
            out << "var " << n << " \"" << QelSDK::FromSjis(text) << "\"\n";
    }
    for (const auto& [number, layer] : adv->GetPicture().Layers()) {
        const LAYERDRAWSTATE s = layer.GetDrawState();
        out << "layer " << number << " " << layer.GetKind() << " " << s.x << " " << s.y << " "
            << s.scaleX << " " << s.scaleY << " " << int{s.Alpha()} << " " << int{s.Red()} << " "
            << int{s.Green()} << " " << int{s.Blue()} << "\n";
    }
    std::string page;
    if (const CTextWindow* window = adv->GetTextWindow()) {
        for (const std::string& text : window->GetPageTexts()) {
            if (!page.empty()) page += "\\n";
            for (char c : QelSDK::FromSjis(text)) {
                if (c == '\n')
                    page += "\\n";
                else
                    page += c;
            }
        }
    }
    out << "page " << page << "\n";
}

bool WriteState(CApp& app, int pass, const std::string& path) {
    CSceneAdmin& admin = app.GetSceneAdmin();
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << "frame " << pass << "\n";
    out << "main " << admin.GetCurrent() << "\n";
    out << "interrupt " << (admin.GetInterruptScene() ? admin.GetInterruptKind() : 0) << "\n";
    out << "mode " << app.GetRenderDevice().GetParam().screenMode << "\n";
    out << "bgm " << app.GetBGMPlayer().GetTrack() << "\n";
    if (auto* adv = dynamic_cast<CSceneAdv*>(admin.GetMainScene().get()))
        WriteStoryState(out, adv->GetImpl());
    return static_cast<bool>(out);
}

// The release of the key or button pressed by the last command: it comes
// a pass later, so that the frame's key and button state sees a press and
// then a release, as a user's stroke.
std::function<void()> pendingRelease;

void Run(CApp& app, int pass, const Command& c) {
    const platform::WindowHandle hwnd = app.GetWindow().GetHandle();
    if (c.name == "key") {
        const auto vk = static_cast<unsigned>(Arg(c, 0));
        platform::ReplayKeyState(hwnd, vk, true);
        pendingRelease = [hwnd, vk] { platform::ReplayKeyState(hwnd, vk, false); };
    } else if (c.name == "click" || c.name == "rclick") {
        const int button = c.name == "click" ? 1 : 3, x = Arg(c, 0), y = Arg(c, 1);
        platform::ReplayButton(hwnd, button, true, x, y);
        pendingRelease = [hwnd, button, x, y] { platform::ReplayButton(hwnd, button, false, x, y); };
    } else if (c.name == "move") {
        platform::ReplayMouseMove(hwnd, Arg(c, 0), Arg(c, 1));
    } else if (c.name == "close") {
        platform::ReplayClose(hwnd);
    } else if (c.name == "end") {
        platform::ReplayQuit();
    } else if (c.name == "scene") {
        std::shared_ptr<CSceneInput> input;
        const int scene = Arg(c, 0);
        if (c.args.size() > 1) {
            if (scene == SceneNo::Adv) {
                input = std::make_shared<CSceneAdvInput>(Arg(c, 1));
                // As a new game there: the chapters chain on from it.
                app.GetGameRoutine().GetSaveData().SetScenario(Arg(c, 1));
            } else if (scene == SceneNo::Memory) {
                input = std::make_shared<CSceneMemoryInput>(Arg(c, 1));
            } else if (scene == SceneNo::Movie) {
                input = std::make_shared<CSceneMovieInput>(c.args[1]);
            }
        }
        app.GetSceneAdmin().ChangeScene(Arg(c, 0), input, CSceneAdmin::kFadeFrames);
    } else if (c.name == "shot") {
        if (!WriteShot(app, c.args[0]))
            std::fprintf(stderr, "morvane_drive: line %d: no shot written\n", c.line);
    } else if (c.name == "state") {
        if (!WriteState(app, pass, c.args[0]))
            std::fprintf(stderr, "morvane_drive: line %d: no state written\n", c.line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: morvane_drive GAME_DIR SCRIPT\n");
        return 2;
    }
    std::vector<Command> commands;
    if (!ReadScript(argv[2], commands)) return 2;
    // Output files are named relative to where the tool was started.
    const std::string started = platform::GetCurrentDirectory();
    for (Command& c : commands)
        if ((c.name == "shot" || c.name == "state") && !c.args[0].empty() && c.args[0][0] != '/')
            c.args[0] = started + "/" + c.args[0];
    const std::string gameDir = argv[1][0] == '/' ? argv[1] : started + "/" + argv[1];

    QelSDK::CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr, "",
                                         platform::SW_SHOWDEFAULT);
    if (framework.Initialize(nullptr) != 0) return 3;
    if (!platform::SetCurrentDirectory(gameDir)) {
        std::fprintf(stderr, "morvane_drive: no game folder %s\n", gameDir.c_str());
        return 2;
    }

    std::size_t next = 0;
    bool ended = false;
    int quitAt = -1;
    CApp::Hooks hooks;
    CApp* self = nullptr;
    int settledAt = -1;
    hooks.beforePass = [&](int pass) {
        if (pendingRelease) {
            pendingRelease();
            pendingRelease = nullptr;
            settledAt = pass + 1;
        }
        while (next < commands.size() && commands[next].frame <= pass) {
            const Command& c = commands[next++];
            if (c.name == "end") ended = true;
            // A close that opens a confirmation leaves the game running.
            if (c.name == "close") quitAt = pass + kCloseGrace;
            Run(*self, pass, c);
        }
        // Every command ran: the game ends as on SIGTERM.
        if (next == commands.size() && !ended && !pendingRelease && pass >= settledAt &&
            (quitAt < 0 || pass >= quitAt)) {
            platform::ReplayQuit();
            ended = true;
        }
    };
    CApp app(hooks);
    self = &app;
    app.Run();
    return next == commands.size() ? 0 : 3;
}
