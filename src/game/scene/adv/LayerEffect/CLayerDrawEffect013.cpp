// Effect 013.
#include "CLayerDrawEffect013.h"

#include "LayerEffectSprite.h"
#include "LayerEffectTimed.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using LayerEffect::TimedLayer;

namespace {

// Composes a scene on the z = 0 plane and looks at it through one of four fixed cameras. Init
// picks the camera and sets up the swing and the flash; Update advances the frame count, swing,
// flash and sprite together; Draw reads them and layers the parts from back to front. Most parts
// have a window in f, the frame count less one, while the panel cell and the borders are drawn on
// every frame.
struct View {
    D3DXVECTOR3 eye, at, up;
};
// Views 1 and 2 have a positive eye z, so they see the plane from the opposite side to views 0 and
// 3.
constexpr View kViews[4] = {
    {{562.9992f, 196.54834f, -334.45969f}, {396.10065f, 233.89977f, 0}, {-1, 0, 0}},
    {{585.98096f, 252.12105f, 400.6926f}, {399.92856f, 140.66275f, -0.128351f}, {0, 1, 0}},
    {{320, 240, 415.69211f}, {320, 240, 0}, {0, -1, 0}},
    {{319.99997f, 326.42725f, -406.66824f}, {320, 240, 0}, {0, -1, 0}},
};

constexpr std::uint8_t kDiscFade[12] = {255, 224, 204, 160, 153, 128, 102, 64, 51, 32, 0, 0};
constexpr std::uint8_t kGlow[] = {0,   0,   102, 153, 204, 192, 187, 176, 170, 159,
                                  153, 142, 136, 125, 119, 108, 102, 91,  85,  74,
                                  68,  57,  51,  40,  34,  23,  17,  6};
constexpr std::uint8_t kRing[] = {128, 176, 255, 224, 204, 176, 153, 112, 85, 48, 17, 5, 0, 0};
constexpr std::uint8_t kGradient[] = {0,   0,   85,  128, 170, 204, 255, 255, 212, 176,
                                      169, 144, 130, 112, 87,  64,  45,  16,  0,   0};
struct Border {
    D3DXVECTOR3 position;
    D3DXVECTOR2 size;
};
// Measured right and down from position, with y growing upwards, the bands leave a hole from x
// -125 to 765 and y -203 to 685. That is just inside the 900-unit square of the disc cell (225 * 4
// around 320, 240), so its edges stay covered.
constexpr Border kBorders[4] = {
    {{-525, 1085, 0}, {1566, 400}},
    {{-525, -203, 0}, {1566, 400}},
    {{-525, 685, 0}, {400, 890}},
    {{765, 685, 0}, {400, 890}},
};

}  // namespace

void CLayerDrawEffect013::Init(int view) {
    panels_.Load("adv\\effect\\013\\Parts01.png");
    gradient_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    LayerEffect::LoadSprite(sprite_, "adv\\effect\\013\\parts02.txt", 0);
    frame_ = 0;
    // The bar turns from 45 to 180 degrees in 5 steps.
    swing_ = {0.7853982f, 3.14159265f, 5, 0};
    const CByteKeyTrack::Key keys[3] = {{0, 2}, {204, 1}, {0, 4}};
    flash_.SetKeys(keys, 3);
    validView_ = view >= 0 && view <= 3;
    // Reports when the condition is true, the reverse of a usual assert, hence the negation.
    AssertReport(QEL_HERE, !validView_, SJIS("範囲外のパラメータ %d"), view);
    // Set2D comes first because it gives the camera its own eye, and the chosen view then replaces
    // it.
    camera_.Set2D(640, 480, 1, 1000);
    if (validView_) {
        const View& v = kViews[view];
        camera_.SetEye(v.eye);
        camera_.SetAt(v.at);
        camera_.SetUp(v.up);
    }
}

void CLayerDrawEffect013::Update() {
    ++frame_;
    swing_.Step();
    flash_.Step();
    LayerEffect::NextFrame(sprite_);
}

void CLayerDrawEffect013::Draw(CRenderDevice& device) {
    // Past its report a view outside the table shows nothing.
    if (!validView_) return;
    device.SetCamera(camera_);
    const int f = frame_ - 1;
    const D3DXVECTOR3 centre{320, 240, 0};
    const D3DXVECTOR3 origin{112.5f, 112.5f, 0};
    const bool panels = panels_.IsLoaded();
    auto cell = [&](const RECT& r, std::uint8_t alpha) {
        if (panels) device.DrawTexture3DScale(centre, panels_, r, {4, 4}, origin, alpha);
    };
    std::uint8_t a = 0;
    if (f >= 0 && f < 30) {
        // Full for f = 0 to 17, then the 12 table entries cover f = 18 to 29. The outer test keeps
        // the index within the table.
        const std::uint8_t alpha = f < 18 ? 255 : kDiscFade[f - 18];
        if (alpha != 0) cell({250, 0, 475, 225}, alpha);
    }
    // The bar is dropped as soon as its swing has run out, rather than left at its final angle.
    if (panels && swing_.frames != 0 && swing_.elapsed < swing_.frames)
        device.DrawTexture3DRotateScale({260, 580, 0}, panels_, RECT{261, 260, 401, 340}, {12, 11},
                                        swing_.GetValue(), {0, 0, 1}, {70, 12, 0}, 255);
    device.SetBlendMode(1);
    // The disc's cell again, added over it from f = 4 to 31, so it still glows for two frames
    // after the disc has gone.
    if (TimedLayer(f, 4, kGlow, a)) cell({250, 0, 475, 225}, a);
    device.SetBlendMode(0);
    cell({1, 251, 225, 475}, 255);
    const COLOR32 black(0, 0, 0, 255);
    for (const Border& b : kBorders)
        device.DrawRect3D(b.position, b.size, {1, 1}, 0.0f, {0, 0, 1}, {0, 0, 0}, black, black,
                          black, black);
    device.SetBlendMode(1);
    if (TimedLayer(f, 6, kRing, a)) cell({0, 0, 225, 225}, a);
    // The sprites have no end frame. Their animation has been stepping since the first update, so
    // they appear partway through it.
    if (f >= 10) {
        LayerEffect::DrawSpriteRotate(device, {660, 530, 0}, sprite_, {2.0f, 1.5f}, -1.0471976f,
                                      255);
        LayerEffect::DrawSpriteRotate(device, {640, 50, 0}, sprite_, {2.0f, 1.5f}, -1.3962634f,
                                      255);
    }
    if (gradient_.IsLoaded() && TimedLayer(f, 20, kGradient, a))
        device.DrawTexture3DScale({670, 220, 0}, gradient_, RECT{0, 0, 256, 256}, {4, 4},
                                  {128, 128, 0}, a);
    device.SetBlendMode(0);
    if (flash_.GetValue() != 0) LayerEffect::DrawFlash(device, flash_.GetValue());
}
