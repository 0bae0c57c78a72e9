// Stand pictures: descriptions, the offset list, the mesh, blinking,
// lip-sync and the overlay draw.
#include <gtest/gtest.h>

#include "LayerFixture.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "scene/adv/CLayerDrawStand.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;
using layertest::LayerFixture;

namespace {

// A 128 x 128 picture with an eye cell and a mouth cell, three patterns
// each, placed at base point (64, 120) unless the offset list says more.
std::string Description(const std::string& extra = "") {
    // Pattern 0 of each cell is the spot in the base picture itself, so its rectangle starts at
    // the cell's position: eye (40, 30), mouth (50, 70). Patterns 1 and 2 are taken from elsewhere
    // in the picture at the same size. The extra lines follow last.
    return "#filename \"s.bmp\"\n#std 0, 0, 128, 128\n"
           "#eye 0, 40, 30, 60, 40\n#eye 1, 0, 0, 20, 10\n#eye 2, 20, 0, 40, 10\n"
           "#eyepos 40, 30\n"
           "#voice 0, 50, 70, 70, 80\n#voice 1, 0, 10, 20, 20\n#voice 2, 20, 10, 40, 20\n"
           "#voicepos 50, 70\n#offset 64, 120\n" +
           extra;
}

// Runs description text through the real parser, so tests start from the same tags a file would
// hold.
STANDDESCRIPTION Parse(const std::string& text) {
    CDataFileParser parser;
    parser.Parse(std::vector<std::uint8_t>(text.begin(), text.end()));
    STANDDESCRIPTION d;
    ParseStandDescription(parser, d);
    return d;
}

class StandTest : public LayerFixture {
protected:
    // The offset list is one shared object, so it is emptied here and again in TearDown; otherwise
    // a list read by one test would serve the next. The second line of the list file has an
    // unknown tag and must not disturb the first.
    void SetUp() override {
        LayerFixture::SetUp();
        CStandOffsetList::Get().Clear();
        WriteBmp("std/02sora/s.bmp", 128, 128);
        dir.WriteFile("system/OffsetList.txt", "#o \"0200XXX1\", 10, 20\n#bad \"x\", 1\n");
        picture.GetCamera().Reset();
    }
    void TearDown() override {
        CStandOffsetList::Get().Clear();
        LayerFixture::TearDown();
    }
    CSceneAdvPicture picture;
};

TEST_F(StandTest, OffsetKeySharesDigitsFiveToSeven) {
    // The name's digits are 0200 000 1. The fifth to seventh become XXX, so 0200 987 1 gives the
    // same key, and a name too short for it gives an empty one.
    EXPECT_EQ(CStandOffsetList::KeyOf("std\\02sora\\s02000001.txt"), "0200XXX1");
    EXPECT_EQ(CStandOffsetList::KeyOf("std\\02sora\\s02009871.txt"), "0200XXX1");
    EXPECT_EQ(CStandOffsetList::KeyOf("short.txt"), "");
    // Both names share the listed key, so the list's (10, 20) wins over the (64, 120) in their
    // descriptions.
    for (const char* name : {"s02000001", "s02004561"}) {
        dir.WriteFile(std::string("std/02sora/") + name + ".txt", Description());
        CScriptLayer layer;
        ASSERT_EQ(layer.LoadStand(std::string("std\\02sora\\") + name + ".txt"), 0) << name;
        EXPECT_EQ(layer.GetKind(), 2);
        EXPECT_EQ(layer.GetDrawState().offsetX, 10.0f);
        EXPECT_EQ(layer.GetDrawState().offsetY, 20.0f);
    }
    // Another key takes the description's own base point.
    dir.WriteFile("std/02sora/s02010001.txt", Description());
    CScriptLayer other;
    ASSERT_EQ(other.LoadStand("std\\02sora\\s02010001.txt"), 0);
    EXPECT_EQ(other.GetDrawState().offsetX, 64.0f);
}

TEST_F(StandTest, LoadFailures) {
    CLayerDrawStand stand;
    // A missing description and a missing picture both give 2; only a missing offset list gives 1.
    EXPECT_EQ(stand.Load("std\\02sora\\s02000009.txt"), 2);  // no description
    dir.WriteFile("std/02sora/s02000009.txt", "#filename \"none.bmp\"\n");
    EXPECT_EQ(stand.Load("std\\02sora\\s02000009.txt"), 2);  // no picture
    // The list must be emptied as well as its file removed, or the entries already read would
    // still be used.
    CStandOffsetList::Get().Clear();
    std::filesystem::remove(dir.Path() / "system" / "OffsetList.txt");
    EXPECT_EQ(stand.Load("std\\02sora\\s02000009.txt"), 1);
}

TEST(StandMeshTest, TwentyEightVerticesAroundTheBasePoint) {
    CStandPicture p;
    // The base point is cut to whole pixels: 64.9 becomes 64 and 120.2 becomes 120.
    p.Build(Parse(Description()), 256, 128, 64.9f, 120.2f);
    const auto* v = p.Vertices();
    EXPECT_EQ(p.BaseX(), 64.0f);
    EXPECT_EQ(p.BaseY(), 120.0f);
    // Vertices 0 to 19 are the body in rows from top to bottom, 20 to 23 the eye cell and 24 to 27
    // the mouth cell. Positions are relative to the base point with y upward, texture coordinates
    // relative to the 256 x 128 texture. Vertex 9 at (128, 40) lies at (64, 80) with u 0.5 and v
    // 0.3125.
    struct {
        int index;
        float px, py;  // texture pixels
    } cases[] = {{0, 0, 0},     {1, 128, 0},  {2, 0, 30},     {3, 40, 30},  {4, 60, 30},
                 {5, 128, 30},  {9, 128, 40}, {10, 0, 70},    {11, 50, 70}, {12, 70, 70},
                 {17, 128, 80}, {18, 0, 128}, {19, 128, 128}, {20, 40, 30}, {23, 60, 40},
                 {24, 50, 70},  {27, 70, 80}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(v[c.index].x, c.px - 64) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].y, 120 - c.py) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].u, c.px / 256) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].v, c.py / 128) << c.index;
    }
    // 54 indices are 18 triangles, the count a whole stand picture is drawn with.
    EXPECT_EQ(p.MeshIndices().size(), 54u);
    // Without a mouth the part below the eye is one quad: from index 18 on it joins vertex 6,
    // under the eye, straight to vertex 18 on the bottom row.
    p.Build(Parse("#std 0, 0, 8, 8\n#eye 0, 0, 0, 1, 1\n#eyepos 1, 1\n"), 8, 8, 0, 0);
    EXPECT_EQ(p.MeshIndices().size(), 30u);
    EXPECT_EQ(p.MeshIndices()[18], 6);
    EXPECT_EQ(p.MeshIndices()[19], 18);
    // With neither cell the count is 30 again but the mesh differs: index 1 is 10, so the top edge
    // joins the mouth row and skips the eye rows.
    p.Build(Parse("#std 0, 0, 8, 8\n"), 8, 8, 0, 0);
    EXPECT_EQ(p.MeshIndices().size(), 30u);
    EXPECT_EQ(p.MeshIndices()[1], 10);
}

TEST(StandBlinkTest, ThreeStepsOfThreeFramesTakeTwelveUpdates) {
    RandSeed(1);
    CStandPicture p;
    p.Build(Parse(Description()), 128, 128, 0, 0);
    EXPECT_EQ(p.EyePattern(), 0);
    p.EyeBlink();
    std::vector<int> patterns;
    for (int i = 0; i < 12; ++i) {
        // The pattern is read before the step, so the first entry is what EyeBlink itself set.
        // Each pattern shows up four times: three frames of waiting and the step that changes it.
        patterns.push_back(p.EyePattern());
        p.BlinkStep();
    }
    const std::vector<int> expected = {1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0};
    EXPECT_EQ(patterns, expected);
    const int countdown = p.BlinkCountdown();
    // The pause before the next blink is random, from 180 to 359 steps, so only its range can be
    // checked.
    EXPECT_GE(countdown, 180);
    EXPECT_LT(countdown, 360);
    p.BlinkStep();  // at the end: the countdown runs
    EXPECT_EQ(p.BlinkCountdown(), countdown - 1);
    // One step more than strictly needed does no harm, since pattern 1 stays for four.
    for (int i = 0; i < countdown; ++i) p.BlinkStep();
    p.BlinkStep();  // the countdown reached 0: a new blink begins
    EXPECT_EQ(p.EyePattern(), 1);
}

TEST(StandBlinkTest, NoBlinkValueHoldsUntilEyeAnimOff) {
    CStandPicture p;
    p.Build(Parse(Description("#eyepattern 1\n")), 128, 128, 0, 0);
    EXPECT_EQ(p.EyePattern(), -1);
    p.EyeBlink();
    // 1000 steps are well past the longest pause, 359, so a blink that was merely delayed would
    // have shown.
    for (int i = 0; i < 1000; ++i) p.BlinkStep();
    EXPECT_EQ(p.EyePattern(), -1);
    // Turning the animation off also clears the hold, so a blink asked for by hand works
    // afterwards.
    p.SetEyeAnim(false);
    EXPECT_EQ(p.NoBlink(), 0);
    p.EyeBlink();
    EXPECT_EQ(p.EyePattern(), 1);
}

TEST(StandMouthTest, LoudVoiceKeepsTheMouthMovingThenItRests) {
    RandSeed(5);
    CStandPicture p;
    p.Build(Parse(Description()), 128, 128, 0, 0);
    float level = 80;
    // The level is captured by reference: changing the variable later changes what the mouth hears
    // on its next step.
    p.SetVoiceLevel([&level] { return level; });
    int moving = 0;
    for (int i = 0; i < 200; ++i) {
        p.MouthStep();
        moving += p.MouthPattern() != 0;
    }
    // The patterns are random, so the bound is loose: a loud voice must open the mouth on more
    // than 80 of 200 steps.
    EXPECT_GT(moving, 80);
    level = 10;
    // These steps let a movement already begun run out; from then on the mouth has to stay shut on
    // every step.
    for (int i = 0; i < 30; ++i) p.MouthStep();
    EXPECT_EQ(p.MouthPattern(), 0);
    for (int i = 0; i < 30; ++i) {
        p.MouthStep();
        EXPECT_EQ(p.MouthPattern(), 0);
    }
}

TEST(StandDescriptionTest, OutsideIndicesAndMissingRectanglesAreHandled) {
    layertest::AssertCapture asserts;
    const STANDDESCRIPTION d = Parse(
        "#eye 2000000000, 0, 0, 1, 1\n#voice -1, 0, 0, 1, 1\n#eye 1, 0, 0, 4\n"
        "#std 0, 0, 64, 64\n#eye 0, 10, 10, 20, 20\n#eyepos 10, 10\n");
    // Only the two indices out of range are reported. The short tag is dropped without a message,
    // and the huge index must not make the list grow to fit it.
    EXPECT_EQ(asserts.Size(), 2u);
    EXPECT_EQ(d.eyes.size(), 1u);  // the short tag is skipped too
    EXPECT_TRUE(d.mouths.empty());
    // Pattern 1 and 2 have no rectangle: the cell keeps its coordinates.
    CStandPicture p;
    p.Build(d, 64, 64, 0, 0);
    // The pattern number moves on to 1, but with no rectangle for it the eye cell's first vertex,
    // 20, keeps u = 10 / 64.
    p.EyeBlink();
    EXPECT_EQ(p.EyePattern(), 1);
    const float u = p.Vertices()[20].u;
    EXPECT_FLOAT_EQ(u, 10.0f / 64);
}

TEST_F(StandTest, OverlayAtAlpha200DrawsOnlyTheBase) {
    dir.WriteFile("std/02sora/s02000001.txt", Description("#drawmode 1\n"));
    CScriptLayer& layer = picture.GetLayer(3);
    ASSERT_EQ(layer.LoadStand("std\\02sora\\s02000001.txt"), 0);
    // The cast relies on the successful load just before it, which made the drawer a stand
    // picture.
    auto* stand = static_cast<CLayerDrawStand*>(layer.GetDrawer());
    // The eye has to leave pattern 0, or there would be no cell to lay over the base.
    stand->EyeBlink();  // eye pattern 1 now
    picture.DrawLayers(device, 0);
    EXPECT_EQ(driver->draws.size(), 2u);  // base and eye cell
    driver->draws.clear();
    // Below full alpha a cell drawn over the base would blend twice and stand out, so a single
    // quad of two triangles remains.
    layer.SetAlpha(200, 0);
    picture.DrawLayers(device, 0);
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].primitiveCount, 2);
}

TEST_F(StandTest, WipeIsReportedAndDrawnOpaque) {
    dir.WriteFile("std/02sora/s02000001.txt", Description());
    CScriptLayer& layer = picture.GetLayer(3);
    ASSERT_EQ(layer.LoadStand("std\\02sora\\s02000001.txt"), 0);
    // An alpha of 100 makes the opaque drawing visible in the check: the vertices must still carry
    // 255.
    layer.SetAlpha(100, 0);
    auto* stand = static_cast<CLayerDrawStand*>(layer.GetDrawer());
    // Kind 2 is a wipe, which a stand picture cannot do. It is drawn whole, all 18 triangles, and
    // reported on each draw, while the fade itself runs its three frames.
    picture.EraseLayer(3, 2, 3);
    for (int i = 0; i < 3; ++i) {
        driver->draws.clear();
        picture.DrawLayers(device, 0);
        ASSERT_EQ(driver->draws.size(), 1u);
        EXPECT_EQ(driver->draws[0].primitiveCount, 18);
        // The recorder keeps no vertices of indexed draws: read the mesh.
        EXPECT_EQ(stand->Picture().Vertices()[0].color >> 24, 255u);
        picture.UpdateFrame();
    }
    EXPECT_GE(asserts.Count("非対応"), 3);
    // The fade ended on the third update; the scene removes the layer on the one after.
    picture.UpdateFrame();
    EXPECT_EQ(picture.FindLayer(3), nullptr);
}

TEST_F(StandTest, SaveAndRestoreKeepDescriptionAndBlinkFlag) {
    dir.WriteFile("std/02sora/s02000001.txt", Description());
    CScriptLayer& layer = picture.GetLayer(3);
    ASSERT_EQ(layer.LoadStand("std\\02sora\\s02000001.txt"), 0);
    layer.SetEyeAnim(false);
    auto tags = picture.SaveLayers();
    CSceneAdvPicture fresh;
    fresh.RestoreLayer(*tags[0]);
    ASSERT_NE(fresh.FindLayer(3), nullptr);
    // Kind 2 shows that the stand was built again in a picture that had never seen it.
    EXPECT_EQ(fresh.FindLayer(3)->GetKind(), 2);
    // Value 50 is the first one after the layer's own, so 51 is the drawer's second: the blink
    // flag, 0 after SetEyeAnim(false).
    EXPECT_EQ(TagInt(*tags[0], 51), 0);
}

TEST_F(StandTest, StandCallsOnOtherKindsAreReported) {
    CScriptLayer layer;
    // A layer without a drawer ignores a voice silently, but the two eye calls are reported even
    // then.
    layer.SetVoice(nullptr, 0);  // silent
    EXPECT_EQ(asserts.Size(), 0u);
    layer.SetEyeAnim(true);
    layer.EyeBlink();
    EXPECT_EQ(asserts.Count("目パチの設定は立ちキャラレイヤにしかできません"), 2);
}

}  // namespace
