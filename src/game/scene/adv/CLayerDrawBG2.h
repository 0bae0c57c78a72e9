#pragma once
// Layer kind 8: one picture in screen space with rotation and scale; only
// the alpha fade is supported.
#include <string>

#include "scene/adv/CLayerDraw.h"

class CLayerDrawBG2 : public CLayerDraw {
public:
    // 0 loaded, 1 not; pictures above 1024 pixels are reported and kept.
    int Load(const std::string& path);
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;

private:
    QelSDK::CTextuerImage picture_;
};
