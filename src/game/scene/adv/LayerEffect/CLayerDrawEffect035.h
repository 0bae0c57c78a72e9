#pragma once
// Effect 035: eight full-screen comic panels from two pictures flashing in
// a fixed rhythm, then a fade to black; nothing is drawn after frame 68.
// Init (picture set 0 or 1, facing 0 normal or 1 mirrored; any other
// facing is normal). Another set is reported and loads nothing, so only
// the black fade shows.

#include <vector>

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect035 : public CLayerDrawEffectBase {
public:
    struct Panel {
        QelSDK::RECT cell;
        CByteKeyTrack alpha;
        int texture;  // 0 A, 1 B
    };

    int Init(int set, int facing);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Panel& GetPanel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
    int GetFade() const { return fade_.GetValue(); }

private:
    QelSDK::CTextuerImage textures_[2];
    std::vector<Panel> panels_;
    CByteKeyTrack fade_;
    int facing_ = 0;
};
