// Effect 005.
#include "CLayerDrawEffect005.h"

#include <climits>

#include "LayerEffectSprite.h"
#include "scene/adv/AdvAssetPaths.h"

using namespace QelSDK;

namespace {

// A fixed timeline is played from one frame counter, with tables giving the strength of the
// flashes at each frame. Init loads the sprites and sets up two flights. Update steps the flights,
// and IsFinished decides when an object's impact sprites begin to animate. Draw asks the same
// question to show either the flying object or its impacts, then lays the picture flash, the
// explosion and the white screen on top.
constexpr char kSpriteFile[] = "adv\\effect\\005\\sprite.txt";

// The character's second cell by frame (eight 0, six 255, then falling).
constexpr std::uint8_t kCharacterFlash[29] = {0,   0,   0,   0,   0,   0,   0,   0,   255, 255,
                                              255, 255, 255, 255, 240, 224, 208, 192, 176, 160,
                                              144, 128, 112, 96,  80,  64,  48,  32,  16};
constexpr std::uint8_t kPictureFlash[4] = {128, 255, 255, 128};  // frames 24-27

// The white screen by frame: two short flashes, then a rise to white that
// holds and fades.
struct WhiteTable {
    // Frames not set below stay 0. The table is built at compile time, which lets the
    // static_assert check the ends of the ramps.
    std::uint8_t alpha[88] = {};
    constexpr WhiteTable() {
        for (int n = 8; n <= 9; ++n) alpha[n] = 204;
        for (int n = 14; n <= 15; ++n) alpha[n] = 204;
        for (int n = 31; n <= 45; ++n) alpha[n] = static_cast<std::uint8_t>(6 * (n - 30));
        // This ramp starts at 186 while frame 45 has 90, so the white jumps here and then climbs
        // to 234.
        for (int n = 46; n <= 54; ++n) alpha[n] = static_cast<std::uint8_t>(186 + 6 * (n - 46));
        for (int n = 55; n <= 75; ++n) alpha[n] = 255;
        // Falls from 252 to 21 at frame 87, the last entry of the table.
        for (int n = 76; n <= 87; ++n) alpha[n] = static_cast<std::uint8_t>(252 - 21 * (n - 76));
    }
};
constexpr WhiteTable kWhite;
static_assert(kWhite.alpha[45] == 90 && kWhite.alpha[54] == 234 && kWhite.alpha[87] == 21);

constexpr float Radians(float degrees) { return degrees * 0.017453292f; }

}  // namespace

void CLayerDrawEffect005::Init() {
    background_.Load("adv\\effect\\005\\bg.bmp");
    flash_.Load("adv\\effect\\005\\bom.png");
    character_.Load(kEffect005CharacterPicture);
    for (Object& o : objects_) LayerEffect::LoadSprite(o.sprite, kSpriteFile, 0);
    // The flights take 14 and 8 frames, and kWhite has its short flashes at those same frames. A
    // changed flight length needs a changed table to stay in time.
    objects_[0].position = {-256.0f, 320.0f, 14, 0};
    objects_[1].position = {-130.0f, 350.0f, 8, 0};
    const int animations[3] = {1, 4, 4};
    for (int i = 0; i < 3; ++i) {
        LayerEffect::LoadSprite(impactA_[i], kSpriteFile, animations[i]);
        LayerEffect::LoadSprite(impactB_[i], kSpriteFile, animations[i]);
    }
    LayerEffect::LoadSprite(impactA_[3], kSpriteFile, 2);
    LayerEffect::LoadSprite(impactB_[3], kSpriteFile, 3);
    LayerEffect::LoadSprite(explosion_, "adv\\effect\\005\\bom.txt", 0);
    frame_ = 0;
}

bool CLayerDrawEffect005::IsFinished(int k) const {
    const CLinearValue<float>& p = objects_[k].position;
    // A position with no frames counts as arrived.
    return p.frames == 0 || p.elapsed >= p.frames;
}

void CLayerDrawEffect005::Update() {
    for (Object& o : objects_) {
        o.position.Step();
        LayerEffect::NextFrame(o.sprite);
    }
    // Tested after the step above, so the impacts get their first NextFrame in the update that
    // brings the object in, before they are first drawn.
    if (IsFinished(0))
        for (CSprite& s : impactA_) LayerEffect::NextFrame(s);
    if (IsFinished(1))
        for (CSprite& s : impactB_) LayerEffect::NextFrame(s);
    // Draw shows the explosion from frame 29, so its first picture also stands at 30 and the
    // animation moves on from 31.
    if (frame_ >= 30) LayerEffect::NextFrame(explosion_);
    // Stops at the top instead of overflowing. A negative frame would pass the upper-bound tests
    // in Draw and index the tables below 0.
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect005::Draw(CRenderDevice& device) {
    const int n = frame_;
    if (background_.IsLoaded())
        device.DrawTexture({0, 0}, background_, RECT{0, 0, 640, 480}, {0, 0}, 255);
    if (character_.IsLoaded()) {
        device.DrawTexture({463, 174}, character_, RECT{0, 0, 64, 256}, {0, 0}, 255);
        // The second cell lies over the first at the same place, so only its alpha changes; it
        // falls by 16 a frame from 240 at frame 14 to 16 at frame 28.
        if (n < 29 && kCharacterFlash[n] != 0)
            device.DrawTexture({463, 174}, character_, RECT{64, 0, 128, 256}, {0, 0},
                               kCharacterFlash[n]);
    }

    // The flying objects, additive, until they arrive.
    device.SetBlendMode(1);
    const float flightY[2] = {280, 250};
    for (int k = 0; k < 2; ++k)
        if (!IsFinished(k)) {
            // The cast drops the fraction so the sprite stays on whole pixels: one 14th of the way
            // from -256 to 320 is about -214.9, drawn at -214.
            const float x = static_cast<float>(static_cast<int>(objects_[k].position.GetValue()));
            LayerEffect::DrawSprite(device, {x, flightY[k], 0}, objects_[k].sprite, 255);
        }
    device.SetBlendMode(0);

    // The impacts where they stopped.
    if (IsFinished(0)) {
        // The position is now at its target of 320, so the three additive sprites sit at x 320 and
        // the last one at 350.
        const float v = objects_[0].position.GetValue();
        const D3DXVECTOR3 p{v, 280, 0}, e{v + 30, 280, 0};
        device.SetBlendMode(1);
        LayerEffect::DrawSpriteScale(device, p, impactA_[0], {8, 1}, 255);
        LayerEffect::DrawSpriteRotate(device, p, impactA_[1], {1.5f, 2}, Radians(-135), 255);
        LayerEffect::DrawSpriteRotate(device, p, impactA_[2], {1, 2}, Radians(-110), 255);
        device.SetBlendMode(0);
        LayerEffect::DrawSpriteRotate(device, e, impactA_[3], {3, 3}, Radians(-30), 255);
    }
    if (IsFinished(1)) {
        const float v = objects_[1].position.GetValue();
        // The offset of 30 is on the other sprites this time: with the target at 350 the additive
        // ones sit at 380 and the last one at 350.
        const D3DXVECTOR3 p{v + 30, 250, 0}, e{v, 240, 0};
        device.SetBlendMode(1);
        LayerEffect::DrawSpriteScale(device, p, impactB_[0], {8, 1}, 255);
        LayerEffect::DrawSpriteRotate(device, p, impactB_[1], {1.5f, 2}, Radians(-150), 255);
        LayerEffect::DrawSpriteRotate(device, p, impactB_[2], {1, 2}, Radians(-190), 255);
        device.SetBlendMode(0);
        LayerEffect::DrawSpriteRotate(device, e, impactB_[3], {3, 3.5f}, Radians(-14), 255);
    }

    // The cell of 256 by 256 fills the screen, as 256 * 2.5 is 640 and 256 * 1.875 is 480.
    if (n > 23 && n < 28 && flash_.IsLoaded())
        device.DrawTextureScale({0, 0}, flash_, RECT{256, 256, 512, 512}, {2.5f, 1.875f}, {0, 0},
                                kPictureFlash[n - 24]);
    if (n > 28 && !LayerEffect::IsEnd(explosion_))
        LayerEffect::DrawSpriteScale(device, {320, 240, 0}, explosion_, {5.3f, 5.3f}, 255);
    // Drawn last, so the white covers the impacts and the explosion too.
    if (n <= 87 && kWhite.alpha[n] != 0) LayerEffect::DrawFlash(device, kWhite.alpha[n]);
}
