#pragma once
// Effect 064: the fire scene (LayerEffectFireScene.h) from the pictures
// of "adv\effect\064\". Mode 0 or 1; another mode draws nothing.

#include "LayerEffectFireScene.h"

class CLayerDrawEffect064 : public CLayerDrawEffectBase {
public:
    int Init(int mode) {
        static constexpr LayerEffect::FireSceneLayout kLayout{"adv\\effect\\064\\", 40, 7.0f, 384,
                                                              320, 3.5f};
        scene_.Init(kLayout, mode);
        return 0;
    }
    void Update() override { scene_.Update(); }
    void Draw(QelSDK::CRenderDevice& device) override { scene_.Draw(device); }
    bool IsEnd() override { return false; }

    const LayerEffect::CFireScene& GetScene() const { return scene_; }

private:
    LayerEffect::CFireScene scene_;
};
