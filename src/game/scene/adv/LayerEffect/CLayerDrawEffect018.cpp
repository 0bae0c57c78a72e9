// Effect 018.
#include "CLayerDrawEffect018.h"

#include <climits>

#include "LayerEffectTimed.h"

using namespace QelSDK;
using LayerEffect::TimedLayer;

namespace {

// Layers cells of one sheet over an opaque base cell, each with its own start frame and alpha
// table, and closes with a black cover. Update only counts; Draw works out the whole picture from
// that count, so nothing else has to stay in step. The order of the calls in Draw is the paint
// order, and the blend mode set before a call applies to it.
#define QEL_255x5 255, 255, 255, 255, 255
constexpr std::uint8_t kT2[] = {0,   30,  63,  94,  127, 158, 191, 191, 255, 242, 226, 214, 198,
                                186, 170, 158, 142, 130, 112, 99,  84,  71,  56,  43,  28,  15};
constexpr std::uint8_t kT3[] = {0, 0, 255, 191, 127, 63, 0};
constexpr std::uint8_t kT4[] = {0, 40, 84, 124, 170, 211, 255, 221, 191, 160, 127, 96, 63, 33};
// The macro expands to five entries, so this table has 2 + 10 + 3 + 3 + 2 = 20; the static_assert
// below catches a miscount, which would shift the fade that follows the hold.
constexpr std::uint8_t kT5[] = {0, 0, QEL_255x5, QEL_255x5, 255, 255, 255, 191, 127, 63, 0, 0};
constexpr std::uint8_t kT6[] = {0, 0, QEL_255x5, QEL_255x5, QEL_255x5, 191, 127, 63, 0, 0};
constexpr std::uint8_t kT7[] = {0, 0, QEL_255x5, QEL_255x5, 255, 191, 127, 63, 0, 0};
constexpr std::uint8_t kT8[] = {0, 63, 127, 191, 255, 255, 255, 255, 255, 191, 127, 63, 0, 0};
constexpr std::uint8_t kT9[] = {0, 0, QEL_255x5, QEL_255x5, 255, 191, 127, 63, 0, 0};
constexpr std::uint8_t kT10[] = {0, 0, 255, 255, 255, 191, 127, 63, 0, 0};
constexpr std::uint8_t kBlack[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255, 255};
#undef QEL_255x5
static_assert(sizeof kT5 == 20 && sizeof kT6 == 22 && sizeof kT7 == 18 && sizeof kT9 == 18);

void Screen(CRenderDevice& device, std::uint8_t grey, std::uint8_t alpha) {
    const COLOR32 c(grey, grey, grey, alpha);
    device.DrawRectLTRB(RECTF{0, 0, 640, 480}, c, c, c, c);
}

}  // namespace

void CLayerDrawEffect018::Init() {
    panels_.Load("adv\\effect\\018\\parts01.png");
    frame_ = 0;
}

void CLayerDrawEffect018::Update() {
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect018::Draw(CRenderDevice& device) {
    // The first Update brings frame_ to 1, so the start frames below count from 0 at the first
    // updated draw.
    const int f = frame_ - 1;
    const bool panels = panels_.IsLoaded();
    auto cell = [&](const RECT& r, std::uint8_t alpha) {
        // A cell of 160 by 120 at 4.01 becomes 641.6 by 481.2, just over the 640 by 480 screen, so
        // no edge shows.
        if (panels)
            device.DrawTexture3DScale({320, 240, 0}, panels_, r, {4.01f, 4.01f}, {80, 60, 0},
                                      alpha);
    };
    std::uint8_t a = 0;
    cell({0, 0, 160, 120}, 255);
    if (TimedLayer(f, 4, kT2, a)) cell({170, 0, 330, 120}, a);
    if (TimedLayer(f, 16, kT3, a)) cell({340, 0, 500, 120}, a);
    device.SetBlendMode(1);
    if (TimedLayer(f, 20, kT4, a)) cell({0, 130, 160, 250}, a);
    if (TimedLayer(f, 4, kT5, a)) cell({170, 130, 330, 250}, a);
    if (TimedLayer(f, 8, kT6, a)) cell({340, 130, 500, 250}, a);
    if (TimedLayer(f, 14, kT7, a)) cell({340, 260, 500, 380}, a);
    device.SetBlendMode(0);
    if (TimedLayer(f, 14, kT8, a)) Screen(device, 255, a);
    device.SetBlendMode(1);
    if (TimedLayer(f, 8, kT9, a)) cell({0, 260, 160, 380}, a);
    if (TimedLayer(f, 10, kT10, a)) cell({170, 260, 330, 380}, a);
    device.SetBlendMode(0);
    if (f >= 30) {
        // The table is read only for f 30 to 41, its 12 entries: 30 gives 0 and is skipped, 31
        // gives 25, 40 gives 255. Later frames take the constant 255, so the black stays.
        const std::uint8_t black = f <= 41 ? kBlack[f - 30] : 255;
        if (black != 0) Screen(device, 0, black);
    }
}
