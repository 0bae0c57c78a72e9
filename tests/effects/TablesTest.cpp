// The shared tables of the layer effects and the base's shared draws.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectFixture.h"
#include "scene/adv/LayerEffect/CMistParticleSystem.h"
#include "scene/adv/LayerEffect/LayerEffectTables.h"

using namespace QelSDK;
using namespace LayerEffect;

namespace {

// Half the cross product of the edges from a to b and from a to c; fabs drops the sign, so
// clockwise and counter-clockwise triangles both count as positive area.
double Area(const VERTEX_XYZ_DIFFUSE_TEX1& a, const VERTEX_XYZ_DIFFUSE_TEX1& b,
            const VERTEX_XYZ_DIFFUSE_TEX1& c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// Vertices t*3 to t*3+2 form triangle t. The point is inside unless the three edge products have
// mixed signs, so either winding works. A point on an edge gives 0 there and counts as inside, so
// two triangles sharing that edge would both claim it.
bool Inside(const ScreenMesh& m, int t, float x, float y) {
    const auto& a = m[t * 3];
    const auto& b = m[t * 3 + 1];
    const auto& c = m[t * 3 + 2];
    auto side = [](const auto& p, const auto& q, float px, float py) {
        return (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x);
    };
    float d1 = side(a, b, x, y), d2 = side(b, c, x, y), d3 = side(c, a, x, y);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The parameter picks the mesh: 1 for the first, otherwise the second.
class ScreenMeshTest : public ::testing::TestWithParam<int> {};

// Each mesh's ten triangles tile the screen rectangle exactly once.
TEST_P(ScreenMeshTest, TrianglesCoverTheScreenOnce) {
    const ScreenMesh& m = GetParam() == 1 ? GetScreenMesh1() : GetScreenMesh2();
    double total = 0;
    for (int t = 0; t < 10; ++t) total += Area(m[t * 3], m[t * 3 + 1], m[t * 3 + 2]);
    // The sum alone could hide an overlap that makes up for a gap of the same size; the sample
    // points below catch that.
    EXPECT_DOUBLE_EQ(total, 640.0 * 480.0);
    // Sample points off the cut lines: each lies in exactly one triangle.
    for (float y = -236.5f; y < 240; y += 17)
        for (float x = -316.5f; x < 320; x += 19) {
            int hits = 0;
            for (int t = 0; t < 10; ++t) hits += Inside(m, t, x, y);
            EXPECT_EQ(hits, 1) << x << ", " << y;
        }
    for (const auto& v : m) {
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.color, 0x00FFFFFFu);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ScreenMeshTest, ::testing::Values(1, 2));

// Multiplying by 512 turns a coordinate back into texels. In the second mesh vertex 17 sits at 405
// but 18 and 19 at 404, so evening out neighbouring values breaks this test.
TEST(Tables, MeshesKeepTheirOddTexels) {
    EXPECT_FLOAT_EQ(GetScreenMesh1()[3].u * 512, 0.0f);
    EXPECT_FLOAT_EQ(GetScreenMesh1()[0].u * 512, 1.0f);
    EXPECT_FLOAT_EQ(GetScreenMesh2()[18].u * 512, 404.0f);
    EXPECT_FLOAT_EQ(GetScreenMesh2()[19].u * 512, 404.0f);
    EXPECT_FLOAT_EQ(GetScreenMesh2()[17].u * 512, 405.0f);
    EXPECT_FLOAT_EQ(GetScreenMesh2()[29].v * 512, 195.0f);
}

TEST(Tables, StreakStartsRiseAtTheirAngles) {
    const auto& s = GetStreakSchedule();
    const float starts[5] = {615.42f, 536.30f, 457.41f, 378.76f, 172.25f};
    // Rows come in groups of five: i % 5 picks the start height and i / 5 * 5 the spawn frame, so
    // row 7 starts at 457.41 on frame 5.
    for (int i = 0; i < kStreakRows; ++i) {
        EXPECT_NEAR(s[i].startY, starts[i % 5], 0.01f) << i;
        EXPECT_EQ(s[i].startX, 800.0f);
        EXPECT_EQ(s[i].endX, -300.0f);
        EXPECT_EQ(s[i].frames, 5);
        EXPECT_EQ(s[i].spawnFrame, i / 5 * 5);
    }
    EXPECT_NEAR(s[0].angle, 0.2792527f, 1e-6f);
    // Row 4 goes from y 172.25 to -250 while x goes from 800 to -300: 422.25 over 1100, a slope of
    // about 21 degrees.
    EXPECT_EQ(s[4].endY, -250.0f);
    EXPECT_EQ(s[7].kind, 2);
}

TEST(Tables, Effect028TracksAreShared) {
    Effect028Tracks& a = GetEffect028Tracks();
    CByteKeyTrack::Key keys[1] = {{200, 4}};
    a.bytes[0].SetKeys(keys, 1);
    a.bytes[0].Step();
    EXPECT_EQ(GetEffect028Tracks().bytes[0].GetValue(), a.bytes[0].GetValue());
    // The same address proves one shared object. Nothing here resets it, so the key and step set
    // above stay for later users in the process.
    EXPECT_EQ(&GetEffect028Tracks(), &a);
    EXPECT_EQ(a.floats.size(), 2u);
}

class SharedDrawTest : public qeltest::EffectFixture {};

// A flash is a screen rectangle: the camera does not move it.
TEST_F(SharedDrawTest, FlashCoversTheGameAreaWhateverTheCamera) {
    camera.SetEye({100, 50, -300});
    device.SetCamera(camera);
    DrawFlash(device, 80);
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].kind, "DrawRect2D");
    const auto& v0 = driver->draws[0].Vertex<VERTEX_XYZRHW_DIFFUSE>(0);
    EXPECT_EQ(v0.color >> 24, 80u);
}

// The effect's additive mode does not reach the next layer, which sets its own.
TEST_F(SharedDrawTest, NextLayerDrawsInItsOwnBlendMode) {
    WriteMistPictures();
    MistParticleParams p{0, 0, 0, 4, 2, 0, 1, 0, 1, 0, 1, 1000, 1001, 10, 11};
    CMistParticleSystem mist;
    mist.Init(p);
    device.SetBlendMode(1);
    mist.Draw(device);
    device.SetBlendMode(0);  // the next layer's own mode
    EXPECT_EQ(device.GetBlendMode(), 0);
    // The driver's factors are checked too, since the device's mode number alone would not show
    // what reached the driver.
    EXPECT_EQ(driver->srcBlend, BLENDMODE_SRCALPHA);
    EXPECT_EQ(driver->destBlend, BLENDMODE_INVSRCALPHA);
}

TEST_F(SharedDrawTest, ReversedRangeIsReportedOnceAndOrdered) {
    int low = 5, high = -3;
    OrderRange(low, high);
    EXPECT_EQ(low, -3);
    EXPECT_EQ(high, 5);
    EXPECT_EQ(boxes.Count(), 1);
    // The first call swapped the values through its references, so this one gets -3 and 5 in order
    // and adds no box.
    OrderRange(low, high);
    EXPECT_EQ(boxes.Count(), 1);
}

}  // namespace
