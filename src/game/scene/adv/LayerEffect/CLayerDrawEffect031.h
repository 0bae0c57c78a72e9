#pragma once
// Effect 031: a 23-row flip-book, two frames a row, with blank rows; it
// draws nothing from its 46th frame on.

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect031 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

private:
    QelSDK::CTextuerImage sheets_[3];
    int frame_ = 0;
};
