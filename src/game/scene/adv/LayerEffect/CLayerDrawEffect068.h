#pragma once
// Effect 068: six picture pieces drifting on looping paths and slowly
// breathing in size, under a large additive glow. Never ends.

#include <array>

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect068 : public CLayerDrawEffectBase {
public:
    int Init();
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    struct Piece {
        CFloatKeyTrack x, y, scaleX, scaleY;
    };
    const Piece& GetPiece(int i) const { return pieces_[static_cast<std::size_t>(i)]; }

private:
    QelSDK::CTextuerImage picture_;
    std::array<Piece, 6> pieces_;
};
