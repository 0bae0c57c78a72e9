// Shared draws of the layer effects.
#include <utility>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace LayerEffect {

// Holds the draws and small helpers that layer effects share: textured vertex lists, a full-screen
// flash, tail strips, texture sizes and range ordering. Vertex data takes one path: the caller
// fills an array, and the list draw sets the texture, vertex format and world matrix before
// handing the array to the driver. The tail strip goes through that same path. These functions
// keep no state of their own, and the list draw does not put back the driver settings it changes.
int DrawTexturedList(CRenderDevice& device, const CTextuerImage& picture, PRIMITIVETYPE type,
                     int primitiveCount, const VERTEX_XYZ_DIFFUSE_TEX1* vertices,
                     const D3DXVECTOR3& translation) {
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    if (!driver || !device.IsDeviceReady() || !picture.IsLoaded() || !picture.HasTextuerBuffer() ||
        primitiveCount <= 0 || !vertices)
        return 1;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, translation.x, translation.y, translation.z);
    driver->SetTextuer(0, picture.GetTextuerBuffer().get());
    driver->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    driver->SetWorldMatrix(0, &world);
    return driver->DrawPrimitiveUP(vertices, type, primitiveCount,
                                   static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}

// Besides the texture's own size, extent receives the share of it that the picture covers: a 640 x
// 480 picture in a 1024 x 512 texture gives 0.625 and 0.9375. On false, extent keeps its old
// contents.
bool GetTextureExtent(const CTextuerImage& picture, TextureExtent& extent) {
    if (!picture.HasTextuerBuffer()) return false;
    ITextuerBuffer* texture = picture.GetTextuerBuffer().get();
    const float width = static_cast<float>(texture->GetWidth());
    const float height = static_cast<float>(texture->GetHeight());
    if (width <= 0 || height <= 0) return false;
    // The texture is stored as a raw pointer, so extent does not keep the buffer alive.
    extent = {texture, width, height, static_cast<float>(picture.GetWidth()) / width,
              static_cast<float>(picture.GetHeight()) / height};
    return true;
}

void DrawFlash(CRenderDevice& device, std::uint8_t alpha) {
    const COLOR32 white = COLOR32::White(alpha);
    device.DrawRectLTRB(RECTF{0.0f, 0.0f, 640.0f, 480.0f}, white, white, white, white);
}

// A reversed pair is reported and then swapped, so the caller can go on with low <= high: (9, 4)
// becomes (4, 9). Equal ends pass without a report.
void OrderRange(int& low, int& high) {
    if (low <= high) return;
    AssertReport(QEL_HERE, true, SJIS("引数の指定が反対です %d <= %d"), low, high);
    std::swap(low, high);
}

}  // namespace LayerEffect

#include "LayerEffectTail.h"

namespace LayerEffect {

// The picture is laid on its side: its columns run along the tail from b (u = 0) to a (u = U), and
// the rows of the chosen cell run across the width w.
void DrawTailStrip(CRenderDevice& device, const CTextuerImage& picture, const D3DXVECTOR3& a,
                   const D3DXVECTOR3& b, float w, int cell, CellRows rows) {
    if (!picture.IsLoaded() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return;
    const float width = static_cast<float>(picture.GetWidth());
    const float height = static_cast<float>(picture.GetHeight());
    const float U = 256.0f / width;
    // Cells are stacked 25 rows apart, so cell 3 with rows.first 2 starts at row 77.
    const float top = static_cast<float>(cell * 25 + rows.first) / height;
    const float bottom = static_cast<float>(cell * 25 + rows.last) / height;
    const std::uint32_t white = WhiteArgb(255);
    const VERTEX_XYZ_DIFFUSE_TEX1 v[4] = {
        {a.x, a.y, a.z, white, U, top},
        {a.x + w, a.y, a.z, white, U, bottom},
        {b.x, b.y, b.z, white, 0.0f, top},
        {b.x + w, b.y, b.z, white, 0.0f, bottom},
    };
    // The vertices already hold final positions, hence the zero translation.
    DrawTexturedList(device, picture, PRIMITIVETYPE_TRIANGLESTRIP, 2, v, {0.0f, 0.0f, 0.0f});
}

}  // namespace LayerEffect
