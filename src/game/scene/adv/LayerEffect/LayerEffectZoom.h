#pragma once
// The zoom sequences of effects 027 and 028: layers drawn in table order,
// each while its byte track is not 0, as a picture cell, the screen mesh
// or a black centre square, scaled by the zoom track F where marked.

#include <cstdint>

#include "CLayerDrawEffectBase.h"
#include "LayerEffectTables.h"

namespace LayerEffect {

struct ZoomLayer {
    enum Kind { kP1, kP2, kMesh, kSquare } kind;
    int blend;  // -1: the mode is left as it is
    QelSDK::RECT cell;
    QelSDK::D3DXVECTOR3 position, origin;
    float sx, sy;
    bool byZoom;  // scale (sx F, sy F)
};

// Draws one layer at the alpha; the pictures P1 and P2, the mesh scale G.
void DrawZoomLayer(QelSDK::CRenderDevice& device, const ZoomLayer& layer, std::uint8_t alpha,
                   const QelSDK::CTextuerImage& p1, const QelSDK::CTextuerImage& p2, float zoom,
                   float meshScale, const ScreenMesh& mesh);

}  // namespace LayerEffect
