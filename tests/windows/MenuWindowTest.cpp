// The choice window: rows by number of items, arrow keys, captions and
// their colours, the input delay, the focus sound and the resume values.
// Input goes through the GUI manager's mouse and keyboard.
#include "../input/FakeInputDriver.h"
#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "WindowFixture.h"
#include "platform/window/MessageBox.h"
#include "scene/adv/CMenuWindow.h"
#include "scene/adv/MenuButtonListener.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using windowstest::Glyph;

namespace {

constexpr int kDown = 40, kUp = 38;

// Runs the choice window on a fake input driver and reads the result from the logged draws, the
// played sounds and GetSelected. Init is given pointers to the fixture's devices and sound object,
// so a second window in a test can share them.
class MenuWindowTest : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sound.Start(dir);
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
        font = device.GetFont(0, 12, 24);
        menu.Init(&keybord, &mouse, font, &sound.se);
        // The corner is outside the buttons, which stand around x 320, so no item has the focus at
        // first.
        MoveTo(0, 0);
    }
    // The window comes last, so that it sees the input of this very frame.
    void Frame() {
        mouse.Update();
        keybord.Update();
        menu.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void MoveTo(int x, int y) {
        input->mouse->axes[0] = x;
        input->mouse->axes[1] = y;
    }
    // Takes three frames, for arriving, pressing and releasing; a test that counts frames has to
    // include them.
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Frame();
        input->mouse->buttons[0] = true;
        Frame();
        input->mouse->buttons[0] = false;
        Frame();
    }
    // The key is up again in the second frame, so one Tap is one press and the next Tap is a new
    // one.
    void Tap(int key) {
        input->keybord->keys[key] = true;
        Frame();
        input->keybord->keys[key] = false;
        Frame();
    }
    // Items 0.. with ids and captions "c<id>", shown, past the delay.
    void ShowItems(const std::vector<int>& ids) {
        // Empties the table first; repeated calls would otherwise fill its five places.
        menu.Clear();
        for (int id : ids) {
            std::string caption = "c";
            caption += std::to_string(id);
            menu.AddItem(id, caption);
        }
        menu.Show();
        Frames(CMenuWindow::kInputDelay);
    }
    std::vector<int> RowYs() {
        // Each button's caption: one glyph per byte, the first at
        // y - 12; the picture (40 x 20) centred on the button.
        std::vector<int> ys;
        // This is the fixture's Clear, for the log of draws, and not the menu's. Without it the
        // pictures of an earlier call would count as rows.
        Clear();
        menu.Draw(&device);
        for (const std::string& call : PictureDraws()) {
            int x = 0, y = 0;
            // If the text does not match, x stays 0 and the check below fails, so a changed log
            // format does not pass unseen.
            std::sscanf(call.c_str(), "DrawTextuer2D(%d,%d", &x, &y);
            EXPECT_EQ(x, 320);
            ys.push_back(y);
        }
        return ys;
    }
    // The cast is unchecked and relies on the window giving each button, a placeholder's too, a
    // MenuButtonListener.
    MenuButtonListener* Listener(int i) {
        return static_cast<MenuButtonListener*>(menu.GetButton(i)->GetListener().get());
    }

    windowstest::SoundSlots sound;
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    std::shared_ptr<QelSDK::IFont> font;
    CMenuWindow menu;
};

// Rows are 60 apart and centred on y 240, so the first is at 240 - 30 x (n - 1): four items start
// at 150, five at 120.
TEST_F(MenuWindowTest, RowsFollowTheNumberOfItems) {
    const std::vector<std::vector<int>> rows = {
        {240}, {210, 270}, {180, 240, 300}, {150, 210, 270, 330}, {120, 180, 240, 300, 360},
    };
    for (std::size_t n = 1; n <= rows.size(); ++n) {
        SCOPED_TRACE(n);
        // n items that all have id 1, so equal ids are accepted.
        ShowItems(std::vector<int>(n, 1));
        EXPECT_EQ(RowYs(), rows[n - 1]);
    }
}

TEST_F(MenuWindowTest, ASixthItemIsReportedAndDropped) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    for (int i = 0; i < 6; ++i) menu.AddItem(i, "x");
    // A placeholder takes a place in the table like an item, so it is turned away too and makes
    // the second report.
    menu.AddPlaceholder();
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(menu.GetItems().size(), 5u);
    menu.Show();
    EXPECT_EQ(RowYs().size(), 5u);
}

TEST_F(MenuWindowTest, IdMinusOneIsReported) {
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    // GetSelected returns -1 while nothing is chosen, so an item with that id could not be told
    // from no choice.
    menu.AddItem(-1, "x");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("ＩＤに-1は使用できません")), std::string::npos);
}

TEST_F(MenuWindowTest, ArrowKeysWalkTheColumnAndFocusMovesPlayTheSound) {
    ShowItems({1, 2, 3});
    Frame();  // the pointer, away from the buttons, is seen once
    // Played hands over the sounds since the last call and forgets them; this call throws away
    // what came before the test's own focus change.
    sound.Played();
    menu.GetManager().SetFocus(0);
    EXPECT_THAT(sound.Played(), ElementsAre(4));
    Tap(kUp);  // the first has nothing above
    EXPECT_EQ(Listener(0)->CaptionColor(), MenuButtonListener::kFocusedColor);
    EXPECT_THAT(sound.Played(), IsEmpty());
    Tap(kDown);
    EXPECT_EQ(Listener(0)->CaptionColor(), MenuButtonListener::kWhite);
    EXPECT_EQ(Listener(1)->CaptionColor(), MenuButtonListener::kFocusedColor);
    EXPECT_THAT(sound.Played(), ElementsAre(4));
}

TEST_F(MenuWindowTest, AClickChoosesTheItemsIdButNotDuringTheFirst36Frames) {
    menu.AddItem(1, "a");
    menu.AddItem(150, "b");
    menu.Show();
    // Rows 210 and 270; the picture is 40 x 20.
    ClickAt(320, 270);
    // ClickAt has used three frames, so these complete the delay. The early click must be lost and
    // not kept until the delay ends.
    Frames(CMenuWindow::kInputDelay - 3);
    EXPECT_EQ(menu.GetSelected(), -1);
    ClickAt(325, 275);
    EXPECT_EQ(menu.GetSelected(), 150);
}

// The 40 x 20 picture around (320, 240) covers x 300 to 339 and y 230 to 249. The first click is
// at x 340, just outside; the second is at the top left corner (300, 230), which belongs to it.
TEST_F(MenuWindowTest, ThePictureIsTheHitArea) {
    ShowItems({1});
    ClickAt(320 + 20, 240);  // right edge excluded
    EXPECT_EQ(menu.GetSelected(), -1);
    ClickAt(320 - 20, 240 - 10);
    EXPECT_EQ(menu.GetSelected(), 1);
}

TEST_F(MenuWindowTest, CaptionsAreCentredAndColouredByIdHundreds) {
    menu.AddItem(5, "abcd");
    menu.AddItem(150, "x");
    menu.AddItem(250, "y");
    // Its caption is three two-byte characters: 6 bytes x 12 / 2 = 36, so it starts at 320 - 36 =
    // 284 with glyphs 24 wide.
    menu.AddPlaceholder();
    menu.Show();
    Clear();
    menu.Draw(&device);
    // Four rows: 150, 210, 270, 330; captions at x - bytes x 12 / 2, y - 12.
    EXPECT_THAT(
        Glyphs(),
        ElementsAre(Glyph{296, 138, 12, 24}, Glyph{308, 138, 12, 24}, Glyph{320, 138, 12, 24},
                    Glyph{332, 138, 12, 24}, Glyph{314, 198, 12, 24}, Glyph{314, 258, 12, 24},
                    Glyph{284, 318, 24, 24}, Glyph{308, 318, 24, 24}, Glyph{332, 318, 24, 24}));
    EXPECT_EQ(Listener(0)->CaptionColor(), MenuButtonListener::kWhite);
    EXPECT_EQ(Listener(1)->CaptionColor(), MenuButtonListener::kRed);
    EXPECT_EQ(Listener(2)->CaptionColor(), MenuButtonListener::kWhite);  // no colour of its own
    EXPECT_EQ(Listener(3)->CaptionColor(), MenuButtonListener::kWhite);
    // The placeholder is shown but cannot be chosen.
    EXPECT_TRUE(menu.GetButton(3)->IsVisible());
    EXPECT_FALSE(menu.GetButton(3)->IsEnable());
    Frames(CMenuWindow::kInputDelay);
    // The placeholder is in the fourth row, at y 330, and the delay is over, so the click fails
    // only because the button is disabled.
    ClickAt(320, 330);
    EXPECT_EQ(menu.GetSelected(), -1);
}

TEST_F(MenuWindowTest, ResumeValuesRebuildItemsAndPlaceholders) {
    menu.AddItem(3, "three");
    menu.AddPlaceholder();
    menu.AddItem(120, SJIS("赤"));
    menu.Show();
    QelSDK::CDataTag tag;
    tag.SetName("selectmenu");
    // A value in front of the window's own, so that reading has to begin at the given index, 1,
    // and not at 0.
    tag.AddInt(9);
    menu.WriteState(tag);

    CMenuWindow restored;
    restored.Init(&keybord, &mouse, font, &sound.se);
    {
        qeltest::MessageBoxAnswer boxes(platform::IDNO);
        restored.ReadState(tag, 1);
        EXPECT_EQ(boxes.Count(), 0);  // the placeholder is no id -1 item
    }
    ASSERT_EQ(restored.GetItems().size(), 3u);
    EXPECT_EQ(restored.GetItems()[1].caption, SJIS("？？？"));
    EXPECT_FALSE(restored.GetButton(1)->IsEnable());
    EXPECT_EQ(restored.GetItems()[2].id, 120);
    EXPECT_EQ(restored.GetSelected(), -1);

    // Counts from a file are bounded by the values present and the table.
    QelSDK::CDataTag bad;
    // Announces 1000 items, while seven whole pairs and half of one follow; five are kept because
    // the table holds no more.
    bad.AddInt(1000);
    for (int i = 0; i < 7; ++i) {
        bad.AddInt(i);
        bad.AddString("x");
    }
    bad.AddInt(99);  // half an item
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    restored.ReadState(bad, 0);
    EXPECT_EQ(restored.GetItems().size(), 5u);
    // Index 100 is beyond the tag's 16 values. The items of the previous read have to go all the
    // same, so the list ends up empty.
    restored.ReadState(bad, 100);
    EXPECT_THAT(restored.GetItems(), IsEmpty());
}

}  // namespace
