// Where the render device's draws put their corners, read back from the
// recording driver's draws and projected through the matrices in force.
#include <gtest/gtest.h>

#include <numbers>

#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "RenderFixture.h"

using namespace QelSDK;

namespace {

// Draws through the render device and checks the vertices and states the driver was given. Screen
// draws arrive in pixels and are read directly from Last; placed draws arrive in local units and
// go through World, which applies the world matrix recorded with the draw. The fixture creates the
// device before the texture, then empties the draw list, so a test sees just its own draws. States
// set on the driver beforehand show whether a draw puts them back.
const COLOR32 kWhite = COLOR32::White(255);

// A created device in window mode over the recording driver, with a
// 128 x 64 texture.
class DrawTest : public qeltest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RENDERDEVICEPARAM p;
        p.screenMode = 2;
        ASSERT_EQ(device.Create(driver, &p), 0);
        ASSERT_EQ(texture.Create(128, 64, PF_X8R8G8B8), 0);
        driver->draws.clear();
    }
    void SetViewportCorner(int left, int top) {
        // VIEWPORT takes edges, not a size, so the corner is added to both ends to keep the area
        // 640 x 480.
        VIEWPORT v(left, top, left + 640, top + 480);
        driver->SetViewport(&v);
    }
    // Needs at least one recorded draw: back() on an empty list is undefined.
    const qeltest::RecordedDraw& Last() const { return driver->draws.back(); }
    // Vertex i of the last placed draw through its world matrix.
    D3DXVECTOR3 World(int i) const {
        // Valid only for draws with this vertex layout. The untextured rectangle has a stride of
        // 16 instead of 24, so its test reads its vertices itself.
        const auto& v = Last().Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(i);
        D3DXVECTOR3 p{v.x, v.y, v.z}, out;
        D3DXVec3TransformCoord(&out, &p, &Last().world);
        return out;
    }

    CRenderDevice device;
    CTextuerTemporary texture;
};

void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(DrawTest, ScreenTextureIsOffsetByTheViewportCorner) {
    SetViewportCorner(0, 16);
    // The viewport's top is added to the position, 20 + 16 = 36, before the half pixel comes off.
    // The alpha of 200 becomes the 0xC8 in the vertex colour.
    ASSERT_EQ(device.DrawTexture({10, 20}, texture, RECT{0, 0, 100, 50}, {0, 0}, 200), 0);
    const auto& v = Last().Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(0);
    // Pixel (10, 36) has its centre at 10.5, 36.5: the corner half a pixel before.
    EXPECT_FLOAT_EQ(v.x, 9.5f);
    EXPECT_FLOAT_EQ(v.y, 35.5f);
    EXPECT_EQ(v.color, 0xC8FFFFFFu);
    EXPECT_EQ(Last().texture, texture.GetTextuerBuffer().get());
    EXPECT_EQ(driver->Count("DrawTextuer2D(10,36,"), 1);
}

TEST_F(DrawTest, ScaleAndRotateReachTheirDriverDraws) {
    SetViewportCorner(0, 16);
    device.DrawTextureScale({0, 0}, texture, RECT{0, 0, 512, 480}, {1.25f, 1}, {0, 0}, 255);
    // 512 * 1.25 = 640, less half a pixel.
    EXPECT_FLOAT_EQ(Last().Vertex<VERTEX_XYZRHW_DIFFUSE_TEX1>(3).x, 639.5f);
    device.DrawTextureRotate({5, 5}, texture, RECT{0, 0, 10, 10}, {2, 2}, 0.5f, {0, 0, 1}, {1, 1},
                             255);
    EXPECT_EQ(Last().kind, "DrawTextuer2DRotateScale");
    // The rotated draw is shifted by the viewport too: y 5 + 16 = 21.
    EXPECT_EQ(driver->Count("DrawTextuer2DRotateScale(5,21,2,2,0.5,1,1)"), 1);
}

TEST_F(DrawTest, TexturesWithoutABufferAnswerOne) {
    CTextuerTemporary none;
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(device.DrawTexture({0, 0}, none, RECT{0, 0, 1, 1}, {0, 0}, 255), 1);
    EXPECT_EQ(device.DrawTextureScale({0, 0}, none, RECT{0, 0, 1, 1}, {1, 1}, {0, 0}, 255), 1);
    EXPECT_EQ(no.Count(), 2);  // "テクスチャバッファがＮＵＬＬです"
    // The placed draws give the same answer as the screen draws but make no report, so the count
    // has to stay at 2.
    EXPECT_EQ(device.DrawTexture3D({0, 0, 0}, none, RECT{0, 0, 1, 1}, {0, 0, 0}, 255), 1);
    EXPECT_EQ(device.DrawTextureQuad(nullptr, RECT{0, 0, 1, 1}, {0, 0, 0}, kWhite, kWhite, kWhite,
                                     kWhite),
              1);
    EXPECT_EQ(no.Count(), 2);  // silently
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(DrawTest, RectanglePointIsTruncatedAndItsSizeIsNot) {
    const COLOR32 c[4] = {COLOR32::FromARGB(1), COLOR32::FromARGB(2), COLOR32::FromARGB(3),
                          COLOR32::FromARGB(4)};
    // The point is cut to (10, 20) before the size is added, giving 15 and 25. Adding first would
    // put the right edge at 15.7.
    ASSERT_EQ(device.DrawRect({10.7f, 20.2f}, {5, 5}, c[0], c[1], c[2], c[3]), 0);
    EXPECT_EQ(driver->Count("DrawRect2D(10,20,15,25)"), 1);
    EXPECT_FLOAT_EQ(Last().Vertex<VERTEX_XYZRHW_DIFFUSE>(3).x, 14.5f);
    EXPECT_EQ(Last().Vertex<VERTEX_XYZRHW_DIFFUSE>(2).color, 3u);
    // Here the edges are given directly, so no size is added to the left top.
    device.DrawRectLTRB(RECTF{1, 2, 11, 22}, c[0], c[1], c[2], c[3]);
    EXPECT_EQ(driver->Count("DrawRect2D(1,2,11,22)"), 1);
}

TEST_F(DrawTest, PlacedQuadTakesItsOriginAndHalfAPixel) {
    ASSERT_EQ(device.DrawTexture3D({100, 200, 0}, texture, RECT{0, 0, 20, 10}, {0, 0, 0}, 255), 0);
    EXPECT_EQ(Last().fvf, FVF_XYZ_DIFFUSE_TEX1);
    EXPECT_EQ(Last().stride, 24);
    // Top-left on the position, the quad to the right and down (-y).
    ExpectNear(World(0), {99.5f, 200.5f, 0});
    ExpectNear(World(3), {119.5f, 190.5f, 0});
    const auto& br = Last().Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(3);
    // Texture coordinates divide by the texture's 128 x 64, not by the size of the cell.
    EXPECT_FLOAT_EQ(br.u, 20.0f / 128);
    EXPECT_FLOAT_EQ(br.v, 10.0f / 64);
}

TEST_F(DrawTest, ScaleFlattensTheOriginsDepth) {
    // With an origin depth of 5, the scaled draw stays at z 50 while the plain one below moves to
    // 50 - 5 = 45. Switching a sprite between the two calls can therefore change its depth.
    device.DrawTexture3DScale({0, 0, 50}, texture, RECT{0, 0, 4, 4}, {1, 1}, {0, 0, 5}, 255);
    EXPECT_NEAR(World(0).z, 50.0f, 1e-4);
    device.DrawTexture3D({0, 0, 50}, texture, RECT{0, 0, 4, 4}, {0, 0, 5}, 255);
    EXPECT_NEAR(World(0).z, 45.0f, 1e-4);  // 5 units nearer the camera
}

TEST_F(DrawTest, PlacedMatricesActDrawMatrixFirstThenScaleRotateTranslate) {
    D3DXMATRIX draw;
    D3DXMatrixTranslation(&draw, 10, 0, 0);
    // The draw matrix stays in force for the later draws, which is why the next two traces also
    // start from x 14.
    device.SetDrawMatrix(draw);
    const float quarter = std::numbers::pi_v<float> / 2;
    device.DrawTexture3DRotateScale({100, 100, 0}, texture, RECT{0, 0, 4, 2}, {2, 3}, quarter,
                                    {0, 0, 1}, {0, 0, 0}, 255);
    // Bottom-right local (4, -2): D -> (14, -2); S -> (28, -6); Rz 90 -> (6, 28); T.
    ExpectNear(World(3), {6 + 99.5f, 28 + 100.5f, 0});
    device.DrawTexture3DRotateXYZ({0, 0, 0}, texture, RECT{0, 0, 4, 2}, {1, 1}, 0, 0, quarter,
                                  {0, 0, 0}, 255);
    // Top-right local (4, 0): D -> (14, 0); Rz -> (0, 14).
    ExpectNear(World(1), {-0.5f, 14.5f, 0});
    // This case fixes the order of the turns. With X before Y, the point (14, 0, 0) would be left
    // alone by the first turn and end at (0, 0, -14).
    device.DrawTexture3DRotateXYZ({0, 0, 0}, texture, RECT{0, 0, 4, 2}, {1, 1}, quarter, quarter, 0,
                                  {0, 0, 0}, 255);
    // (14, 0, 0): Ry 90 -> (0, 0, -14); Rx 90 -> (0, 14, 0).
    ExpectNear(World(1), {-0.5f, 14.5f, 0});
}

TEST_F(DrawTest, RectInSpaceIsUntexturedUnlitAndLeavesBlendingAlone) {
    // Both states are switched on first, so that lighting being off during the draw and on again
    // after it can be seen.
    driver->SetLightingEnable(true);
    driver->SetAlphaBlendEnable(true);
    ASSERT_EQ(device.DrawRect3D({10, 10, 0}, {8, 4}, {1, 1}, 0, {0, 0, 1}, {0, 0, 0}, kWhite,
                                kWhite, kWhite, kWhite),
              0);
    EXPECT_EQ(Last().fvf, FVF_XYZ_DIFFUSE);
    EXPECT_EQ(Last().stride, 16);
    EXPECT_EQ(Last().texture, nullptr);
    EXPECT_FALSE(Last().lighting);
    EXPECT_TRUE(driver->lighting);
    EXPECT_TRUE(driver->alphaBlend);
    const auto& v = Last().Vertex<VERTEX_XYZ_DIFFUSE>(3);
    D3DXVECTOR3 p{v.x, v.y, v.z}, out;
    D3DXVec3TransformCoord(&out, &p, &Last().world);
    // 10 + 8 - 0.5 = 17.5 and 10 - 4 + 0.5 = 6.5, the same placement rule as for textured quads.
    ExpectNear(out, {17.5f, 6.5f, 0});
}

TEST_F(DrawTest, OpaqueQuadDrawsWithoutBlendingAndRestoresIt) {
    driver->SetAlphaBlendEnable(true);
    // The texture's format has no alpha and the draw's alpha is 255, so nothing needs blending.
    // Either an alpha of 254 or a format with alpha turns it on, as the next two draws show.
    device.DrawTexture3D({0, 0, 0}, texture, RECT{0, 0, 4, 4}, {0, 0, 0}, 255);
    EXPECT_FALSE(Last().alphaBlend);
    EXPECT_TRUE(driver->alphaBlend);
    device.DrawTexture3D({0, 0, 0}, texture, RECT{0, 0, 4, 4}, {0, 0, 0}, 254);
    EXPECT_TRUE(Last().alphaBlend);
    CTextuerTemporary withAlpha;
    withAlpha.Create(4, 4, PF_A8R8G8B8);
    // The state before the draw is now off, so this checks the restore in the other direction.
    driver->SetAlphaBlendEnable(false);
    device.DrawTexture3D({0, 0, 0}, withAlpha, RECT{0, 0, 4, 4}, {0, 0, 0}, 255);
    EXPECT_TRUE(Last().alphaBlend);
    EXPECT_FALSE(driver->alphaBlend);
}

TEST_F(DrawTest, DriverFailuresOfPlacedDrawsAnswerOne) {
    // The driver's 2 is not passed on: placed draws turn a failure into 1, while the screen draws
    // below answer 0 even though the driver failed.
    driver->drawResult = 2;
    EXPECT_EQ(device.DrawRect3D({0, 0, 0}, {1, 1}, {1, 1}, 0, {0, 0, 1}, {0, 0, 0}, kWhite, kWhite,
                                kWhite, kWhite),
              1);
    EXPECT_EQ(device.DrawTexture3D({0, 0, 0}, texture, RECT{0, 0, 4, 4}, {0, 0, 0}, 255), 1);
    EXPECT_EQ(device.DrawTexture({0, 0}, texture, RECT{0, 0, 4, 4}, {0, 0}, 255), 0);
    EXPECT_EQ(device.DrawRect({0, 0}, {1, 1}, kWhite, kWhite, kWhite, kWhite), 0);
}

TEST(DrawNoDriverTest, DrawsWithoutADriverReportAndAnswerOne) {
    CRenderDevice none;
    qeltest::MessageBoxAnswer no(7);
    EXPECT_EQ(none.DrawRect3D({0, 0, 0}, {1, 1}, {1, 1}, 0, {0, 0, 1}, {0, 0, 0}, kWhite, kWhite,
                              kWhite, kWhite),
              1);
    EXPECT_EQ(no.Count(), 1);  // "ドライバが作成されていません"
}

TEST_F(DrawTest, PixelCameraShowsPlacedPixelsWhereScreenDrawsPutThem) {
    CCamera camera;
    camera.Set2D(640, 480, 1, 1000);
    // Must come before the draw, because the recorded view and projection are those in force at
    // that moment.
    device.SetCamera(camera);
    // World y grows upward from the bottom: screen y 100 is world y 380.
    device.DrawTexture3D({10, 380, 0}, texture, RECT{0, 0, 4, 4}, {0, 0, 0}, 255);
    // Row vectors apply the leftmost matrix first, so the order is world, view, projection.
    D3DXMATRIX all = Last().world * Last().view * Last().projection;
    const auto& v = Last().Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
    D3DXVECTOR3 p{v.x, v.y, v.z}, ndc;
    D3DXVec3TransformCoord(&ndc, &p, &all);
    // Maps -1..1 to pixels, with y turned over because screen y grows downward. The corner's world
    // y of 380.5 becomes 480 - 380.5 = 99.5.
    EXPECT_NEAR((ndc.x + 1) / 2 * 640, 9.5f, 1e-2);
    EXPECT_NEAR((1 - ndc.y) / 2 * 480, 99.5f, 1e-2);
}

}  // namespace
