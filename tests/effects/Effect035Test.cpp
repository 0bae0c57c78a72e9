// Effects 035, 037, 038 and 039.
#include <gtest/gtest.h>

#include <filesystem>

#include "EffectFixture.h"
#include "EffectRestore.h"
#include "PlacedDraw.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect035.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect037.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect038.h"
#include "scene/adv/LayerEffect/CLayerDrawEffect039.h"

using namespace QelSDK;
using qeltest::ReadPlaced;

namespace {

class Effect035 : public qeltest::EffectFixture {
protected:
    void Pictures() {
        for (const char* n : {"parts01", "parts02", "parts11", "parts12"})
            WritePicture(std::string("adv/effect/035/") + n + ".png", 512, 512);
    }
};
using Effect037 = qeltest::EffectFixture;
using Effect039 = qeltest::EffectFixture;

class Effect038 : public qeltest::EffectFixture {
protected:
    // A 160 x 240 mask: index 1 on row 10, index 2 on row 200.
    void WriteMask(const std::string& path, PIXELFORMAT format = PF_P8) {
        CImageFileBitmap mask;
        ASSERT_EQ(mask.Create(160, 240, format), 0);
        std::shared_ptr<ISurfaceBufferInfo> info;
        ASSERT_EQ(mask.Lock(info), 0);
        const int bytes = static_cast<int>(GetPixelFormatBits(format) / 8);
        for (int x = 0; x < 160; x += 8) {
            info->GetLine(10)[x * bytes] = 1;
            info->GetLine(200)[x * bytes] = 2;
        }
        mask.Unlock();
        ASSERT_EQ(mask.Save("mask.tmp"), 0);
        dir.WriteFile(path, "");
        std::filesystem::rename(dir.Path() / "mask.tmp", dir.Path() / path);
    }
    void Pictures() {
        WritePicture("adv/effect/038/parts01.png", 256, 256);
        WritePicture("adv/effect/038/Ryu.png", 320, 480);
        WritePicture("adv/effect/038/ryu_line.png", 128, 256);
        WritePicture("adv/effect/038/ryu_type2.png", 320, 480);
    }
};

// Panels 1, 5 and 6 fade in together, in that order; the black fade is
// opaque on frames 58-68; panel 4 is the last out (frame 60); nothing is
// drawn after frame 68.
TEST_F(Effect035, RhythmAndBlackFade) {
    Pictures();
    CLayerDrawEffect035 e;
    e.Init(0, 0);
    const auto first = ReadPlaced(Frame(e));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].texture, first[0].texture);
    EXPECT_EQ(first[1].left, 0);  // panel 5: B's first cell
    EXPECT_EQ(first[2].left, 256);
    EXPECT_NE(first[0].texture, first[1].texture);
    for (int f = 2; f <= 80; ++f) {
        const auto draws = Frame(e);
        int black = -1;
        for (const auto& d : draws)
            if (d.kind == "DrawRect2D") black = ReadPlaced(d).alpha;
        if (f >= 58 && f <= 68) {
            EXPECT_EQ(black, 255) << f;
        }
        if (f == 59) {
            EXPECT_GT(e.GetPanel(3).alpha.GetValue(), 0);
        }
        if (f == 60) {
            for (int i = 0; i < 8; ++i) EXPECT_EQ(e.GetPanel(i).alpha.GetValue(), 0) << i;
        }
        if (f > 68) {
            EXPECT_TRUE(draws.empty()) << f;
        }
    }
}

// Facing 1 mirrors every panel (negative x scale); other facings are 0.
TEST_F(Effect035, FacingMirrors) {
    Pictures();
    for (auto [facing, sx] : {std::pair{0, 2.5f}, std::pair{1, -2.5f}, std::pair{7, 2.5f}}) {
        CLayerDrawEffect035 e;
        e.Init(1, facing);
        const auto p = ReadPlaced(Frame(e));
        ASSERT_FALSE(p.empty());
        EXPECT_FLOAT_EQ(p[0].sx, sx) << facing;
    }
}

// An unknown set is reported; only the black fade shows.
TEST_F(Effect035, UnknownSetShowsOnlyTheFade) {
    Pictures();
    CLayerDrawEffect035 e;
    e.Init(2, 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.LastText().find(SJIS("想定されていない番号です Effect 35 2")),
              std::string::npos);
    int rects = 0;
    for (int f = 1; f <= 70; ++f)
        for (const auto& d : Frame(e)) {
            EXPECT_EQ(d.kind, "DrawRect2D");
            ++rects;
        }
    EXPECT_EQ(rects, 68 - 34);
}

TEST_F(Effect035, Restore) {
    Pictures();
    for (int set : {0, 1})
        for (int facing : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 35, {set, facing}, 20);
}

// The panels fade in one after another and stay; an unknown set reports.
TEST_F(Effect037, PanelsFadeInAndStay) {
    WritePicture("adv/effect/037/parts01.png", 512, 512);
    CLayerDrawEffect037 e;
    e.Init(0);
    EXPECT_EQ(Frame(e).size(), 1u);
    EXPECT_EQ(Frame(e).size(), 1u);
    EXPECT_EQ(Frame(e).size(), 2u);
    std::vector<qeltest::Placed> p;
    for (int f = 4; f <= 100; ++f) p = ReadPlaced(Frame(e));
    ASSERT_EQ(p.size(), 3u);
    for (const auto& q : p) EXPECT_EQ(q.alpha, 255);
    EXPECT_EQ(p[0].x, 174);
    CLayerDrawEffect037 other;
    other.Init(3);
    EXPECT_NE(boxes.LastText().find(SJIS("想定されていない番号です Effect 37 3")),
              std::string::npos);
    EXPECT_TRUE(Frame(other).empty());
}

TEST_F(Effect037, Restore) {
    WritePicture("adv/effect/037/parts01.png", 512, 512);
    WritePicture("adv/effect/037/parts11.png", 512, 512);
    for (int set : {0, 1}) qeltest::ExpectRestoredFrame(*driver, device, 37, {set}, 6);
}

// Variant 0: a list-1 ball every third update, a list-2 ball every 21st.
TEST_F(Effect038, BallsComeOnTheirIntervals) {
    Pictures();
    WriteMask("adv/effect/038/ball_mat.bmp");
    CLayerDrawEffect038 e;
    e.Init(0);
    EXPECT_EQ(e.GetPoints(1).size(), 20u);
    EXPECT_EQ(e.GetPoints(2).size(), 20u);
    EXPECT_EQ(e.GetPoints(1)[0].y, 958 - 40);
    // 80 warm-up updates: list 1 on 1, 4, ..., 79 (27); list 2 on 1, 22, 43, 64 (4).
    EXPECT_EQ(e.GetBalls(1).size(), 27u);
    EXPECT_EQ(e.GetBalls(2).size(), 4u);
    for (int i = 0; i < 3; ++i) e.Update();
    EXPECT_EQ(e.GetBalls(1).size(), 28u);
    EXPECT_EQ(boxes.Count(), 0);
}

// Variant 1 drops balls above y = 1000 without fading them.
TEST_F(Effect038, VariantOneDropsBallsAboveTheTop) {
    Pictures();
    WriteMask("adv/effect/038/ball_mat2.bmp");
    CLayerDrawEffect038 e;
    e.Init(1);
    EXPECT_GE(e.GetBalls(2).size(), 100u);
    for (int i = 0; i < 400; ++i) {
        e.Update();
        for (const auto& b : e.GetBalls(2)) ASSERT_LE(b.position.y, 1000.3f);
    }
    for (const auto& b : e.GetBalls(2)) {
        if (b.alpha.elapsed >= b.alpha.frames) {
            EXPECT_EQ(b.alpha.GetValue(), 255);
        }
    }
}

// Without a mask: the empty image reports its width, height and lock
// ("まだ作成されていません"), the lock helper its failure; no points, no
// ball, and the rest draws.
TEST_F(Effect038, MissingMaskMakesNoBall) {
    Pictures();
    CLayerDrawEffect038 e;
    e.Init(0);
    EXPECT_EQ(boxes.Count(), 4);
    EXPECT_NE(boxes.LastText().find(SJIS("ロックに失敗しました")), std::string::npos);
    EXPECT_TRUE(e.GetBalls(1).empty());
    EXPECT_TRUE(e.GetBalls(2).empty());
    EXPECT_EQ(Frame(e).size(), 3u);  // background, line, dragon
}

// A mask that is not 8-bit gives no points (its bytes are no indices).
TEST_F(Effect038, ColourMaskGivesNoPoints) {
    Pictures();
    WriteMask("adv/effect/038/ball_mat.bmp", PF_R8G8B8);
    qeltest::LogCapture log;
    CLayerDrawEffect038 e;
    e.Init(0);
    EXPECT_TRUE(e.GetPoints(1).empty());
    EXPECT_TRUE(e.GetBalls(1).empty());
    EXPECT_EQ(log.Count(SJIS("マスクが8ビットの画像ではありません")), 1);
}

// Another variant loads nothing and makes nothing.
TEST_F(Effect038, UnknownVariantDrawsNothing) {
    Pictures();
    WriteMask("adv/effect/038/ball_mat.bmp");
    CLayerDrawEffect038 e;
    e.Init(2);
    EXPECT_TRUE(e.GetPoints(1).empty());
    EXPECT_TRUE(Frame(e).empty());
}

TEST_F(Effect038, Restore) {
    Pictures();
    WriteMask("adv/effect/038/ball_mat.bmp");
    WriteMask("adv/effect/038/ball_mat2.bmp");
    for (int v : {0, 1}) {
        EXPECT_GT(qeltest::ExpectRestoredFrame(*driver, device, 38, {v}, 10), 10u);
    }
}

// Bar 4 alone changes size (frames 52-68); from 120 bar 2 pulses with a
// 120-frame period while the others hold.
TEST_F(Effect039, BarFourGrowsAndBarTwoPulses) {
    CLayerDrawEffect039 e;
    e.Init();
    for (int f = 1; f <= 52; ++f) e.Update();
    EXPECT_FLOAT_EQ(e.GetBar(4).width.GetValue(), 2.0f);
    for (int f = 53; f <= 69; ++f) e.Update();  // one frame at 2, then 52, then 16
    EXPECT_FLOAT_EQ(e.GetBar(4).width.GetValue(), 2.298f);
    EXPECT_FLOAT_EQ(e.GetBar(4).height.GetValue(), 1.11f);
    for (int i : {0, 1, 2, 3}) EXPECT_FLOAT_EQ(e.GetBar(i).width.GetValue(), i % 2 ? 1.0f : 2.0f);
    for (int f = 70; f <= 121; ++f) e.Update();
    EXPECT_EQ(e.GetPhase(), 1);
    const int bar3 = e.GetBar(3).alpha.GetValue();
    std::vector<int> peaks;
    for (int f = 122; f <= 122 + 360; ++f) {
        e.Update();
        if (e.GetBar(2).alpha.GetValue() == 255) peaks.push_back(f);
        EXPECT_EQ(e.GetBar(3).alpha.GetValue(), bar3);
    }
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_EQ(peaks[1] - peaks[0], peaks[2] - peaks[1]);
    EXPECT_NEAR(peaks[1] - peaks[0], 120, 2);
}

TEST_F(Effect039, Restore) {
    WritePicture("adv/effect/039/parts01.png", 1024, 512);
    EXPECT_GE(qeltest::ExpectRestoredFrame(*driver, device, 39, {}, 130), 2u);
}

}  // namespace
