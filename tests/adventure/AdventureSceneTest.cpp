// The story scene over the real windows and the recording driver: its
// start and end records, the wait states under keys and clicks (pushed
// through the fake input driver the keyboard and mouse read each frame),
// and the text, choice and sound statements.
#include "../input/FakeInputDriver.h"
#include "../windows/WindowFixture.h"
#include "CSystemData.h"
#include "GameRoutine/CSaveData.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "platform/window/MessageBox.h"
#include "scene/SceneRecords.h"
#include "scene/adv/CBackLogWindow.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/CSceneAdvImpl.h"
#include "scene/adv/CSceneAdvInput.h"
#include "scene/adv/CSystemMenuWindow.h"
#include "scene/adv/CTextWindow.h"

using ::testing::ElementsAre;

namespace {

// Virtual-key codes, used as indexes into the fake keyboard's key table; the letters are
// upper-case ASCII.
constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kF5 = 116, kKeyC = 67, kKeyR = 82, kKeyS = 83;

// The odd start value makes a variable that GetInt leaves unwritten fail the comparison, where a 0
// might pass.
int Int(const QelSDK::CDataValue& v) {
    int n = -12345;
    v.GetInt(n);
    return n;
}

// Wires a whole scene to fake input, real windows and recorded sound. Tests call Start with a
// script, then drive it by Tap, Click or Frames. Statements up to the first wait run inside Start
// itself, which is why many tests check results without a single frame.
class AdventureScene : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sound.Start(dir);
        // The scene's lists must exist before a script starts. Only sound id 1 is known; a test
        // that wants an unknown id can take any other.
        dir.WriteFile("system/imagelist.txt", "");
        dir.WriteFile("system/Soundlist.txt", "1 se\\bell.wav\n");
        dir.WriteFile("se/bell.wav",
                      qeltest::MakeWave(44100, 2, qeltest::CountingFrames(2, 44100)));
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
        system.SetDefault();
        text.Init(&device);
        text.SetSystemData(&system);
        auto font = device.GetFont(0, 12, 24);
        choice.Init(&keybord, &mouse, font, &sound.se);
        menu.Init(&keybord, &mouse, &sound.se);
        backlog.Init(&keybord, &mouse, font, nullptr);
        services.saveData = &save;
        services.keybord = &keybord;
        services.mouse = &mouse;
        services.se = &sound.se;
        // The comma counts the call and then answers 0.
        services.quickSave = [this](const std::string&) { return ++quickSaves, 0; };
        services.hasQuickSave = [] { return true; };
        adv.SetSystemData(&system);
        adv.SetWindows(&text, &choice, &menu, &backlog);
    }
    // Starts script 16 holding the text, given in UTF-8.
    void Start(const char* script, CSceneAdvInput in = CSceneAdvInput(16)) {
        dir.WriteFile("script/script016.txt", QelSDK::ToSjis(script));
        adv.SetServices(services);
        adv.Start(in);
    }
    // The devices are read before the scene, so a key set by a test is seen in the same frame.
    void Frame() {
        mouse.Update();
        keybord.Update();
        adv.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Press and release take one frame each, so the scene is updated twice per tap; tests that
    // count frames must allow for both.
    void Tap(int key) {
        input->keybord->keys[key] = true;
        Frame();
        input->keybord->keys[key] = false;
        Frame();
    }
    void Click() {
        input->mouse->buttons[0] = true;
        Frame();
        input->mouse->buttons[0] = false;
        Frame();
    }

    windowstest::SoundSlots sound;
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    CSystemData system;
    CSaveData save;
    CTextWindow text;
    CMenuWindow choice;
    CSystemMenuWindow menu;
    CBackLogWindow backlog;
    AdvServices services;
    CSceneAdvImpl adv;
    // Raised by the quickSave callback, which holds `this`.
    int quickSaves = 0;
};

// Variables from 100 on mirror the save values: save 0 is variable 100 and save 209 is variable
// 309. The script doubles the -3 it finds there, and End writes -6 back. The 7 in save 0 is
// replaced by 41, and the untouched variable 101 stays 0.
TEST_F(AdventureScene, StartSetsTheVariablesAndEndHandsThemBack) {
    save.SetValue(0, 7);
    save.SetValue(209, -3);
    system.SetStamp(2);
    CSceneAdvInput in(16);
    in.memoryEntry = 5;
    in.autoFlag = 1;
    Start("<Calc 100, 41><Calc 309, [309]*2><LW>", in);
    // Variable 3 takes the stamp and variable 4 the memory entry, which also makes this a replay.
    EXPECT_EQ(Int(adv.GetVariable(3)), 2);
    EXPECT_EQ(Int(adv.GetVariable(4)), 5);
    EXPECT_TRUE(adv.IsReplay());
    for (int n : {50, 60, 70}) EXPECT_EQ(Int(adv.GetVariable(n)), 0) << n;
    EXPECT_EQ(Int(adv.GetVariable(13)), 1);
    EXPECT_EQ(Int(adv.GetVariable(12)), 0);
    EXPECT_EQ(Int(adv.GetVariable(101)), 0);
    EXPECT_EQ(adv.GetWaitState(), 2);

    CSceneAdvOutput out;
    adv.End(out);
    EXPECT_EQ(save.GetValue(0), 41);
    EXPECT_EQ(save.GetValue(209), -6);
    EXPECT_EQ(out.fromMemory, 1);
    EXPECT_EQ(out.autoFlag, 1);
    EXPECT_EQ(out.quickLoad, 0);
}

// Script 123 is never written, so loading it fails; the message box is answered by the test
// instead of blocking it.
TEST_F(AdventureScene, AMissingScriptIsReportedAndTheSceneEnds) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    adv.SetServices(services);
    adv.Start(CSceneAdvInput(123));
    EXPECT_NE(boxes.LastText().find(SJIS("ファイルの読み込みエラー")), std::string::npos);
    EXPECT_TRUE(adv.IsFinished());
}

// Frames until the statement after the wait has run, by the wait's text.
TEST_F(AdventureScene, TimedWaitsEndAtZeroOrBelow) {
    struct Case {
        const char* wait;
        int frames;  // frames until variable 60 is set
    } cases[] = {{"<Wait 3>", 3}, {"<Wait 1>", 1}, {"<Wait 0>", 0}, {"<Wait -5>", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        std::string script = std::string(c.wait) + "<Calc 60, 1><LW>";
        Start(script.c_str());
        int frames = 0;
        // The limit of 10 lets a wait that never ends fail the test rather than hang it. A count
        // of 0 means the statement had already run inside Start.
        while (Int(adv.GetVariable(60)) != 1 && frames < 10) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// No frame is run here: with effects off, the 30-frame wait is passed within Start and the script
// stops at the line wait.
TEST_F(AdventureScene, WaitsAreDroppedWithEffectsOff) {
    system.SetEffectOn(false);
    Start("<Wait 30><Calc 60, 1><LW>");
    EXPECT_EQ(Int(adv.GetVariable(60)), 1);
    EXPECT_EQ(adv.GetWaitState(), 2);
}

// State 2 is the line wait and 3 the page wait. Ending a line leaves the back log empty; ending
// the page moves its text there as one entry and clears the window.
TEST_F(AdventureScene, LineWaitsEndOnAClickOrEnterAndPageWaitsGoToTheBackLog) {
    system.SetTextSpeed(1);
    Start("あ<LW>い<PW><Calc 60, 1><LW>");
    Frames(5);
    EXPECT_EQ(adv.GetWaitState(), 2);
    Click();
    Frames(5);
    EXPECT_EQ(adv.GetWaitState(), 3);
    EXPECT_TRUE(backlog.GetEntries().empty());
    Tap(kEnter);
    EXPECT_EQ(Int(adv.GetVariable(60)), 1);
    ASSERT_EQ(backlog.GetEntries().size(), 1u);
    EXPECT_TRUE(text.IsPageEmpty());
}

// State 7 is the hidden window, and a second Space returns to the wait it came from. In state 4,
// the open choice, Space changes nothing.
TEST_F(AdventureScene, SpaceHidesTheWindowAtWaitsButNotInAChoice) {
    Start("<LW><MenuStart><MenuAdd 1, a><MenuEnd>");
    Tap(kSpace);
    EXPECT_EQ(adv.GetWaitState(), 7);
    Tap(kSpace);
    EXPECT_EQ(adv.GetWaitState(), 2);
    Click();
    EXPECT_EQ(adv.GetWaitState(), 4);
    Tap(kSpace);
    EXPECT_EQ(adv.GetWaitState(), 4);
}

TEST_F(AdventureScene, ATakenChoiceSetsVariableTwoAndEndsSkipping) {
    Start(
        "<MenuStart><MenuAdd 7, a><MenuAdd 9, b><MenuEnd>"
        "<If [2] == 9><Calc 60, 1><EndIf><LW>");
    EXPECT_EQ(adv.GetWaitState(), 4);
    EXPECT_TRUE(adv.IsChoiceOpen());
    EXPECT_FALSE(adv.GetSkipMode());
    // Row numbers start at 0, so row 1 is the second entry, and its value 9 goes into variable 2.
    // The event only marks the choice; the next frame takes it and runs on to the If.
    choice.OnGuiEvent(1, QelSDK::GUI_CLICKED);
    Frame();
    EXPECT_FALSE(adv.IsChoiceOpen());
    EXPECT_EQ(Int(adv.GetVariable(2)), 9);
    EXPECT_EQ(Int(adv.GetVariable(60)), 1);
}

// The skip mode comes in with the scene's input and is already cleared when Start returns, before
// any choice is taken.
TEST_F(AdventureScene, TheMenuEndClearsASkipModeSetBefore) {
    CSceneAdvInput in(16);
    in.skipMode = 1;
    Start("<MenuStart><MenuAdd 1, a><MenuEnd>", in);
    EXPECT_FALSE(adv.GetSkipMode());
    EXPECT_FALSE(adv.IsSkipping());
}

TEST_F(AdventureScene, RTogglesAutoAndTheEndingModeTurnsTheKeysOff) {
    Start("<LW><LW><LW>");
    Tap(kKeyR);
    EXPECT_TRUE(adv.GetAutoFlag());
    // The line wait counts it down in both frames of the tap.
    EXPECT_EQ(adv.GetAutoWait(), 60 - 2);
    Tap(kKeyR);
    EXPECT_FALSE(adv.GetAutoFlag());
    // From here on neither R nor Esc acts: auto stays off and the line wait is not replaced by the
    // menu.
    adv.SetEndingMode(true);
    Tap(kKeyR);
    EXPECT_FALSE(adv.GetAutoFlag());
    Tap(kEsc);
    EXPECT_EQ(adv.GetWaitState(), 2);
}

TEST_F(AdventureScene, AutoEndsALineWaitByItself) {
    system.SetAutoSpeed(0);
    system.SetTextSpeed(1);
    CSceneAdvInput in(16);
    in.autoFlag = 1;
    Start("<Text ラベル, あい, none, -1><LW><Calc 60, 1><LW>", in);
    // Two characters at speed 1 and 30: 32 frames of auto wait.
    EXPECT_EQ(adv.GetAutoWait(), 32);
    // Longer than the 32 frames of auto wait, with no key or click, so only auto can have ended
    // the wait.
    Frames(40);
    EXPECT_EQ(Int(adv.GetVariable(60)), 1);
}

TEST_F(AdventureScene, TheReplayStopsQuickSaveAndSaveButNotTheMenu) {
    // Every scene may open, so a missing request after S comes from the replay and not from an
    // absent scene.
    services.canOpen = [](int) { return true; };
    CSceneAdvInput in(16);
    in.memoryEntry = 3;
    Start("<LW>", in);
    Tap(kF5);
    Tap(kKeyS);
    EXPECT_EQ(quickSaves, 0);
    EXPECT_FALSE(adv.IsInterruptRequest());
    Tap(kEsc);
    // State 5 is the system menu.
    EXPECT_EQ(adv.GetWaitState(), 5);
}

// `canOpen` is left unset, so C raises no request. Quick save goes through its own callback and
// still works.
TEST_F(AdventureScene, KeysRaiseOnlyRequestsForScenesThatExist) {
    Start("<LW>");
    Tap(kKeyC);
    EXPECT_FALSE(adv.IsInterruptRequest());
    Tap(kF5);
    EXPECT_EQ(quickSaves, 1);
}

TEST_F(AdventureScene, TheConfigurationIsAppliedAgainAfterTheCKey) {
    services.canOpen = [](int sceneNo) { return sceneNo == SceneNo::Config; };
    Start("<LW>");
    Tap(kKeyC);
    ASSERT_TRUE(adv.IsInterruptRequest());
    CSceneAdvOutput_Interrupt request;
    adv.GetInterruptRequest(request);
    EXPECT_EQ(request.sceneNo, SceneNo::Config);
    // Changed while the request is pending, as the configuration scene would do; resuming must
    // read the settings again and keep the line wait.
    system.SetTextSpeed(9);
    system.SetWindowAlpha(77);
    adv.ResumeFromInterrupt();
    EXPECT_FALSE(adv.IsInterruptRequest());
    EXPECT_EQ(text.GetSpeed(), 9);
    EXPECT_EQ(adv.GetWaitState(), 2);
}

TEST_F(AdventureScene, AskingWithoutARequestIsReported) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Start("<LW>");
    CSceneAdvOutput_Interrupt request;
    adv.GetInterruptRequest(request);
    EXPECT_EQ(boxes.Count(), 1);
}

// A group takes four arguments. The fifth is too few for a second group and is left out, while
// eight arguments make two groups.
TEST_F(AdventureScene, ATextOfFiveArgumentsIsOneGroup) {
    Start("<Text ラベル, ほん, none, -1, あまり>");
    EXPECT_EQ(adv.GetWaitState(), 0);
    EXPECT_TRUE(text.IsItemMode());
    EXPECT_TRUE(adv.GetPageVoices().empty());
}

// Voice groups: the character number is the voice / 1000000.
TEST_F(AdventureScene, VoiceGroupsFollowTheCharacterTable) {
    Start("<LW>");
    // Switching off group 0 silences character 6 but not 1 or 7: 6000001 / 1000000 is 6. Numbers
    // without a character, such as 0, and those from 100000000 up are off whatever the groups say.
    system.SetVoiceGroupOn(0, false);
    struct Case {
        int voice;
        bool on;
    } cases[] = {{-1, false},      {0, false},         {1000001, true}, {6000001, false},
                 {99000000, true}, {100000000, false}, {7000000, true}, {2147483647, false}};
    for (const Case& c : cases) EXPECT_EQ(adv.IsVoiceOn(c.voice), c.on) << c.voice;
}

// Character 1 is in the group switched off, so only the second row's voice remains. No lip sync is
// added either: the first row has no voice to follow, and the second has "none" as its third
// argument.
TEST_F(AdventureScene, AVoiceOfAGroupSwitchedOffAddsNoVoiceButTheRowShows) {
    system.SetVoiceGroupOn(1, false);
    Start("<Text a, ほん, 2, 1000001, b, ほか, none, 6000001>");
    EXPECT_THAT(adv.GetPageVoices(), ElementsAre(VoicePathFromNumber(6000001)));
    EXPECT_TRUE(adv.GetLipSyncLayers().empty());
}

// Script slot n is sound slot n + 10, so slot 1 plays in 11. The slots -1, 90 and -10 would become
// 9, 100 and 0; each is refused with one message box.
TEST_F(AdventureScene, SoundEffectSlotsStayWithinTheScriptsRange) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Start("<SELoad 1, 1><SEPlay 1, -1><SEPlay -1, 1><SEPlay 90, 1><SELoad -10, 1><LW>");
    EXPECT_EQ(boxes.Count(), 3);
    ASSERT_EQ(adv.GetSoundEffects().size(), 1u);
    const AdvSoundEffect& effect = adv.GetSoundEffects().at(11);
    EXPECT_EQ(effect.file, "se\\bell.wav");
    EXPECT_TRUE(effect.looping);
    EXPECT_TRUE(sound.se.IsPlay(11));
    // The system sounds are untouched.
    EXPECT_TRUE(sound.Played().empty());
}

// A count of -1 plays endlessly, and a third argument of 1 forces the sound to start.
TEST_F(AdventureScene, WhileSkippingOnlyEndlessOrForcedSoundsStart) {
    struct Case {
        const char* play;
        bool plays;
        bool looping;
    } cases[] = {{"<SEPlay 1, 1>", false, false},
                 {"<SEPlay 1, -1>", true, true},
                 {"<SEPlay 1, 1, 1>", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        std::string script = std::string("<SELoad 1, 1>") + c.play + "<LW>";
        system.SetEffectOn(false);  // instant, as while skipping
        Start(script.c_str());
        EXPECT_EQ(sound.se.IsPlay(11), c.plays);
        EXPECT_EQ(adv.GetSoundEffects().at(11).looping, c.looping);
        // Otherwise the endless sound of the second case could still be playing and let the third
        // pass by itself.
        sound.se.Stop(11);
    }
}

// The sound list holds id 1 only, so 99 has no file name and the slot gets no entry.
TEST_F(AdventureScene, AnUnknownSoundIdIsReportedAndNothingLoads) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Start("<SELoad 1, 99><LW>");
    EXPECT_NE(boxes.LastText().find(SJIS("99 はファイル名が不明です")), std::string::npos);
    EXPECT_TRUE(adv.GetSoundEffects().empty());
}

// Without its third argument SEVolume records nothing and the volume stays 0. Script slot 2 is
// sound slot 12.
TEST_F(AdventureScene, SoundVolumesAreRecordedOnlyWithAllArguments) {
    Start("<SELoad 2, 1><SEVolume 2, 50><SEFadeOut 2, 10><LW>");
    EXPECT_EQ(adv.GetSoundEffects().at(12).volume, 0);
    Start("<SELoad 2, 1><SEVolume 2, 50, 10><LW>");
    EXPECT_EQ(adv.GetSoundEffects().at(12).volume, 50);
}

// A track of -1 means no music. BgmFade with a second argument changes to that track; with the
// time alone it ends the music.
TEST_F(AdventureScene, MusicStatementsKeepTheTrack) {
    struct Case {
        const char* script;
        bool instant;
        int track;
    } cases[] = {{"<BgmPlay 4><LW>", false, 4},
                 {"<BgmPlay 4><BgmStop><LW>", false, -1},
                 {"<BgmFade 30, 5><LW>", true, 5},
                 {"<BgmPlay 4><BgmFade 30><LW>", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        system.SetEffectOn(!c.instant);
        Start(c.script);
        EXPECT_EQ(adv.GetBgmTrack(), c.track);
    }
}

TEST_F(AdventureScene, TextSpeedAndFontLastUntilThePageEnds) {
    system.SetTextSpeed(5);
    Start("<TEXTSPEED 2><Font 16, 32>あ<NW><LW>");
    // Read before any frame, while the page with the changed speed and font is still open.
    EXPECT_EQ(text.GetSpeed(), 2);
    EXPECT_EQ(text.GetFontWidth(), 16);
    // By now the NW has ended the page, so the speed from the settings and the fixture's font
    // width of 12 are back.
    Frames(10);
    EXPECT_EQ(text.GetSpeed(), 5);
    EXPECT_EQ(text.GetFontWidth(), 12);
    // A speed of -1 also returns to the settings, without waiting for the page to end.
    Start("<TEXTSPEED 2><TEXTSPEED -1><TEXTWINDOW 0><LW>");
    EXPECT_EQ(text.GetSpeed(), 5);
    EXPECT_EQ(text.GetStyle(), -1);
}

TEST_F(AdventureScene, DrawShowsTheWindowByTheWaitState) {
    Start("あいう<LW>");
    Frames(20);
    // Drops what was recorded so far, so the glyphs counted come from this one Draw; 24 is the
    // height of the fixture's font.
    Clear();
    adv.Draw(device);
    EXPECT_FALSE(Glyphs(24).empty());
    // Space puts the scene into the hidden state, in which the same text must not be drawn.
    Tap(kSpace);
    Clear();
    adv.Draw(device);
    EXPECT_TRUE(Glyphs(24).empty());
}

}  // namespace
