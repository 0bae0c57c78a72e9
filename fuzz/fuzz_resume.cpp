// Resume data comes from files in the save folder: any bytes, plain or in
// the compressed form, must rebuild the story scene (or be refused) and
// leave a scene that updates and draws a few frames over the software
// driver without a crash, an overrun, a hang or an unbounded allocation.
// The scene has its four windows, players without a sound device and a
// game folder of its own with a fixture script and one picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/common/ImageFixtures.h"
#include "CSystemData.h"
#include "FuzzGameFolder.h"
#include "FuzzQuiet.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream(path, std::ios::binary) << bytes;
}

struct World {
    std::shared_ptr<QelSDK::CVideoCardDriverFS> driver;
    QelSDK::CRenderDevice device;
    CSystemData system;
    QelSDK::CSEPlayer se;
    QelSDK::CBGMPlayerEx bgm;
};

World* MakeWorld() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QuietDiagnostics();
    EnterFuzzGameFolder();
    // Script 16, the one the seeds name: text, waits, a choice.
    Write("script/script016.txt",
          "<Calc 60, 1>abc<LW>def<PW><Wait 3><MenuStart><MenuAdd 1, a><MenuAdd 2, b><MenuEnd>"
          "<If [2]==1>ghi<PW><EndIf><Exit>");
    Write("system/imagelist.txt", "");
    Write("system/Soundlist.txt", "");
    qeltest::image::BmpRecipe recipe;
    recipe.width = 64;
    recipe.height = 32;
    const qeltest::image::Bytes bmp = qeltest::image::MakeBmp(recipe);
    Write("pic.bmp", std::string(bmp.begin(), bmp.end()));
    QelSDK::SetImageFileFactory(std::make_shared<QelSDK::CImageFileFactory>());

    platform::WNDCLASSEX wc;
    wc.procedure = &platform::DefWindowProc;
    wc.className = "FuzzResume";
    platform::RegisterClassEx(wc);
    platform::WindowHandle hwnd = platform::CreateWindowEx(
        wc.className, "fuzz", platform::WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr);
    if (!hwnd) std::abort();
    auto* world = new World;
    world->driver = std::make_shared<QelSDK::CVideoCardDriverFS>(hwnd);
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = QelSDK::kScreenModeWindow;
    param.verticalSync = false;
    if (world->device.Create(world->driver, &param) != 0) std::abort();
    world->system.SetDefault();
    return world;
}

World* g_world = nullptr;
int RunOne(const std::uint8_t* data, std::size_t size);

}  // namespace

// fontconfig keeps caches of the fonts it matched for the life of the
// process; they are not leaks of an input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The world and one sound resume before the first input, so that the
// font and picture caches the libraries fill once are not taken for
// leaks of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_world = MakeWorld();
    const std::string warm =
        "#scriptdata 16, 0, 4\n#textwindow 0, 0, 1, \"abc\", \"\", 0\n"
        "#selectmenu 2, 1, \"a\", -1, \"\"\n"
        "#layer 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 255, "
        "255,"
        " 0, 0, 0, 32, 0, 1, 1, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 1, "
        "\"pic.bmp\"\n";
    RunOne(reinterpret_cast<const std::uint8_t*>(warm.data()), warm.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RunOne(data, size);
}

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
    World* world = g_world;
    QelSDK::CRenderDevice& device = world->device;

    CTextWindow text;
    text.Init(&device);
    text.SetSystemData(&world->system);
    CMenuWindow choice;
    choice.Init(nullptr, nullptr, device.GetFont(0, 12, 24), nullptr);
    CSystemMenuWindow menu;
    menu.Init(nullptr, nullptr, nullptr);
    CBackLogWindow backlog;
    backlog.Init(nullptr, nullptr, device.GetFont(0, 12, 24), nullptr);

    CSceneAdvImpl adv;
    AdvServices services;
    services.se = &world->se;
    services.bgm = &world->bgm;
    adv.SetSystemData(&world->system);
    adv.SetServices(services);
    adv.SetWindows(&text, &choice, &menu, &backlog);
    adv.LoadIdLists();

    const std::vector<std::uint8_t> bytes(data, data + size);
    if (adv.LoadResumeData(bytes)) return 0;
    if (adv.GetWaitState() < 0 || adv.GetWaitState() > 4) __builtin_trap();
    if (adv.GetWaitState() == 4 && !adv.IsChoiceOpen()) __builtin_trap();
    for (int frame = 0; frame < 4; ++frame) {
        adv.Update();
        device.RenderBegin();
        adv.Draw(device);
        device.RenderEnd();
    }
    std::vector<std::uint8_t> again;
    adv.GetResumeData(again);
    world->se.StopAll();
    return 0;
}

}  // namespace
