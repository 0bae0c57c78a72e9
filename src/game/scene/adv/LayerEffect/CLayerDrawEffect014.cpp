// Effect 014.
#include "CLayerDrawEffect014.h"

#include <climits>

#include "LayerEffectTimed.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using LayerEffect::TimedLayer;

namespace {

// Flashes picture cells one after another and lays a white flash over them. Init fixes the
// direction and picture, Update counts frames, and Draw looks up each alpha by its distance from a
// start frame. The starts are two frames apart and each table begins with two zeros, so the cell
// starting at 1 first shows at f = 3 and the next at f = 5.
#define QEL_255x6 255, 255, 255, 255, 255, 255
constexpr std::uint8_t kT1[] = {0, 0, 255, 255, 255, 160, 128, 64, 0, 0};
constexpr std::uint8_t kT2[] = {0, 0, 255, 255, 255, 192, 170, 128, 85, 32, 0, 0};
constexpr std::uint8_t kT3[] = {0, 0, 255, 255, 255, 160, 128, 64, 0, 0};
constexpr std::uint8_t kWhite[] = {0,   48,  85,  128, 170, 208, QEL_255x6, QEL_255x6,
                                   220, 192, 185, 160, 150, 128, 115,       96,
                                   80,  64,  45,  16,  0,   0};
#undef QEL_255x6
// The 32 entries cover f = 7 to 38, with full white from f = 13 to 24.
static_assert(sizeof kWhite == 32);

struct Timed {
    int start;
    const std::uint8_t* table;
    int length;
    RECT cell;
};
const Timed kCells[5] = {
    {9, kT1, sizeof kT1, {175, 125, 335, 245}}, {7, kT2, sizeof kT2, {0, 125, 160, 245}},
    {5, kT3, sizeof kT3, {340, 0, 500, 120}},   {3, kT3, sizeof kT3, {175, 0, 335, 120}},
    {1, kT3, sizeof kT3, {0, 0, 160, 120}},
};

}  // namespace

void CLayerDrawEffect014::Init(int direction, int colour) {
    direction_ = direction == 1 ? 1 : 0;
    frame_ = 0;
    if (colour == 0)
        picture_.Load("adv\\effect\\014\\Parts01.png");
    else if (colour == 1)
        picture_.Load("adv\\effect\\014\\Parts02.png");
    else
        AssertReport(QEL_HERE, true, SJIS("指定した色はありません %d"), colour);
}

void CLayerDrawEffect014::Update() {
    // Stops at the top value because signed overflow is undefined; by then every table has long
    // run out.
    if (frame_ < INT_MAX) ++frame_;
}

void CLayerDrawEffect014::Draw(CRenderDevice& device) {
    const int f = frame_ - 1;
    const bool mirrored = direction_ == 1;
    // The origin {160, 120} is a corner of the cell, so the picture hangs from this point. Plain,
    // it reaches left from x = 640; mirrored, half a turn about the y axis makes it reach right
    // from x = 0. Position, axis and angle must change together or the picture leaves the screen.
    const D3DXVECTOR3 position{mirrored ? 0.0f : 640.0f, 0, 0};
    const D3DXVECTOR3 axis{0, mirrored ? 1.0f : 0.0f, mirrored ? 0.0f : 1.0f};
    const float angle = mirrored ? 3.14159265f : 0.0f;
    device.SetBlendMode(1);
    if (picture_.IsLoaded())
        for (const Timed& t : kCells) {
            const long i = static_cast<long>(f) - t.start;
            // The range test must come first, since it guards the table lookup.
            if (i < 0 || i >= t.length || t.table[i] == 0) continue;
            device.DrawTexture3DRotateScale(position, picture_, t.cell, {4.01f, 4.01f}, angle, axis,
                                            {160, 120, 0}, t.table[i]);
        }
    std::uint8_t a = 0;
    // Drawn outside the picture check and still in mode 1, so the flash adds to whatever is behind
    // it.
    if (TimedLayer(f, 7, kWhite, a)) LayerEffect::DrawFlash(device, a);
    device.SetBlendMode(0);
}
