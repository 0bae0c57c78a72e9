// Effect 004: background, scrolling bands, shaking sprite groups.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect004.h"

using namespace QelSDK;

namespace {

class Effect004 : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        WritePicture("adv/effect/004/parts01.png", 512, 256);
        WritePicture("adv/effect/004/parts02.png", 320, 240);
    }
};

// The counts 3, 4, 5, 0, 1, 2 of Init become 4, 5, 0, 1, 2, 3 in the
// first update; each later frame jumps every band 192 to the left.
TEST_F(Effect004, BandsJumpLeftEveryFrame) {
    CLayerDrawEffect004 e;
    e.Init();
    const float first[6] = {-128, -320, 640, 448, 256, 64};
    const float ys[6] = {490, 74, 360, 186, 430, 333};
    for (int frame = 0; frame < 7; ++frame) {
        auto draws = Frame(e);
        ASSERT_EQ(draws.size(), 7u);  // background and six bands; no sprite files
        for (int b = 0; b < 6; ++b) {
            int count = (static_cast<int>((640 - first[b]) / 192) + frame) % 6;
            EXPECT_FLOAT_EQ(draws[1 + b].world(3, 0), 640.0f - 192.0f * count - 0.5f)
                << "band " << b << " frame " << frame;
            EXPECT_FLOAT_EQ(draws[1 + b].world(3, 1), ys[b] + 0.5f);
        }
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// The background is scaled to the whole screen from (0, 480) downwards.
TEST_F(Effect004, BackgroundCoversTheScreen) {
    CLayerDrawEffect004 e;
    e.Init();
    auto draws = Frame(e);
    ASSERT_FALSE(draws.empty());
    const auto& bg = draws[0];
    D3DXVECTOR3 corners[2];
    for (int i = 0; i < 2; ++i) {
        const auto& v = bg.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(i == 0 ? 0 : bg.VertexCount() - 1);
        D3DXVECTOR3 p{v.x, v.y, v.z};
        D3DXVec3TransformCoord(&corners[i], &p, &bg.world);
    }
    EXPECT_NEAR(std::min(corners[0].x, corners[1].x), -0.5f, 1e-3);
    EXPECT_NEAR(std::max(corners[0].x, corners[1].x), 639.5f, 1e-3);
    EXPECT_NEAR(std::max(corners[0].y, corners[1].y), 480.5f, 1e-3);
    EXPECT_NEAR(std::min(corners[0].y, corners[1].y), 0.5f, 1e-3);
}

TEST_F(Effect004, MissingFilesDrawNothingAndReportNothing) {
    qeltest::ScratchDir empty;
    CLayerDrawEffect004 e;
    e.Init();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame(e).empty());
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
