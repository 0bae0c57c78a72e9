// The pixel camera and the lazy view matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "QelSDK/Graphic/QelCamera.h"

using namespace QelSDK;

namespace {

// World point to viewport pixel (y downward) through the camera.
D3DXVECTOR2 Project(CCamera& camera, D3DXVECTOR3 world, float width, float height) {
    // Vectors are rows here, so the view matrix comes first in the product.
    D3DXMATRIX vp = camera.GetViewMatrix() * camera.GetProjectionMatrix();
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &world, &vp);
    // D3DXVec3TransformCoord has divided by w, so x and y run from -1 to 1 across the viewport.
    // Turning y round puts 1 at pixel row 0.
    return D3DXVECTOR2{(ndc.x + 1) / 2 * width, (1 - ndc.y) / 2 * height};
}

TEST(CameraTest, PixelCameraMapsTheGameAreaOntoTheViewport) {
    CCamera camera;
    camera.Set2D(640, 480, 1.0f, 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetEye().x, 320.0f);
    EXPECT_FLOAT_EQ(camera.GetEye().y, 240.0f);
    // 240 / tan(30 degrees) = 415.692: from this distance a vertical field of view of 60 degrees
    // spans exactly 480 units at z = 0.
    EXPECT_NEAR(camera.GetEye().z, -415.692f, 1e-3);
    D3DXVECTOR2 bottomLeft = Project(camera, {0, 0, 0}, 640, 480);
    D3DXVECTOR2 topRight = Project(camera, {640, 480, 0}, 640, 480);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-2);
    EXPECT_NEAR(bottomLeft.y, 480.0f, 1e-2);
    EXPECT_NEAR(topRight.x, 640.0f, 1e-2);
    EXPECT_NEAR(topRight.y, 0.0f, 1e-2);
    // One unit is one pixel at z = 0.
    D3DXVECTOR2 p = Project(camera, {100, 200, 0}, 640, 480);
    EXPECT_NEAR(p.x, 100.0f, 1e-2);
    // World y runs upward, so 200 lands on row 480 - 200 = 280.
    EXPECT_NEAR(p.y, 280.0f, 1e-2);
}

TEST(CameraTest, OddWidthCentresOnTheIntegerHalf) {
    CCamera camera;
    camera.Set2D(641, 480, 1.0f, 1000.0f);
    // 641 / 2 is cut to 320, not 320.5. Eye and target share the value, so the view stays
    // straight.
    EXPECT_FLOAT_EQ(camera.GetEye().x, 320.0f);
    EXPECT_FLOAT_EQ(camera.GetAt().x, 320.0f);
}

TEST(CameraTest, ViewIsRebuiltOnceAfterChanges) {
    CCamera camera;
    camera.SetEye({0, 0, -5});
    camera.SetEye({0, 0, -10});
    camera.SetAt({0, 0, 0});
    camera.GetViewMatrix();
    camera.GetViewMatrix();
    // Setters only mark the view as outdated: three changes and two reads cost one build.
    EXPECT_EQ(camera.GetViewBuildCount(), 1);
    camera.SetUp({0, 2, 0});
    // The up vector is stored at length 1.
    EXPECT_FLOAT_EQ(camera.GetUp().y, 1.0f);
    camera.GetViewMatrix();
    EXPECT_EQ(camera.GetViewBuildCount(), 2);
}

TEST(CameraTest, PerspectiveFollowsTheFovLhFormula) {
    CCamera camera;
    camera.SetPerspective(1.0f, 2.0f, 1.0f, 11.0f);
    const D3DXMATRIX& p = camera.GetProjectionMatrix();
    // The angle is in radians, and half of it enters the cotangent. Depth follows from near 1 and
    // far 11: 11 / (11 - 1) = 1.1, and -1 * 11 / 10 = -1.1.
    const float cot = 1.0f / std::tan(0.5f);
    EXPECT_FLOAT_EQ(p(0, 0), cot / 2.0f);
    EXPECT_FLOAT_EQ(p(1, 1), cot);
    EXPECT_FLOAT_EQ(p(2, 2), 11.0f / 10.0f);
    EXPECT_FLOAT_EQ(p(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(p(3, 2), -11.0f / 10.0f);
    EXPECT_FLOAT_EQ(p(3, 3), 0.0f);
}

}  // namespace
