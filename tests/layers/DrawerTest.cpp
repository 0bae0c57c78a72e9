// What each drawer sends to the device for each erase fade, the BG mask
// threshold, snapshots, sprites and frame animations.
#include <gtest/gtest.h>

#include "LayerFixture.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "scene/adv/CLayerDrawAnimation.h"
#include "scene/adv/CLayerDrawBG.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;
using layertest::LayerFixture;

namespace {

// Draws one layer through the real picture and device into a recording driver, then checks the
// vertices, alphas, formats and textures that arrived. DrawerTest supplies the pictures and the
// reset camera, and its DrawOnce empties the record before a pass, so a test sees that pass alone.
// WipeMeshTest runs the same check over a table of wipes, and AnimationTest adds frame files whose
// widths reveal which frame was drawn. Resume tests save the layers and restore them into a second
// picture that draws to the same driver.
std::uint8_t AlphaOf(std::uint32_t argb) { return static_cast<std::uint8_t>(argb >> 24); }

class DrawerTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        WriteBmp("bg.bmp", 640, 480);
        WriteBmp("mask.bmp", 640, 480);
        picture.GetCamera().Reset();
    }
    // Draws the one layer and answers its draws.
    const std::vector<qeltest::RecordedDraw>& DrawOnce() {
        // The answer refers to the driver's own list, so the next call replaces what an earlier
        // one returned; copy a vertex to keep it longer.
        driver->draws.clear();
        picture.DrawLayers(device, 0);
        return driver->draws;
    }
    CScriptLayer& Layer() { return picture.GetLayer(1); }
    CSceneAdvPicture picture;
};

// The layer's alpha and the fade are multiplied, not replaced one by the other: 200 * 127 / 255
// gives 99 in integer arithmetic.
TEST_F(DrawerTest, AlphaFadeMultipliesTheLayerAlpha) {
    ASSERT_EQ(Layer().LoadBG("bg.bmp"), 0);
    Layer().SetAlpha(200, 0);
    Layer().StartEraseFade(1, 10);
    for (int i = 0; i < 5; ++i) Layer().Update();
    const auto& d = DrawOnce();
    ASSERT_EQ(d.size(), 1u);
    // fade 255 -> 0 at 5 of 10 frames reads 127 (from the lower end).
    EXPECT_EQ(AlphaOf(d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).color), 200 * 127 / 255);
}

// One wipe at one moment. A vertices value of 0 means that nothing may be drawn, and the two
// alphas are then not looked at.
struct WipeCase {
    int kind;
    int steps;  // of 10 frames
    int vertices;
    // Alpha at the first and last vertex of the strip.
    int firstAlpha, lastAlpha;
};

class WipeMeshTest : public DrawerTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(WipeMeshTest, StripCarriesTheBandAlphas) {
    const WipeCase c = GetParam();
    ASSERT_EQ(Layer().LoadBG("bg.bmp"), 0);
    Layer().StartEraseFade(c.kind, 10);
    for (int i = 0; i < c.steps; ++i) Layer().Update();
    const auto& d = DrawOnce();
    if (c.vertices == 0) {
        EXPECT_TRUE(d.empty());
        return;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].fvf, FVF_XYZ_DIFFUSE_TEX1);
    EXPECT_EQ(d[0].type, PRIMITIVETYPE_TRIANGLESTRIP);
    // An edge of the strip has two vertices. Kind 2 at step 5 has edges at 120, 520 and 640, which
    // makes 6 vertices and 4 triangles; the hidden part from 0 to 120 is left out of the mesh.
    ASSERT_EQ(d[0].VertexCount(), c.vertices);
    EXPECT_EQ(d[0].primitiveCount, c.vertices - 2);
    EXPECT_EQ(AlphaOf(d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).color), c.firstAlpha);
    EXPECT_EQ(AlphaOf(d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(c.vertices - 1).color), c.lastAlpha);
}

// Kind 2 at step 0: band (-400, 0), all shown. At step 5: band (120, 520):
// hidden 0-120, band 120-520, shown 520-640. At step 10: hidden.
INSTANTIATE_TEST_SUITE_P(Kinds, WipeMeshTest,
                         ::testing::Values(WipeCase{2, 0, 4, 255, 255}, WipeCase{2, 5, 6, 0, 255},
                                           WipeCase{2, 10, 0, 0, 0}, WipeCase{3, 5, 6, 255, 0},
                                           WipeCase{4, 5, 6, 0, 255}, WipeCase{5, 5, 6, 255, 0}));

// The band is 400 wide and travels 640 + 400 = 1040 in 10 frames, or 104 a frame. The picture's
// edge cuts it after the first update, and 255 * 296 / 400 = 188.7, so both 188 and 189 pass.
TEST_F(DrawerTest, WipeBandCutByThePictureEdgeIsInterpolated) {
    ASSERT_EQ(Layer().LoadBG("bg.bmp"), 0);
    Layer().StartEraseFade(2, 10);
    Layer().Update();  // band (-296, 104): at x = 0 the alpha is 296 / 400 of the way
    const auto& d = DrawOnce();
    ASSERT_EQ(d.size(), 1u);
    const auto& v = d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
    EXPECT_NEAR(AlphaOf(v.color), 255.0 * 296 / 400, 1.0);
}

TEST_F(DrawerTest, ColourLayerIsInvisibleUnderAMask) {
    Layer().CreateColor(640, 480, 255, 0, 0);
    Layer().StartMaskFade("mask.bmp", 30);
    // The layer is drawn before each update, so the first check sees the mask fade at its very
    // start.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(DrawOnce().empty());
        picture.UpdateFrame();
    }
}

TEST_F(DrawerTest, ColourWipeUsesItsOwnColourWithoutTexture) {
    Layer().CreateColor(640, 480, 0x12, 0x34, 0x56);
    Layer().StartEraseFade(3, 10);
    for (int i = 0; i < 5; ++i) Layer().Update();
    const auto& d = DrawOnce();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].fvf, FVF_XYZ_DIFFUSE);
    EXPECT_EQ(d[0].texture, nullptr);
    // The wipe writes its fade into the top byte, so only the lower 24 bits are compared with the
    // colour.
    EXPECT_EQ(d[0].Vertex<VERTEX_XYZ_DIFFUSE>(0).color & 0xFFFFFFu, 0x123456u);
}

TEST_F(DrawerTest, SecondBGReportsWipesAndIsNotDrawn) {
    ASSERT_EQ(Layer().LoadBG2("bg.bmp"), 0);
    EXPECT_EQ(DrawOnce().size(), 1u);
    Layer().StartEraseFade(2, 10);
    EXPECT_TRUE(DrawOnce().empty());
    EXPECT_EQ(asserts.Count("未サポート"), 1);
}

TEST_F(DrawerTest, SecondBGComesBackFromResumeData) {
    ASSERT_EQ(Layer().LoadBG2("bg.bmp"), 0);
    auto tags = picture.SaveLayers();
    CSceneAdvPicture fresh;
    fresh.RestoreLayer(*tags[0]);
    ASSERT_NE(fresh.FindLayer(1), nullptr);
    // The kind tells a second BG from an ordinary one, which would draw just as well here.
    EXPECT_EQ(fresh.FindLayer(1)->GetKind(), 8);
    // Both pictures draw to the same driver, so the first picture's draws must go before counting.
    driver->draws.clear();
    fresh.DrawLayers(device, 0);
    EXPECT_EQ(driver->draws.size(), 1u);
}

TEST_F(DrawerTest, MaskThresholdFollowsTheLayerAlpha) {
    ASSERT_EQ(Layer().LoadBG("bg.bmp"), 0);
    ASSERT_EQ(Layer().SetMask("mask.bmp"), 0);
    // These cases follow two formulas that meet in the middle. From 128 up the threshold is (alpha
    // - 128) * 2 with add: 255 gives 254, 128 gives 0. Below that it is 255 - 2 * alpha with
    // subtract: 0 gives 255, 127 gives 1.
    struct {
        int alpha;
        TEXTUREOP op;  // stage 0 alpha: add in the second phase, subtract in the first
        int threshold;
    } cases[] = {{255, TEXTUREOP_ADD, 254},
                 {0, TEXTUREOP_SUBTRACT, 255},
                 {128, TEXTUREOP_ADD, 0},
                 {127, TEXTUREOP_SUBTRACT, 1}};
    for (const auto& c : cases) {
        Layer().SetAlpha(c.alpha, 0);
        // DrawOnce clears the draws but not the call log, so the search must start here or it
        // could find an earlier case's operation.
        const size_t before = driver->Calls().size();
        const auto& d = DrawOnce();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].fvf, FVF_XYZ_DIFFUSE_TEX2);
        EXPECT_EQ(AlphaOf(d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX2>(0).color), c.threshold) << c.alpha;
        const std::string op = "SetAlphaOp(0," + std::to_string(static_cast<int>(c.op)) + ")";
        bool found = false;
        for (size_t i = before; i < driver->Calls().size(); ++i)
            found = found || driver->Calls()[i] == op;
        EXPECT_TRUE(found) << c.alpha << " " << op;
    }
    // Restored BGs have no mask.
    auto tags = picture.SaveLayers();
    CSceneAdvPicture fresh;
    fresh.RestoreLayer(*tags[0]);
    driver->draws.clear();
    fresh.DrawLayers(device, 0);
    ASSERT_EQ(driver->draws.size(), 1u);
    // One texture coordinate set instead of two shows that the mask is gone.
    EXPECT_EQ(driver->draws[0].fvf, FVF_XYZ_DIFFUSE_TEX1);
}

TEST_F(DrawerTest, WidePictureIsReportedOnceAndDrawn) {
    WriteBmp("wide.bmp", 1280, 480);
    ASSERT_EQ(Layer().LoadBG("wide.bmp"), 0);
    EXPECT_EQ(asserts.Count("画像のおおきさが1024を超えてます wide.bmp"), 1);
    DrawOnce();
    DrawOnce();
    // The report belongs to loading: two draws later the count is still 1.
    EXPECT_EQ(asserts.Size(), 1u);
    EXPECT_EQ(driver->draws.size(), 1u);
}

TEST_F(DrawerTest, SnapShotShiftFixWidensTheDrawOnly) {
    auto target = std::make_shared<CTextuerTemporary>();
    ASSERT_EQ(target->CreateRenderTarget(640, 480, PF_X8R8G8B8), 0);
    for (bool fix : {false, true}) {
        Layer().CreateSnapShot(target, fix);
        Layer().SetScale(2, 1, 0);
        const auto& d = DrawOnce();
        ASSERT_EQ(d.size(), 1u);
        // The fix adds 0.0005 to the horizontal scale, which widens a 640 pixel picture by 0.32
        // pixels.
        EXPECT_FLOAT_EQ(d[0].world.m[0][0], fix ? 2.0005f : 2.0f);
    }
    Layer().StartEraseFade(2, 10);
    Layer().Update();
    const auto& wipe = DrawOnce();
    ASSERT_EQ(wipe.size(), 1u);
    // The fix is still on from the loop's last pass, yet a wipe is drawn at the plain scale.
    EXPECT_FLOAT_EQ(wipe[0].world.m[0][0], 2.0f);
    // Not saved as a picture: comes back with nothing to draw.
    CScriptLayer again;
    again.CreateSnapShot(target, false);
    CDataTag tag;
    // The caller writes the first value and Save appends the other 49.
    tag.AddInt(1);
    again.Save(tag);
    EXPECT_EQ(tag.GetValueCount(), 50u);
}

TEST_F(DrawerTest, SpriteIgnoresTheFadeAndIsRemovedAtItsEnd) {
    WriteBmp("spr.bmp", 32, 32);
    dir.WriteFile("spr.txt",
                  "#filename \"spr.bmp\"\n#rect 0, 0, 0, 16, 16\n#sprite 0, 8, 8, 0, 0, 0\n"
                  "#animation 0, 0, 10\n");
    ASSERT_EQ(Layer().LoadSprite("spr.txt"), 0);
    Layer().SetAlpha(90, 0);
    const auto& d0 = DrawOnce();
    ASSERT_EQ(d0.size(), 1u);
    // A copy, because the draws in the loop below replace the list it comes from.
    const auto before = d0[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
    picture.EraseLayer(1, 2, 4);
    // A wipe of kind 2 would change the vertex alphas, but a sprite must keep its alpha of 90
    // through the 4 frames of the erase.
    for (int i = 0; i < 4; ++i) {
        const auto& d = DrawOnce();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0).color, before.color);
        EXPECT_EQ(AlphaOf(before.color), 90);
        picture.UpdateFrame();
    }
    // This is the fifth update, one more than the erase has frames; the layer must be gone by now.
    picture.UpdateFrame();
    EXPECT_EQ(picture.FindLayer(1), nullptr);
}

TEST_F(DrawerTest, StandWithoutADrawerDrawsNothing) {
    // A restored kind the picture part cannot build yet comes back empty.
    CDataTag tag;
    tag.AddInt(1);
    tag.AddInt(2);
    CScriptLayer layer;
    layer.Restore(tag);
    EXPECT_FALSE(layer.Draw(device, 0));
}

// --- frame animations ---

class AnimationTest : public DrawerTest {
protected:
    // Row 1: 12 frames at 30 a second; its files in the demo's folder.
    void SetUp() override {
        DrawerTest::SetUp();
        const std::string format = CLayerDrawAnimation::RowNameFormat(1);
        for (int f = 0; f < 12; ++f) {
            char name[128];
            std::snprintf(name, sizeof name, format.c_str(), f);
            std::string path = name;
            // The row's format uses backslashes, while the file is written with forward slashes.
            for (char& ch : path)
                if (ch == '\\') ch = '/';
            WriteBmp(path, 4 + f, 4);  // the width tells the frame
        }
    }
    // The frame drawn now (-1 for none).
    int DrawnFrame() {
        const auto& d = DrawOnce();
        if (d.empty()) return -1;
        const auto& v0 = d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(0);
        const auto& v1 = d[0].Vertex<VERTEX_XYZ_DIFFUSE_TEX1>(1);
        // The width on screen is 4 plus the frame, and the 0.5 rounds it before the cut to int: a
        // width of 15 gives frame 11.
        return static_cast<int>(v1.x - v0.x + 0.5f) - 4;
    }
};

// 12 images at 30 a second last 24 updates at 60 a second, two updates for each image, so 23
// updates show image 23 / 2 = 11. After the 24th, mode 0 draws nothing, mode 1 holds the last
// image and mode 2 starts again.
TEST_F(AnimationTest, RowOneLastsTwentyFourFramesInEachMode) {
    struct {
        int mode;
        int after24;  // frame drawn after the 24th update
        int after25;
    } cases[] = {{0, -1, -1}, {1, 11, 11}, {2, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(Layer().LoadAnimation(1, c.mode), 0);
        EXPECT_EQ(DrawnFrame(), 0);
        for (int i = 0; i < 23; ++i) Layer().Update();
        EXPECT_EQ(DrawnFrame(), 11) << c.mode;
        Layer().Update();
        EXPECT_EQ(DrawnFrame(), c.after24) << c.mode;
        Layer().Update();
        if (c.mode == 2)
            EXPECT_EQ(DrawnFrame(), 0);  // frame 0 lasts two updates
        else
            EXPECT_EQ(DrawnFrame(), c.after25) << c.mode;
    }
}

TEST_F(AnimationTest, RestoreContinuesFromTheSavedElapsed) {
    ASSERT_EQ(Layer().LoadAnimation(1, 1), 0);
    for (int i = 0; i < 9; ++i) Layer().Update();
    auto tags = picture.SaveLayers();
    CSceneAdvPicture fresh;
    fresh.RestoreLayer(*tags[0]);
    auto* drawer = dynamic_cast<CLayerDrawAnimation*>(fresh.FindLayer(1)->GetDrawer());
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->Counter().elapsed, 9);
    EXPECT_EQ(drawer->Counter().frames, 24);
    EXPECT_EQ(drawer->Counter().target, 12);
    // 9 of 24 updates over 12 images is 9 * 12 / 24 = 4.5, cut to 4.
    EXPECT_EQ(drawer->CurrentFrame(), 4);
}

TEST_F(AnimationTest, BadRowsModesAndSetUpsAreRefused) {
    // A row out of range still answers 0; the refusal shows in the report and in the empty
    // drawing.
    ASSERT_EQ(Layer().LoadAnimation(16, 0), 0);
    EXPECT_EQ(DrawnFrame(), -1);
    ASSERT_EQ(Layer().LoadAnimation(-1, 0), 0);
    EXPECT_EQ(asserts.Count("範囲外の値です"), 2);
    ASSERT_EQ(Layer().LoadAnimation(1, 7), 0);  // plays once
    EXPECT_EQ(asserts.Count("範囲外の値です 7"), 1);
    // The unknown mode 7 behaves as mode 0: nothing is left after 24 updates.
    for (int i = 0; i < 24; ++i) Layer().Update();
    EXPECT_EQ(DrawnFrame(), -1);

    CLayerDrawAnimation a;
    // SetUp takes the first frame, the last frame and the rate. A rate of 0 gives no duration, and
    // a first frame of 5 after a last of 4 gives no frames.
    EXPECT_EQ(a.SetUp(0, 11, 0, "x%d.bmp", 0), 1);
    EXPECT_EQ(a.SetUp(5, 4, 30, "x%d.bmp", 0), 1);
    // 2147483647 images at 1 a second would need 60 times as many updates.
    EXPECT_EQ(a.SetUp(0, 2147483646, 1, "x%d.bmp", 0), 1);  // beyond the int range
    EXPECT_EQ(a.SetUp(0, 11, 30, "x%s.bmp", 0), 1);
    // The refused set-ups must leave the drawer empty, with no current frame.
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.CurrentFrame(), -1);
}

TEST(AnimationFormatTest, OnlyOneIntegerConversionIsAccepted) {
    // The format is filled with a single int, so %s and %n, which expect pointers, must be
    // refused. Plain %d and %05d pass, while %9d and %010d do not; nor do a second conversion, an
    // escaped percent sign or a conversion cut off at the end.
    struct {
        const char* format;
        bool safe;
    } cases[] = {
        {"sec\\a%05d.bmp", true}, {"a%d.png", true}, {"a%9d", false},   {"a%05d%d", false},
        {"a%%d", false},          {"a%n", false},    {"a%s", false},    {"plain", false},
        {"a%010d", false},        {"a%0", false},    {"a%05d%", false}, {"%d", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLayerDrawAnimation::IsSafeNameFormat(c.format), c.safe) << c.format;
}

}  // namespace
