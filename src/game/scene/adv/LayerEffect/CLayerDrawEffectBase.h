#pragma once
// The interface every numbered layer effect offers its host layer, and the
// helpers the effects share for their own vertex lists.
//
// Typical call sequence (the host does it):
//   effect = factory result; Init (...) was called once by the factory;
//   every frame: effect->Update (); then effect->Draw (device);
// Effects draw in layer space under the adventure camera (x right, y up,
// one unit one pixel on z = 0) unless they set a view of their own.

#include <cstdint>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

class CLayerDrawEffectBase {
public:
    virtual ~CLayerDrawEffectBase() = default;
    // One frame on.
    virtual void Update() = 0;
    // The current frame; never changes the effect's progress.
    virtual void Draw(QelSDK::CRenderDevice& device) = 0;
    // Answers false in every effect; nothing calls it.
    virtual bool IsEnd() { return false; }
};

namespace LayerEffect {

// The most items (particles, lines, pieces) one effect keeps alive; script
// numbers above it would only exhaust memory.
inline constexpr int kLiveItemCap = 20000;

// A white vertex colour with an alpha, as the ARGB word of the layouts.
inline std::uint32_t WhiteArgb(std::uint8_t alpha) {
    return (static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu;
}

// An opacity in percent as an alpha byte: percent x 255 / 100 with the
// percent held to 0-100, so 101 no longer wraps to 1 in a byte and the
// result never passes 255 (0-100 give the plain result: 50 gives 127).
inline std::uint8_t PercentAlpha(int percent) {
    const int p = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    return static_cast<std::uint8_t>(p * 255 / 100);
}

// Draws a vertex list of layout 6 with the picture on stage 0 and the
// world set to a translation. Nothing happens while the picture is not
// loaded: its size would divide its texture coordinates, so no list is
// built from it (callers check IsLoaded first) and none is drawn.
// Answers the driver's result, 1 when nothing was drawn.
int DrawTexturedList(QelSDK::CRenderDevice& device, const QelSDK::CTextuerImage& picture,
                     QelSDK::PRIMITIVETYPE type, int primitiveCount,
                     const QelSDK::VERTEX_XYZ_DIFFUSE_TEX1* vertices,
                     const QelSDK::D3DXVECTOR3& translation);

// A picture's texture and its size, which texture coordinates divide by,
// with the share of it the picture fills (its own size over the texture's).
struct TextureExtent {
    QelSDK::ITextuerBuffer* texture = nullptr;
    float width = 0;
    float height = 0;
    float u = 0;
    float v = 0;
};

// Fills `extent` from the picture; false, with nothing to build from, while
// the picture has no texture or an empty one.
bool GetTextureExtent(const QelSDK::CTextuerImage& picture, TextureExtent& extent);

// A full-screen flash over the 640 x 480 game area in white with the
// alpha; it ignores the camera.
void DrawFlash(QelSDK::CRenderDevice& device, std::uint8_t alpha);

// Reports a reversed range once, when an effect is made from script
// values ("引数の指定が反対です"), and answers it in order, so later draws
// from it never report again.
void OrderRange(int& low, int& high);

}  // namespace LayerEffect
