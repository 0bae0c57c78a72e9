// The adventure camera's view, moves, sway, shake, resume values and the
// Catmull-Rom path.
#include <gtest/gtest.h>

#include <cmath>

#include "LayerFixture.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "scene/adv/CADVCamera.h"
#include "scene/adv/CLayerDraw.h"

using namespace QelSDK;

namespace {

// Checks the adventure camera and the Catmull-Rom path against numbers worked out beforehand. A
// typical camera test resets the camera, starts a movement, calls Update once per frame and reads
// the result from GetLookAt, GetCamera or SwayOffset. Project carries a world point through the
// view and projection matrices and flips y, so that ndc (0, 0) becomes pixel (320, 240) of a
// 640x480 screen. Sway and shake use random numbers, so their tests check ranges and timing rather
// than exact offsets.
D3DXVECTOR2 Project(CCamera& camera, D3DXVECTOR3 world) {
    D3DXMATRIX vp = camera.GetViewMatrix() * camera.GetProjectionMatrix();
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &world, &vp);
    return D3DXVECTOR2{(ndc.x + 1) / 2 * 640, (1 - ndc.y) / 2 * 480};
}

TEST(AdvCameraTest, ResetShowsTheGameRectangleExactly) {
    CADVCamera camera;
    camera.Reset();
    const D3DXVECTOR2 bottomLeft = Project(camera.GetCamera(), {0, 0, 0});
    const D3DXVECTOR2 topRight = Project(camera.GetCamera(), {640, 480, 0});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-2);
    EXPECT_NEAR(bottomLeft.y, 480, 1e-2);
    EXPECT_NEAR(topRight.x, 640, 1e-2);
    EXPECT_NEAR(topRight.y, 0, 1e-2);
    // 240 / tan(30 degrees) = 415.692: the distance at which 480 units fill the height of a 60
    // degree view.
    EXPECT_NEAR(camera.GetCamera().GetEye().z, -415.692f, 1e-2);
}

TEST(AdvCameraTest, MovingCloserMagnifiesTheLayers) {
    CADVCamera camera;
    camera.Reset();
    camera.MoveTo(320, 240, 100, 60);
    for (int i = 0; i < 60; ++i) camera.Update();
    EXPECT_NEAR(camera.GetCamera().GetEye().z, 100 - 415.692f, 1e-2);
    // A point 100 pixels right of the centre on z = 0 now lies further out.
    const D3DXVECTOR2 p = Project(camera.GetCamera(), {420, 240, 0});
    // The eye is now 315.692 from z = 0 instead of 415.692, so 100 units cover 100 * 415.692 /
    // 315.692 = 131.68 pixels.
    EXPECT_NEAR(p.x - 320, 100 * 415.692 / 315.692, 0.05);
}

TEST(AdvCameraTest, RollTurnsTheUpVector) {
    CADVCamera camera;
    camera.Reset();
    // A duration of 0 applies the quarter turn at once, with no Update before the reading.
    camera.RotateTo(std::acos(-1.0f) / 2, 0);
    const D3DXVECTOR3 up = camera.GetCamera().GetUp();
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);
}

TEST(AdvCameraTest, ViewIsRebuiltOnlyAfterAChange) {
    CADVCamera camera;
    camera.Reset();
    // Called for its effect: fetching the camera rebuilds the view, which then counts as valid
    // until something changes.
    camera.GetCamera();
    EXPECT_TRUE(camera.IsValid());
    camera.Update();  // nothing runs
    EXPECT_TRUE(camera.IsValid());
    camera.MoveTo(0, 0, 0, 2);
    EXPECT_FALSE(camera.IsValid());
}

TEST(AdvCameraTest, SwaySwingsSideToSideOnItsAxisOnly) {
    RandSeed(7);
    CADVCamera camera;
    camera.Reset();
    camera.StartSway(3, 0, 0, 30);
    float previousTarget = 0;
    camera.Update();  // the first segment starts from 0
    for (int segment = 0; segment < 8; ++segment) {
        const float start = camera.SwayOffset(0);
        // The 30th update ends the segment and starts the next from its target.
        for (int i = 0; i < 30; ++i) camera.Update();
        const float target = camera.SwayOffset(0);
        // A start of 0 or above must lead to a target in -3..0, a negative one to -1..2. The
        // second range dips below 0, so two negative targets can follow each other: from 0 to -2,
        // then to -0.5.
        if (start >= 0) {
            EXPECT_GE(target, -3);
            EXPECT_LE(target, 0);
        } else {
            EXPECT_GE(target, -1);
            EXPECT_LE(target, 2);
        }
        EXPECT_EQ(camera.SwayOffset(1), 0);
        EXPECT_EQ(camera.SwayOffset(2), 0);
        previousTarget = target;
    }
    const float y = camera.GetLookAt().y;
    camera.Stop();
    EXPECT_EQ(camera.GetMode(), 0);
    // Ending a sway keeps the offset reached: the last update fell on a segment end, so x rests at
    // 320 plus that target.
    EXPECT_FLOAT_EQ(camera.GetLookAt().x, 320 + previousTarget);
    EXPECT_FLOAT_EQ(camera.GetLookAt().y, y);
}

TEST(AdvCameraTest, ShakeJumpsEverySecondFrameAndStopsAtOnce) {
    RandSeed(3);
    CADVCamera camera;
    camera.Reset();
    camera.StartShake(2, 4, 4, 0);
    int changes = 0;
    D3DXVECTOR3 last = camera.GetLookAt();
    for (int i = 0; i < 40; ++i) {
        camera.Update();
        const D3DXVECTOR3 now = camera.GetLookAt();
        EXPECT_LE(std::fabs(now.x - 320), 4);
        EXPECT_LE(std::fabs(now.y - 240), 4);
        EXPECT_EQ(now.z, 0);
        // With an interval of 2, new offsets come at i = 0, 2, 4 and are held at i = 1, 3, 5.
        if (i % 2 == 1) {
            EXPECT_TRUE(now.x == last.x && now.y == last.y) << i;
        }
        changes += now.x != last.x || now.y != last.y;
        last = now;
    }
    EXPECT_GT(changes, 5);
    camera.Stop();
    // Unlike a sway, a shake leaves nothing behind: Stop returns exactly to the centre.
    EXPECT_EQ(camera.GetLookAt().x, 320);
    EXPECT_EQ(camera.GetLookAt().y, 240);
}

TEST(AdvCameraTest, ShortShakeIntervalIsReportedAndKeepsItsFirstOffsets) {
    layertest::AssertCapture asserts;
    CADVCamera camera;
    camera.Reset();
    camera.StartShake(0, 4, 4, 4);
    EXPECT_EQ(asserts.Count("指定した間隔が小さすぎます 0"), 1);
    camera.Update();
    // An interval of 0 is reported, and the offsets seen after the first update must then hold
    // through 100 more.
    const D3DXVECTOR3 first = camera.GetLookAt();
    for (int i = 0; i < 100; ++i) camera.Update();
    EXPECT_EQ(camera.GetLookAt().x, first.x);
    EXPECT_EQ(camera.GetLookAt().z, first.z);
}

TEST(AdvCameraTest, SaveAndRestoreKeepMoveAndMode) {
    CADVCamera camera;
    camera.Reset();
    camera.MoveTo(100, 200, 50, 40);
    for (int i = 0; i < 10; ++i) camera.Update();
    camera.StartSway(2, 3, 0, 20);
    CDataTag tag;
    camera.Save(tag);
    ASSERT_EQ(tag.GetValueCount(), 17u);
    EXPECT_EQ(TagInt(tag, 0), 1);
    EXPECT_EQ(TagInt(tag, 16), 20);
    CADVCamera back;
    back.Restore(tag);
    EXPECT_EQ(back.GetMode(), 1);
    camera.Stop();
    back.Stop();
    EXPECT_NEAR(back.GetLookAt().x, camera.GetLookAt().x, 1e-3);
    EXPECT_NEAR(back.GetLookAt().z, camera.GetLookAt().z, 1e-3);

    layertest::AssertCapture asserts;
    CADVCamera shaking;
    shaking.Reset();
    shaking.StartShake(3, 1, 2, 3);
    CDataTag shakeTag;
    shaking.Save(shakeTag);
    CADVCamera shakeBack;
    shakeBack.Restore(shakeTag);
    EXPECT_EQ(shakeBack.GetMode(), 2);
    EXPECT_EQ(asserts.Size(), 0u);

    CDataTag bad;  // a huge elapsed is clamped to the frames
    // Value 0 is the mode, then each axis takes start, target, frames and elapsed. With elapsed
    // clamped from 2147483647 to 5 of 5 frames, x stands at its target 10.
    bad.AddInt(0);
    for (int i = 0; i < 3; ++i) {
        bad.AddInt(0);
        bad.AddInt(10);
        bad.AddInt(5);
        bad.AddInt(2147483647);
    }
    CADVCamera clamped;
    clamped.Restore(bad);
    EXPECT_FLOAT_EQ(clamped.GetLookAt().x, 10);
}

TEST(CatmullRomPathTest, PassesThroughEveryKeyButTheLast) {
    // The key times are spaced unevenly, in spans of 10 and 20, so the path must look up the span
    // by time and not by index.
    const CATMULLROMKEY keys[] = {{0, 0, 0, 0},   {10, 5, 1, 10},  {20, -5, 2, 30},
                                  {30, 0, 3, 40}, {40, 10, 4, 60}, {50, 0, 5, 70}};
    const int n = 6;
    for (int i = 0; i < n - 1; ++i) {
        const D3DXVECTOR3 p = EvalCatmullRomPath(static_cast<float>(keys[i].time), keys, n);
        EXPECT_NEAR(p.x, keys[i].x, 1e-4) << i;
        EXPECT_NEAR(p.y, keys[i].y, 1e-4) << i;
        EXPECT_NEAR(p.z, keys[i].z, 1e-4) << i;
    }
    // Just before the last key, the last span's quadratic reaches it.
    const D3DXVECTOR3 end = EvalCatmullRomPath(69.999f, keys, n);
    EXPECT_NEAR(end.x, 50, 1e-2);
    // Mid-span on a straight line stays on it.
    const CATMULLROMKEY line[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    const D3DXVECTOR3 mid = EvalCatmullRomPath(1.5f, line, 4);
    EXPECT_NEAR(mid.x, 1.5f, 1e-5);
}

TEST(CatmullRomPathTest, ContractIsAsserted) {
    layertest::AssertCapture asserts;
    const CATMULLROMKEY two[] = {{1, 2, 3, 0}, {4, 5, 6, 10}};
    const D3DXVECTOR3 p = EvalCatmullRomPath(5, two, 2);
    // Two keys are too few for a path: the call is reported and answers the first key's position.
    EXPECT_EQ(p.x, 1);
    // The first two keys share time 5; times must rise strictly, as a span of zero length has no
    // position within it.
    const CATMULLROMKEY unordered[] = {{0, 0, 0, 5}, {1, 1, 1, 5}, {2, 2, 2, 6}};
    EvalCatmullRomPath(5, unordered, 3);
    EvalCatmullRomPath(5, nullptr, 0);
    EXPECT_EQ(asserts.Size(), 3u);
}

}  // namespace
