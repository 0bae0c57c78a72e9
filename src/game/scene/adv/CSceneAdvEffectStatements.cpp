// The screen-effect, camera and layer-effect statements of the story
// scene: afterimage blur, raster distortion, wave and TV noise over the
// whole picture, a layer's afterimages, the numbered layer effects and the
// camera. Every one goes on with the next item.
#include <algorithm>
#include <cstdint>

#include "CSystemData.h"
#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CSceneAdvImpl.h"

namespace {

// Multiplying whole script degrees by this gives radians: 90 becomes about 1.5708.
constexpr float kRadiansPerDegree = 0.017453292f;
// Effect 75 gets this many flags, for stamp indices 0 to 8.
constexpr int kStampFlags = 9;

// The product is taken in 64 bits, so a huge percent cannot overflow before the clamp. The
// division drops the fraction: 50 gives 12750 / 100 = 127, 150 gives 382 and is cut to 255, and
// -10 ends at 0.
int PercentToByte(int percent) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{percent} * 255 / 100, 0, 255));
}

// Scripts have whole numbers only, so fractions come as thousandths: 1500 becomes 1.5.
float Thousandths(int v) { return static_cast<float>(v * 0.001); }

}  // namespace

bool CSceneAdvImpl::OnZanzoBegin(const Tokens& tokens) {
    const int number = EvaluateExpression(tokens[1]);
    const int interval = EvaluateExpression(tokens[2]);
    const int count = EvaluateExpression(tokens[3]);
    // FindLayer may answer null. A number without a layer is then passed over without a report.
    if (CScriptLayer* layer = picture_.FindLayer(number)) layer->SetAfterImage(interval, count);
    return false;
}

bool CSceneAdvImpl::OnZanzoEnd(const Tokens& tokens) {
    if (CScriptLayer* layer = picture_.FindLayer(EvaluateExpression(tokens[1])))
        layer->ClearAfterImage();
    return false;
}

// Fewer than two arguments never reach here: the dispatcher reports them.
bool CSceneAdvImpl::OnEffect(const Tokens& tokens) {
    CScriptLayer& layer = picture_.GetLayer(EvaluateExpression(tokens[1]));
    const int effect = EvaluateExpression(tokens[2]);
    if (effect == 36) {
        // The variant is optional and defaults to 0. A value other than 0 or 1 loads nothing, yet
        // the statement still ends normally.
        const int variant = tokens.size() > 3 ? EvaluateExpression(tokens[3]) : 0;
        if (variant == 0)
            layer.LoadAnimation(1, 2);
        else if (variant == 1)
            layer.LoadAnimation(12, 2);
    } else if (effect == 50) {
        layer.LoadAnimation(3, 1);
    } else {
        // Effects other than 36 and 50 are created by number and take a list of integers. For
        // effect 75 that list comes from the system data, and further script arguments are not
        // read.
        QelSDK::CDataTag arguments;
        if (effect == 75) {
            // The stamp card shows the stamps the player owns.
            for (int i = 0; i < kStampFlags; ++i)
                arguments.AddInt(systemData_ && systemData_->IsStamp(i) ? 1 : 0);
        } else {
            // Token 0 is the keyword, 1 the layer and 2 the effect, so the effect's own arguments
            // start at 3 and keep their script order.
            for (std::size_t i = 3; i < tokens.size(); ++i)
                arguments.AddInt(EvaluateExpression(tokens[i]));
        }
        // The tag is a local of this block, so its address is good only during the call.
        layer.CreateEffect(effect, &arguments);
    }
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnBlur(const Tokens& tokens) {
    const int mode = EvaluateExpression(tokens[1]);
    // This runs for every mode, so a mode outside 1 to 3 also passes through it before the
    // afterimage is ended. The raster, wave and noise starters make the same call before they
    // begin.
    picture_.EndScreenEffect();
    if (mode >= 1 && mode <= 3) {
        picture_.StartAfterImageEffect(mode);
        // This is the middle of the 640 x 480 game area. It is set first so that modes 2 and 3
        // still have a centre when the script does not give both coordinates.
        picture_.SetAfterImageCentre(320, 240);
        if (mode != 1 && tokens.size() > 3)
            picture_.SetAfterImageCentre(EvaluateExpression(tokens[2]),
                                         EvaluateExpression(tokens[3]));
    } else {
        picture_.EndAfterImageEffect();
        picture_.SetAfterImageCentre(320, 240);
    }
    // 127 is what 50 percent gives in PercentToByte, set over 0 frames. A strength from an earlier
    // OnBlurAlpha is therefore replaced, and the script must set its own after this statement.
    picture_.SetAfterImageAlpha(127, 0);
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnBlurAlpha(const Tokens& tokens) {
    const int value = PercentToByte(EvaluateExpression(tokens[1]));
    // InstantFrames turns the duration into 0 while the scene is instant, so the value is then set
    // without a fade.
    picture_.SetAfterImageAlpha(value, InstantFrames(EvaluateExpression(tokens[2])));
    return false;
}

bool CSceneAdvImpl::OnYugami(const Tokens& tokens) {
    const int degrees = EvaluateExpression(tokens[1]);
    const int step = EvaluateExpression(tokens[2]);
    const int amplitude = EvaluateExpression(tokens[3]);
    // All arguments are evaluated before the running screen effect is ended.
    const int frames = InstantFrames(EvaluateExpression(tokens[4]));
    picture_.EndScreenEffect();
    // The first argument is in whole degrees, the step in thousandths of a degree and the
    // amplitude in plain thousandths. For example 90, 500 and 2000 arrive as about 1.5708, 0.00873
    // and 2.0.
    picture_.StartRaster(static_cast<float>(degrees) * kRadiansPerDegree,
                         Thousandths(step) * kRadiansPerDegree, Thousandths(amplitude), frames);
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnYugamiEnd(const Tokens& tokens) {
    // The raster is faded out by driving its amplitude to zero over the given frames, with no
    // separate end call here.
    picture_.SetRasterAmplitude(0.0f, InstantFrames(EvaluateExpression(tokens[1])));
    return false;
}

bool CSceneAdvImpl::OnYugamiSpeed(const Tokens& tokens) {
    // The unit matches the step of OnYugami: 1000 is one degree, about 0.01745 radians.
    const float step = Thousandths(EvaluateExpression(tokens[1])) * kRadiansPerDegree;
    picture_.SetRasterStep(step, InstantFrames(EvaluateExpression(tokens[2])));
    return false;
}

bool CSceneAdvImpl::OnWaveBegin(const Tokens& tokens) {
    const float speed = Thousandths(EvaluateExpression(tokens[1]));
    picture_.EndScreenEffect();
    picture_.StartWave(speed);
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnWavePos(const Tokens& tokens) {
    const int x = EvaluateExpression(tokens[1]);
    const int y = EvaluateExpression(tokens[2]);
    // 250 becomes a strength of 0.25; x and y are passed on unscaled.
    const float strength = Thousandths(EvaluateExpression(tokens[3]));
    picture_.GetWave().Disturb(x, y, strength);
    return false;
}

bool CSceneAdvImpl::OnWaveAlpha(const Tokens& tokens) {
    // The percent is limited to 0 to 255 as in OnBlurAlpha, so anything above 100 counts as 100.
    const int value = PercentToByte(EvaluateExpression(tokens[1]));
    picture_.SetWaveAlpha(value, InstantFrames(EvaluateExpression(tokens[2])));
    return false;
}

bool CSceneAdvImpl::OnWaveEnd(const Tokens&) {
    picture_.EndWave();
    return false;
}

bool CSceneAdvImpl::OnTVNoiseBegin(const Tokens&) {
    picture_.EndScreenEffect();
    picture_.StartTVNoise();
    ResetFrameClock();
    return false;
}

bool CSceneAdvImpl::OnTVNoiseBure(const Tokens& tokens) {
    const int width = EvaluateExpression(tokens[1]);
    picture_.GetTVNoise().SetShake(width, InstantFrames(EvaluateExpression(tokens[2])));
    return false;
}

bool CSceneAdvImpl::OnTVNoiseEnd(const Tokens&) {
    picture_.EndTVNoise();
    return false;
}

bool CSceneAdvImpl::OnCamera(const Tokens& tokens) {
    const int operation = EvaluateExpression(tokens[1]);
    // The keyword in token 0 is not counted, but the operation is. Operation 0 thus needs 5:
    // itself, three values and a frame count.
    const std::size_t arguments = tokens.size() - 1;
    // Answers false after reporting a shortage, and the case then breaks before it indexes a
    // missing token. The message is picked for 3 or for anything else, so another count would need
    // its own text.
    auto need = [&](std::size_t count) {
        if (arguments >= count) return true;
        QelSDK::AssertReport(QEL_HERE, true,
                             count == 3 ? SJIS("引数が足りません 3個必要です %s")
                                        : SJIS("引数が足りません 5個必要です %s"),
                             tokens[0].c_str());
        return false;
    };
    CADVCamera& camera = picture_.GetCamera();
    switch (operation) {
        case 0:
            if (!need(5)) break;
            camera.MoveTo(static_cast<float>(EvaluateExpression(tokens[2])),
                          static_cast<float>(EvaluateExpression(tokens[3])),
                          static_cast<float>(EvaluateExpression(tokens[4])),
                          InstantFrames(EvaluateExpression(tokens[5])));
            break;
        case 1:
            if (!need(3)) break;
            // The angle comes in whole degrees and is passed on in radians.
            camera.RotateTo(static_cast<float>(EvaluateExpression(tokens[2])) * kRadiansPerDegree,
                            InstantFrames(EvaluateExpression(tokens[3])));
            break;
        case 2: {
            if (!need(5)) break;
            // StartShake takes token 5 first. The locals keep tokens 2 to 4 evaluated in script
            // order and ahead of it, since C++ does not fix the order of call arguments. None of
            // the four goes through InstantFrames.
            const int a = EvaluateExpression(tokens[2]);
            const int b = EvaluateExpression(tokens[3]);
            const int c = EvaluateExpression(tokens[4]);
            camera.StartShake(EvaluateExpression(tokens[5]), a, b, c);
            break;
        }
        case 3: {
            if (!need(5)) break;
            const int a = EvaluateExpression(tokens[2]);
            const int b = EvaluateExpression(tokens[3]);
            const int c = EvaluateExpression(tokens[4]);
            // Unlike StartShake, this takes the four values in script order.
            camera.StartSway(a, b, c, EvaluateExpression(tokens[5]));
            break;
        }
        // Stopping needs no argument beyond the operation itself, so there is no count check.
        case -1:
            camera.Stop();
            break;
        default:
            break;
    }
    return false;
}
