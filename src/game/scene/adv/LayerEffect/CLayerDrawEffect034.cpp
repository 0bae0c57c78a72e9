// Effect 034.
#include "CLayerDrawEffect034.h"

#include <cstdint>

using namespace QelSDK;

namespace {

// A rectangle 100 units long along the direction and u wide, u from the
// picture's proportions in whole percent; it lives 50 frames.
LayerEffect::Streak MakeStreak(const LayerEffect::StreakSeed& k, int width, int height) {
    const float u = static_cast<float>(std::int64_t{height} * 100 / width) * 0.3125f;
    LayerEffect::Streak streak;
    streak.p[0] = {k.x - k.s * u, k.y + k.c * u, k.z};
    streak.p[1] = {k.x + 100 * k.c - k.s * u, k.y + k.c * u + 100 * k.s, k.z};
    streak.p[2] = {k.x, k.y, k.z};
    streak.p[3] = {k.x + 100 * k.c, k.y + 100 * k.s, k.z};
    streak.velocity = {k.c * k.m, k.s * k.m, 0};
    streak.life = 50;
    return streak;
}

}  // namespace

int CLayerDrawEffect034::Init(int preset) {
    Effect034Params p{{-400, 500, 400, 500, 0, 0}, 10000, 20000, {0, 0, 1}, 0, -90, -90, 0};
    p.rate = preset == 0 ? 20 : preset == 1 ? 60 : 0;
    return Init(p);
}

int CLayerDrawEffect034::Init(const Effect034Params& params) {
    streaks_.Init(params);
    for (int i = 0; i < 20; ++i) Update();
    return 0;
}

void CLayerDrawEffect034::Update() {
    std::erase_if(streaks_.Streaks(), [](Streak& k) {
        if (k.life == 0) return true;
        for (D3DXVECTOR3& p : k.p)
            p = {p.x + k.velocity.x, p.y + k.velocity.y, p.z + k.velocity.z};
        --k.life;
        k.velocity = {k.velocity.x * 1.1f, k.velocity.y * 1.1f, k.velocity.z * 1.1f};
        return false;
    });
    streaks_.SpawnByRate(&MakeStreak);
}

void CLayerDrawEffect034::Draw(CRenderDevice& device) {
    // Turned about the axis, then moved to the screen's centre.
    D3DXMATRIX centre;
    D3DXMatrixTranslation(&centre, 320, 240, 0);
    streaks_.Draw(device, &centre);
}
