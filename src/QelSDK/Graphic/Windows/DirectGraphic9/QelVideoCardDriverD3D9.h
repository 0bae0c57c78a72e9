#pragma once
// The video-card driver over Direct3D 9, the one used unless safe mode is
// chosen. It loads "D3D9.dll" at run time, keeps the adapter's display
// modes, makes one HAL device for the game window (multithreaded, with a
// fall-back order for vertex processing), resets it on screen-mode
// changes, and turns every engine state into the Direct3D value.
//
// Typical use (besides IVideoCardDriver's sequence): the start-up settings
// dialog calls CreateDirect3D and GetScreenModeD3DFormat on a driver that
// has no window yet; the application then sets m_hWnd and hands the driver
// to the render device.
//
// Threads: the driver's own members change on the main thread only; the
// texture preloader's thread creates textures and locks their surfaces,
// which the multithreaded device serialises.

#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/Windows/QelDllWrapper.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelBackBufferD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelSurfaceD3D9.h"
#include "QelSDK/Graphic/Windows/QelFontSetWindows.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

// Counts a failure that repeats every frame: logged when it starts and,
// with how often it happened, when it stops, so the log stays bounded.
class CRepeatedFailure {
public:
    explicit CRepeatedFailure(const char* message) : message_(message) {}
    // `code` is the failing call's result (the message's one number).
    void Failed(const SOURCELOCATION& where, long code);
    void Succeeded(const SOURCELOCATION& where);
    int Count() const { return count_; }

private:
    const char* message_;
    long code_ = 0;
    int count_ = 0;
};

class CVideoCardDriverD3D9 : public IVideoCardDriver {
public:
    // Stores the window and makes the font set; calls no Direct3D.
    explicit CVideoCardDriverD3D9(platform::WindowHandle hwnd = 0);
    ~CVideoCardDriverD3D9() override;

    // 0 when Direct3D exists (made now or before); 1 when "D3D9.dll" cannot
    // be loaded (after the message box "DirectX9がインストールされていません");
    // 2 when Direct3DCreate9 gives nothing. Fills the display-mode list.
    int CreateDirect3D();
    // The Direct3D format of screen mode 0, 1 or 2; 0 for another mode and
    // for a mode the display lacks.
    platform::D3DFORMAT GetScreenModeD3DFormat(int screenMode) const;
    // The parameters a device of this size and mode is made or reset with.
    platform::D3DPRESENT_PARAMETERS MakePresentParameters(int width, int height, int screenMode,
                                                          int refreshRate, bool verticalSync,
                                                          bool multipleBuffering) const;

    int Initialize() override;
    void Finalize() override;
    int ResetDevice(int width, int height, int screenMode, int refreshRate, int vertexProcessing,
                    bool verticalSync, bool multipleBuffering) override;
    int GetCapsReport(std::string& text) override;

    std::shared_ptr<ISurfaceBuffer> CreateSurface() override;
    std::shared_ptr<ITextuerBuffer> CreateTextuerBuffer() override;
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer() override;
    std::shared_ptr<IIndexBuffer> CreateIndexBuffer() override;
    std::shared_ptr<IVertexShaderBuffer> CreateVertexShader() override;
    std::shared_ptr<IPixelShaderBuffer> CreatePixelShader() override;

    IBackBuffer* GetBackBuffer() override;
    ISurfaceBuffer* GetDefaultDepthSurface() override;
    ISurfaceBuffer* GetRenderTarget() override;
    ISurfaceBuffer* GetDepthSurface() override;
    IFontSet* GetFontSet() override;
    const VIEWPORT* GetViewport() override;

    int SetTextuer(int stage, ITextuerBuffer* texture) override;
    int SetStreamSource(int stream, IVertexBuffer* buffer) override;
    int SetIndices(IIndexBuffer* buffer, int unused) override;
    int SetVertexShader(IVertexShaderBuffer* shader) override;
    int SetVertexShaderConstant(int firstRegister, const float* data, int count) override;
    int SetPixelShader(IPixelShaderBuffer* shader) override;
    int SetPixelShaderConstant(int firstRegister, const float* data, int count) override;
    int SetRenderTarget(ISurfaceBuffer* surface) override;
    int SetDepthSurface(ISurfaceBuffer* surface) override;
    int SetMaterial(const POLYGONMATERIAL* material) override;

    int BeginScene() override;
    int EndScene() override;
    int Flip() override;
    int CopySurface(ISurfaceBuffer* destination, ISurfaceBuffer* source,
                    const POINT* destinationPoint, const RECT* sourceRect, int unused) override;
    int ClearTarget(const COLOR32* color, const D3DRECT* rects, int count) override;
    int ClearDepth(float depth, const D3DRECT* rects, int count) override;
    int ClearStencil(int stencil, const D3DRECT* rects, int count) override;
    int SetFVF(FVF layout) override;
    int SetViewport(const VIEWPORT* viewport) override;

    int SetWorldMatrix(int index, const D3DXMATRIX* matrix) override;
    int SetViewMatrix(const D3DXMATRIX* matrix) override;
    int SetProjectionMatrix(const D3DXMATRIX* matrix) override;
    D3DXMATRIX GetWorldMatrix(int index) override;
    D3DXMATRIX GetViewMatrix() override;
    D3DXMATRIX GetProjectionMatrix() override;
    int MultiplyWorldMatrix(int index, const D3DXMATRIX* matrix) override;
    int MultiplyViewMatrix(const D3DXMATRIX* matrix) override;
    int MultiplyProjectionMatrix(const D3DXMATRIX* matrix) override;

    int DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) override;
    int DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type, int primitiveCount,
                        int stride) override;
    int DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount, int startIndex,
                             int primitiveCount) override;
    int DrawIndexedPrimitiveUP(PRIMITIVETYPE type, int minIndex, int vertexCount,
                               const void* vertices, int stride, int primitiveCount,
                               const void* indices, int indexSize) override;
    int DrawTextuer2D(const D3DXVECTOR2& position, ITextuerBuffer* texture, const RECT& source,
                      const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                      const COLOR32* c2, const COLOR32* c3) override;
    int DrawTextuer2DScale(const D3DXVECTOR2& position, ITextuerBuffer* texture, const RECT& source,
                           const D3DXVECTOR2& scale, const D3DXVECTOR2& origin, const COLOR32* c0,
                           const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) override;
    int DrawTextuer2DRotate(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                            const RECT& source, float angle, const D3DXVECTOR3& axis,
                            const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1,
                            const COLOR32* c2, const COLOR32* c3) override;
    int DrawTextuer2DRotateScale(const D3DXVECTOR2& position, ITextuerBuffer* texture,
                                 const RECT& source, const D3DXVECTOR2& scale, float angle,
                                 const D3DXVECTOR3& axis, const D3DXVECTOR2& origin,
                                 const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                                 const COLOR32* c3) override;
    int DrawRect2D(const RECTF& rect, const D3DXVECTOR2& scale, float angle,
                   const D3DXVECTOR3& axis, const D3DXVECTOR2& origin, const COLOR32* c0,
                   const COLOR32* c1, const COLOR32* c2, const COLOR32* c3) override;

    int SetAlphaBlendEnable(bool enable) override;
    int SetLightingEnable(bool enable) override;
    int SetSpecularEnable(bool enable) override;
    int SetVertexBlend(VERTEXBLEND blend) override;
    int SetFillMode(FILLMODE mode) override;
    int SetSrcBlend(BLENDMODE factor) override;
    int SetDestBlend(BLENDMODE factor) override;
    int SetBlendOp(BLENDOP op) override;
    int SetCullMode(CULLMODE mode) override;
    int SetAmbient(const COLOR32* color) override;
    int SetDiffuseMaterialSource(MATERIALSOURCE source) override;
    int SetSpecularMaterialSource(MATERIALSOURCE source) override;
    int SetAmbientMaterialSource(MATERIALSOURCE source) override;
    int SetEmissiveMaterialSource(MATERIALSOURCE source) override;
    int SetZWriteEnable(bool enable) override;
    int SetZFunc(CMPFUNC func) override;
    int SetAlphaTestEnable(bool enable) override;
    int SetAlphaRef(std::uint8_t reference) override;
    int SetAlphaFunc(CMPFUNC func) override;
    bool GetZWriteEnable() override;
    bool GetLightingEnable() override;
    bool GetAlphaBlendEnable() override;

    bool IsTextureOpSupported(TEXTUREOP op) override;
    int SetColorOp(int stage, TEXTUREOP op) override;
    int SetColorArg1(int stage, TEXTUREARG arg) override;
    int SetColorArg2(int stage, TEXTUREARG arg) override;
    TEXTUREOP GetColorOp(int stage) override;
    TEXTUREARG GetColorArg1(int stage) override;
    TEXTUREARG GetColorArg2(int stage) override;
    int SetAlphaOp(int stage, TEXTUREOP op) override;
    int SetAlphaArg1(int stage, TEXTUREARG arg) override;
    int SetAlphaArg2(int stage, TEXTUREARG arg) override;
    int SetMinFilter(int stage, TEXTUREFILTER filter) override;
    int SetMagFilter(int stage, TEXTUREFILTER filter) override;
    int SetAddressU(int stage, TEXTUREADDRESS address) override;
    int SetAddressV(int stage, TEXTUREADDRESS address) override;

    int SetLightEnable(int light, bool enable) override;
    int SetLightType(int light, LIGHTTYPE type) override;
    int SetLightDiffuse(int light, const FLOATCOLOR* color) override;
    int SetLightSpecular(int light, const FLOATCOLOR* color) override;
    int SetLightPosition(int light, const D3DXVECTOR3* position) override;
    int SetLightDirection(int light, const D3DXVECTOR3* direction) override;
    int SetLightRange(int light, float range) override;

    PIXELFORMAT GetScreenModeFormat(int screenMode) override;
    std::vector<DISPLAYMODE> EnumDisplayModes() override;

    // The device; the driver's resources reach it through here.
    com_ptr<platform::IDirect3DDevice9> m_pDevice;
    // The game window (set by the constructor or by the application).
    platform::WindowHandle m_hWnd = 0;

private:
    int CreateDevice(int width, int height, int screenMode, int refreshRate, int vertexProcessing,
                     bool verticalSync, bool multipleBuffering);
    // Takes the device's surfaces into the records after a creation or reset.
    void TakeDeviceSurfaces(int width, int height);
    void DropDeviceSurfaces();
    // Reports a missing device; true when there is one.
    bool HasDevice(const char* message) const;
    int RenderState(platform::D3DRENDERSTATETYPE state, platform::DWORD value);
    bool ReadRenderState(platform::D3DRENDERSTATETYPE state);
    int StageState(int stage, platform::D3DTEXTURESTAGESTATETYPE type, platform::DWORD value);
    int SamplerState(int stage, platform::D3DSAMPLERSTATETYPE type, platform::DWORD value);
    int SetTransform(platform::D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix);
    D3DXMATRIX GetTransform(platform::D3DTRANSFORMSTATETYPE state);
    int MultiplyTransform(platform::D3DTRANSFORMSTATETYPE state, const D3DXMATRIX* matrix);
    int DrawResult(platform::HRESULT hr);
    int DrawQuad(ITextuerBuffer* texture, const D3DXVECTOR2& position, const RECT& source,
                 const D3DXVECTOR2& scale, const void* rotation, const D3DXVECTOR2& origin,
                 const COLOR32* c0, const COLOR32* c1, const COLOR32* c2, const COLOR32* c3);
    // Light n as set, or the default light for one never set.
    platform::D3DLIGHT9 ReadLight(int light);
    int WriteLight(int light, const platform::D3DLIGHT9& value, const char* operation);

    CDllWrapper dll_;
    com_ptr<platform::IDirect3D9> d3d_;
    CSurfaceD3D9 renderTarget_;
    CSurfaceD3D9 depthSurface_;
    CSurfaceD3D9 defaultDepthSurface_;
    std::shared_ptr<CBackBufferD3D9> backBuffer_;
    platform::D3DADAPTER_IDENTIFIER9 identifier_{};
    int vertexProcessing_ = 0;
    std::shared_ptr<CFontSetWindows> fontSet_;
    bool depthUsable_ = false;
    VIEWPORT viewport_;
    bool hasPresentParameters_ = false;
    platform::D3DPRESENT_PARAMETERS present_{};
    std::vector<platform::D3DDISPLAYMODE> displayModes_;
    platform::D3DFORMAT screenFormats_[3] = {};
    platform::D3DCAPS9 caps_{};
    CRepeatedFailure flipFailure_;
    CRepeatedFailure drawFailure_;
};

}  // namespace QelSDK
