#pragma once
// The one drawing facade of the system, over the current video-card driver.
// The application makes one device over a driver; every scene, layer,
// widget and the mouse cursor draw through it.
//
// Typical sequence:
//   CRenderDevice device;
//   device.Create(driver, &param);           // publishes the driver
//   each frame: RenderBegin(); driver clears, viewport; SetCamera(camera);
//               draws; Flip();               // Flip ends an open scene
//   ChangeScreenMode(mode) between frames (every device resource is told
//   of the loss and the reset);
//   destruction finalises the driver and clears the current driver.
//
// 2-D draws take game-area pixels (y downward), offset by the corner of
// the centred game area; placed draws take world coordinates, which under
// the 2-D camera are pixels with y upward from the game area's bottom-left.
// Every draw is shifted by half a pixel so texel centres meet pixel
// centres. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelSpriteFile.h"
#include "QelSDK/Graphic/QelTextuer.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Graphic/QelViewport.h"

namespace QelSDK {

class CCamera;
class CTextuerFontCache;

struct RENDERDEVICEPARAM {
    // 0 full screen 16-bit, 1 full screen 32-bit, 2 window.
    std::int32_t screenMode = 0;
    // Vertex processing for ResetDevice: 0 hardware, 1 software, 2 both.
    std::int32_t tnlCode = 2;
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t refreshRate = 60;
    bool verticalSync = true;
    bool multipleBuffering = false;
    // Full screen in the smallest display mode of the reference aspect
    // ratio that holds the game area, the area centred in it.
    bool extendScreen = false;
    std::int32_t screenWidth = 640;
    std::int32_t screenHeight = 480;
};

struct SCREENSIZE {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Sets the alpha byte of every vertex's colour.
void SetSpriteVertexAlpha(SPRITEVERTEXLIST& vertices, std::uint8_t alpha);

class CRenderDevice {
public:
    CRenderDevice();
    ~CRenderDevice();
    CRenderDevice(const CRenderDevice&) = delete;
    CRenderDevice& operator=(const CRenderDevice&) = delete;

    // --- life (QelRenderDevice.cpp) ---
    // 0 created; 1 the driver did not initialise or the first device reset
    // failed (both logged; nothing is published then).
    int Create(const std::shared_ptr<IVideoCardDriver>& driver, const RENDERDEVICEPARAM* param);
    void RenderBegin();
    void RenderEnd();
    // Ends an open scene, trims the glyph cache, presents. Failures are
    // only logged.
    void Flip();
    void SetCamera(CCamera& camera);
    // 0 alpha, 1 additive, 3 multiply, 4 inverse colour; 2 is reported;
    // other kinds are only recorded.
    void SetBlendMode(int kind);
    int GetBlendMode() const { return blendKind_; }
    void SetRenderTarget(const std::shared_ptr<ISurfaceBuffer>& target,
                         const std::shared_ptr<ISurfaceBuffer>& depth,
                         bool keepTargetViewport = false);
    // Back buffer, default depth surface and the centred viewport.
    void RestoreRenderTarget();
    SCREENSIZE GetScreenSize() const;
    // The game area centred in the screen size.
    VIEWPORT GetViewport() const;
    std::shared_ptr<IFont> CreateFont(const std::string& faceName, int width, int height);
    std::shared_ptr<IFont> GetFont(int number, int width, int height);
    // 0 changed; 1 the reset failed (logged; resources stay lost and the
    // next change runs the whole sequence again).
    int ChangeScreenMode(int screenMode);
    void SetDefaultRenderState();

    const std::shared_ptr<IVideoCardDriver>& GetDriver() const { return driver_; }
    const RENDERDEVICEPARAM& GetParam() const { return param_; }
    bool IsInScene() const { return inScene_; }
    // False before a successful Create and after a failed screen-mode
    // change: draws and frames then do nothing but log.
    bool IsDeviceReady() const { return driver_ && created_ && !lost_; }
    SCREENSIZE GetBest16BitSize() const { return best16_; }
    SCREENSIZE GetBest32BitSize() const { return best32_; }

    // --- draws (QelRenderDeviceDraw.cpp) ---
    void SetDrawMatrix(const D3DXMATRIX& matrix) { drawMatrix_ = matrix; }
    const D3DXMATRIX& GetDrawMatrix() const { return drawMatrix_; }

    // Screen-space textures: 1 (reported) without a texture buffer, else 0.
    int DrawTexture(const D3DXVECTOR2& point, const CTextuer& textuer, const RECT& source,
                    const D3DXVECTOR2& origin, std::uint8_t alpha);
    int DrawTextureScale(const D3DXVECTOR2& point, const CTextuer& textuer, const RECT& source,
                         const D3DXVECTOR2& scale, const D3DXVECTOR2& origin, std::uint8_t alpha);
    int DrawTextureRotate(const D3DXVECTOR2& point, const CTextuer& textuer, const RECT& source,
                          const D3DXVECTOR2& scale, float angle, const D3DXVECTOR3& axis,
                          const D3DXVECTOR2& origin, std::uint8_t alpha);
    // Untextured screen rectangles; the point is truncated, the size not.
    int DrawRect(const D3DXVECTOR2& point, const D3DXVECTOR2& size, const COLOR32& c0,
                 const COLOR32& c1, const COLOR32& c2, const COLOR32& c3);
    int DrawRectLTRB(const RECTF& rect, const COLOR32& c0, const COLOR32& c1, const COLOR32& c2,
                     const COLOR32& c3);

    // Placed rectangles: world = translation to (x - 0.5, y + 0.5, z),
    // multiplied by what acts first; the quad extends right and towards -y
    // from the origin point. 1 when the texture buffer is missing or the
    // driver's draw fails.
    int DrawRect3D(const D3DXVECTOR3& position, const D3DXVECTOR2& size, const D3DXVECTOR2& scale,
                   float angle, const D3DXVECTOR3& axis, const D3DXVECTOR3& origin,
                   const COLOR32& c0, const COLOR32& c1, const COLOR32& c2, const COLOR32& c3);
    // Under the world matrix already set.
    int DrawTextureQuad(ITextuerBuffer* textuer, const RECT& source, const D3DXVECTOR3& origin,
                        const COLOR32& c0, const COLOR32& c1, const COLOR32& c2, const COLOR32& c3);
    int DrawTexture3D(const D3DXVECTOR3& position, const CTextuer& textuer, const RECT& source,
                      const D3DXVECTOR3& origin, std::uint8_t alpha);
    int DrawTexture3DScale(const D3DXVECTOR3& position, const CTextuer& textuer, const RECT& source,
                           const D3DXVECTOR2& scale, const D3DXVECTOR3& origin, std::uint8_t alpha);
    int DrawTexture3DRotate(const D3DXVECTOR3& position, const CTextuer& textuer,
                            const RECT& source, float angle, const D3DXVECTOR3& axis,
                            const D3DXVECTOR3& origin, std::uint8_t alpha);
    int DrawTexture3DRotateScale(const D3DXVECTOR3& position, const CTextuer& textuer,
                                 const RECT& source, const D3DXVECTOR2& scale, float angle,
                                 const D3DXVECTOR3& axis, const D3DXVECTOR3& origin,
                                 std::uint8_t alpha);
    int DrawTexture3DRotateXYZ(const D3DXVECTOR3& position, const CTextuer& textuer,
                               const RECT& source, const D3DXVECTOR2& scale, float angleX,
                               float angleY, float angleZ, const D3DXVECTOR3& origin,
                               std::uint8_t alpha);

    // Sprite frames: every vertex's alpha replaced by `alpha`. Answer the
    // driver's draw; 0 without drawing for a frame without vertices.
    int DrawSprite(const D3DXVECTOR3& position, const SPRITEFRAME& frame, std::uint8_t alpha);
    int DrawSpriteScale(const D3DXVECTOR3& position, const SPRITEFRAME& frame,
                        const D3DXVECTOR2& scale, std::uint8_t alpha);
    int DrawSpriteRotate(const D3DXVECTOR3& position, const SPRITEFRAME& frame,
                         const D3DXVECTOR2& scale, float angle, const D3DXVECTOR3& axis,
                         std::uint8_t alpha);
    // In game-area pixels without the world matrix (the mouse cursor):
    // vertex alpha times alpha / 255.
    int DrawSprite2D(const D3DXVECTOR2& point, const SPRITEFRAME& frame, std::uint8_t alpha);

    // --- text (QelRenderDeviceText.cpp) ---
    // Shift-JIS text glyph by glyph from the glyph cache; limit -1 draws
    // all; layout 0 left-aligned at the point, 1 right-aligned ending at
    // it, 2 and 3 in columns. 1 when some character had no glyph.
    int DrawText(const D3DXVECTOR2& point, const std::shared_ptr<IFont>& font, const COLOR32& color,
                 const std::string& text, int limit, unsigned int layout);
    // The device's glyph cache: trimmed at every Flip, emptied by every
    // screen-mode change.
    CTextuerFontCache* GetGlyphCache() const { return glyphCache_.get(); }

private:
    // Reports a missing driver ("ドライバが作成されていません").
    bool CheckDriver() const;
    bool CheckReady(const char* operation) const;
    void FindExtendedSizes();
    SCREENSIZE ScreenSizeFor(int screenMode) const;
    VIEWPORT ViewportFor(SCREENSIZE screen) const;
    void LetDriverGo();
    D3DXVECTOR2 ViewportCorner() const;
    int DrawPlacedSprite(const SPRITEFRAME& frame, std::uint8_t alpha);

    // The glyph cache (QelRenderDeviceText.cpp).
    void CreateGlyphCache();
    void ClearGlyphCache();
    void TrimGlyphCache();
    void DestroyGlyphCache();

    std::shared_ptr<IVideoCardDriver> driver_;
    RENDERDEVICEPARAM param_;
    std::shared_ptr<CTextuerFontCache> glyphCache_;
    bool inScene_ = false;
    int blendKind_ = 0;
    D3DXMATRIX drawMatrix_ = D3DXMatrixIdentityValue();
    SCREENSIZE best16_{32000, 24000};
    SCREENSIZE best32_{32000, 24000};
    bool created_ = false;
    bool lost_ = false;
};

}  // namespace QelSDK
