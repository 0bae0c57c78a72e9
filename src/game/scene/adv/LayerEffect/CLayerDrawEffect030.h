#pragma once
// Effect 030: a twelve-frame animation from two sheets, looping every 26
// updates for as long as the layer lives.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect030 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetFrame() const { return channel_.GetValue(); }

private:
    QelSDK::CTextuerImage sheets_[2];
    QelSDK::CLinearValue<int> channel_;
    int loops_ = 0;
};
