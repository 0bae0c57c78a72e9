// Raster, TV-noise and wave meshes, and the scene picture's screen-effect
// modes over the recording driver.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "LayerFixture.h"
#include "LogCapture.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;
using layertest::LayerFixture;

namespace {

// Drives the three effect meshes on their own first and then through the scene picture, judging
// them by vertices, grid heights and the draws the driver recorded. The picture holds one colour
// layer, so the draws an effect adds can be told apart from the layer's own. The draw list and the
// collected messages grow for a whole test, so a test clears them or remembers a position before
// it counts. Effects with a duration are advanced by UpdateScreenEffect, while DrawScene only
// renders the state reached.
constexpr float kPi = std::numbers::pi_v<float>;

class EffectTest : public LayerFixture {
protected:
    // The base SetUp has to come first: it creates the device and empties the draw list. Layer 1
    // is the only content, so a scene without an effect costs exactly one draw.
    void SetUp() override {
        LayerFixture::SetUp();
        picture.GetCamera().Reset();
        picture.GetLayer(1).CreateColor(640, 480, 200, 100, 50);
    }
    CSceneAdvPicture picture;
};

TEST_F(EffectTest, RasterAngleZeroLaysFortyNineLines) {
    CEffectLaster raster;
    ASSERT_EQ(raster.SetUp(640, 480, 10, 0.0f), 0);
    // 480 / 10 + 1 = 49 lines with two end points each make 98 points; number 97 is the last one,
    // on the bottom edge.
    EXPECT_EQ(raster.BasePoints().size(), 98u);
    EXPECT_FLOAT_EQ(raster.BasePoints()[97].y, 480.0f);
    // Amplitude 0: undistorted and unmagnified.
    raster.Draw(90, 0.3f, 0.0f, device);
    ASSERT_EQ(driver->draws.size(), 1u);
    // A strip of 98 vertices holds 98 - 2 = 96 triangles.
    EXPECT_EQ(driver->draws[0].primitiveCount, 96);
    // Vertex 3 is the right end of the second line, (640, 10). The half pixel taken off lines
    // texels up with pixels for pretransformed vertices.
    const auto& v = driver->draws[0].Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(3);
    EXPECT_FLOAT_EQ(v.x, 640 - 0.5f);
    EXPECT_FLOAT_EQ(v.y, 10 - 0.5f);
}

TEST_F(EffectTest, RasterAnglesComeIntoRangeAndEveryStripIsDrawable) {
    for (float degrees : {0.f, 10.f, 45.f, 60.f, 90.f, 120.f, 135.f, 170.f, 180.f, 900.f, -30.f}) {
        CEffectLaster raster;
        // The factor is pi / 180. 900 degrees is 5 pi, so it lies as far out of range as the
        // negative angle and has to be folded back below pi.
        ASSERT_EQ(raster.SetUp(640, 480, 10, degrees * 0.017453292f), 0);
        EXPECT_GE(raster.Angle(), 0.0f) << degrees;
        EXPECT_LT(raster.Angle(), kPi) << degrees;
        EXPECT_GE(raster.BasePoints().size(), 3u) << degrees;
        EXPECT_LT(raster.BasePoints().size(), 400u) << degrees;
    }
    // 180 degrees is not among the reported ones, although its angle still has to come out below
    // pi.
    EXPECT_EQ(asserts.Count("角度の指定は 0-180 でお願いします"), 2);  // 900 and -30
    CEffectLaster pi;
    pi.SetUp(640, 480, 10, kPi);
    // The range is half open: pi describes the same lines as 0 and is stored as 0.
    EXPECT_EQ(pi.Angle(), 0.0f);
    CEffectLaster empty;
    empty.Draw(0, 0, 10, device);  // no strip: nothing drawn
    // Passes on an empty list or on a last draw with at least one primitive, so what it rules out
    // is a draw of zero primitives.
    EXPECT_TRUE(driver->draws.empty() || driver->draws.back().primitiveCount >= 1);
}

TEST(ClipLineTest, SegmentsAreMovedOntoTheRectangle) {
    const RECTF r{0, 0, 640, 480};
    D3DXVECTOR2 p{-100, 240}, q{740, 240};
    // Both ends lie outside on opposite sides; each is moved along the line to its own edge and y
    // stays 240.
    ASSERT_TRUE(ClipLineToRect(p, q, r));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(q.x, 640);
    D3DXVECTOR2 a{-10, -10}, b{-5, -1};
    // Both ends are beyond the same corner, so nothing is left of the segment and the answer is
    // false.
    EXPECT_FALSE(ClipLineToRect(a, b, r));
    // Every point here has x + y = 480, so the line meets the rectangle at (0, 480) and (480, 0).
    D3DXVECTOR2 c{-100, 580}, d{740, -260};  // a diagonal through the middle
    ASSERT_TRUE(ClipLineToRect(c, d, r));
    EXPECT_GE(c.x, 0);
    EXPECT_LE(d.x, 640);
    EXPECT_GE(d.y, 0);
}

TEST_F(EffectTest, TVNoiseShiftsRowsWithinTheShakeWidth) {
    // A fixed seed gives the same shifts on each run, which the exact extremes checked below
    // depend on.
    RandSeed(11);
    CEffectTVNoise noise;
    ASSERT_EQ(noise.SetUp(640, 480), 0);
    for (int r : noise.Shifts()) EXPECT_EQ(r, 0);
    const auto& v = noise.Vertices();
    EXPECT_FLOAT_EQ(v[6].x, -0.5f);  // width 0: the second quad is the whole row
    EXPECT_FLOAT_EQ(v[7].x, 639.5f);
    noise.SetShake(5, 0);
    // Collects the extremes over 20 frames of all rows, enough draws for both ends of the range to
    // turn up.
    int low = 0, high = 0;
    for (int frame = 0; frame < 20; ++frame) {
        noise.Update();
        for (int r : noise.Shifts()) {
            EXPECT_GE(r, -5);
            EXPECT_LE(r, 4);
            low = std::min(low, r);
            high = std::max(high, r);
        }
    }
    // Width 5 gives the ten whole shifts -5 to 4: the lower end is included and the upper one, 5,
    // is not.
    EXPECT_EQ(low, -5);
    EXPECT_EQ(high, 4);
    noise.SetShake(-1, 0);
    EXPECT_EQ(asserts.Count("ぶれ幅は０以上を指定してください -1"), 1);
    noise.Draw(device);
    ASSERT_EQ(driver->draws.size(), 1u);
    // Four triangles, that is two quads, for each of the 480 rows, all in a single draw.
    EXPECT_EQ(driver->draws[0].primitiveCount, 480 * 4);
}

TEST_F(EffectTest, WaveSpreadsOneCellAStepAndDamps) {
    CEffectWave wave;
    wave.Disturb(100, 100, 1.0f);
    // Before SetUp there is no grid to write to, so the call is reported instead.
    EXPECT_EQ(asserts.Count("まだ初期化されていません"), 1);
    ASSERT_EQ(wave.SetUp(640, 480, 10.0f), 0);
    wave.Disturb(100, 100, 1.0f);
    // Pixel 100 falls on grid point 5, as a cell is 20 pixels wide: 640 / 20 = 32 columns and 480
    // / 20 = 24 rows.
    EXPECT_FLOAT_EQ(wave.Height(5, 5), 1.0f);
    wave.Update();
    EXPECT_NE(wave.Height(6, 5), 0.0f);
    // A step reaches direct neighbours only, so the point two cells away is still untouched until
    // the second Update.
    EXPECT_EQ(wave.Height(7, 5), 0.0f);
    // c = 0.1 * 10 * 0.05 = 0.05: d = 0.0025; the centre becomes e * 1 * 0.998.
    EXPECT_NEAR(wave.Height(5, 5), (2 - 4 * 0.0025) * 0.998, 1e-5);
    // A neighbour receives d times the centre height of 1, then the same damping: 0.0025 * 0.998 =
    // 0.002495.
    EXPECT_NEAR(wave.Height(6, 5), 0.0025 * 0.998, 1e-6);
    wave.Update();
    EXPECT_NE(wave.Height(7, 5), 0.0f);
    asserts.Clear();
    // 500 / 20 = 25, one past the last grid row, 24.
    wave.Disturb(100, 500, 1.0f);
    EXPECT_EQ(asserts.Count("yは25未満です"), 1);
    // Column 0 is the border of the grid, which cannot be disturbed.
    wave.Disturb(0, 100, 1.0f);
    EXPECT_EQ(asserts.Count("xは１以上必要です"), 1);
    wave.Draw(device);
    // One strip for each of the 24 cell rows, with 32 cells * 2 = 64 triangles in it.
    EXPECT_EQ(driver->draws.size(), 24u);
    EXPECT_EQ(driver->draws[0].primitiveCount, 64);
}

TEST_F(EffectTest, AfterimageTrailLaysTheLastFrameOverAt127) {
    picture.StartAfterImageEffect(1);
    picture.SetAfterImageAlpha(127, 0);
    ASSERT_EQ(picture.GetScreenMode(), 1);
    picture.DrawScene(device, 0);
    // First frame: the layer into A, A to the screen; no trail yet.
    std::vector<std::string> kinds;
    for (const auto& d : driver->draws) kinds.push_back(d.kind);
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds.back(), "DrawTextuer2D");
    // Remembered instead of clearing the list, so the second frame's draws are counted from here.
    const size_t first = driver->draws.size();
    picture.DrawScene(device, 0);
    // Second: the layer, the trail at 127, then A to the screen at 255.
    ASSERT_EQ(driver->draws.size() - first, 3u);
    const auto& trail = driver->draws[first + 1];
    EXPECT_EQ(trail.kind, "DrawTextuer2D");
    EXPECT_EQ(trail.Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0).color >> 24, 127u);
    EXPECT_NE(trail.texture, driver->draws.back().texture);  // B under, A shown
    // Each unfrozen DrawScene advances the counter once; the two textures swap roles from frame to
    // frame.
    EXPECT_EQ(picture.AfterImageCounter(), 2);
}

TEST_F(EffectTest, FrozenFrameIsTheOneShownLast) {
    picture.StartAfterImageEffect(2);
    picture.DrawScene(device, 0);
    ITextuerBuffer* shown = driver->draws.back().texture;
    driver->draws.clear();
    // A frozen draw shows the finished texture again in one draw and leaves the counter alone, so
    // the trail neither grows nor fades meanwhile.
    picture.DrawScene(device, 0, true);  // the system menu is open
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].texture, shown);
    EXPECT_EQ(picture.AfterImageCounter(), 1);
}

TEST_F(EffectTest, RasterEndsByItselfAfterYugamiEnd) {
    picture.StartRaster(0.0f, 0.1f, 30.0f, 10);
    ASSERT_EQ(picture.GetScreenMode(), 5);
    // The amplitude climbs from 0 to 30 over exactly these ten updates.
    for (int i = 0; i < 10; ++i) picture.UpdateScreenEffect();
    EXPECT_FLOAT_EQ(picture.RasterAmplitude(), 30.0f);
    picture.SetRasterAmplitude(0.0f, 60);
    for (int i = 0; i < 60; ++i) picture.UpdateScreenEffect();
    // After 60 updates the amplitude has run out but the mode is still 5; the end is noticed by
    // the update after that, the 61st.
    EXPECT_EQ(picture.GetScreenMode(), 5);
    picture.UpdateScreenEffect();
    EXPECT_EQ(picture.GetScreenMode(), 0);
    // A second Yugami starts from amplitude 0 again.
    picture.StartRaster(0.0f, 0.1f, 30.0f, 10);
    picture.UpdateScreenEffect();
    // Started again in the middle of the climb, so a value left over from the first start would
    // show up here.
    picture.StartRaster(0.0f, 0.1f, 30.0f, 10);
    EXPECT_FLOAT_EQ(picture.RasterAmplitude(), 0.0f);
    // The amplitude stays below the half height.
    picture.SetRasterAmplitude(1e6f, 0);
    EXPECT_LT(picture.RasterAmplitude(), 240.0f);
    picture.DrawScene(device, 0);
}

TEST_F(EffectTest, WaveAlphaZeroShowsTheFlatPicture) {
    picture.StartWave(10.0f);
    ASSERT_EQ(picture.GetScreenMode(), 6);
    picture.SetWaveAlpha(0, 30);
    for (int i = 0; i < 30; ++i) picture.UpdateScreenEffect();
    EXPECT_EQ(picture.WaveAlpha(), 0);
    driver->draws.clear();
    picture.DrawScene(device, 0);
    ASSERT_FALSE(driver->draws.empty());
    // The last draw is the unwaved picture at full alpha: a wave alpha of 0 hides the wave, not
    // the scene.
    EXPECT_EQ(driver->draws.back().Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0).color >> 24, 255u);
    picture.EndWave();
    EXPECT_EQ(picture.GetScreenMode(), 0);
}

TEST_F(EffectTest, UnknownModeIsReported) {
    // 4 belongs to no effect. Drawing and ending each report it, hence the running count of 1 and
    // then 2, and ending still brings the mode back to 0.
    picture.SetModeForTest(4);
    picture.DrawScene(device, 0);
    EXPECT_EQ(asserts.Count("予期してない番号 4"), 1);
    picture.EndScreenEffect();
    EXPECT_EQ(asserts.Count("予期してない番号 4"), 2);
    EXPECT_EQ(picture.GetScreenMode(), 0);
}

TEST_F(EffectTest, MissingRenderTargetLeavesModeZero) {
    // The driver is a global setting, so it must be put back before anything is drawn again. Until
    // then each Start call fails to get its texture and has to leave the mode as it was, 0.
    SetVideoCardDriver(nullptr);  // no render texture can be made
    picture.StartTVNoise();
    EXPECT_EQ(picture.GetScreenMode(), 0);
    picture.StartAfterImageEffect(1);
    EXPECT_EQ(picture.GetScreenMode(), 0);
    picture.StartRaster(0, 0.1f, 10, 0);
    EXPECT_EQ(picture.GetScreenMode(), 0);
    picture.StartWave(1);
    EXPECT_EQ(picture.GetScreenMode(), 0);
    SetVideoCardDriver(driver.get());
    driver->draws.clear();
    picture.DrawScene(device, 0);
    EXPECT_EQ(driver->draws.size(), 1u);  // the layer, straight
}

}  // namespace

namespace {

TEST_F(EffectTest, SnapShotRendersTheLayersIntoALayer) {
    qeltest::LogCapture log;
    ASSERT_EQ(picture.SnapShot(device, 30, 1, true), 0);
    ASSERT_NE(picture.FindLayer(30), nullptr);
    EXPECT_EQ(picture.FindLayer(30)->GetKind(), 4);
    // The colour layer went into the texture, drawn into a 640 x 480 viewport.
    ASSERT_EQ(driver->draws.size(), 1u);
    // Drops the draw made into the snapshot, so that the next count covers DrawLayers alone.
    driver->draws.clear();
    picture.DrawLayers(device, 0);
    ASSERT_EQ(driver->draws.size(), 2u);  // the snapshot (30) first, then layer 1
    EXPECT_NE(driver->draws[0].texture, nullptr);
    // Without a driver the snapshot gets no texture: it returns 1, logs the failure and leaves no
    // half-made layer 31 behind.
    SetVideoCardDriver(nullptr);
    EXPECT_EQ(picture.SnapShot(device, 31, 0, false), 1);
    SetVideoCardDriver(driver.get());
    EXPECT_EQ(picture.FindLayer(31), nullptr);
    // The log holds Shift-JIS text, so the UTF-8 literal is converted before the search.
    EXPECT_EQ(log.Count(ToSjis("SnapShot に失敗 1")), 1);
}

}  // namespace
