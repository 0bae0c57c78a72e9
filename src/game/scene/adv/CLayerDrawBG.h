#pragma once
// Layer kind 1: one picture in layer space, optionally through a mask
// picture, with every erase fade. The animation drawer draws its frames
// through one of these.
#include <string>

#include "scene/adv/CLayerDraw.h"

class CLayerDrawBG : public CLayerDraw {
public:
    // 0 loaded; 1 the picture could not be loaded. A picture above 1024
    // pixels either way is reported and kept.
    int Load(const std::string& path);
    std::pair<int, int> GetSize() const;
    int SetMask(const std::string& path);
    void ClearMask() { mask_.Release(); }
    void Release() {
        picture_.Release();
        mask_.Release();
    }
    bool HasMask() const { return mask_.IsLoaded(); }
    bool IsLoaded() const { return picture_.IsLoaded(); }
    const QelSDK::CTextuerImage& Picture() const { return picture_; }

    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;

    // The picture over a mask texture (stage 0) with vertex colour `color`
    // whose alpha is the threshold; shared with the snapshot drawer.
    static void DrawMasked(const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
                           const QelSDK::CTextuer& picture, int width, int height,
                           const QelSDK::CTextuer& mask, bool secondPhase, std::uint32_t color,
                           float extraScaleX = 0.0f);
    // The plain draw of a whole width x height picture under the layer
    // world transform.
    static void DrawPlain(const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
                          const QelSDK::CTextuer& picture, int width, int height,
                          std::uint32_t color, float extraScaleX = 0.0f);
    // The wipe strip over a picture.
    static void DrawWipe(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                         QelSDK::CRenderDevice& device, const QelSDK::CTextuer& picture, int width,
                         int height);

private:
    QelSDK::CTextuerImage picture_;
    QelSDK::CTextuerImage mask_;
};
