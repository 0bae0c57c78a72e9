// The screen-effect, camera and layer-effect statements run from a script,
// and the scene's frame and draw carrying the screen-effect modes.
#include <gmock/gmock.h>

#include <cmath>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "StatementFixture.h"
#include "scene/adv/CLayerDrawAnimation.h"
#include "scene/adv/CLayerDrawEffect.h"

namespace {

using advtest::StatementFixture;
using Picture = CSceneAdvPicture;

// Runs screen-effect, camera and layer-effect statements as script text and checks what they leave
// in the scene. Run executes a script ending in LW, Frames then lets time pass, and the picture's
// mode, alpha or amplitude is read back. Layer drawers are compared through the values they write
// for the resume data, so a test needs no access to their fields. Tests that call Run repeatedly
// rely on each script starting without the previous one's layers and mode.
class EffectStatements : public StatementFixture {
protected:
    // The values a layer's drawer writes for the resume data.
    std::vector<std::string> Params(int layer) {
        // The layer and its drawer are used without a null check, so a test must first establish
        // that the layer holds something, as the GetKind checks do.
        QelSDK::CDataTag tag;
        Layer(layer)->GetDrawer()->WriteParams(tag);
        std::vector<std::string> out;
        for (unsigned i = 0; i < tag.GetValueCount(); ++i) out.push_back(tag.GetValue(i).ToText());
        return out;
    }
    // The expected list comes from a drawer loaded here with the same row and mode. Changing what
    // a row contains therefore does not break the test; choosing another row or mode does.
    std::vector<std::string> AnimationParams(int row, int mode) {
        CLayerDrawAnimation expected;
        expected.Load(row, mode);
        QelSDK::CDataTag tag;
        expected.WriteParams(tag);
        std::vector<std::string> out;
        for (unsigned i = 0; i < tag.GetValueCount(); ++i) out.push_back(tag.GetValue(i).ToText());
        return out;
    }
};

TEST_F(EffectStatements, EffectsThirtySixAndFiftyLoadTheirAnimations) {
    struct Case {
        // The optional third argument selects the animation of effect 36: absent or 0 gives row 1,
        // 1 gives row 12, and 2 loads nothing while the layer is still made.
        const char* effect;
        int row;  // -1: nothing loaded
        int mode;
    } cases[] = {{"<Effect 4, 36>", 1, 2},
                 {"<Effect 4, 36, 0>", 1, 2},
                 {"<Effect 4, 36, 1>", 12, 2},
                 {"<Effect 4, 36, 2>", -1, 0},
                 {"<Effect 4, 50>", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Run(std::string(c.effect) + "<LW>");
        ASSERT_NE(Layer(4), nullptr);
        if (c.row < 0) {
            EXPECT_EQ(Layer(4)->GetKind(), CScriptLayer::kNone);
            continue;
        }
        EXPECT_EQ(Layer(4)->GetKind(), CScriptLayer::kAnimation);
        EXPECT_EQ(Params(4), AnimationParams(c.row, c.mode));
    }
}

TEST_F(EffectStatements, OtherEffectsReachTheLayerEffectFactory) {
    // Stamps show up in effect 75's values after the effect number, stamp i at position i + 1.
    // Stamps 0 and 4 thus give the 1s at positions 1 and 5, and the arguments 9, 9 leave no trace.
    system.SetStamp(0);
    system.SetStamp(4);
    Run("<Effect 4, 75, 9, 9><Effect 5, 1, 1, 2+3><LW>");
    ASSERT_EQ(Layer(4)->GetKind(), CScriptLayer::kEffect);
    EXPECT_THAT(Params(4),
                ::testing::ElementsAre("75", "1", "0", "0", "0", "1", "0", "0", "0", "0"));
    ASSERT_EQ(Layer(5)->GetKind(), CScriptLayer::kEffect);
    // Here the script's arguments do reach the drawer, after evaluation: 2+3 arrives as 5.
    EXPECT_THAT(Params(5), ::testing::ElementsAre("1", "1", "5"));
    EXPECT_EQ(dynamic_cast<CLayerDrawEffect*>(Layer(5)->GetDrawer())->GetEffectNo(), 1);
}

TEST_F(EffectStatements, AnEffectWithoutItsNumberIsReportedAndMakesNothing) {
    // The argument count is checked before a layer is made, so the refused statement leaves layer
    // 4 null and not merely empty.
    Run("<Effect 4><LW>");
    EXPECT_EQ(Layer(4), nullptr);
    EXPECT_EQ(asserts.Count("引数が足りません 2個以上必要です <Effect>"), 1);
}

TEST_F(EffectStatements, BlurPicksItsModeAndCentre) {
    // Only mode 2 takes a centre from the script; the others report 320, 240 whatever they are
    // given. Blur 0 also ends a mode it did not start, here the TV noise, and the unknown 9 ends
    // the running Blur 3.
    struct Case {
        const char* script;
        int mode;
        int x, y;
    } cases[] = {{"<Blur 2>", Picture::kZoomAfterImage, 320, 240},
                 {"<Blur 2, 100, 50>", Picture::kZoomAfterImage, 100, 50},
                 {"<Blur 1, 100, 50>", Picture::kAfterImage, 320, 240},
                 {"<TVNoiseBegin><Blur 0>", Picture::kPlain, 320, 240},
                 {"<Blur 3, 10, 20><Blur 9>", Picture::kPlain, 320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Run(std::string(c.script) + "<LW>");
        Picture& p = adv->GetPicture();
        EXPECT_EQ(p.GetScreenMode(), c.mode);
        EXPECT_EQ(p.AfterImageCentre(), std::make_pair(c.x, c.y));
        EXPECT_EQ(p.AfterImageAlpha(), 127);
    }
}

TEST_F(EffectStatements, BlurAlphaFadesFromWhereTheAlphaStands) {
    // The fade starts from the standing 127, not from 0: 100 percent is 255, so 15 of 30 frames
    // add half of 128 and give 191.
    Run("<Blur 1><BlurAlpha 100, 30><LW>");
    EXPECT_EQ(adv->GetPicture().AfterImageAlpha(), 127);
    Frames(15);
    EXPECT_EQ(adv->GetPicture().AfterImageAlpha(), 191);
    Frames(15);
    EXPECT_EQ(adv->GetPicture().AfterImageAlpha(), 255);
}

TEST_F(EffectStatements, StartingAScreenEffectEndsTheRunningOne) {
    // Yugami's third argument is in thousandths and its last is the fade-in length: 5000 over 10
    // frames climbs from 0 to 5.0.
    Run("<WaveBegin 100><Yugami 30, 1000, 5000, 10><LW>");
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kRaster);
    EXPECT_EQ(adv->GetPicture().RasterAmplitude(), 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(adv->GetPicture().RasterAmplitude(), 5.0f);

    Run("<Yugami 30, 1000, 5000, 0><WaveBegin 100><LW>");
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kWave);
    Run("<WaveBegin 100><TVNoiseBegin><LW>");
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kTVNoise);
    Run("<TVNoiseBegin><TVNoiseEnd><LW>");
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kPlain);
    Run("<WaveBegin 100><WavePos 320, 240, 500><WaveAlpha 0, 10><LW>");
    // Fading the wave to alpha 0 does not end it: the mode stays kWave, whereas YugamiEnd returns
    // the scene to plain.
    Frames(10);
    EXPECT_EQ(adv->GetPicture().WaveAlpha(), 0);
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kWave);
    EXPECT_EQ(asserts.Size(), 0u);
}

TEST_F(EffectStatements, YugamiEndFadesTheDistortionOutAndTheSceneReturnsToPlain) {
    Run("<Yugami 30, 1000, 5000, 0><YugamiEnd 60><LW>");
    // A fade-in of 0 puts the amplitude at 5.0 at once, so half of the 60-frame fade-out leaves
    // 2.5. The later 32 frames go two past its end before the mode is checked.
    Frames(30);
    EXPECT_FLOAT_EQ(adv->GetPicture().RasterAmplitude(), 2.5f);
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kRaster);
    Frames(32);
    EXPECT_EQ(adv->GetPicture().GetScreenMode(), Picture::kPlain);
}

TEST_F(EffectStatements, TheSceneDrawsThroughTheRunningMode) {
    Run("<LoadBG 2, 100><TVNoiseBegin><LW>");
    // Drops the calls recorded so far, so that the filter sees this Draw alone. A render target is
    // set only while a screen effect runs.
    driver->ClearCalls();
    adv->Draw(device);
    EXPECT_FALSE(driver->Filter({"SetRenderTarget"}).empty());
    Run("<LoadBG 2, 100><LW>");
    driver->ClearCalls();
    adv->Draw(device);
    EXPECT_TRUE(driver->Filter({"SetRenderTarget"}).empty());
}

TEST_F(EffectStatements, TheSystemMenuFreezesAnAfterimageTrail) {
    Run("<LoadBG 2, 100><Blur 1><LW>");
    adv->Draw(device);
    adv->Draw(device);
    EXPECT_EQ(adv->GetPicture().AfterImageCounter(), 2);
    // The wait state is set by hand in place of opening the menu, after storing the state to
    // return to. Draws in state 5 must not advance the counter, which each of the two earlier
    // draws raised by one.
    adv->savedState_ = adv->waitState_;
    adv->waitState_ = 5;
    adv->Draw(device);
    EXPECT_EQ(adv->GetPicture().AfterImageCounter(), 2);
}

TEST_F(EffectStatements, CameraTurnsOverFramesOrAtOnceWhileInstant) {
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant);
        system.SetEffectOn(!instant);
        Run("<Camera 1, 90, 60><LW>");
        CADVCamera& camera = adv->GetPicture().GetCamera();
        // With effects off the 60-frame turn is already complete here; otherwise 30 frames give 45
        // degrees and up.x is -sin(45).
        Frames(30);
        const QelSDK::D3DXVECTOR3 up = camera.GetCamera().GetUp();
        if (instant) {
            EXPECT_NEAR(up.x, -1.0f, 1e-5);
        } else {
            EXPECT_NEAR(up.x, -std::sin(0.7853982f), 1e-5);  // half way: 45 degrees
        }
        Frames(30);
        EXPECT_NEAR(camera.GetCamera().GetUp().x, -1.0f, 1e-5);
        EXPECT_NEAR(camera.GetCamera().GetUp().y, 0.0f, 1e-5);
    }
}

TEST_F(EffectStatements, CameraOperationsCheckTheirArguments) {
    // Operations 0, 2 and 3 need five arguments and are each short once, which makes the 3;
    // operation 1 needs three and gets two. The complete Camera 2 fails on its interval of 0
    // instead.
    Run("<Camera 0, 1, 2><Camera 1, 90><Camera 2, 1, 1, 1><Camera 3, 1, 1><Camera 2, 4, 4, 4, 0>"
        "<Camera 7><LW>");
    EXPECT_EQ(asserts.Count("引数が足りません 5個必要です <Camera>"), 3);
    EXPECT_EQ(asserts.Count("引数が足りません 3個必要です <Camera>"), 1);
    EXPECT_EQ(asserts.Count("指定した間隔が小さすぎます 0"), 1);
    Run("<Camera 0, 100, 200, 50, 0><Camera 3, 5, 5, 0, 30><LW>");
    CADVCamera& camera = adv->GetPicture().GetCamera();
    EXPECT_EQ(camera.GetMode(), CADVCamera::kSway);
    // Camera -1 stops the movement, and the look-at point must be exactly what Camera 0 set, with
    // no displacement left over.
    Run("<Camera 0, 100, 200, 50, 0><Camera 2, 5, 5, 0, 3><Camera -1><LW>");
    EXPECT_EQ(adv->GetPicture().GetCamera().GetMode(), CADVCamera::kStill);
    EXPECT_FLOAT_EQ(adv->GetPicture().GetCamera().GetLookAt().x, 100.0f);
    EXPECT_FLOAT_EQ(adv->GetPicture().GetCamera().GetLookAt().z, 50.0f);
}

TEST_F(EffectStatements, AScreenEffectBlendModeChangesNoLayer) {
    // Layer number -1 addresses the screen effect, so layer 2 keeps blend mode 0 and no layer is
    // created for -1.
    Run("<LoadBG 2, 100><Blur 1><BltMode -1, 1><LW>");
    EXPECT_EQ(State(2).blendMode, 0);
    EXPECT_EQ(adv->GetPicture().Layers().size(), 1u);
}

}  // namespace
