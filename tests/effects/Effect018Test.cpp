// Effect 018: panels, a white flash, and a black screen that stays.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect018.h"

using namespace QelSDK;

namespace {

using Effect018 = qeltest::EffectFixture;

// The screen rectangles by frame index: white while the flash table runs,
// black rising from f = 31 and opaque from f = 40 on, for good.
TEST_F(Effect018, EndsOnAnOpaqueBlackScreen) {
    CLayerDrawEffect018 e;
    e.Init();
    std::vector<std::uint32_t> last;
    for (int f = 0; f < 100; ++f) {
        auto draws = Frame(e);
        last.clear();
        for (const auto& d : draws) last.push_back(d.Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color);
        if (f == 16) {
            ASSERT_EQ(last.size(), 1u);
            EXPECT_EQ(last[0], 0x7FFFFFFFu);  // the flash rising (table 8 from 14)
        }
        if (f == 18) {
            ASSERT_EQ(last.size(), 1u);
            EXPECT_EQ(last[0], 0xFFFFFFFFu);  // at its peak
        }
        if (f == 30) {
            EXPECT_TRUE(last.empty());
        }
        if (f == 35) {
            ASSERT_EQ(last.size(), 1u);
            EXPECT_EQ(last[0], 0x7F000000u);
        }
    }
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], 0xFF000000u);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect018, PanelsFollowTheirTables) {
    WritePicture("adv/effect/018/parts01.png", 512, 512);
    CLayerDrawEffect018 e;
    e.Init();
    auto first = Frame(e);  // f = 0: the base cell alone
    EXPECT_EQ(first.size(), 1u);
    for (int i = 0; i < 99; ++i) Frame(e);
    auto late = Frame(e);  // base cell and the black screen
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[1].kind, "DrawRect2D");
}

}  // namespace
