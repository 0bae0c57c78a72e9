// The LightWave scene reader: probing, the item tree, models, bones,
// cameras and hostile scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelFixtures.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/ModelFile/QelModelFileParserFactory.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Graphic/SceneRenderFile/QelSceneRenderFileLightWaveScene.h"
#include "QelTestSupport.h"
#include "SceneFixtures.h"

using namespace QelSDK;
using namespace qeltest::scene;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetVideoCardDriver(driver.get());
        SetImageFileFactory(std::make_shared<CImageFileFactory>());
        SetModelFileParserFactory(std::make_shared<CModelFileParserFactory>());
        // Layer 0 has a single point and layer 1 a triangle, so the vertex and part counts of a
        // loaded model tell which layer was taken.
        const auto lwo = qeltest::model::LwoForm(
            {qeltest::model::Layr(0), qeltest::model::Pnts({{0, 0, 0}}), qeltest::model::Layr(1),
             qeltest::model::Pnts({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
             qeltest::model::Pols({{0, 1, 2}})});
        dir.WriteFile("obj/a.lwo", std::string(lwo.begin(), lwo.end()));
    }
    void TearDown() override {
        SetModelFileParserFactory(nullptr);
        SetImageFileFactory(nullptr);
        SetVideoCardDriver(nullptr);
    }
    void Load(const std::string& text) { ASSERT_EQ(scene.Load(Bytes(text)), 0); }
    SCENEITEMLIST Roots() {
        SCENEITEMLIST out;
        scene.GetRootItems(out);
        return out;
    }
    SCENEITEMLIST Nulls() {
        SCENEITEMLIST out;
        scene.GetNulls(out);
        return out;
    }

    qeltest::ScratchDir dir;
    qeltest::MessageBoxAnswer no{7};
    std::unique_ptr<CVideoCardDriverFS> driver = std::make_unique<CVideoCardDriverFS>(424242);
    // Destroyed after TearDown has cleared the globals, but before the driver, because members go
    // in reverse order of declaration. The models it holds therefore end while the driver still
    // exists.
    CSceneRenderFileLightWaveScene scene;
};

D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 v) {
    D3DXVECTOR3 out;
    // Treats v as a point with w = 1, so the translation in the matrix counts, and divides by the
    // resulting w.
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

void ExpectNear(D3DXVECTOR3 a, D3DXVECTOR3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(SceneTest, ProbeTable) {
    const struct {
        std::string bytes;
        int result;
    } cases[] = {{"LWSC\r\n3\r\n", 0}, {"LWSC\r\n3", 0}, {"LWSC\r\n4\r\n", 2},
                 {"LWSC\r", 1},        {"lwsc\r\n3", 2}, {"", 1}};
    // 0 needs the LWSC line and version 3, with or without a line end after it. Version 4 and
    // lower-case lwsc give 2, and a text too short to decide gives 1.
    for (const auto& c : cases) EXPECT_EQ(scene.Probe(Bytes(c.bytes)), c.result) << c.bytes;
}

TEST_F(SceneTest, SmallSceneTree) {
    Load(SmallScene("obj\\a.lwo"));
    EXPECT_EQ(scene.GetFramesPerSecond(), 30.0f);
    SCENEITEMLIST models, cameras, lights;
    scene.GetModels(models);
    scene.GetCameras(cameras);
    scene.GetLights(lights);
    ASSERT_EQ(models.size(), 1u);
    ASSERT_EQ(cameras.size(), 1u);
    ASSERT_EQ(lights.size(), 1u);
    ASSERT_EQ(Nulls().size(), 1u);
    // The object and the light are roots; the null, the root bone and
    // (below the root bone) the arm hang from the object, the camera from
    // the light.
    const SCENEITEMLIST roots = Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], models[0]);
    EXPECT_EQ(roots[1], lights[0]);
    ASSERT_EQ(models[0]->children.size(), 2u);
    EXPECT_EQ(models[0]->children[0], Nulls()[0]);
    const auto root = std::static_pointer_cast<CSceneItemBoneLW>(models[0]->children[1]);
    EXPECT_EQ(root->GetBoneName(), "root");
    ASSERT_EQ(root->children.size(), 1u);
    const auto arm = std::static_pointer_cast<CSceneItemBoneLW>(root->children[0]);
    EXPECT_EQ(arm->GetBoneName(), "arm");
    EXPECT_EQ(arm->parent, root.get());
    EXPECT_EQ(cameras[0]->parent, lights[0].get());
    // Layer 1 of the scene is model layer 0.
    auto& model = std::static_pointer_cast<CSceneItemModelLW>(models[0])->GetModelFile();
    EXPECT_EQ(model.GetLayer(), 0);
    EXPECT_TRUE(model.IsLoaded());
}

TEST_F(SceneTest, LoadObjectLayerTwoLoadsModelLayerOne) {
    // Layer numbers in the scene start at 1, so 2 is model layer 1, the triangle: one part and
    // three vertices. Layer 0 would give no part and one vertex.
    Load(Header() + Object(2, "obj\\a.lwo"));
    SCENEITEMLIST models;
    scene.GetModels(models);
    ASSERT_EQ(models.size(), 1u);
    auto& model = std::static_pointer_cast<CSceneItemModelLW>(models[0])->GetModelFile();
    EXPECT_EQ(model.GetLayer(), 1);
    ASSERT_TRUE(model.IsLoaded());
    EXPECT_EQ(model.GetPartCount(), 1);
    EXPECT_EQ(model.GetVertexBuffer()->GetCount(), 3);
}

TEST_F(SceneTest, HexDigitANamesTheEleventhEntry) {
    std::string text = Header();
    for (int i = 0; i < 11; ++i) text += "AddNullObject n" + std::to_string(i) + "\r\n";
    // The parent value is read as hexadecimal. Its low digit A is index 10, so the light goes
    // under n10 and the roots stay at 11 instead of 12.
    text += "AddLight\r\n" + Parent(0x1000000A);
    Load(text);
    ASSERT_EQ(Nulls().size(), 11u);
    EXPECT_EQ(Nulls()[10]->children.size(), 1u);
    EXPECT_EQ(Roots().size(), 11u);
}

TEST_F(SceneTest, BoneParentByBoneNumber) {
    // For c, the leading 4 selects bones and the 1 above the low four digits selects bone 1, which
    // is b. Both a and b hang from the null, so the null is the only root.
    Load(Header() + "AddNullObject o\r\n" + Bone("a", 0, 0, 0, 0, 0, 0) + Parent(0x10000000) +
         Bone("b", 0, 0, 0, 0, 0, 0) + Parent(0x10000000) + Bone("c", 0, 0, 0, 0, 0, 0) +
         Parent(0x40010000));
    const auto null = Nulls()[0];
    ASSERT_EQ(null->children.size(), 2u);
    ASSERT_EQ(null->children[1]->children.size(), 1u);
    EXPECT_EQ(
        std::static_pointer_cast<CSceneItemBoneLW>(null->children[1]->children[0])->GetBoneName(),
        "c");
    EXPECT_EQ(Roots().size(), 1u);
}

TEST_F(SceneTest, ChannelNumberCarriesToTheNextItem) {
    // The envelope of a sets the current channel to 2. The envelope of b has no Channel line of
    // its own, so its value 6 lands in channel 2 as well, and channel 0 stays at 0.
    Load(Header() + "AddNullObject a\r\nNumChannels 9\r\n" + Envelope(2, {{4, 0}}) +
         "AddNullObject b\r\nNumChannels 9\r\n{ Envelope\r\n  1\r\n  Key 6 0 3 0 0 0 0 0 "
         "0\r\n}\r\n");
    ASSERT_EQ(Nulls().size(), 2u);
    EXPECT_EQ(Nulls()[0]->motion->Evaluate(2, 0), 4);
    EXPECT_EQ(Nulls()[1]->motion->Evaluate(2, 0), 6);
    EXPECT_EQ(Nulls()[1]->motion->Evaluate(0, 0), 0);
}

TEST_F(SceneTest, CameraViewMatrices) {
    // Motion takes headings in radians: 1.5707964 is 90 degrees. Camera 3 adds its own x of 5 to
    // the y of 2 from its parent, so it stands at (5, 2, 0), and that point maps to the origin of
    // its view.
    Load(Header() + "AddCamera\r\n" + Motion({}) + "AddCamera\r\n" + Motion({5}) + "AddCamera\r\n" +
         Motion({0, 0, 0, 1.5707964f}) + "AddNullObject up\r\n" + Motion({0, 2, 0}) +
         "AddCamera\r\n" + Motion({5}) + Parent(0x10000000) + "AddCamera\r\n");
    SCENEITEMLIST cameras;
    scene.GetCameras(cameras);
    ASSERT_EQ(cameras.size(), 5u);
    const auto view = [&](std::size_t i) {
        return static_cast<CSceneItemCameraLW&>(*cameras[i]).GetViewMatrix(0);
    };
    ExpectNear(Apply(view(0), {1, 2, 3}), {1, 2, 3});
    ExpectNear(Apply(view(1), {5, 0, 0}), {0, 0, 0});
    // Heading 90 degrees looks along +x: that point is straight ahead.
    ExpectNear(Apply(view(2), {1, 0, 0}), {0, 0, 1});
    // Parents move the camera too.
    ExpectNear(Apply(view(3), {5, 2, 0}), {0, 0, 0});
    // No channels at all read as 0.
    ExpectNear(Apply(view(4), {1, 2, 3}), {1, 2, 3});
}

TEST_F(SceneTest, BoneRestMatrixWithAParentBone) {
    // Rest headings are in degrees, unlike the radians of camera motion. For b, the inverse of a
    // takes (0, 1, 0) to the origin and b's own offset then gives (0, 0, -2). With the order
    // swapped, a's turn would come last and move the result onto the x axis.
    Load(Header() + "AddNullObject o\r\n" + Bone("a", 0, 1, 0, 90, 0, 0) + Parent(0x10000000) +
         Bone("b", 0, 0, 2, 0, 0, 0) + Parent(0x40000000));
    const auto a = std::static_pointer_cast<CSceneItemBoneLW>(Nulls()[0]->children[0]);
    const auto b = std::static_pointer_cast<CSceneItemBoneLW>(a->children[0]);
    // The rest point maps to the origin, and a heading of 90 degrees turns
    // +x into +z.
    ExpectNear(Apply(a->GetInverseRestMatrix(), {0, 1, 0}), {0, 0, 0});
    ExpectNear(Apply(a->GetInverseRestMatrix(), {1, 1, 0}), {0, 0, 1});
    // The parent's inverse goes first.
    ExpectNear(Apply(b->GetInverseRestMatrix(), {0, 1, 0}), {0, 0, -2});
}

TEST_F(SceneTest, ParentingSafety) {
    // Self, a cycle through a child, missing parents of every type, and an
    // unknown type: the tree stays a tree and every item stays reachable.
    Load(Header() + "AddNullObject a\r\n" + Parent(0x10000000) + "AddNullObject b\r\n" +
         Parent(0x10000000) + "AddNullObject c\r\n" + Parent(0x10000001) + "AddNullObject a2\r\n" +
         Parent(0x10000009) + Parent(0x20000000) + Parent(0x30000000) + Parent(0x40000000) +
         Parent(0x90000000) + "ParentItem\r\n");
    // The self-parent line leaves a as a root, while b hangs from a and c from b. The values given
    // for a2 name no usable parent, so it stays a root as well.
    const SCENEITEMLIST nulls = Nulls();
    ASSERT_EQ(nulls.size(), 4u);
    EXPECT_EQ(nulls[0]->parent, nullptr);
    EXPECT_EQ(nulls[1]->parent, nulls[0].get());
    EXPECT_EQ(nulls[2]->parent, nulls[1].get());
    EXPECT_EQ(nulls[3]->parent, nullptr);
    EXPECT_EQ(Roots(), (SCENEITEMLIST{nulls[0], nulls[3]}));
    // Re-parenting b under c (its own child) is refused; a under c too.
    Load(Header() + "AddNullObject a\r\nAddNullObject b\r\n" + Parent(0x10000000) +
         "AddNullObject c\r\n" + Parent(0x10000001) + "AddNullObject d\r\n" + Parent(0x10000000) +
         Parent(0x10000002));
    // d is first put under a and then under c. The move also takes it out of a's children, which
    // is why a has one child left.
    const SCENEITEMLIST again = Nulls();
    EXPECT_EQ(again[3]->parent, again[2].get());
    EXPECT_TRUE(again[0]->children.size() == 1u);
    EXPECT_EQ(Roots(), (SCENEITEMLIST{again[0]}));
}

TEST_F(SceneTest, LinesBeforeAnyItemAndMissingValues) {
    // The lines before AddBone have no item to act on and are dropped. AddBone and LoadObjectLayer
    // add an item even when the values that should follow are missing, which gives the two roots.
    Load(Header() + "NumChannels 9\r\n" + Envelope(0, {{1, 0}}) +
         "ParentItem 10000000\r\nBoneName x\r\n" +
         "FramesPerSecond\r\nAddBone\r\nBoneName\r\nBoneRestPosition "
         "1\r\nNumChannels\r\nChannel\r\n{ Envelope\r\n}\r\n" +
         "LoadObjectLayer\r\nNumChannels -7\r\nNumChannels 99999\r\n");
    EXPECT_EQ(scene.GetFramesPerSecond(), 0.0f);
    const SCENEITEMLIST roots = Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<CSceneItemBoneLW>(roots[0])->GetBoneName(), "");
    // The scene asks for -7 channels and then for 99999; the count is held at 64.
    EXPECT_EQ(roots[1]->motion->GetChannelCount(), 64);
}

TEST_F(SceneTest, DeepNestingIsBounded) {
    std::string text = Header();
    // Each null names the one before it as its parent; the first names itself, which is refused.
    // An unbroken chain of 300 would pass depth 255, so the expected maximum shows that linking
    // stops there.
    for (int i = 0; i < 300; ++i)
        text +=
            "AddNullObject n\r\n" + Parent(0x10000000u + static_cast<unsigned>(i > 0 ? i - 1 : 0));
    for (int i = 0; i < 5000; ++i) text += "{ Envelope\r\n";
    text += "AddNullObject last\r\n";
    Load(text);
    ASSERT_EQ(Nulls().size(), 300u);  // the last one lies inside the blocks
    int deepest = 0;
    for (const auto& n : Nulls()) deepest = std::max(deepest, n->GetDepth());
    EXPECT_EQ(deepest, 255);
}

TEST_F(SceneTest, TruncationSweep) {
    const std::string whole = SmallScene("obj\\a.lwo");
    // A step of 3 tries a third of the prefixes, starting with the empty one, and Load must answer
    // 0 for each. The view matrices are computed as well, because a cut can leave a camera without
    // its motion or parent.
    for (std::size_t n = 0; n <= whole.size(); n += 3) {
        CSceneRenderFileLightWaveScene s;
        ASSERT_EQ(s.Load(Bytes(whole.substr(0, n))), 0);
        SCENEITEMLIST cameras;
        s.GetCameras(cameras);
        for (const auto& c : cameras) static_cast<CSceneItemCameraLW&>(*c).GetViewMatrix(0.5f);
    }
}

}  // namespace
