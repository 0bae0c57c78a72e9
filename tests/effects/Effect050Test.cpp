// Effects 050, 051 and 053: the face close-up, the flame scene, the rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../../tools/DemoEffectPictures.h"
#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect050.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect051.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect053.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect056.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

using Effect050 = qeltest::EffectFixture;
using Effect051 = qeltest::EffectFixture;
using Effect053 = qeltest::EffectFixture;
using Effect056 = qeltest::EffectFixture;

// Background and face every frame; the bar from frame 72 on (its length
// is 0 for 71 frames); the flame bars from 95 on, skipping the frames
// whose cell entry is -1; the face cell changes at 95 and 232.
TEST_F(Effect050, BarFlamesAndFaceCells) {
    WritePicture("adv/effect/050/face.png", 512, 512);
    WritePicture("adv/effect/050/Parts01.png", 416, 448);
    WritePicture("adv/effect/050/Parts02.png", 340, 510);
    CLayerDrawEffect050 e;
    e.Init();
    const int kFlameCells[8] = {-1, 0, 1, 2, -1, 3, 4, -1};
    for (int c = 1; c <= 300; ++c) {
        auto draws = Frame(e);
        const bool bar = e.BarLength() > 0;
        EXPECT_EQ(bar, c >= 72) << c;
        int flames = 0, bars = 0;
        float faceScale = 0;
        for (const auto& d : draws) {
            if (WidthOf(d) == 340) ++flames;
            if (WidthOf(d) == 416 && std::fabs(d.world(0, 1)) > 1e-3f) ++bars;  // turned 31 degrees
            if (WidthOf(d) == 512) faceScale = d.world(0, 0);
        }
        EXPECT_EQ(bars, bar ? 1 : 0) << c;
        EXPECT_EQ(flames, c > 94 && kFlameCells[(c / 2) % 8] != -1 ? 1 : 0) << c;
        EXPECT_NEAR(faceScale, c <= 94 ? 1.14f : 2.28f, 1e-4) << c;
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// The glow loops between 12 and 58; the eight-frame animation takes 4
// frames a cell and wraps every 32.
TEST_F(Effect051, GlowAndAnimationLoop) {
    CLayerDrawEffect051 e;
    e.Init();
    std::vector<int> glow, cells;
    for (int i = 0; i < 70; ++i) {
        e.Update();
        glow.push_back(e.Glow());
        cells.push_back(e.AnimationFrame());
    }
    EXPECT_EQ(*std::max_element(glow.begin(), glow.end()), 58);
    EXPECT_EQ(*std::min_element(glow.begin(), glow.end()), 12);
    EXPECT_EQ(cells[3], 1);   // elapsed 4
    EXPECT_EQ(cells[30], 7);  // elapsed 31
    EXPECT_EQ(cells[31], 0);  // wrapped
    EXPECT_EQ(cells[63], 0);
    auto rects = OfKind(Frame(e), "DrawRect2D");
    ASSERT_EQ(rects.size(), 1u);  // the orange top gradient
    EXPECT_EQ(rects[0].Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color, 0xFF926900u);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// Ring 2 is full at frame 20 and fades over 52 frames while growing to
// 10.78; nothing is drawn after frame 84.
TEST_F(Effect053, RingTwoAndTheEnd) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/053/"), 0);
    CLayerDrawEffect053 e;
    e.Init();
    std::size_t lastDrawn = 0;
    for (int c = 1; c <= 120; ++c) {
        auto draws = Frame(e);
        if (c == 20) {
            EXPECT_EQ(e.Ring2Alpha(), 255);
        }
        if (c == 72) {
            EXPECT_EQ(e.Ring2Alpha(), 0);
            EXPECT_NEAR(e.Ring2Size(), 10.78f, 1e-4);
        }
        if (!draws.empty()) lastDrawn = static_cast<std::size_t>(c);
    }
    EXPECT_LE(lastDrawn, 84u);
    EXPECT_GT(lastDrawn, 70u);
    EXPECT_EQ(boxes.Count(), 0);
}

// Each of the eight pictures shows for 8 frames at the point, looping
// every 64; made only with two arguments (4 reported with one).
TEST_F(Effect056, EachPictureEightFramesAtThePoint) {
    ASSERT_EQ(demo::SaveEffectPictures("adv/effect/056/"), 0);
    CDataTag one;
    one.AddInt(100);
    EXPECT_EQ(LayerEffect::MakeEffect(56, one), nullptr);
    EXPECT_NE(boxes.LastText().find("4"), std::string::npos);
    CDataTag two;
    two.AddInt(100);
    two.AddInt(200);
    auto e = LayerEffect::MakeEffect(56, two);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(boxes.Count(), 1);
    for (int u = 1; u <= 130; ++u) {
        auto draws = Frame(*e);
        ASSERT_EQ(draws.size(), 1u) << u;
        EXPECT_EQ(static_cast<CLayerDrawEffect056&>(*e).Picture(), (u % 64) / 8) << u;
        EXPECT_NEAR(draws[0].world(3, 0), 100 - 0.5f, 1e-3);
        EXPECT_NEAR(draws[0].world(3, 1), 200 + 0.5f, 1e-3);
    }
}

}  // namespace
