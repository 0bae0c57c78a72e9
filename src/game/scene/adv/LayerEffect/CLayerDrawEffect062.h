#pragma once
// Effect 062: streaks shooting in random directions across a box at a
// steady speed, the whole field turned about an axis. Init with the
// fifteen script values; it warms up with 20 updates.

#include <vector>

#include "CLayerDrawEffectBase.h"
#include "LayerEffectStreaks.h"

using Effect062Params = LayerEffect::StreakParams;

class CLayerDrawEffect062 : public CLayerDrawEffectBase {
public:
    using Streak = LayerEffect::Streak;

    int Init(const Effect062Params& params);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    const std::vector<Streak>& GetStreaks() const { return streaks_.GetStreaks(); }

private:
    LayerEffect::CStreakField streaks_;
};
