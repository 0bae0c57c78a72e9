#pragma once
// Effect 034: a shower of textured streaks (rain or speed lines) spawned in
// a box, flying along a direction range and speeding up, the whole set
// turned about an axis. Init (preset 0 or 1), or Init with the fifteen
// script values; both warm up with 20 updates.

#include <vector>

#include "CLayerDrawEffectBase.h"
#include "LayerEffectStreaks.h"

using Effect034Params = LayerEffect::StreakParams;

class CLayerDrawEffect034 : public CLayerDrawEffectBase {
public:
    using Streak = LayerEffect::Streak;

    // Presets 0 and 1 (rate 20 or 60); any other preset spawns nothing.
    int Init(int preset);
    int Init(const Effect034Params& params);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::vector<Streak>& GetStreaks() const { return streaks_.GetStreaks(); }
    const QelSDK::D3DXVECTOR3& GetAxis() const { return streaks_.GetAxis(); }

private:
    LayerEffect::CStreakField streaks_;
};
