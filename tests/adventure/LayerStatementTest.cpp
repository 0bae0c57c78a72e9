// The picture and layer statements run from a script: layers made or left
// alone, placements of particular pictures, channels moving over frames or
// at once while instant, erase fades and their messages, and the bounded
// fast-forward.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "StatementFixture.h"
#include "scene/adv/AdvAssetPaths.h"
#include "scene/adv/CLayerDrawBG.h"

namespace {

using advtest::StatementFixture;

// Runs picture and layer statements as script text and checks the layers they leave. A test reads
// a layer's kind, its draw state or its drawer after Run, then steps Frames to follow a timed
// change to its middle and end. Turning effects off in the system data makes timed changes finish
// at once. The asserts collector gathers messages over several runs, so tests that count them per
// case clear it first.
class LayerStatements : public StatementFixture {};

TEST_F(LayerStatements, LoadBGMakesTheLayerAndAlphaFadesItOrJumpsWhileInstant) {
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant);
        system.SetEffectOn(!instant);
        Run("<LoadBG 3, 100><Alpha 3, 50, 30><LW>");
        ASSERT_NE(Layer(3), nullptr);
        EXPECT_EQ(Layer(3)->GetKind(), CScriptLayer::kBG);
        // 50 percent of 255 truncates to 127. Half way through the 30 frames, half of the 128 to
        // lose is gone, leaving 191; with effects off, 127 stands from the start.
        EXPECT_EQ(State(3).Alpha(), instant ? 127 : 255);
        Frames(15);
        EXPECT_EQ(State(3).Alpha(), instant ? 127 : 191);
        Frames(15);
        EXPECT_EQ(State(3).Alpha(), 127);
        EXPECT_EQ(asserts.Size(), 0u);
    }
    // One entry per pass of the loop: the picture is marked in the instant run as well.
    EXPECT_THAT(marked, ::testing::ElementsAre(100, 100));
    EXPECT_GE(clockResets, 2);
}

TEST_F(LayerStatements, AMissingPictureIsReportedButTheLayerStays) {
    // The layer is made even though its picture cannot be loaded, so later statements naming layer
    // 3 still find one. Its kind stays kNone.
    Run("<LoadBG 3, 1234567><LW>");
    ASSERT_NE(Layer(3), nullptr);
    EXPECT_EQ(Layer(3)->GetKind(), CScriptLayer::kNone);
    EXPECT_EQ(asserts.Count("ファイルの読み込みに失敗 3 " +
                            QelSDK::FromSjis(ImagePathFromNumber(1234567, {}))),
              1);
}

TEST_F(LayerStatements, AStandDescriptionLoadsAsAStandPictureThroughEitherStatement) {
    const std::string stage = std::string(QEL_TEST_BINARY_DIR) + "/demo-stage/";
    for (const char* file :
         {"std/02sora/s02000001.txt", "std/02sora/s02000001.png", "system/OffsetList.txt"}) {
        // The stand's description, its picture and the offset list are copied from the demo stage
        // into the test's directory. Binary mode keeps the PNG and the line ends unchanged, and a
        // missing source stops the test before the script runs.
        std::ifstream in(stage + file, std::ios::binary);
        ASSERT_TRUE(in) << stage + file;
        dir.WriteFile(file, std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    // The picture number decides the kind, not the statement: 2000001 has a description file and
    // becomes a stand through LoadBG and Load alike, while 100 becomes a background.
    Run("<LoadBG 2, 2000001><Load 3, 2000001><Load 4, 100><LW>");
    EXPECT_EQ(Layer(2)->GetKind(), CScriptLayer::kStand);
    EXPECT_EQ(Layer(3)->GetKind(), CScriptLayer::kStand);
    EXPECT_EQ(Layer(4)->GetKind(), CScriptLayer::kBG);
    EXPECT_EQ(asserts.Size(), 0u) << ::testing::PrintToString(asserts.Messages());
}

TEST_F(LayerStatements, ParticularPicturesComeWithTheirPlacement) {
    // Each entry is a number, a space and a path, ended by CR LF. 95000130 is listed although no
    // case loads it; 95000100 is the one case that must come with a mask.
    imageList =
        "95000100 adv\\event\\a.bmp\r\n95000130 adv\\event\\m.bmp\r\n"
        "95001000 adv\\event\\b.bmp\r\n95001112 adv\\event\\b.bmp\r\n"
        "90001005 adv\\event\\b.bmp\r\n95001003 adv\\event\\b.bmp\r\n";
    WriteBmp("adv/event/a.bmp", 64, 64);
    WriteBmp("adv/event/m.bmp", 64, 64);
    WriteBmp("adv/event/b.bmp", 64, 64);
    struct Case {
        int picture;
        float x, y, scale;
        int blend;
        bool mask;
    } cases[] = {
        {95000100, 170, 607, 1, 0, true},  {95001000, 126, 253, 2, 1, false},
        {95001112, 380, 232, 2, 1, false}, {90001005, 75, 75, 1, 0, false},
        {95001003, 0, 64, 1, 0, false},  // no placement: the picture's own offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Run("<LoadBG 2, " + std::to_string(c.picture) + "><LW>");
        const LAYERDRAWSTATE s = State(2);
        EXPECT_EQ(s.offsetX, c.x);
        EXPECT_EQ(s.offsetY, c.y);
        EXPECT_EQ(s.scaleX, c.scale);
        EXPECT_EQ(s.scaleY, c.scale);
        EXPECT_EQ(s.blendMode, c.blend);
        auto* bg = dynamic_cast<CLayerDrawBG*>(Layer(2)->GetDrawer());
        // Only a background drawer can be asked for its mask, so another kind must stop the test
        // here, before the pointer is used.
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->HasMask(), c.mask);
    }
    EXPECT_EQ(asserts.Size(), 0u) << ::testing::PrintToString(asserts.Messages());
}

TEST_F(LayerStatements, ScrollJumpsAndScrollExMovesOnFromWhereTheLayerIs) {
    // Scroll sets the position outright, while ScrollEx adds to it over time: from 100, ten of
    // twenty frames cover half of the 10 and give 105.
    Run("<LoadBG 2, 100><Scroll 2, 100, 0><ScrollEx 2, 10, 0, 20><LW>");
    EXPECT_EQ(State(2).x, 100);
    Frames(10);
    EXPECT_EQ(State(2).x, 105);
    Frames(10);
    EXPECT_EQ(State(2).x, 110);
    EXPECT_EQ(State(2).y, 0);
}

TEST_F(LayerStatements, ChannelStatementsScaleTheirArguments) {
    // Scale is in thousandths, colours in percent and angles in degrees: 1500 becomes 1.5, 20
    // percent of 255 becomes 51, and 90 becomes pi / 2. DefaultRotate names layer 3, which no
    // earlier statement loaded, and its values must still be kept there.
    Run("<LoadBG 2, 100><Scale 2, 1500, 500><ColorR 2, 100, 0><ColorG 2, 20, 0>"
        "<ColorB 2, 0, 0><Rotate 2, 0, 0, 2, 90><DefaultRotate 3, 0, 0, 2, 180>"
        "<Offset 2, 7, 9><LW>");
    const LAYERDRAWSTATE s = State(2);
    EXPECT_FLOAT_EQ(s.scaleX, 1.5f);
    EXPECT_FLOAT_EQ(s.scaleY, 0.5f);
    EXPECT_EQ(s.Red(), 255);
    EXPECT_EQ(s.Green(), 51);
    EXPECT_EQ(s.Blue(), 0);
    // Rotate's axis is normalised, DefaultRotate's kept as written.
    EXPECT_FLOAT_EQ(s.axisZ, 1.0f);
    EXPECT_NEAR(s.angle, 1.5707963f, 1e-6);
    EXPECT_EQ(s.offsetX, 7);
    EXPECT_EQ(s.offsetY, 9);
    EXPECT_FLOAT_EQ(State(3).defaultAxisZ, 2.0f);
    EXPECT_NEAR(State(3).defaultAngle, 3.1415926f, 1e-6);
}

TEST_F(LayerStatements, EraseRemovesAtOnceOverFramesOrReports) {
    struct Case {
        const char* erase;
        bool goneAtOnce;
        bool goneLater;
        // Effect 6 needs a fourth argument, effect 0 is reported as nonexistent and effect 7 does
        // nothing without a message. In all three cases the layer must survive.
        const char* message;  // null: none
    } cases[] = {
        {"<Erase 2, 1, 0>", true, true, nullptr},
        {"<Erase 2, 3, 20>", false, true, nullptr},
        {"<Erase 2, 6, 30>", false, false, "引数が足りません 4個必要です <Erase>"},
        {"<Erase 2, 0, 10>", false, false, "エフェクト０は存在しません"},
        {"<Erase 2, 7, 10>", false, false, nullptr},
        {"<Erase 9, 1, 0>", false, false, "9 はレイヤーがありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.erase);
        // Messages accumulate over runs, and the size check below expects those of this case
        // alone.
        asserts.Clear();
        Run(std::string("<LoadBG 2, 100>") + c.erase + "<LW>");
        EXPECT_EQ(Layer(2) == nullptr, c.goneAtOnce);
        // 25 frames outlast the 20-frame fade and the 10 frames asked for in the refused erases,
        // so a layer still present was never going to be erased.
        Frames(25);
        EXPECT_EQ(Layer(2) == nullptr, c.goneLater);
        EXPECT_EQ(Layer(9), nullptr);
        EXPECT_EQ(asserts.Size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(asserts.Count(c.message), 1);
        }
    }
}

TEST_F(LayerStatements, EraseSixFadesThroughTheMaskPicture) {
    system.SetEffectOn(false);
    // The fourth argument, 100, is the mask picture; with it the count check passes and no message
    // appears.
    Run("<LoadBG 2, 100><Erase 2, 6, 30, 100><LW>");
    EXPECT_EQ(Layer(2), nullptr);  // instant: 0 frames
    EXPECT_EQ(asserts.Size(), 0u);
}

TEST_F(LayerStatements, StatementsOnExistingLayersNeverMakeOne) {
    // Most of these statements pass over a missing layer silently. The blend mode is checked
    // whether or not the layer exists, so BltMode 6, 2 still reports its mode.
    Run("<LayerReset 5><LayerSkip 5, 10><LayerState 5, play, play><EyeAnim 5, 1>"
        "<EyeBlink 5><ZanzoBegin 5, 2, 3><ZanzoEnd 5><BltMode -1, 1><BltMode 6, 2><LW>");
    EXPECT_TRUE(adv->GetPicture().Layers().empty());
    EXPECT_EQ(asserts.Count("不明な描画モードです 2"), 1);
    EXPECT_EQ(asserts.Size(), 1u);
}

TEST_F(LayerStatements, LayerStateResetAndBlendModeOnAnExistingLayer) {
    // The first word switches updating and the second drawing, and upper case is accepted.
    // LayerReset takes the whole layer away, unlike the statements before it.
    Run("<LoadBG 5, 100><LoadBG 6, 100><LayerState 5, PLAY, stop><BltMode 5, 1>"
        "<BltMode 5, 3><LayerReset 6><LW>");
    EXPECT_TRUE(Layer(5)->IsUpdateOn());
    EXPECT_FALSE(Layer(5)->IsDrawOn());
    EXPECT_EQ(State(5).blendMode, 1);  // the undefined mode stored nothing
    EXPECT_EQ(Layer(6), nullptr);
}

TEST_F(LayerStatements, LayerSkipRunsAtMostAnHourOfFrames) {
    struct Case {
        const char* count;
        int frames;
    } cases[] = {{"10", 10}, {"-5", 0}, {"2147483647", CScriptLayer::kMaxReplayFrames}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The counter must equal the skip alone: a negative count runs nothing, and a huge one is
        // cut to kMaxReplayFrames so that a script cannot stall the scene.
        Run(std::string("<LoadBG 2, 100><Alpha 2, 0, 20><LayerSkip 2, ") + c.count + "><LW>");
        EXPECT_EQ(Layer(2)->GetFrameCounter(), c.frames);
    }
    // Skipped frames really run the layer's channels, so the 20-frame fade has reached 0.
    EXPECT_EQ(State(2).Alpha(), 0);

    // The hour is shared by every skip of a frame; the next frame has its own.
    Run("<LoadBG 2, 100><LoadBG 3, 100><LayerSkip 2, 200000><LayerSkip 3, 200000><LW>");
    EXPECT_EQ(Layer(2)->GetFrameCounter(), 200000);
    // The second skip gets only what the first left over. The numbers work only while
    // kMaxReplayFrames lies between 200000 and 400000.
    EXPECT_EQ(Layer(3)->GetFrameCounter(), CScriptLayer::kMaxReplayFrames - 200000);
}

TEST_F(LayerStatements, ListPicturesAndColourLayers) {
    imageList = "90000010 adv\\event\\m.bmp\r\n";
    WriteBmp("adv/event/m.bmp", 64, 64);
    // Numbers 77 and 78 are not in the list. The failed mask 78 leaves the mask set before it in
    // place, and the failed SpriteLoad still makes layer 3, with kind kNone. Create accepts 300
    // and -4 and still yields a colour layer.
    Run("<LoadBG 2, 100><SetBGMask 2, 90000010><SpriteLoad 3, 77><SetBGMask 2, 78>"
        "<Create 4, 100, 50, 300, -4, 128><LW>");
    EXPECT_TRUE(dynamic_cast<CLayerDrawBG*>(Layer(2)->GetDrawer())->HasMask());
    EXPECT_EQ(asserts.Count("77 はファイル名が不明です"), 1);
    EXPECT_EQ(asserts.Count("78 はファイル名が不明です"), 1);
    EXPECT_EQ(Layer(3)->GetKind(), CScriptLayer::kNone);
    EXPECT_EQ(Layer(4)->GetKind(), CScriptLayer::kColor);

    // Mask number -1 removes the mask and is not looked up as a picture.
    Run("<LoadBG 2, 100><SetBGMask 2, 90000010><SetBGMask 2, -1><LW>");
    EXPECT_FALSE(dynamic_cast<CLayerDrawBG*>(Layer(2)->GetDrawer())->HasMask());
}

TEST_F(LayerStatements, SnapShotKeepsThePictureInALayer) {
    // Cleared before Run because the snapshot is taken while the script runs; the recorded scene
    // is therefore the snapshot's own and not one from an earlier draw.
    driver->ClearCalls();
    Run("<LoadBG 2, 100><SnapShot 7><LW>");
    // Drawn into its target inside a scene of its own, between frames.
    const auto calls = driver->Filter({"BeginScene", "SetRenderTarget", "EndScene"});
    ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls.front(), "BeginScene()");
    EXPECT_EQ(calls.back(), "EndScene()");
    ASSERT_NE(Layer(7), nullptr);
    EXPECT_EQ(Layer(7)->GetKind(), CScriptLayer::kSnapShot);
    // Taking the snapshot leaves the layers it was made from as they were.
    EXPECT_EQ(Layer(2)->GetKind(), CScriptLayer::kBG);
}

}  // namespace
