/*
 * Plays the logo sequence from one frame counter, which Update raises whatever the state. Clicks
 * move the state between kWaiting and kSwelling and enlarge scale_; at kBurstFrame Burst cuts the
 * logo at that scale into shards, and at kMakerLogoFrame ToMakerLogo starts the last fade. The
 * scale reached also picks the burst and maker sounds and decides whether the view shakes. Draw
 * reads this state without changing it, and Init must come first because it loads the pictures and
 * sounds.
 */
#include "scene/Logo/CSceneLogoImpl.h"

#include <cmath>
#include <utility>

#include "CApp.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

using namespace QelSDK;

namespace {

constexpr unsigned kEscape = 27;
constexpr float kFieldOfView = 1.0471976f;    // 60 degrees
constexpr float kHalfFieldTan = 0.57735027f;  // tan 30 degrees

// Slots 10 to 15 in order: the swell, the three bursts, the two maker's
// logo sounds.
constexpr const char* kSounds[] = {
    "se\\system\\logo\\se1121401.wav", "se\\system\\logo\\se1120702.wav",
    "se\\system\\logo\\se1121000.wav", "se\\system\\logo\\se0704700.wav",
    "se\\system\\logo\\se1109300.wav", "se\\system\\logo\\se1110100.wav",
};

}  // namespace

// The scale starts at 0.5, so an untouched logo bursts with slot 11; one full press adds less than
// 0.143, so passing 0.8 takes at least three.
unsigned CSceneLogoImpl::BurstSound(float s) { return s < 0.8f ? 11 : s < 1.3f ? 12 : 13; }

// An untouched logo at 0.5 gives slot 15, while one long press can carry it past 0.6 to slot 14.
unsigned CSceneLogoImpl::MakerSound(float s) { return s < 0.6f ? 15 : 14; }

void CSceneLogoImpl::Init() {
    logo_.Load(kLogoFile);
    parts_.Load(kPartsFile);
    maker_.Load(kMakerFile);
    mask_.Load(kMaskFile);
    PlaceCamera(0.0f);
    state_ = kWaiting;
    scale_ = 0.5f;
    // Update counts before it compares, so the first update is frame 0.
    frame_ = -1;
    promptShown_ = true;
    pulse_ = CLinearValue<float>{0.9f, 1.1f, 18, 0};
    CSEPlayer& se = app_->GetSEPlayer();
    for (unsigned slot = kFirstSlot; slot <= kLastSlot; ++slot)
        se.Load(slot, kSounds[slot - kFirstSlot], false);
    app_->GetMouse().SetCursor(-1);
}

void CSceneLogoImpl::End() {
    CSEPlayer& se = app_->GetSEPlayer();
    for (unsigned slot = kFirstSlot; slot <= kLastSlot; ++slot) se.Stop(slot);
}

// At z = 0 the plane z = 0 maps one to one onto the 640 x 480 screen.
void CSceneLogoImpl::PlaceCamera(float z) {
    camera_.SetPerspective(kFieldOfView, 4.0f / 3.0f, 1.0f, 2000.0f);
    // The eye stands 240 / tan 30, about 415.7 units, before the target, where the 60 degree field
    // is exactly 480 units high and, at 4:3, 640 wide. Eye and target move together with z, so a
    // shake shifts the view in depth without turning it.
    camera_.SetEye(D3DXVECTOR3{320.0f, 240.0f, z - 240.0f / kHalfFieldTan});
    camera_.SetAt(D3DXVECTOR3{320.0f, 240.0f, z});
    camera_.SetUp(D3DXVECTOR3{0.0f, 1.0f, 0.0f});
}

void CSceneLogoImpl::Update() {
    CMouseCursor& mouse = app_->GetMouse();
    if (mouse.IsRightPressed() || app_->GetKeybord().IsKeyPressed(kEscape)) {
        scene_->SetFinished(true);
        return;
    }
    // The prompt swings between 0.9 and 1.1 every 18 frames.
    ++pulse_.elapsed;
    // After 18 updates the ends change places, so the prompt grows and shrinks by turns without a
    // jump.
    if (pulse_.frames == 0 || pulse_.elapsed >= pulse_.frames) {
        std::swap(pulse_.start, pulse_.target);
        pulse_.elapsed = 0;
    }
    // The test is for equality, so the burst happens once, even in the middle of a swell. It sets
    // kShattering before the switch below, so the shards already move in this same frame.
    if (++frame_ == kBurstFrame) Burst();
    switch (state_) {
        case kWaiting:
            // A new press counts only after the swell sound has ended, which limits how fast
            // clicking can enlarge the logo.
            if (mouse.IsLeftPressed() && !app_->GetSEPlayer().IsPlay(kSwellSound)) {
                promptShown_ = false;
                swellSpeed_ = 0.01f;
                state_ = kSwelling;
                app_->GetSEPlayer().Play(kSwellSound, 1);
            }
            break;
        case kSwelling:
            // The steps shrink as 0.01, 0.0093, 0.00865 and so on; their sum stays below 0.01 /
            // 0.07, about 0.143, however long the button is held.
            scale_ += swellSpeed_;
            swellSpeed_ *= 0.93f;
            // Tested after the growth, so even the shortest click adds one step.
            if (!mouse.IsLeftDown()) state_ = kWaiting;
            break;
        case kShattering:
            UpdateShattering();
            break;
        case kMakerLogo:
            if (frame_ >= kEndFrame) scene_->SetFinished(true);
            makerFade_.Step();
            break;
        default:
            break;
    }
}

void CSceneLogoImpl::Burst() {
    promptShown_ = false;
    state_ = kShattering;
    // The scale no longer changes after this, so the shards, the middle piece and the later sound
    // choice agree.
    shards_.Build(scale_);
    // The horizontal middle of the logo: at scale 1 this is x 376, y 179. The small negative z
    // puts the piece just nearer to the eye than the shards' starting plane.
    centre_ =
        D3DXVECTOR3{470.0f - 350.0f * scale_ + 256.0f * scale_, 15.0f + 164.0f * scale_, -0.3f};
    pieceFactor_ = 1.0f;
    shardFade_ = CLinearValue<unsigned char>{255, 0, 60, 0};
    app_->GetSEPlayer().Play(BurstSound(scale_), 1);
}

void CSceneLogoImpl::ToMakerLogo() {
    makerFade_ = CLinearValue<unsigned char>{0, 255, 120, 0};
    state_ = kMakerLogo;
    app_->GetSEPlayer().Play(MakerSound(scale_), 1);
}

void CSceneLogoImpl::UpdateShattering() {
    // The frame that starts the maker's logo moves no shards, and they stay where they are from
    // then on.
    if (frame_ >= kMakerLogoFrame) {
        ToMakerLogo();
        return;
    }
    // The first step comes at frame 321, so the 60 steps are used up at frame 380, before the
    // maker's logo starts at 400.
    if (frame_ > kShardFadeFrame) shardFade_.Step();
    // A big logo shakes the view for its first frames of flight.
    if (scale_ > 0.8f)
        PlaceCamera(frame_ < kShakeEndFrame ? static_cast<float>(RandRange(-40, 40)) : 0.0f);
    shards_.Move(shardFade_.GetValue());
}

void CSceneLogoImpl::Draw(CRenderDevice& device) {
    if (!device.GetDriver()) return;
    IVideoCardDriver& d = *device.GetDriver();
    const COLOR32 white = COLOR32::White(255);
    device.SetCamera(camera_);
    device.DrawRectLTRB(RECTF{0.0f, 0.0f, 640.0f, 480.0f}, white, white, white, white);
    // Relies on the order of State: the whole logo is shown before the burst, and the pieces from
    // kShattering on.
    if (state_ <= kSwelling && logo_.IsLoaded())
        device.DrawTextureScale(D3DXVECTOR2{470, 460}, logo_, RECT{0, 0, 512, 512},
                                D3DXVECTOR2{scale_, scale_}, D3DXVECTOR2{350, 420}, 255);
    d.SetZWriteEnable(true);
    if (parts_.IsLoaded()) {
        const RECT picture = state_ == kSwelling ? RECT{96, 0, 192, 128} : RECT{0, 0, 96, 128};
        device.DrawTexture3D(D3DXVECTOR3{500, 140, 0}, parts_, picture, D3DXVECTOR3{}, 255);
        if (promptShown_) {
            const float pulse = pulse_.GetValue();
            d.SetZWriteEnable(false);
            device.DrawTextureScale(D3DXVECTOR2{490, 356}, parts_, RECT{192, 0, 288, 64},
                                    D3DXVECTOR2{pulse, pulse}, D3DXVECTOR2{45, 20}, 255);
            d.SetZWriteEnable(true);
        }
    }
    d.SetZWriteEnable(false);
    // This holds during kMakerLogo too, so the middle piece stays until the maker's picture has
    // covered it.
    if (state_ >= kShattering) {
        d.SetZWriteEnable(true);
        if (parts_.IsLoaded()) {
            const float k = scale_ * pieceFactor_;
            device.DrawTexture3DScale(centre_, parts_, RECT{10, 170, 256, 308}, D3DXVECTOR2{k, k},
                                      D3DXVECTOR3{123, 69, 0}, 255);
        }
        DrawShards(device);
        d.SetZWriteEnable(false);
    }
    // Drawn in each state, but the fade runs from 0 to 0 until ToMakerLogo sets it; coming last,
    // the picture covers all the rest.
    if (maker_.IsLoaded())
        device.DrawTexture(D3DXVECTOR2{0, 0}, maker_, RECT{0, 0, 640, 480}, D3DXVECTOR2{0, 0},
                           makerFade_.GetValue());
}

// Each shard shows the logo (stage 1) cut to the mask's shape (stage 0)
// and faded by its vertex alpha.
void CSceneLogoImpl::DrawShards(CRenderDevice& device) {
    if (shards_.Vertices().empty()) return;
    IVideoCardDriver& d = *device.GetDriver();
    const D3DXMATRIX identity = D3DXMatrixIdentityValue();
    // The shard vertices already hold world positions, so no further transform may apply.
    d.SetWorldMatrix(0, &identity);
    d.SetFVF(FVF_XYZ_DIFFUSE_TEX2);
    d.SetTextuer(0, mask_.GetTextuerBuffer().get());
    // Stage 0 passes on the vertex colour and the mask's alpha times the vertex alpha. Stage 1
    // replaces the colour with the logo's and multiplies its alpha in, so with mask and logo
    // opaque a vertex alpha of 128 stays 128.
    d.SetColorOp(0, TEXTUREOP_SELECTARG2);
    d.SetColorArg1(0, TEXTUREARG_TEXTURE);
    d.SetColorArg2(0, TEXTUREARG_DIFFUSE);
    d.SetAlphaOp(0, TEXTUREOP_MODULATE);
    d.SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d.SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
    d.SetTextuer(1, logo_.GetTextuerBuffer().get());
    d.SetColorOp(1, TEXTUREOP_SELECTARG1);
    d.SetColorArg1(1, TEXTUREARG_TEXTURE);
    d.SetColorArg2(1, TEXTUREARG_CURRENT);
    d.SetAlphaOp(1, TEXTUREOP_MODULATE);
    d.SetAlphaArg1(1, TEXTUREARG_TEXTURE);
    d.SetAlphaArg2(1, TEXTUREARG_CURRENT);
    d.DrawPrimitiveUP(shards_.Vertices().data(), PRIMITIVETYPE_TRIANGLELIST,
                      shards_.TriangleCount(), static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX2)));
    // Stage 1 is switched off and stage 0 set back to modulate, or the pictures drawn afterwards
    // would still be mixed with the logo.
    d.SetTextuer(1, nullptr);
    d.SetColorOp(1, TEXTUREOP_DISABLE);
    d.SetAlphaOp(1, TEXTUREOP_DISABLE);
    d.SetColorOp(0, TEXTUREOP_MODULATE);
    d.SetAlphaOp(0, TEXTUREOP_MODULATE);
}
