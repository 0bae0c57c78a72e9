#pragma once
// Effect 048: a fire scene (LayerEffectFireScene.h) from the pictures of
// "adv\effect\048\". Variant 0: a background with rising flames and a
// foreground pulsing on a ping-pong fade; variant 1: large flames between
// orange glows; any other variant loads and draws nothing. Effect 066
// draws the same scene from its own folder.

#include "LayerEffectFireScene.h"

class CLayerDrawEffect048 : public CLayerDrawEffectBase {
public:
    int Init(int variant);
    void Update() override { scene_.Update(); }
    void Draw(QelSDK::CRenderDevice& device) override { scene_.Draw(device); }
    bool IsEnd() override { return false; }

    const QelSDK::CLinearValue<unsigned char>& GetFade() const { return scene_.GetFlicker(); }

private:
    LayerEffect::CFireScene scene_;
};
