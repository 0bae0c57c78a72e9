// The slider: where the knob sits for a value, which value a point means,
// dragging, clicks on the bar, keys by direction and the ranges that would
// divide by zero.
#include <memory>
#include <string>

#include "GuiFixtures.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;
using guitest::Event;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A bar that takes every point and a knob that takes none, with the
// geometry the test gives.
class Geometry : public SliderListener {
public:
    Geometry(int origin, int length) : origin_(origin), length_(length) {}
    bool HitTestBar(GUIPOINT) override { return true; }
    bool HitTestKnob(GUIPOINT) override { return false; }
    void Draw(GUIPOINT, GUIPOINT knob, CRenderDevice*, int) override { lastKnob = knob; }
    int GetBarOrigin() override { return origin_; }
    int GetBarLength() override { return length_; }
    GUIPOINT lastKnob;

private:
    int origin_;
    int length_;
};

struct GeometryCase {
    const char* name;
    int direction;
    int value;      // for the knob
    GUIPOINT knob;  // where it is drawn (the part lies at 0, 0)
    int click;      // along the bar
    int clicked;    // the value the click gives
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

// Bar origin 10, length 100, range 10.
const GeometryCase kGeometryCases[] = {
    {"VerticalLowEnd", 0, 0, {0, 10}, 14, 0},
    {"VerticalStepBoundary", 0, 10, {0, 110}, 15, 1},
    {"VerticalMiddle", 0, 5, {0, 60}, 64, 5},
    {"HorizontalLowEnd", 1, 0, {10, 0}, 14, 0},
    {"HorizontalStepBoundary", 1, 10, {110, 0}, 15, 1},
    {"HorizontalTopEnd", 1, 10, {110, 0}, 110, 10},
    {"BeyondTheEndIsClamped", 1, 3, {40, 0}, 400, 10},
    {"BeforeTheOriginIsClamped", 1, 3, {40, 0}, -50, 0},
    {"OtherDirectionHasNoAxis", 2, 7, {0, 0}, 90, 0},
};

class SliderGeometry : public ::testing::Test,
                       public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(SliderGeometry, KnobPositionAndClickValue) {
    const GeometryCase& c = GetParam();
    auto listener = std::make_shared<Geometry>(10, 100);
    CGUISlider slider;
    slider.SetCallback([](int, int) {});
    slider.SetDirection(c.direction);
    slider.SetListener(listener);
    slider.SetRange(0, 10);
    slider.SetValue(c.value);
    slider.Draw({}, nullptr);
    EXPECT_EQ(listener->lastKnob.x, c.knob.x);
    EXPECT_EQ(listener->lastKnob.y, c.knob.y);

    slider.SetValue(c.value == 0 ? 1 : 0);
    slider.MouseDown(c.direction == 0 ? GUIPOINT{0, c.click} : GUIPOINT{c.click, 0});
    EXPECT_EQ(slider.GetValue(), c.clicked);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderGeometry, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    int direction;
    int key;
    int change;    // of the value, 5 before
    bool moveKey;  // leads the focus away instead
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeyCases[] = {
    {"VerticalUp", 0, 38, -1, false},     {"VerticalDown", 0, 40, 1, false},
    {"VerticalLeft", 0, 37, 0, true},     {"VerticalRight", 0, 39, 0, true},
    {"HorizontalLeft", 1, 37, -1, false}, {"HorizontalRight", 1, 39, 1, false},
    {"HorizontalUp", 1, 38, 0, true},     {"HorizontalDown", 1, 40, 0, true},
    {"OtherKey", 1, 13, 0, false},
};

class SliderKeys : public ::testing::Test, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SliderKeys, ArrowKeysByDirection) {
    const KeyCase& c = GetParam();
    CGUISlider slider;
    std::vector<int> events;
    slider.SetCallback([&](int, int code) { events.push_back(code); });
    slider.SetDirection(c.direction);
    slider.SetListener(std::make_shared<Geometry>(0, 100));
    slider.SetRange(0, 10);
    slider.SetValue(5);
    EXPECT_EQ(slider.IsMoveKey(c.key), c.moveKey);
    slider.KeyDown(c.key);
    EXPECT_EQ(slider.GetValue(), 5 + c.change);
    EXPECT_EQ(events.size(), c.change != 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SliderKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A horizontal slider at (0, 0): bar from x 10 to 110, 10 high; the knob a
// 10 x 10 square at the knob position; range 10.
class Sliders : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        listener_ = std::make_shared<guitest::RecordingSliderListener>(journal_, 1, 10, 100);
        slider_.SetDirection(1);
        slider_.SetListener(listener_);
        slider_.SetRange(0, 10);
        manager_.AddParts(0, &slider_);
    }
    std::shared_ptr<guitest::RecordingSliderListener> listener_;
    CGUISlider slider_;
};

TEST_F(Sliders, TheHeldKnobFollowsThePointerAndKeepsTheFocusWhereverItGoes) {
    MoveTo(12, 5);  // on the knob of value 0
    Frame();
    Left(true);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 0), "slider press"));
    MoveTo(62, 5);
    Frame();
    EXPECT_EQ(slider_.GetValue(), 5);
    MoveTo(300, 300);
    Frame();
    EXPECT_EQ(slider_.GetValue(), 10);
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 200), Event(0, 200)));
    MoveTo(301, 300);  // the same value: no event
    Frame();
    Left(false);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("slider release"));
    // Released, the slider answers its hit tests again.
    MoveTo(300, 301);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 1)));
}

// The focus can leave a held slider while the mouse is down (here an arrow
// key moves it); the slider lets go of the knob then, so that it neither
// follows the pointer without a button held nor claims every point.
TEST_F(Sliders, LosingTheFocusLetsGoOfTheKnob) {
    CGUIButton other;
    AddButton(other, 1, "other", {200, 0, 210, 10});
    manager_.SetNeighbour(0, {-1, -1, -1, 1});
    PressAt(12, 5);  // on the knob of value 0
    journal_.Take();
    Key(40, true);
    Frame();
    EXPECT_THAT(journal_.Take(),
                ElementsAre("slider release", Event(0, 1), "other focus 1", Event(1, 0)));
    Key(40, false);
    Left(false);
    Frame();
    journal_.Take();

    MoveTo(300, 300);
    Frame();
    EXPECT_THAT(journal_.Take(), ElementsAre("other focus 0", Event(1, 1)));
    EXPECT_EQ(slider_.GetValue(), 0);
}

TEST_F(Sliders, AClickOnTheBarJumpsThereWithoutHoldingTheKnob) {
    ClickAt(80, 5);
    EXPECT_EQ(slider_.GetValue(), 7);
    EXPECT_THAT(journal_.Take(), ElementsAre(Event(0, 0), Event(0, 200)));
    MoveTo(200, 100);
    Frame();
    EXPECT_EQ(slider_.GetValue(), 7);
}

TEST_F(Sliders, KeysPastEitherEndChangeNothing) {
    manager_.SetFocus(0);
    journal_.Take();
    Tap(37);
    EXPECT_EQ(slider_.GetValue(), 0);
    slider_.SetValue(10);
    Tap(39);
    EXPECT_EQ(slider_.GetValue(), 10);
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Sliders, SetValueClampsToTheRangeSilently) {
    slider_.SetValue(-4);
    EXPECT_EQ(slider_.GetValue(), 0);
    slider_.SetValue(99);
    EXPECT_EQ(slider_.GetValue(), 10);
    slider_.SetRange(0, 4);
    EXPECT_EQ(slider_.GetValue(), 4);
    EXPECT_THAT(journal_.Take(), IsEmpty());
}

TEST_F(Sliders, ARangeOfZeroIsReportedAndTheOldRangeKept) {
    slider_.SetValue(6);
    {
        qeltest::MessageBoxAnswer boxes(platform::IDNO);
        slider_.SetRange(0, 0);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_NE(boxes.LastText().find(SJIS("０は設定できません")), std::string::npos);
    }
    EXPECT_EQ(slider_.GetValue(), 6);
    ClickAt(110, 5);
    EXPECT_EQ(slider_.GetValue(), 10);
    manager_.Draw(nullptr);
    EXPECT_EQ(listener_->lastKnob.x, 110);
}

TEST_F(Sliders, ABarOfNoLengthDividesByNothing) {
    CGUISlider flat;
    flat.SetCallback([](int, int) {});
    flat.SetDirection(1);
    flat.SetListener(std::make_shared<Geometry>(10, 0));
    flat.SetRange(0, 10);
    flat.MouseDown({50, 0});
    flat.Draw({}, nullptr);
    EXPECT_GE(flat.GetValue(), 0);
    EXPECT_LE(flat.GetValue(), 10);
}

TEST_F(Sliders, WithoutListenerEveryListenerCallIsReportedAndSkipped) {
    CGUISlider bare;
    manager_.AddParts(1, &bare);
    qeltest::MessageBoxAnswer boxes(platform::IDNO);
    bare.MouseDown({0, 0});
    bare.Draw({}, nullptr);
    bare.SetFocused(true);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_NE(boxes.LastText().find(SJIS("リスナの設定がされていません")), std::string::npos);
}

}  // namespace
