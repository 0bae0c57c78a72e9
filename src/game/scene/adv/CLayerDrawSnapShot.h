#pragma once
// Layer kind 4: a 640 x 480 render texture into which the layers were
// drawn (statement SnapShot). Nothing is saved: the layer is not rebuilt
// from resume data.
#include <memory>

#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "scene/adv/CLayerDraw.h"

class CLayerDrawSnapShot : public CLayerDraw {
public:
    int SetUp(const std::shared_ptr<QelSDK::CTextuerTemporary>& textuer, bool shiftFix);
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;

private:
    std::shared_ptr<QelSDK::CTextuerTemporary> textuer_;
    bool shiftFix_ = false;
};
