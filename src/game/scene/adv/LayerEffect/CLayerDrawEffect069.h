#pragma once
// Effect 069: two event pictures shaking over each other on a fixed
// 23-step table, the second one step behind the first. Never ends.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect069 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // The shake index (0 to 22: the count goes back to 0 at 46).
    int GetIndex() const { return 23 * count_ / 46; }
    int GetCycles() const { return cycles_; }

private:
    QelSDK::CTextuerImage first_, second_;
    int count_ = 0;   // 0 to 45
    int cycles_ = 0;  // completed shakes
};
