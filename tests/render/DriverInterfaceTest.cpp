// The driver vocabulary every driver shares: vertex strides, the corners of
// the screen-space rectangles, and the D3DX math in Direct3D's convention.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelScreenQuad.h"
#include "QelTestSupport.h"

using namespace QelSDK;

namespace {

// Checks arithmetic that needs no device: layout numbers, rectangle corners and matrix results are
// compared with values worked out by hand. The rectangle tests go through a fixture whose Make
// fills v and whose ExpectCorner reads it back, so Make has to run first. The matrix tests send
// points through Apply, which treats them as row vectors, and compare the results with ExpectNear.
// Where a report is expected, a MessageBoxAnswer is set up before the call and its count is read
// afterwards.
TEST(FVFTest, StridesAndFlagsFollowTheLayoutTable) {
    struct Row {
        FVF fvf;
        int stride;
        std::uint32_t flags;
    };
    // The stride is the sum of the parts: XYZRHW 16, colour 4 and one UV pair 8 give 28. The flags
    // are Direct3D's own bits: 0x004 + 0x040 + 0x100 = 0x144. XYZB4_NORMAL_DIFFUSE is 12 + 16 + 12
    // + 4 = 44 bytes.
    const Row rows[] = {
        {FVF_XYZRHW_DIFFUSE, 20, 0x044},
        {FVF_XYZRHW_DIFFUSE_TEX1, 28, 0x144},
        {FVF_XYZRHW_DIFFUSE_TEX4, 52, 0x444},
        {FVF_XYZ_DIFFUSE, 16, 0x042},
        {FVF_XYZ_DIFFUSE_TEX1, 24, 0x142},
        {FVF_XYZ_DIFFUSE_TEX2, 32, 0x242},
        {FVF_XYZ_DIFFUSE_TEX4, 48, 0x442},
        {FVF_XYZ_NORMAL_DIFFUSE, 28, 0x052},
        {FVF_XYZ_NORMAL_DIFFUSE_TEX2, 44, 0x252},
        {FVF_XYZB1_NORMAL_DIFFUSE, 32, 0x1056},
        {FVF_XYZB4_NORMAL_DIFFUSE, 44, 0x105C},
        {FVF_XYZB1_NORMAL_DIFFUSE_TEX1, 40, 0x1156},
        {FVF_XYZB4_NORMAL_DIFFUSE_TEX1, 52, 0x115C},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetFVFStride(row.fvf), row.stride) << row.fvf;
        EXPECT_EQ(GetFVFFlags(row.fvf), row.flags) << row.fvf;
    }
}

TEST(FVFTest, UnknownLayoutIsReportedAndGivesZero) {
    qeltest::MessageBoxAnswer no(7);  // IDNO: go on
    // One value above the table and one below it, so both ends of the range check are covered. The
    // two calls make one report apiece, hence the count of 2.
    EXPECT_EQ(GetFVFStride(static_cast<FVF>(21)), 0);
    EXPECT_EQ(GetFVFFlags(static_cast<FVF>(-1)), 0u);
    EXPECT_EQ(no.Count(), 2);
}

// The corners of a 64 x 32 cell of a 64 x 64 texture.
class ScreenQuadTest : public ::testing::Test {
protected:
    void Make(D3DXVECTOR2 at, D3DXVECTOR2 origin, const SCREENQUADROTATION* rotation = nullptr,
              D3DXVECTOR2 scale = {1.0f, 1.0f}) {
        const COLOR32 white = COLOR32::White(255);
        // The cell takes the full width but half the height of the texture, so u runs to 1 and v
        // to 0.5.
        MakeScreenQuad(v, at, RECT{0, 0, 64, 32}, 64, 64, scale, rotation, origin, &white, &white,
                       &white, &white);
    }
    void ExpectCorner(int i, float x, float y) {
        EXPECT_FLOAT_EQ(v[i].x, x) << "corner " << i;
        EXPECT_FLOAT_EQ(v[i].y, y) << "corner " << i;
    }
    VERTEX_XYZRHW_DIFFUSE_TEX1 v[4];
};

TEST_F(ScreenQuadTest, CornersSitHalfAPixelBeforeThePosition) {
    Make({10, 20}, {0, 0});
    // Corners run left top, right top, left bottom, right bottom. The right edge is 10 + 64 - 0.5
    // = 73.5.
    ExpectCorner(0, 9.5f, 19.5f);
    ExpectCorner(1, 73.5f, 19.5f);
    ExpectCorner(2, 9.5f, 51.5f);
    ExpectCorner(3, 73.5f, 51.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);
    EXPECT_FLOAT_EQ(v[3].v, 0.5f);
    EXPECT_FLOAT_EQ(v[0].z, 0.0f);
    EXPECT_FLOAT_EQ(v[0].rhw, 1.0f);
    EXPECT_EQ(v[2].color, 0xFFFFFFFFu);
}

TEST_F(ScreenQuadTest, OriginIsTheCellPointOnThePosition) {
    Make({10, 20}, {32, 16});
    // The origin is subtracted from the cell: 10 - 32 - 0.5 = -22.5, and for the far corner 10 +
    // 64 - 32 - 0.5 = 41.5.
    ExpectCorner(0, -22.5f, 3.5f);
    ExpectCorner(3, 41.5f, 35.5f);
}

TEST_F(ScreenQuadTest, ScaleActsAboutTheOrigin) {
    Make({100, 100}, {32, 16}, nullptr, {2.0f, 0.5f});
    // The half pixel is taken off after scaling. Scaled with the corner it would be a whole pixel
    // in x and a quarter in y.
    ExpectCorner(0, 100 - 64 - 0.5f, 100 - 8 - 0.5f);
    ExpectCorner(3, 100 + 64 - 0.5f, 100 + 8 - 0.5f);
}

TEST_F(ScreenQuadTest, UnnormalisedAxisIsReportedOnceAndStillDraws) {
    qeltest::MessageBoxAnswer no(7);
    // The angle is zero, so the axis of length 2 cannot move the corners; what is tested is one
    // report for the whole quad, not one per corner.
    SCREENQUADROTATION rotation{0.0f, {0.0f, 0.0f, 2.0f}};
    Make({10, 20}, {0, 0}, &rotation);
    EXPECT_EQ(no.Count(), 1);
    ExpectCorner(3, 73.5f, 51.5f);
}

TEST_F(ScreenQuadTest, QuarterTurnAboutTheScreenAxis) {
    qeltest::MessageBoxAnswer no(7);
    SCREENQUADROTATION rotation{std::numbers::pi_v<float> / 2, {0.0f, 0.0f, 1.0f}};
    Make({100, 100}, {0, 0}, &rotation);
    EXPECT_EQ(no.Count(), 0);
    // (64, 0) -> (m00 * 64, m10 * 64) = (0, -64)
    EXPECT_NEAR(v[1].x, 99.5f, 1e-4);
    // The half pixel is not turned with the corner: turning (63.5, -0.5) would give y 36.5 instead
    // of 35.5.
    EXPECT_NEAR(v[1].y, 100 - 64 - 0.5f, 1e-4);
}

TEST(ScreenRectQuadTest, AnchorIsTheLeftTopCorner) {
    // Four different colours show which corner each argument lands on.
    const COLOR32 c[4] = {COLOR32::FromARGB(0xFF000001), COLOR32::FromARGB(0xFF000002),
                          COLOR32::FromARGB(0xFF000003), COLOR32::FromARGB(0xFF000004)};
    VERTEX_XYZRHW_DIFFUSE v[4];
    MakeScreenRectQuad(v, RECTF{10, 20, 15, 25}, {1, 1}, SCREENQUADROTATION{0.0f, {0, 1, 0}},
                       {0, 0}, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[0].y, 19.5f);
    EXPECT_FLOAT_EQ(v[3].x, 14.5f);
    EXPECT_FLOAT_EQ(v[3].y, 24.5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].color, 0xFF000001u + i);
}

D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
    D3DXVECTOR3 out;
    // TransformCoord takes w as 1 and divides by the resulting w, which the perspective test below
    // depends on.
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(D3DXMathTest, RotationsTurnAsDirect3DDoes) {
    const float quarter = std::numbers::pi_v<float> / 2;
    D3DXMATRIX m;
    ExpectNear(Apply(*D3DXMatrixRotationZ(&m, quarter), {1, 0, 0}), {0, 1, 0});
    ExpectNear(Apply(*D3DXMatrixRotationX(&m, quarter), {0, 1, 0}), {0, 0, 1});
    ExpectNear(Apply(*D3DXMatrixRotationY(&m, quarter), {0, 0, 1}), {1, 0, 0});
    D3DXVECTOR3 z{0, 0, 5};
    D3DXMATRIX axis;
    // The axis has length 5, so the match with RotationZ holds only if the function normalises it
    // first.
    D3DXMatrixRotationAxis(&axis, &z, quarter);
    D3DXMatrixRotationZ(&m, quarter);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(axis(r, c), m(r, c), 1e-6);
}

TEST(D3DXMathTest, ProductAppliesTheLeftMatrixFirst) {
    D3DXMATRIX s, t, st;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixTranslation(&t, 10, 20, 30);
    D3DXMatrixMultiply(&st, &s, &t);
    // Scaling first gives 1 * 2 + 10 = 12; translating first would give (1 + 10) * 2 = 22.
    ExpectNear(Apply(st, {1, 1, 1}), {12, 23, 34});
    D3DXMatrixMultiply(&st, &st, &st);  // aliasing is allowed
    // The first pass takes zero to (10, 20, 30), the second to (10 * 2 + 10, 20 * 3 + 20, 30 * 4 +
    // 30).
    ExpectNear(Apply(st, {0, 0, 0}), {30, 80, 150});
}

TEST(D3DXMathTest, NormalizeKeepsZeroAtZero) {
    D3DXVECTOR3 v{0, 0, 0};
    D3DXVec3Normalize(&v, &v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    D3DXVECTOR3 up{0, 2, 0};
    D3DXVec3Normalize(&up, &up);
    ExpectNear(up, {0, 1, 0});
}

TEST(D3DXMathTest, LookAtAndPerspectiveMapDepthFromZeroToOne) {
    D3DXVECTOR3 eye{0, 0, -10}, at{0, 0, 0}, up{0, 1, 0};
    D3DXMATRIX view, proj;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, std::numbers::pi_v<float> / 2, 1.0f, 1.0f, 100.0f);
    D3DXMATRIX vp = view * proj;
    // The eye is at z -10, so z -9 lies on the near plane at distance 1 and z 90 on the far plane
    // at 100.
    EXPECT_NEAR(Apply(vp, {0, 0, -9}).z, 0.0f, 1e-5);
    EXPECT_NEAR(Apply(vp, {0, 0, 90}).z, 1.0f, 1e-5);
    // 90 degrees of view: a point at 45 degrees up lands on the top edge.
    EXPECT_NEAR(Apply(vp, {0, 10, 0}).y, 1.0f, 1e-5);
    EXPECT_NEAR(Apply(vp, {10, 0, 0}).x, 1.0f, 1e-5);
}

TEST(D3DXMathTest, InverseUndoesAndSingularGivesIdentity) {
    D3DXMATRIX r, t, m, inv;
    D3DXMatrixRotationY(&r, 0.7f);
    D3DXMatrixTranslation(&t, 3, -4, 5);
    m = r * t;
    float det = 0;
    D3DXMatrixInverse(&inv, &det, &m);
    // Neither a rotation nor a translation changes volume, so the determinant is 1.
    EXPECT_NEAR(det, 1.0f, 1e-5);
    ExpectNear(Apply(m * inv, {1, 2, 3}), {1, 2, 3});
    D3DXMATRIX zero;
    // inv still holds the previous inverse, so the unchanged point below shows that an identity
    // was written over it.
    D3DXMatrixInverse(&inv, &det, &zero);
    EXPECT_EQ(det, 0.0f);
    ExpectNear(Apply(inv, {1, 2, 3}), {1, 2, 3});
}

}  // namespace
