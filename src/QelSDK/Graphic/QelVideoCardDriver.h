#pragma once
// The one boundary between the engine's drawing code and a graphics card.
// The render device and every object holding device memory (device
// surfaces, textures, glyph textures, model buffers) call only these
// operations; the Direct3D 9 driver and the software driver implement them.
//
// Typical sequence:
//   application: make the driver, set m_bIs16BitTextuer and its window,
//                hand it to CRenderDevice::Create, which calls
//   Initialize -> (EnumDisplayModes) -> ResetDevice (makes the device);
//   each frame:  BeginScene, states and draws, EndScene, Flip;
//   mode change: every device resource is told it is lost, ResetDevice,
//                every resource is told to rebuild, states set again;
//   Finalize (also run by Initialize and the destructor) drops the device.
//
// Results: an int answer is 0 for success and a small positive number for
// failure (1 unless stated). Object arguments are objects of the same
// driver. Creators answer a new object the caller owns; surfaces and
// objects the getters answer belong to the driver. Everything a driver
// makes keeps a plain pointer to it and must be gone before the driver.
//
// Threads: the render device calls from the main thread; the texture
// preloader also creates textures (CreateTextuerBuffer) and uses their
// ITextuerBuffer and ISurfaceBuffer operations from its worker thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/QelBackBuffer.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelFontSet.h"
#include "QelSDK/Graphic/QelIndexBuffer.h"
#include "QelSDK/Graphic/QelPixelShaderBuffer.h"
#include "QelSDK/Graphic/QelPolygonMaterial.h"
#include "QelSDK/Graphic/QelRenderState.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelTextuerBuffer.h"
#include "QelSDK/Graphic/QelVertexBuffer.h"
#include "QelSDK/Graphic/QelVertexShaderBuffer.h"
#include "QelSDK/Graphic/QelVideoCardDriverDefine.h"
#include "QelSDK/Graphic/QelViewport.h"

namespace QelSDK {

// Screen modes of ResetDevice and GetScreenModeFormat.
inline constexpr int kScreenModeFull16 = 0;
inline constexpr int kScreenModeFull32 = 1;
inline constexpr int kScreenModeWindow = 2;

class IVideoCardDriver {
public:
    IVideoCardDriver() = default;
    // Releases everything the driver holds.
    virtual ~IVideoCardDriver() = default;
    IVideoCardDriver(const IVideoCardDriver&) = delete;
    IVideoCardDriver& operator=(const IVideoCardDriver&) = delete;

    // --- device ---
    // Prepares the driver for its window (running Finalize first): 0 ready,
    // 1 failure. The device itself is made by the first ResetDevice.
    virtual int Initialize() = 0;
    // Drops the device and every surface it holds; Initialize may follow.
    virtual void Finalize() = 0;
    // screenMode 0 full screen 16-bit, 1 full screen 32-bit, 2 window;
    // vertexProcessing 0 hardware, 1 software, 2 hardware falling back to
    // software (only read when the device is made). 0 done, 1 no device
    // could be made, 2 the reset failed. Afterwards the back buffer, the
    // default depth surface, the render target and the depth surface are
    // the new device's.
    virtual int ResetDevice(int width, int height, int screenMode, int refreshRate,
                            int vertexProcessing, bool verticalSync, bool multipleBuffering) = 0;
    // Appends the capability section of the support report; answers 0.
    virtual int GetCapsReport(std::string& text) = 0;

    // --- creators: new, empty objects ---
    virtual std::shared_ptr<ISurfaceBuffer> CreateSurface() = 0;
    virtual std::shared_ptr<ITextuerBuffer> CreateTextuerBuffer() = 0;
    virtual std::shared_ptr<IVertexBuffer> CreateVertexBuffer() = 0;
    virtual std::shared_ptr<IIndexBuffer> CreateIndexBuffer() = 0;
    // May answer empty (a driver without shaders).
    virtual std::shared_ptr<IVertexShaderBuffer> CreateVertexShader() = 0;
    virtual std::shared_ptr<IPixelShaderBuffer> CreatePixelShader() = 0;

    // --- surfaces and records the driver owns (null before the device) ---
    virtual IBackBuffer* GetBackBuffer() = 0;
    virtual ISurfaceBuffer* GetDefaultDepthSurface() = 0;
    virtual ISurfaceBuffer* GetRenderTarget() = 0;
    virtual ISurfaceBuffer* GetDepthSurface() = 0;
    // Alive as long as the driver.
    virtual IFontSet* GetFontSet() = 0;
    // The viewport last set successfully.
    virtual const VIEWPORT* GetViewport() = 0;

    // --- bindings ---
    virtual int SetTextuer(int stage, ITextuerBuffer* texture) = 0;
    // Answers 0: draws take vertices from the buffer, from offset 0.
    virtual int SetStreamSource(int stream, IVertexBuffer* buffer) = 0;
    // `unused` has no meaning for drawing. Answers 0.
    virtual int SetIndices(IIndexBuffer* buffer, int unused) = 0;
    // Null returns to the fixed-function path. Answers 0.
    virtual int SetVertexShader(IVertexShaderBuffer* shader) = 0;
    // `count` four-float registers from `firstRegister`. Answers 0.
    virtual int SetVertexShaderConstant(int firstRegister, const float* data, int count) = 0;
    virtual int SetPixelShader(IPixelShaderBuffer* shader) = 0;
    virtual int SetPixelShaderConstant(int firstRegister, const float* data, int count) = 0;
    // 0 done; 1 or 2 the device refused.
    virtual int SetRenderTarget(ISurfaceBuffer* surface) = 0;
    // 0 done; 1 the depth surface is smaller than the render target
    // (nothing changes); 2 the device refused.
    virtual int SetDepthSurface(ISurfaceBuffer* surface) = 0;
    // Null sets the white material (every colour 1.0, power 0).
    virtual int SetMaterial(const POLYGONMATERIAL* material) = 0;

    // --- frame ---
    virtual int BeginScene() = 0;
    virtual int EndScene() = 0;
    // Presents the back buffer.
    virtual int Flip() = 0;
    // Copies the source rectangle (null: the whole source) to the same-sized
    // rectangle at the destination point (null: 0, 0). `unused` has no
    // meaning.
    virtual int CopySurface(ISurfaceBuffer* destination, ISurfaceBuffer* source,
                            const POINT* destinationPoint, const RECT* sourceRect, int unused) = 0;
    // A null array with count 0 means the whole target. The colour's alpha
    // is ignored and cleared as 0.
    virtual int ClearTarget(const COLOR32* color, const D3DRECT* rects, int count) = 0;
    virtual int ClearDepth(float depth, const D3DRECT* rects, int count) = 0;
    virtual int ClearStencil(int stencil, const D3DRECT* rects, int count) = 0;
    // The layout of the following draws (and no vertex shader).
    virtual int SetFVF(FVF layout) = 0;
    // On success the record is kept for GetViewport.
    virtual int SetViewport(const VIEWPORT* viewport) = 0;

    // --- transforms (row vectors: v * world * view * projection) ---
    // Index n is world matrix n for vertex blending, 0 normally.
    virtual int SetWorldMatrix(int index, const D3DXMATRIX* matrix) = 0;
    virtual int SetViewMatrix(const D3DXMATRIX* matrix) = 0;
    virtual int SetProjectionMatrix(const D3DXMATRIX* matrix) = 0;
    // The identity when unreadable.
    virtual D3DXMATRIX GetWorldMatrix(int index) = 0;
    virtual D3DXMATRIX GetViewMatrix() = 0;
    virtual D3DXMATRIX GetProjectionMatrix() = 0;
    // current = matrix * current: the argument acts on a vertex first.
    virtual int MultiplyWorldMatrix(int index, const D3DXMATRIX* matrix) = 0;
    virtual int MultiplyViewMatrix(const D3DXMATRIX* matrix) = 0;
    virtual int MultiplyProjectionMatrix(const D3DXMATRIX* matrix) = 0;

    // --- draws (primitive counts are never 0) ---
    virtual int DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) = 0;
    virtual int DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type, int primitiveCount,
                                int stride) = 0;
    // Base vertex 0.
    virtual int DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                     int startIndex, int primitiveCount) = 0;
    // indexSize 2 for 16-bit indices, otherwise 32-bit.
    virtual int DrawIndexedPrimitiveUP(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                       const void* vertices, int stride, int primitiveCount,
                                       const void* indices, int indexSize) = 0;
    // The five screen-space rectangles: four pre-transformed corners in a
    // strip top-left, top-right, bottom-left, bottom-right, placed by
    // MakeScreenQuad (QelScreenQuad.h). The origin is the point of the
    // source rectangle, in unscaled texels, that lands on the position.
    // Colours go to the corners in the same order. Answer 0.
    virtual int DrawTextuer2D(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                              const RECT& source, const D3DXVECTOR2& origin, const COLOR32* c0,
                              const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) = 0;
    virtual int DrawTextuer2DScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                   const RECT& source, const D3DXVECTOR2& scale,
                                   const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                                   const COLOR32* c2, const COLOR32* c3) = 0;
    // The axis has length 1; (0, 0, 1) turns in the screen plane.
    virtual int DrawTextuer2DRotate(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                    const RECT& source, float angle, const D3DXVECTOR3& axis,
                                    const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                                    const COLOR32* c2, const COLOR32* c3) = 0;
    virtual int DrawTextuer2DRotateScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                         const RECT& source, const D3DXVECTOR2& scale, float angle,
                                         const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                         const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                         const COLOR32* c3) = 0;
    // Untextured; the anchor is the rectangle's left, top corner.
    virtual int DrawRect2D(const RECTF& rect, const D3DXVECTOR2& scale, float angle,
                           const D3DXVECTOR3& axis, const D3DXVECTOR2& origin, const COLOR32* c0,
                           const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) = 0;

    // --- render states ---
    virtual int SetAlphaBlendEnable(bool enable) = 0;
    virtual int SetLightingEnable(bool enable) = 0;
    virtual int SetSpecularEnable(bool enable) = 0;
    // 0 done, else the failed step (1 to 10).
    virtual int SetVertexBlend(VERTEXBLEND blend) = 0;
    // 1 also for a value outside 0 to 2, which changes nothing.
    virtual int SetFillMode(FILLMODE mode) = 0;
    virtual int SetSrcBlend(BLENDMODE factor) = 0;
    virtual int SetDestBlend(BLENDMODE factor) = 0;
    virtual int SetBlendOp(BLENDOP op) = 0;
    virtual int SetCullMode(CULLMODE mode) = 0;
    // Alpha ignored.
    virtual int SetAmbient(const COLOR32* color) = 0;
    virtual int SetDiffuseMaterialSource(MATERIALSOURCE source) = 0;
    virtual int SetSpecularMaterialSource(MATERIALSOURCE source) = 0;
    virtual int SetAmbientMaterialSource(MATERIALSOURCE source) = 0;
    virtual int SetEmissiveMaterialSource(MATERIALSOURCE source) = 0;
    virtual int SetZWriteEnable(bool enable) = 0;
    virtual int SetZFunc(CMPFUNC func) = 0;
    virtual int SetAlphaTestEnable(bool enable) = 0;
    virtual int SetAlphaRef(std::uint8_t reference) = 0;
    virtual int SetAlphaFunc(CMPFUNC func) = 0;
    // False when unreadable.
    virtual bool GetZWriteEnable() = 0;
    virtual bool GetLightingEnable() = 0;
    virtual bool GetAlphaBlendEnable() = 0;

    // --- texture stages ---
    virtual bool IsTextureOpSupported(TEXTUREOP op) = 0;
    virtual int SetColorOp(int stage, TEXTUREOP op) = 0;
    virtual int SetColorArg1(int stage, TEXTUREARG arg) = 0;
    virtual int SetColorArg2(int stage, TEXTUREARG arg) = 0;
    // 0 when unreadable.
    virtual TEXTUREOP GetColorOp(int stage) = 0;
    virtual TEXTUREARG GetColorArg1(int stage) = 0;
    virtual TEXTUREARG GetColorArg2(int stage) = 0;
    virtual int SetAlphaOp(int stage, TEXTUREOP op) = 0;
    virtual int SetAlphaArg1(int stage, TEXTUREARG arg) = 0;
    virtual int SetAlphaArg2(int stage, TEXTUREARG arg) = 0;
    virtual int SetMinFilter(int stage, TEXTUREFILTER filter) = 0;
    virtual int SetMagFilter(int stage, TEXTUREFILTER filter) = 0;
    virtual int SetAddressU(int stage, TEXTUREADDRESS address) = 0;
    virtual int SetAddressV(int stage, TEXTUREADDRESS address) = 0;

    // --- lights: each changes one property of light n ---
    virtual int SetLightEnable(int light, bool enable) = 0;
    // Other values keep the light's kind.
    virtual int SetLightType(int light, LIGHTTYPE type) = 0;
    virtual int SetLightDiffuse(int light, const FLOATCOLOR* color) = 0;
    virtual int SetLightSpecular(int light, const FLOATCOLOR* color) = 0;
    virtual int SetLightPosition(int light, const D3DXVECTOR3* position) = 0;
    virtual int SetLightDirection(int light, const D3DXVECTOR3* direction) = 0;
    virtual int SetLightRange(int light, float range) = 0;

    // --- display ---
    // The display's format in the mode (0, 1, 2); PF_NONE when unavailable.
    virtual PIXELFORMAT GetScreenModeFormat(int screenMode) = 0;
    // In the card's order; empty when the driver has none.
    virtual std::vector<DISPLAYMODE> EnumDisplayModes() = 0;

    // When true, texture creation prefers 16-bit formats. The application
    // sets it before the render device is made; no operation reads it.
    bool m_bIs16BitTextuer = false;
};

// The process-wide current driver: published by CRenderDevice::Create and
// cleared when the device lets its driver go; null before. Textures,
// device surfaces and models make their device objects through it, also on
// the preloader's thread (the pointer is atomic).
IVideoCardDriver* GetVideoCardDriver();
void SetVideoCardDriver(IVideoCardDriver* driver);

}  // namespace QelSDK
