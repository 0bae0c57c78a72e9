// Effect 045.
#include "CLayerDrawEffect045.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;

namespace {

struct Slash {
    D3DXVECTOR3 position;
    D3DXVECTOR2 scale;
};
// The three slashes of a pattern share one angle and differ in place and scale.
struct Pattern045 {
    float angle;
    Slash slashes[3];
};
// Pattern 1 is pattern 0 mirrored about x 320: 290 becomes 350, 210 becomes 430, and the angle
// goes from about -26 to -154 degrees. Pattern 5 keeps the places of pattern 1 with the angle of
// pattern 0 negated.
const Pattern045 kPatterns[6] = {
    {-0.45378563f, {{{290, 330, 0}, {3.8f, 1.4f}}, {{320, 230, 0}, {3.6f, 1.4f}}, {{210, 200, 0}, {4, 1.4f}}}},
    {-2.6878071f, {{{350, 330, 0}, {3.8f, 1.4f}}, {{320, 230, 0}, {3.6f, 1.4f}}, {{430, 200, 0}, {4, 1.4f}}}},
    {-2.7052605f, {{{400, 175, 0}, {3.6f, 1.4f}}, {{400, 120, 0}, {3.6f, 1.4f}}, {{450, 85, 0}, {3.6f, 1.4f}}}},
    {-0.69813174f, {{{290, 310, 0}, {4, 1.4f}}, {{305, 230, 0}, {4, 1.4f}}, {{230, 225, 0}, {4, 1.4f}}}},
    {-2.0071287f, {{{320, 350, 0}, {4, 1.4f}}, {{320, 240, 0}, {4, 1.4f}}, {{370, 240, 0}, {4, 1.4f}}}},
    {0.45378563f, {{{350, 330, 0}, {3.8f, 1.4f}}, {{320, 230, 0}, {3.6f, 1.4f}}, {{430, 200, 0}, {4, 1.4f}}}},
};
// Five rows of 96 fill the first column down to 480, so the sixth cell opens a second column at x
// 256.
const RECT kCells[6] = {{0, 0, 256, 96},    {0, 96, 256, 192},  {0, 192, 256, 288},
                        {0, 288, 256, 384}, {0, 384, 256, 480}, {256, 0, 512, 96}};

bool Known(int pattern) { return pattern >= 0 && pattern <= 5; }

}  // namespace

int CLayerDrawEffect045::Init(int pattern, int duration) {
    slashes_.Load("adv\\effect\\045\\Parts01.png");
    pattern_ = pattern;
    // Cleared first so that an unknown pattern does not keep the run of an earlier Init.
    channel_ = {};
    if (Known(pattern)) {
        const int d = duration != 0 ? duration : (pattern >= 2 && pattern <= 4 ? 10 : 20);
        // The value goes from 0 to 6 over d frames, one cell per sixth of the run. With the
        // default 20, halfway at elapsed 10 it is 3.
        channel_ = {0, 6, d, 0};
    }
    return 0;
}

void CLayerDrawEffect045::Update() {
    // The count stops at the duration. With a negative duration the test fails at once and elapsed
    // stays 0.
    if (channel_.elapsed < channel_.frames) ++channel_.elapsed;
}

void CLayerDrawEffect045::Draw(CRenderDevice& device) {
    // A negative duration never runs, like an ended one.
    if (!Known(pattern_) || !LayerEffect::Running(channel_) || channel_.frames < 0) return;
    const int f = channel_.GetValue();
    // 6 is the end value of the channel and has no cell, so the index is checked before kCells is
    // read.
    if (f < 0 || f > 5 || !slashes_.IsLoaded()) return;
    const Pattern045& p = kPatterns[pattern_];
    // The early returns all come before this call, so no path leaves blend mode 1 set for whatever
    // is drawn next.
    device.SetBlendMode(1);
    for (const Slash& s : p.slashes)
        device.DrawTexture3DRotateXYZ(s.position, slashes_, kCells[f], s.scale, 0, 0, p.angle,
                                      {128, 48, 0}, 255);
    device.SetBlendMode(0);
}
