#pragma once
// Layer kind 6: an animated sprite from a sprite file; SpriteChange
// switches its pattern. Erase fades are ignored.
#include <string>

#include "QelSDK/Graphic/QelSprite.h"
#include "scene/adv/CLayerDraw.h"

class CLayerDrawSprite : public CLayerDraw {
public:
    // 0 loaded, else the sprite load's result.
    int Load(const std::string& path);
    void SetPattern(int n) { sprite_.SetAnimation(n); }
    int GetPattern() const { return sprite_.GetAnimation(); }
    void Update() override { sprite_.NextFrame(); }
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;

private:
    std::string fileName_;
    QelSDK::CSprite sprite_;
};
