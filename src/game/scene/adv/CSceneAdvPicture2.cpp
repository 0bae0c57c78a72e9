// The scene picture's screen-effect modes: afterimage trails, raster
// distortion, wave and TV noise over a render texture of the layers.
#include <algorithm>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "scene/adv/CSceneAdvPicture.h"

using namespace QelSDK;

namespace {
constexpr int kWidth = 640, kHeight = 480;
const RECT kWhole{0, 0, kWidth, kHeight};
}  // namespace

// Takes the size from the texture itself, so the depth surface matches the target it is bound
// with. A texture without a buffer gives 1, which callers treat like a failed Create.
int CSceneAdvPicture::MakeDepth(CSurface& depth, const CTextuerTemporary& texture) {
    ITextuerBuffer* t = texture.GetTextuerBuffer().get();
    if (!t) return 1;
    return depth.Create(static_cast<std::int32_t>(t->GetWidth()),
                        static_cast<std::int32_t>(t->GetHeight()), PF_D16);
}

// When the device, texture or depth surface is not ready this returns without drawing, and the
// texture keeps its earlier content. `over` runs while the texture is still the target, so what it
// draws becomes part of the stored picture.
template <class Over>
void CSceneAdvPicture::RenderLayersInto(CRenderDevice& device, CTextuerTemporary& texture,
                                        CSurface& depth, int pass, Over over) {
    if (!device.IsDeviceReady() || !texture.HasTextuerBuffer() || !depth.IsCreated()) return;
    IVideoCardDriver& d = *device.GetDriver();
    const VIEWPORT* current = d.GetViewport();
    // Copied by value before the target and viewport change; the device's own viewport stands in
    // when the driver reports none.
    const VIEWPORT kept = current ? *current : device.GetViewport();
    device.SetRenderTarget(texture.GetTextuerBuffer()->GetSurfaceLevel0(), depth.GetSurfaceBuffer(),
                           true);
    const VIEWPORT full(0, 0, kWidth, kHeight, 0.0f, 1.0f);
    d.SetViewport(&full);
    const COLOR32 black(0, 0, 0, 255);
    d.ClearTarget(&black, nullptr, 0);
    d.ClearDepth(1.0f, nullptr, 0);
    DrawLayers(device, pass);
    over();
    device.RestoreRenderTarget();
    // Must follow the target's restoration, since Direct3D resets the viewport to the full surface
    // whenever a render target is set.
    d.SetViewport(&kept);
}

// Blackens the colour only. The depth surface is merely bound here, as RenderLayersInto clears it
// before it draws.
void CSceneAdvPicture::ClearInto(CRenderDevice& device, CTextuerTemporary& texture,
                                 CSurface& depth) {
    if (!device.IsDeviceReady() || !texture.HasTextuerBuffer() || !depth.IsCreated()) return;
    IVideoCardDriver& d = *device.GetDriver();
    const VIEWPORT* current = d.GetViewport();
    const VIEWPORT kept = current ? *current : device.GetViewport();
    device.SetRenderTarget(texture.GetTextuerBuffer()->GetSurfaceLevel0(), depth.GetSurfaceBuffer(),
                           true);
    const VIEWPORT full(0, 0, kWidth, kHeight, 0.0f, 1.0f);
    d.SetViewport(&full);
    const COLOR32 black(0, 0, 0, 255);
    d.ClearTarget(&black, nullptr, 0);
    device.RestoreRenderTarget();
    d.SetViewport(&kept);
}

int CSceneAdvPicture::SnapShot(CRenderDevice& device, int number, int pass, bool shiftFix) {
    auto texture = std::make_shared<CTextuerTemporary>();
    if (texture->CreateRenderTarget(kWidth, kHeight, PF_R8G8B8) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("SnapShot に失敗 1"));
        return 1;
    }
    CSurface depth;
    if (MakeDepth(depth, *texture) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("SnapShot に失敗 2"));
        return 2;
    }
    // Rendered before GetLayer, so the picture still holds the target layer's old content, and a
    // missing layer is not made until both surfaces exist.
    RenderLayersInto(device, *texture, depth, pass, [] {});
    GetLayer(number).CreateSnapShot(texture, shiftFix);
    return 0;
}

// Two textures take turns as this frame's target and last frame's picture, sharing one depth
// surface. The strength and blend mode are left as set earlier; only the centre and the counter
// start afresh.
void CSceneAdvPicture::StartAfterImageEffect(int mode) {
    EndAfterImageEffect();
    const bool made = blurTexture_[0].CreateRenderTarget(kWidth, kHeight, PF_R8G8B8) == 0 &&
                      blurTexture_[1].CreateRenderTarget(kWidth, kHeight, PF_R8G8B8) == 0 &&
                      MakeDepth(blurDepth_, blurTexture_[0]) == 0;
    if (!made) {
        // Releases whatever part was made before the failure and leaves mode 0.
        EndAfterImageEffect();
        return;
    }
    blurCounter_ = 0;
    mode_ = mode;
    blurCentreX_ = 320;
    blurCentreY_ = 240;
}

void CSceneAdvPicture::SetAfterImageCentre(int x, int y) {
    blurCentreX_ = x;
    blurCentreY_ = y;
}

void CSceneAdvPicture::EndAfterImageEffect() {
    blurTexture_[0].Release();
    blurTexture_[1].Release();
    blurDepth_.Release();
    mode_ = kPlain;
    blurCounter_ = 0;
}

void CSceneAdvPicture::StartRaster(float angle, float step, float amplitude, int frames) {
    EndRaster();
    if (raster_.SetUp(kWidth, kHeight, 10, angle) != 0 ||
        MakeDepth(rasterDepth_, raster_.GetTexture()) != 0) {
        EndRaster();
        return;
    }
    // The angle kept for the resume data is the one raster_ reports after SetUp, not the argument.
    rasterAngle_ = raster_.Angle();
    rasterStep_ = CLinearValue<float>{step, step, 0, 0};
    // The step applies at once, but the amplitude starts at 0 and moves to its target over
    // `frames`.
    rasterAmplitude_ = CLinearValue<float>{0.0f, 0.0f, 0, 0};
    SetRasterAmplitude(amplitude, frames);
    rasterPhase_ = 0;
    mode_ = kRaster;
}

void CSceneAdvPicture::SetRasterAmplitude(float amplitude, int frames) {
    // Kept below the half height, where the stripes' magnification ends.
    amplitude = std::clamp(amplitude, -CEffectLaster::kMaxAmplitude, CEffectLaster::kMaxAmplitude);
    rasterAmplitude_.SetTarget(amplitude, frames);
}

void CSceneAdvPicture::EndRaster() {
    raster_.Release();
    rasterDepth_.Release();
    mode_ = kPlain;
}

void CSceneAdvPicture::StartWave(float speed) {
    EndWave();
    wave_.SetUp(kWidth, kHeight, speed);
    // SetUp's outcome is judged by whether the texture has a buffer.
    if (!wave_.GetTexture().HasTextuerBuffer() || MakeDepth(waveDepth_, wave_.GetTexture()) != 0) {
        EndWave();
        return;
    }
    waveAlpha_ = CLinearValue<unsigned char>{255, 255, 0, 0};
    waveSpeed_ = speed;
    mode_ = kWave;
}

void CSceneAdvPicture::EndWave() {
    wave_.Release();
    waveDepth_.Release();
    mode_ = kPlain;
}

void CSceneAdvPicture::StartTVNoise() {
    EndTVNoise();
    noise_.SetUp(kWidth, kHeight);
    if (!noise_.GetTexture().HasTextuerBuffer() ||
        MakeDepth(noiseDepth_, noise_.GetTexture()) != 0) {
        EndTVNoise();
        return;
    }
    mode_ = kTVNoise;
}

void CSceneAdvPicture::EndTVNoise() {
    noise_.Release();
    noiseDepth_.Release();
    mode_ = kPlain;
}

void CSceneAdvPicture::EndScreenEffect() {
    switch (mode_) {
        case kPlain:
            break;
        case kAfterImage:
        case kZoomAfterImage:
        case kShakeAfterImage:
            EndAfterImageEffect();
            break;
        case kRaster:
            EndRaster();
            break;
        case kWave:
            EndWave();
            break;
        case kTVNoise:
            EndTVNoise();
            break;
        default:
            AssertReport(QEL_HERE, true, SJIS("予期してない番号 %d"), mode_);
            break;
    }
    // The End methods already set this; here it also brings an unknown mode back to plain after
    // the report.
    mode_ = kPlain;
}

void CSceneAdvPicture::UpdateScreenEffect() {
    if (mode_ == kRaster) {
        // One phase unit per frame, wrapping from 359999 to 0. A step of 0 or less holds the phase
        // still.
        if (rasterStep_.GetValue() > 0.0f) rasterPhase_ = (rasterPhase_ + 1) % 360000;
        rasterStep_.Step();
        // The ramp runs to its end before the target is looked at. Fading to 0 over 30 frames
        // steps while elapsed is below 30, and the first update after that ends the mode and frees
        // its surfaces.
        if (rasterAmplitude_.frames != 0 && rasterAmplitude_.elapsed < rasterAmplitude_.frames)
            rasterAmplitude_.Step();
        else if (rasterAmplitude_.target <= 0.0f)
            EndRaster();
    } else if (mode_ == kWave) {
        wave_.Update();
        waveAlpha_.Step();
    } else if (mode_ == kTVNoise) {
        noise_.Update();
    }
    // Runs in every mode, so a strength change goes on even while no afterimage is shown.
    blurAlpha_.Step();
}

bool CSceneAdvPicture::DrawScene(CRenderDevice& device, int pass, bool frozen) {
    switch (mode_) {
        case kPlain:
            DrawLayers(device, pass);
            break;
        case kAfterImage:
        case kZoomAfterImage:
        case kShakeAfterImage: {
            // `a` receives this frame and `b` holds the previous one: counter 0 draws into texture
            // 0 and reads 1, counter 1 draws into 1 and reads 0.
            CTextuerTemporary& a = blurTexture_[blurCounter_ % 2];
            CTextuerTemporary& b = blurTexture_[(blurCounter_ + 1) % 2];
            if (blurCounter_ == 0) {
                // Both start black, so a window opened in the first frame shows black.
                ClearInto(device, blurTexture_[0], blurDepth_);
                ClearInto(device, blurTexture_[1], blurDepth_);
            }
            // The counter is not advanced, so each frozen frame shows the same `b` and the trail
            // neither grows nor fades.
            if (frozen) {
                device.DrawTexture({0, 0}, b, kWhole, {0, 0}, 255);
                break;
            }
            RenderLayersInto(device, a, blurDepth_, pass, [&] {
                device.SetBlendMode(blurBlend_);
                if (blurCounter_ > 0) {
                    // `b` already contains its own older trail, so the strength multiplies from
                    // frame to frame: at 127 of 255 a picture weighs about a half after one frame
                    // and a quarter after two.
                    const std::uint8_t alpha = blurAlpha_.GetValue();
                    const D3DXVECTOR2 centre{static_cast<float>(blurCentreX_),
                                             static_cast<float>(blurCentreY_)};
                    if (mode_ == kAfterImage) {
                        device.DrawTexture({0, 0}, b, kWhole, {0, 0}, alpha);
                    } else if (mode_ == kZoomAfterImage) {
                        // The centre is both the anchor in the texture and its place on screen, so
                        // it stays put: with centre x 320, a trail point at 420 moves to 430, and
                        // further out each frame.
                        device.DrawTextureScale(centre, b, kWhole, {1.1f, 1.1f}, centre, alpha);
                    } else {
                        const float dx = static_cast<float>(RandRange(-5, 5));
                        const float dy = static_cast<float>(RandRange(-5, 5));
                        // Drawn in thousandths, so 1050 gives a scale of 1.05; the trail is never
                        // made smaller than the screen.
                        const float s = static_cast<float>(RandRange(1000, 1100)) * 0.001f;
                        device.DrawTextureScale({centre.x + dx, centre.y + dy}, b, kWhole, {s, s},
                                                centre, alpha);
                    }
                }
                // Put back before the finished texture is copied to the screen, which must not use
                // the trail's blend mode.
                device.SetBlendMode(0);
            });
            device.DrawTexture({0, 0}, a, kWhole, {0, 0}, 255);
            // Makes the texture just filled the `b` of the next frame.
            ++blurCounter_;
            break;
        }
        case kRaster:
            RenderLayersInto(device, raster_.GetTexture(), rasterDepth_, pass, [] {});
            raster_.Draw(rasterPhase_, rasterStep_.GetValue(), rasterAmplitude_.GetValue(), device);
            break;
        case kWave:
            RenderLayersInto(device, wave_.GetTexture(), waveDepth_, pass, [] {});
            wave_.Draw(device);
            // The undistorted picture goes over the wave with the remaining strength: waveAlpha
            // 255 gives 0, the wave alone, while 100 gives 155, mostly the plain picture.
            device.DrawTexture({0, 0}, wave_.GetTexture(), kWhole, {0, 0},
                               static_cast<std::uint8_t>(255 - waveAlpha_.GetValue()));
            break;
        case kTVNoise:
            RenderLayersInto(device, noise_.GetTexture(), noiseDepth_, pass, [] {});
            noise_.Draw(device);
            break;
        default:
            // An unknown mode is only reported; no picture is drawn for that frame.
            AssertReport(QEL_HERE, true, SJIS("予期してない番号 %d"), mode_);
            break;
    }
    return false;
}
