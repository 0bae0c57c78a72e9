#pragma once
// Effect 024: a scene tilted 20 degrees: a face moving back, two black
// panels swinging open in steps, a growing cloth with a pulsing ring, a
// cloak whose five pieces flash in turn, and four bands spinning in 3-D
// from counters 10, 30, 40 and 50. Never ends (the bands keep spinning).

#include <vector>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect024 : public CLayerDrawEffectBase {
public:
    struct Panel {
        int state = 0;
        QelSDK::CLinearValue<float> angle;
        int side = 0;  // 1 opens with rising angles, 0 with falling ones
    };
    struct Piece {
        QelSDK::RECT cell{};
        int state = 0;
        QelSDK::CLinearValue<unsigned char> alpha;
    };
    struct Band {
        QelSDK::CTextuerImage picture;
        std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> full, half;  // empty without a picture
        float tilt = 0;
        QelSDK::D3DXVECTOR3 position, scale, axis;
        QelSDK::CLinearValue<float> spin;
        int cycles = 0;
        int mode = 0;  // 0 the half band, 1 the full band
        int start = 0;
    };

    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const Panel& GetPanel(int i) const { return panels_[i]; }
    const Band& GetBand(int i) const { return bands_[i]; }
    int GetFlutterState() const { return flutterState_; }
    int GetFrame() const { return frame_; }

private:
    void UpdatePanel(Panel& p);
    void UpdateFlutter();
    void UpdateCloak();
    void DrawBand(QelSDK::CRenderDevice& device, const Band& b);

    QelSDK::CTextuerImage face_;
    int frame_ = 0;
    QelSDK::CLinearValue<float> depth_;
    Panel panels_[2];
    QelSDK::CTextuerImage cloth_, clothMask_, ring_;
    QelSDK::CLinearValue<float> scaleX_, scaleY_, ringValue_;
    int ringCycles_ = 0;
    int flutterState_ = 0;
    QelSDK::CTextuerImage cloak_;
    std::vector<Piece> pieces_;
    int cloakFrame_ = 0;
    Band bands_[4];
};
