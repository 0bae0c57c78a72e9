// Effect 001: tail, ring, mist and flash of one side.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect001.h"

using namespace QelSDK;
using qeltest::RecordedDraw;

namespace {

// Runs effect 001 frame by frame against a recording device and judges it by the draws it issued.
// Run collects the draws of each frame, and Find picks one by kind and triangle count, since the
// parts of the effect are told apart by nothing else. Index 0 of the collected frames is frame 1,
// hence the n - 1 in the tests.
class Effect001 : public qeltest::EffectFixture {
protected:
    void SetUp() override {
        EffectFixture::SetUp();
        WriteMistPictures();
    }
    // The draws of each of the first `frames` frames.
    std::vector<std::vector<RecordedDraw>> Run(int side, int frames) {
        CLayerDrawEffect001 e;
        e.Init(side);
        std::vector<std::vector<RecordedDraw>> all;
        for (int i = 0; i < frames; ++i) all.push_back(Frame(e));
        return all;
    }
    static const RecordedDraw* Find(const std::vector<RecordedDraw>& draws, const char* kind,
                                    int triangles = -1) {
        // The first match wins, and a negative triangle count accepts any. The pointer refers into
        // draws, so the caller must keep that vector alive.
        for (const auto& d : draws)
            if (d.kind == kind && (triangles < 0 || d.primitiveCount == triangles)) return &d;
        return nullptr;
    }
};

struct SideRow {
    int side;
    float tailNearX;
    float ringX;
    float mistX;
};

class Effect001Sides : public Effect001, public ::testing::WithParamInterface<SideRow> {};

TEST_P(Effect001Sides, TailRingAndMistSitOnTheirSide) {
    const SideRow r = GetParam();
    auto frames = Run(r.side, 30);
    // Frame 1 (the first draw): the tail strip ends at the near point.
    const RecordedDraw* tail = Find(frames[0], "DrawPrimitiveUP", 2);
    ASSERT_NE(tail, nullptr);
    EXPECT_FLOAT_EQ(tail->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(2).x, r.tailNearX);
    EXPECT_FLOAT_EQ(tail->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(2).y, 470.0f);
    EXPECT_FLOAT_EQ(tail->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).z, -412.45f);
    // The ring on frames 12-17 only, placed at its corner.
    int ringFrames = 0;
    for (int n = 1; n <= 30; ++n) {
        for (const auto& d : frames[n - 1]) {
            // Rings are recognised by their world translation: the corner moved by half a pixel,
            // -0.5 in x and +0.5 in y.
            if (d.kind == "DrawPrimitiveUP" && d.world(3, 1) == -32.0f + 0.5f &&
                d.world(3, 0) == r.ringX - 0.5f) {
                ++ringFrames;
                EXPECT_GE(n, 12);
                EXPECT_LE(n, 17);
            }
        }
    }
    EXPECT_EQ(ringFrames, 6);
    // Mist from frame 13, thrown from (mistX, -60): the streaks start there.
    EXPECT_EQ(Find(frames[11], "DrawPrimitiveUP", 6), nullptr);
    const RecordedDraw* mist = Find(frames[12], "DrawPrimitiveUP", 6);
    ASSERT_NE(mist, nullptr);
    const auto& head = mist->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(6);
    // The tolerance is 366 pixels, wide enough for a scattered streak but less than the 640
    // between the two sides' starting points.
    EXPECT_NEAR(head.x, r.mistX, 6 * 61.0);
    EXPECT_GT(head.y, -60.0f);
}

// Side 7 expects the same values as side 0, so a side other than 0 or 1 must not break the effect.
INSTANTIATE_TEST_SUITE_P(Effect001, Effect001Sides,
                         ::testing::Values(SideRow{0, 640, 40, 0}, SideRow{1, 0, 600, 640},
                                           SideRow{7, 640, 40, 0}));

TEST_F(Effect001, FlashAlphasOnFrames13To20) {
    auto frames = Run(0, 26);
    const unsigned expected[8] = {40, 56, 80, 80, 56, 56, 40, 40};
    for (int n = 1; n <= 26; ++n) {
        const RecordedDraw* flash = Find(frames[n - 1], "DrawRect2D");
        if (n >= 13 && n <= 20) {
            ASSERT_NE(flash, nullptr) << n;
            // The top byte of the colour is alpha. Frame 15 reads expected[2], which is 80.
            EXPECT_EQ(flash->Vertex<VERTEX_XYZRHW_DIFFUSE>(0).color >> 24, expected[n - 13]) << n;
        } else {
            EXPECT_EQ(flash, nullptr) << n;
        }
    }
}

// Once the mist is spent, nothing visible remains (every streak at alpha 0).
TEST_F(Effect001, ShowsNothingOnceSpent) {
    auto frames = Run(0, 60);
    for (const auto& d : frames.back()) {
        ASSERT_EQ(d.kind, "DrawPrimitiveUP");
        EXPECT_EQ(d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).color >> 24, 0u);
    }
    // The effect must leave the device's blend mode at 0 for whatever is drawn next.
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(Effect001, MissingPicturesDrawNothingFromThem) {
    qeltest::ScratchDir empty;
    CLayerDrawEffect001 e;
    e.Init(0);
    // Only the flash may remain, as a plain rectangle that needs no picture.
    for (int i = 0; i < 30; ++i)
        for (const auto& d : Frame(e)) EXPECT_EQ(d.kind, "DrawRect2D");
}

}  // namespace
