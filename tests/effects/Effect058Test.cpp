// Effects 058 and 059: the character that bursts into pieces and the
// turning light ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect058.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect059.h"
#include "scene/adv/LayerEffect/LayerEffectFactory.h"

using namespace QelSDK;
using qeltest::EffectArgs;
using qeltest::ReadPlaced;
using qeltest::RecordedDraw;

namespace {

// Plays effects 58 and 59 one frame at a time against a recording driver and checks what they
// draw. Each test that needs pictures writes them into the test directory first, because Init or
// the factory call loads them; Frame then advances the effect by one update and returns that
// frame's draws. The 58 tests follow the picture from grid to flying pieces, the 59 tests the
// placement by arguments and the looping tracks.
class Effect058 : public qeltest::EffectFixture {
protected:
    // The character with a given alpha everywhere, and its mask.
    void WriteCharacter(int width, int height, std::uint8_t alpha) {
        demo::Canvas c(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) c.Set(x, y, {200, 100, 50, alpha});
        auto image = c.ToImage();
        ASSERT_TRUE(image && image->Save("picture.tmp") == 0);
        // The image was saved under a bare name but is moved from dir.Path(), so the working
        // directory must be the test directory. The file written here is replaced by the rename,
        // which overwrites a file but creates no folders.
        dir.WriteFile("adv/effect/058/chara.png", "");
        std::filesystem::rename(dir.Path() / "picture.tmp",
                                dir.Path() / "adv/effect/058/chara.png");
        WritePicture("adv/effect/058/mask.png", 640, 480);
    }
};
using Effect059 = qeltest::EffectFixture;

TEST_F(Effect058, GridOfWholeCells) {
    // Cells are 8 pixels square: 644 / 8 gives 80 columns with 4 pixels over, 483 / 8 gives 60
    // rows with 3 over. The grid size comes from the picture's size alone, so a picture without
    // alpha still has 80 x 60 cells but no pieces.
    const struct {
        int width, height;
        std::uint8_t alpha;
        int columns, rows;
        std::size_t pieces;
    } cases[] = {
        {644, 483, 255, 80, 60, 4800},  // the partial column and row are left out
        {640, 480, 0, 80, 60, 0},       // no alpha: no pieces
        {7, 7, 255, 0, 0, 0},           // no whole cell
    };
    for (const auto& c : cases) {
        WriteCharacter(c.width, c.height, c.alpha);
        CLayerDrawEffect058 e;
        EXPECT_EQ(e.Init(), 0);
        EXPECT_EQ(e.GetColumns(), c.columns) << c.width;
        EXPECT_EQ(e.GetRows(), c.rows) << c.width;
        EXPECT_EQ(e.GetPieces().size(), c.pieces) << c.width;
    }
}

TEST_F(Effect058, MissingPictureIsLogged) {
    qeltest::LogCapture log;
    CLayerDrawEffect058 e;
    EXPECT_EQ(e.Init(), 1);
    char text[160];
    // The log spells the path with backslashes, so the expected text must too, or Count finds
    // nothing.
    std::snprintf(text, sizeof text, SJIS("%s のファイルが見つかりませんでした"),
                  "adv\\effect\\058\\chara.png");
    EXPECT_EQ(log.Count(text), 3);  // both texture loads, then the read for the pieces
    EXPECT_TRUE(e.GetPieces().empty());
    // Runs past update 180, by which a loaded effect has reached its last state.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(Frame(e).empty());
}

// A picture without a fourth alpha byte is reported and makes no pieces.
TEST_F(Effect058, OtherPixelFormatMakesNoPieces) {
    CImageFileBitmap bmp;
    ASSERT_EQ(bmp.Create(64, 64, PF_R8G8B8), 0);
    ASSERT_EQ(bmp.Save("picture.tmp"), 0);
    // The bytes stay a 24-bit bitmap although the name ends in .png.
    dir.WriteFile("adv/effect/058/chara.png", "");
    std::filesystem::rename(dir.Path() / "picture.tmp", dir.Path() / "adv/effect/058/chara.png");
    CLayerDrawEffect058 e;
    const int before = boxes.Count();
    EXPECT_EQ(e.Init(), 1);
    EXPECT_EQ(boxes.Count(), before + 1);
    EXPECT_NE(boxes.LastText().find(SJIS("まだ未対応なのだ")), std::string::npos);
    EXPECT_TRUE(e.GetPieces().empty());
}

// State 1 on update 120, state 2 sixty later; every vertex handed to the
// driver is finite and in front of the eye, though pieces fly through it.
TEST_F(Effect058, StatesAndFiniteVertices) {
    WriteCharacter(160, 160, 255);
    CLayerDrawEffect058 e;
    ASSERT_EQ(e.Init(), 0);
    // 160 / 8 = 20 cells each way, all opaque: 20 x 20 = 400 pieces.
    ASSERT_EQ(e.GetPieces().size(), 400u);
    // Starts at the full count, so it drops below 400 only if some frame in state 2 draws fewer
    // pieces.
    std::size_t fewest = 400;
    for (int u = 1; u <= 300; ++u) {
        const auto draws = Frame(e);
        if (u == 119) {
            EXPECT_EQ(e.GetState(), 0);
        }
        if (u == 120) {
            EXPECT_EQ(e.GetState(), 1);
        }
        if (u == 179) {
            EXPECT_EQ(e.GetState(), 1);
        }
        if (u == 180) {
            EXPECT_EQ(e.GetState(), 2);
        }
        // Until it bursts the character is one single draw; the vertex checks below are for the
        // pieces only.
        if (e.GetState() == 0) {
            ASSERT_EQ(draws.size(), 1u);
            continue;
        }
        std::size_t pieces = 0;
        for (const RecordedDraw& d : draws) {
            // Vertex<> reads the recorded bytes as the effect's own vertex type, so the stride has
            // to match before any field is read.
            ASSERT_EQ(d.stride, 36);
            // Six vertices make a piece, two triangles. Pieces may share a draw, so they are
            // counted by vertices and not by draws.
            pieces += static_cast<std::size_t>(d.VertexCount()) / 6;
            for (int i = 0; i < d.VertexCount(); ++i) {
                const auto& v = d.Vertex<CLayerDrawEffect058::Vertex>(i);
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                    << u;
                // rhw is 1 / w: above 0 means in front of the eye, and at most 1 means w is at
                // least 1.
                ASSERT_GT(v.rhw, 0.0f) << u;
                ASSERT_LE(v.rhw, 1.0f) << u;
            }
        }
        if (u > 1 && e.GetState() == 2) fewest = std::min(fewest, pieces);
    }
    EXPECT_LT(fewest, 400u);  // some pieces passed the near plane
    // The texture stages and the blend mode must be back to these values after drawing, or they
    // would carry over into whatever is drawn next.
    EXPECT_EQ(driver->alphaOp[1], TEXTUREOP_DISABLE);
    EXPECT_EQ(driver->alphaOp[0], TEXTUREOP_MODULATE);
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_TRUE(LayerEffect::SetsOwnView(58));
}

TEST_F(Effect058, Restore) {
    // 96 / 8 = 12 cells each way, 144 pieces; 200 updates is well into state 2.
    WriteCharacter(96, 96, 255);
    EXPECT_GT(qeltest::ExpectRestoredFrame(*driver, device, 58, {}, 200), 0u);
}


// Kept apart from the plain Effect059 fixture, whose track test needs no pictures.
class Effect059Pictures : public qeltest::EffectFixture {
protected:
    void WritePictures() {
        WritePicture("adv/effect/059/back01.png", 320, 371);
        WritePicture("adv/effect/059/back02.png", 320, 380);
        WritePicture("adv/effect/059/ring.png", 256, 256);
        for (const char* m : {"mask_day", "mask_night", "mask_night2", "mask_dragon"})
            WritePicture(std::string("adv/effect/059/") + m + ".png", 800, 742);
    }
};
using Effect059Rows = Effect059Pictures;

// Backgrounds, rings and the mask in order; kind 2 upside down; kind 4
// reported and drawn without its mask; two values take y = 0.
TEST_F(Effect059Rows, KindsAndPositions) {
    WritePictures();
    const struct {
        std::initializer_list<int> args;
        float x, y, sy;
        std::size_t draws;
        int reports;
    } cases[] = {
        {{}, 320, 240, 2, 5, 0},       {{1}, 320, 240, 2, 5, 0}, {{2}, 320, 240, -2, 5, 0},
        {{3, 100, 200}, 100, 200, 2, 5, 0}, {{0, 50}, 50, 0, 2, 5, 0}, {{4}, 320, 240, 2, 4, 1},
    };
    for (const auto& c : cases) {
        // Reports add up over the cases, so each case compares against its own starting count.
        const int before = boxes.Count();
        auto e = LayerEffect::MakeEffect(59, EffectArgs(c.args));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(boxes.Count(), before + c.reports);
        if (c.reports) {
            char text[64];
            std::snprintf(text, sizeof text, SJIS("作成できない番号です Effect 59 %d"), 4);
            EXPECT_NE(boxes.LastText().find(text), std::string::npos);
        }
        const auto placed = ReadPlaced(Frame(*e));
        ASSERT_EQ(placed.size(), c.draws);
        EXPECT_NEAR(placed[0].x, c.x, 0.01f);
        EXPECT_NEAR(placed[0].y, c.y, 0.01f);
        EXPECT_FLOAT_EQ(placed[0].sy, c.sy);
        EXPECT_EQ(placed[1].alpha, 153);  // the ring's first alpha
    }
}

// The size swings 6 -> 8 -> 6 over 600 frames, the alpha 153 -> 204 ->
// 153 over 154, one turn every 1080 frames.
TEST_F(Effect059, TracksLoop) {
    CLayerDrawEffect059 e;
    e.Init(0, 320, 240);
    for (int u = 1; u <= 1080; ++u) {
        e.Update();
        // Half of 154: the alpha is at its peak.
        if (u == 77) {
            EXPECT_EQ(e.GetRingAlpha(), 204);
        }
        if (u == 300) {
            EXPECT_FLOAT_EQ(e.GetSize(), 8.0f);
        }
        // Half of the 1080 frames is half a turn, about 3.1416.
        if (u == 540) {
            EXPECT_NEAR(e.GetTurn(), 6.2831855f * 540 / 1080, 1e-4);
        }
    }
    EXPECT_EQ(e.GetCycles(), 1);
    EXPECT_FLOAT_EQ(e.GetTurn(), 0.0f);
    // Both start outside the 6 to 8 range on the wrong side, so the first sample replaces them.
    float low = 10, high = 0;
    // 1200 updates are two whole swings of 600, so both ends are met although the loop starts 480
    // frames into a swing (1080 - 600).
    for (int u = 0; u < 1200; ++u) {
        e.Update();
        low = std::min(low, e.GetSize());
        high = std::max(high, e.GetSize());
    }
    EXPECT_FLOAT_EQ(low, 6.0f);
    EXPECT_FLOAT_EQ(high, 8.0f);
}

TEST_F(Effect059Rows, Restore) {
    WritePictures();
    // At 400 updates each track is away from its start: the size is shrinking again (past 300),
    // the alpha is 92 frames into its third loop, and the ring is part way round.
    EXPECT_EQ(qeltest::ExpectRestoredFrame(*driver, device, 59, {1, 300, 250}, 400), 5u);
}

}  // namespace
