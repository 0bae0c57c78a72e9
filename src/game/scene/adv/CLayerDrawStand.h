#pragma once
// Layer kind 2: a stand picture that blinks and talks. Only the alpha fade
// shows; wipes are reported and the picture stays opaque until the layer
// goes.
#include <string>

#include "scene/adv/CLayerDraw.h"
#include "scene/adv/CStandPicture.h"

namespace QelSDK {
class CVoicePlayer;
}

class CLayerDrawStand : public CLayerDraw {
public:
    // 0 loaded; 1 "system\OffsetList.txt" cannot be read; 2 the description
    // or its picture cannot be loaded.
    int Load(const std::string& path);
    void SetVoice(QelSDK::CVoicePlayer* player, int channel);
    void EyeBlink() { picture_.EyeBlink(); }
    void SetEyeAnim(bool on);
    std::pair<float, float> GetBasePoint() const { return {picture_.BaseX(), picture_.BaseY()}; }
    CStandPicture& Picture() { return picture_; }

    void Update() override;
    bool Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, QelSDK::CRenderDevice& device,
              int pass) override;
    int ReadParams(const QelSDK::CDataTag& tag, int first) override;
    int WriteParams(QelSDK::CDataTag& tag) override;

private:
    std::string path_;
    CStandPicture picture_;
    bool blink_ = true;
};
