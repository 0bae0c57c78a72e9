// Layers of the zoom sequences.
#include "LayerEffectZoom.h"

#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace LayerEffect {

namespace {

// The mesh with every vertex's alpha set, under translation and scale.
// Its texture coordinates are fixed fractions of P1; without P1 nothing
// is drawn.
void DrawMesh(CRenderDevice& device, const CTextuerImage& p1, const ScreenMesh& mesh,
              std::uint8_t alpha, float g) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !device.IsDeviceReady() || !p1.HasTextuerBuffer()) return;
    // The shared mesh is const and reused by later draws, so the alpha goes into a local copy.
    ScreenMesh v = mesh;
    // Keeps the colour bits and replaces the top byte: alpha 128 turns 0x00FFFFFF into 0x80FFFFFF.
    for (auto& vertex : v) vertex.color = (vertex.color & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
    D3DXMATRIX t, s;
    D3DXMatrixTranslation(&t, 319.5f, 240.5f, 0.0f);
    // A z factor of 0 loses nothing, as the mesh lies at z = 0.
    D3DXMatrixScaling(&s, g, g, 0.0f);
    // Translation and scaling do not commute, so swapping these two calls would change where the
    // scaled mesh lands.
    d->SetWorldMatrix(0, &t);
    d->MultiplyWorldMatrix(0, &s);
    d->SetTextuer(0, p1.GetTextuerBuffer().get());
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // Ten triangles use up the 30 vertices of ScreenMesh; the two numbers must change together.
    d->DrawPrimitiveUP(v.data(), PRIMITIVETYPE_TRIANGLELIST, 10,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}

}  // namespace

void DrawZoomLayer(CRenderDevice& device, const ZoomLayer& layer, std::uint8_t alpha,
                   const CTextuerImage& p1, const CTextuerImage& p2, float zoom, float meshScale,
                   const ScreenMesh& mesh) {
    if (alpha == 0) return;
    // Set after the alpha test, so a hidden layer leaves the mode alone. The mode is not restored,
    // so a following layer with blend -1 draws with whatever is set here.
    if (layer.blend >= 0) device.SetBlendMode(layer.blend);
    switch (layer.kind) {
        case ZoomLayer::kMesh:
            DrawMesh(device, p1, mesh, alpha, meshScale);
            return;
        case ZoomLayer::kSquare: {
            // A fixed 80 x 80 square centred on (320, 240); neither zoom nor meshScale affects it.
            const COLOR32 black(0, 0, 0, alpha);
            device.DrawRectLTRB(RECTF{280, 200, 360, 280}, black, black, black, black);
            return;
        }
        // Handles both picture kinds. With byZoom, sx 0.5 at zoom 3 draws at 1.5; otherwise zoom
        // is ignored.
        default: {
            const CTextuerImage& p = layer.kind == ZoomLayer::kP1 ? p1 : p2;
            if (!p.IsLoaded()) return;
            const float k = layer.byZoom ? zoom : 1.0f;
            device.DrawTexture3DScale(layer.position, p, layer.cell, {layer.sx * k, layer.sy * k},
                                      layer.origin, alpha);
        }
    }
}

}  // namespace LayerEffect
