// Effect 062.
#include "CLayerDrawEffect062.h"

#include <vector>

using namespace QelSDK;

namespace {

// A rectangle 100 units long along the direction and u wide, u from the
// picture's proportions; it flies at a steady speed.
LayerEffect::Streak MakeStreak(const LayerEffect::StreakSeed& k, int width, int height) {
    // With a picture four times as wide as high, u is 31.25 / 4, about 7.8 units.
    const float u = 0.3125f * 100.0f * static_cast<float>(height) / static_cast<float>(width);
    LayerEffect::Streak streak;
    // Corners 0 and 1 form one long edge, 2 and 3 the other, set off by u at a right angle. For c
    // = 1 and s = 0 they are (x, y + u), (x + 100, y + u), (x, y) and (x + 100, y).
    streak.p[0] = {k.x - k.s * u, k.y + k.c * u, k.z};
    streak.p[1] = {streak.p[0].x + 100 * k.c, streak.p[0].y + 100 * k.s, k.z};
    streak.p[2] = {k.x, k.y, k.z};
    streak.p[3] = {k.x + 100 * k.c, k.y + 100 * k.s, k.z};
    streak.velocity = {k.c * k.m, k.s * k.m, 0};
    return streak;
}

}  // namespace

int CLayerDrawEffect062::Init(const Effect062Params& params) {
    streaks_.Init(params, LayerEffect::StreakBox::kFloats);
    for (int i = 0; i < 20; ++i) Update();
    return 0;
}

void CLayerDrawEffect062::Update() {
    std::erase_if(streaks_.Streaks(), [](Streak& k) {
        // Only corner 0 is tested, and before the move, so a streak that crosses y = 0 in this
        // update is removed in the next.
        if (k.p[0].y < 0) return true;
        for (D3DXVECTOR3& p : k.p)
            p = {p.x + k.velocity.x, p.y + k.velocity.y, p.z + k.velocity.z};
        return false;
    });
    // Spawning comes after the move, so a new streak is first drawn where it was made.
    streaks_.SpawnByRate(&MakeStreak);
}

void CLayerDrawEffect062::Draw(CRenderDevice& device) { streaks_.Draw(device, nullptr); }
