// Effects 002 and 003: tails along a path, and tails from three sides.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect002.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect003.h"

using namespace QelSDK;
using qeltest::RecordedDraw;

namespace {

// Drives effects 002 and 003 one frame at a time and checks which tails, rings and flashes each
// frame records. Tails and rings are both two-triangle strips, so the helpers separate them by
// world translation: zero for a tail, anything else for a ring. Flashes are recognised as
// DrawRect2D calls. The tests then compare cells, positions, alphas or counts with fixed tables.
class TailEffects : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        WriteMistPictures();
    }
    // Tails are drawn at the world origin; rings are placed quads.
    static bool IsTail(const RecordedDraw& d) {
        return d.world(3, 0) == 0.0f && d.world(3, 1) == 0.0f && d.world(3, 2) == 0.0f;
    }
    // The tail strips of a frame (two-triangle strips with the world at 0).
    static std::vector<const RecordedDraw*> Tails(const std::vector<RecordedDraw>& draws) {
        // The result points into draws, so a frame must be stored in a variable first; passing a
        // temporary would leave dangling pointers.
        std::vector<const RecordedDraw*> out;
        for (const auto& d : draws)
            if (d.kind == "DrawPrimitiveUP" && d.primitiveCount == 2 && IsTail(d))
                out.push_back(&d);
        return out;
    }
    // The cell a strip shows, from its top texel row in the 350-row picture.
    static int Cell(const RecordedDraw& d) {
        float top = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).v * 350.0f;
        // Cells are 25 rows high and sampled one row in: a top row of 76 gives (76 - 1) / 25 = 3.
        // Rounding absorbs the float error of v * 350.
        return static_cast<int>(std::lround((top - 1.0f) / 25.0f));
    }
    static int Flash(const std::vector<RecordedDraw>& draws) {
        for (const auto& d : draws)
            if (d.kind == "DrawRect2D") return static_cast<int>(d.Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color >> 24);
        // Zero stands for no flash, so a rectangle with alpha 0 counts as none too.
        return 0;
    }
    static int Rings(const std::vector<RecordedDraw>& draws) {
        int n = 0;
        for (const auto& d : draws)
            n += d.kind == "DrawPrimitiveUP" && d.primitiveCount == 2 && !IsTail(d);
        return n;
    }
};

using Effect002 = TailEffects;
using Effect003 = TailEffects;

TEST_F(Effect002, FirstTailShowsItsCellsThenGoes) {
    CLayerDrawEffect002 e;
    e.Init();
    // One entry per draw; cells 2, 8 and 10 are skipped, and the tenth draw must show no tail at x
    // = 564.
    const int cells[9] = {1, 3, 4, 5, 6, 7, 9, 11, 12};
    for (int draw = 1; draw <= 10; ++draw) {
        auto draws = Frame(e);
        auto tails = Tails(draws);
        // Stream 1 starts at frame 5: until then only stream 0 draws a tail.
        const RecordedDraw* first = nullptr;
        for (const RecordedDraw* t : tails)
            if (t->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).x == 564.0f) first = t;
        if (draw <= 9) {
            ASSERT_NE(first, nullptr) << draw;
            EXPECT_EQ(Cell(*first), cells[draw - 1]) << draw;
            EXPECT_FLOAT_EQ(first->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(2).z, -357.0f);
        } else {
            EXPECT_EQ(first, nullptr);
        }
    }
}

TEST_F(Effect002, FlashesAtTheirFrames) {
    CLayerDrawEffect002 e;
    e.Init();
    const int expected[27] = {0, 0, 0, 0, 0, 80, 80, 0, 0, 0, 0, 80, 80, 0,
                              0, 0, 0, 80, 80, 40, 40, 0, 0, 0, 0, 0, 0};
    // The table is indexed by frame and its entry 0 is unused. It ends at index 26, so frames 27
    // to 29 are expected to be dark without reading past it.
    for (int n = 1; n < 30; ++n) EXPECT_EQ(Flash(Frame(e)), n < 27 ? expected[n] : 0) << n;
}

struct ModeRow {
    int mode;
    int firstFrame;       // the counter seen by the first draw
    int ringFirst, ringLast;
    int lastFlash;        // the last frame with a flash
};

class Effect003Modes : public TailEffects, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(Effect003Modes, StartsAtItsOffsetAndShowsItsStreams) {
    const ModeRow r = GetParam();
    CLayerDrawEffect003 e;
    e.Init(r.mode);
    int lastFlash = 0;
    // Counting starts at the mode's own first frame, so n matches the effect's counter: mode 5
    // draws 20 times, for frames 21 to 40.
    for (int n = r.firstFrame; n <= 40; ++n) {
        auto draws = Frame(e);
        if (Flash(draws)) lastFlash = n;
        bool ring = Rings(draws) > 0;
        EXPECT_EQ(ring, n >= r.ringFirst && n <= r.ringLast) << "frame " << n;
    }
    EXPECT_EQ(lastFlash, r.lastFlash);
}

// Ring frames move with the starting offset, 6 to 8 becoming 16 to 18 and 26 to 28, but the last
// flash does not: 8, 16 and 29.
INSTANTIATE_TEST_SUITE_P(Effect003, Effect003Modes,
                         ::testing::Values(ModeRow{3, 1, 6, 8, 8}, ModeRow{4, 11, 16, 18, 16},
                                           ModeRow{5, 21, 26, 28, 29}));

// A mode outside 0-5 runs as mode 0.
TEST_F(Effect003, UnknownModeIsModeZero) {
    auto run = [this](int mode) {
        // Both runs start from the same seed, so random choices can't make their draw counts
        // differ.
        RandSeed(5);
        CLayerDrawEffect003 e;
        e.Init(mode);
        std::vector<std::size_t> counts;
        for (int i = 0; i < 40; ++i) counts.push_back(Frame(e).size());
        return counts;
    };
    EXPECT_EQ(run(9), run(0));
    EXPECT_EQ(run(-1), run(0));
}

TEST_F(Effect003, Mode4ShowsOnlyTheSecondStream) {
    CLayerDrawEffect003 e;
    e.Init(4);
    auto draws = Frame(e);
    auto tails = Tails(draws);
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_FLOAT_EQ(tails[0]->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).x, 120.0f);
    EXPECT_FLOAT_EQ(tails[0]->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(1).x, 240.0f);  // width 120
}

TEST_F(Effect003, Mode2SkipsTheFirstTwoStreams) {
    CLayerDrawEffect003 e;
    e.Init(2);
    for (int i = 0; i < 12; ++i) {
        auto draws = Frame(e);
        // Frames without tails pass; any tail that does appear must start at x = 640.
        for (const RecordedDraw* t : Tails(draws))
            EXPECT_FLOAT_EQ(t->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).x, 640.0f);
    }
}

}  // namespace
