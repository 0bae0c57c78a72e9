// The manager's state machine driven by a fake mouse and keyboard: focus by
// the pointer and the arrow keys, press, release and activation, repeat
// keys, and parts that come and go while it runs.
#include <memory>

#include "GuiFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using guitest::Event;
using guitest::Rect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These numbers index the fake driver's key array through Key(), and the navigation callback
// receives the same values. Their order matters where several keys change in one frame, because
// the lowest number counts: Enter, 13, comes before 'A', 65.
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

// The parts in these tests are mostly locals of the test body, so they are destroyed before
// manager_, which belongs to the fixture. Tests that need the opposite order, or a part dying in
// mid-run, arrange it themselves with an inner scope or a unique_ptr.
class Manager : public guitest::GuiTest {};

TEST_F(Manager, ThePointerFocusesTheLowestIdPartItHitsWhateverTheDrawingOrder) {
    CGUIButton high, low, off;
    AddButton(high, 5, "high", {0, 0, 100, 100});
    AddButton(low, 2, "low", {0, 0, 100, 100});
    AddButton(off, 1, "off", {0, 0, 100, 100});
    off.SetEnable(false);
    // Set-up steps may write lines of their own, so the journal is emptied here and the
    // expectation below covers just the pointer's move.
    journal_.Take();

    // All three areas contain this point. Id 1 is passed over because it is disabled, and 2 then
    // wins over 5 although 5 was added first.
    MoveTo(50, 50);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("low focus 1", Event(2, 0)));

    // Drawing follows the order of adding; a disabled part is still drawn.
    manager_.Draw(nullptr);
    EXPECT_THAT(journal_.Take(), ElementsAre("high draw", "low draw", "off draw"));
}

TEST_F(Manager, PartPositionsAndTheOriginShiftHitTestsAndDrawing) {
    CGUIButton button;
    auto listener = AddButton(button, 0, "b", {0, 0, 10, 10});
    button.SetPosition(100, 50);
    manager_.SetOrigin(20, 30);

    // The button's corner on screen is origin plus position, (20 + 100, 30 + 50) = (120, 80). The
    // listener tests against an area starting at 0, 0, so the manager has to subtract that corner
    // first: (125, 85) becomes (5, 5).
    MoveTo(125, 85);  // 5, 5 inside the button
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 1", Event(0, 0)));
    // Here the local x is 119 - 120 = -1, one pixel outside, because an area includes its left
    // edge.
    MoveTo(119, 85);  // just left of it
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 0", Event(0, 1)));

    manager_.Draw(nullptr);
    // Drawing goes the other way from hit testing: the listener receives the summed screen
    // position, not a local one.
    ASSERT_EQ(listener->draws.size(), 1u);
    EXPECT_EQ(listener->draws[0].x, 120);
    EXPECT_EQ(listener->draws[0].y, 80);
}

TEST_F(Manager, AClickReportsPressReleaseAndClick) {
    CGUIButton button;
    AddButton(button, 3, "b", {0, 0, 10, 10});
    ClickAt(5, 5);
    // The three frames of ClickAt give the focus, the press, and the release with its click. In
    // each step the listener hears first and the scene's event follows, and the release is
    // reported in full before the click.
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 1", Event(3, 0), "b press", Event(3, 101),
                                             "b release", Event(3, 100), "b click", Event(3, 102)));
}

// Leaving the button with the pointer ends the press: the release that
// follows finds the manager idle.
TEST_F(Manager, PressingAndReleasingOutsideGivesNoClick) {
    CGUIButton button;
    AddButton(button, 3, "b", {0, 0, 10, 10});
    PressAt(5, 5);
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 1", Event(3, 0), "b press", Event(3, 101)));
    // The move and the button's release reach the manager in one frame. The move is what ends the
    // press, so event 100 arrives between the listener's loss of focus and event 1, and no 102
    // follows.
    MoveTo(50, 50);
    Left(false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 0", "b release", Event(3, 100), Event(3, 1)));
}

TEST_F(Manager, DraggingOffOntoAnotherPartMovesTheFocusWithoutAClick) {
    CGUIButton a, b;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    AddButton(b, 1, "b", {20, 0, 30, 10});
    PressAt(5, 5);
    journal_.Take();

    // The mouse button is still down while the pointer crosses over. Part b gets the focus in the
    // same frame as a loses it, but no press, since the button did not go down over b.
    MoveTo(25, 5);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 0", "a release", Event(0, 100), Event(0, 1),
                                             "b focus 1", Event(1, 0)));
    // The manager went idle: the release over b is nobody's.
    Left(false);
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

// Moves inside a held part go to it; the release comes back to it.
TEST_F(Manager, MovesInsideAPressedPartKeepThePress) {
    CGUIButton a;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    PressAt(5, 5);
    journal_.Take();
    MoveTo(8, 8);
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
    Left(false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("a release", Event(0, 100), "a click", Event(0, 102)));
}

TEST_F(Manager, EnterOnAFocusedButtonPressesOnDownAndClicksOnRelease) {
    CGUIButton button;
    AddButton(button, 4, "b", {0, 0, 10, 10});
    // The focus is set by hand and the pointer stays still for the whole test, so no hit test
    // competes with the keyboard.
    manager_.SetFocus(4);
    journal_.Take();
    Key(kEnter, true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b press", Event(4, 101)));
    Key(kEnter, false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b release", Event(4, 100), "b click", Event(4, 102)));
}

// Frames of a hold on which the key counts: the first, then from frame 30
// every 10 frames.
TEST_F(Manager, AHeldKeyRepeatsOnFrames1And30And40And50) {
    CGUISlider slider;
    auto listener = std::make_shared<guitest::RecordingSliderListener>(journal_, 0, 0, 100);
    slider.SetListener(listener);
    slider.SetDirection(0);
    slider.SetRange(0, 100);
    // A slider serves as the probe because each counted key moves its value and sends event 200,
    // which makes the repeats visible one by one.
    manager_.AddParts(0, &slider);
    manager_.SetFocus(0);
    journal_.Take();

    std::vector<int> changed;
    Key(kDown, true);
    for (int frame = 1; frame <= 55; ++frame) {
        Frame();
        // The journal is emptied after each frame, so a line found here belongs to exactly this
        // frame number. Other events are ignored.
        for (const std::string& line : journal_.Take())
            if (line == Event(0, 200)) changed.push_back(frame);
    }
    // The next repeat would fall on frame 60, beyond the 55 frames run. Four counted frames at one
    // step each take the value from 0 to 4.
    EXPECT_THAT(changed, ElementsAre(1, 30, 40, 50));
    EXPECT_EQ(slider.GetValue(), 4);
}

TEST_F(Manager, OnlyTheLowestKeyOfAFrameCountsForRepeatsAndReleases) {
    CGUIButton button;
    AddButton(button, 0, "b", {0, 0, 10, 10});
    manager_.SetFocus(0);
    journal_.Take();
    // 'A' (65) goes down with Enter; Enter is lower and presses the button.
    Key(65, true);
    Key(kEnter, true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b press", Event(0, 101)));
    // Both keys come up in one frame, and 13 is again the lower. If the release of 65 were taken
    // instead, the pressed button would hear neither its release nor its click.
    Key(65, false);
    Key(kEnter, false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b release", Event(0, 100), "b click", Event(0, 102)));
}

// One row of the arrow-key table. The two vectors are indexed by part id without a bounds check,
// so each needs three entries. In a neighbour entry the third number answers the right arrow and
// the fourth the down arrow, with -1 for no neighbour.
struct NeighbourCase {
    const char* name;
    std::vector<bool> enabled;  // of parts 0, 1, 2
    std::vector<GUINEIGHBOUR> neighbours;
    int key;
    // 0 is not the same as -1: with 0 the walk arrives back at part 0, which loses the focus and
    // gains it again, while with -1 nothing at all is reported.
    int expectedFocus;  // -1: the focus stays on part 0
};

// GoogleTest finds this function through the argument's namespace and uses it to print the row in
// messages; without it the parameter would appear as raw bytes.
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }

// Each walk starts at part 0 and keeps its direction across disabled parts.
// DisabledPartIsWalkedPast goes 0, 1, 2 and stops at the enabled 2. LoopOfDisabledParts goes 0, 1,
// 2, 1 and has to end there instead of circling forever. In ChainEndsInADisabledPart the empty
// entry of part 1 must mean no neighbour, for a 0 there would lead back to part 0 and refocus it.
const NeighbourCase kNeighbourCases[] = {
    {"Down", {true, true, true}, {{-1, -1, -1, 1}, {}, {}}, kDown, 1},
    {"Right", {true, true, true}, {{-1, -1, 2, 1}, {}, {}}, kRight, 2},
    {"DisabledPartIsWalkedPast",
     {true, false, true},
     {{-1, -1, -1, 1}, {-1, -1, -1, 2}, {}},
     kDown,
     2},
    {"NoNeighbourThatWay", {true, true, true}, {{-1, -1, -1, 1}, {}, {}}, kUp, -1},
    {"UnknownId", {true, true, true}, {{-1, -1, -1, 9}, {}, {}}, kDown, -1},
    {"ChainEndsInADisabledPart", {true, false, true}, {{-1, -1, -1, 1}, {}, {}}, kDown, -1},
    {"LoopOfDisabledParts",
     {true, false, false},
     {{-1, -1, -1, 1}, {-1, -1, -1, 2}, {-1, -1, -1, 1}},
     kDown,
     -1},
    {"LeadsBackToItself", {true, true, true}, {{-1, -1, -1, 0}, {}, {}}, kDown, 0},
};

class Neighbours : public guitest::GuiTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(Neighbours, ArrowKeysFollowTheNeighbourTable) {
    const NeighbourCase& c = GetParam();
    CGUIButton parts[3];
    for (int i = 0; i < 3; ++i) {
        // An area of zero size contains no point, since its right and bottom edges are excluded.
        // The pointer can therefore never focus these parts, and whatever happens comes from the
        // key.
        AddButton(parts[i], i, "p" + std::to_string(i), {0, 0, 0, 0});
        parts[i].SetEnable(c.enabled[i]);
        manager_.SetNeighbour(i, c.neighbours[i]);
    }
    manager_.SetFocus(0);
    journal_.Take();
    Key(c.key, true);
    Frame();
    std::vector<std::string> lines = journal_.Take();
    if (c.expectedFocus == -1) {
        // An empty journal is stricter than checking which part has the focus: it also rules out a
        // loss followed by a gain on the same part.
        EXPECT_THAT(lines, IsEmpty());
    } else {
        EXPECT_THAT(lines, ElementsAre("p0 focus 0", Event(0, 1),
                                       "p" + std::to_string(c.expectedFocus) + " focus 1",
                                       Event(c.expectedFocus, 0)));
    }
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters, digits or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Table, Neighbours, ::testing::ValuesIn(kNeighbourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Manager, AnArrowKeyWithoutFocusFocusesTheLowestIdPartEvenWhenDisabled) {
    CGUIButton a, b;
    AddButton(a, 7, "a", {0, 0, 0, 0});
    AddButton(b, 3, "b", {0, 0, 0, 0});
    // Disabling the part with the lowest id shows how this path differs from the pointer, which
    // skips disabled parts. With ids 7 and 3, the arrow still picks 3.
    b.SetEnable(false);
    journal_.Take();
    Key(kLeft, true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 1", Event(3, 0)));
}

TEST_F(Manager, ANonArrowKeyWithoutFocusDoesNothing) {
    CGUIButton a;
    AddButton(a, 0, "a", {0, 0, 0, 0});
    Key(kEnter, true);
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Manager, MovingOffEveryPartWhileAnArrowGoesDownClearsTheFocusAndDropsTheKey) {
    CGUIButton a, b;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    AddButton(b, 1, "b", {0, 0, 0, 0});
    manager_.SetNeighbour(0, {-1, -1, -1, 1});
    MoveTo(5, 5);
    Frame();
    journal_.Take();
    MoveTo(50, 50);
    // Both inputs fall in one frame and the pointer is dealt with first. Had the key survived, it
    // would have moved the focus to b through the neighbour table, or, with the focus already
    // gone, given it back to a as the lowest id.
    Key(kDown, true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 0", Event(0, 1)));
}

TEST_F(Manager, TheNavigationCallbackReplacesTheNeighbourTable) {
    CGUIButton a, b, c;
    AddButton(a, 0, "a", {0, 0, 0, 0});
    AddButton(b, 1, "b", {0, 0, 0, 0});
    AddButton(c, 2, "c", {0, 0, 0, 0});
    c.SetEnable(false);
    // This entry would send the down arrow from part 0 to part 1. It is set so that a manager
    // still reading the table could be told apart from one that asks the callback.
    manager_.SetNeighbour(0, {-1, -1, -1, 1});
    std::vector<std::pair<int, int>> asked;
    int answer = 2;
    // The lambda holds answer by reference, so assigning to it between taps changes the next reply
    // without setting a new callback.
    manager_.SetNavigationCallback([&](int current, int key) {
        asked.emplace_back(current, key);
        return answer;
    });
    journal_.Take();

    // Without a focus the callback is asked with -1; a disabled part may be
    // the answer.
    Tap(kDown);
    EXPECT_THAT(journal_.Take(), ElementsAre("c focus 1", Event(2, 0)));
    // -1 keeps the focus, which hears 1 and then 0.
    answer = -1;
    Tap(kUp);
    EXPECT_THAT(journal_.Take(), ElementsAre("c focus 0", Event(2, 1), "c focus 1", Event(2, 0)));
    // An unknown id leads nowhere.
    answer = 42;
    Tap(kUp);
    EXPECT_THAT(journal_.Take(), IsEmpty());
    // Three taps give three questions, so releasing a key asks nothing. The last two both name
    // part 2 as current, since -1 had left the focus there.
    EXPECT_THAT(asked, ElementsAre(std::pair{-1, kDown}, std::pair{2, kUp}, std::pair{2, kUp}));
}

// A part that claims a key other than the arrows as a move key.
TEST_F(Manager, AKeyOutsideTheArrowsInTheNeighbourWalkIsReported) {
    class WideMoves : public CGUIButton {
    public:
        // Claiming 65 sends it into the neighbour walk, which has a direction for the four arrows
        // and none for this key.
        bool IsMoveKey(int key) override { return key == 65 || CGUIButton::IsMoveKey(key); }
    };
    WideMoves a;
    CGUIButton b;
    AddButton(a, 0, "a", {0, 0, 0, 0});
    AddButton(b, 1, "b", {0, 0, 0, 0});
    // All four directions lead to part 1, so the empty journal at the end shows that none of them
    // was taken for the foreign key.
    manager_.SetNeighbour(0, {1, 1, 1, 1});
    manager_.SetFocus(0);
    journal_.Take();
    // Has to exist before the frame that raises the message box: it supplies the answer and
    // records the count and the text.
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Key(65, true);
    Frame();
    EXPECT_EQ(boxes.Count(), 1);
    // The message gives the key in hexadecimal: 65 is 41.
    EXPECT_NE(boxes.LastText().find(SJIS("意図していないキーが入力されました 41")),
              std::string::npos);
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Manager, RefreshFocusesAPartEnabledUnderAStillPointer) {
    CGUIButton a;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    a.SetEnable(false);
    MoveTo(5, 5);
    Frame();
    journal_.Take();
    a.SetEnable(true);
    journal_.Take();
    // The pointer has not moved since the part was disabled, so this frame runs no hit test and
    // the newly enabled part stays without focus. Refresh makes the next frame test again as if
    // the pointer had moved.
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
    manager_.Refresh();
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 1", Event(0, 0)));
}

TEST_F(Manager, SetFocusRefocusesEvenTheSamePartAndIgnoresUnknownIds) {
    CGUIButton a;
    AddButton(a, 0, "a", {0, 0, 0, 0});
    manager_.SetFocus(0);
    manager_.SetFocus(0);
    manager_.SetFocus(9);
    // No frame runs in this test, so SetFocus reports at once. The second call takes the focus
    // from part 0 and gives it back; the call with 9 leaves that focus alone and writes nothing.
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 1", Event(0, 0), "a focus 0", Event(0, 1),
                                             "a focus 1", Event(0, 0)));
}

// The scene may remove the part that is to get the focus while the old
// focus hears event 1; the manager is then left without a focus, so the
// old part can gain it again.
TEST_F(Manager, SetFocusOnAPartRemovedMeanwhileLeavesNoFocus) {
    CGUIButton a, b;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    AddButton(b, 1, "b", {20, 0, 30, 10});
    manager_.SetFocus(0);
    // This callback replaces the fixture's, so it has to write to the journal itself. It removes
    // part 1 in the middle of SetFocus(1), after the old focus was given up and before the new one
    // is set, which means the target must be looked up again after the event.
    manager_.SetCallback([&](int id, int code) {
        journal_.Add(Event(id, code));
        if (id == 0 && code == GUI_FOCUS_LOST) manager_.RemoveParts(1);
    });
    journal_.Take();
    manager_.SetFocus(1);
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 0", Event(0, 1)));
    MoveTo(5, 5);
    Frame();
    // Part 0 can hear a gain only if the manager no longer counts it, or the removed part, as
    // focused.
    EXPECT_THAT(journal_.Take(), ElementsAre("a focus 1", Event(0, 0)));
}

TEST_F(Manager, ADisabledManagerDoesNothingAndAnInvisibleOneDrawsNothing) {
    CGUIButton a;
    auto listener = AddButton(a, 0, "a", {0, 0, 10, 10});
    manager_.SetEnable(false);
    manager_.SetVisible(false);
    // Three frames with a full click pass, yet the listener's update count stays 0, so disabling
    // stops the updates as well as the input.
    ClickAt(5, 5);
    manager_.Draw(nullptr);
    EXPECT_THAT(journal_.Take(), IsEmpty());
    EXPECT_EQ(listener->updates, 0);
    EXPECT_TRUE(listener->draws.empty());
}

TEST_F(Manager, EveryEnabledPartIsUpdatedOnceAFrame) {
    CGUIButton a, b;
    auto la = AddButton(a, 0, "a", {0, 0, 0, 0});
    auto lb = AddButton(b, 1, "b", {0, 0, 0, 0});
    b.SetEnable(false);
    Frames(3);
    EXPECT_EQ(la->updates, 3);
    EXPECT_EQ(lb->updates, 0);
}

// The IME is looked at for a focused part that does not activate, once a
// frame, and any change of its values is reported as event 2.
TEST_F(Manager, AnImeChangeIsReportedToTheFocusedPart) {
    guitest::FakeIme ime;
    manager_.SetInput(&keybord_, &mouse_, &ime);
    Frame();
    CGUIButton a;
    AddButton(a, 0, "a", {0, 0, 0, 0});
    manager_.SetFocus(0);
    journal_.Take();
    Frame();
    // The first look at the IME after the focus arrives counts as a change although the test
    // altered nothing. The second finds the same values and stays silent until candidateCount goes
    // from 0 to 3.
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 2)));
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
    ime.candidateCount = 3;
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 2)));
}

// Removing and replacing parts.

TEST_F(Manager, AFocusedPartRemovedWhilePressedIsReportedOnceAndTheManagerGoesIdle) {
    CGUIButton a, b;
    AddButton(a, 0, "a", {0, 0, 10, 10});
    AddButton(b, 1, "b", {20, 0, 30, 10});
    PressAt(5, 5);
    // The mouse button is still down, so the manager is in its pressed state with no part left to
    // send the release to.
    manager_.RemoveParts(0);
    journal_.Take();

    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Frames(3);
    // Three frames but one message: the frame that finds the focus missing also returns the
    // manager to idle, so the later ones have nothing to report.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("フォーカスがありません")), std::string::npos);
    // Idle again: the pointer focuses the other part.
    Left(false);
    MoveTo(25, 5);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 1", Event(1, 0)));
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Manager, AFocusedPartDestroyedWhileActiveIsReportedOnce) {
    auto box = std::make_unique<CGUITextBox>();
    box->SetListener(
        std::make_shared<guitest::RecordingTextBoxListener>(journal_, Rect{0, 0, 10, 10}));
    manager_.AddParts(0, box.get());
    ClickAt(5, 5);
    ASSERT_TRUE(box->IsActive());
    // Here the part is not removed by a call; its destructor has to take it out of the manager,
    // which is left in the active state until the next frame.
    box.reset();
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    Frames(3);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Manager, RemovingAPartLeavesTheDrawingOrderAndUnknownIdsAreIgnored) {
    CGUIButton a, b;
    auto la = AddButton(a, 0, "a", {0, 0, 10, 10});
    auto lb = AddButton(b, 1, "b", {0, 0, 10, 10});
    manager_.RemoveParts(0);
    manager_.RemoveParts(5);
    // An id of -1 marks a part that belongs to no manager.
    EXPECT_EQ(a.GetId(), -1);
    manager_.Draw(nullptr);
    EXPECT_TRUE(la->draws.empty());
    EXPECT_EQ(lb->draws.size(), 1u);
    // A removed part has no callback: its events are reported as missing.
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    a.Notify(101);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(Manager, AddingUnderATakenIdDetachesThePartItReplaces) {
    auto old = std::make_unique<CGUIButton>();
    CGUIButton replacement;
    auto lo = AddButton(*old, 0, "old", {0, 0, 10, 10});
    auto lr = AddButton(replacement, 0, "new", {0, 0, 10, 10});
    // The replaced part must be detached when the new one is added. If it still held id 0, its
    // destructor below would remove the entry that now belongs to the replacement.
    EXPECT_EQ(old->GetId(), -1);
    // Destroying the replaced part must not take the new one with it.
    old.reset();
    MoveTo(5, 5);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("new focus 1", Event(0, 0)));
    manager_.Draw(nullptr);
    EXPECT_EQ(lr->draws.size(), 1u);
}

TEST_F(Manager, AddingAPartTwiceKeepsOneEntry) {
    auto part = std::make_unique<CGUIButton>();
    auto listener = AddButton(*part, 0, "p", {0, 0, 10, 10});
    // The part already sits under id 0. Adding it under 4 moves it, and the repeated call changes
    // nothing, so it is drawn once and not three times.
    manager_.AddParts(4, part.get());
    manager_.AddParts(4, part.get());
    manager_.Draw(nullptr);
    EXPECT_EQ(listener->draws.size(), 1u);
    EXPECT_EQ(part->GetId(), 4);
    // Destroying it leaves nothing behind.
    part.reset();
    // The draw checks the drawing order and the pointer move below checks the lookup by id; a
    // destroyed part must be gone from both.
    manager_.Draw(nullptr);
    journal_.Take();
    MoveTo(5, 5);
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Manager, APartMovedToAnotherManagerLeavesTheFirst) {
    CGUIManager other;
    CGUIButton part;
    auto listener = AddButton(part, 0, "p", {0, 0, 10, 10});
    // A part belongs to one manager at a time, so adding it here has to take it out of the first
    // manager's drawing order too.
    other.AddParts(0, &part);
    manager_.Draw(nullptr);
    EXPECT_TRUE(listener->draws.empty());
    other.Draw(nullptr);
    EXPECT_EQ(listener->draws.size(), 1u);
}

TEST_F(Manager, PartsMayOutliveTheirManager) {
    CGUIButton part;
    {
        CGUIManager shortLived;
        // The inner scope destroys the manager first, so it has to let go of its parts in its
        // destructor. There is no expectation: a part still pointing at its manager would show up
        // as a crash or a memory checker's report.
        shortLived.AddParts(0, &part);
    }
    // Destroying the part now touches nothing that is gone.
}

// The scene may destroy the part that just reported an event.
TEST_F(Manager, ASceneMayDestroyAButtonOnItsClick) {
    auto button = std::make_unique<CGUIButton>();
    AddButton(*button, 0, "b", {0, 0, 10, 10});
    manager_.SetCallback([&](int id, int code) {
        journal_.Add(Event(id, code));
        // The button is destroyed while its own click is still being reported further up the call
        // stack. Neither the part nor the manager may touch the button's members once this
        // callback returns.
        if (code == GUI_CLICKED) button.reset();
    });
    ClickAt(5, 5);
    EXPECT_EQ(button, nullptr);
    Key(kEnter, true);
    Frames(2);
    // Event 102 is still the last line after a press of Enter and two more frames, so nothing was
    // sent on behalf of the destroyed button.
    EXPECT_EQ(journal_.Take().back(), Event(0, 102));
}

TEST_F(Manager, ASceneMayDestroyACheckButtonOnItsToggle) {
    auto check = std::make_unique<CGUICheckButton>();
    check->SetListener(
        std::make_shared<guitest::RecordingCheckListener>(journal_, "c", Rect{0, 0, 10, 10}));
    manager_.AddParts(0, check.get());
    manager_.SetCallback([&](int, int code) {
        // The toggle is reported in the release frame of the click, so the part disappears while
        // the manager is still handling that release.
        if (code == GUI_CHECK_TOGGLED) check.reset();
    });
    ClickAt(5, 5);
    EXPECT_EQ(check, nullptr);
    Frames(2);
}

TEST_F(Manager, ASceneMayDestroyATextBoxOnActivationOrDeactivation) {
    for (int code : {GUI_ACTIVATED, GUI_DEACTIVATED}) {
        SCOPED_TRACE(code);
        auto box = std::make_unique<CGUITextBox>();
        box->SetListener(
            std::make_shared<guitest::RecordingTextBoxListener>(journal_, Rect{0, 0, 10, 10}));
        manager_.AddParts(0, box.get());
        // The wanted code is copied for this pass, while box is held by reference so that the
        // callback can destroy it. In the pass for GUI_ACTIVATED the box is already gone at the
        // second click, which then hits nothing.
        manager_.SetCallback([&, code](int, int event) {
            if (event == code) box.reset();
        });
        ClickAt(5, 5);    // activates
        ClickAt(50, 50);  // deactivates
        EXPECT_EQ(box, nullptr);
        Frames(2);
        // Text and Esc are what an active box would consume, so they would expose a manager still
        // holding on to the destroyed one.
        Type("x");
        Key(kEsc, true);
        Frames(2);
        // Esc is let go so that the next pass starts with no key held.
        Key(kEsc, false);
        Frame();
    }
}

// A part whose listener adds and removes parts while the manager walks
// them in id order.
TEST_F(Manager, TheIdWalkSurvivesPartsAddedAndRemovedDuringIt) {
    // Runs inside the manager's update walk: the listener of part 1 destroys part 2, which is next
    // in line, and adds part 9 behind it. A plain iterator to the next entry would be left
    // dangling by this.
    class Churn : public guitest::RecordingButtonListener {
    public:
        Churn(guitest::Journal& j, CGUIManager& m, std::unique_ptr<CGUIButton>& victim,
              CGUIButton& newcomer)
            : RecordingButtonListener(j, "churn", {0, 0, 0, 0}),
              manager_(m),
              victim_(victim),
              newcomer_(newcomer) {}
        void Update() override {
            RecordingButtonListener::Update();
            // Resets the test's own pointer through the reference, which is why the test can check
            // it for null afterwards. A repeated call does no harm, since resetting an empty
            // unique_ptr does nothing.
            victim_.reset();
            manager_.AddParts(9, &newcomer_);
        }

    private:
        CGUIManager& manager_;
        std::unique_ptr<CGUIButton>& victim_;
        CGUIButton& newcomer_;
    };
    CGUIButton churn, newcomer;
    auto victim = std::make_unique<CGUIButton>();
    AddButton(*victim, 2, "victim", {0, 0, 0, 0});
    auto newcomerListener =
        std::make_shared<guitest::RecordingButtonListener>(journal_, "newcomer", Rect{0, 0, 0, 0});
    newcomer.SetListener(newcomerListener);
    churn.SetListener(std::make_shared<Churn>(journal_, manager_, victim, newcomer));
    manager_.AddParts(1, &churn);
    Frame();
    EXPECT_EQ(victim, nullptr);
    // The newcomer's id 9 lies after the current id 1, so the same walk still reaches it and
    // updates it in the frame in which it was added.
    EXPECT_EQ(newcomerListener->updates, 1);
}

// Text boxes and activation.

class TextBoxInManager : public guitest::GuiTest {
protected:
    void SetUp() override {
        // The base has to run first: it connects the input and uses up the first frame, in which
        // the pointer counts as moved, before there are parts to be hit.
        GuiTest::SetUp();
        listener_ =
            std::make_shared<guitest::RecordingTextBoxListener>(journal_, Rect{0, 0, 10, 10});
        box_.SetListener(listener_);
        manager_.AddParts(6, &box_);
        AddButton(other_, 7, "other", {20, 0, 30, 10});
        // The fourth number is the down arrow's, so down leads from the box, 6, to the button, 7.
        manager_.SetNeighbour(6, {-1, -1, -1, 7});
    }
    std::shared_ptr<guitest::RecordingTextBoxListener> listener_;
    CGUITextBox box_;
    CGUIButton other_;
};

TEST_F(TextBoxInManager, AReleaseOverTheBoxActivatesItInTheSameFrame) {
    PressAt(5, 5);
    journal_.Take();
    Left(false);
    Frame();
    // The box sends neither 100 nor 102 on release, as a button would; the activation takes their
    // place.
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 1", Event(6, 500)));
    EXPECT_TRUE(box_.IsActive());
}

TEST_F(TextBoxInManager, EscOrAClickOutsideDeactivates) {
    ClickAt(5, 5);
    journal_.Take();
    Key(kEsc, true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0", Event(6, 501)));
    Key(kEsc, false);
    Frame();

    ClickAt(5, 5);
    journal_.Take();
    // Leaving an active box with the pointer does not take its focus: across the move and the
    // press there is no event 1. The press outside is enough, with no need to wait for the
    // release.
    PressAt(50, 50);
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0", Event(6, 501)));
    EXPECT_FALSE(box_.IsActive());
}

TEST_F(TextBoxInManager, TypedTextReachesTheBoxOnlyWhileActive) {
    MoveTo(5, 5);
    Frame();
    Type("ab");
    Frame();
    EXPECT_EQ(box_.GetText(), "");
    ClickAt(5, 5);
    Type("cd");
    Frame();
    // The earlier "ab" was dropped and not kept for later, or the text would now be "abcd".
    EXPECT_EQ(box_.GetText(), "cd");
}

TEST_F(TextBoxInManager, EnterActivatesOnReleaseAndDeactivatesIgnoringItsCarriageReturn) {
    manager_.SetFocus(6);
    journal_.Take();
    Key(kEnter, true);
    // A real Enter delivers both a key and a carriage return, so the test sends both. The box is
    // not yet active here, and the character is lost.
    Type("\r");
    Frame();
    Key(kEnter, false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 1", Event(6, 500)));

    Type("x");
    Frame();
    Key(kEnter, true);
    Type("\r");
    Frame();
    // Leaving with Enter is split over two frames: the listener hears it when the key goes down,
    // the scene gets event 501 when it comes up.
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0"));
    Key(kEnter, false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(6, 501)));
    EXPECT_EQ(box_.GetText(), "x");
}

TEST_F(TextBoxInManager, ArrowsMoveTheFocusFromAnIdleBoxAndTheCaretInAnActiveOne) {
    manager_.ActivateFocus();  // no focus yet: nothing
    manager_.SetFocus(6);
    manager_.ActivateFocus();
    journal_.Take();
    Type("ab");
    Frame();
    Tap(kLeft);
    Tap(kDown);  // the caret keys of an active box are its own
    // After "ab" the caret stands at 2 and the left arrow takes it to 1. The down arrow leaves it
    // there, so X goes between the letters.
    Type("X");
    Frame();
    EXPECT_EQ(box_.GetText(), "aXb");
    // The down arrow had a neighbour to go to, part 7, yet no focus line appears: an active box
    // keeps the arrows from the manager.
    EXPECT_THAT(journal_.Take(), IsEmpty());

    manager_.DeactivateFocus();
    // Deactivating by call tells the listener but sends no event 501 to the scene, unlike Esc or a
    // click outside.
    EXPECT_THAT(journal_.Take(), ElementsAre("box active 0"));
    Tap(kDown);
    EXPECT_THAT(journal_.Take(),
                ElementsAre("box focus 0", Event(6, 1), "other focus 1", Event(7, 0)));
}

TEST_F(TextBoxInManager, TheImeIsCheckedOnlyWhileTheBoxIsActive) {
    guitest::FakeIme ime;
    manager_.SetInput(&keybord_, &mouse_, &ime);
    manager_.SetFocus(6);
    journal_.Take();
    Frame();
    // A focused button would have reported event 2 in this frame; the box, which can be activated,
    // does not until it is active.
    EXPECT_THAT(journal_.Take(), IsEmpty());
    manager_.ActivateFocus();
    journal_.Take();
    ime.composition = SJIS("にほん");
    // The position counts bytes: three characters of two bytes each in Shift-JIS put the cursor at
    // the end, 6.
    ime.cursorPos = 6;
    Frame();
    EXPECT_THAT(journal_.Take(),
                ElementsAre("box ime " + std::string(SJIS("にほん")), Event(6, 2)));
    Frame();
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(TextBoxInManager, AClickInsideAnActiveBoxKeepsItActive) {
    ClickAt(5, 5);
    journal_.Take();
    // The move, the press and the release all fall inside the box, and none of the three frames
    // may deactivate it or activate it a second time.
    ClickAt(6, 6);
    EXPECT_THAT(journal_.Take(), IsEmpty());
    EXPECT_TRUE(box_.IsActive());
}

}  // namespace
