/*
 * Keeps the state of a video driver in one object and turns draw calls into pixels before they
 * return. A draw reads the bound resources and render states, converts its vertices into one
 * array, locks the target, the depth surface and the stage textures, and picks a pixel routine. It
 * then works triangle by triangle and row by row through scratch members. Since draws share those
 * members, one draw must end before the next begins. Surfaces, textures and buffers are bound as
 * raw pointers, so they have to stay alive while a draw can still reach them.
 */
#pragma once
// The software ("DazeZivozad") video-card driver of safe mode. Everything
// lives in system memory: the back buffer is a DIB surface shown in the
// window by Flip, full-screen modes go through the display settings, and
// surfaces, textures and buffers are plain memory. Triangles are
// rasterised with perspective-correct attributes and every covered pixel
// runs one pixel routine per distinct set of render states (generated
// machine code where the machine allows, else the portable program). It
// computes no lighting, runs no shaders and copies nothing between
// surfaces; the operations it cannot honour still answer success, so the
// render device runs unchanged on it.
//
// Typical sequence: CVideoCardDriverFS(window) -> Initialize ->
// ResetDevice(640, 480, 2, ...) -> per frame BeginScene, states, draws,
// EndScene, Flip -> Finalize or destruction.
// Main thread only, except that textures may be created and filled on the
// texture preloader's thread (they touch only the new object).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/DazeZivozad/QelBackBufferFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemoryManager.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelContextFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelProgramFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelRenderStateFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelSurfaceFS.h"
#include "QelSDK/Graphic/QelScreenQuad.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "platform/Types.h"
#include "platform/window/DisplaySettings.h"

namespace QelSDK {

class CVideoCardDriverFS : public IVideoCardDriver {
public:
    // The size of world_. TransformVertices reads slot 0 alone.
    static constexpr int kWorldMatrixCount = 16;
    // The size of streams_. DrawPrimitive and DrawIndexedPrimitive fetch their vertices from
    // stream 0 alone.
    static constexpr int kStreamCount = 8;
    static constexpr int kRoutineLimit = 10;

    explicit CVideoCardDriverFS(platform::WindowHandle window);
    ~CVideoCardDriverFS() override;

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
    ISurfaceBuffer* GetRenderTarget() override { return renderTarget_; }
    ISurfaceBuffer* GetDepthSurface() override { return depthSurface_; }
    IFontSet* GetFontSet() override { return fontSet_.get(); }
    // Points at the member itself, so a caller who keeps the pointer sees the viewport in force
    // when it reads, not the one at the time of the call.
    const VIEWPORT* GetViewport() override { return &viewport_; }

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

    // Locks stream 0, steps to startVertex and goes on through DrawPrimitiveUP. The buffer's
    // format must equal fvf_ and the whole run must lie inside it. A refused draw answers 0 just
    // as a finished one does, so the result does not tell whether anything was drawn.
    int DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) override;
    // The stride is not read: the size of a vertex follows from fvf_, so the memory must be packed
    // as that layout says, for instance 28 bytes a vertex for FVF_XYZRHW_DIFFUSE_TEX1. Points and
    // lines draw nothing.
    int DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type, int primitiveCount,
                        int stride) override;
    // vertexCount counts from the start of stream 0, while startIndex counts indices, not bytes,
    // from the start of the index buffer.
    int DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount, int startIndex,
                             int primitiveCount) override;
    // Neither minIndex nor stride is read. Indices count from the first vertex of `vertices` and
    // must be below vertexCount; each vertex is converted once, however many triangles name it.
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

    // --- the driver's own (tests and the benchmark read them) ---
    const FSRENDERSTATE& GetRenderState() const { return state_; }
    const D3DXMATRIX& GetViewportMatrix() const { return viewportMatrix_; }
    int GetScreenMode() const { return screenMode_; }
    bool IsDeviceCreated() const { return created_; }
    FVF GetFVF() const { return fvf_; }
    ITextuerBuffer* GetTextuer(int stage) const;
    const std::vector<platform::DEVMODEA>& GetDisplayModeList() const { return modes_; }
    CExecuteMemoryManager& GetExecuteMemoryManager() { return memory_; }
    // How many pixel routines were generated, and whether the system refused
    // executable memory (every state then runs the portable program).
    int GetGeneratedRoutineCount() const { return generatedRoutines_; }
    // Becomes true when GetPixelRoutine gets no block or cannot seal one. While it is true, that
    // method does not ask for executable memory again.
    bool IsExecutableMemoryRefused() const { return executableRefused_; }

    // The vertices a primitive run uses (0 for an unknown type).
    static std::int64_t GetVertexCount(PRIMITIVETYPE type, std::int64_t primitiveCount);

private:
    // The clip rectangle of one draw: the viewport within the target and,
    // with depth, the depth surface; right and bottom exclusive.
    struct CLIP {
        // In pixels of the target. An empty rectangle makes LockTargets answer false, so the steps
        // after it can count on at least one pixel.
        int left, top, right, bottom;
    };
    // The surfaces locked for one draw.
    struct DRAWTARGET {
        // The first byte of row 0. Pixel (x, y) lies at target + y * targetPitch + 4 * x.
        std::uint8_t* target = nullptr;
        // Signed, because a surface stored bottom-up gives a negative step from one row to the
        // next.
        int targetPitch = 0;
        // Stays null while state_.zEnable is 0, and the pixel routine then gets a null depth
        // pointer.
        std::uint8_t* depth = nullptr;
        int depthPitch = 0;
        CLIP clip{};
    };
    // One texture stage held for the length of a draw. Members are destroyed in reverse order, so
    // the lock goes before the info it was made with.
    struct STAGELOCK {
        std::shared_ptr<ISurfaceBufferInfo> info;
        std::unique_ptr<CSurfaceBufferLock> lock;
    };

    // Reports `message` without a device; answers whether there is one.
    bool CheckDevice(const char* message) const;
    bool CheckStage(int stage) const;
    void ApplyViewportMatrix();
    int ChangeToDisplayMode(int width, int height, int bits, int frequency);
    int DrawQuad(ITextuerBuffer* texture, const D3DXVECTOR2& position, const RECT& source,
                 const D3DXVECTOR2& scale, const SCREENQUADROTATION* rotation,
                 const D3DXVECTOR2& origin, const COLOR32* c0, const COLOR32* c1, const COLOR32* c2,
                 const COLOR32* c3);

    // The pipeline (QelVideoCardDriverFS2.cpp).
    bool TransformVertices(const void* vertices, std::int64_t count);
    // Expects processed_ to hold vertexCount converted vertices. With null indices the vertices
    // are taken in order; otherwise indexSize is 2 or 4 bytes.
    void DrawTriangles(PRIMITIVETYPE type, int primitiveCount, const void* indices, int indexSize,
                       std::int64_t vertexCount);
    // Takes corners as TransformVertices leaves them, with x, y and z not yet divided by w.
    void DrawTriangle(const DRAWTARGET& draw, const FSVERTEX& a, const FSVERTEX& b,
                      const FSVERTEX& c);
    // Takes corners whose w field already holds 1/w and whose x and y are bounded pixel positions.
    // Their order is free.
    void RasterizeTriangle(const DRAWTARGET& draw, const FSVERTEX& a, const FSVERTEX& b,
                           const FSVERTEX& c);
    // Fills `list` with one point per row that the edge covers inside `clip`. The point a must not
    // lie below b. When no row is covered the list is left as it was, so the caller clears it
    // first.
    void WalkEdge(std::vector<FSEDGEPOINT>& list, const CLIP& clip, const FSVERTEX& a,
                  const FSVERTEX& b) const;
    // Both points must be on the same row; which of them is further left does not matter.
    void DrawSpan(const DRAWTARGET& draw, const FSEDGEPOINT& a, const FSEDGEPOINT& b);
    // Hands the locks and infos to the caller, who must keep them for as long as the pointers in
    // `draw` are used. After false some of them may already be held, and they are released with
    // the caller's variables.
    bool LockTargets(DRAWTARGET& draw, std::shared_ptr<ISurfaceBufferInfo>& target,
                     std::unique_ptr<CSurfaceBufferLock>& targetLock,
                     std::shared_ptr<ISurfaceBufferInfo>& depth,
                     std::unique_ptr<CSurfaceBufferLock>& depthLock);
    // Writes its records into context_, so it has to run after context_ is reset for the draw.
    void LockStageTextures(std::array<STAGELOCK, kStageCountFS>& locks);
    void UnlockStageTextures(std::array<STAGELOCK, kStageCountFS>& locks);
    // Chooses by context.state, which must be filled in before the call. When it falls back to the
    // portable program it also sets context.program.
    FSPIXELROUTINE GetPixelRoutine(FSPIXELCONTEXT& context);

    platform::WindowHandle window_;
    CBackBufferFS backBuffer_;
    CSurfaceFS defaultDepth_;
    std::shared_ptr<IFontSet> fontSet_;
    bool created_ = false;
    std::vector<platform::DEVMODEA> modes_;
    int screenMode_ = kScreenModeWindow;
    CExecuteMemoryManager memory_;
    // Raw pointer without ownership. With no target set, LockTargets fails and the draw ends
    // there.
    ISurfaceBuffer* renderTarget_ = nullptr;
    ISurfaceBuffer* depthSurface_ = nullptr;
    IIndexBuffer* indexBuffer_ = nullptr;
    std::array<IVertexBuffer*, kStreamCount> streams_{};
    int indexValue_ = 0;
    // Decides the size and the fields of a vertex in TransformVertices. The buffered draws refuse
    // a stream 0 of another format.
    FVF fvf_ = FVF_XYZRHW_DIFFUSE;
    VIEWPORT viewport_;
    std::array<D3DXMATRIX, kWorldMatrixCount> world_;
    D3DXMATRIX view_;
    D3DXMATRIX projection_;
    D3DXMATRIX viewportMatrix_;
    std::array<ITextuerBuffer*, kStageCountFS> textures_{};
    // Copied into context_ at the start of a draw, so the routine is chosen by the same states
    // that it finds in the context.
    FSRENDERSTATE state_{};
    // Grows to the largest draw so far and is reused. Entries past the current draw's count are
    // leftovers of earlier draws and must not be read.
    std::vector<FSVERTEX> processed_;

    // Reused by every triangle.
    std::vector<FSEDGEPOINT> edgeTopMiddle_;
    // Runs the full height of the triangle, so it holds each covered row once and leads the
    // pairing with the two short edges.
    std::vector<FSEDGEPOINT> edgeTopBottom_;
    std::vector<FSEDGEPOINT> edgeMiddleBottom_;
    // The single argument of the pixel routine. The states, textures and routine are set once per
    // draw, the two ends once per span, and the pointers, t and invQ once per pixel.
    FSPIXELCONTEXT context_{};
    // A member rather than a local, because context_.program points to it after GetPixelRoutine
    // has returned.
    FSPIXELPROGRAM portable_{};
    int generatedRoutines_ = 0;
    bool executableRefused_ = false;
};

}  // namespace QelSDK
