// The screen effect's part of the resume data: what is kept of the running
// mode and how a saved mode starts again.
#include <algorithm>
#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;

namespace {
// The distortion's phase wraps here (UpdateScreenEffect).
constexpr int kRasterPhaseWrap = 360000;
// Restored positions and shakes stay about the screen.
constexpr int kMaxCentre = 10000;
constexpr int kMaxShake = 640;
// A saved float that is not finite, or absurdly large, is taken as 0.
float Bounded(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f ? v : 0.0f; }
}  // namespace

CSceneAdvPicture::ScreenEffectState CSceneAdvPicture::GetScreenEffectState() const {
    ScreenEffectState s;
    s.mode = mode_;
    s.rasterPhase = rasterPhase_;
    s.rasterAngle = rasterAngle_;
    s.rasterStep = rasterStep_.target;
    s.rasterAmplitude = rasterAmplitude_.target;
    s.blurAlpha = blurAlpha_.target;
    s.blurBlend = blurBlend_;
    s.blurCentreX = blurCentreX_;
    s.blurCentreY = blurCentreY_;
    s.waveSpeed = waveSpeed_;
    s.waveAlpha = waveAlpha_;
    s.noiseShake = noise_.GetShake();
    return s;
}

void CSceneAdvPicture::RestoreScreenEffect(const ScreenEffectState& s) {
    EndScreenEffect();
    switch (s.mode) {
        case kPlain:
            break;
        case kAfterImage:
        case kZoomAfterImage:
        case kShakeAfterImage:
            StartAfterImageEffect(s.mode);
            break;
        case kRaster:
            if (Bounded(s.rasterAmplitude) > 0.0f) {
                StartRaster(Bounded(s.rasterAngle), Bounded(s.rasterStep),
                            Bounded(s.rasterAmplitude), 0);
                rasterPhase_ = std::clamp(s.rasterPhase, 0, kRasterPhaseWrap - 1);
            }
            break;
        case kWave: {
            StartWave(Bounded(s.waveSpeed));
            CLinearValue<unsigned char>& a = waveAlpha_;
            a.start = s.waveAlpha.start;
            a.target = s.waveAlpha.target;
            a.frames = std::max(0, s.waveAlpha.frames);
            a.elapsed = std::clamp(s.waveAlpha.elapsed, 0, a.frames);
            break;
        }
        case kTVNoise:
            StartTVNoise();
            if (mode_ == kTVNoise) noise_.SetShake(std::clamp(s.noiseShake, 0, kMaxShake), 0);
            break;
        default:
            AssertReport(QEL_HERE, true, SJIS("予期してない番号 %d"), s.mode);
            break;
    }
    const unsigned char alpha = ByteOf(s.blurAlpha);
    blurAlpha_ = CLinearValue<unsigned char>{alpha, alpha, 0, 0};
    blurBlend_ = s.blurBlend == 1 ? 1 : 0;
    blurCentreX_ = std::clamp(s.blurCentreX, -kMaxCentre, kMaxCentre);
    blurCentreY_ = std::clamp(s.blurCentreY, -kMaxCentre, kMaxCentre);
}
