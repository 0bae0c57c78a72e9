// The script layer's channels, erase fades, afterimages and resume values.
#include <gtest/gtest.h>

#include "LayerFixture.h"
#include "LogCapture.h"
#include "scene/adv/CLayerDrawAnimation.h"
#include "scene/adv/CSceneAdvPicture.h"
#include "scene/adv/CScriptLayer.h"

using namespace QelSDK;
using layertest::LayerFixture;

namespace {

// Steps single script layers frame by frame and compares the values they report with ones worked
// out by hand. Setters take a target and a frame count, Update advances the running transitions by
// one frame, and GetDrawState reads where they stand. Erase fades and afterimages run on the same
// Update, while removing a finished layer is the work of the scene picture that owns it. Save and
// Restore pass a layer through a tag whose value 0 is the layer number, written by the caller
// beforehand. Tests that need picture files or the collected messages run on the shared fixture.
TEST(ScriptLayerTest, NewLayerHasTheDefaults) {
    CScriptLayer layer;
    const LAYERDRAWSTATE s = layer.GetDrawState();
    EXPECT_EQ(layer.GetKind(), 0);
    EXPECT_EQ(layer.GetDrawer(), nullptr);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(s.scaleX, 1.0f);
    EXPECT_EQ(s.scaleY, 1.0f);
    EXPECT_EQ(s.axisZ, 1.0f);
    EXPECT_EQ(s.defaultAxisZ, 1.0f);
    EXPECT_EQ(s.angle, 0.0f);
    EXPECT_EQ(s.color, 0xFFFFFFFFu);
    EXPECT_EQ(s.offsetX, 0.0f);
    // The default is 480 rather than 0; loading a background replaces it with that picture's
    // height.
    EXPECT_EQ(s.offsetY, 480.0f);
    EXPECT_EQ(s.blendMode, 0);
    EXPECT_TRUE(layer.IsUpdateOn());
    EXPECT_TRUE(layer.IsDrawOn());
    EXPECT_FALSE(layer.IsEraseDone());
}

TEST(ScriptLayerTest, AlphaRunsDownOverItsFrames) {
    CScriptLayer layer;
    layer.SetAlpha(127, 30);
    for (int i = 0; i < 15; ++i) layer.Update();
    // Half way from 255 to 127: 255 - 128 * 15 / 30 = 191.
    EXPECT_EQ(layer.GetDrawState().Alpha(), 191);
    for (int i = 0; i < 15; ++i) layer.Update();
    EXPECT_EQ(layer.GetDrawState().Alpha(), 127);
    // An update past the end must hold the target and not run on below it.
    layer.Update();
    EXPECT_EQ(layer.GetDrawState().Alpha(), 127);
}

TEST(ScriptLayerTest, FinishChannelsJumpsEveryTransitionToItsEnd) {
    CScriptLayer layer;
    layer.SetPosition(100, -50, 60);
    layer.SetScale(2, 3, 60);
    layer.SetRotate(0, 0, 1, 1.5f, 60);
    layer.SetColorG(0, 60);
    // One frame of 60 has passed, so the transitions are truly under way when they are cut short.
    layer.Update();
    layer.FinishChannels();
    const LAYERDRAWSTATE s = layer.GetDrawState();
    EXPECT_FLOAT_EQ(s.x, 100);
    EXPECT_FLOAT_EQ(s.y, -50);
    EXPECT_FLOAT_EQ(s.scaleY, 3);
    EXPECT_FLOAT_EQ(s.angle, 1.5f);
    EXPECT_EQ(s.Green(), 0);
}

// from and to are the ends of the band's run; startBand is the pair GetWipeBand gives before the
// first update.
struct BandCase {
    int kind, from, to;
    std::pair<int, int> startBand;
};

class EraseBandTest : public ::testing::TestWithParam<BandCase> {};

// The pair's first value runs from one end to the other, and the second stays 400 ahead of it
// towards the screen. For kind 2 that is (-400, 0) at the start, so the band begins just outside
// the picture.
TEST_P(EraseBandTest, BandRunsOverItsRangeAndPairsWithItsWidth) {
    const BandCase c = GetParam();
    CScriptLayer layer;
    layer.StartEraseFade(c.kind, 10);
    EXPECT_EQ(layer.GetEraseFade().band.start, c.from);
    EXPECT_EQ(layer.GetEraseFade().band.target, c.to);
    EXPECT_EQ(layer.GetWipeBand(), c.startBand);
    // The end falls on the tenth update of ten: nine must not be enough.
    for (int i = 0; i < 9; ++i) layer.Update();
    EXPECT_FALSE(layer.IsEraseDone());
    layer.Update();
    EXPECT_TRUE(layer.IsEraseDone());
    EXPECT_EQ(layer.GetWipeBand().first, c.to);
}

// Kinds 2 and 3 cross the 640 width, 4 and 5 the 480 height. The odd ones run backwards and start
// a band's width beyond the far edge: 640 + 400 = 1040 and 480 + 400 = 880.
INSTANTIATE_TEST_SUITE_P(Kinds, EraseBandTest,
                         ::testing::Values(BandCase{2, -400, 640, {-400, 0}},
                                           BandCase{3, 1040, 0, {1040, 640}},
                                           BandCase{4, -400, 480, {-400, 0}},
                                           BandCase{5, 880, 0, {880, 480}}));

TEST_F(LayerFixture, FadeQueriesOfAnotherKindAreReported) {
    // No fade runs on a new layer, so each of the three queries is of the wrong kind: it is
    // reported and still returns.
    CScriptLayer layer;
    layer.GetAlphaFade();
    layer.GetWipeBand();
    MASKFADESTATE m;
    layer.GetMaskFade(m);
    EXPECT_EQ(asserts.Count("アルファフェード中ではありません"), 1);
    EXPECT_EQ(asserts.Count("フェード中ではありません"), 3);  // inside the other two too
    EXPECT_EQ(asserts.Count("マスクフェード中ではありません"), 1);
}

TEST_F(LayerFixture, MaskFadeRunsThroughBothPhases) {
    WriteBmp("mask.bmp", 8, 8);
    CScriptLayer layer;
    // 511 frames let the value drop by 1 per update, so each edge of the two phases can be hit
    // exactly. From 256 up, secondPhase is set and the threshold is the value - 256; below that
    // the threshold is 255 - the value.
    layer.StartMaskFade("mask.bmp", 511);
    MASKFADESTATE m;
    EXPECT_EQ(layer.GetMaskFade(m), 511);
    EXPECT_TRUE(m.secondPhase);
    EXPECT_EQ(m.threshold, 255);
    ASSERT_NE(m.mask, nullptr);
    EXPECT_TRUE(m.mask->IsLoaded());
    // 511 - 255 = 256, the last value with secondPhase set, where the threshold has come down to
    // 0.
    for (int i = 0; i < 255; ++i) layer.Update();
    EXPECT_EQ(layer.GetMaskFade(m), 256);
    EXPECT_TRUE(m.secondPhase);
    EXPECT_EQ(m.threshold, 0);
    // 255 is the first value of the other phase. The threshold is 0 on both sides of the change,
    // so the picture does not jump.
    layer.Update();
    EXPECT_EQ(layer.GetMaskFade(m), 255);
    EXPECT_FALSE(m.secondPhase);
    EXPECT_EQ(m.threshold, 0);
    // 255 + 1 + 255 updates make up the 511 frames; the threshold ends at 255.
    for (int i = 0; i < 255; ++i) layer.Update();
    EXPECT_EQ(layer.GetMaskFade(m), 0);
    EXPECT_EQ(m.threshold, 255);
    EXPECT_TRUE(layer.IsEraseDone());
}

TEST(ScriptLayerTest, EraseEdgeCases) {
    CSceneAdvPicture picture;
    picture.GetLayer(1);
    picture.EraseLayer(1, 1, 0);  // 0 frames: removed by the statement itself
    EXPECT_EQ(picture.FindLayer(1), nullptr);

    picture.GetLayer(2);
    picture.EraseLayer(2, 7, 10);  // no such kind: nothing starts
    ASSERT_NE(picture.FindLayer(2), nullptr);
    EXPECT_EQ(picture.FindLayer(2)->GetEraseFade().kind, 0);
    for (int i = 0; i < 20; ++i) picture.UpdateFrame();
    EXPECT_NE(picture.FindLayer(2), nullptr);

    picture.EraseLayer(2, 1, 3);
    // With updates off the layer's fade stands still, so the scene never sees it finish and keeps
    // the layer.
    picture.FindLayer(2)->SetUpdate(false);  // a frozen fade never ends
    for (int i = 0; i < 20; ++i) picture.UpdateFrame();
    // The layer is looked up afresh after the frames, because UpdateFrame may remove it and a kept
    // pointer would dangle.
    ASSERT_NE(picture.FindLayer(2), nullptr);
    EXPECT_EQ(picture.FindLayer(2)->GetAlphaFade(), 255);
    picture.FindLayer(2)->SetUpdate(true);
    for (int i = 0; i < 3; ++i) picture.UpdateFrame();
    EXPECT_NE(picture.FindLayer(2), nullptr);  // done now, removed on the next frame
    picture.UpdateFrame();
    EXPECT_EQ(picture.FindLayer(2), nullptr);
}

TEST(ScriptLayerTest, AfterimageCountOneKeepsNone) {
    CScriptLayer layer;
    // The count includes the layer itself, so 1 leaves no room for a copy.
    layer.SetAfterImage(1, 1);
    for (int i = 0; i < 5; ++i) {
        layer.Update();
        EXPECT_TRUE(layer.GetAfterImages().empty());
    }
}

TEST(ScriptLayerTest, AfterimageCountFourKeepsThreeFadingOverFifteenFrames) {
    CScriptLayer layer;
    // A copy every 5 frames, 4 pictures in all: 3 copies, each fading over 5 * 3 = 15 frames. The
    // oldest is gone when the next would make a fourth.
    layer.SetAfterImage(5, 4);
    size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        layer.Update();
        most = std::max(most, layer.GetAfterImages().size());
        for (const AFTERIMAGE& a : layer.GetAfterImages()) EXPECT_EQ(a.alpha.frames, 15);
    }
    EXPECT_EQ(most, 3u);
    layer.ClearAfterImage();
    // 16 updates outlast a whole 15-frame fade, so what remained at the clear is gone by now and
    // no new copy may have been added.
    for (int i = 0; i < 16; ++i) layer.Update();
    EXPECT_TRUE(layer.GetAfterImages().empty());
}

TEST(ScriptLayerTest, LongAfterimagesFadeEvenlyBeyond255Frames) {
    CScriptLayer layer;
    // 30 * (10 - 1) = 270 frames for 255 alpha steps: less than 1 per frame, so a whole-number
    // step per frame would be 0 and the copy would never fade.
    layer.SetAfterImage(30, 10);
    layer.Update();  // captures the first copy at alpha 255
    ASSERT_EQ(layer.GetAfterImages().size(), 1u);
    EXPECT_EQ(layer.GetAfterImages().front().alpha.frames, 270);
    // Half of 270 frames brings 255 to 127.5, hence the tolerance of 1.
    for (int i = 0; i < 135; ++i) layer.Update();
    const int half = layer.GetAfterImages().front().alpha.GetValue();
    EXPECT_NEAR(half, 127, 1);
    // Update 269 of 270 leaves 255 / 270, just under 1. Stopping one short of the end keeps the
    // first copy at the front of the list.
    for (int i = 0; i < 134; ++i) layer.Update();
    EXPECT_LE(layer.GetAfterImages().front().alpha.GetValue(), 1);
}

TEST(ScriptLayerTest, SaveWritesTheValuesInTheirPlaces) {
    CScriptLayer layer;
    layer.CreateColor(64, 32, 10, 20, 30);
    layer.SetPosition(12.5f, -3, 40);
    layer.SetAlpha(100, 8);
    layer.SetOffset(7, 9);
    layer.SetBlendMode(1);
    layer.SetAfterImage(4, 3);
    layer.Update();
    CDataTag tag;
    // Value 0 is taken before Save runs, so the layer's values start at index 1; without it all
    // the indices below would be off by one.
    tag.AddInt(42);  // the layer number, as the scene writes it
    layer.Save(tag);
    // The layer number, 49 values of the layer, then 5 of its colour drawer.
    ASSERT_EQ(tag.GetValueCount(), 1u + 49u + 5u);
    EXPECT_EQ(TagInt(tag, 1), 3);
    // The target is written, not the current position: only 1 of the 40 frames has passed, as
    // value 5 says.
    EXPECT_FLOAT_EQ(TagFloat(tag, 3), 12.5f);  // x target
    EXPECT_EQ(TagInt(tag, 4), 40);
    EXPECT_EQ(TagInt(tag, 5), 1);
    EXPECT_EQ(TagInt(tag, 26), 100);  // alpha target
    EXPECT_EQ(TagInt(tag, 29), 7);
    EXPECT_EQ(TagInt(tag, 30), 9);
    EXPECT_EQ(TagInt(tag, 31), 1);
    EXPECT_EQ(TagInt(tag, 34), 1);  // frame counter
    EXPECT_EQ(TagInt(tag, 47), 4);
    EXPECT_EQ(TagInt(tag, 48), 3);
    EXPECT_EQ(TagInt(tag, 49), 1);
    // The drawer puts the colour first and the size last, the reverse of CreateColor's arguments.
    const int drawer[5] = {10, 20, 30, 64, 32};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(TagInt(tag, 50 + i), drawer[i]);
}

TEST(ScriptLayerTest, RunningEraseIsSavedAsKindZero) {
    CScriptLayer layer;
    layer.CreateColor(64, 32, 1, 2, 3);
    // A layer on its way out is saved without its picture: the kind becomes 0 and the drawer's
    // values are left out, giving 1 + 49 = 50. After a restore the erased picture therefore does
    // not return.
    layer.StartEraseFade(1, 30);
    CDataTag tag;
    tag.AddInt(1);
    layer.Save(tag);
    EXPECT_EQ(TagInt(tag, 1), 0);
    EXPECT_EQ(tag.GetValueCount(), 50u);
    CScriptLayer back;
    back.Restore(tag);
    EXPECT_EQ(back.GetKind(), 0);
    EXPECT_EQ(back.GetDrawer(), nullptr);
}

TEST(ScriptLayerTest, RestoreRebuildsChannelsAndDrawer) {
    CScriptLayer layer;
    layer.CreateColor(64, 32, 10, 20, 30);
    layer.SetPosition(100, 200, 30);
    layer.SetScale(2, 0.5f, 10);
    layer.SetColorR(50, 20);
    layer.SetUpdate(false);
    // These seven updates do nothing while updating is off; only the next seven count, which is
    // why the counter reads 7 after 14 calls.
    for (int i = 0; i < 7; ++i) layer.Update();
    layer.SetUpdate(true);
    for (int i = 0; i < 7; ++i) layer.Update();
    CDataTag tag;
    tag.AddInt(3);
    layer.Save(tag);
    CScriptLayer back;
    back.Restore(tag);
    EXPECT_EQ(back.GetKind(), 3);
    ASSERT_NE(back.GetDrawer(), nullptr);
    const LAYERDRAWSTATE a = layer.GetDrawState(), b = back.GetDrawState();
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-3);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(back.GetFrameCounter(), 7);
    // Runs both on past the longest transition, 30 frames, to show that the restored one continues
    // from frame 7 and ends on the same targets.
    for (int i = 0; i < 30; ++i) {
        layer.Update();
        back.Update();
    }
    EXPECT_NEAR(back.GetDrawState().x, 100, 1e-3);
    EXPECT_EQ(back.GetDrawState().Red(), 50);
}

TEST(ScriptLayerTest, RestoreOfOutsideValuesStaysInRange) {
    CDataTag tag;
    tag.AddInt(1);
    tag.AddInt(99);  // kind outside 0-8
    // Index 34 is the frame counter and gets the largest int; the others get a huge negative
    // number. The restored counter has to stop at kMaxReplayFrames.
    for (int i = 2; i < 50; ++i) tag.AddInt(i == 34 ? 2147483647 : -2147483647);
    CScriptLayer layer;
    layer.Restore(tag);
    EXPECT_EQ(layer.GetKind(), 0);
    EXPECT_LE(layer.GetFrameCounter(), CScriptLayer::kMaxReplayFrames);
    for (int i = 0; i < 3; ++i) layer.Update();
    const LAYERDRAWSTATE s = layer.GetDrawState();
    EXPECT_LE(s.Alpha(), 255);

    // Reading 0 for the update flag means off, so a layer restored from an empty tag stands still,
    // unlike a newly made one.
    CDataTag empty;  // every value missing reads 0
    CScriptLayer other;
    other.Restore(empty);
    EXPECT_EQ(other.GetKind(), 0);
    EXPECT_FALSE(other.IsUpdateOn());
}

TEST_F(LayerFixture, FailedLoadKeepsChannelsWithKindZero) {
    CScriptLayer layer;
    // 0 frames apply the values at once, without an Update. A failed load clears kind and drawer
    // but must leave these alone.
    layer.SetPosition(30, 40, 0);
    layer.SetAlpha(10, 0);
    EXPECT_EQ(layer.LoadBG("missing.bmp"), 1);
    EXPECT_EQ(layer.GetKind(), 0);
    EXPECT_EQ(layer.GetDrawer(), nullptr);
    EXPECT_EQ(layer.GetDrawState().x, 30.0f);
    EXPECT_EQ(layer.GetDrawState().Alpha(), 10);
    EXPECT_EQ(layer.LoadSprite("missing.txt"), 1);
    EXPECT_EQ(layer.GetKind(), 0);
}

TEST_F(LayerFixture, LoadBGPlacesItsBottomLeftCornerAtThePosition) {
    WriteBmp("bg.bmp", 320, 200);
    CScriptLayer layer;
    // Set only to be overwritten: loading replaces the offset with 0 and the picture's height,
    // 200.
    layer.SetOffset(5, 5);
    ASSERT_EQ(layer.LoadBG("bg.bmp"), 0);
    EXPECT_EQ(layer.GetKind(), 1);
    EXPECT_EQ(layer.GetDrawState().offsetX, 0.0f);
    EXPECT_EQ(layer.GetDrawState().offsetY, 200.0f);
}

TEST_F(LayerFixture, KindMessagesOfTheForwardingCalls) {
    CScriptLayer layer;
    // The answer is 1 with or without a drawer; only a drawer of the wrong kind brings up the
    // message.
    EXPECT_EQ(layer.SetMask("m.bmp"), 1);  // no drawer: silent
    EXPECT_EQ(asserts.Size(), 0u);
    layer.CreateColor(8, 8, 0, 0, 0);
    EXPECT_EQ(layer.SetMask("m.bmp"), 1);
    layer.ClearMask();
    layer.SetSpritePattern(2);
    // One from SetMask and one from ClearMask; the sprite call has a message of its own.
    EXPECT_EQ(asserts.Count("マスクの設定は1枚絵レイヤにしかできません"), 2);
    EXPECT_EQ(asserts.Count("スプライトレイヤーで無いのに呼び出されています"), 1);
}

TEST_F(LayerFixture, EffectLayersHoldTheEffectHost) {
    CScriptLayer a;
    // An unknown effect number does not count as a failure: the call returns 0 and the layer
    // becomes kind 5 with an empty host.
    EXPECT_EQ(a.CreateEffect(0, nullptr), 0);  // no such effect: reported, host kept
    EXPECT_EQ(a.GetKind(), 5);
    EXPECT_NE(a.GetDrawer(), nullptr);
    EXPECT_EQ(asserts.Count("指定したエフェクトは存在しません"), 1);
}

}  // namespace
