#pragma once
// Effect 047: an 11-frame cut-out animation sliding down the right edge
// and across the bottom of the screen; nothing is drawn after it.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect047 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetFrame() const { return frame_; }

private:
    QelSDK::CTextuerImage parts_;
    int frame_ = 0;
};
