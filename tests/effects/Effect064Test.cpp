// Effects 064 to 069.
#include <gtest/gtest.h>

#include <set>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect064.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect065.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect066.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect067.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect068.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect069.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;

namespace {

// Shared by the tests of 064 to 067, whose effects differ only in class: a test picks one by
// number and mode and gets it back through the common base pointer, already initialised.
class Effect064 : public qeltest::EffectFixture {
protected:
    // The two pictures differ in size so that the source rectangle of a draw tells which one was
    // used: right 256 is bg01, right 512 is bg02. Call this before Make, since Init runs in there.
    void Pictures() {
        for (const char* n : {"064", "065", "066", "067"}) {
            WritePicture(std::string("adv/effect/") + n + "/bg01.png", 256, 192);
            WritePicture(std::string("adv/effect/") + n + "/bg02.png", 512, 384);
        }
    }
    template <class E>
    std::unique_ptr<CLayerDrawEffectBase> Make(int mode) {
        auto e = std::make_unique<E>();
        e->Init(mode);
        return e;
    }
    // Any number other than 64, 65 or 66 falls to the default and makes an 067, so callers must
    // keep to 64 to 67 or they test the wrong effect unnoticed.
    std::unique_ptr<CLayerDrawEffectBase> Make(int n, int mode) {
        switch (n) {
        case 64: return Make<CLayerDrawEffect064>(mode);
        case 65: return Make<CLayerDrawEffect065>(mode);
        case 66: return Make<CLayerDrawEffect066>(mode);
        default: return Make<CLayerDrawEffect067>(mode);
        }
    }
};
using Effect068 = qeltest::EffectFixture;
using Effect069 = qeltest::EffectFixture;

// Mode 0 of each of the four: the background, then the foreground with
// its effect's own bottom row, then its flickering additive copy.
TEST_F(Effect064, ModeZeroScenes) {
    Pictures();
    const struct {
        // Bottom of the source rectangle within bg02, which is 384 high: 066 crops it at 298, the
        // others use the full height.
        int n, bottom;
    } rows[] = {{64, 384}, {65, 384}, {66, 298}, {67, 384}};
    for (const auto& r : rows) {
        auto e = Make(r.n, 0);
        const auto p = ReadPlaced(Frame(*e));  // flicker 1 of 6 frames: 51 -> 0
        ASSERT_EQ(p.size(), 3u) << r.n;
        EXPECT_FLOAT_EQ(p[0].x, 320);
        EXPECT_FLOAT_EQ(p[0].y, 240);
        EXPECT_EQ(p[0].right, 256);
        EXPECT_EQ(p[0].bottom, 192);
        EXPECT_FLOAT_EQ(p[0].sx, 2.52f);
        EXPECT_EQ(p[0].alpha, 255);
        EXPECT_FLOAT_EQ(p[1].y, -2);
        EXPECT_EQ(p[1].right, 512) << r.n;
        EXPECT_EQ(p[1].bottom, r.bottom) << r.n;
        EXPECT_FLOAT_EQ(p[1].sy, 1.26f);
        EXPECT_EQ(p[1].alpha, 255);
        EXPECT_EQ(p[2].bottom, r.bottom);
        // One step of the six-frame ramp down from 51: 51 * 5 / 6 = 42.5, cut to 42.
        EXPECT_EQ(p[2].alpha, 42) << r.n;
        // The additive copy is drawn last, so the effect has to put the mode back to 0 itself or
        // later draws would inherit it.
        EXPECT_EQ(device.GetBlendMode(), 0);
    }
}

// Mode 1 draws the two glow bands additively (no sprite file here).
TEST_F(Effect064, ModeOneBands) {
    for (int n : {64, 65, 66, 67}) {
        auto e = Make(n, 1);
        const auto rects = OfKind(Frame(*e), "DrawRect2D");
        ASSERT_EQ(rects.size(), 2u) << n;
        const auto top = ReadPlaced(rects[0]);
        // Alpha is the high byte: 0xD2 = 210 over red 194, green 108, blue 0.
        EXPECT_EQ(top.color, 0xD2C26C00u) << std::hex << top.color;
        EXPECT_EQ(device.GetBlendMode(), 0);
    }
}

// Another mode loads and draws nothing, for ever.
TEST_F(Effect064, OtherModesDrawNothing) {
    // With the pictures present, an empty frame can only come from the mode, not from a failed
    // load.
    Pictures();
    for (int n : {64, 65, 66, 67})
        for (int mode : {2, -1})
            for (int f = 0; f < 10; ++f) EXPECT_TRUE(Frame(*Make(n, mode)).empty()) << n;
}

// The flicker swings 51 -> 0 -> 51 in 6-frame ramps and never stops.
TEST_F(Effect064, FlickerNeverStops) {
    CLayerDrawEffect064 e;
    e.Init(0);
    std::vector<int> values;
    for (int f = 0; f < 1000; ++f) {
        e.Update();
        values.push_back(e.GetScene().GetFlicker().GetValue());
    }
    // One swing: 6 frames down, the swap, 6 frames up, the swap: 14.
    for (std::size_t i = 14; i < values.size(); ++i) ASSERT_EQ(values[i], values[i - 14]) << i;
    // The last 14 values span exactly one swing, so both ends must appear among them wherever the
    // swing stands.
    EXPECT_EQ(*std::max_element(values.end() - 14, values.end()), 51);
    EXPECT_EQ(*std::min_element(values.end() - 14, values.end()), 0);
}

TEST_F(Effect064, Restore) {
    Pictures();
    for (int n : {64, 65, 66, 67})
        for (int mode : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, n, {mode}, 23);
}

// Every path and size loops: piece values repeat after their track's
// length plus the restart frame, and keep moving.
TEST_F(Effect068, TracksLoop) {
    WritePicture("adv/effect/068/Parts01.png", 1024, 1024);
    CLayerDrawEffect068 e;
    e.Init();
    EXPECT_FLOAT_EQ(e.GetPiece(0).x.GetValue(), 252);
    EXPECT_FLOAT_EQ(e.GetPiece(5).scaleX.GetValue(), 1);
    // The six segment lengths add up to 364 updates, and the restart frame makes the period 365.
    const int xPeriod = 118 + 96 + 32 + 34 + 38 + 46 + 1;  // piece 0's x
    std::vector<float> x;
    for (int f = 0; f < 3 * xPeriod; ++f) {
        e.Update();
        x.push_back(e.GetPiece(0).x.GetValue());
    }
    for (int f = xPeriod; f < 3 * xPeriod; ++f) ASSERT_FLOAT_EQ(x[f], x[f - xPeriod]) << f;
    // A track stuck on one value would also pass the repeat check, so demand more than 100
    // distinct positions.
    EXPECT_EQ(std::set<float>(x.begin(), x.end()).size() > 100, true);
    const auto p = ReadPlaced(Frame(e));
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[5].left, 0);
    EXPECT_EQ(p[5].right, 772);
    EXPECT_EQ(p[6].left, 600);
    EXPECT_EQ(p[6].top, 640);
    EXPECT_FLOAT_EQ(p[6].sx, 2);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect068, MissingPictureDrawsNothing) {
    CLayerDrawEffect068 e;
    e.Init();
    EXPECT_TRUE(Frame(e).empty());
}

// The first picture at P[i], the second one step behind at P[i - 1]
// (P[22] for i = 0); i never reaches 23.
TEST_F(Effect069, ShakeTrailsOneStep) {
    WritePicture("adv/event/07/07_329_56.bmp", 512, 480);
    WritePicture("adv/event/07/07_329_58.bmp", 512, 480);
    CLayerDrawEffect069 e;
    e.Init();
    // Draw is called without an update to see the starting index 0; Frame would advance the count
    // first.
    driver->draws.clear();
    e.Draw(device);
    auto p = ReadPlaced(driver->draws);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].x, 320);
    EXPECT_FLOAT_EQ(p[0].y, 240);
    EXPECT_FLOAT_EQ(p[1].x, 320);  // P[22]
    EXPECT_FLOAT_EQ(p[1].y, 242);
    EXPECT_EQ(p[1].alpha, 204);
    EXPECT_FLOAT_EQ(p[0].sx, 1.375f);
    EXPECT_FLOAT_EQ(p[0].sy, 1.1f);
    p = ReadPlaced(Frame(e));
    // The first of these two results is thrown away: an index lasts two updates, so only the
    // second frame moves from P[0] to P[1].
    p = ReadPlaced(Frame(e));  // count 2: i = 1
    EXPECT_FLOAT_EQ(p[0].x, 339);
    EXPECT_FLOAT_EQ(p[1].x, 320);  // P[0]
    int highest = 0;
    for (int f = 0; f < 200; ++f) {
        e.Update();
        highest = std::max(highest, e.GetIndex());
    }
    EXPECT_EQ(highest, 22);
    // 23 positions of two updates each make a cycle of 46. The two frames above and the 200
    // updates here give 202, so four cycles are complete.
    EXPECT_EQ(e.GetCycles(), 202 / 46);
}

TEST_F(Effect069, Restore) {
    WritePicture("adv/event/07/07_329_56.bmp", 512, 480);
    qeltest::ExpectRestoredFrame(*driver, device, 69, {}, 50);
    // Effect 068 has its restore check here as well, and its own picture must exist before the
    // call.
    WritePicture("adv/effect/068/Parts01.png", 1024, 1024);
    qeltest::ExpectRestoredFrame(*driver, device, 68, {}, 400);
}

}  // namespace

namespace {

using EffectRows064 = qeltest::EffectFixture;

// The rows of 064 to 076: 064-067 and 070 need one argument (the report
// prints 3); the others are made from none.
TEST_F(EffectRows064, CountsAndReports) {
    const struct {
        int n;
        std::initializer_list<int> args;
        int printed;  // 0: made without a report
    } rows[] = {{64, {}, 3}, {65, {}, 3}, {66, {}, 3}, {67, {}, 3}, {64, {0}, 0}, {67, {1}, 0},
                {68, {}, 0}, {69, {}, 0}, {70, {}, 3}, {70, {255}, 0}, {72, {}, 0}, {73, {}, 0},
                {74, {}, 0}, {74, {0, 1}, 0}, {75, {}, 0}, {76, {}, 0}, {71, {}, 15},
                {71, {1}, 0}};
    for (const auto& r : rows) {
        // The box count carries over from row to row, so each row is compared with its own
        // starting count.
        const int before = boxes.Count();
        auto e = LayerEffect::MakeEffect(r.n, EffectArgs(r.args));
        if (r.printed == 0) {
            EXPECT_NE(e, nullptr) << r.n;
            EXPECT_EQ(boxes.Count(), before) << r.n;
            continue;
        }
        EXPECT_EQ(e, nullptr) << r.n;
        ASSERT_EQ(boxes.Count(), before + 1) << r.n;
        char text[96];
        std::snprintf(text, sizeof text, SJIS("引数が足りません %d個必要です EffectNo=%d"),
                      r.printed, r.n);
        // Searches for the message instead of comparing the whole text, so the box may hold more
        // around it. For 71 without arguments the line reads 15 and EffectNo=71.
        EXPECT_NE(boxes.LastText().find(text), std::string::npos) << r.n;
    }
    // Looking up a number that has no row gives null.
    EXPECT_EQ(LayerEffect::FindEffectRow(77), nullptr);
}

}  // namespace
