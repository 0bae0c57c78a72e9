// The application over the recording driver, the dummy audio device and an
// offscreen window: its loop, its handlers, its screen modes and its
// shutdown, with a fake clock and counted sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CApp.h"
#include "CAppIcon.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelTestSupport.h"
#include "RecordingVideoCardDriver.h"
#include "ScriptedScene.h"
#include "ShellFramework.h"
#include "SoundFixtures.h"
#include "platform/system/Module.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

using QelSDK::WINDOWMESSAGE;

namespace {

// A display without the 32-bit full-screen format.
class SixteenBitOnlyDriver : public qeltest::RecordingDriver {
public:
    QelSDK::PIXELFORMAT GetScreenModeFormat(int mode) override {
        // PF_NONE says that the display cannot do the mode. Mode 1 alone is refused, which leaves
        // mode 0 as the full-screen choice.
        return mode == 1 ? QelSDK::PF_NONE : RecordingDriver::GetScreenModeFormat(mode);
    }
};

// What the start-up dialog would have been told, plus the kind of display. Mode 2 is the window, 1
// the 32-bit and 0 the 16-bit full screen.
struct Options {
    int screenMode = 2;
    bool frameSkip = false;
    bool supportInfo = false;
    bool sixteenOnly = false;
};

// Holds one application with its outside world replaced. Start() builds it from hooks that share
// the driver, the clock and the list of sleeps with the test, and leaves it standing at the logo.
// A test then sends messages or runs single frames and reads the driver's calls, the scene journal
// and the sleeps.
class AppShell : public ::testing::Test {
protected:
    // Called by the test and not from SetUp, because the options differ and some files must be
    // there before the start. A failed ASSERT in here leaves this method but not the test that
    // called it.
    void Start(const Options& options = {}) {
        // The framework, once per process; it enters the executable's
        // folder, so the test goes back into its own.
        ASSERT_EQ(qeltest::StartShellFramework(), 0);
        std::filesystem::current_path(dir.Path());
        driver = options.sixteenOnly ? std::make_shared<SixteenBitOnlyDriver>()
                                     : std::make_shared<qeltest::RecordingDriver>();
        CApp::Hooks hooks;
        // The application gets the very driver the test holds, so its recorded calls and its
        // results can be read and set from outside.
        hooks.makeVideoDriver = [this](platform::WindowHandle, bool, bool) { return driver; };
        // Answers the dialog without a user; the 0 lets the start go on.
        hooks.startupDialog = [options](STARTUPSETTINGS& s) {
            s.screenMode = options.screenMode;
            s.frameSkip = options.frameSkip;
            s.supportInfo = options.supportInfo;
            return 0;
        };
        hooks.sleep = [this](unsigned ms) {
            sleeps.push_back(ms);
            // Sleeping moves the fake clock, so code that waits for a time to pass comes to its
            // end without the real delay.
            now += ms;
            // Workers get a moment to answer.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        };
        hooks.clock = [this] { return now; };
        app = std::make_unique<CApp>(hooks);
        qeltest::FillMakers(app->GetSceneAdmin(), journal, made);
        ASSERT_EQ(app->StartUp(), 0);
        // The start has sleeps and driver calls of its own; after this the counts in a test begin
        // at zero. The journal is kept, so the start of the logo scene can still be seen there.
        sleeps.clear();
        driver->ClearCalls();
    }
    void TearDown() override {
        // A test may have destroyed the application already. Otherwise it is shut down here, while
        // the driver and the scratch folder still exist.
        if (app) app->Shutdown();
        app.reset();
    }
    WINDOWMESSAGE Msg(unsigned message, platform::WPARAM w = 0, platform::LPARAM l = 0) {
        return WINDOWMESSAGE{app->GetWindow().GetHandle(), message, w, l};
    }
    // The mode the device is really in, to hold against the one stored in the system data.
    int Mode() { return app->GetRenderDevice().GetParam().screenMode; }

    qeltest::ScratchDir dir;
    std::shared_ptr<qeltest::RecordingDriver> driver;
    std::unique_ptr<CApp> app;
    std::shared_ptr<qeltest::SceneJournal> journal = std::make_shared<qeltest::SceneJournal>();
    std::vector<std::shared_ptr<qeltest::ScriptedScene>> made;
    std::vector<unsigned> sleeps;
    std::uint32_t now = 1000;
};

TEST_F(AppShell, StartUpStandsAtTheLogoReadyWithTheSettings) {
    Start();
    EXPECT_TRUE(app->IsReady());
    EXPECT_TRUE(app->IsActive());
    EXPECT_EQ(app->GetSceneAdmin().GetCurrent(), SceneNo::Logo);
    // Journal entries begin with the number of the scene; the logo is 9.
    EXPECT_EQ(journal->Count("9 Start"), 1);
    EXPECT_EQ(app->GetSystemData().GetScreenMode(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "data"));
}

TEST_F(AppShell, WindowModeForcesFrameSkipAndWaitsEveryFrame) {
    Start({.screenMode = 2, .frameSkip = false});
    // The dialog said no to frame skip, but the window mode turns it on all the same.
    EXPECT_TRUE(app->IsFrameSkip());
    app->RunFrame();
    EXPECT_EQ(driver->Count("Flip()"), 1);
    ASSERT_EQ(sleeps.size(), 1u);  // the rest of the frame
    // A frame that came too late: the next pass draws nothing.
    now += 100;
    app->RunFrame();
    ASSERT_EQ(driver->Count("Flip()"), 2);
    app->RunFrame();
    EXPECT_EQ(driver->Count("Flip()"), 2);
    // Only the drawing is left out. All three passes updated the scene, so the game keeps its
    // speed when frames come late.
    EXPECT_EQ(journal->Count("9 Update"), 3);
}

TEST_F(AppShell, FullScreenWithoutFrameSkipDrawsEveryFrameAndNeverWaits) {
    Start({.screenMode = 1, .frameSkip = false});
    EXPECT_FALSE(app->IsFrameSkip());
    for (int i = 0; i < 3; ++i) {
        app->RunFrame();
        // Each frame comes 100 ms late, which would cost a drawing with frame skip on; here every
        // frame is still presented.
        now += 100;
    }
    EXPECT_EQ(driver->Count("Flip()"), 3);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(AppShell, FrameDrawsScenesThenTheCursorAndPresents) {
    Start();
    app->RunFrame();
    // The filter leaves out the drawing calls and keeps the order of these. The viewport is set
    // twice, the second time after the scenes and before the cursor.
    const std::vector<std::string> frame = driver->Filter(
        {"BeginScene", "SetViewport", "ClearTarget", "ClearDepth", "EndScene", "Flip"});
    EXPECT_EQ(frame, (std::vector<std::string>{"BeginScene()", "SetViewport(0,0,640,480,0,1)",
                                               "ClearTarget(0,0)", "ClearDepth(1,0)",
                                               "SetViewport(0,0,640,480,0,1)", "EndScene()",
                                               "Flip()"}));
    EXPECT_EQ(journal->Count("9 Draw"), 1);
}

TEST_F(AppShell, InactivePassesSleepAndUpdateNothing) {
    Start();
    // A wParam of 0 says that the application loses the activation. From then on a pass sleeps 10
    // ms in place of a frame.
    app->OnActivateApp(Msg(platform::WM_ACTIVATEAPP, 0));
    EXPECT_FALSE(app->IsActive());
    app->RunFrame();
    app->RunFrame();
    EXPECT_EQ(sleeps, (std::vector<unsigned>{10, 10}));
    EXPECT_EQ(journal->Count("9 Update"), 0);
    EXPECT_EQ(driver->Count("Flip()"), 0);
}

struct HandlerCase {
    const char* name;
    unsigned message;
    platform::WPARAM wParam;
    int result;
};

TEST_F(AppShell, HandlerResults) {
    Start();
    // The rows run one after another on the same application, so each starts from the state the
    // earlier ones left. 0x00A3 is a double click on the window frame, where a wParam of 2 means
    // the caption; the 0xF0xx and 0xF1xx values are system commands.
    const HandlerCase cases[] = {
        {"close", platform::WM_CLOSE, 0, 0},
        {"activate", platform::WM_ACTIVATEAPP, 1, 1},
        {"caption double click", 0x00A3, 2, 0},
        {"other double click", 0x00A3, 1, 1},
        {"minimise", platform::WM_SYSCOMMAND, 0xF020, 1},
        {"restore", platform::WM_SYSCOMMAND, 0xF120, 1},
        {"maximise", platform::WM_SYSCOMMAND, 0xF030, 0},
        {"other command", platform::WM_SYSCOMMAND, 0xF100, 1},
        {"key", platform::WM_KEYDOWN, 0x41, 1},
        {"paint", platform::WM_PAINT, 0, 1},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app->GetWindow().OnMessage(Msg(c.message, c.wParam)), c.result);
    }
}

TEST_F(AppShell, CloseOpensTheConfirmationOrEndsWhenThereIsNone) {
    Start();
    app->OnClose(Msg(platform::WM_CLOSE));
    EXPECT_EQ(app->GetSceneAdmin().GetMode(), CSceneAdmin::kTop);
    // No confirmation scene: the close ends the game.
    app->GetSceneAdmin().SetMaker(SceneNo::GameEnd, nullptr);
    // The confirmation that is already open has to end first. One frame later the manager is back
    // in its main mode, and the next close finds no maker to open another.
    made[SceneNo::GameEnd]->SetFinished(true);
    app->RunFrame();
    ASSERT_EQ(app->GetSceneAdmin().GetMode(), CSceneAdmin::kMain);
    app->OnClose(Msg(platform::WM_CLOSE));
    // DoEvents() gives false once the end of the game has been asked for.
    EXPECT_FALSE(app->DoEvents(false));
}

TEST_F(AppShell, F1SwitchesOnceAndBack) {
    Start();
    // Bit 30 of a key message says that the key was down before. Holding F1 must not flip the mode
    // again and again.
    const platform::LPARAM repeat = platform::LPARAM(1) << 30;
    app->OnKeyDown(Msg(platform::WM_KEYDOWN, 0x70, repeat));
    EXPECT_EQ(Mode(), 2);
    app->OnKeyDown(Msg(platform::WM_KEYDOWN, 0x70));
    EXPECT_EQ(Mode(), 1);
    EXPECT_EQ(app->GetSystemData().GetScreenMode(), 1);
    app->OnKeyDown(Msg(platform::WM_KEYDOWN, 0x70, repeat));
    EXPECT_EQ(Mode(), 1);
    app->OnKeyDown(Msg(platform::WM_KEYDOWN, 0x70));
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(app->GetSystemData().GetScreenMode(), 2);
    // One reset for each fresh key press; the two repeats caused none.
    EXPECT_EQ(driver->Count("ResetDevice"), 2);
    // The frame skip of the start stays.
    EXPECT_TRUE(app->IsFrameSkip());
}

TEST_F(AppShell, MaximiseInModeOneDoesNothing) {
    Start({.screenMode = 1});
    // Maximise leads from the window to full screen and has nothing to do when the screen is full
    // already.
    app->OnSysCommand(Msg(platform::WM_SYSCOMMAND, 0xF030));
    EXPECT_EQ(driver->Count("ResetDevice"), 0);
}

TEST_F(AppShell, OnlySixteenBitFullScreenChoosesModeZero) {
    Start({.sixteenOnly = true});
    EXPECT_EQ(app->OnSysCommand(Msg(platform::WM_SYSCOMMAND, 0xF030)), 0);
    EXPECT_EQ(Mode(), 0);
    // Now in mode 0, a second maximise must leave the device alone, so the count stays at one
    // reset.
    app->OnSysCommand(Msg(platform::WM_SYSCOMMAND, 0xF030));
    EXPECT_EQ(driver->Count("ResetDevice"), 1);
}

TEST_F(AppShell, ActivationReappliesTheStoredFullScreenMode) {
    Start({.screenMode = 1});
    app->OnActivateApp(Msg(platform::WM_ACTIVATEAPP, 1));
    // The mode does not change, but the device is still reset when the activation comes back.
    EXPECT_EQ(driver->Count("ResetDevice"), 1);
    EXPECT_EQ(Mode(), 1);
}

TEST_F(AppShell, RestoreAfterMinimiseStaysInactiveUntilActivated) {
    Start();
    app->OnSysCommand(Msg(platform::WM_SYSCOMMAND, 0xF020));
    EXPECT_TRUE(app->IsMinimised());
    EXPECT_FALSE(app->IsActive());
    // Restoring undoes the minimising alone. The application wakes up with the activation message,
    // not before.
    app->OnSysCommand(Msg(platform::WM_SYSCOMMAND, 0xF120));
    EXPECT_FALSE(app->IsMinimised());
    EXPECT_FALSE(app->IsActive());
    app->OnActivateApp(Msg(platform::WM_ACTIVATEAPP, 1));
    EXPECT_TRUE(app->IsActive());
}

TEST_F(AppShell, ModesOutsideTheThreeAreRefused) {
    Start();
    for (int mode : {-1, 3, 99}) {
        SCOPED_TRACE(mode);
        // A refused mode returns 1 before the stored setting or the device is touched.
        EXPECT_EQ(app->SetScreenMode(mode, true), 1);
        EXPECT_EQ(app->GetSystemData().GetScreenMode(), 2);
    }
    EXPECT_EQ(driver->Count("ResetDevice"), 0);
    EXPECT_TRUE(app->IsReady());
}

TEST_F(AppShell, AFailedChangeGoesBackAndStoresTheModeOfTheDevice) {
    Start();
    // Makes the next reset of the device fail.
    driver->resetResult = 1;
    // The first reset fails, the one back to the window succeeds.
    EXPECT_EQ(app->SetScreenMode(1, false), 1);
    EXPECT_EQ(app->GetSystemData().GetScreenMode(), Mode());
    // Equal modes alone would also hold if both were the mode that failed, so this rules out 1.
    EXPECT_NE(app->GetSystemData().GetScreenMode(), 1);
    EXPECT_TRUE(app->IsReady());
}

TEST_F(AppShell, PaintPresentsTheLastFrameAgain) {
    Start();
    app->OnPaint(Msg(platform::WM_PAINT));
    EXPECT_EQ(driver->Count("Flip()"), 1);
}

TEST_F(AppShell, ShutdownWaitsForTheConfirmSoundAtMostThreeSeconds) {
    // One second of tone; played in a loop it does not end by itself, so the time limit has to end
    // the wait.
    dir.WriteFile("se/system/sys00.wav",
                  qeltest::MakeWave(44100, 2, qeltest::SineTone(44100, 2, 44100, 440.0)));
    Start();
    app->GetSEPlayer().Play(0, 0);  // looping for ever
    ASSERT_TRUE(app->GetSEPlayer().IsPlay(0));
    app->WaitForConfirmSound();
    // 30 sleeps of 100 ms make the three seconds, counted on the fake clock.
    EXPECT_EQ(sleeps, std::vector<unsigned>(30, 100));
    app->Shutdown();
    // The shutdown is what writes the system data, so the file is looked for after it.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data/system.dat"));
    app.reset();
}

TEST_F(AppShell, SupportReportComesFirstAndLogLinesFollowIt) {
    Start({.supportInfo = true});
    QelSDK::LogMessage(QEL_HERE, 0, "after the report");
    const std::string text = dir.ReadFile("systeminfo.txt");
    const std::string caps = CApp::ConfigCaps(app->GetSystemData());
    const std::size_t at = text.find("Config Caps" + std::string(64, '-') + "\r\n");
    ASSERT_NE(at, std::string::npos);
    // The heading has 11 letters, 64 dashes and a line end of 2 bytes, so the first entry must
    // start 77 bytes behind it with nothing between.
    EXPECT_EQ(text.find("IsHardwareTnL    "), at + 11 + 64 + 2);
    for (const char* label : {"IsHardwareTnL    ", "IsMultiBuffering ", "IsVSyncWait      ",
                              "IsFrameSkip      ", "Is16BitTextuer   ", "ExtendScreen     "})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    // The report shows the stored choice, which is off, although the window mode has frame skip
    // running.
    EXPECT_NE(text.find("IsFrameSkip      OFF\r\n"), std::string::npos);
    const std::size_t log = text.find("Level 0 Message after the report ");
    ASSERT_NE(log, std::string::npos);
    EXPECT_GT(log, at);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace

namespace {

TEST(AppIcon, IsA32PixelTileWithClearCornersAndGoesOnlyOnAWindow) {
    const platform::IconImage& icon = GetAppIcon117();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(icon.pixels[0] >> 24, 0u) << "the corner is clear";
    // Alpha is the top byte of a pixel. Row 16, column 16 is in the middle of the tile and must be
    // opaque.
    EXPECT_EQ(icon.pixels[16 * 32 + 16] >> 24, 0xFFu);
    // Handle 0 is no window and an empty image has nothing to show; both are turned down with
    // false.
    EXPECT_FALSE(platform::SetWindowIcon(0, icon));
    EXPECT_FALSE(platform::SetWindowIcon(1, platform::IconImage{}));
}

}  // namespace
