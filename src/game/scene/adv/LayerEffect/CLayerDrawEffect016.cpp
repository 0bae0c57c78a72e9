// Effect 016.
#include "CLayerDrawEffect016.h"

#include <climits>

#include "LayerEffectTimed.h"

using namespace QelSDK;
using LayerEffect::TimedLayer;

namespace {

// Grows a banner from the screen centre, brightens it, and sends a swelling cell over it before
// everything fades. Update advances one counter, and Draw takes the scale and every alpha from
// tables indexed by f, the count less one. The banner layers share one scale, so they stay
// aligned, and after f = 75 nothing is drawn.
#define QEL_255x10 255, 255, 255, 255, 255, 255, 255, 255, 255, 255
constexpr std::uint8_t kT1[] = {
    0,   0,   19,  28,  38,  47,  57,  66,  76,  85,         95,  104, 114, 123, 133, 142, 152,
    161, 171, 180, 190, 199, 209, 218, 228, 237, QEL_255x10, 230, 241, 207, 218, 184, 195, 161,
    172, 138, 149, 115, 126, 92,  103, 69,  80,  46,         57,  23,  34,  0,   0};
#undef QEL_255x10
// Laid over the first table's cell from f = 30, just as that one reaches 255. From f = 40 both
// hold the same values (230, 241, 207 and so on), so they flicker down together; moving one start
// frame would break this.
constexpr std::uint8_t kT2[] = {0,   32,  64,  96,  128, 160, 192, 224, 255, 255, 230,
                                241, 207, 218, 184, 195, 161, 172, 138, 149, 115, 126,
                                92,  103, 69,  80,  46,  57,  23,  34,  0};
constexpr std::uint8_t kT3[] = {
    0,   25,  51,  76,  102, 127, 153, 178, 204, 229, 255, 255, 242, 237, 232, 224, 219, 214, 209,
    204, 196, 191, 186, 178, 173, 168, 163, 158, 150, 145, 140, 132, 127, 122, 114, 109, 104, 99,
    91,  86,  81,  76,  68,  63,  58,  51,  45,  40,  35,  30,  22,  17,  12,  7,   0,   0};
constexpr std::uint8_t kT5[] = {0, 22, 43, 66, 84, 107, 127, 112, 96, 53, 63, 48, 33, 15, 0, 0};
// The lengths fix where the layers end: 4 + 58 gives f = 61, 30 + 31 gives f = 60 and 20 + 56
// gives f = 75.
static_assert(sizeof kT1 == 58 && sizeof kT2 == 31 && sizeof kT3 == 56);

// The banner's scale for f = 12 to 27.
constexpr float kGrow[16] = {0.17f, 0.17f, 0.17f,  0.17f,  0.17f,  0.17f, 0.17f, 0.17f,
                             0.17f, 0.23f, 0.291f, 0.491f, 0.646f, 0.85f, 1.0f,  1.0f};
// The swelling cell's scale for f = 30 to 50.
constexpr D3DXVECTOR2 kSwell[21] = {
    {0.886f, 0.82f},  {1.2f, 1.3f},     {1.652f, 1.879f}, {2.0f, 2.4f},      {2.419f, 2.938f},
    {2.75f, 3.5f},    {3.185f, 3.997f}, {3.5f, 4.5f},     {3.952f, 5.057f},  {4.3f, 5.6f},
    {4.719f, 6.116f}, {5.0f, 6.7f},     {5.485f, 7.175f}, {5.8f, 7.7f},      {6.252f, 8.234f},
    {6.6f, 8.7f},     {7.018f, 9.293f}, {7.35f, 9.75f},   {7.785f, 10.353f}, {8.1f, 11.0f},
    {8.551f, 11.412f}};

}  // namespace

void CLayerDrawEffect016::Init() {
    banner_.Load("adv\\effect\\016\\Parts01.png");
    frame_ = 0;
}

void CLayerDrawEffect016::Update() {
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect016::Draw(CRenderDevice& device) {
    const int f = frame_ - 1;
    // The outer tests keep the index between 0 and 15. The scale stays at 0.17 up to f = 20, is
    // 0.23 at f = 21 and reaches 1.0 at f = 26, where it holds.
    const float g = f < 12 ? 0.17f : f <= 27 ? kGrow[f - 12] : 1.0f;
    const bool loaded = banner_.IsLoaded();
    auto banner = [&](const RECT& r, std::uint8_t alpha) {
        if (loaded)
            device.DrawTexture3DScale({320, 240, 0}, banner_, r, {g, g}, {120, 32, 0}, alpha);
    };
    std::uint8_t a = 0;
    device.SetBlendMode(1);
    if (TimedLayer(f, 4, kT1, a)) banner({0, 0, 240, 64}, a);
    if (TimedLayer(f, 30, kT2, a)) banner({0, 0, 240, 64}, a);
    if (TimedLayer(f, 20, kT3, a)) banner({0, 64, 240, 128}, a);
    device.SetBlendMode(0);
    // Drawn in mode 0, so it covers the banner instead of adding to it. The window matches the 21
    // scales exactly, and the 62-pixel cell grows to about 530 by 708 before it vanishes after f =
    // 50.
    if (f >= 30 && f <= 50 && loaded)
        device.DrawTexture3DScale({320, 240, 0}, banner_, RECT{1, 129, 63, 191}, kSwell[f - 30],
                                  {31, 31, 0}, 255);
    device.SetBlendMode(1);
    // A short extra layer from f = 24 to 39, drawn after the swelling cell so that it shines on
    // top of it.
    if (TimedLayer(f, 24, kT5, a)) banner({0, 192, 240, 256}, a);
    device.SetBlendMode(0);
}
