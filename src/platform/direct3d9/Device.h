/*
 * Keeps the state an application sets through Direct3D 9 calls and turns it into OpenGL
 * fixed-function state when something is drawn. The public draw calls describe their vertices as a
 * Source and, when indexed, an index list that starts at zero, then hand both to Draw. Draw checks
 * them against the vertex format, attaches the target, converts the vertices into scratch_ and
 * applies the states before the GL call. That order matters, because the conversion reads the size
 * of the target and the GL array pointers are aimed into scratch_. Init has to succeed after
 * construction before the device can be used.
 */
#pragma once
// Inside the Direct3D 9 layer: the device, its state and its GL pipeline.

#include <array>
#include <map>
#include <set>
#include <vector>

#include "platform/direct3d9/D3D9Objects.h"
#include "platform/direct3d9/VertexLayout.h"

namespace platform::d3d9 {

// Sizes the texture, stage-state and sampler-state arrays. ApplyStages indexes them up to
// textureUnits_, so that count must not exceed this one.
inline constexpr int kStages = 8;

// The four public draw calls take the core's recursive mutex; the private draw helpers take no
// lock and count on the caller holding it.
class Device final : public RefCounted<IDirect3DDevice9> {
public:
    Device(CorePtr core, const AdapterInfo& adapter, DWORD flags, WindowHandle focus);
    ~Device() override;
    // Makes the back buffer and depth surface; a failure leaves the device
    // unusable (the caller releases it).
    HRESULT Init(D3DPRESENT_PARAMETERS* parameters);

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    UINT GetAvailableTextureMem() override;
    void SetDialogBoxMode(BOOL) override {}
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* source, const RECT* dest, WindowHandle window,
                    const void* dirtyRegion) override;
    HRESULT EvictManagedResources() override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* sharedHandle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                               D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable,
                               IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                      IDirect3DSurface9** surface, void* sharedHandle) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;

    // startVertex counts strides from the stream offset, not from the start of the buffer.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) override;
    // An index i addresses vertex baseVertex + i, and must lie from minIndex up to, but not
    // including, minIndex + vertexCount.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT minIndex,
                                 UINT vertexCount, UINT startIndex, UINT count) override;
    // Reads the vertices straight from caller memory during the call and then drops the bound
    // stream.
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                            UINT stride) override;
    // `vertices` points at vertex 0, not at vertex minIndex. After the draw both the stream and
    // the index buffer are unbound.
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                   UINT count, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, UINT stride) override;

    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetVertexShaderConstantF(UINT first, const float* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                            UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetPixelShaderConstantF(UINT first, const float* data, UINT count) override;

private:
    HRESULT MakeSwapChain(D3DPRESENT_PARAMETERS* parameters);
    void ResetStates();
    void ReleaseBindings();
    void BindDefaultTargets();
    // GL thread: attaches the target and depth surface; false when the
    // target cannot be drawn into.
    bool BindTarget();
    D3DVIEWPORT9 WholeTarget() const;

    // The draw path (DeviceDraw.cpp): converts the vertices used and draws
    // them with the current states.
    struct Source {
        // Vertex n starts n * stride bytes after this pointer; the data stays owned by the buffer
        // or the caller.
        const std::uint8_t* vertices;
        std::size_t bytes;  // from `vertices` to the end of the data
        // May exceed the size of the vertex format, in which case the extra bytes are skipped;
        // Draw refuses a smaller one.
        UINT stride;
        UINT first;  // first vertex converted
        // Without indices this must equal the number of vertices the primitives need; with them it
        // is the size of the range they may reach.
        UINT count;  // vertices converted
    };
    // `indices` is null for an unindexed draw. Otherwise its values count from source.first, so 0
    // means the first converted vertex.
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitives, const Source& source,
                 const std::vector<GLuint>* indices);
    // Needs scratch_ filled, since it points GL's arrays at its first element; it calls
    // ApplyLighting and ApplyStages itself.
    void ApplyStates(const VertexLayout& layout);
    // With lighting on, this leaves the view matrix loaded as GL's modelview, so the caller loads
    // the final one afterwards.
    void ApplyLighting(const VertexLayout& layout);
    void ApplyStages(const VertexLayout& layout);
    // Does no bounds checks of its own: Draw has already made sure that the last vertex fits in
    // the data.
    void ConvertVertices(const VertexLayout& layout, const Source& source);

    CorePtr core_;
    AdapterInfo adapter_;
    D3DCAPS9 caps_{};
    D3DDEVICE_CREATION_PARAMETERS creation_{};
    D3DPRESENT_PARAMETERS present_{};
    // Number of stages ApplyStages walks, each on its own GL texture unit.
    GLint textureUnits_ = 1;
    // Number of GL light slots filled or switched off on each lit draw; enabled lights beyond it
    // are left out.
    GLint maxLights_ = 8;
    bool lost_ = false;
    bool inScene_ = false;

    Surface* backBuffer_ = nullptr;
    Surface* autoDepth_ = nullptr;
    Surface* target_ = nullptr;
    Surface* depth_ = nullptr;
    Texture* textures_[kStages] = {};
    // Holds a reference, which the draws from caller memory release before clearing the pointer.
    VertexBuffer* stream_ = nullptr;
    // Both in bytes; the offset is added to the start of the buffer before vertices are counted.
    UINT streamOffset_ = 0, streamStride_ = 0;
    IndexBuffer* indices_ = nullptr;
    // While one is set, Draw refuses to draw, as it works from fvf_ alone.
    VertexDeclaration* declaration_ = nullptr;
    DWORD fvf_ = 0;

    // Indexed directly by the D3DRS_ values and read at draw time.
    DWORD renderStates_[kRenderStateCount] = {};
    DWORD stageStates_[kStages][kStageStateCount] = {};
    DWORD samplerStates_[kStages][kSamplerStateCount] = {};
    D3DMATRIX view_{}, projection_{};
    // A vertex can name a matrix with one byte, so 256 entries cover every index it can hold.
    // Entry 0 is the plain world matrix for unblended vertices.
    std::array<D3DMATRIX, 256> world_{};
    // Also used as the scissor rectangle; its width and height are divisors in the half-pixel
    // shift of ApplyStates.
    D3DVIEWPORT9 viewport_{};
    D3DMATERIAL9 material_{};
    std::map<DWORD, D3DLIGHT9> lights_;
    // Ordered, so the lowest light indices get the GL slots first when there are more lights than
    // slots.
    std::set<DWORD> enabledLights_;

    GLuint attachedColor_ = 0, attachedDepth_ = 0;
    bool attachedStencil_ = false;
    // ApplyStates turns depth testing on only when this is set, whatever the render state asks
    // for.
    bool depthAttached_ = false;
    // Converted vertices of the current draw, kept as a member so its storage is reused. Resizing
    // may move it, which invalidates pointers given to GL earlier.
    std::vector<GlVertex> scratch_;
};

}  // namespace platform::d3d9
