// The backlog: rows newest first, the slider, the wheel, the buttons, the
// arrow-key table, line counts, focus colours and replayed voices.
#include "../input/FakeInputDriver.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "QelSDK/Sound/QelVoicePlayer.h"
#include "WindowFixture.h"
#include "scene/adv/BackLog_TextButtonListener.h"
#include "scene/adv/CBackLogWindow.h"

using ::testing::ElementsAre;

namespace {

// Windows virtual-key codes, used as indexes into the fake keyboard's keys and as the key argument
// of Navigate.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEsc = 27;

// Runs the backlog window on a fake driver that the mouse and the keyboard share. A test changes
// axes, buttons or keys on the driver, and the window learns of it at the next Frame.
class BackLogTest : public windowstest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        sound.Start(dir);
        dir.WriteFile("v.wav", qeltest::MakeWave(44100, 2, qeltest::CountingFrames(2, 44100)));
        ASSERT_EQ(voice.Initialize(false), 0);
        input = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse.Initialize(input), 0);
        ASSERT_EQ(keybord.Initialize(input), 0);
        backlog.Init(&keybord, &mouse, device.GetFont(0, 12, 24), &voice);
        // Parks the pointer below the first rows, so that a test with one or two short entries
        // starts with no row under it.
        MoveTo(300, 470);
    }
    // The devices are read before the window updates, so that it works with this frame's input and
    // not the last one's.
    void Frame() {
        mouse.Update();
        keybord.Update();
        backlog.Update();
    }
    void MoveTo(int x, int y) {
        input->mouse->axes[0] = x;
        input->mouse->axes[1] = y;
    }
    // The wheel's axis is a running total: the turn is added and not taken back, whereas MoveTo
    // sets absolute positions.
    void Wheel(int turn) {
        input->mouse->axes[2] += turn;
        Frame();
    }
    // Takes three frames: the pointer arrives, the button goes down, the button comes up. Without
    // the last one a second click would look like a button still held.
    void ClickAt(int x, int y) {
        MoveTo(x, y);
        Frame();
        input->mouse->buttons[0] = true;
        Frame();
        input->mouse->buttons[0] = false;
        Frame();
    }
    void Add(int n, const std::string& text = "t", std::vector<std::string> voices = {}) {
        for (int i = 0; i < n; ++i) backlog.AddEntry({"N"}, {text}, voices);
    }
    // The entry in each row in use.
    std::vector<int> Rows() {
        std::vector<int> out;
        // Stops at the first row without an entry, so a gap among the rows would cut the list
        // short.
        for (int r = 0; r < CBackLogWindow::kRows && backlog.GetRowEntry(r) >= 0; ++r)
            out.push_back(backlog.GetRowEntry(r));
        return out;
    }

    windowstest::SoundSlots sound;
    QelSDK::CVoicePlayer voice;
    std::shared_ptr<qeltest::FakeInputDriver> input;
    QelSDK::CMouse mouse;
    QelSDK::CKeybord keybord;
    CBackLogWindow backlog;
};

TEST_F(BackLogTest, OneEntryShowsInRowZeroWithoutSlider) {
    Add(1);
    backlog.Open();
    EXPECT_THAT(Rows(), ElementsAre(0));
    EXPECT_FALSE(backlog.GetSlider().IsVisible());
    EXPECT_FALSE(backlog.GetButton(CBackLogWindow::kBack).IsVisible());
    EXPECT_TRUE(backlog.GetButton(CBackLogWindow::kClose).IsVisible());
    EXPECT_FALSE(backlog.IsClosed());
}

TEST_F(BackLogTest, NoEntriesShowNothing) {
    backlog.Open();
    EXPECT_TRUE(Rows().empty());
    // A turn in either direction must not bring up a row when there is no entry to show.
    Wheel(1);
    Wheel(-1);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(BackLogTest, TheNewestIsAloneAtTheTopAndTheWheelScrolls) {
    Add(30);
    backlog.Open();
    EXPECT_TRUE(backlog.GetSlider().IsVisible());
    // The slider's value is the index of the entry in the top row. Entries count from 0, the
    // oldest, so 29 is the newest of 30.
    EXPECT_EQ(backlog.GetSlider().GetValue(), 29);
    EXPECT_THAT(Rows(), ElementsAre(29));
    Wheel(1);  // away from the user: one back
    EXPECT_THAT(Rows(), ElementsAre(28, 29));
    Wheel(-1);
    EXPECT_THAT(Rows(), ElementsAre(29));
    Wheel(-1);  // already the newest
    EXPECT_EQ(backlog.GetSlider().GetValue(), 29);
    // Only 29 turns are needed to reach the oldest entry; the other 11 check that the value stays
    // at 0.
    for (int i = 0; i < 40; ++i) Wheel(1);
    EXPECT_EQ(backlog.GetSlider().GetValue(), 0);
    // Rows of one line take 48 pixels from y 16: after ten, y is 496.
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(BackLogTest, RowsAreAsTallAsTheirLines) {
    // The two ways to fill an entry: one text with line feeds in it, or a block of name and text
    // pairs, one line each.
    backlog.AddEntry({"A"}, {"one\ntwo\nthree"}, {});
    backlog.AddEntry({"L1", "L2"}, {"r1", "r2"}, {});
    backlog.AddEntry({"B"}, {"x"}, {});
    backlog.Open();
    // Goes from entry 2 to entry 0 at the top, so that all three are drawn.
    for (int i = 0; i < 2; ++i) Wheel(1);
    Clear();
    backlog.Draw(&device);
    // y 16, then + 3 x 24 + 24 = 112, then + 2 x 24 + 24 = 184; the names'
    // column is as wide as the widest name.
    std::vector<windowstest::Glyph> g = Glyphs();
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], (windowstest::Glyph{16, 16, 12, 24}));
    auto has = [&](float x, float y) {
        for (const auto& c : g)
            if (c.x == x && c.y == y) return true;
        return false;
    };
    EXPECT_TRUE(has(28, 16 + 48));        // "three", under "A"'s column
    // The names' column is measured for each row by itself: "A" puts its text at 16 + 12 = 28,
    // "L1" at 16 + 24 = 40.
    EXPECT_TRUE(has(16 + 24, 112));       // r1 after the 2-byte column
    EXPECT_TRUE(has(16 + 24, 112 + 24));  // r2
    EXPECT_TRUE(has(28, 184));            // x
}

struct LinesCase {
    const char* what;
    std::vector<std::string> texts;
    int lines;
};

// The texts are Shift_JIS, where 0x82 begins a two-byte character. The byte after it belongs to
// that character, so a 0x0A there is no line feed, and a lead byte at the very end has no partner
// to skip. With several texts their number counts, and line feeds inside them do not: "a\nb", "c",
// "d" are 3 lines.
TEST(BackLogLines, OneTextCountsItsLineFeedsABlockItsRows) {
    const LinesCase cases[] = {
        {"one line", {"abc"}, 1},
        {"line feeds", {"a\nb\nc"}, 3},
        {"a trailing line feed", {"a\n"}, 2},
        {"a lone lead byte at the end", {"ab\x82"}, 1},
        {"a lead byte takes the byte after it", {"\x82\n"}, 1},
        {"a block", {"a\nb", "c", "d"}, 3},
        {"nothing", {}, 0},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BackLog_TextButtonListener::LineCount(c.texts), c.lines);
    }
}

TEST_F(BackLogTest, ARowReplaysItsVoicesOnlyWhenItHasSome) {
    backlog.AddEntry({"N"}, {"silent"}, {});
    backlog.AddEntry({"N"}, {"voiced"}, {"v.wav"});
    backlog.Open();
    // Puts the older, silent entry in row 0 and the voiced one in row 1, so that both can be
    // clicked.
    Wheel(1);
    ASSERT_THAT(Rows(), ElementsAre(0, 1));
    ClickAt(30, 20);  // row 0: no voice
    EXPECT_TRUE(voice.IsEnd());
    EXPECT_EQ(backlog.GetRowListener(0).GetColor(), BackLog_TextButtonListener::kWhite);
    // The first row takes one line of 24 plus 24, so the second begins at 16 + 48 = 64 and y 68 is
    // inside it.
    ClickAt(30, 16 + 48 + 4);  // row 1
    EXPECT_FALSE(voice.IsEnd());
    EXPECT_EQ(backlog.GetRowListener(1).GetColor(), BackLog_TextButtonListener::kYellow);
    MoveTo(30, 470);
    Frame();
    EXPECT_EQ(backlog.GetRowListener(1).GetColor(), BackLog_TextButtonListener::kWhite);
    // Esc closes and stops the voice.
    input->keybord->keys[kEsc] = true;
    Frame();
    EXPECT_TRUE(backlog.IsClosed());
    EXPECT_TRUE(voice.IsEnd());
}

TEST_F(BackLogTest, TheRightButtonAndTheCloseButtonClose) {
    Add(2);
    backlog.Open();
    input->mouse->buttons[1] = true;
    Frame();
    EXPECT_TRUE(backlog.IsClosed());
    // The button has to come up before the window opens again, or the held button could close it
    // at once.
    input->mouse->buttons[1] = false;
    Frame();
    backlog.Open();
    EXPECT_FALSE(backlog.IsClosed());
    // The close button's top is above the screen at -8, so the click lands at y 2.
    ClickAt(616 + 10, -8 + 10);
    EXPECT_TRUE(backlog.IsClosed());
}

TEST_F(BackLogTest, ButtonsTwoAndThreeStepAndClamp) {
    Add(3);
    backlog.Open();
    const int backX = 616 + 10, backY = 8 + 10, onX = 616 + 10, onY = 455 + 10;
    ClickAt(onX, onY);  // already the newest
    EXPECT_EQ(backlog.GetSlider().GetValue(), 2);
    // Two clicks go from 2 to 0; each needs its own press and release, which ClickAt gives.
    ClickAt(backX, backY);
    ClickAt(backX, backY);
    EXPECT_EQ(backlog.GetSlider().GetValue(), 0);
    EXPECT_THAT(Rows(), ElementsAre(0, 1, 2));
    ClickAt(backX, backY);
    EXPECT_EQ(backlog.GetSlider().GetValue(), 0);
    ClickAt(onX, onY);
    EXPECT_THAT(Rows(), ElementsAre(1, 2));
}

struct NavCase {
    int from, key, to;
};

// Navigate maps a focus number and a key to the next number. Rows are 100 plus the row, the lower
// numbers are the fixed controls, and -1 stands for no target. The table is not symmetric: down
// from 2 leads to 0, but up from 0 leads nowhere, so a way back cannot be worked out from the way
// there.
TEST_F(BackLogTest, ArrowKeysFollowTheNavigationTable) {
    Add(30);
    backlog.Open();
    // The slider goes from 29 to 2, which leaves enough entries below the top row for the cases
    // with 100 and 101.
    for (int i = 0; i < 27; ++i) Wheel(1);  // from entry 2: several rows
    ASSERT_GE(Rows().size(), 3u);
    const NavCase cases[] = {
        {-1, kDown, 1},   {0, kLeft, 100},  {0, kUp, -1},   {1, kLeft, 100},   {1, kDown, 2},
        {1, kUp, -1},     {2, kLeft, 100},  {2, kUp, 1},    {2, kDown, 0},     {3, kLeft, 100},
        {3, kUp, 0},      {3, kDown, -1},   {100, kUp, -1}, {100, kDown, 101}, {101, kUp, 100},
        {100, kRight, 1}, {100, kLeft, -1},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        EXPECT_EQ(backlog.Navigate(c.from, c.key), c.to);
    }
    // The last row in use has none below.
    const int last = 100 + static_cast<int>(Rows().size()) - 1;
    EXPECT_EQ(backlog.Navigate(last, kDown), -1);
}

// With a single entry the scrolling controls are hidden, so the step from 1 down to 2 in the table
// above must not be taken.
TEST_F(BackLogTest, WithOneEntryButtonOneLeadsNowhereDown) {
    Add(1);
    backlog.Open();
    EXPECT_EQ(backlog.Navigate(1, kDown), -1);
    EXPECT_EQ(backlog.Navigate(1, kLeft), 100);
}

// Both bars are 32 x 512 and go to the same place, so their order counts: one is drawn before all
// other parts and one after them.
TEST_F(BackLogTest, TheBarsFrameTheParts) {
    Add(2);
    backlog.Open();
    Clear();
    backlog.Draw(&device);
    std::vector<std::string> drawn = PictureDraws();
    // front() and back() need a picture to exist, and with fewer than two they could not be
    // different draws.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), "DrawTextuer2D(616,-7,448,0,480,512,0,0)");
    EXPECT_EQ(drawn.back(), "DrawTextuer2D(616,-7,416,0,448,512,0,0)");
}

}  // namespace
