// Effect 015: falling, swinging, fluttering pieces.
#include <gtest/gtest.h>

#include <set>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect015.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

class Effect015 : public qeltest::EffectFixture {
protected:
    // Pieces over the screen falling straight down at 5 pixels a frame.
    static Effect015Params Falling(int rate, int lastCell, int frames) {
        return {270, 271, 0, 0, 5000, 5001, rate, 1000, lastCell, frames};
    }
    static constexpr Effect015Box kScreen{0, 480, 640, 400, 0, 1};
};

// With a rate of 0 only the first 30 pieces ever live; they fall out of the
// picture and are removed once below y = -100.
TEST_F(Effect015, RateZeroKeepsOnlyTheFirstThirty) {
    WritePicture("adv/effect/015/Parts03.png", 256, 256);
    CLayerDrawEffect015 e;
    e.Init(3, kScreen, Falling(0, 7, 8));
    EXPECT_EQ(e.PieceCount(), 30u);
    for (std::size_t i = 0; i < e.PieceCount(); ++i) {
        EXPECT_GE(e.YOf(i), 0.0f);  // y1 replaced by 0 for the first pieces
        EXPECT_LT(e.YOf(i), 480.0f);
    }
    EXPECT_EQ(Frame(e).size(), 30u);
    std::size_t before = e.PieceCount();
    for (int i = 0; i < 200; ++i) {
        e.Update();
        EXPECT_LE(e.PieceCount(), before);
        before = e.PieceCount();
        for (std::size_t k = 0; k < e.PieceCount(); ++k) EXPECT_GE(e.YOf(k), -100.0f);
    }
    EXPECT_EQ(e.PieceCount(), 0u);
    EXPECT_EQ(boxes.Count(), 0);
}

// A flutter period of 0 shows the last cell all the time; otherwise the
// cell runs from 0 to the last over the period.
TEST_F(Effect015, FlutterCells) {
    CLayerDrawEffect015 still;
    still.Init(3, kScreen, Falling(0, 6, 0));
    for (int i = 0; i < 20; ++i) {
        still.Update();
        for (std::size_t k = 0; k < still.PieceCount(); ++k) ASSERT_EQ(still.CellOf(k), 6);
    }
    CLayerDrawEffect015 running;
    running.Init(3, kScreen, Falling(0, 8, 8));
    std::set<int> seen;
    for (int i = 0; i < 8; ++i) {
        running.Update();
        seen.insert(running.CellOf(0));
    }
    EXPECT_EQ(seen.size(), 8u);  // 8 x count / 8: 0 to 7, one a frame
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 7);
}

// Negative rates add one piece every -rate frames, positive ones rate a
// frame; pieces sent upwards never leave, so their number is capped (and
// logged once) rather than growing with the frames.
TEST_F(Effect015, RatesAndTheCap) {
    CLayerDrawEffect015 slow;
    slow.Init(3, kScreen, Falling(-3, 0, 0));
    for (int i = 0; i < 9; ++i) slow.Update();  // counters 0, 3, 6
    EXPECT_EQ(slow.PieceCount(), 33u);

    const Effect015Params upwards{90, 91, 0, 0, 1000, 1001, 9000, 1000, 0, 0};
    CLayerDrawEffect015 rising;
    rising.Init(3, kScreen, upwards);
    rising.Update();
    EXPECT_EQ(rising.PieceCount(), 9030u);
    rising.Update();
    rising.Update();
    EXPECT_EQ(rising.PieceCount(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
    EXPECT_EQ(boxes.Count(), 0);

    const Effect015Params flood{90, 91, 0, 0, 1000, 1001, 2000000000, 1000, 0, 0};
    CLayerDrawEffect015 flooded;
    flooded.Init(3, kScreen, flood);
    flooded.Update();  // stops at the cap instead of looping the rate through
    EXPECT_EQ(flooded.PieceCount(), static_cast<std::size_t>(LayerEffect::kLiveItemCap));
}

// Reversed ranges are reported once, when made; the frames that follow
// draw from them in order without a report.
TEST_F(Effect015, ReversedRangesReportOnce) {
    const Effect015Box reversed{640, 480, 0, 400, 0, 1};  // x1 > x2
    CLayerDrawEffect015 e;
    e.Init(3, reversed, {271, 270, 0, 0, 1000, 1001, 2, 1000, 0, 0});
    const int reports = boxes.Count();
    EXPECT_EQ(reports, 2);  // the box and the direction limits
    EXPECT_NE(boxes.LastText().find(SJIS("引数の指定が反対です")), std::string::npos);
    for (int i = 0; i < 30; ++i) e.Update();
    EXPECT_EQ(boxes.Count(), reports);
    EXPECT_EQ(e.PieceCount(), 90u);
}

// Made through the factory: 17 values at least, else 19 is reported.
TEST_F(Effect015, FactoryNeedsSeventeenValues) {
    CDataTag args;
    for (int i = 0; i < 16; ++i) args.AddInt(1);
    EXPECT_EQ(LayerEffect::MakeEffect(15, args), nullptr);
    EXPECT_NE(boxes.LastText().find(SJIS("引数が足りません 19個必要です EffectNo=15")),
              std::string::npos);
    CDataTag full;
    for (int v : {3, 0, 480, 640, 400, 0, 1, 270, 271, 0, 0, 5000, 5001, 0, 1000, 7, 8})
        full.AddInt(v);
    auto e = LayerEffect::MakeEffect(15, full);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(boxes.Count(), 1);
}

}  // namespace
