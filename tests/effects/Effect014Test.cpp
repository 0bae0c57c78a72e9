// Effect 014: cells flashing in turn, then a white flash.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect014.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

class Effect014 : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        WritePicture("adv/effect/014/Parts01.png", 512, 256);
        WritePicture("adv/effect/014/Parts02.png", 500, 256);
    }
    // The flash alphas of the first 60 frames.
    std::vector<int> Flash(CLayerDrawEffectBase& e) {
        std::vector<int> out;
        for (int i = 0; i < 60; ++i) {
            auto rects = OfKind(Frame(e), "DrawRect2D");
            out.push_back(rects.empty() ? 0 : AlphaOf(rects[0]));
        }
        return out;
    }
    static CDataTag Args(std::initializer_list<int> values) {
        CDataTag tag;
        for (int v : values) tag.AddInt(v);
        return tag;
    }
};

// Direction 0 stands at x = 640; 1 is mirrored about y at x = 0; any other
// value is direction 0. Colour 1 takes the second picture.
TEST_F(Effect014, DirectionAndColour) {
    const struct {
        int direction, colour;
        float x;
        int width;
    } rows[] = {{0, 0, 640, 512}, {1, 0, 0, 512}, {5, 1, 640, 500}, {-1, 1, 640, 500}};
    for (const auto& row : rows) {
        CLayerDrawEffect014 e;
        e.Init(row.direction, row.colour);
        std::vector<qeltest::RecordedDraw> draws;
        for (int f = 0; f <= 3; ++f) draws = Frame(e);  // f = 3: cell 5 at 255
        ASSERT_EQ(draws.size(), 1u) << row.direction;
        EXPECT_EQ(WidthOf(draws[0]), row.width);
        EXPECT_NEAR(draws[0].world(3, 0), row.x - 0.5f, 1e-3) << row.direction;
        // Mirrored: the picture's x axis points to the left.
        EXPECT_EQ(draws[0].world(0, 0) < 0, row.direction == 1) << row.direction;
        EXPECT_EQ(AlphaOf(draws[0]), 255);
    }
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// An unknown colour is reported once; the effect has no picture and its
// white flash still runs, as when three arguments leave Init uncalled.
TEST_F(Effect014, NoPictureKeepsTheFlash) {
    CLayerDrawEffect014 plain;
    plain.Init(0, 0);
    const std::vector<int> expected = Flash(plain);
    EXPECT_EQ(expected[8], 48);
    EXPECT_EQ(expected[13], 255);

    CLayerDrawEffect014 grey;
    grey.Init(0, 2);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("指定した色はありません 2")), std::string::npos);
    EXPECT_EQ(Flash(grey), expected);
    EXPECT_TRUE(OfKind(driver->draws, "DrawPrimitiveUP").empty());

    auto held = LayerEffect::MakeEffect(14, Args({0, 0, 0}));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(boxes.Count(), 1);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(OfKind(Frame(*held), "DrawPrimitiveUP").empty());
    auto heldAgain = LayerEffect::MakeEffect(14, Args({1, 1, 1, 1}));
    EXPECT_EQ(Flash(*heldAgain), expected);
}

}  // namespace
