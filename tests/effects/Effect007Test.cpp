// Effect 007: the ribbon tail.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CLayerDrawEffect.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect007.h"

using namespace QelSDK;

namespace {

class Effect007 : public qeltest::EffectFixture {
protected:
    // Overriding hides the fixture's own SetUp, so it has to be called by hand, before the
    // pictures are written.
    void SetUp() override {
        EffectFixture::SetUp();
        WriteMistPictures();
    }
    // The cell of the last draw, from its top row (cells 25 rows apart, rows 4-21).
    int Cell() const {
        // Call this only after a frame that drew something, as back() on an empty list is
        // undefined. Example: v = 54/350 gives a top of 54, and (54 - 4) / 25 is cell 2; rounding
        // absorbs the float error.
        float top = driver->draws.back().Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).v * 350.0f;
        return static_cast<int>(std::lround((top - 4.0f) / 25.0f));
    }
};

// Frames 26: cell 0 once, cells 1-12 twice each, nothing from the 26th draw.
TEST_F(Effect007, CellsRunOnceOverTheFrames) {
    CLayerDrawEffect007 e;
    e.Init(0, 26);
    for (int draw = 1; draw <= 30; ++draw) {
        auto draws = Frame(e);
        if (draw < 26) {
            // Asserted, not expected, because Cell() reads the last draw.
            ASSERT_EQ(draws.size(), 1u) << draw;
            // Thirteen cells over 26 frames: 13 x draw / 26 is draw / 2, so draw 1 shows cell 0
            // and draws 24 and 25 show cell 12.
            EXPECT_EQ(Cell(), draw / 2) << draw;
        } else {
            EXPECT_TRUE(draws.empty()) << draw;
        }
    }
}

struct ShapeRow {
    int shape, frames;
    // Ribbon size right after Init, checked even in the rows that draw nothing.
    std::size_t vertices;
    bool draws;
};

class Effect007Shapes : public Effect007, public ::testing::WithParamInterface<ShapeRow> {};

TEST_P(Effect007Shapes, RibbonOfItsShape) {
    const ShapeRow r = GetParam();
    CLayerDrawEffect007 e;
    e.Init(r.shape, r.frames);
    EXPECT_EQ(e.Ribbon().size(), r.vertices);
    auto draws = Frame(e);
    ASSERT_EQ(draws.size(), r.draws ? 1u : 0u);
    if (r.draws) {
        EXPECT_EQ(draws[0].type, PRIMITIVETYPE_TRIANGLESTRIP);
        // A strip of n vertices holds n - 2 triangles, 120 for 122 vertices.
        EXPECT_EQ(draws[0].primitiveCount, static_cast<int>(r.vertices) - 2);
    }
}

// An unknown shape leaves the ribbon empty, while a frame count of 0 or less still builds all 122
// vertices and only suppresses the draw.
INSTANTIATE_TEST_SUITE_P(Effect007, Effect007Shapes,
                         ::testing::Values(ShapeRow{0, 20, 122, true}, ShapeRow{1, 20, 122, true},
                                           ShapeRow{2, 20, 122, true}, ShapeRow{3, 20, 200, true},
                                           ShapeRow{4, 20, 200, true}, ShapeRow{7, 20, 0, false},
                                           ShapeRow{-1, 20, 0, false}, ShapeRow{0, 0, 122, false},
                                           ShapeRow{0, -5, 122, false}));

// Shape 3 follows its path: the first pair starts at the first key, 10 apart.
TEST_F(Effect007, PathShapeStartsAtItsFirstKey) {
    CLayerDrawEffect007 e;
    e.Init(3, 20);
    const auto& r = e.Ribbon();
    EXPECT_NEAR(r[0].x, 576.0f, 1e-3);
    EXPECT_NEAR(r[0].y, 470.0f, 1e-3);
    EXPECT_NEAR(r[0].z, 229.0f, 1e-3);
    EXPECT_FLOAT_EQ(r[1].x - r[0].x, 10.0f);
    EXPECT_FLOAT_EQ(r[0].u, 1.0f);
    // 0.05 x 19.8 is 0.99, so u has run from 1 down to 0.01 at the last vertex.
    EXPECT_NEAR(r.back().u, 1.0f - 0.05f * 19.8f, 1e-5);
}

TEST_F(Effect007, FactoryArguments) {
    CLayerDrawEffect host;
    CDataTag one;
    one.AddInt(0);
    host.CreateLayerEffect(7, one);  // (a0, 20): 20 draws
    ASSERT_NE(host.GetEffect(), nullptr);
    int drawn = 0;
    // Runs past the 20 frames so that a late or repeated draw would raise the count.
    for (int i = 0; i < 30; ++i) {
        host.Update();
        driver->draws.clear();
        host.Draw(ERASEFADE(), LAYERDRAWSTATE(), device, 0);
        drawn += !driver->draws.empty();
    }
    EXPECT_EQ(drawn, 19);  // counts 1-19 of 20
    // The host still holds the effect made above, so the null below also shows that a failed
    // creation drops the previous one.
    host.CreateLayerEffect(7, CDataTag());
    EXPECT_EQ(host.GetEffect(), nullptr);
    EXPECT_NE(boxes.LastText().find(SJIS("引数が足りません 3個必要です EffectNo=7")),
              std::string::npos);
}

TEST_F(Effect007, MissingPictureDrawsNothing) {
    qeltest::ScratchDir empty;
    CLayerDrawEffect007 e;
    // Shape 1 with 20 frames does draw in the table above, so the empty frames here come from the
    // missing picture.
    e.Init(1, 20);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame(e).empty());
}

}  // namespace
