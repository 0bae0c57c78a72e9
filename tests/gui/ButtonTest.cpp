// Push buttons and check buttons through their listeners: what each press,
// release, click and focus change turns into, and copies of check buttons.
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

constexpr int kEnter = 13;

class Buttons : public guitest::GuiTest {};

TEST_F(Buttons, AButtonWithoutListenerReportsEachListenerCallAndStillRaisesEvents) {
    CGUIButton button;
    manager_.AddParts(0, &button);
    manager_.SetFocus(0);
    // Take also empties the journal, which drops the events caused by setting the focus.
    journal_.Take();
    {
        // The Enter road is silent.
        qeltest::MessageBoxAnswer boxes(platform::IDNO);
        button.KeyDown(kEnter);
        button.KeyUp(kEnter);
        EXPECT_EQ(boxes.Count(), 0);
        // Enter leads to press, release and click (101, 100, 102) without a hit test, so the click
        // is raised even with no listener.
        EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 101), Event(0, 100), Event(0, 102)));
    }
    // A new object outside the block above, so its count starts at 0 again.
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    button.MouseDown({0, 0});  // OnPress
    button.MouseUp({0, 0});    // HitTest, OnRelease
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_NE(boxes.LastText().find(SJIS("リスナの設定がされていません")), std::string::npos);
    // There is no 102 this time. A mouse release is a click only if the listener's hit test
    // confirms the point, and without a listener that test fails.
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 101), Event(0, 100)));
}

TEST_F(Buttons, TheListenerKnowsItsButton) {
    // The test holds its own reference, so the listener outlives the button. The button's
    // destructor has to clear the pointer back to itself, or GetButton would return a dangling
    // one.
    auto listener = std::make_shared<guitest::RecordingButtonListener>(journal_, "b", Rect{});
    {
        CGUIButton button;
        button.SetListener(listener);
        EXPECT_EQ(listener->GetButton(), &button);
        EXPECT_EQ(button.GetListener(), listener);
    }
    // The scene may keep the listener longer than the button.
    EXPECT_EQ(listener->GetButton(), nullptr);
}

TEST_F(Buttons, APressEndedByTheFocusGivesNoClick) {
    CGUIButton button;
    AddButton(button, 0, "b", {0, 0, 10, 10});
    button.MouseDown({1, 1});
    button.MouseDown({1, 1});  // already pressed: nothing
    journal_.Take();
    // Losing the focus ends the press: the listener hears of the focus first and then of the
    // release, followed by events 100 and 1. No click comes, because the button was not let go
    // over the part.
    button.SetFocused(false);
    EXPECT_THAT(journal_.Take(), ElementsAre("b focus 0", "b release", Event(0, 100), Event(0, 1)));
    button.MouseUp({1, 1});  // no longer pressed: asks the hit test only
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Buttons, EnablingIsPassedToTheListener) {
    CGUIButton button;
    AddButton(button, 0, "b", {0, 0, 10, 10});
    button.SetEnableVisible(false, true);
    // The two digits follow the order of the arguments: 0 for not enabled, 1 for visible.
    EXPECT_THAT(journal_.Take(), ElementsAre("b enable 01"));
}

class CheckButtons : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        check_.SetListener(
            std::make_shared<guitest::RecordingCheckListener>(journal_, "c", Rect{0, 0, 10, 10}));
        manager_.AddParts(5, &check_);
    }
    CGUICheckButton check_;
};

TEST_F(CheckButtons, TwoClicksToggleTwiceAndNeverReportAClick) {
    ClickAt(5, 5);
    // The digit after press, release and click is the check state before the toggle, so the first
    // click reports 0 throughout although IsCheck is true afterwards. A check button raises event
    // 300 where a push button raises 102.
    EXPECT_THAT(journal_.Take(),
                ElementsAre("c focus 1", Event(5, 0), "c press 0", Event(5, 101), "c release 0",
                            Event(5, 100), "c click 0", Event(5, 300)));
    EXPECT_TRUE(check_.IsCheck());
    // The pointer is still over the part and the focus is already there, so the second click needs
    // no move and brings no focus entries.
    Left(true);
    Frame();
    Left(false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("c press 1", Event(5, 101), "c release 1",
                                             Event(5, 100), "c click 1", Event(5, 300)));
    EXPECT_FALSE(check_.IsCheck());
}

TEST_F(CheckButtons, EnterTogglesAndSetCheckReportsNothing) {
    manager_.SetFocus(5);
    journal_.Take();
    Key(kEnter, true);
    Frame();
    Key(kEnter, false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("c press 0", Event(5, 101), "c release 0",
                                             Event(5, 100), "c click 0", Event(5, 300)));
    // Really changes the state, since the Enter above had set it. The empty journal therefore
    // shows that SetCheck is silent, not that nothing happened.
    check_.SetCheck(false);
    EXPECT_THAT(journal_.Take(), IsEmpty());
    EXPECT_FALSE(check_.IsCheck());
}

TEST_F(CheckButtons, DraggingOffEndsThePressWithARelease) {
    PressAt(5, 5);
    journal_.Take();
    // Moving away with the button held takes the focus, which ends the press with event 100 but
    // without 300, so the check state stays as it was.
    MoveTo(50, 50);
    Frame();
    EXPECT_THAT(journal_.Take(),
                ElementsAre("c focus 0", "c release 0", Event(5, 100), Event(5, 1)));
    EXPECT_FALSE(check_.IsCheck());
}

TEST_F(CheckButtons, WithoutListenerEveryCallIsReportedAndSkipped) {
    CGUICheckButton bare;
    manager_.AddParts(0, &bare);
    journal_.Take();
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    // One box for the missing OnPress, yet event 101 is still raised. The hit test below adds the
    // second box and answers false, so no point belongs to a part without a listener.
    bare.MouseDown({0, 0});  // OnPress through the inner press
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(bare.HitTest({0, 0}));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 101)));
}

}  // namespace
