#pragma once
// The application object: brings every service up in a fixed order, runs
// the frame loop until the quit message, and shuts the services down in a
// fixed order. Scenes reach every service through it.
//
//   CApp app;          // on the stack of the entry function
//   app.Run();         // start-up, the loop, the saving shutdown
//
// Run is made of StartUp, RunFrame (one loop pass) and Shutdown, so that
// tools and tests can drive the loop pass by pass; Hooks replace the few
// outside choices (the video-card driver, the dialog, the sleep).
//
// The members are declared window first: the render device, whose context
// lives on the window, and everything holding textures are destroyed
// before it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CAppSaveLoad.h"
#include "CNoticeBanner.h"
#include "CSaveFileIndex.h"
#include "CSceneAdmin.h"
#include "CStartupSettings.h"
#include "CSystemData.h"
#include "CTexturePreloader.h"
#include "GameRoutine/CGameRoutine.h"
#include "LoadNo2CGFlag.h"
#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelIMEWindows.h"
#include "QelSDK/Input/QelInputDriver.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Sound/QelBGMPlayerEx.h"
#include "QelSDK/Sound/QelSEPlayer.h"
#include "QelSDK/Sound/QelSoundCardDriver.h"
#include "QelSDK/Sound/QelSoundDevice.h"
#include "QelSDK/Sound/QelVoicePlayer.h"

// Appends one log line to "systeminfo.txt" in a single write (so lines of
// several threads never interleave). 0 when the file cannot be opened.
int AppLogSink(const char* file, int line, int level, const char* message);

class CApp : public QelSDK::CApplicationWindows {
public:
    struct Hooks {
        // The video-card driver for the window (safe mode: the software
        // driver, else Direct3D 9 with the 16-bit texture option).
        std::function<std::shared_ptr<QelSDK::IVideoCardDriver>(platform::WindowHandle window,
                                                                 bool safeMode, bool bit16)>
            makeVideoDriver;
        // In place of the start-up dialog: 0 start, non-zero stop.
        std::function<int(STARTUPSETTINGS& settings)> startupDialog;
        // Sleeps of the loop, the frame pace and the shutdown, and the
        // millisecond clock of the frame pace.
        std::function<void(unsigned ms)> sleep;
        std::function<std::uint32_t()> clock;
        // At the start of every loop pass, with the pass number.
        std::function<void(int pass)> beforePass;
    };
    static constexpr int kGameWidth = 640;
    static constexpr int kGameHeight = 480;
    // The longest wait for the quit choice's confirm sound.
    static constexpr unsigned kQuitSoundWaitMs = 3000;

    explicit CApp(Hooks hooks = {});
    ~CApp() override;
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // Hooks that do not reach the frame pace (that needs the constructor).
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The whole life of the game: StartUp, the loop, Shutdown. Answers 0.
    int Run() override;
    // Start-up up to the loop: 0 ready; non-zero when the game must end
    // now (dialog closed, no Direct3D, no sound card, no window).
    int StartUp();
    // One loop pass after the messages: false once the quit came.
    bool RunFrame();
    // The frame's drawing (skipped for a late frame when frame skip is on).
    void DrawFrame();
    // One drawn frame: the scene begins, the whole back buffer is cleared
    // to black and depth 1, the centred game area and the camera are set,
    // the scenes, the banner and last the cursor are drawn, and the frame
    // is presented. Nothing without a ready device.
    static void DrawFrame(QelSDK::CRenderDevice& device, QelSDK::CCamera& camera,
                          QelSDK::CMouseCursor& cursor, CSceneAdmin* admin = nullptr,
                          CNoticeBanner* banner = nullptr);
    // The render device's start-up record for the settings (none: a
    // 640 x 480 window at 60 Hz with vertical sync).
    static QelSDK::RENDERDEVICEPARAM GetRenderDeviceParam(const CSystemData* data = nullptr);
    // Saves, waits for the confirm sound and the preloader, stops voices.
    void Shutdown();
    // While SE slot 0 (the quit choice's confirm sound) plays, at most
    // kQuitSoundWaitMs: a script may have left it looping.
    void WaitForConfirmSound();
    void InitGame();

    // The modal start-up dialog: 0 start; 16 closed; 1 no Direct3D 9.
    int ShowStartupDialog(STARTUPSETTINGS& settings,
                          const std::shared_ptr<QelSDK::IVideoCardDriver>& driver);

    // Window-message handlers: 0 handled, 1 default processing.
    int OnClose(const QelSDK::WINDOWMESSAGE& msg);
    int OnActivateApp(const QelSDK::WINDOWMESSAGE& msg);
    int OnNcLButtonDblClk(const QelSDK::WINDOWMESSAGE& msg);
    int OnSysCommand(const QelSDK::WINDOWMESSAGE& msg);
    int OnKeyDown(const QelSDK::WINDOWMESSAGE& msg);
    int OnPaint(const QelSDK::WINDOWMESSAGE& msg);

    // 0 switched (or nothing to do); 1 for a mode outside 0 to 2, or when
    // the device could not change (it goes back to the mode before).
    int SetScreenMode(int mode, bool force);

    // The save and load entry points.
    int Save(int slot, const std::string& comment, int thumbnailNo) {
        return saves_.Save(slot, comment, thumbnailNo);
    }
    int QuickSave(const std::string& comment) { return saves_.QuickSave(comment); }
    int Load(int slot) { return saves_.Load(slot); }
    int QuickLoad() { return saves_.QuickLoad(); }
    bool HasQuickSave() const { return saves_.HasQuickSave(); }
    void MarkCG(int imageNo) { saves_.MarkCG(imageNo); }

    // The services, for the scenes.
    QelSDK::CWindow& GetWindow() { return window_; }
    QelSDK::CRenderDevice& GetRenderDevice() { return device_; }
    QelSDK::CMouseCursor& GetMouse() { return cursor_; }
    QelSDK::CKeybord& GetKeybord() { return keybord_; }
    QelSDK::CFrameRateLimiter& GetFrameRateLimiter() { return *limiter_; }
    QelSDK::CCamera& GetCamera() { return camera_; }
    QelSDK::CSoundDevice& GetSoundDevice() { return soundDevice_; }
    QelSDK::CVoicePlayer& GetVoicePlayer() { return voice_; }
    QelSDK::CBGMPlayerEx& GetBGMPlayer() { return bgm_; }
    QelSDK::CSEPlayer& GetSEPlayer() { return se_; }
    QelSDK::CIMEWindows& GetIME() { return ime_; }
    CTexturePreloader& GetPreloader() { return preloader_; }
    const CGFlagMap& GetCGMap() const { return cgMap_; }
    CSceneAdmin& GetSceneAdmin() { return admin_; }
    CSystemData& GetSystemData() { return systemData_; }
    CNoticeBanner& GetNoticeBanner() { return banner_; }
    CGameRoutine& GetGameRoutine() { return routine_; }
    CSaveFileIndex& GetSaveFileIndex() { return index_; }

    bool IsFrameSkip() const { return frameSkip_; }
    bool IsMinimised() const { return minimised_; }
    bool IsActive() const { return active_; }
    bool IsReady() const { return ready_; }
    // The frames drawn (for tools and tests).
    int GetDrawnFrames() const { return drawnFrames_; }

    // The support report written to "systeminfo.txt".
    std::string MakeSupportReport();
    // The six option lines of the report.
    static std::string ConfigCaps(const CSystemData& data);
    // The video-card driver the settings ask for.
    static std::shared_ptr<QelSDK::IVideoCardDriver> CreateVideoCardDriver(
        platform::WindowHandle window, bool safeMode, bool bit16);

private:
    void Sleep(unsigned ms);
    void WaitPreloaderIdle();
    // The rule of maximise and F1 from the window: the best full-screen
    // mode the driver offers (none: nothing).
    void SwitchToFullScreen();
    int CreateWindowForMode(int mode);
    int CreateDevice();
    void RegisterHandlers();

    Hooks hooks_;
    QelSDK::CWindow window_;
    QelSDK::CRenderDevice device_;
    QelSDK::CMouseCursor cursor_;
    QelSDK::CKeybord keybord_;
    std::unique_ptr<QelSDK::CFrameRateLimiter> limiter_;
    QelSDK::CCamera camera_;
    QelSDK::CSoundDevice soundDevice_;
    QelSDK::CVoicePlayer voice_;
    QelSDK::CBGMPlayerEx bgm_;
    QelSDK::CSEPlayer se_;
    QelSDK::CIMEWindows ime_;
    CTexturePreloader preloader_;
    CGFlagMap cgMap_;
    bool frameSkip_ = false;
    bool minimised_ = false;
    bool active_ = true;
    bool ready_ = false;
    CSceneAdmin admin_;
    CSystemData systemData_;
    CNoticeBanner banner_;
    CGameRoutine routine_;
    CSaveFileIndex index_;
    CAppSaveLoad saves_;

    std::shared_ptr<QelSDK::IInputDriver> input_;
    std::shared_ptr<QelSDK::ISoundCardDriver> soundDriver_;
    int drawnFrames_ = 0;
    int pass_ = 0;
};
