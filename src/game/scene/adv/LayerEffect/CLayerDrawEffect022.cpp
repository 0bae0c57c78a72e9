// Effect 022.
#include "CLayerDrawEffect022.h"

#include <cmath>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

namespace {

// Flies up to three long blades along straight lines, each followed by a wider after-image whose
// alpha comes from a table. Init picks the image and fills in all three strikes, then the strike
// set decides which of them start and at what count. Update steps the strikes already started
// before it raises the counter, and Draw uses the same start test, so the two must change
// together.
constexpr std::uint8_t kAfterA[] = {0,   0,   0,   0, 0, 84, 168, 255, 127, 0, 255,
                                    255, 255, 0,   0, 0, 255, 127, 0,   255, 0};
constexpr std::uint8_t kAfterB[] = {0,   0,   0,   0,   0,   0,   0,   0,   0,   40,  84,
                                    124, 168, 209, 255, 191, 127, 63,  0,   127, 255, 255,
                                    255, 255, 255, 255, 127, 0,   0,   0,   0,   127, 255,
                                    191, 127, 63,  0,   127, 255, 255, 127, 0};
static_assert(sizeof kAfterA == 21 && sizeof kAfterB == 42);

// Strike starts and the counter's start by strike set.
struct Set022 {
    int start[3];
    int counter;
};
constexpr Set022 kSets[] = {
    {{0, 34, 70}, 0},
    {{0, -1, -1}, 0},
    {{-1, 34, -1}, 34},
    {{-1, -1, 70}, 70},
};

}  // namespace

int CLayerDrawEffect022::Init(int set, int colour) {
    if (colour == 0)
        tip_.Load(SJIS("adv\\effect\\022\\剣先.png"));
    else if (colour == 1)
        tip_.Load(SJIS("adv\\effect\\022\\剣先2.png"));
    else
        AssertReport(QEL_HERE, true, SJIS("指定した色はありません %d"), colour);

    // The angles are 40 and 74 degrees in radians; the tangents keep the end points of strikes 1
    // and 2 on sloped lines.
    const float tan40 = static_cast<float>(std::tan(0.6981317202250164));
    const float tan74 = static_cast<float>(std::tan(1.2915436824162803));
    Strike& s0 = strikes_[0];
    s0.angle = 0.31415927f;
    // Draw subtracts the offsets from x and y, so a ramp to -120 moves the blade 120 to the right.
    s0.offsetX = {0, 0, 0, 0};
    s0.offsetY = {340, 260, 28, 0};
    s0.x = {2977, -2884, 29, 0};
    s0.y = {1451, -454, 29, 0};
    SetKeys(s0.size, {{3.784f, 0}, {3.784f, 10}, {1.0f, 18}});
    s0.afterAlphas = kAfterA;
    s0.afterLength = static_cast<int>(sizeof kAfterA);
    Strike& s1 = strikes_[1];
    s1.angle = -0.87266463f;
    s1.offsetX = {0, -120, 28, 0};
    s1.offsetY = {0, 0, 0, 0};
    s1.x = {8350, -2650, 29, 0};
    // With x going from 350 + 8000 to 350 - 3000, this line passes through (350, 250). Its slope
    // is that of -50 degrees, the same as s1.angle, so the blade flies along its own length.
    s1.y = {250 - 8000 / tan40, 3000 / tan40 + 250, 29, 0};
    SetKeys(s1.size, {{3.784f, 0}, {3.784f, 10}, {1.0f, 18}});
    s1.afterAlphas = kAfterA;
    s1.afterLength = static_cast<int>(sizeof kAfterA);
    Strike& s2 = strikes_[2];
    s2.angle = 1.5009832f;
    s2.offsetX = {0, 0, 0, 0};
    s2.offsetY = {0, 0, 0, 0};
    s2.x = {152, 444, 58, 0};
    s2.y = {228 - 792 * tan74, 500 * tan74 + 228, 58, 0};
    // Unlike the other two lists this one ends at size 0, so the strike shrinks away.
    SetKeys(s2.size, {{2.784f, 0}, {2.784f, 2}, {1.0f, 54}, {0.0f, 20}});
    s2.afterAlphas = kAfterB;
    s2.afterLength = static_cast<int>(sizeof kAfterB);

    // A set outside the table starts no strike and draws nothing.
    frame_ = 0;
    if (set >= 0 && set < static_cast<int>(std::size(kSets))) {
        for (int i = 0; i < 3; ++i) strikes_[i].start = kSets[set].start[i];
        frame_ = kSets[set].counter;
    }
    return 0;
}

void CLayerDrawEffect022::Update() {
    for (Strike& s : strikes_) {
        // A strike with start 34 takes its first step in the Update that begins with frame_ at 34.
        if (s.start < 0 || s.start > frame_) continue;
        s.offsetX.Step();
        s.offsetY.Step();
        s.x.Step();
        s.y.Step();
        s.size.Step();
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect022::Draw(CRenderDevice& device) {
    if (!tip_.IsLoaded()) return;
    const RECT cell{0, 0, 256, 32};
    const D3DXVECTOR3 origin{128, 16, 0}, axis{0, 0, 1};
    for (const Strike& s : strikes_) {
        if (s.start < 0 || s.start > frame_) continue;
        const float k = s.size.GetValue();
        const D3DXVECTOR3 at{s.x.GetValue() - s.offsetX.GetValue(),
                             s.y.GetValue() - s.offsetY.GetValue(), 0};
        // At size 1 the 256 by 32 image becomes about 5354 by 96, far longer than the screen.
        device.DrawTexture3DRotateScale(at, tip_, cell, {k * s.mainScaleX, k * s.mainScaleY},
                                        s.angle, axis, origin, 255);
        // d is -1 when a strike is drawn before its first step, so it has no after-image yet.
        // After that step d is 0, the first table entry, and past afterLength the after-image is
        // over while the blade goes on.
        const long d = static_cast<long>(frame_) - s.start - 1;
        if (d >= 0 && d < s.afterLength && s.afterAlphas[d] != 0)
            device.DrawTexture3DRotateScale(at, tip_, cell, {k * s.afterScaleX, k * s.afterScaleY},
                                            s.angle, axis, origin, s.afterAlphas[d]);
    }
}
