// The draw operations of the render device: screen-space textures and
// rectangles, placed rectangles in world space and sprite frames.
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

namespace QelSDK {

namespace {

// The half-pixel shift for all world-matrix draws sits here: x loses 0.5 and y gains 0.5 because
// world y points up, so both move towards the top left. A position of (100, 50, 0) becomes a
// translation to (99.5, 50.5, 0). A caller that shifted its position as well would move the image
// a whole pixel.
D3DXMATRIX Translation(const D3DXVECTOR3& p) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, p.x - 0.5f, p.y + 0.5f, p.z);
    return t;
}

// The z factor differs by caller: the placed rectangles pass 0, which flattens local depth, while
// the sprites pass 1 and keep it.
D3DXMATRIX Scaling(float sx, float sy, float sz) {
    D3DXMATRIX s;
    D3DXMatrixScaling(&s, sx, sy, sz);
    return s;
}

// The angle is in radians. With +z as the axis, a quarter turn takes (1, 0, 0) to (0, 1, 0), which
// is counter-clockwise when y points up.
D3DXMATRIX RotationAxis(const D3DXVECTOR3& axis, float angle) {
    D3DXMATRIX r;
    D3DXMatrixRotationAxis(&r, &axis, angle);
    return r;
}

// The local rectangle of the placed draws: the origin measured from its
// top-left corner, x right and y down, lands on the world origin.
struct LocalCorners {
    // Top-left, top-right, bottom-left, bottom-right: the order a two-triangle strip needs. The
    // colour and texture-coordinate arrays of the draws are indexed in step with it.
    D3DXVECTOR3 p[4];
};

// The origin is subtracted from each corner, with y turned over because the origin counts
// downwards and local y upwards. For w 32, h 16 and origin (16, 8, 0) the corners are (-16, 8),
// (16, 8), (-16, -8) and (16, -8), so the rectangle is centred on the position it is placed at.
LocalCorners Corners(float w, float h, const D3DXVECTOR3& o) {
    return LocalCorners{
        {{-o.x, o.y, -o.z}, {w - o.x, o.y, -o.z}, {-o.x, o.y - h, -o.z}, {w - o.x, o.y - h, -o.z}}};
}

}  // namespace

// Replaces the alpha and keeps the colour bits: alpha 0x80 turns 0xFF102030 into 0x80102030. The
// cast to 32 unsigned bits comes before the shift, since shifting a promoted int of 128 or more by
// 24 would run into the sign bit.
void SetSpriteVertexAlpha(SPRITEVERTEXLIST& vertices, std::uint8_t alpha) {
    for (SPRITEVERTEX& v : vertices)
        v.color = (v.color & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
}

// Reads the viewport the driver holds at the moment of the draw, so 2-D positions follow a change
// of viewport. Without a viewport the corner is (0, 0). The driver is dereferenced unchecked, so
// callers must pass CheckReady first.
D3DXVECTOR2 CRenderDevice::ViewportCorner() const {
    const VIEWPORT* viewport = driver_->GetViewport();
    if (!viewport) return D3DXVECTOR2{};
    return D3DXVECTOR2{static_cast<float>(viewport->left), static_cast<float>(viewport->top)};
}

// ------------------------------------------------------------- 2-D

int CRenderDevice::DrawTexture(const D3DXVECTOR2& point, const CTextuer& textuer,
                               const RECT& source, const D3DXVECTOR2& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTexture()")) return 1;
    ITextuerBuffer* buffer = textuer.GetTextuerBuffer().get();
    // Reports when the condition is true, that is, when the buffer is missing; the test below then
    // keeps the null pointer from reaching the driver.
    AssertReport(QEL_HERE, !buffer, SJIS("テクスチャバッファがＮＵＬＬです"));
    if (!buffer) return 1;
    const D3DXVECTOR2 corner = ViewportCorner();
    const COLOR32 c = COLOR32::White(alpha);
    // The one colour is passed for all four corners, so the alpha fades the texture evenly.
    driver_->DrawTextuer2D(D3DXVECTOR2{point.x + corner.x, point.y + corner.y}, buffer, source,
                           origin, &c, &c, &c, &c);
    return 0;
}

int CRenderDevice::DrawTextureScale(const D3DXVECTOR2& point, const CTextuer& textuer,
                                    const RECT& source, const D3DXVECTOR2& scale,
                                    const D3DXVECTOR2& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTextureScale()")) return 1;
    ITextuerBuffer* buffer = textuer.GetTextuerBuffer().get();
    AssertReport(QEL_HERE, !buffer, SJIS("テクスチャバッファがＮＵＬＬです"));
    if (!buffer) return 1;
    const D3DXVECTOR2 corner = ViewportCorner();
    const COLOR32 c = COLOR32::White(alpha);
    // The point gets the viewport corner before the call and is not multiplied by the scale here;
    // scale and origin go to the driver unchanged.
    driver_->DrawTextuer2DScale(D3DXVECTOR2{point.x + corner.x, point.y + corner.y}, buffer, source,
                                scale, origin, &c, &c, &c, &c);
    return 0;
}

int CRenderDevice::DrawTextureRotate(const D3DXVECTOR2& point, const CTextuer& textuer,
                                     const RECT& source, const D3DXVECTOR2& scale, float angle,
                                     const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                     std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTextureRotate()")) return 1;
    ITextuerBuffer* buffer = textuer.GetTextuerBuffer().get();
    AssertReport(QEL_HERE, !buffer, SJIS("テクスチャバッファがＮＵＬＬです"));
    if (!buffer) return 1;
    const D3DXVECTOR2 corner = ViewportCorner();
    const COLOR32 c = COLOR32::White(alpha);
    driver_->DrawTextuer2DRotateScale(D3DXVECTOR2{point.x + corner.x, point.y + corner.y}, buffer,
                                      source, scale, angle, axis, origin, &c, &c, &c, &c);
    return 0;
}

int CRenderDevice::DrawRect(const D3DXVECTOR2& point, const D3DXVECTOR2& size, const COLOR32& c0,
                            const COLOR32& c1, const COLOR32& c2, const COLOR32& c3) {
    if (!CheckReady("CRenderDevice::DrawRect()")) return 0;
    const D3DXVECTOR2 corner = ViewportCorner();
    // Truncation comes after the corner is added and goes towards zero: corner 80 and point 10.7
    // give 90. The size is added to the truncated value, so a width of 20.5 ends at 110.5.
    const float x = static_cast<float>(static_cast<int>(corner.x + point.x));
    const float y = static_cast<float>(static_cast<int>(corner.y + point.y));
    // Scale 1 and angle 0 leave the rectangle as given, so the axis has no effect.
    driver_->DrawRect2D(RECTF{x, y, x + size.x, y + size.y}, D3DXVECTOR2{1.0f, 1.0f}, 0.0f,
                        D3DXVECTOR3{0.0f, 1.0f, 0.0f}, D3DXVECTOR2{0.0f, 0.0f}, &c0, &c1, &c2, &c3);
    return 0;
}

int CRenderDevice::DrawRectLTRB(const RECTF& rect, const COLOR32& c0, const COLOR32& c1,
                                const COLOR32& c2, const COLOR32& c3) {
    // Going through a size means the right and bottom edges move with the truncated corner: with
    // the viewport corner at 0, left 10.5 and right 20 draw from 10 to 19.5.
    return DrawRect(D3DXVECTOR2{rect.left, rect.top},
                    D3DXVECTOR2{rect.right - rect.left, rect.bottom - rect.top}, c0, c1, c2, c3);
}

// ------------------------------------------------------------- placed

int CRenderDevice::DrawRect3D(const D3DXVECTOR3& position, const D3DXVECTOR2& size,
                              const D3DXVECTOR2& scale, float angle, const D3DXVECTOR3& axis,
                              const D3DXVECTOR3& origin, const COLOR32& c0, const COLOR32& c1,
                              const COLOR32& c2, const COLOR32& c3) {
    if (!CheckReady("CRenderDevice::DrawRect3D()")) return 1;
    IVideoCardDriver& d = *driver_;
    const D3DXMATRIX t = Translation(position), r = RotationAxis(axis, angle),
                     s = Scaling(scale.x, scale.y, 0.0f);
    // Each multiplied matrix acts before those already set, so a vertex meets the draw matrix
    // first, then the scale, the rotation and last the translation. Reordering these calls would,
    // for example, make the rotation swing the rectangle around the world origin.
    d.SetWorldMatrix(0, &t);
    d.MultiplyWorldMatrix(0, &r);
    d.MultiplyWorldMatrix(0, &s);
    d.MultiplyWorldMatrix(0, &drawMatrix_);
    const LocalCorners k = Corners(size.x, size.y, origin);
    const COLOR32* colors[4] = {&c0, &c1, &c2, &c3};
    VERTEX_XYZ_DIFFUSE v[4];
    for (int i = 0; i < 4; ++i) v[i] = {k.p[i].x, k.p[i].y, k.p[i].z, colors[i]->ToARGB()};
    // No texture may stay bound, since these vertices carry no texture coordinates and the colour
    // must come from them alone.
    d.SetTextuer(0, nullptr);
    d.SetFVF(FVF_XYZ_DIFFUSE);
    // The vertices have no normals, and fixed-function lighting would compute a colour in place of
    // theirs. The old setting is put back after the draw; the world matrix, texture and vertex
    // format stay as set here.
    const bool lighting = d.GetLightingEnable();
    d.SetLightingEnable(false);
    // Two triangles from four vertices; the stride of 16 bytes is three floats and a 32-bit
    // colour, and must change with the vertex type.
    const int result = d.DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 16);
    d.SetLightingEnable(lighting);
    return result != 0 ? 1 : 0;
}

// Draws at the source rectangle's own pixel size; any scaling has to be in the world matrix the
// caller set. The DrawTexture3D methods all end here.
int CRenderDevice::DrawTextureQuad(ITextuerBuffer* textuer, const RECT& source,
                                   const D3DXVECTOR3& origin, const COLOR32& c0, const COLOR32& c1,
                                   const COLOR32& c2, const COLOR32& c3) {
    if (!CheckReady("CRenderDevice::DrawTextureQuad()")) return 1;
    if (!textuer) return 1;
    IVideoCardDriver& d = *driver_;
    const float W = static_cast<float>(textuer->GetWidth());
    const float H = static_cast<float>(textuer->GetHeight());
    // Source pixels become fractions of the texture: pixels 32 to 64 of a 256-wide texture give
    // 0.125 to 0.25. A width or height of zero gives 0 instead of a division by zero.
    const float uL = W > 0 ? source.left / W : 0.0f, uR = W > 0 ? source.right / W : 0.0f;
    const float vT = H > 0 ? source.top / H : 0.0f, vB = H > 0 ? source.bottom / H : 0.0f;
    const LocalCorners k = Corners(static_cast<float>(source.right - source.left),
                                   static_cast<float>(source.bottom - source.top), origin);
    const COLOR32* colors[4] = {&c0, &c1, &c2, &c3};
    const float us[4] = {uL, uR, uL, uR}, vs[4] = {vT, vT, vB, vB};
    VERTEX_XYZ_DIFFUSE_TEX1 v[4];
    // Blending is needed if the texture format has alpha or if one corner colour is below 255, so
    // a texture without alpha still fades at alpha 128.
    bool translucent = HasAlphaPixelFormat(textuer->GetFormat());
    for (int i = 0; i < 4; ++i) {
        v[i] = {k.p[i].x, k.p[i].y, k.p[i].z, colors[i]->ToARGB(), us[i], vs[i]};
        translucent = translucent || colors[i]->a != 255;
    }
    d.SetTextuer(0, textuer);
    d.SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    const bool lighting = d.GetLightingEnable();
    d.SetLightingEnable(false);
    const bool blending = d.GetAlphaBlendEnable();
    // Sets blending either way: an opaque quad turns it off even when the caller had it on. Both
    // saved states are restored below whether or not the draw succeeded.
    d.SetAlphaBlendEnable(translucent);
    // The stride of 24 bytes is position, colour and two texture coordinates.
    const int result = d.DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLESTRIP, 2, 24);
    d.SetLightingEnable(lighting);
    d.SetAlphaBlendEnable(blending);
    return result != 0 ? 1 : 0;
}

int CRenderDevice::DrawTexture3D(const D3DXVECTOR3& position, const CTextuer& textuer,
                                 const RECT& source, const D3DXVECTOR3& origin,
                                 std::uint8_t alpha) {
    // The buffer is tested before the world matrix is touched, so a refused draw leaves the
    // driver's matrix as it was.
    if (!CheckReady("CRenderDevice::DrawTexture3D()") || !textuer.HasTextuerBuffer()) return 1;
    const D3DXMATRIX t = Translation(position);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    const COLOR32 c = COLOR32::White(alpha);
    return DrawTextureQuad(textuer.GetTextuerBuffer().get(), source, origin, c, c, c, c);
}

int CRenderDevice::DrawTexture3DScale(const D3DXVECTOR3& position, const CTextuer& textuer,
                                      const RECT& source, const D3DXVECTOR2& scale,
                                      const D3DXVECTOR3& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTexture3DScale()") || !textuer.HasTextuerBuffer()) return 1;
    // The z factor 0 drops local depth, so origin.z has no effect here, unlike in DrawTexture3D.
    // The origin point is at local zero before scaling, so it stays on the position at any scale
    // while the draw matrix is identity.
    const D3DXMATRIX t = Translation(position), s = Scaling(scale.x, scale.y, 0.0f);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &s);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    const COLOR32 c = COLOR32::White(alpha);
    return DrawTextureQuad(textuer.GetTextuerBuffer().get(), source, origin, c, c, c, c);
}

int CRenderDevice::DrawTexture3DRotate(const D3DXVECTOR3& position, const CTextuer& textuer,
                                       const RECT& source, float angle, const D3DXVECTOR3& axis,
                                       const D3DXVECTOR3& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTexture3DRotate()") || !textuer.HasTextuerBuffer())
        return 1;
    // Nothing is scaled here, so origin.z counts: turning about x or y swings the rectangle around
    // a point off its plane.
    const D3DXMATRIX t = Translation(position), r = RotationAxis(axis, angle);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &r);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    const COLOR32 c = COLOR32::White(alpha);
    return DrawTextureQuad(textuer.GetTextuerBuffer().get(), source, origin, c, c, c, c);
}

int CRenderDevice::DrawTexture3DRotateScale(const D3DXVECTOR3& position, const CTextuer& textuer,
                                            const RECT& source, const D3DXVECTOR2& scale,
                                            float angle, const D3DXVECTOR3& axis,
                                            const D3DXVECTOR3& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTexture3DRotateScale()") || !textuer.HasTextuerBuffer())
        return 1;
    // The scale acts before the rotation and so follows the rectangle's own sides: a 32 by 16
    // source at scale (2, 1) becomes 64 by 16, and a quarter turn about z then stands it 16 wide
    // and 64 high. The other order would shear it at slanted angles.
    const D3DXMATRIX t = Translation(position), r = RotationAxis(axis, angle),
                     s = Scaling(scale.x, scale.y, 0.0f);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &r);
    driver_->MultiplyWorldMatrix(0, &s);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    const COLOR32 c = COLOR32::White(alpha);
    return DrawTextureQuad(textuer.GetTextuerBuffer().get(), source, origin, c, c, c, c);
}

int CRenderDevice::DrawTexture3DRotateXYZ(const D3DXVECTOR3& position, const CTextuer& textuer,
                                          const RECT& source, const D3DXVECTOR2& scale,
                                          float angleX, float angleY, float angleZ,
                                          const D3DXVECTOR3& origin, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawTexture3DRotateXYZ()") || !textuer.HasTextuerBuffer())
        return 1;
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, angleX);
    D3DXMatrixRotationY(&ry, angleY);
    D3DXMatrixRotationZ(&rz, angleZ);
    const D3DXMATRIX t = Translation(position), s = Scaling(scale.x, scale.y, 0.0f);
    // Rotations act on the vertex in the order z, y, x, the reverse of the calls. Rotations about
    // different axes do not commute, so swapping two calls changes the pose.
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &rx);
    driver_->MultiplyWorldMatrix(0, &ry);
    driver_->MultiplyWorldMatrix(0, &rz);
    driver_->MultiplyWorldMatrix(0, &s);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    const COLOR32 c = COLOR32::White(alpha);
    return DrawTextureQuad(textuer.GetTextuerBuffer().get(), source, origin, c, c, c, c);
}

// ------------------------------------------------------------- sprites

int CRenderDevice::DrawPlacedSprite(const SPRITEFRAME& frame, std::uint8_t alpha) {
    // The alpha is written into a copy, so the frame keeps its own vertex colours for later draws.
    SPRITEVERTEXLIST copy = *frame.vertices;
    SetSpriteVertexAlpha(copy, alpha);
    driver_->SetTextuer(0, frame.file->image.GetTextuerBuffer().get());
    driver_->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // Three vertices make one triangle and the division drops a remainder: 7 vertices draw 2
    // triangles.
    return driver_->DrawPrimitiveUP(copy.data(), PRIMITIVETYPE_TRIANGLELIST,
                                    static_cast<int>(copy.size() / 3), 24);
}

int CRenderDevice::DrawSprite(const D3DXVECTOR3& position, const SPRITEFRAME& frame,
                              std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawSprite()")) return 1;
    // IsEmpty comes first because the vertex list is dereferenced after it. Fewer than three
    // vertices make no triangle, which counts as success, and the world matrix stays untouched.
    if (frame.IsEmpty() || frame.vertices->size() < 3) return 0;
    const D3DXMATRIX t = Translation(position);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    return DrawPlacedSprite(frame, alpha);
}

int CRenderDevice::DrawSpriteScale(const D3DXVECTOR3& position, const SPRITEFRAME& frame,
                                   const D3DXVECTOR2& scale, std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawSpriteScale()")) return 1;
    if (frame.IsEmpty() || frame.vertices->size() < 3) return 0;
    // The z factor 1 keeps the depth stored in the sprite's vertices.
    const D3DXMATRIX t = Translation(position), s = Scaling(scale.x, scale.y, 1.0f);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &s);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    return DrawPlacedSprite(frame, alpha);
}

int CRenderDevice::DrawSpriteRotate(const D3DXVECTOR3& position, const SPRITEFRAME& frame,
                                    const D3DXVECTOR2& scale, float angle, const D3DXVECTOR3& axis,
                                    std::uint8_t alpha) {
    if (!CheckReady("CRenderDevice::DrawSpriteRotate()")) return 1;
    if (frame.IsEmpty() || frame.vertices->size() < 3) return 0;
    D3DXVECTOR3 unit;
    // The axis may have any non-zero length; only its direction matters.
    D3DXVec3Normalize(&unit, &axis);
    const D3DXMATRIX t = Translation(position), r = RotationAxis(unit, angle),
                     s = Scaling(scale.x, scale.y, 1.0f);
    driver_->SetWorldMatrix(0, &t);
    driver_->MultiplyWorldMatrix(0, &r);
    driver_->MultiplyWorldMatrix(0, &s);
    driver_->MultiplyWorldMatrix(0, &drawMatrix_);
    return DrawPlacedSprite(frame, alpha);
}

int CRenderDevice::DrawSprite2D(const D3DXVECTOR2& point, const SPRITEFRAME& frame,
                                std::uint8_t alpha) {
    // Tested before the device, so an empty frame answers 0 even when the device is not ready.
    if (frame.IsEmpty() || frame.vertices->size() < 3) return 0;
    if (!CheckReady("CRenderDevice::DrawSprite2D()")) return 1;
    const D3DXVECTOR2 corner = ViewportCorner();
    std::vector<VERTEX_XYZRHW_DIFFUSE_TEX1> screen;
    screen.reserve(frame.vertices->size());
    for (const SPRITEVERTEX& v : *frame.vertices) {
        // Scales the vertex's own alpha instead of replacing it, so soft edges stay soft: 200 at
        // alpha 128 gives 100, and alpha 255 changes nothing.
        const std::uint32_t a = (v.color >> 24) * alpha / 255;
        // Sprite y points up and screen y down, hence the subtraction. With corner (80, 0), point
        // (100, 50) and vertex (-8, 12) the result is (171.5, 37.5). These are final screen
        // positions with rhw 1, so neither the world matrix nor the draw matrix moves them, and
        // the half pixel is taken off here instead of in Translation.
        screen.push_back({v.x + point.x + corner.x - 0.5f, point.y - v.y + corner.y - 0.5f, 0.0f,
                          1.0f, (v.color & 0x00FFFFFFu) | a << 24, v.u, v.v});
    }
    driver_->SetTextuer(0, frame.file->image.GetTextuerBuffer().get());
    driver_->SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    // The stride of 28 bytes is four more than that of the placed sprites, for the rhw value.
    return driver_->DrawPrimitiveUP(screen.data(), PRIMITIVETYPE_TRIANGLELIST,
                                    static_cast<int>(screen.size() / 3), 28);
}

}  // namespace QelSDK
