// The start-up dialog's procedure, apart from any window.
#include <gtest/gtest.h>

#include <algorithm>

#include "CApp.h"
#include "CStartupDialog.h"
#include "CStartupDialogWindow.h"
#include "ShellFramework.h"
#include "platform/window/InputReplay.h"
#include "RecordingVideoCardDriver.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Auxiliary/Windows/QelGetCurrentDir.h"
#include "QelTestSupport.h"

namespace {

using D = CStartupDialog;

// Checks the start-up dialog twice over: first its procedure alone, with commands called directly,
// then through a window under the offscreen driver, fed with replayed clicks. Offering builds the
// display the dialog asks, with a fixed answer for creating Direct3D and a list of the screen
// modes on offer. A test makes a settings struct, builds the dialog over it and calls OnInitDialog
// before anything else. The dialog writes into that same struct when it is started, so the tests
// read the outcome from the settings and from GetResult.
CStartupDialog::Display Offering(std::vector<int> modes, int direct3d = 0) {
    CStartupDialog::Display display;
    display.createDirect3D = [direct3d] { return direct3d; };
    display.hasScreenMode = [modes](int mode) {
        return std::find(modes.begin(), modes.end(), mode) != modes.end();
    };
    return display;
}

struct RadioCase {
    const char* name;
    std::vector<int> offered;
    int stored;
    int checked;  // the radio checked at the start (0: none)
};

TEST(StartupDialog, TheStoredModesRadioOrTheFallback) {
    // A stored mode that is offered keeps its radio. Otherwise the lowest offered mode is taken:
    // stored 1 with 0 and 2 on offer gives mode 0, stored 1 with only 2 gives the window, and
    // stored 7 falls back to 0. With nothing offered no radio is checked.
    const RadioCase cases[] = {
        {"all offered", {0, 1, 2}, 1, D::kRadioFull32},
        {"window", {0, 1, 2}, 2, D::kRadioWindow},
        {"stored disabled", {0, 2}, 1, D::kRadioFull16},
        {"stored and 1000 disabled", {2}, 1, D::kRadioWindow},
        {"only 32-bit", {1}, 2, D::kRadioFull32},
        {"out of range", {0, 1, 2}, 7, D::kRadioFull16},
        {"none offered", {}, 2, 0},
    };
    for (const RadioCase& c : cases) {
        SCOPED_TRACE(c.name);
        STARTUPSETTINGS settings;
        settings.screenMode = c.stored;
        CStartupDialog dialog(settings, Offering(c.offered));
        ASSERT_EQ(dialog.OnInitDialog(), 0);
        for (int r : {D::kRadioFull16, D::kRadioFull32, D::kRadioWindow})
            EXPECT_EQ(dialog.IsChecked(r), r == c.checked) << r;
        // The radio ids follow each other in the order of the modes, so the first id plus the mode
        // names the radio.
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(dialog.IsDisabled(D::kRadioFull16 + mode),
                      std::find(c.offered.begin(), c.offered.end(), mode) == c.offered.end());
        EXPECT_EQ(dialog.GetFocus(), D::kButtonStart);
        // A disabled radio cannot be chosen.
        dialog.ClickRadio(D::kRadioFull16);
        // The OK id, which differs from the start button's name, has to start as well and answer
        // 0.
        dialog.OnCommand(D::kIdOk);
        EXPECT_EQ(dialog.GetResult(), 0);
        const bool fullOffered =
            std::find(c.offered.begin(), c.offered.end(), 0) != c.offered.end();
        // The click counts only where mode 0 is offered, and then 0 is stored whatever was there
        // before. With no radio checked there is nothing to store, so the 2 of the last case
        // stays.
        if (fullOffered) {
            EXPECT_EQ(settings.screenMode, 0);
        } else if (c.checked == 0) {
            EXPECT_EQ(settings.screenMode, c.stored);
        }
    }
}

TEST(StartupDialog, CheckBoxesFollowTheirFieldsAndFrameSkipIsInverted) {
    STARTUPSETTINGS settings;
    settings.frameSkip = 1;
    settings.vsyncWait = 1;
    settings.highQualityMovie = 1;
    CStartupDialog dialog(settings, Offering({0, 1, 2}));
    ASSERT_EQ(dialog.OnInitDialog(), 0);
    // The box says the opposite of its field: frameSkip 1 leaves it clear, and ticking it stores
    // 0.
    EXPECT_FALSE(dialog.IsChecked(D::kCheckNoFrameSkip));
    EXPECT_TRUE(dialog.IsChecked(D::kCheckVSync));
    EXPECT_FALSE(dialog.IsChecked(D::kCheckSafeMode));
    // The three boxes are turned against their starting state, so a field that was not written
    // back would show.
    dialog.SetChecked(D::kCheckNoFrameSkip, true);
    dialog.SetChecked(D::kCheckSafeMode, true);
    dialog.SetChecked(D::kCheckVSync, false);
    dialog.OnCommand(D::kButtonStart);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(settings.frameSkip, 0);
    EXPECT_EQ(settings.safeMode, 1);
    EXPECT_EQ(settings.vsyncWait, 0);
    // No control holds it: the stored value stays.
    EXPECT_EQ(settings.highQualityMovie, 1);
}

TEST(StartupDialog, HelpFollowsThePointerAndClears) {
    STARTUPSETTINGS settings;
    // Only mode 2 is offered, which leaves the 16-bit radio disabled for the check further down.
    CStartupDialog dialog(settings, Offering({2}));
    ASSERT_EQ(dialog.OnInitDialog(), 0);
    dialog.OnMouseOver(D::kCheckSafeMode);
    EXPECT_EQ(dialog.GetHelpText(), CStartupDialog::HelpOf(D::kCheckSafeMode));
    EXPECT_FALSE(dialog.GetHelpText().empty());
    dialog.OnMouseOver(0);  // a group box or the empty area
    EXPECT_EQ(dialog.GetHelpText(), "");
    // A disabled radio has no help.
    dialog.OnMouseOver(D::kRadioFull16);
    EXPECT_EQ(dialog.GetHelpText(), "");
    dialog.OnMouseOver(D::kRadioWindow);
    EXPECT_EQ(dialog.GetHelpText(), SJIS("解像度を変更せずにプレイします。"));
    // The support report's help names where the file goes.
    dialog.OnMouseOver(D::kCheckSupport);
    // The help text has a %s where the path goes. Both checks are needed: the path is in the text
    // and no placeholder is left.
    const std::string path = QelSDK::GetCurrentDir() + "/systeminfo.txt";
    EXPECT_NE(dialog.GetHelpText().find(path), std::string::npos);
    EXPECT_EQ(dialog.GetHelpText().find("%s"), std::string::npos);
}

TEST(StartupDialog, QuittingAndClosingAnswerSixteen) {
    for (int id : {D::kIdCancel, D::kButtonQuit}) {
        STARTUPSETTINGS settings;
        settings.screenMode = 1;
        CStartupDialog dialog(settings, Offering({0, 1, 2}));
        ASSERT_EQ(dialog.OnInitDialog(), 0);
        // Changes the choice first, so that a dialog that stored on quitting would leave 2 instead
        // of 1.
        dialog.ClickRadio(D::kRadioWindow);
        dialog.OnCommand(id);
        EXPECT_EQ(dialog.GetResult(), 16);
        EXPECT_EQ(settings.screenMode, 1) << "nothing is stored";
    }
    STARTUPSETTINGS settings;
    CStartupDialog dialog(settings, Offering({0, 1, 2}));
    ASSERT_EQ(dialog.OnInitDialog(), 0);
    // Until a command or a close arrives the result is kRunning, which tells an open dialog from
    // an answered one.
    EXPECT_EQ(dialog.GetResult(), CStartupDialog::kRunning);
    dialog.OnClose();
    EXPECT_EQ(dialog.GetResult(), 16);
}

TEST(StartupDialog, WithoutDirect3DItSaysSoAndAnswersOne) {
    STARTUPSETTINGS settings;
    qeltest::MessageBoxAnswer ok(1);
    // Creating Direct3D answers 2 here, yet the dialog answers 1: the failure code is not passed
    // through.
    CStartupDialog dialog(settings, Offering({0, 1, 2}, 2));
    EXPECT_EQ(dialog.OnInitDialog(), 1);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(ok.Count(), 1);
    EXPECT_EQ(ok.LastText(), SJIS("DirectX9.0がインストールされていない可能性があります"));
}

TEST(StartupDialog, TheApplicationWithoutADirect3DDriverStopsWithOne) {
    qeltest::ScratchDir dir;
    STARTUPSETTINGS settings;
    qeltest::MessageBoxAnswer ok(1);
    CApp app;
    // The same stop seen from the application, which returns the dialog's 1 after a single
    // message.
    EXPECT_EQ(app.ShowStartupDialog(settings, std::make_shared<qeltest::RecordingDriver>()), 1);
    EXPECT_EQ(ok.Count(), 1);
}

TEST(StartupDialog, TheResourceHasNoMovieBoxAndItsDoubleAmpersand) {
    bool movie = false;
    int tnl = 0;
    for (const CStartupDialog::Control& c : CStartupDialog::Controls()) {
        movie = movie || c.id == 1014;
        // In Windows control text a single ampersand marks the shortcut letter, so two are needed
        // to show one.
        if (c.id == D::kCheckTnL) tnl = std::string(c.text).find("&&") != std::string::npos;
    }
    EXPECT_FALSE(movie);
    EXPECT_EQ(tnl, 1);
    EXPECT_EQ(CStartupDialog::Controls().size(), 19u);
}

}  // namespace

namespace {

// One run of the window under the offscreen driver, driven by clicks.
class StartupDialogWindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qeltest::StartShellFramework(), 0);
        // Has to come after the framework's start, which moves the process into the executable's
        // folder.
        std::filesystem::current_path(dir.Path());
    }
    // The centre of a control, in client pixels, as the window lays it out.
    static std::pair<int, int> Centre(int id, int baseX, int baseY) {
        // Turns dialog units into pixels: a quarter of the base width across, an eighth of the
        // base height down. With base units 8 and 16, a control at x 10 and width 20 has its
        // centre at 20 * 8 / 4 = 40.
        for (const CStartupDialog::Control& c : CStartupDialog::Controls())
            if (c.id == id)
                return {(c.x + c.width / 2) * baseX / 4, (c.y + c.height / 2) * baseY / 8};
        return {0, 0};
    }
    qeltest::ScratchDir dir;
};

TEST_F(StartupDialogWindowRun, ClicksChooseTheModeAndStart) {
    EXPECT_FALSE(CStartupDialogWindow::HasDisplay()) << "offscreen shows nothing";
    STARTUPSETTINGS settings;
    // Both settings start away from what the clicks choose, so the final 2 and 1 can only come
    // from them.
    settings.screenMode = 1;
    settings.vsyncWait = 0;
    CStartupDialog dialog(settings, Offering({0, 1, 2}));
    ASSERT_EQ(dialog.OnInitDialog(), 0);
    CStartupDialogWindow window(dialog);
    int baseX = 0, baseY = 0;
    const int result = window.Run([&](platform::WindowHandle hwnd, int pass) {
        // The window exists only once Run has begun, so it is measured in the first pass. The
        // results live outside the lambda because later passes need them.
        if (pass == 0) {
            platform::RECT r{};
            platform::GetClientRect(hwnd, &r);
            // The window is the dialog's units times the font's base units
            // (the sizes rounded down).
            baseX = (r.right * 4 + CStartupDialog::kWidthDu - 1) / CStartupDialog::kWidthDu;
            // Rounding up undoes the rounding down. For 150 units and a base of 13 the height is
            // 243.75, cut to 243; 243 * 8 / 150 is 12.96, which plain division would turn into 12.
            baseY = (r.bottom * 8 + CStartupDialog::kHeightDu - 1) / CStartupDialog::kHeightDu;
        }
        // A press in one pass, the release in a later one, as a hand does.
        auto button = [&](int id, bool down) {
            auto [x, y] = Centre(id, baseX, baseY);
            platform::ReplayButton(hwnd, 1, down, x, y);
        };
        const int steps[] = {D::kRadioWindow, D::kCheckVSync, D::kButtonStart};
        // Presses fall on passes 3, 9 and 15 and releases on 6, 12 and 18, so one click is over
        // before the next begins.
        for (int i = 0; i < 3; ++i) {
            if (pass == 3 + i * 6) button(steps[i], true);
            if (pass == 6 + i * 6) button(steps[i], false);
        }
        // Ends the run with 16 instead of looping on, and the check for 0 then fails.
        if (pass > 200) platform::ReplayClose(hwnd);  // the clicks were missed
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(settings.screenMode, 2);
    EXPECT_EQ(settings.vsyncWait, 1);
}

TEST_F(StartupDialogWindowRun, ClosingAndTheQuitRequestAnswerSixteen) {
    for (bool quit : {false, true}) {
        STARTUPSETTINGS settings;
        CStartupDialog dialog(settings, Offering({0, 1, 2}));
        ASSERT_EQ(dialog.OnInitDialog(), 0);
        const int result = CStartupDialogWindow(dialog).Run([&](platform::WindowHandle hwnd, int pass) {
            // The quit request names no window, unlike the close, yet both have to end Run with
            // the same answer.
            if (pass == 2) quit ? platform::ReplayQuit() : platform::ReplayClose(hwnd);
        });
        EXPECT_EQ(result, 16);
    }
}

}  // namespace
