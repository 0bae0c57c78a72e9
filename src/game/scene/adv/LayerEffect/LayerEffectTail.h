#pragma once
// The glowing tails of effects 001 to 003 (and the cells of 007): a picture
// of animation cells stacked 25 texel rows apart.

#include "CLayerDrawEffectBase.h"

namespace LayerEffect {

inline constexpr const char kTailPicture[] = "adv\\effect\\kiri\\shippo.png";
inline constexpr const char kRingPicture[] = "adv\\effect\\kiri\\Wa.png";

// The texel rows a cell covers inside its 25: first and last.
struct CellRows {
    int first, last;
};
inline constexpr CellRows kTailRows001{1, 24};  // effects 001-003
inline constexpr CellRows kTailRows007{4, 21};  // effect 007

// A white opaque strip of width w from a to b showing `cell`: u runs from
// 256 / width at a to 0 at b. Nothing while the picture is missing.
void DrawTailStrip(QelSDK::CRenderDevice& device, const QelSDK::CTextuerImage& picture,
                   const QelSDK::D3DXVECTOR3& a, const QelSDK::D3DXVECTOR3& b, float w, int cell,
                   CellRows rows);

}  // namespace LayerEffect
