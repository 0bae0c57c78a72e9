// Effects 025 to 029.
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect025.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect026.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect027.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect028.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect029.h"
#include "scene/adv/LayerEffect/LayerEffectTables.h"

using namespace QelSDK;
using qeltest::ReadPlaced;

namespace {

using Effect025 = qeltest::EffectFixture;
using Effect026 = qeltest::EffectFixture;
using Effect027 = qeltest::EffectFixture;
using Effect028 = qeltest::EffectFixture;
using Effect029 = qeltest::EffectFixture;

// From frame 64 the last draw is an opaque white screen, for good.
TEST_F(Effect025, EndsWhite) {
    WritePicture("adv/effect/025/parts01.png", 512, 512);
    CLayerDrawEffect025 e;
    e.Init();
    std::vector<qeltest::RecordedDraw> draws;
    for (int f = 1; f <= 60; ++f) {
        draws = Frame(e);
        for (const auto& d : draws) EXPECT_NE(d.kind, "DrawRect2D") << f;
    }
    for (int f = 61; f <= 100; ++f) draws = Frame(e);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().kind, "DrawRect2D");
    EXPECT_EQ(ReadPlaced(draws.back()).color, 0xFFFFFFFFu);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

// Piece 1 holds at (933, -223) for 38 frames, then rushes to (277, 147).
TEST_F(Effect025, PieceOneHoldsThenRushesIn) {
    WritePicture("adv/effect/025/parts01.png", 512, 512);
    CLayerDrawEffect025 e;
    e.Init();
    auto p = ReadPlaced(Frame(e))[0];
    EXPECT_EQ(p.x, 933);
    EXPECT_EQ(p.y, -223);
    for (int f = 2; f < 44; ++f) Frame(e);
    p = ReadPlaced(Frame(e))[0];
    EXPECT_NEAR(p.x, 277, 1e-3);
    EXPECT_NEAR(p.y, 147, 1e-3);
}

TEST_F(Effect025, Restore) {
    WritePicture("adv/effect/025/parts01.png", 512, 512);
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 25, {}, 62), 5u);
}

// A rhythm outside 0-2 draws nothing but still sets the mode by m (and
// leaves it set); m outside 0-1 leaves the mode as it was.
TEST_F(Effect026, UnknownRhythmOnlySetsTheMode) {
    WritePicture("adv/effect/026/parts30.png", 512, 512);
    struct Case {
        int a, m, before, after;
    } cases[] = {{3, 1, 0, 1}, {3, 0, 1, 0}, {-1, 1, 0, 1}, {3, 5, 1, 1}};
    for (const Case& c : cases) {
        CLayerDrawEffect026 e;
        e.Init(c.a, 0, c.m);
        EXPECT_EQ(e.GetCellCount(), 0);
        device.SetBlendMode(c.before);
        for (int f = 0; f < 30; ++f) EXPECT_TRUE(Frame(e).empty());
        EXPECT_EQ(device.GetBlendMode(), c.after) << c.a << " " << c.m;
    }
}

// Rhythm 0: C3 first (at once), the flash from frame 5; every cell fills
// the screen from the top-left corner.
TEST_F(Effect026, CellsFlashInTurnThenTheFlash) {
    WritePicture("adv/effect/026/parts00.png", 512, 512);
    CLayerDrawEffect026 e;
    e.Init(0, 0, 1);
    auto first = ReadPlaced(Frame(e));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].left, 230);
    EXPECT_EQ(first[0].top, 171);
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[0].y, 480);
    int flashes = 0;
    for (int f = 2; f <= 40; ++f)
        for (const auto& d : Frame(e)) flashes += d.kind == "DrawRect2D";
    EXPECT_EQ(flashes, 5);  // frames 5-9 of (0, 4) (255, 2) (0, 4)
    EXPECT_EQ(device.GetBlendMode(), 1);
}

TEST_F(Effect026, Restore) {
    for (int a = 0; a < 3; ++a) {
        char name[64];
        std::snprintf(name, sizeof name, "adv/effect/026/parts%d0.png", a);
        WritePicture(name, 512, 512);
        for (int m : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 26, {a, 0, m}, 9);
    }
}

// The mesh layer sets its alpha into every vertex and scales by G; the
// Draw ends in the mode its last drawn layer set.
TEST_F(Effect027, MeshCarriesItsLayersAlpha) {
    WritePicture("adv/effect/027/parts01.png", 512, 512);
    WritePicture("adv/effect/027/parts02.png", 640, 480);
    CLayerDrawEffect027 e;
    e.Init();
    const auto draws = Frame(e);
    const qeltest::RecordedDraw* mesh = nullptr;
    for (const auto& d : draws)
        if (d.primitiveCount == 10) mesh = &d;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->VertexCount(), 30);
    EXPECT_EQ(mesh->Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(7).color >> 24, 255u);
    EXPECT_EQ(device.GetBlendMode(), 0);  // the square (mode 0) is drawn last
    for (int f = 2; f <= 27; ++f) Frame(e);
    EXPECT_EQ(device.GetBlendMode(), 1);  // layer 8 (mode 1) is drawn last
}

// Without P1 the mesh is not drawn: its coordinates are fractions of P1.
TEST_F(Effect027, MissingPictureDrawsOnlyTheSquare) {
    CLayerDrawEffect027 e;
    e.Init();
    const auto draws = Frame(e);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, "DrawRect2D");
}

TEST_F(Effect027, Restore) {
    WritePicture("adv/effect/027/parts01.png", 512, 512);
    WritePicture("adv/effect/027/parts02.png", 640, 480);
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 27, {}, 26), 4u);
}

// Two layers share the tracks: each Update steps them once more; a second
// Init restarts them.
TEST_F(Effect028, TwoLayersStepTheSharedTracksTwice) {
    CLayerDrawEffect028 a, b;
    a.Init();
    b.Init();
    auto& t = LayerEffect::GetEffect028Tracks();
    for (int f = 0; f < 11; ++f) {
        a.Update();
        b.Update();
    }
    EXPECT_EQ(t.bytes[8].GetValue(), 255 * 10 / 24);  // 22 steps: (0, 12) then 10 of (255, 24)
    CLayerDrawEffect028 c;
    c.Init();
    EXPECT_EQ(t.bytes[8].GetValue(), 0);
    EXPECT_EQ(t.bytes[0].GetValue(), 255);
}

TEST_F(Effect028, EndsWithNothingDrawn) {
    WritePicture("adv/effect/028/parts01.png", 512, 512);
    WritePicture("adv/effect/028/parts02.png", 640, 480);
    CLayerDrawEffect028 e;
    e.Init();
    std::vector<qeltest::RecordedDraw> draws;
    for (int f = 1; f <= 104; ++f) draws = Frame(e);
    EXPECT_TRUE(draws.empty());
}

TEST_F(Effect028, Restore) {
    WritePicture("adv/effect/028/parts01.png", 512, 512);
    WritePicture("adv/effect/028/parts02.png", 640, 480);
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 28, {}, 26), 4u);
}

// Five streaks on the first update; each lives five updates; waves on
// counters 0, 5 and 10 of every 17.
TEST_F(Effect029, WavesOfFiveOnTheirCounters) {
    CLayerDrawEffect029 e;
    e.Init(0);
    e.Update();
    EXPECT_EQ(e.GetStreaks().size(), 5u);
    std::vector<int> sizes;
    for (int u = 2; u <= 17; ++u) {
        e.Update();
        sizes.push_back(static_cast<int>(e.GetStreaks().size()));
    }
    // A wave is moved by five updates and removed on the sixth, as the next
    // wave comes: ten streaks on the updates where two waves meet, none
    // between the last wave of a cycle and the first of the next.
    EXPECT_EQ(sizes, (std::vector<int>{5, 5, 5, 5, 10, 5, 5, 5, 5, 10, 5, 5, 5, 5, 5, 0}));
    // Streaks made on an update still have their count at 0.
    CLayerDrawEffect029 f;
    f.Init(1);
    std::vector<int> counters;
    for (int u = 0; u < 34; ++u) {
        const int before = f.GetFrame();
        f.Update();
        int made = 0;
        for (const auto& s : f.GetStreaks()) made += s.x.elapsed == 0;
        if (made > 0) {
            EXPECT_EQ(made, 5);
            counters.push_back(before);
        }
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 5, 10, 0, 5, 10}));
}

TEST_F(Effect029, PicturesAndAMissingOne) {
    WritePicture("adv/effect/029/parts01.png", 256, 160);
    WritePicture("adv/effect/029/parts02.png", 256, 160);
    for (int picture : {0, 1}) {
        CLayerDrawEffect029 e;
        e.Init(picture);
        EXPECT_EQ(Frame(e).size(), 6u) << picture;  // background and five streaks
    }
    CLayerDrawEffect029 none;
    none.Init(2);
    EXPECT_TRUE(Frame(none).empty());
}

TEST_F(Effect029, Restore) {
    WritePicture("adv/effect/029/parts01.png", 256, 160);
    WritePicture("adv/effect/029/parts02.png", 256, 160);
    for (int picture : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 29, {picture}, 23);
}

}  // namespace
