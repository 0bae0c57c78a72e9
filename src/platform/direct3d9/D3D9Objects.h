#pragma once
// Inside the Direct3D 9 layer: what a device and everything it made share
// (the GL context, the one lock, deferred deletes, the count of DEFAULT-pool
// objects), the pixel formats, and the resource objects.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/direct3d9/Direct3D9.h"
#include "platform/direct3d9/GlApi.h"

namespace platform::d3d9 {

// How a Direct3D format lives in memory and in GL.
struct FormatInfo {
    D3DFORMAT format;
    int bytesPerPixel;  // 0 for block-compressed formats
    int blockBytes;     // bytes of a 4 x 4 block, compressed formats only
    GLenum internalFormat;
    GLenum glFormat;  // pixel transfer format (uncompressed)
    GLenum glType;
};

// The formats textures take; null for one that the card refuses.
const FormatInfo* TextureFormat(D3DFORMAT format, bool s3tc);
// The formats of render targets and back buffers; null when refused.
const FormatInfo* TargetFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// Direct3D's row pitch and the bytes of one level.
int PitchOf(const FormatInfo& info, UINT width);
std::size_t LevelBytes(const FormatInfo& info, UINT width, UINT height);

class Core {
public:
    // The device lock: every call of the device and of its objects holds it.
    std::recursive_mutex mutex;
    GlApi gl;
    WindowHandle hwnd = 0;
    SDL_GLContext context = nullptr;
    std::thread::id glThread;
    bool alive = false;  // the context exists
    int defaultPoolObjects = 0;
    GLint maxTextureSize = 0;
    GLint maxTargetSize = 0;
    bool s3tc = false;
    GLuint whiteTexture = 0;
    GLuint targetFbo = 0, readFbo = 0, drawFbo = 0;

    // Whether GL may be called here: the context lives, this is its
    // thread, and it is current.
    bool Current();
    // Deletes now when GL may be called, else queues for the context's
    // thread; dropped once the context is gone.
    void DeleteTexture(GLuint name);
    void DeleteRenderbuffer(GLuint name);
    void FlushDeletes();
    // Deletes the context; every object still alive then touches no GL.
    void Shutdown();

private:
    std::vector<GLuint> deadTextures_, deadRenderbuffers_;
};
using CorePtr = std::shared_ptr<Core>;

class Texture;

// A surface: a level of a texture, a render target, a depth surface or the
// back buffer. Its count is its own so that Reset can tell whether anyone
// but the device holds the back buffer.
class Surface final : public IDirect3DSurface9 {
public:
    enum class Kind { TextureLevel, RenderTarget, DepthStencil, BackBuffer };

    // A render target, depth surface or back buffer with its GL object.
    static Surface* Make(CorePtr core, Kind kind, UINT width, UINT height, D3DFORMAT format,
                         bool countsAsDefault);
    // A level of a texture (holds a reference to it).
    Surface(CorePtr core, Texture* texture, UINT level);

    ULONG AddRef() override;
    ULONG Release() override;
    ULONG Refs() const { return refs_; }

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    Kind kind() const { return kind_; }
    const D3DSURFACE_DESC& desc() const { return desc_; }
    bool IsDepth() const { return kind_ == Kind::DepthStencil; }
    bool HasStencil() const { return desc_.Format == D3DFMT_D24S8; }
    // Render targets: whether drawing into it is allowed.
    bool IsTarget() const;
    // GL thread: the colour texture behind this surface (0 for depth), its
    // pixels uploaded; the depth renderbuffer.
    GLuint ColorTexture();
    GLuint Renderbuffer();

private:
    Surface(CorePtr core, Kind kind);
    ~Surface();

    CorePtr core_;
    Kind kind_;
    D3DSURFACE_DESC desc_{};
    Texture* texture_ = nullptr;
    UINT level_ = 0;
    GLuint name_ = 0;
    bool countsAsDefault_ = false;
    std::vector<std::uint8_t> lockCopy_;  // the back buffer while locked
    bool locked_ = false;
    DWORD lockFlags_ = 0;
    std::atomic<ULONG> refs_{1};
};

class Texture final : public RefCounted<IDirect3DTexture9> {
public:
    Texture(CorePtr core, const FormatInfo& info, UINT width, UINT height, UINT levels, DWORD usage,
            D3DPOOL pool);
    ~Texture() override;

    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;

    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
    D3DSURFACE_DESC LevelDesc(UINT level) const;
    const FormatInfo& info() const { return info_; }
    // Level memory, for the level surfaces' locks.
    std::uint8_t* LevelBits(UINT level) { return levels_[level].data(); }
    void BeginLock() { ++locks_; }
    void EndLock(bool changed);
    // GL thread: the GL texture with the current pixels; 0 when it cannot
    // be made. Sampler states are applied on the texture unit bound.
    GLuint Name();
    void ApplySampler(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);

private:
    CorePtr core_;
    const FormatInfo& info_;
    UINT width_, height_;
    DWORD usage_;
    D3DPOOL pool_;
    std::vector<std::vector<std::uint8_t>> levels_;  // empty for render targets
    UINT levelCount_;
    GLuint name_ = 0;
    bool dirty_ = true;
    int locks_ = 0;
    GLint sampler_[4] = {-1, -1, -1, -1};
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(CorePtr core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~VertexBuffer() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    CorePtr core_;
    D3DVERTEXBUFFER_DESC desc_;
    std::vector<std::uint8_t> data_;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(CorePtr core, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~IndexBuffer() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    const std::vector<std::uint8_t>& data() const { return data_; }
    D3DFORMAT format() const { return desc_.Format; }

private:
    CorePtr core_;
    D3DINDEXBUFFER_DESC desc_;
    std::vector<std::uint8_t> data_;
};

class VertexDeclaration final : public RefCounted<IDirect3DVertexDeclaration9> {
public:
    explicit VertexDeclaration(std::vector<D3DVERTEXELEMENT9> elements)
        : elements_(std::move(elements)) {}

private:
    std::vector<D3DVERTEXELEMENT9> elements_;
};

// The adapter as read on a hidden window when the Direct3D object is made.
struct AdapterInfo {
    std::string version, renderer, vendor;
    GLint maxTextureSize = 0;
    GLint maxTargetSize = 0;
    bool s3tc = false;
    std::vector<D3DDISPLAYMODE> modes;  // sizes and rates, without a format
    D3DDISPLAYMODE desktop{};
};

// Makes the device on the focus window; D3DERR_NOTAVAILABLE when no GL
// context can be made there, D3DERR_INVALIDCALL for unusable parameters.
HRESULT CreateDeviceObject(const AdapterInfo& adapter, WindowHandle focus, DWORD flags,
                           D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);

// The most the adapter can do for a texture or a target side.
inline constexpr GLint kMaxTextureSide = 4096;

}  // namespace platform::d3d9
