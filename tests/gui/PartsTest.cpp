// The part base: which calls reach the control, with which points, and in
// which order focus, activity and events follow each other.
#include <string>
#include <type_traits>
#include <vector>

#include "GuiFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Etc/Gui/QelGUIButton.h"
#include "QelSDK/Etc/Gui/QelGUICheckButton.h"
#include "QelSDK/Etc/Gui/QelGUISlider.h"
#include "QelSDK/Etc/Gui/QelGUITextBox.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using guitest::Event;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Point calls are journaled as "what x,y", so At("hit", {5, 7}) gives "hit 5,7", the form the
// expectations spell out.
std::string At(const char* what, GUIPOINT p) {
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
}

// A control that writes every call it receives into the journal.
class ProbePart : public CGUIParts {
public:
    // The probe keeps a reference, so the journal has to outlive it.
    explicit ProbePart(guitest::Journal& journal) : journal_(journal) {}
    bool IsActivatable() override { return false; }
    bool IsMoveKey(int) override { return false; }

protected:
    void OnUpdate() override { journal_.Add("update"); }
    void OnDraw(GUIPOINT p, CRenderDevice*) override { journal_.Add(At("draw", p)); }
    // The probe claims every point, so a false from HitTest can only come from the part base and
    // not from the control.
    bool OnHitTest(GUIPOINT p) override {
        journal_.Add(At("hit", p));
        return true;
    }
    void OnMouseDown(GUIPOINT p) override { journal_.Add(At("down", p)); }
    void OnMouseUp(GUIPOINT p) override { journal_.Add(At("up", p)); }
    void OnMouseMove(GUIPOINT p) override { journal_.Add(At("move", p)); }
    void OnKeyUp(int key) override { journal_.Add("keyup " + std::to_string(key)); }
    void OnKeyDown(int key) override { journal_.Add("keydown " + std::to_string(key)); }
    void OnText(const std::string& text) override { journal_.Add("text " + text); }
    void OnEnable(bool e, bool v) override {
        journal_.Add("enable " + guitest::Flag(e) + guitest::Flag(v));
    }
    void OnFocus(bool f) override { journal_.Add("focus " + guitest::Flag(f)); }
    void OnIme(IIME*) override { journal_.Add("ime"); }
    void OnActivate(GUIPOINT p) override { journal_.Add(At("activate", p)); }
    void OnDeactivate() override { journal_.Add("deactivate"); }

private:
    guitest::Journal& journal_;
};

// The part's hooks and its event callback write into one journal, which is what lets a test check
// the order between a hook and an event.
class Parts : public ::testing::Test {
protected:
    void SetUp() override {
        part_.SetId(3);
        // With the part at (10, 20), the point (15, 27) used by CallEverything reaches the hooks
        // as (5, 7).
        part_.SetPosition(10, 20);
        part_.SetCallback([this](int id, int code) { journal_.Add(Event(id, code)); });
    }
    // Every input call, each with the point (15, 27) relative to the
    // manager's origin.
    void CallEverything() {
        GUIPOINT p{15, 27};
        part_.Update();
        part_.HitTest(p);
        part_.MouseDown(p);
        part_.MouseMove(p);
        part_.MouseUp(p);
        part_.KeyDown(65);
        part_.KeyUp(65);
        part_.Text("x");
        part_.NotifyIme(&ime_);
        part_.Activate(p);
        part_.Deactivate();
    }
    guitest::Journal journal_;
    guitest::FakeIme ime_;
    // Declared after journal_, because it is built from a reference to it and has to be destroyed
    // first.
    ProbePart part_{journal_};
};

// Activate sends event 2 before it calls the hook, so a callback runs ahead of OnActivate.
// Deactivate called directly sends no event.
TEST_F(Parts, AnEnabledPartGetsEveryCallWithPartRelativePoints) {
    CallEverything();
    EXPECT_THAT(journal_.Take(), ElementsAre("update", "hit 5,7", "down 5,7", "move 5,7", "up 5,7",
                                             "keydown 65", "keyup 65", "text x", "ime", Event(3, 2),
                                             "activate 5,7", "deactivate"));
}

// The first Take drops the entry SetEnable itself makes through OnEnable. After that even Update
// and Deactivate stay silent. Draw adds the part's position to the point it is given instead of
// subtracting it: 100 + 10 and 200 + 20 give (110, 220).
TEST_F(Parts, ADisabledPartGetsNoInputAndNoHitButIsStillDrawn) {
    part_.SetEnable(false);
    journal_.Take();
    CallEverything();
    EXPECT_FALSE(part_.HitTest({15, 27}));
    EXPECT_THAT(journal_.Take(), IsEmpty());
    part_.Draw({100, 200}, nullptr);
    EXPECT_THAT(journal_.Take(), ElementsAre("draw 110,220"));
}

// Visibility gates only Draw, and enabling gates only input. The journal holds the hit alone,
// which shows that the Draw before it never reached the hook. The part's own corner (10, 20)
// becomes (0, 0).
TEST_F(Parts, AnInvisiblePartIsNotDrawnButTakesInput) {
    part_.SetEnableVisible(true, false);
    EXPECT_THAT(journal_.Take(), ElementsAre("enable 10"));
    part_.Draw({0, 0}, nullptr);
    EXPECT_TRUE(part_.HitTest({10, 20}));
    EXPECT_THAT(journal_.Take(), ElementsAre("hit 0,0"));
}

// OnEnable receives both flags on each change. The second entry is "enable 00" and not "enable
// 01", because SetEnable passes on the visible flag that was stored earlier.
TEST_F(Parts, SetEnableKeepsTheVisibleFlag) {
    part_.SetEnableVisible(true, false);
    part_.SetEnable(false);
    EXPECT_THAT(journal_.Take(), ElementsAre("enable 10", "enable 00"));
    EXPECT_FALSE(part_.IsVisible());
}

// OnDeactivate has to run before OnFocus, so a control can finish its activity while it has not
// yet been told that the focus is gone. The callback comes last and gets a single event for both
// changes.
TEST_F(Parts, LosingTheFocusEndsTheActivityFirstAndReportsOnlyEvent1) {
    part_.SetFocused(true);
    part_.Activate({10, 20});
    journal_.Take();
    part_.SetFocused(false);
    EXPECT_THAT(journal_.Take(), ElementsAre("deactivate", "focus 0", Event(3, 1)));
    EXPECT_FALSE(part_.IsActive());
}

// Clearing both flags is not a way to end an activity: the part stays active through it. The focus
// hook and event 1 still come for a disabled part, and only the deactivation is left out, so code
// that disables an active part must not count on a later focus loss to clean up.
TEST_F(Parts, FlagsChangeNeitherFocusNorActivity) {
    part_.SetFocused(true);
    part_.Activate({10, 20});
    part_.SetEnableVisible(false, false);
    EXPECT_TRUE(part_.IsActive());
    // A disabled part keeps its activity even when it loses the focus.
    journal_.Take();
    part_.SetFocused(false);
    EXPECT_THAT(journal_.Take(), ElementsAre("focus 0", Event(3, 1)));
    EXPECT_TRUE(part_.IsActive());
}

TEST_F(Parts, AnEventWithoutACallbackIsReportedAndGoesNowhere) {
    // An empty callback replaces the one from SetUp. The message box is answered by the test, so
    // the report neither waits for a user nor goes uncounted.
    part_.SetCallback(GUIEventCallback());
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    part_.Notify(GUI_CLICKED);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("コールバックの設定がされていません")), std::string::npos);
}

// A manager holds its parts by address, so a part copied or moved (into a
// growing vector, say) would drop out of it unseen: no part can be.
template <class Part>
class PartKinds : public ::testing::Test {};

using PartTypes =
    ::testing::Types<CGUIParts, ProbePart, CGUIButton, CGUICheckButton, CGUISlider, CGUITextBox>;
// A new kind of part is covered only once its type is added to PartTypes.
TYPED_TEST_SUITE(PartKinds, PartTypes);

// The traits are checked at run time, so a failure names the part type concerned and the other
// types are still tested.
TYPED_TEST(PartKinds, AreNeitherCopiedNorMoved) {
    EXPECT_FALSE(std::is_copy_constructible_v<TypeParam>);
    EXPECT_FALSE(std::is_copy_assignable_v<TypeParam>);
    EXPECT_FALSE(std::is_move_constructible_v<TypeParam>);
    EXPECT_FALSE(std::is_move_assignable_v<TypeParam>);
}

}  // namespace
