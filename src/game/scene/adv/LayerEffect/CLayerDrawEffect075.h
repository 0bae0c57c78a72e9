#pragma once
// Effect 075: the stamp card, with the stamps whose flags are set (non-zero
// = collected) on its 3 x 3 grid, drawn in screen pixels. Static.

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect075 : public CLayerDrawEffectBase {
public:
    // The nine flags (missing ones read as 0, extra ones are ignored).
    int Init(const std::vector<int>& flags);
    void Update() override {}
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::vector<int>& GetFlags() const { return flags_; }

private:
    QelSDK::CTextuerImage card_, stamps_;
    std::vector<int> flags_;
};
