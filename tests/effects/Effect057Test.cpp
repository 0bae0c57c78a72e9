// Effect 057: the eleven light pillars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/DemoEffectPictures.h"
#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect057.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;

namespace {

class Effect057 : public qeltest::EffectFixture {
protected:
    void WritePicture() { ASSERT_EQ(demo::SaveEffectPictures("adv/effect/057/"), 0); }
    CLayerDrawEffect057& Made() {
        effect_ = LayerEffect::MakeEffect(57, CDataTag{});
        EXPECT_NE(effect_, nullptr);
        EXPECT_EQ(boxes.Count(), 0);
        return static_cast<CLayerDrawEffect057&>(*effect_);
    }
    // One frame; the depth-write switches and draws it asked for, in order.
    std::vector<std::string> FrameCalls(CLayerDrawEffectBase& e) {
        e.Update();
        driver->draws.clear();
        driver->ClearCalls();
        e.Draw(device);
        std::vector<std::string> calls = driver->Filter({"SetZWriteEnable", "DrawPrimitiveUP"});
        for (std::string& c : calls)
            if (c.rfind("DrawPrimitiveUP", 0) == 0) c = "draw";
        return calls;
    }
    // Corner i of a recorded quad, moved by the world matrix of its draw.
    static D3DXVECTOR3 WorldCorner(const qeltest::RecordedDraw& d, int i) {
        const auto& v = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(i);
        const D3DXMATRIX& m = d.world;
        return {v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0),
                v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1),
                v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2)};
    }
    std::shared_ptr<CLayerDrawEffectBase> effect_;
};

// The slides run out after 45 updates; update 46 enters the drop phase,
// 47 starts the drop (still at 0), which moves from 48 and reaches -1500
// on 77. The phase never goes back. Every frame switches depth writing on
// before the eleven pillars and off after them.
TEST_F(Effect057, DropPhaseAfterTheSlidesRunOutAndNeverReturns) {
    WritePicture();
    CLayerDrawEffect057& e = Made();
    struct Expected {
        int update, phase;
        float slide0, slide4, drop;
    };
    const Expected kSteps[] = {{1, 0, 29.3333f, -29.3333f, 0},
                               {44, 0, 0.6667f, -0.6667f, 0},
                               {45, 0, 0, 0, 0},
                               {46, 1, 0, 0, 0},
                               {47, 2, 0, 0, 0},
                               {48, 2, 0, 0, -50},
                               {62, 2, 0, 0, -750},
                               {77, 2, 0, 0, -1500},
                               {400, 2, 0, 0, -1500}};
    std::vector<std::string> frame(1, "SetZWriteEnable(true)");
    frame.insert(frame.end(), CLayerDrawEffect057::kPillars, "draw");
    frame.push_back("SetZWriteEnable(false)");
    const Expected* next = kSteps;
    int lastPhase = 0;
    for (int u = 1; u <= 400; ++u) {
        ASSERT_EQ(FrameCalls(e), frame) << u;
        EXPECT_GE(e.Phase(), lastPhase) << u;
        lastPhase = e.Phase();
        if (u != next->update) continue;
        EXPECT_EQ(e.Phase(), next->phase) << u;
        EXPECT_NEAR(e.Slide(0), next->slide0, 1e-3) << u;
        EXPECT_NEAR(e.Slide(4), next->slide4, 1e-3) << u;
        EXPECT_NEAR(e.Slide(10), next->slide4, 1e-3) << u;
        EXPECT_NEAR(e.Drop(), next->drop, 1e-3) << u;
        ++next;
    }
    EXPECT_EQ(next, std::end(kSteps));
}

// Each pillar is placed at its point, turned about y, z and x (about the
// world's origin) and then moved along x by its slide; the quad is the
// cell (0, 0, 50, 255) hanging from its origin (25, 0), opaque. Once
// dropped, every corner of every pillar lies behind the eye.
TEST_F(Effect057, PillarsPlacedTurnedSlidThenOutOfSight) {
    WritePicture();
    CLayerDrawEffect057& e = Made();
    auto first = Frame(e);
    ASSERT_EQ(first.size(), 11u);
    for (int u = 2; u <= 46; ++u) Frame(e);
    auto placed = Frame(e);  // update 47: slid in, not dropped yet
    ASSERT_EQ(placed.size(), 11u);
    struct Origin {
        int pillar;
        float x, y, z;
    };
    // The pillar's origin point in the world, worked out by hand from the
    // table (slide 0, no drop).
    for (const Origin& o :
         {Origin{0, 1097.10f, -82.31f, 766.76f}, Origin{10, 32.04f, 461.42f, 256.80f}}) {
        const auto& d = placed[o.pillar];
        EXPECT_NEAR(d.world(3, 0), o.x, 0.05) << o.pillar;
        EXPECT_NEAR(d.world(3, 1), o.y, 0.05) << o.pillar;
        EXPECT_NEAR(d.world(3, 2), o.z, 0.05) << o.pillar;
        // The first frame's slide moved it along the world's x only.
        EXPECT_NEAR(first[o.pillar].world(3, 0) - d.world(3, 0), o.pillar == 0 ? 29.333f : -29.333f,
                    1e-2);
        EXPECT_NEAR(first[o.pillar].world(3, 1), d.world(3, 1), 1e-3);
    }
    for (const auto& d : placed) {
        const qeltest::Placed p = qeltest::ReadPlaced(d);
        EXPECT_TRUE(p.textured);
        EXPECT_EQ(p.left, 0);
        EXPECT_EQ(p.top, 0);
        EXPECT_EQ(p.right, 50);
        EXPECT_EQ(p.bottom, 255);
        EXPECT_EQ(p.color, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).x, -25);
        EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).y, 0);
        EXPECT_FLOAT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(3).y, -255);
    }
    for (int u = 48; u <= 77; ++u) Frame(e);
    const float eyeZ = camera.GetEye().z;
    for (int u = 78; u <= 80; ++u) {
        auto dropped = Frame(e);
        ASSERT_EQ(dropped.size(), 11u);
        EXPECT_NEAR(dropped[0].world(3, 0), 280.14f, 0.05);
        EXPECT_NEAR(dropped[10].world(3, 2), -1046.45f, 0.05);
        for (std::size_t i = 0; i < dropped.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(WorldCorner(dropped[i], k).z, eyeZ) << i << " " << k;
    }
}

// Without its picture the effect neither draws nor touches depth writing.
TEST_F(Effect057, WithoutItsPictureNothingHappens) {
    CLayerDrawEffect057& e = Made();
    for (int u = 1; u <= 80; ++u) EXPECT_TRUE(FrameCalls(e).empty()) << u;
    EXPECT_EQ(e.Phase(), 2);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Effect057, Restore) {
    WritePicture();
    for (int updates : {1, 30, 46, 47, 60, 90})
        EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 57, {}, updates), 11u) << updates;
}

}  // namespace
