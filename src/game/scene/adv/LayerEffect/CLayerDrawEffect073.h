#pragma once
// Effect 073: four full-screen event pictures flipped two frames each in
// an eight-frame loop until the last loop frame, then the fourth held.
// A negative last frame loops for ever.

#include <array>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect073 : public CLayerDrawEffectBase {
public:
    int Init(int lastFrame);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    // The picture the next Draw shows (0 to 3).
    int GetPictureIndex() const;

private:
    std::array<QelSDK::CTextuerImage, 4> pictures_;
    int last_ = 0;
    int counter_ = 0;
};
