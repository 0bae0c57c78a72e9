// Drawing order and placement of the layers under the adventure camera.
#include <gtest/gtest.h>

#include <numbers>

#include "LayerFixture.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;
using layertest::LayerFixture;
using layertest::ToScreen;

namespace {

// A drawer that logs its draws and, when told, answers that it changed the
// view.
class ProbeDraw : public CLayerDraw {
public:
    ProbeDraw(std::vector<int>& log, int id, bool changesView)
        : log_(log), id_(id), changesView_(changesView) {}
    bool Draw(const ERASEFADE&, const LAYERDRAWSTATE&, CRenderDevice& device, int) override {
        log_.push_back(id_);
        if (changesView_) {
            const D3DXMATRIX identity = D3DXMatrixIdentityValue();
            device.GetDriver()->SetViewMatrix(&identity);
        }
        return changesView_;
    }

private:
    std::vector<int>& log_;
    int id_;
    bool changesView_;
};

class DrawOrderTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        picture.GetCamera().Reset();
    }
    CSceneAdvPicture picture;
};

TEST_F(DrawOrderTest, HigherNumbersAreDrawnFirst) {
    for (int n : {5, 10, 7}) picture.GetLayer(n).CreateColor(64, 64, n, 0, 0);
    picture.DrawLayers(device, 0);
    ASSERT_EQ(driver->draws.size(), 3u);
    int order[3];
    for (int i = 0; i < 3; ++i)
        order[i] = (driver->draws[i].Vertex<VERTEX_XYZ_DIFFUSE>(0).color >> 16) & 0xFF;
    EXPECT_EQ(order[0], 10);
    EXPECT_EQ(order[1], 7);
    EXPECT_EQ(order[2], 5);
}

TEST_F(DrawOrderTest, CameraIsSetAgainAfterADrawerThatChangedTheView) {
    std::vector<int> log;
    picture.GetLayer(10).SetDrawer(5, std::make_shared<ProbeDraw>(log, 10, true));
    picture.GetLayer(5).CreateColor(64, 64, 0, 0, 0);
    picture.GetLayer(20).CreateColor(64, 64, 0, 0, 0);
    picture.DrawLayers(device, 0);
    ASSERT_EQ(log, std::vector<int>{10});
    ASSERT_EQ(driver->draws.size(), 2u);
    // Layer 5, after the probe, has the camera's view again, as layer 20 had.
    EXPECT_TRUE(layertest::SameMatrix(driver->draws[1].view, driver->draws[0].view));
    EXPECT_FALSE(layertest::SameMatrix(driver->draws[1].view, D3DXMatrixIdentityValue()));
}

TEST_F(DrawOrderTest, BlendModeReturnsToAlphaAfterTheLayers) {
    CScriptLayer& layer = picture.GetLayer(1);
    layer.CreateColor(8, 8, 0, 0, 0);
    layer.SetBlendMode(1);
    picture.DrawLayers(device, 0);
    EXPECT_EQ(device.GetBlendMode(), 0);
}

TEST_F(DrawOrderTest, FullScreenPictureFillsTheViewportExactly) {
    WriteBmp("bg.bmp", 640, 480);
    ASSERT_EQ(picture.GetLayer(0).LoadBG("bg.bmp"), 0);
    picture.DrawLayers(device, 0);
    ASSERT_EQ(driver->draws.size(), 1u);
    const auto& d = driver->draws[0];
    const auto& v0 = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
    const auto& v3 = d.Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(3);
    // The half-pixel shift of the world transform puts the corners on the
    // pixel edges: (-0.5, -0.5) and (639.5, 479.5) in pixel-centre terms.
    const D3DXVECTOR2 topLeft = ToScreen(d, {v0.x, v0.y, v0.z});
    const D3DXVECTOR2 bottomRight = ToScreen(d, {v3.x, v3.y, v3.z});
    EXPECT_NEAR(topLeft.x, -0.5f, 1e-2);
    EXPECT_NEAR(topLeft.y, -0.5f, 1e-2);
    EXPECT_NEAR(bottomRight.x, 639.5f, 1e-2);
    EXPECT_NEAR(bottomRight.y, 479.5f, 1e-2);
}

TEST(LayerTransformTest, ScaleThenDefaultRotationThenRotationThenTranslation) {
    LAYERDRAWSTATE s;
    s.x = 100;
    s.y = 50;
    s.scaleX = 2;
    s.scaleY = 1;
    s.defaultAngle = std::numbers::pi_v<float> / 2;  // about z
    s.axisX = 1;
    s.axisY = 0;
    s.axisZ = 0;
    s.angle = std::numbers::pi_v<float>;  // about x
    const D3DXMATRIX m = LayerWorldMatrix(s, true);
    D3DXVECTOR3 p{1, 0, 0}, out;
    D3DXVec3TransformCoord(&out, &p, &m);
    // (1,0,0) -> scale (2,0,0) -> z quarter turn (0,2,0) -> x half turn
    // (0,-2,0) -> translation (99.5, 48.5, 0).
    EXPECT_NEAR(out.x, 99.5f, 1e-4);
    EXPECT_NEAR(out.y, 48.5f, 1e-4);
    EXPECT_NEAR(out.z, 0.0f, 1e-4);
    const D3DXMATRIX plain = LayerWorldMatrix(s, false);
    D3DXVec3TransformCoord(&out, &p, &plain);
    EXPECT_NEAR(out.x, 101.5f, 1e-4);  // no quarter turn: (2,0,0) stays on x
}

}  // namespace
