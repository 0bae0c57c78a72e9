// The frame-based mouse and keyboard state over fake drivers.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FakeInputDriver.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Input/QelKeybord.h"
#include "QelSDK/Input/QelMouse.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

using namespace QelSDK;

namespace {

// Mouse and keyboard share one fake driver, so a test writes raw device state into driver_, calls
// Frame() and then asks mouse_ or keybord_.
class InputState : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal in SetUp, so gtest skips the test body and no test queries a
    // device that did not initialize.
    void SetUp() override {
        driver_ = std::make_shared<qeltest::FakeInputDriver>();
        ASSERT_EQ(mouse_.Initialize(driver_), 0);
        ASSERT_EQ(keybord_.Initialize(driver_), 0);
    }
    // Raw state written to the driver reaches the queries through Update(), so each call stands
    // for one game frame and an edge lasts for a whole call.
    void Frame() {
        mouse_.Update();
        keybord_.Update();
    }
    std::shared_ptr<qeltest::FakeInputDriver> driver_;
    CMouse mouse_;
    CKeybord keybord_;
};

// One button's raw state per update and what the queries answer after it.
struct EdgeStep {
    // What the fake devices are given before the update; the other three fields are the answers
    // expected after it.
    bool raw;
    bool down;
    bool pressed;
    bool released;
};

struct EdgeCase {
    const char* name;
    std::vector<EdgeStep> steps;
};

// Columns are raw, down, pressed, released. In UpForOneUpdate the third update goes down again and
// answers pressed and released together, the fourth drops only pressed, the fifth is a fresh
// release, and the sixth, up for the second time running, clears released.
const EdgeCase kEdgeCases[] = {
    {"HeldThreeUpdates",
     {{true, true, true, false},
      {true, true, false, false},
      {true, true, false, false},
      {false, false, false, true},
      {false, false, false, false}}},
    // Released stays true while the button is down again, until an update
    // finds it up.
    {"UpForOneUpdate",
     {{true, true, true, false},
      {false, false, false, true},
      {true, true, true, true},
      {true, true, false, true},
      {false, false, false, true},
      {false, false, false, false}}},
    {"NeverDown", {{false, false, false, false}, {false, false, false, false}}},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of EdgeCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ButtonEdges : public InputState, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ButtonEdges, MouseButtonsAndKeysFollowTheSameEdges) {
    const int kKey = 0x41;
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const EdgeStep& step = GetParam().steps[i];
        // Button 1 is used rather than 0 so that the IsLeftDown() check below, which reads button
        // 0, can show that neighbours stay up.
        driver_->mouse->buttons[1] = step.raw;
        driver_->keybord->keys[kKey] = step.raw;
        Frame();
        // Failures below name the update counted from one, so i = 2 reads "update 3" and matches
        // the third row of the case.
        SCOPED_TRACE("update " + std::to_string(i + 1));
        EXPECT_EQ(mouse_.IsButtonDown(1), step.down);
        EXPECT_EQ(mouse_.IsButtonPressed(1), step.pressed);
        EXPECT_EQ(mouse_.IsButtonReleased(1), step.released);
        EXPECT_EQ(keybord_.IsKeyDown(kKey), step.down);
        EXPECT_EQ(keybord_.IsKeyPressed(kKey), step.pressed);
        EXPECT_EQ(keybord_.IsKeyReleased(kKey), step.released);
        // Other buttons and keys are untouched.
        EXPECT_FALSE(mouse_.IsLeftDown());
        EXPECT_FALSE(keybord_.IsKeyDown(kKey + 1));
    }
}

// The names become part of the test names, so they must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, ButtonEdges, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputState, LeftAndRightShortcutsReadButtonsZeroAndOne) {
    driver_->mouse->buttons[0] = true;
    Frame();
    EXPECT_TRUE(mouse_.IsLeftDown());
    EXPECT_TRUE(mouse_.IsLeftPressed());
    EXPECT_FALSE(mouse_.IsRightPressed());
    // Replacing all three buttons at once puts the release of button 0 and the press of button 1
    // into the same update.
    driver_->mouse->buttons = {false, true, false};
    Frame();
    EXPECT_TRUE(mouse_.IsLeftReleased());
    EXPECT_TRUE(mouse_.IsRightPressed());
}

// Which frames of a hold repeat.
std::vector<int> RepeatFrames(CKeybord& keybord, qeltest::FakeInputDriver& driver, int holdFrames,
                              unsigned interval, unsigned delay) {
    std::vector<int> frames;
    // The key is left down on return, and frames count from this call, so 0x28 must have been up
    // before it or frame 1 would not be the first of the hold.
    driver.keybord->keys[0x28] = true;
    for (int f = 1; f <= holdFrames; ++f) {
        keybord.Update();
        if (keybord.IsKeyRepeat(0x28, interval, delay)) frames.push_back(f);
    }
    return frames;
}

// The press itself counts as frame 1, which puts the first hit after the delay on frame 30, not
// 31; steps of 10 then give 40 and 50, and the next would fall past frame 55.
TEST_F(InputState, HeldKeyRepeatsOnFirstFrameThenAfterDelayEveryInterval) {
    EXPECT_EQ(RepeatFrames(keybord_, *driver_, 55, 10, 30), (std::vector<int>{1, 30, 40, 50}));
}

TEST_F(InputState, KeyHeldThirtyFiveFramesRepeatsAtOneAndThirty) {
    EXPECT_EQ(RepeatFrames(keybord_, *driver_, 35, 10, 30), (std::vector<int>{1, 30}));
}

// With delay 0 and interval 1 even a hold of zero frames would fit the timing, so the key being up
// must refuse the repeat by itself. The last line shows the same settings firing on every frame
// once the key is held.
TEST_F(InputState, KeyThatIsUpNeverRepeatsEvenWithoutDelay) {
    Frame();
    EXPECT_FALSE(keybord_.IsKeyRepeat(0x28, 1, 0));
    EXPECT_FALSE(keybord_.IsKeyRepeat(0x28, 10, 30));
    EXPECT_EQ(RepeatFrames(keybord_, *driver_, 3, 1, 0), (std::vector<int>{1, 2, 3}));
}

TEST_F(InputState, IntervalZeroIsReportedAndNeverRepeats) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    driver_->keybord->keys[0x28] = true;
    for (int f = 1; f <= 40; ++f) {
        keybord_.Update();
        EXPECT_FALSE(keybord_.IsKeyRepeat(0x28, 0, 30)) << "frame " << f;
    }
    // One report per query, including the press on frame 1 and the frames before the delay of 30,
    // so the interval is checked ahead of the timing.
    EXPECT_EQ(answer.Count(), 40);
    EXPECT_NE(answer.LastText().find(SJIS("範囲外の値です 0")), std::string::npos);
}

// Both codes reduce to 0x41 under a mask of 0xFF: 0x141 loses its ninth bit and 0xFFFFFF41 its
// upper three bytes.
TEST_F(InputState, KeyCodesUseTheLowByteOnly) {
    driver_->keybord->keys[0x41] = true;
    Frame();
    EXPECT_TRUE(keybord_.IsKeyDown(0x141));
    EXPECT_TRUE(keybord_.IsKeyPressed(0xFFFFFF41u));
}

// Uses plain TEST because the InputState fixture would initialize the keyboard. The two key
// queries make one report each, while Update() and GetTypedText() make none; "65 0" is the code
// 0x41 in decimal followed by the table size.
TEST(InputStateBeforeInitialize, KeyQueryReportsTheCodeAndAnEmptyTable) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    CKeybord keybord;
    EXPECT_FALSE(keybord.IsKeyDown(0x41));
    EXPECT_FALSE(keybord.IsKeyRepeat(0x41, 10, 30));
    keybord.Update();
    EXPECT_TRUE(keybord.GetTypedText().empty());
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_NE(answer.LastText().find(SJIS("ボタンの指定がおかしいです 65 0")), std::string::npos);
}

class MouseBadIndex : public InputState, public ::testing::WithParamInterface<int> {};

TEST_P(MouseBadIndex, AxisAndButtonQueriesReportAndAnswerNothing) {
    qeltest::MessageBoxAnswer answer(platform::IDNO);
    int index = GetParam();
    EXPECT_EQ(mouse_.GetAxis(index), 0);
    // LastText() holds the latest report, so the axis text has to be checked before the next query
    // replaces it. The 3 at the end is the number of axes, making 0 to 2 the valid range.
    EXPECT_NE(
        answer.LastText().find(SJIS("軸の指定がおかしいです ") + std::to_string(index) + " 3"),
        std::string::npos);
    EXPECT_EQ(mouse_.GetAxisDelta(index), 0);
    EXPECT_FALSE(mouse_.IsButtonDown(index));
    EXPECT_NE(
        answer.LastText().find(SJIS("ボタンの指定がおかしいです ") + std::to_string(index) + " 3"),
        std::string::npos);
    EXPECT_FALSE(mouse_.IsButtonPressed(index));
    EXPECT_FALSE(mouse_.IsButtonReleased(index));
    EXPECT_EQ(answer.Count(), 5);
}

// 3 is the first index past the end, -1 catches a check that tests only the upper bound, and 1000
// lies far outside.
INSTANTIATE_TEST_SUITE_P(Indices, MouseBadIndex, ::testing::Values(3, -1, 1000));

TEST_F(InputState, DeltaBeforeTheFirstUpdateIsZero) {
    EXPECT_EQ(mouse_.GetMoveX(), 0);
    EXPECT_EQ(mouse_.GetWheel(), 0);
}

// The wheel axis is a running total, and GetWheel() is the difference between two updates: 0 to
// 120 gives 120, no change gives 0, and 120 to -240 gives -360.
TEST_F(InputState, WheelGivesTheMovementSinceThePreviousUpdate) {
    driver_->mouse->axes[2] = 120;
    Frame();
    EXPECT_EQ(mouse_.GetWheel(), 120);
    Frame();
    EXPECT_EQ(mouse_.GetWheel(), 0);
    driver_->mouse->axes[2] = 120 - 360;
    Frame();
    EXPECT_EQ(mouse_.GetWheel(), -360);
}

// The total passes the top of int: 59 steps to INT_MAX, 1 to INT_MIN and 60 more make 120. A plain
// signed subtraction of these two values would overflow, which is undefined in C++.
TEST_F(InputState, WheelSumThatWrapsStillGivesItsMovement) {
    driver_->mouse->axes[2] = INT_MAX - 59;
    Frame();
    driver_->mouse->axes[2] = INT_MIN + 60;
    Frame();
    EXPECT_EQ(mouse_.GetWheel(), 120);
}

struct OffsetCase {
    int clientX, clientY;
    int x, y;
    bool inScreen;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.clientX << "," << c.clientY; }

class MouseOffset : public InputState, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(MouseOffset, CursorIsInGameAreaPixels) {
    mouse_.SetOffset(80, 60);
    driver_->mouse->axes[0] = GetParam().clientX;
    driver_->mouse->axes[1] = GetParam().clientY;
    Frame();
    EXPECT_EQ(mouse_.GetX(), GetParam().x);
    EXPECT_EQ(mouse_.GetY(), GetParam().y);
    EXPECT_EQ(mouse_.IsInScreen(), GetParam().inScreen);
}

// The offset (80, 60) is subtracted, so 719, 539 becomes 639, 479, the last pixel inside, while
// 720 gives 640 and 540 gives 480, both already outside. Points left of or above the area stay
// negative and are not clamped.
INSTANTIATE_TEST_SUITE_P(
    Points, MouseOffset,
    ::testing::Values(OffsetCase{80, 60, 0, 0, true}, OffsetCase{720, 60, 640, 0, false},
                      OffsetCase{719, 539, 639, 479, true}, OffsetCase{79, 60, -1, 0, false},
                      OffsetCase{80, 540, 0, 480, false}, OffsetCase{-20, -30, -100, -90, false}));

TEST_F(InputState, MovementIsTheChangeOfTheGameAreaPoint) {
    driver_->mouse->axes = {100, 200, 0};
    Frame();
    driver_->mouse->axes = {90, 230, 0};
    Frame();
    EXPECT_EQ(mouse_.GetMoveX(), -10);
    EXPECT_EQ(mouse_.GetMoveY(), 30);
    // A new offset moves the point but the movement counts only the cursor.
    mouse_.SetOffset(10, 0);
    // The axes have not changed since the last Frame(), yet the point goes to 90 - 10 = 80 and
    // GetMoveX() answers -10, so a change of offset shows up as movement for one update.
    Frame();
    EXPECT_EQ(mouse_.GetX(), 80);
    EXPECT_EQ(mouse_.GetMoveX(), -10);
}

TEST_F(InputState, TypedTextHoldsTheBytesOfOneFrame) {
    driver_->chars->Type('a');
    driver_->chars->Type('b');
    // Typed bytes wait until an update publishes them; the next update without typing replaces
    // them with an empty text.
    EXPECT_TRUE(keybord_.GetTypedText().empty());
    Frame();
    EXPECT_EQ(keybord_.GetTypedText(), "ab");
    Frame();
    EXPECT_EQ(keybord_.GetTypedText(), "");
}

TEST_F(InputState, NegativeCharacterCodesBecomeHighBytes) {
    // A two-byte character arrives as two signed bytes, lead byte first.
    driver_->chars->Type(static_cast<signed char>(0x82));
    driver_->chars->Type(static_cast<signed char>(0xA0));
    // -23 is 256 - 23 = 233, or 0xE9, once taken as an unsigned byte.
    driver_->chars->Type(-23);
    Frame();
    EXPECT_EQ(keybord_.GetTypedText(), "\x82\xA0\xE9");
}

// The result names the device rather than passing on the driver's code: a keyboard failing with -1
// gives 1, a character input failing with 5 gives 2. The last case also shows the mouse
// initializing while the character input fails.
TEST(InputInitialize, ReportsWhichDriverDidNotOpen) {
    struct Case {
        int keybordOpen, charsOpen, mouseOpen;
        int keybordResult, mouseResult;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{-1, 0, 1, 1, 1}, Case{0, 5, 0, 2, 0}}) {
        auto driver = std::make_shared<qeltest::FakeInputDriver>();
        driver->keybord->openResult = c.keybordOpen;
        driver->chars->openResult = c.charsOpen;
        driver->mouse->openResult = c.mouseOpen;
        CKeybord keybord;
        CMouse mouse;
        EXPECT_EQ(keybord.Initialize(driver), c.keybordResult);
        EXPECT_EQ(mouse.Initialize(driver), c.mouseResult);
    }
}

// The driver outlives the keyboard because the test holds its own shared_ptr. A callback still
// registered after the inner scope would reach a destroyed CKeybord as soon as a character is
// typed.
TEST(InputInitialize, DestroyedKeyboardLeavesNoCallbackBehind) {
    auto driver = std::make_shared<qeltest::FakeInputDriver>();
    {
        CKeybord keybord;
        ASSERT_EQ(keybord.Initialize(driver), 0);
        EXPECT_TRUE(static_cast<bool>(driver->chars->callback));
    }
    EXPECT_FALSE(static_cast<bool>(driver->chars->callback));
    driver->chars->Type('x');  // nothing to call into
}

}  // namespace
