/*
 * Drives the game from start-up to exit: settings, window, render device, sound and input come up
 * in turn, then a message and frame loop runs, then a shutdown that saves. A frame updates input
 * first, then banner, scenes and sound effects, and draws last. Window messages reach the same
 * object through handlers, which share the flags active_ and ready_ with the loop: the first
 * pauses the frames, the second keeps handlers off the device while it is being built or switched.
 * Screen-mode changes, whether from a key, the system menu or reactivation, all pass through
 * SetScreenMode, which keeps device, window, cursor offset and stored setting in agreement.
 */
#include "CApp.h"

#include "CAppIcon.h"
#include "CStartupDialog.h"
#include "CStartupDialogWindow.h"

#include <cstdio>

#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/FileIO/QelPackFileManager2.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/Windows/QelSystemInfo.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "QelSDK/Input/QelInputDriverWindowsMSG.h"
#include "QelSDK/Sound/Windows/DirectSound/QelSoundCardDriverDS.h"
#include "platform/system/Clock.h"
#include "platform/system/Directory.h"
#include "platform/system/FileAppend.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Paint.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "scene/BGM/CSceneBGM.h"
#include "scene/Config/CSceneConfig.h"
#include "scene/GameEnd/CSceneGameEnd.h"
#include "scene/GotoTittle/CSceneGotoTittle.h"
#include "scene/Load/CSceneLoad.h"
#include "scene/Logo/CSceneLogo.h"
#include "scene/Memory/CSceneMemory.h"
#include "scene/Movie/CSceneMovie.h"
#include "scene/Save/CSceneSave.h"
#include "scene/SaveCheck/CSceneSaveCheck.h"
#include "scene/Stamp/CSceneStamp.h"
#include "scene/Tittle/CSceneTittle.h"
#include "scene/adv/CSceneAdv.h"

using QelSDK::AssertReport;
using QelSDK::LogMessage;

namespace {

// The title of the game window.
constexpr const char* kWindowTitle = "Morvane - Demo Edition";

// The archives, mounted in this order with an empty base folder.
constexpr const char* kArchives[] = {"adv.dat", "bgm.dat", "script.dat", "se.dat",
                                     "sec.dat", "std.dat", "system.dat", "voice.dat"};

// The system sound effects: slot and file (slot 2 stays empty).
struct SystemSound {
    unsigned slot;
    const char* file;
};
// Slot 0 is also the one WaitForConfirmSound polls at shutdown, so the confirm sound has to stay
// there.
constexpr SystemSound kSystemSounds[] = {
    {0, "se\\system\\sys00.wav"},
    {1, "se\\system\\sys01.wav"},
    {3, "se\\system\\sys02.wav"},
    {4, "se\\system\\se0102100.wav"},
};

constexpr unsigned kVkF1 = 0x70;
// Bit 30 of a WM_KEYDOWN lParam is set when the key was already down, which marks auto-repeat.
constexpr platform::LPARAM kRepeatBit = platform::LPARAM(1) << 30;
// The hit-test code for the title bar, sent as wParam of the non-client mouse messages.
constexpr platform::WPARAM kHtCaption = 2;
constexpr unsigned kWmNcLButtonDblClk = 0x00A3;

}  // namespace


int AppLogSink(const char* file, int line, int level, const char* message) {
    char head[64];
    std::snprintf(head, sizeof head, "Level %d Message ", level);
    std::string text = head;
    text += message ? message : "";
    text += ' ';
    text += file ? file : "";
    // The buffer can be used again because its first content has already been copied into the
    // text.
    std::snprintf(head, sizeof head, " %d\r\n", line);
    text += head;
    return platform::AppendToFile("systeminfo.txt", text) ? 1 : 0;
}

// Registers a maker for each scene number rather than a scene, so a scene object comes into being
// when its maker is called. A scene number without a maker here has nothing to build it.
CApp::CApp(Hooks hooks) : hooks_(std::move(hooks)) {
    admin_.SetMaker(SceneNo::Adv, [] { return std::make_shared<CSceneAdv>(); });
    admin_.SetMaker(SceneNo::GameEnd, [] { return std::make_shared<CSceneGameEnd>(); });
    admin_.SetMaker(SceneNo::GotoTittle, [] { return std::make_shared<CSceneGotoTittle>(); });
    admin_.SetMaker(SceneNo::Tittle, [] { return std::make_shared<CSceneTittle>(); });
    admin_.SetMaker(SceneNo::Stamp, [] { return std::make_shared<CSceneStamp>(); });
    admin_.SetMaker(SceneNo::Save, [] { return std::make_shared<CSceneSave>(); });
    admin_.SetMaker(SceneNo::Load, [] { return std::make_shared<CSceneLoad>(); });
    admin_.SetMaker(SceneNo::SaveCheck, [] { return std::make_shared<CSceneSaveCheck>(); });
    admin_.SetMaker(SceneNo::Logo, [] { return std::make_shared<CSceneLogo>(); });
    admin_.SetMaker(SceneNo::Movie, [] { return std::make_shared<CSceneMovie>(); });
    admin_.SetMaker(SceneNo::Config, [] { return std::make_shared<CSceneConfig>(); });
    admin_.SetMaker(SceneNo::Memory, [] { return std::make_shared<CSceneMemory>(); });
    admin_.SetMaker(SceneNo::BGM, [] { return std::make_shared<CSceneBGM>(); });
    // The limiter takes clock and sleeper as a pair, so one hook alone is enough to get here and
    // the platform's function fills the other place. Both are copied into the limiter now, which
    // is why hooks set later do not change the pace.
    if (hooks_.clock || hooks_.sleep) {
        QelSDK::CFrameRateLimiter::Clock clock =
            hooks_.clock ? hooks_.clock : QelSDK::CFrameRateLimiter::Clock(&platform::TimeGetTime);
        QelSDK::CFrameRateLimiter::Sleeper sleep =
            hooks_.sleep ? QelSDK::CFrameRateLimiter::Sleeper(hooks_.sleep)
                         : QelSDK::CFrameRateLimiter::Sleeper(&platform::Sleep);
        limiter_ = std::make_unique<QelSDK::CFrameRateLimiter>(clock, sleep);
    } else {
        limiter_ = std::make_unique<QelSDK::CFrameRateLimiter>();
    }
}

CApp::~CApp() {
    // The scenes and the banner hold textures of the device: they go first,
    // then the device, and the window last (the members' order).
}

void CApp::Sleep(unsigned ms) {
    if (hooks_.sleep)
        hooks_.sleep(ms);
    else
        platform::Sleep(ms);
}

// The 16-bit option matters to the Direct3D 9 driver alone; in safe mode it is ignored. It is set
// here, before the driver is handed to a device, so that it is in place when the device is
// created.
std::shared_ptr<QelSDK::IVideoCardDriver> CApp::CreateVideoCardDriver(
    platform::WindowHandle window, bool safeMode, bool bit16) {
    if (safeMode) return std::make_shared<QelSDK::CVideoCardDriverFS>(window);
    auto driver = std::make_shared<QelSDK::CVideoCardDriverD3D9>(window);
    driver->m_bIs16BitTextuer = bit16;
    return driver;
}

// Both a refused and a completed start-up end in 0, so the caller cannot tell them apart. When
// StartUp fails, the loop and Shutdown are skipped and nothing is saved.
int CApp::Run() {
    if (StartUp() == 0) {
        for (;;) {
            // The hook runs before the messages are handled, so messages it posts can be seen in
            // the same pass.
            if (hooks_.beforePass) hooks_.beforePass(pass_);
            if (!DoEvents(false)) break;
            RunFrame();
            ++pass_;
        }
        Shutdown();
    }
    return 0;
}

int CApp::StartUp() {
    // While this is false, OnActivateApp will not switch modes and OnPaint will not present. Both
    // can be called as soon as the window exists, well before the device does.
    ready_ = false;
    platform::CreateDirectory("data");
    // Installed ahead of the archives and settings so that log messages from loading them already
    // reach the file.
    QelSDK::SetLogHandler(0, [](const char* file, int line, int level, const char* message) {
        AppLogSink(file, line, level, message);
    });
    for (const char* archive : kArchives) QelSDK::GetPackFileManager().AddArchive(archive, "");
    systemData_.Load();

    // The dialog edits this copy. A non-zero answer returns before anything is written back, so a
    // cancelled dialog leaves systemData_ as it was loaded. A new option needs a line in both the
    // copy out and the copy back.
    STARTUPSETTINGS settings;
    settings.hardwareTnL = systemData_.IsHardwareTnL();
    settings.multiBuffering = systemData_.IsMultiBuffering();
    settings.vsyncWait = systemData_.IsVSyncWait();
    settings.frameSkip = systemData_.IsFrameSkip();
    settings.texture16Bit = systemData_.Is16BitTextuer();
    settings.screenMode = systemData_.GetScreenMode();
    settings.supportInfo = systemData_.IsSupportInfo();
    settings.highQualityMovie = systemData_.IsHighQualityMovie();
    settings.extendScreen = systemData_.IsExtendScreen();
    settings.asyncLoad = systemData_.IsAsyncLoad();
    settings.switchShiftFix = systemData_.IsSwitchShiftFix();
    settings.safeMode = systemData_.IsSafeMode();
    int answer = 0;
    if (hooks_.startupDialog) {
        answer = hooks_.startupDialog(settings);
    } else {
        // A driver without a window, for the dialog's questions only.
        auto probe = std::make_shared<QelSDK::CVideoCardDriverD3D9>();
        answer = ShowStartupDialog(settings, probe);
    }
    if (answer != 0) return answer;
    systemData_.SetHardwareTnL(settings.hardwareTnL);
    systemData_.SetMultiBuffering(settings.multiBuffering);
    systemData_.SetVSyncWait(settings.vsyncWait);
    systemData_.SetFrameSkip(settings.frameSkip);
    systemData_.Set16BitTextuer(settings.texture16Bit);
    systemData_.SetScreenMode(settings.screenMode);
    systemData_.SetSupportInfo(settings.supportInfo);
    systemData_.SetHighQualityMovie(settings.highQualityMovie);
    systemData_.SetExtendScreen(settings.extendScreen);
    systemData_.SetAsyncLoad(settings.asyncLoad);
    systemData_.SetSwitchShiftFix(settings.switchShiftFix);
    systemData_.SetSafeMode(settings.safeMode);

    // Window mode turns frame skip on whatever the option says; the stored option itself is not
    // changed. With the option off, mode 2 gives true and modes 0 and 1 give false.
    frameSkip_ = systemData_.GetScreenMode() == 2 || systemData_.IsFrameSkip();
    minimised_ = false;
    active_ = true;

    // Handlers go in before the window is created, because creating and showing a window already
    // sends messages such as activation and paint.
    RegisterHandlers();
    if (CreateWindowForMode(systemData_.GetScreenMode()) != 0) return 1;
    if (CreateDevice() != 0) return 1;

    // Read after CreateDevice, since its fallback to window mode calls Create on the window again.
    // Sound and input below are tied to this handle.
    const platform::WindowHandle hwnd = window_.GetHandle();
    soundDriver_ = std::make_shared<QelSDK::CSoundCardDriverDS>(hwnd);
    if (soundDevice_.Create(soundDriver_, QelSDK::SOUNDFORMAT{44100, 16, 2}) != 0) {
        platform::MessageBox(hwnd, SJIS("サウンドカードが見つかりませんでした"), "",
                             platform::MB_OK);
        return 1;
    }
    bgm_.LoadTrackTable("system\\BGMDATA.txt");
    voice_.Initialize(systemData_.IsAsyncLoad());

    // Cursor and keyboard share this one driver, so both see the same input source.
    input_ = std::make_shared<QelSDK::CInputDriverWindowsMSG>(hwnd);
    cursor_.Initialize(input_);
    keybord_.Initialize(input_);
    cursor_.Load("system\\mouse.txt");
    cursor_.SetCursor(0);
    // Mouse positions must be measured from the corner of the game area, which need not be the
    // corner of the screen. SetScreenMode repeats this step, as a mode change can move the area.
    const QelSDK::VIEWPORT area = device_.GetViewport();
    cursor_.SetOffset(area.left, area.top);

    // The report asks the video and sound drivers for their abilities, so it has to wait until
    // both have been created.
    if (systemData_.IsSupportInfo()) {
        const std::string report = MakeSupportReport();
        QelSDK::CFileWrite::WriteFile("systeminfo.txt", report.data(),
                                      static_cast<int>(report.size()));
    }
    InitGame();
    camera_.Set2D(kGameWidth, kGameHeight, 1.0f, 1000.0f);
    // The pace restarts as the last step, so that the long loading above does not count as
    // lateness in the first frame.
    limiter_->Reset();
    return 0;
}

// The handlers keep a plain pointer to this object, so it must stay at one address while the
// window can send messages; its copy operations are deleted.
void CApp::RegisterHandlers() {
    using M = const QelSDK::WINDOWMESSAGE&;
    window_.AddHandler(platform::WM_CLOSE, [this](M m) { return OnClose(m); });
    window_.AddHandler(platform::WM_ACTIVATEAPP, [this](M m) { return OnActivateApp(m); });
    window_.AddHandler(kWmNcLButtonDblClk, [this](M m) { return OnNcLButtonDblClk(m); });
    window_.AddHandler(platform::WM_SYSCOMMAND, [this](M m) { return OnSysCommand(m); });
    window_.AddHandler(platform::WM_KEYDOWN, [this](M m) { return OnKeyDown(m); });
    window_.AddHandler(platform::WM_PAINT, [this](M m) { return OnPaint(m); });
}

// Modes 0 and 1 get the full-screen style 2 at the corner of the screen; mode 2 gets the framed
// style 0, centred. The position is set before Create so that the window appears in place.
int CApp::CreateWindowForMode(int mode) {
    const int style = mode == 2 ? 0 : 2;
    if (mode == 2) {
        platform::RECT outer{0, 0, kGameWidth, kGameHeight};
        // Grows the client rectangle by caption and borders, and can make left and top negative,
        // so sizes are taken as differences. With an outer rectangle of -3, -22, 643, 483 the size
        // is 646 x 505, and on a 1024 x 768 screen the window starts at 189, 131.
        platform::AdjustWindowRect(&outer,
                                   platform::WS_CAPTION | platform::WS_SYSMENU |
                                       platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX,
                                   false);
        window_.SetPosition(
            (platform::GetSystemMetrics(platform::SM_CXSCREEN) - (outer.right - outer.left)) / 2,
            (platform::GetSystemMetrics(platform::SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
    } else {
        window_.SetPosition(0, 0);
    }
    if (window_.Create(style, kWindowTitle, kGameWidth, kGameHeight) != 0) return 1;
    platform::SetWindowIcon(window_.GetHandle(), GetAppIcon117());
    window_.Show();
    return 0;
}

QelSDK::RENDERDEVICEPARAM CApp::GetRenderDeviceParam(const CSystemData* data) {
    QelSDK::RENDERDEVICEPARAM param;
    param.screenMode = 2;
    param.tnlCode = 2;
    param.width = kGameWidth;
    param.height = kGameHeight;
    param.refreshRate = 60;
    param.verticalSync = true;
    param.multipleBuffering = false;
    param.extendScreen = false;
    param.screenWidth = kGameWidth;
    param.screenHeight = kGameHeight;
    // Without settings the defaults above stand. With settings, the game size and the 60 Hz rate
    // still come from above, and the screen size stays 640 x 480 unless the extended screen asks
    // for the desktop's size.
    if (!data) return param;
    param.screenMode = data->GetScreenMode();
    param.tnlCode = data->IsHardwareTnL() ? 2 : 1;
    param.verticalSync = data->IsVSyncWait();
    param.multipleBuffering = data->IsMultiBuffering();
    param.extendScreen = data->IsExtendScreen();
    if (param.extendScreen) {
        param.screenWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
        param.screenHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    }
    return param;
}

// Tries the stored mode, then window mode once if the stored mode was full screen. Each try gets a
// newly made driver, so nothing of a failed one is carried over. A failure in window mode goes
// straight to the message box.
int CApp::CreateDevice() {
    QelSDK::RENDERDEVICEPARAM param = GetRenderDeviceParam(&systemData_);
    auto make = [this](platform::WindowHandle window) {
        return hooks_.makeVideoDriver
                   ? hooks_.makeVideoDriver(window, systemData_.IsSafeMode(),
                                            systemData_.Is16BitTextuer())
                   : CreateVideoCardDriver(window, systemData_.IsSafeMode(),
                                           systemData_.Is16BitTextuer());
    };
    if (device_.Create(make(window_.GetHandle()), &param) == 0) return 0;
    if (param.screenMode != 2) {
        // Full screen could not be had: the window, once.
        window_.SetStyle(0);
        CreateWindowForMode(2);
        param.screenMode = 2;
        if (device_.Create(make(window_.GetHandle()), &param) == 0) {
            // The setting follows the mode that really worked, so Shutdown saves window mode and
            // later checks of the stored mode agree with the device. Frame skip is forced on by
            // the same rule as in StartUp.
            systemData_.SetScreenMode(2);
            frameSkip_ = true;
            return 0;
        }
    }
    platform::MessageBox(window_.GetHandle(), SJIS("描画デバイスを作成できませんでした"), "",
                         platform::MB_OK);
    return 1;
}

// Labels are padded to 17 characters so that the ON and OFF values line up in one column; keep
// that width for a new line.
std::string CApp::ConfigCaps(const CSystemData& data) {
    std::string text = "Config Caps" + std::string(64, '-') + "\r\n";
    auto line = [&text](const char* label, bool on) {
        text += label;
        text += on ? "ON" : "OFF";
        text += "\r\n";
    };
    line("IsHardwareTnL    ", data.IsHardwareTnL());
    line("IsMultiBuffering ", data.IsMultiBuffering());
    line("IsVSyncWait      ", data.IsVSyncWait());
    line("IsFrameSkip      ", data.IsFrameSkip());
    line("Is16BitTextuer   ", data.Is16BitTextuer());
    line("ExtendScreen     ", data.IsExtendScreen());
    return text;
}

// Drivers that are absent or answer non-zero are left out, and the remaining sections are still
// written.
std::string CApp::MakeSupportReport() {
    std::string text;
    QelSDK::GetWindowsCaps(text);
    QelSDK::GetCPUCaps(text);
    std::string part;
    if (device_.GetDriver() && device_.GetDriver()->GetCapsReport(part) == 0) text += part;
    // The same string serves both drivers; without clearing it, video text could turn up again in
    // the sound section.
    part.clear();
    if (soundDriver_ && soundDriver_->CapsReport(part) == 0) text += part;
    text += ConfigCaps(systemData_);
    return text;
}

// Connects the parts with each other, then applies the stored sound settings. The services and
// save helper receive pointers to members of this object, so they are valid as long as it lives.
// Services are set before admin_.Init, and ready_ is raised at the very end.
void CApp::InitGame() {
    ime_.Attach(window_.GetHandle());

    CSceneAdmin::Services services;
    services.device = &device_;
    services.routine = &routine_;
    services.limiter = limiter_.get();
    services.load = [this](int slot) { return Load(slot); };
    services.quickLoad = [this] { return QuickLoad(); };
    services.quit = [this] { Quit(); };
    admin_.SetServices(services);
    saves_.systemData = &systemData_;
    saves_.routine = &routine_;
    saves_.index = &index_;
    saves_.cgMap = &cgMap_;
    saves_.limiter = limiter_.get();
    saves_.writeThumbAndResume = [this](int slot) { return admin_.WriteThumbAndResume(slot); };
    saves_.startAdv = [this](int slot, bool resume) { admin_.StartAdv(slot, resume); };
    saves_.showNotice = [this](int kind) { banner_.Show(kind); };

    admin_.Init(this);
    index_.Load();
    preloader_.Start(systemData_.IsAsyncLoad());
    banner_.Init();
    LoadNo2CGFlag(cgMap_);
    // The tick count differs from run to run, so the random sequence does too.
    QelSDK::RandSeed(platform::GetTickCount());
    routine_.SetSystemData(&systemData_);

    // Volume 0 is the master that scales music, effects and voices. The multiplication comes
    // before the division, so a master of 10000 leaves a volume unchanged and 5000 halves it: 8000
    // becomes 4000.
    const int master = systemData_.GetVolume(0);
    bgm_.SetVolume(systemData_.GetVolume(1) * master / 10000);
    se_.SetMasterVolume(systemData_.GetVolume(2) * master / 10000);
    voice_.SetVolume(systemData_.GetVolume(3) * master / 10000);
    // Switch 0 is the master switch. When it is off all three players are silenced without reading
    // their own switches, which keep their stored values. The switches mean "on", so they are
    // inverted for mute and pause.
    if (systemData_.IsSoundOn(0)) {
        bgm_.SetMute(!systemData_.IsSoundOn(1));
        se_.Pause(!systemData_.IsSoundOn(2));
        voice_.SetMute(!systemData_.IsSoundOn(3));
    } else {
        bgm_.SetMute(true);
        se_.Pause(true);
        voice_.SetMute(true);
    }
    for (const SystemSound& s : kSystemSounds) se_.Load(s.slot, s.file, false);
    // From here on, activation and paint messages may use the device.
    ready_ = true;
}

// Input is read first so that banner and scenes work with this frame's state. It is read while
// inactive too, although nothing else advances then.
bool CApp::RunFrame() {
    cursor_.Update();
    keybord_.Update();
    if (!active_) {
        // Gives the processor away while the game is in the background; without it the loop would
        // spin at full speed.
        Sleep(10);
        return true;
    }
    banner_.Update();
    admin_.Update();
    se_.Update();
    // A late frame loses its drawing alone. The updates above have already run, so the game keeps
    // its speed while fewer pictures are shown.
    if (!(frameSkip_ && limiter_->IsLate())) DrawFrame();
    // With frame skip off the limiter neither drops drawing nor waits here, so this loop adds no
    // delay of its own.
    if (frameSkip_) limiter_->Wait();
    return true;
}

// Counts a frame when the device was ready, so drawnFrames_ can lag behind pass_ through skipped,
// inactive and not-ready passes.
void CApp::DrawFrame() {
    if (!device_.IsDeviceReady()) return;
    DrawFrame(device_, camera_, cursor_, &admin_, &banner_);
    ++drawnFrames_;
}

void CApp::DrawFrame(QelSDK::CRenderDevice& device, QelSDK::CCamera& camera,
                     QelSDK::CMouseCursor& cursor, CSceneAdmin* admin, CNoticeBanner* banner) {
    const std::shared_ptr<QelSDK::IVideoCardDriver>& driver = device.GetDriver();
    if (!driver || !device.IsDeviceReady()) return;
    device.RenderBegin();
    const QelSDK::VIEWPORT area = device.GetViewport();
    const QelSDK::SCREENSIZE screen = device.GetScreenSize();
    const QelSDK::VIEWPORT whole(0, 0, screen.width, screen.height);
    // The viewport is widened to the whole screen for clearing, because a clear is confined to the
    // viewport. Otherwise the borders around the game area would keep old pictures. The game area
    // is set again before anything is drawn.
    driver->SetViewport(&whole);
    const QelSDK::COLOR32 black(0, 0, 0, 0);
    driver->ClearTarget(&black, nullptr, 0);
    driver->ClearDepth(1.0f, nullptr, 0);
    driver->SetViewport(&area);
    device.SetCamera(camera);
    if (admin) admin->Draw(device);
    if (banner) banner->Draw(device);
    cursor.Draw(device);
    device.Flip();
}

// Clears the preloader, then polls it every 100 ms until it is idle. There is no time limit, and
// messages are not handled meanwhile.
void CApp::WaitPreloaderIdle() {
    preloader_.Clear();
    while (!preloader_.IsIdle()) Sleep(100);
}

// Settings and save index are written before the waits, so they are on disk even if the process is
// ended during a wait. It relies on a completed StartUp, which Run ensures.
void CApp::Shutdown() {
    systemData_.Save();
    index_.Save();
    WaitForConfirmSound();
    WaitPreloaderIdle();
    voice_.StopAll();
    ime_.Detach();
}

void CApp::WaitForConfirmSound() {
    // Adds up the sleeps asked for rather than reading a clock: 3000 ms in steps of 100 allows at
    // most 30 sleeps. The sound is checked first, so a silent slot costs no wait.
    for (unsigned waited = 0; se_.IsPlay(0) && waited < kQuitSoundWaitMs; waited += 100)
        Sleep(100);
}

int CApp::OnClose(const QelSDK::WINDOWMESSAGE& msg) {
    // AssertReport reports when its condition is true, so the test is written for the wrong case.
    AssertReport(QEL_HERE, msg.message != platform::WM_CLOSE, SJIS("メッセージがおかしい"));
    // Must be read before OpenGameEnd, which can change the mode. It tells whether something was
    // already on top or the end question was already up; in that case a close request does not
    // quit outright. Answering 0 keeps default processing from destroying the window.
    const bool open = admin_.GetMode() == CSceneAdmin::kTop ||
                      admin_.GetInterruptKind() == SceneNo::GameEnd;
    admin_.OpenGameEnd();
    // Without a confirmation to ask, closing ends the game.
    if (!open && admin_.GetMode() != CSceneAdmin::kTop) Quit();
    return 0;
}

// A wParam of 1 means the application became active. Full screen is then set up again, with force,
// because the mode number has not changed and SetScreenMode would otherwise return at once. The
// ready_ test also stops a nested switch when SetScreenMode itself causes an activation message.
int CApp::OnActivateApp(const QelSDK::WINDOWMESSAGE& msg) {
    active_ = msg.wParam == 1;
    if (ready_ && msg.wParam == 1 && systemData_.GetScreenMode() != 2)
        SetScreenMode(systemData_.GetScreenMode(), true);
    limiter_->Reset();
    return 1;
}

// Swallows a double click on the title bar, whose default action would maximise the window. Hits
// elsewhere keep their default action.
int CApp::OnNcLButtonDblClk(const QelSDK::WINDOWMESSAGE& msg) {
    return msg.wParam == kHtCaption ? 0 : 1;
}

int CApp::OnSysCommand(const QelSDK::WINDOWMESSAGE& msg) {
    // Windows uses the low four bits of this wParam itself, so they are masked off before
    // comparing: 0xF032 becomes 0xF030, the maximise command.
    switch (msg.wParam & 0xFFF0) {
        case platform::SC_MINIMIZE:
            minimised_ = true;
            active_ = false;
            return 1;
        case platform::SC_RESTORE:
            // Coming back from minimised clears that flag and leaves active_ to the activation
            // message. A restore without a preceding minimise sets active_ directly.
            if (minimised_)
                minimised_ = false;
            else
                active_ = true;
            return 1;
        // Maximise means full screen here. The 0 keeps Windows from enlarging the window as well.
        case platform::SC_MAXIMIZE:
            SwitchToFullScreen();
            return 0;
        default:
            return 1;
    }
}

// F1 toggles between window and full screen, once per press since repeats are ignored. The current
// mode is asked of the device, not of the stored settings.
int CApp::OnKeyDown(const QelSDK::WINDOWMESSAGE& msg) {
    if (msg.wParam != kVkF1 || (msg.lParam & kRepeatBit) != 0) return 1;
    if (device_.GetParam().screenMode == 2)
        SwitchToFullScreen();
    else
        SetScreenMode(2, false);
    return 1;
}

// BeginPaint and EndPaint run even when nothing is presented, because they mark the area as
// painted; without them Windows would keep sending the message. Flip presents again without
// drawing the scenes, and is skipped for an empty rectangle.
int CApp::OnPaint(const QelSDK::WINDOWMESSAGE& msg) {
    platform::PAINTSTRUCT paint;
    platform::BeginPaint(msg.hwnd, &paint);
    const platform::RECT& r = paint.rcPaint;
    if (r.right != r.left && r.bottom != r.top && ready_ && device_.IsDeviceReady())
        device_.Flip();
    platform::EndPaint(msg.hwnd, &paint);
    return 1;
}

void CApp::SwitchToFullScreen() {
    const std::shared_ptr<QelSDK::IVideoCardDriver>& driver = device_.GetDriver();
    if (!driver) return;
    const int current = device_.GetParam().screenMode;
    // Mode 1 is preferred and mode 0 is the substitute when the driver has no format for 1. If
    // mode 1 is offered and already in use, nothing happens and mode 0 is not tried.
    if (driver->GetScreenModeFormat(1) != QelSDK::PF_NONE) {
        if (current != 1) SetScreenMode(1, false);
    } else if (driver->GetScreenModeFormat(0) != QelSDK::PF_NONE) {
        if (current != 0) SetScreenMode(0, false);
    }
}

// Validates the mode, quiets everything that uses the device, applies the change, and goes back on
// failure. Without force, asking for the current mode answers 0 and touches nothing.
int CApp::SetScreenMode(int mode, bool force) {
    if (mode < 0 || mode > 2) return 1;
    const int before = device_.GetParam().screenMode;
    if (!force && mode == before) return 0;
    // The preloader must be at rest before the device changes under it. ready_ is lowered next
    // because the style and position changes below can send messages back into the handlers.
    WaitPreloaderIdle();
    ready_ = false;
    const platform::WindowHandle hwnd = window_.GetHandle();
    const int desktopWidth = platform::GetSystemMetrics(platform::SM_CXSCREEN);
    const int desktopHeight = platform::GetSystemMetrics(platform::SM_CYSCREEN);
    // Sets the window style first, then the device, then size and stacking order. Topmost is set
    // for full screen and must be taken back explicitly for the window. SWP_FRAMECHANGED makes
    // Windows apply the new frame style.
    auto apply = [&](int m) {
        if (m != 2) {
            window_.SetStyle(2);
            const int result = device_.ChangeScreenMode(m);
            platform::SetWindowPos(hwnd, platform::HWND_TOPMOST, 0, 0, desktopWidth, desktopHeight,
                                   platform::SWP_SHOWWINDOW | platform::SWP_FRAMECHANGED);
            return result;
        }
        window_.SetStyle(0);
        const int result = device_.ChangeScreenMode(2);
        platform::RECT outer{0, 0, kGameWidth, kGameHeight};
        platform::AdjustWindowRect(&outer,
                                   platform::WS_CAPTION | platform::WS_SYSMENU |
                                       platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX,
                                   false);
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        platform::SetWindowPos(hwnd, platform::HWND_NOTOPMOST, (desktopWidth - width) / 2,
                               (desktopHeight - height) / 2, width, height,
                               platform::SWP_SHOWWINDOW | platform::SWP_FRAMECHANGED);
        window_.SetPosition((desktopWidth - kGameWidth) / 2, (desktopHeight - kGameHeight) / 2);
        return result;
    };
    int answer = 0;
    if (apply(mode) != 0) {
        // The device stays in (or goes back to) the mode it was in.
        LogMessage(QEL_HERE, 0, SJIS("画面モードを変更できませんでした %d"), mode);
        // Going back makes sense when the modes differ; a forced renewal of the same mode is not
        // repeated. If a change from 2 to 1 fails, mode 2 is applied again, the answer is 1, and
        // the device's own mode is stored.
        if (before != mode) apply(before);
        answer = 1;
    }
    const QelSDK::VIEWPORT area = device_.GetViewport();
    cursor_.SetOffset(area.left, area.top);
    systemData_.SetScreenMode(answer == 0 ? mode : device_.GetParam().screenMode);
    // Raised on failure too, since the game carries on in whichever mode the device kept.
    ready_ = true;
    limiter_->Reset();
    return answer;
}

// Answers the dialog's questions about Direct3D through the given driver. With a driver of another
// type the cast gives null: creating Direct3D then counts as failed and no screen mode is offered.
int CApp::ShowStartupDialog(STARTUPSETTINGS& settings,
                            const std::shared_ptr<QelSDK::IVideoCardDriver>& driver) {
    auto* d3d = dynamic_cast<QelSDK::CVideoCardDriverD3D9*>(driver.get());
    CStartupDialog::Display display;
    display.createDirect3D = [d3d] { return d3d ? d3d->CreateDirect3D() : 1; };
    display.hasScreenMode = [d3d](int mode) {
        return d3d && d3d->GetScreenModeD3DFormat(mode) != 0;
    };
    CStartupDialog dialog(settings, display);
    // A failed initialisation ends here with the dialog's own result, before any window is shown.
    if (dialog.OnInitDialog() != 0) return dialog.GetResult();
    if (CStartupDialogWindow::HasDisplay()) return CStartupDialogWindow(dialog).Run();
    // Nothing to show it on: the settings are confirmed as they stand.
    dialog.OnCommand(CStartupDialog::kIdOk);
    return dialog.GetResult();
}
