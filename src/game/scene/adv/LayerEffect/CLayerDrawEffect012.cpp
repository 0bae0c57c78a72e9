// Effect 012.
#include "CLayerDrawEffect012.h"

#include "LayerEffectTimed.h"

using namespace QelSDK;
using LayerEffect::TimedLayer;

namespace {

// Flashes cells of one picture according to alpha tables. Each table holds one alpha per frame,
// counted from the start frame given beside it in Draw, so timing is changed through the start
// number or the table length. Update just counts frames, and Draw works everything out from that
// count. The last table starts at 20 and has 16 entries, so nothing is drawn after f = 35.
constexpr std::uint8_t kT1[] = {0, 0, 128, 64, 255, 160, 255, 255, 255, 204, 170, 119, 85, 51, 0, 0};
constexpr std::uint8_t kT2[] = {0,   32,  64,  96,  128, 160, 192, 224, 255,
                                255, 255, 255, 255, 160, 128, 64,  0,   0};
constexpr std::uint8_t kT3[] = {0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 0, 0};
constexpr std::uint8_t kT4[] = {0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
constexpr std::uint8_t kT5[] = {0, 128, 255, 160, 128, 64, 0, 0};
constexpr std::uint8_t kT6[] = {0, 0, 255, 255, 255, 255, 255, 160, 128, 64, 0, 0};
constexpr std::uint8_t kT7[] = {0, 64, 128, 160, 255, 255, 255, 255, 255, 160, 128, 64, 0, 0};
constexpr std::uint8_t kT8a[] = {0,   0,   255, 255, 255, 255, 255, 255, 255,
                                 255, 255, 204, 170, 136, 85,  34,  0,   0};
constexpr std::uint8_t kT8b[] = {0,   0,   204, 204, 204, 204, 204, 204, 0,
                                 0,   204, 172, 156, 108, 76,  44,  0,   0};
constexpr std::uint8_t kT9[] = {0, 0, 128, 128, 255, 255, 255, 0, 0, 0};
constexpr D3DXVECTOR3 kT9Path[5] = {{0, 0, 0}, {29, 349, 0}, {126, 313, 0}, {223, 276, 0},
                                    {320, 240, 0}};

}  // namespace

void CLayerDrawEffect012::Init(int mode) {
    panels_.Load("adv\\effect\\012\\Parts01.png");
    frame_ = 0;
    camera_.Set2D(640, 480, 1, 1000);
    if (mode == 1) {
        // The eye is read back from the camera, so Set2D has to run first. Negating z puts the
        // viewer on the other side of the picture plane, which swaps left and right.
        const D3DXVECTOR3 eye = camera_.GetEye();
        camera_.SetEye({eye.x, eye.y, -eye.z});
    }
    mode_ = mode;
}

void CLayerDrawEffect012::Update() { ++frame_; }

void CLayerDrawEffect012::Draw(CRenderDevice& device) {
    // Set before the picture check, so the view changes even when the picture failed to load. Any
    // mode below 2 comes here, but just mode 1 has the flipped eye.
    if (mode_ < 2) device.SetCamera(camera_);
    if (!panels_.IsLoaded()) return;
    const int f = frame_ - 1;
    auto cell = [&](const RECT& r, std::uint8_t alpha, D3DXVECTOR3 at = {320, 240, 0}) {
        // Four times 160 by 120 is exactly 640 by 480, centred on the cell's middle.
        device.DrawTexture3DScale(at, panels_, r, {4, 4}, {80, 60, 0}, alpha);
    };
    std::uint8_t a = 0;
    device.SetBlendMode(1);
    if (TimedLayer(f, 20, kT1, a)) cell({170, 0, 330, 120}, a);
    if (TimedLayer(f, 8, kT2, a)) cell({0, 260, 160, 380}, a);
    if (TimedLayer(f, 6, kT3, a)) cell({0, 130, 160, 250}, a);
    device.SetBlendMode(0);
    if (TimedLayer(f, 8, kT4, a)) cell({0, 390, 160, 510}, a);
    device.SetBlendMode(1);
    if (TimedLayer(f, 2, kT5, a)) cell({0, 0, 160, 120}, a);
    if (TimedLayer(f, 20, kT6, a)) cell({170, 130, 330, 250}, a);
    if (TimedLayer(f, 14, kT7, a)) cell({170, 260, 330, 380}, a);
    if (TimedLayer(f, 4, kT8a, a)) cell({170, 390, 330, 510}, a);
    // The same cell a second time, added on top to brighten it. This table drops to 0 at f = 12
    // and 13 while the first stays at 255, which makes the cell pulse.
    if (TimedLayer(f, 4, kT8b, a)) cell({170, 390, 330, 510}, a);
    // Slides to the centre over f = 0 to 4 and stays there. The first two alphas are 0, so the
    // cell first shows at f = 2, at {126, 313}.
    if (TimedLayer(f, 0, kT9, a)) cell({350, 0, 510, 120}, a, f >= 0 && f < 5 ? kT9Path[f] : kT9Path[4]);
    device.SetBlendMode(0);
}
