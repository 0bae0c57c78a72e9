// The settings screen under the real scene manager: reading and storing the
// system data, the defaults, the pairs and the radio, the sound switches
// and volumes acting at once, the pages, the font list over injected
// enumerations, the text sample, the focus graph, and the round trip from
// the story.
#include <climits>
#include <map>

#include "MenuFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Etc/Gui/QelGUIKeys.h"
#include "platform/font/FontEnum.h"
#include "scene/Config/CSceneConfig.h"
#include "scene/Config/CSceneConfigImpl.h"
#include "scene/Config/ConfigFontList.h"
#include "scene/Menu/MenuFrame.h"

using menutest::MenuApp;
using Impl = CSceneConfigImpl;

namespace {

// Notification codes passed to OnGUI with a control's id; with them the helpers below work a
// control without a mouse event.
constexpr int k300 = QelSDK::GUI_CHECK_TOGGLED;
constexpr int k200 = QelSDK::GUI_SLIDER_CHANGED;
constexpr int k102 = QelSDK::GUI_CLICKED;

// n fixed-pitch TrueType faces "Font00", "Font01", ...
std::vector<platform::FontFamilyRecord> Faces(int n) {
    std::vector<platform::FontFamilyRecord> out;
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Font%02d", i);
        // The last field stays 0 because TMPF_FIXED_PITCH, against its name, marks a
        // variable-pitch face in the Windows convention; with it set the face would not be listed.
        out.push_back({name, platform::TRUETYPE_FONTTYPE, 0});
    }
    return out;
}

// The usual order in a test is UseFaces, Boot, changes to Data(), then Open, because the screen
// takes the faces and the stored settings when it opens. Most tests then call the screen's
// implementation directly, which keeps them independent of where the controls lie; real clicks are
// left to the tests near the end.
class SceneConfig : public MenuApp {
protected:
    void WriteFiles() override {
        MenuApp::WriteFiles();
        menutest::WritePicture("system/config/parts01.png", 512, 512);
        menutest::WritePicture("system/config/bg1.png", 512, 480);
        menutest::WritePicture("system/config/bg2.png", 512, 480);
        menutest::WriteSound(dir.Path() / "se/system/Config/ConfigSE.wav");
    }
    void TearDown() override {
        // The hook outlives the fixture object, so without this the faces of one test would be
        // listed in the next.
        platform::SetFontFamilyHook(nullptr);
        MenuApp::TearDown();
    }
    void UseFaces(std::vector<platform::FontFamilyRecord> faces) {
        platform::SetFontFamilyHook(
            std::make_shared<const std::vector<platform::FontFamilyRecord>>(std::move(faces)));
    }
    // Starts the application (over the story's stand-in when `story`) and
    // makes the real settings screen scene 2.
    void Boot(bool story = false) {
        Start(story);
        Admin().SetMaker(SceneNo::Config, [] { return std::make_shared<CSceneConfig>(); });
    }
    // The settings screen as the main scene, opened from the title.
    void Open() {
        Admin().ChangeScene(SceneNo::Config, std::make_shared<CSceneConfigInput>(0), 0);
        Frame();
        ASSERT_NE(Config(), nullptr);
        // Silences whatever the opening played, so that a later Playing check hears only what the
        // test itself set off.
        StopSounds();
    }
    std::shared_ptr<CSceneConfig> Scene() {
        auto main = std::dynamic_pointer_cast<CSceneConfig>(Admin().GetMainScene());
        // The main scene is tried first, then the interrupt scene, so the same helpers serve the
        // screen opened by Open and the one the story asks for. Null means that neither is the
        // settings screen.
        return main ? main : std::dynamic_pointer_cast<CSceneConfig>(Admin().GetInterruptScene());
    }
    Impl* Config() {
        auto s = Scene();
        // Null once the screen is gone. The helpers below dereference the result unchecked, so
        // they belong between opening and leaving the screen.
        return s ? s->GetImpl() : nullptr;
    }
    QelSDK::CGUICheckButton* Check(int id) { return Config()->GetCheck(id); }
    QelSDK::CGUISlider* Slider(int id) { return Config()->GetSlider(id); }
    bool Enabled(int id) { return Config()->GetPart(id)->IsEnable(); }
    bool Visible(int id) { return Config()->GetPart(id)->IsVisible(); }
    // A check button clicked: it toggles, then reports 300.
    void Toggle(int id) {
        // Whether the control is enabled is not asked here: a disabled one is toggled and reported
        // just the same, so a test has to check Enabled for itself.
        Check(id)->SetCheck(!Check(id)->IsCheck());
        Config()->OnGUI(id, k300);
    }
    void Button(int id) { Config()->OnGUI(id, k102); }
    void Slide(int id, int value) {
        // OnGUI is given only the id and the code, so the new value must already be in the slider
        // when the screen is told of the change.
        Slider(id)->SetValue(value);
        Config()->OnGUI(id, k200);
    }
    // Leaves the screen by the way that stores the settings; Impl::kClose leaves it without
    // storing them.
    void Escape() {
        Key(27);
        Frame();
    }
    CSystemData& Data() { return app->GetSystemData(); }
};

TEST_F(SceneConfig, ReadsTheSystemDataIntoTheControls) {
    UseFaces(Faces(3));
    Boot();
    CSystemData& d = Data();
    d.SetVoiceGroupOn(1, false);
    d.SetSkipUnread(true);
    d.SetSoundOn(2, false);
    d.SetVolume(0, 7099);  // percent by integer division
    d.SetTextSpeed(5);
    d.SetAutoSpeed(30);
    d.SetWindowAlpha(90);
    d.SetFontName("Font01");
    Open();
    EXPECT_TRUE(Check(8)->IsCheck());
    // Entering page 0 leaves the chosen members enabled (clicking them
    // keeps the setting); only the auto-skip enabling is applied again.
    EXPECT_TRUE(Enabled(8));
    EXPECT_TRUE(Enabled(9));
    // A switch is a pair of buttons, the on member first: 8 and 9 belong to voice group 0. For
    // group 1, stored as off above, the off member 11 is the checked one.
    EXPECT_TRUE(Check(11)->IsCheck());
    EXPECT_TRUE(Check(14)->IsCheck());
    // Skipping unread text: both auto-skip members disabled and dimmed.
    EXPECT_FALSE(Enabled(16));
    EXPECT_FALSE(Enabled(17));
    EXPECT_EQ(Config()->GetAlpha(16), 128);
    EXPECT_FALSE(Check(23)->IsCheck());
    // 7099 / 100 drops the remainder and gives 70, not 71.
    EXPECT_EQ(Slider(36)->GetValue(), 70);
    // The two speed sliders run against the stored values: 50 - 5 = 45 and 180 - 30 = 150. A
    // slider further up therefore means a smaller stored number. The opacity is taken over as it
    // is.
    EXPECT_EQ(Slider(40)->GetValue(), 45);
    EXPECT_EQ(Slider(41)->GetValue(), 150);
    EXPECT_EQ(Slider(42)->GetValue(), 90);
    EXPECT_EQ(Config()->GetSelectedFont(), 1);
    EXPECT_EQ(Config()->GetPage(), 0);
    // The radio shows the window mode the test started in.
    EXPECT_TRUE(Check(20)->IsCheck());
    // Unlike the pairs, the radio keeps its chosen member disabled when page 0 is entered.
    EXPECT_FALSE(Enabled(20));
}

TEST_F(SceneConfig, HostileStoredSpeedsStayInTheSliders) {
    UseFaces(Faces(1));
    Boot();
    Data().SetTextSpeed(INT_MIN);
    Data().SetAutoSpeed(INT_MAX);
    Data().SetWindowAlpha(-4);
    Open();
    // The stored values are brought into range before the sliders are set: INT_MIN counts as 0,
    // which gives 50 - 0 = 50, and INT_MAX counts as 180, which gives 180 - 180 = 0. Subtracting
    // INT_MIN from 50 first would overflow an int.
    EXPECT_EQ(Slider(40)->GetValue(), 50);
    EXPECT_EQ(Slider(41)->GetValue(), 0);
    EXPECT_EQ(Slider(42)->GetValue(), 0);
    Escape();
    // Escape stores what the sliders stand for, so the values now in range replace the extreme
    // ones.
    EXPECT_EQ(Data().GetTextSpeed(), 0);
    EXPECT_EQ(Data().GetAutoSpeed(), 180);
}

TEST_F(SceneConfig, DefaultsThenEscapeStoreTheSystemDefaultsAndTheGothicsStandIn) {
    UseFaces({{"Font00", platform::TRUETYPE_FONTTYPE, 0},
              {SJIS("IPAゴシック"), platform::TRUETYPE_FONTTYPE, 0},
              {SJIS("IPA明朝"), platform::TRUETYPE_FONTTYPE, 0}});
    Boot();
    CSystemData& d = Data();
    // The settings written from here on all differ from the defaults, so one that the defaults
    // button left out would show up in the checks at the end.
    for (int i = 0; i < 4; ++i) {
        d.SetVolume(i, 1200);
        d.SetSoundOn(i, false);
    }
    d.SetTextSpeed(20);
    d.SetAutoSpeed(100);
    d.SetWindowAlpha(10);
    d.SetEffectOn(false);
    d.SetSkipUnread(true);
    d.SetAutoSkipRead(true);
    d.SetFontName(SJIS("IPA明朝"));
    Open();
    EXPECT_EQ(Config()->GetSelectedFont(), 2);
    Button(Impl::kDefaults);
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    // Nothing is stored yet.
    EXPECT_EQ(d.GetTextSpeed(), 20);
    // The default font name is not in the list itself; the selection goes to the face that stands
    // in for it, at index 1.
    EXPECT_EQ(Config()->GetSelectedFont(), 1);
    // A player's volume is the master's percentage times its own: 50 * 50 = 2500. It follows the
    // button at once, while the system data waits for Escape.
    EXPECT_EQ(app->GetBGMPlayer().GetVolume(), 2500);
    EXPECT_FALSE(app->GetBGMPlayer().IsMute());
    Escape();
    // After the frame the screen may be gone already or may still be there marked as finished;
    // both count as left.
    EXPECT_TRUE(Scene() == nullptr || Scene()->IsFinished());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.GetVolume(i), 5000) << i;
        EXPECT_TRUE(d.IsSoundOn(i)) << i;
    }
    EXPECT_EQ(d.GetTextSpeed(), 5);
    EXPECT_EQ(d.GetAutoSpeed(), 25);
    EXPECT_EQ(d.GetWindowAlpha(), 204);
    EXPECT_TRUE(d.IsVoiceGroupOn(0));
    EXPECT_TRUE(d.IsEffectOn());
    EXPECT_FALSE(d.IsSkipUnread());
    EXPECT_FALSE(d.IsAutoSkipRead());
    std::string font;
    d.GetFontName(font);
    // The name of the listed face is stored, not the default name it stood in for.
    EXPECT_EQ(font, SJIS("IPAゴシック"));
}

TEST_F(SceneConfig, TheStoredSystemGothicShowsItsStandInSelected) {
    UseFaces({{SJIS("IPAゴシック"), platform::TRUETYPE_FONTTYPE, 0}});
    Boot();  // the defaults name "ＭＳ ゴシック"
    Open();
    EXPECT_EQ(Config()->GetSelectedFont(), 0);
    Toggle(Impl::kTab1);
    EXPECT_TRUE(Check(Impl::kFirstRow)->IsCheck());
    EXPECT_FALSE(Enabled(Impl::kFirstRow));
}

TEST_F(SceneConfig, CloseStoresNothingAndWhatActedAtOnceStays) {
    UseFaces(Faces(2));
    Boot();
    Open();
    Slide(Impl::kMaster, 50);
    Slide(Impl::kBGMVolume, 40);
    Toggle(Impl::kSoundSE);  // off: the effects pause
    // The member after kEffect is the off member of the pair.
    Toggle(Impl::kEffect + 1);
    EXPECT_EQ(app->GetBGMPlayer().GetVolume(), 2000);
    EXPECT_TRUE(app->GetSEPlayer().IsPause());
    // Closing drops the controls' values but does not turn the players back: the music stays at 50
    // * 40 = 2000 although 5000 is still stored for it, and the effects stay paused.
    Button(Impl::kClose);
    Frame();
    EXPECT_EQ(Data().GetVolume(1), 5000);
    EXPECT_TRUE(Data().IsSoundOn(2));
    EXPECT_TRUE(Data().IsEffectOn());
    EXPECT_EQ(app->GetBGMPlayer().GetVolume(), 2000);
    EXPECT_TRUE(app->GetSEPlayer().IsPause());
}

// Which players each slider sets, at master 50.
struct VolumeCase {
    int slider;
    int value;
    int bgm, se, voice;  // -1: left as it was
};

TEST_F(SceneConfig, EachVolumeSliderSetsThePlayersItEntersInto) {
    UseFaces(Faces(1));
    Boot();
    Open();
    // The cases share one open screen, so their order matters: each builds on the sliders the
    // earlier ones left. With the master at 10 the players get 10 * 40 = 400, 10 * 20 = 200 and 10
    // * 100 = 1000 from the three values set before it.
    const VolumeCase cases[] = {
        {Impl::kBGMVolume, 40, 2000, -1, -1},
        {Impl::kSEVolume, 20, -1, 1000, -1},
        {Impl::kVoiceVolume, 100, -1, -1, 5000},
        {Impl::kMaster, 10, 400, 200, 1000},
        {Impl::kMaster, 0, 0, 0, 0},
    };
    for (const VolumeCase& c : cases) {
        // Taken before the slide, so that -1 in a case can be checked as no change.
        const int bgm = app->GetBGMPlayer().GetVolume();
        const int se = app->GetSEPlayer().GetMasterVolume();
        const int voice = app->GetVoicePlayer().GetVolume();
        Slide(c.slider, c.value);
        EXPECT_EQ(app->GetBGMPlayer().GetVolume(), c.bgm < 0 ? bgm : c.bgm) << c.slider;
        EXPECT_EQ(app->GetSEPlayer().GetMasterVolume(), c.se < 0 ? se : c.se) << c.slider;
        EXPECT_EQ(app->GetVoicePlayer().GetVolume(), c.voice < 0 ? voice : c.voice) << c.slider;
    }
}

TEST_F(SceneConfig, AllSoundOffMutesAndDimsTheOthersButNotTheMasterOrItself) {
    UseFaces(Faces(1));
    Boot();
    Open();
    Toggle(Impl::kSoundAll);
    EXPECT_TRUE(app->GetBGMPlayer().IsMute());
    EXPECT_TRUE(app->GetSEPlayer().IsPause());
    EXPECT_TRUE(app->GetVoicePlayer().IsMute());
    for (int id : {22, 23, 24, 37, 38, 39, 2, 3}) {
        EXPECT_FALSE(Enabled(id)) << id;
        EXPECT_EQ(Config()->GetAlpha(id), 128) << id;
    }
    // The master switch 21 has to stay usable, or the sound could not be turned on again from this
    // page.
    for (int id : {21, 36}) {
        EXPECT_TRUE(Enabled(id)) << id;
        EXPECT_EQ(Config()->GetAlpha(id), 255) << id;
    }
    // Back on: each player follows its own switch.
    Toggle(Impl::kSoundAll);
    EXPECT_FALSE(app->GetBGMPlayer().IsMute());
    EXPECT_FALSE(app->GetSEPlayer().IsPause());
    Toggle(Impl::kSoundVoice);
    EXPECT_TRUE(app->GetVoicePlayer().IsMute());
    EXPECT_FALSE(app->GetBGMPlayer().IsMute());
    Escape();
    // The switches are stored separately: the voice is off while the overall switch, index 0,
    // stays on.
    EXPECT_FALSE(Data().IsSoundOn(3));
    EXPECT_TRUE(Data().IsSoundOn(0));
}

TEST_F(SceneConfig, PairsDisableTheChosenMemberUntilPageZeroIsEnteredAgain) {
    UseFaces(Faces(1));
    Boot();
    Open();
    Toggle(9);  // voice group 0 off
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    EXPECT_FALSE(Check(8)->IsCheck());
    EXPECT_TRUE(Check(9)->IsCheck());
    EXPECT_FALSE(Enabled(9));
    EXPECT_TRUE(Enabled(8));
    Toggle(Impl::kTab1);
    Toggle(Impl::kTab0);
    // Entering page 0 enables the chosen member again; a click on it keeps
    // the setting.
    EXPECT_TRUE(Enabled(9));
    // The first click's sound is cleared, so the next check can only be met by the second click.
    StopSounds();
    Toggle(9);
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    // The helper has just unchecked 9, as it was the checked member. The screen must check it
    // again, or the pair would show no choice at all.
    EXPECT_TRUE(Check(9)->IsCheck());
    EXPECT_FALSE(Check(8)->IsCheck());
    EXPECT_FALSE(Enabled(9));
    Toggle(8);
    EXPECT_TRUE(Check(8)->IsCheck());
    Escape();
    EXPECT_TRUE(Data().IsVoiceGroupOn(0));
}

TEST_F(SceneConfig, SkipUnreadDisablesBothAutoSkipMembers) {
    UseFaces(Faces(1));
    Boot();
    Open();
    // Chosen before the pair is disabled, so the test can see that disabling keeps the choice: 16
    // is what Escape stores once 15 has made the pair usable again.
    Toggle(16);  // auto-skip read on
    Toggle(14);  // skip unread on
    EXPECT_FALSE(Enabled(16));
    EXPECT_FALSE(Enabled(17));
    EXPECT_EQ(Config()->GetAlpha(17), 128);
    Toggle(15);
    EXPECT_TRUE(Enabled(16));  // the checked one too
    EXPECT_TRUE(Enabled(17));
    EXPECT_EQ(Config()->GetAlpha(16), 255);
    Escape();
    EXPECT_FALSE(Data().IsSkipUnread());
    EXPECT_TRUE(Data().IsAutoSkipRead());
}

TEST_F(SceneConfig, AModeClickSwitchesTheScreenAtOnce) {
    UseFaces(Faces(1));
    Boot();
    Open();
    Toggle(Impl::kMode1);
    EXPECT_EQ(app->GetRenderDevice().GetParam().screenMode, 1);
    // The mode is stored with the click itself and does not wait for Escape as the other settings
    // do.
    EXPECT_EQ(Data().GetScreenMode(), 1);
    EXPECT_FALSE(Enabled(Impl::kMode1));
    EXPECT_TRUE(Enabled(Impl::kMode2));
    // The mode changed elsewhere: the radio follows the next frame.
    Data().SetScreenMode(0);
    Frame();
    EXPECT_TRUE(Check(Impl::kMode0)->IsCheck());
    EXPECT_FALSE(Check(Impl::kMode1)->IsCheck());
    Button(Impl::kClose);
    Frame();
    // Only the stored mode was set to 0 above. Neither the radio's update nor closing passes it on
    // to the device, which is still in mode 1 from the click.
    EXPECT_EQ(app->GetRenderDevice().GetParam().screenMode, 1);
}

TEST_F(SceneConfig, AModeTheDriverCannotShowStaysHidden) {
    UseFaces(Faces(1));
    Boot();
    // Set before Open, so the screen starts without mode 0.
    driver->unavailableModes[0] = true;
    Open();
    EXPECT_FALSE(Visible(Impl::kMode0));
    EXPECT_FALSE(Enabled(Impl::kMode0));
    EXPECT_TRUE(Visible(Impl::kMode1));
    Frames(2);  // the per-frame radio update
    EXPECT_FALSE(Visible(Impl::kMode0));
    // Coming back to page 0 shows its controls again, and this must not bring back the button of a
    // mode that cannot be used.
    Toggle(Impl::kTab1);
    Toggle(Impl::kTab0);
    EXPECT_FALSE(Visible(Impl::kMode0));
    // Left from the window member skips the hidden one.
    EXPECT_EQ(Config()->Navigate(Impl::kMode2, QelSDK::guikey::kLeft), Impl::kMode1);
}

TEST_F(SceneConfig, PageOneShowsItsControlsAndHidesPageZeros) {
    UseFaces(Faces(3));
    Boot();
    Open();
    for (int id : {4, 5, 40, 41, 42, 43, 25}) EXPECT_FALSE(Visible(id)) << id;
    Toggle(Impl::kTab1);
    EXPECT_EQ(Config()->GetPage(), 1);
    EXPECT_TRUE(Check(7)->IsCheck());
    EXPECT_FALSE(Enabled(7));
    EXPECT_TRUE(Enabled(6));
    for (int id : {2, 3, 8, 18, 21, 24, 36, 39}) EXPECT_FALSE(Visible(id)) << id;
    for (int id : {4, 5, 40, 41, 42, 25, 26, 27}) EXPECT_TRUE(Visible(id)) << id;
    EXPECT_FALSE(Visible(28));  // three fonts, three rows
    EXPECT_TRUE(Visible(43));
    // The scroll slider is shown but disabled, because all three fonts fit into the rows and there
    // is nothing to scroll.
    EXPECT_FALSE(Enabled(43));
}

TEST_F(SceneConfig, TheSampleTypesAtTheStoredSpeedStaysAndAlternates) {
    UseFaces(Faces(1));
    Boot();
    Data().SetTextSpeed(5);
    Data().SetAutoSpeed(25);
    Open();
    Toggle(Impl::kTab1);
    // The sample's limit counts Shift-JIS bytes, not characters: the 13 full-width characters take
    // two bytes each, which makes 26.
    const int bytes = static_cast<int>(std::string(SJIS("テキスト表示のサンプルです")).size());
    EXPECT_EQ(Config()->GetSampleLimit(), 0);
    // A text speed of 5 means five frames for each byte.
    Frames(5);
    EXPECT_EQ(Config()->GetSampleLimit(), 1);
    Frames(5);
    EXPECT_EQ(Config()->GetSampleLimit(), 2);
    // Ten frames have passed already, so 26 * 5 - 10 = 120 more bring the limit to the end of the
    // text.
    Frames(bytes * 5 - 10);
    EXPECT_EQ(Config()->GetSampleLimit(), bytes);
    // The whole text stays 30 + 25 frames, then the other text begins.
    Frames(30 + 25 - 1);
    EXPECT_EQ(Config()->GetSampleText(), 0);
    Frame();
    EXPECT_EQ(Config()->GetSampleText(), 1);
    EXPECT_EQ(Config()->GetSampleLimit(), 0);
}

TEST_F(SceneConfig, OpacityZeroDrawsTheSampleTextWithoutTheWindow) {
    UseFaces(Faces(1));
    Boot();
    Open();
    Toggle(Impl::kTab1);
    // The strings stop before the end of the argument list, so they pick the window's draws by the
    // leading arguments and leave the rest open.
    auto windowDraws = [this] {
        return driver->Count("DrawTextuer2D(65,300,0,416,512,512") +
               driver->Count("DrawTextuer2D(65,300,0,320,512,416");
    };
    ClearDraws();
    Frame();
    EXPECT_EQ(windowDraws(), 2);
    Slide(Impl::kOpacity, 0);
    // The earlier draws are dropped, so the count covers a single frame drawn after the slider
    // moved.
    ClearDraws();
    Frame();
    EXPECT_EQ(windowDraws(), 0);
    Escape();
    EXPECT_EQ(Data().GetWindowAlpha(), 0);
}

// The font list over enumerations of different lengths.
struct FontListCase {
    int fonts;
    int stored;          // the stored font's index
    bool scrollEnabled;  // slider 43
    int firstRow;        // after the start
};

TEST_F(SceneConfig, FontListLengths) {
    // There are 11 rows. On opening, the stored font goes to the top row as far as the list
    // allows: the first row is the smaller of the stored index and fonts - 11. With 30 fonts,
    // index 5 starts at 5 but index 25 at 19; with 12 fonts, index 3 starts at 1. Up to 11 fonts
    // fit without scrolling, and the list stays at 0.
    const FontListCase cases[] = {
        {3, 2, false, 0}, {11, 10, false, 0}, {12, 3, true, 1},
        {30, 5, true, 5}, {30, 25, true, 19},
    };
    for (const FontListCase& c : cases) {
        SCOPED_TRACE(c.fonts);
        UseFaces(Faces(c.fonts));
        // The application is started once; later cases only open the screen again, which then
        // lists the new faces.
        if (!app) Boot();
        char name[16];
        std::snprintf(name, sizeof name, "Font%02d", c.stored);
        Data().SetFontName(name);
        Open();
        Toggle(Impl::kTab1);
        EXPECT_EQ(Enabled(Impl::kFontScroll), c.scrollEnabled);
        EXPECT_EQ(Config()->GetFirstRow(), c.firstRow);
        EXPECT_EQ(Config()->GetSelectedFont(), c.stored);
        // Next to the end: it stops at the last, the selection on a
        // visible row (the last one once the list scrolled).
        for (int i = 0; i < c.fonts + 2; ++i) Button(Impl::kNextFont);
        // There were more presses than fonts, so the surplus ones must have stopped at the last
        // font instead of starting over.
        EXPECT_EQ(Config()->GetSelectedFont(), c.fonts - 1);
        const int row = c.fonts - 1 - Config()->GetFirstRow();
        ASSERT_GE(row, 0);
        ASSERT_LT(row, Impl::kRows);
        if (c.fonts > Impl::kRows) {
            EXPECT_EQ(row, Impl::kRows - 1);
        }
        EXPECT_TRUE(Check(Impl::kFirstRow + row)->IsCheck());
        // Previous back to the top scrolls up with it.
        for (int i = 0; i < c.fonts + 2; ++i) Button(Impl::kPrevFont);
        EXPECT_EQ(Config()->GetSelectedFont(), 0);
        EXPECT_EQ(Config()->GetFirstRow(), 0);
        EXPECT_TRUE(Check(Impl::kFirstRow)->IsCheck());
        // Leaves without storing, so the next case begins with the screen closed.
        Button(Impl::kClose);
        Frame();
    }
}

TEST_F(SceneConfig, ScrollingAndClickingRows) {
    UseFaces(Faces(30));
    Boot();
    Data().SetFontName("Font02");
    Open();
    Toggle(Impl::kTab1);
    EXPECT_TRUE(Check(25)->IsCheck());
    Slide(Impl::kFontScroll, 10);
    EXPECT_EQ(Config()->GetFirstRow(), 10);
    // The rows now show fonts 10 to 20. Scrolling moves the view and not the selection, so font 2
    // is still chosen but out of sight, and no row may be checked.
    for (int id = Impl::kFirstRow; id <= Impl::kLastRow; ++id)
        EXPECT_FALSE(Check(id)->IsCheck()) << id;
    Toggle(30);  // the sixth row: font 15
    EXPECT_EQ(Config()->GetSelectedFont(), 15);
    EXPECT_FALSE(Enabled(30));
    // Row 31 is the seventh, so it picks font 10 + 6 = 16. The rows act as a radio: the one chosen
    // before is unchecked and can be clicked again.
    Toggle(31);
    EXPECT_TRUE(Enabled(30));
    EXPECT_FALSE(Check(30)->IsCheck());
    EXPECT_EQ(Config()->GetSelectedFont(), 16);
    Escape();
    std::string font;
    Data().GetFontName(font);
    EXPECT_EQ(font, "Font16");
}

TEST_F(SceneConfig, NoListedFontKeepsTheStoredNameAndDrawsInTheDevicesFont) {
    for (int n : {0, 2}) {
        SCOPED_TRACE(n);
        UseFaces(Faces(n));
        if (!app) Boot();
        Data().SetFontName("Missing");
        Open();
        // -1 stands for no selection, here because the stored name matches no listed face.
        EXPECT_EQ(Config()->GetSelectedFont(), -1);
        ASSERT_NE(Config()->GetSampleFont(), nullptr);
        Toggle(Impl::kTab1);
        Button(Impl::kPrevFont);
        EXPECT_EQ(Config()->GetSelectedFont(), -1);
        // Next is tried only on the empty list, where there is no font to move to.
        if (n == 0) {
            Button(Impl::kNextFont);
            EXPECT_EQ(Config()->GetSelectedFont(), -1);
            EXPECT_FALSE(Visible(Impl::kFirstRow));
        }
        Frames(3);
        // Without a selection Escape must leave the stored name alone, or a font that is merely
        // absent at the moment would be lost from the settings.
        Escape();
        std::string font;
        Data().GetFontName(font);
        EXPECT_EQ(font, "Missing");
    }
}

TEST(ConfigFontList, KeepsFixedPitchTrueTypeFacesWithoutAtSigns) {
    // Each face to be dropped breaks one rule: Proportional has the pitch bit set, Bitmap lacks
    // the TrueType bit, and @Mono begins with an at sign. The other bits on Mono do no harm, and
    // Later passes with the raster bit set too, so the TrueType bit is tested by itself.
    platform::SetFontFamilyHook(std::make_shared<const std::vector<platform::FontFamilyRecord>>(
        std::vector<platform::FontFamilyRecord>{
            {"Mono", platform::TRUETYPE_FONTTYPE, 0x30},
            {"Proportional", platform::TRUETYPE_FONTTYPE, platform::TMPF_FIXED_PITCH},
            {"Bitmap", platform::RASTER_FONTTYPE, 0},
            {"@Mono", platform::TRUETYPE_FONTTYPE, 0},
            {"Later", platform::TRUETYPE_FONTTYPE | platform::RASTER_FONTTYPE, 0},
        }));
    // Mono stays ahead of Later, so Enumerate keeps the order it is given and does not sort.
    EXPECT_EQ(ConfigFontList::Enumerate(), (std::vector<std::string>{"Mono", "Later"}));
    // No fixture does this here, so the hook has to be cleared by hand for the tests that follow.
    platform::SetFontFamilyHook(nullptr);
}

TEST(ConfigFontList, TheSystemsJapaneseFacesAreTheIpaFixedPitchOnes) {
    // With no hook set, this lists the fonts of the machine itself, so the IPA fonts must be
    // installed for the test to pass.
    const std::vector<std::string> fonts = ConfigFontList::Enumerate();
    auto has = [&fonts](const char* utf8) {
        // The list holds Shift-JIS names, so the UTF-8 literal is converted before it is compared.
        return std::find(fonts.begin(), fonts.end(), QelSDK::ToSjis(utf8)) != fonts.end();
    };
    EXPECT_TRUE(has("IPAゴシック"));
    EXPECT_TRUE(has("IPA明朝"));
    EXPECT_FALSE(has("IPA Pゴシック"));
    EXPECT_FALSE(has("IPA P明朝"));
    EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end()));
    // In a sorted list equal names are neighbours, so finding no equal pair means there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(fonts.begin(), fonts.end()), fonts.end());
    // The Gothic's presence was checked above, so the two results cannot agree merely by both
    // being -1.
    EXPECT_EQ(ConfigFontList::Find(fonts, QelSDK::ToSjis("ＭＳ ゴシック")),
              ConfigFontList::Find(fonts, QelSDK::ToSjis("IPAゴシック")));
    EXPECT_EQ(ConfigFontList::Find(fonts, "nothing"), -1);
}

// The focus graph: from, key, the state it is asked in, the answer.
struct FocusCase {
    // -1 here means that no control has the focus; in `to` it means that the key leads nowhere.
    int from;
    int key;
    int page;
    std::vector<int> toggled;  // checks clicked first
    int to;
};

TEST_F(SceneConfig, FocusGraph) {
    using QelSDK::guikey::kDown;
    using QelSDK::guikey::kLeft;
    using QelSDK::guikey::kRight;
    using QelSDK::guikey::kUp;
    UseFaces(Faces(5));
    Boot();
    // Puts the selection in row 25, which disables that row; this is why cases on page 1 expect 26
    // as the first row to be reached.
    Data().SetFontName("Font00");
    Open();
    // The answer depends on which controls are enabled. Up from 8 leads to slider 39, but once a
    // click on 21 has turned all sound off and disabled 39, it leads on to the master slider 36.
    const FocusCase cases[] = {
        {-1, kUp, 0, {}, 1},
        {0, kLeft, 0, {}, 7},
        {0, kUp, 0, {}, 18},  // the screen: the first enabled member
        {0, kUp, 1, {}, 42},
        {0, kLeft, 1, {}, 6},
        {1, kDown, 0, {}, -1},
        {3, kDown, 0, {}, 14},  // skip unread off: its on member can change it
        {6, kUp, 0, {}, 13},    // effects on: the off member
        {6, kRight, 0, {}, 7},
        {6, kUp, 1, {}, 5},
        {7, kLeft, 0, {}, -1},  // 6 is checked on page 0
        {8, kUp, 0, {}, 39},
        {8, kUp, 0, {21}, 36},  // 39 disabled
        {8, kRight, 0, {9}, 14},
        {12, kRight, 0, {13}, 18},
        {14, kUp, 0, {21}, 36},
        {15, kLeft, 0, {}, 14},
        {18, kRight, 0, {}, 19},
        {20, kLeft, 0, {}, 18},
        {20, kDown, 0, {}, 1},
        {21, kDown, 0, {}, -1},
        {39, kDown, 0, {}, 9},
        {42, kDown, 1, {}, 1},
        {4, kLeft, 1, {}, 26},  // row 25 shows the selection
        {5, kLeft, 1, {}, 29},
        {26, kUp, 1, {}, -1},
        {27, kUp, 1, {}, 26},
        {29, kDown, 1, {}, 6},
        {28, kDown, 1, {}, 29},
        {26, kDown, 1, {}, 27},
        {43, kLeft, 1, {}, 26},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key << " page " << c.page);
        // Opened anew for each case, so that it starts on page 0 with the controls read from the
        // system data again.
        Open();
        if (c.page == 1) Toggle(Impl::kTab1);
        for (int id : c.toggled) Toggle(id);
        EXPECT_EQ(Config()->Navigate(c.from, c.key), c.to);
    }
}

TEST_F(SceneConfig, ArrowKeysMoveTheFocusWithTheFocusSound) {
    UseFaces(Faces(1));
    Boot();
    Open();
    Key(QelSDK::guikey::kDown);  // no focus: close
    Frame();
    EXPECT_TRUE(Playing(MenuFrame::kFocus));
    Key(QelSDK::guikey::kLeft);
    Frame();
    Key(27 /* Esc */);
    Frame();
    EXPECT_TRUE(Playing(MenuFrame::kCancel));
}

TEST_F(SceneConfig, RealClicksOnTheTabAndTheCloseButton) {
    UseFaces(Faces(1));
    Boot();
    Open();
    // These clicks go through the window's mouse handling, so they also check where the control
    // lies, which the helpers calling OnGUI do not.
    Click(186 + 64, 426 + 16);  // tab 7
    Frame();
    EXPECT_EQ(Config()->GetPage(), 1);
    EXPECT_TRUE(Playing(MenuFrame::kConfirm));
    Slide(Impl::kTextSpeed, 0);
    Click(471 + 64, 426 + 16);  // close
    Frame();
    EXPECT_TRUE(Playing(MenuFrame::kCancel));
    Frames(2);
    // The slider at 0 would have been stored as 50 - 0 = 50; the 5 that remains shows that the
    // close button discarded it.
    EXPECT_EQ(Data().GetTextSpeed(), 5);
    EXPECT_EQ(Scene(), nullptr);
}

TEST_F(SceneConfig, FromTheStoryAndBackTheCursorIsTheStorysAgain) {
    UseFaces(Faces(1));
    Boot(true);
    ASSERT_NE(storyScene, nullptr);
    // Taken before the request, so the check at the end counts only the return from this screen.
    const int resumes = storyScene->resumes;
    storyScene->Ask(SceneNo::Config);
    Frames(2);
    ASSERT_NE(Config(), nullptr);
    // Over a story the screen runs as the interrupt scene. The story is kept beneath it and is
    // resumed afterwards rather than built again.
    EXPECT_EQ(Admin().GetInterruptScene(), Scene());
    // A right click leaves the screen too, and the frames after it give the scene manager time to
    // resume the story.
    RightClick(300, 20);
    Frames(3);
    EXPECT_EQ(Admin().GetInterruptScene(), nullptr);
    EXPECT_EQ(storyScene->resumes, resumes + 1);
    EXPECT_EQ(app->GetMouse().GetCursor(), -1);
}

}  // namespace
