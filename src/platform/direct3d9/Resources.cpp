/*
 * Backs Direct3D surfaces, textures and buffers with CPU memory and with OpenGL objects made on
 * first use. Locking a texture level hands out the texture's own CPU copy; unlocking marks the
 * texture dirty, and the upload waits until Texture::Name is next asked for the GL name. The
 * lockable back buffer keeps no lasting copy, so it is read back on lock and written back on
 * unlock. Vertex and index buffers stay in CPU memory. The objects share a Core, whose recursive
 * mutex guards locking and destruction and whose counter tracks live default-pool objects.
 */
#include <algorithm>
#include <cstring>

#include "platform/direct3d9/D3D9Objects.h"

namespace platform::d3d9 {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

D3DSURFACE_DESC SurfaceDesc(D3DFORMAT format, DWORD usage, D3DPOOL pool, UINT width, UINT height) {
    D3DSURFACE_DESC d{};
    d.Format = format;
    d.Type = D3DRTYPE_SURFACE;
    d.Usage = usage;
    d.Pool = pool;
    d.MultiSampleType = D3DMULTISAMPLE_NONE;
    d.Width = width;
    d.Height = height;
    return d;
}

// A colour texture of one level without mipmaps, for targets.
GLuint MakeTargetTexture(Core& core, const D3DSURFACE_DESC& desc) {
    const FormatInfo* info = TargetFormat(desc.Format);
    // Name 0 is never a real GL texture, so callers take it as failure.
    if (!info) return 0;
    GLuint name = 0;
    core.gl.GenTextures(1, &name);
    core.gl.BindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter expects a mipmap chain; with one level and no such settings
    // the texture would be incomplete and could not be sampled.
    core.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    core.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    core.gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    core.gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info->internalFormat),
                       static_cast<GLsizei>(desc.Width), static_cast<GLsizei>(desc.Height), 0,
                       info->glFormat, info->glType, nullptr);
    return name;
}

}  // namespace

// --- Surface -------------------------------------------------------------

Surface::Surface(CorePtr core, Kind kind) : core_(std::move(core)), kind_(kind) {}

Surface::Surface(CorePtr core, Texture* texture, UINT level)
    : core_(std::move(core)), kind_(Kind::TextureLevel), texture_(texture), level_(level) {
    // The surface keeps its texture alive until its own destructor gives this reference back.
    texture_->AddRef();
    desc_ = texture_->LevelDesc(level);
}

Surface* Surface::Make(CorePtr core, Kind kind, UINT width, UINT height, D3DFORMAT format,
                       bool countsAsDefault) {
    auto* s = new Surface(std::move(core), kind);
    DWORD usage = kind == Kind::DepthStencil ? D3DUSAGE_DEPTHSTENCIL : D3DUSAGE_RENDERTARGET;
    s->desc_ = SurfaceDesc(format, usage, D3DPOOL_DEFAULT, width, height);
    s->countsAsDefault_ = countsAsDefault;
    // The destructor tests the same flag before counting down, so the two stay balanced. Surfaces
    // of texture levels are not counted through here; their texture counts itself.
    if (countsAsDefault) ++s->core_->defaultPoolObjects;
    return s;
}

// Dropping the texture may destroy it, and its destructor locks the same mutex again on this
// thread, so the mutex has to be recursive. The guard is gone before core_ is, because members are
// destroyed after the body has run.
Surface::~Surface() {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    if (texture_) texture_->Release();
    if (kind_ == Kind::DepthStencil)
        core_->DeleteRenderbuffer(name_);
    else
        core_->DeleteTexture(name_);
    if (countsAsDefault_) --core_->defaultPoolObjects;
}

ULONG Surface::AddRef() { return ++refs_; }

ULONG Surface::Release() {
    // The count is kept in a local because no member may be read after the delete.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

bool Surface::IsTarget() const {
    // Render-target textures have a single level, so level 0 is the one that can be drawn into.
    if (kind_ == Kind::TextureLevel) return texture_->IsRenderTarget() && level_ == 0;
    return kind_ != Kind::DepthStencil;
}

// Checks the request, finds the bits of the whole surface, then points the caller at the
// rectangle's first pixel or block. A surface holds one lock at a time. locked_ is set last, so a
// refused call leaves the surface unlocked.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    if (!locked || locked_) return D3DERR_INVALIDCALL;
    const FormatInfo* info =
        kind_ == Kind::TextureLevel ? &texture_->info() : TargetFormat(desc_.Format);
    // Render targets and depth surfaces are made without a CPU side: only
    // texture levels and the lockable back buffer can be locked.
    if (!info || kind_ == Kind::RenderTarget || kind_ == Kind::DepthStencil)
        return D3DERR_INVALIDCALL;
    // A render-target texture allocates no CPU levels, so there would be no bits to hand out.
    if (kind_ == Kind::TextureLevel && texture_->IsRenderTarget()) return D3DERR_INVALIDCALL;

    RECT whole{0, 0, static_cast<LONG>(desc_.Width), static_cast<LONG>(desc_.Height)};
    RECT r = rect ? *rect : whole;
    // The right and bottom edges are exclusive: they may equal the width and height, and an empty
    // rectangle is refused.
    if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom ||
        r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    // Compressed formats are addressed in blocks of 4 by 4 pixels, so both coordinates must be
    // multiples of 4. Combining them tests both at once: left 8 and top 6 give 14, and 14 & 3 is
    // 2, so the lock is refused.
    if (info->blockBytes && ((r.left | r.top) & 3)) return D3DERR_INVALIDCALL;

    // The pitch is that of the full surface, even when a small rectangle is locked.
    int pitch = PitchOf(*info, desc_.Width);
    std::uint8_t* bits = nullptr;
    if (kind_ == Kind::TextureLevel) {
        bits = texture_->LevelBits(level_);
        // An open lock holds back the upload in Texture::Name until EndLock, so half-written bits
        // are not sent.
        texture_->BeginLock();
    } else {
        // The back buffer: read back, rows top-down as they are drawn.
        GLuint name = core_->Current() ? ColorTexture() : 0;
        if (!name) return D3DERR_INVALIDCALL;
        // The whole image is read even for a small rectangle, because UnlockRect writes the whole
        // image back. The copy has to live until then, since the caller's pointer leads into it.
        lockCopy_.assign(LevelBytes(*info, desc_.Width, desc_.Height), 0);
        GlApi& gl = core_->gl;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->readFbo);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(desc_.Width), static_cast<GLsizei>(desc_.Height),
                      info->glFormat, info->glType, lockCopy_.data());
        bits = lockCopy_.data();
    }
    // One row of a compressed image covers four pixel rows. With 8-byte blocks, left 8 and top 4
    // give row 1 and 8 / 4 * 8 = 16 bytes, so pBits lies one pitch plus 16 bytes in.
    int rowOffset = info->blockBytes ? r.top / 4 : r.top;
    int columnBytes =
        info->blockBytes ? r.left / 4 * info->blockBytes : r.left * info->bytesPerPixel;
    locked->Pitch = pitch;
    locked->pBits = bits + static_cast<std::ptrdiff_t>(rowOffset) * pitch + columnBytes;
    locked_ = true;
    lockFlags_ = flags;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    bool changed = !(lockFlags_ & D3DLOCK_READONLY);
    if (kind_ == Kind::TextureLevel) {
        // EndLock is called for read-only locks too, to balance BeginLock. Writes to lower levels
        // stay in CPU memory and cause no upload, as the GL texture holds level 0 alone.
        texture_->EndLock(changed && level_ == 0);
        return D3D_OK;
    }
    HRESULT hr = D3D_OK;
    if (changed) {
        const FormatInfo* info = TargetFormat(desc_.Format);
        // The context may have gone since the lock. The call then fails, but the surface still
        // ends up unlocked and its copy is still dropped.
        if (core_->Current() && info && name_) {
            core_->gl.BindTexture(GL_TEXTURE_2D, name_);
            core_->gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(desc_.Width),
                                    static_cast<GLsizei>(desc_.Height), info->glFormat,
                                    info->glType, lockCopy_.data());
        } else {
            hr = D3DERR_INVALIDCALL;
        }
    }
    lockCopy_.clear();
    // clear alone would keep the capacity, a full screen's worth of bytes, between locks.
    lockCopy_.shrink_to_fit();
    return hr;
}

// Makes the depth storage on first use and keeps its name for later calls. Gives 0 for other kinds
// of surface or when no context can be made current.
GLuint Surface::Renderbuffer() {
    if (kind_ == Kind::DepthStencil && core_->Current()) {
        if (!name_) {
            GlApi& gl = core_->gl;
            // Formats other than these two get 24 bits of depth and no stencil.
            GLenum internal = desc_.Format == D3DFMT_D16     ? GL_DEPTH_COMPONENT16
                              : desc_.Format == D3DFMT_D24S8 ? GL_DEPTH24_STENCIL8
                                                             : GL_DEPTH_COMPONENT24;
            gl.GenRenderbuffers(1, &name_);
            gl.BindRenderbuffer(GL_RENDERBUFFER, name_);
            gl.RenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(desc_.Width),
                                   static_cast<GLsizei>(desc_.Height));
        }
        return name_;
    }
    return 0;
}

GLuint Surface::ColorTexture() {
    if (kind_ == Kind::DepthStencil || !core_->Current()) return 0;
    // Asking the texture, not a name of its own, makes pending CPU writes reach GL first. name_
    // stays unused for texture levels.
    if (kind_ == Kind::TextureLevel) return level_ == 0 ? texture_->Name() : 0;
    if (!name_) name_ = MakeTargetTexture(*core_, desc_);
    return name_;
}

// --- Texture -------------------------------------------------------------

Texture::Texture(CorePtr core, const FormatInfo& info, UINT width, UINT height, UINT levels,
                 DWORD usage, D3DPOOL pool)
    : core_(std::move(core)),
      info_(info),
      width_(width),
      height_(height),
      usage_(usage),
      pool_(pool) {
    // A full chain halves the longer side until it reaches 1: 256 by 64 goes 256, 128, 64 and so
    // on down to 1, which is 9 levels. Zero asks for the full chain, and a larger request is cut
    // to it.
    UINT full = 1;
    for (UINT side = std::max(width, height); side > 1; side >>= 1) ++full;
    levelCount_ = levels == 0 ? full : std::min(levels, full);
    if (pool_ == D3DPOOL_DEFAULT) ++core_->defaultPoolObjects;
    if (IsRenderTarget()) {
        levelCount_ = 1;  // only the top level is drawn into
    } else {
        levels_.resize(levelCount_);
        for (UINT i = 0; i < levelCount_; ++i) {
            D3DSURFACE_DESC d = LevelDesc(i);
            // Each level starts as zeroed CPU memory of its own size, ready to be locked.
            levels_[i].assign(LevelBytes(info_, d.Width, d.Height), 0);
        }
    }
}

Texture::~Texture() {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    core_->DeleteTexture(name_);
    if (pool_ == D3DPOOL_DEFAULT) --core_->defaultPoolObjects;
}

DWORD Texture::GetLevelCount() { return levelCount_; }

D3DSURFACE_DESC Texture::LevelDesc(UINT level) const {
    // The shorter side reaches 0 before the longer one does, so it is held at 1: level 7 of 256 by
    // 64 is 2 by 1.
    UINT w = std::max<UINT>(1, width_ >> level), h = std::max<UINT>(1, height_ >> level);
    return SurfaceDesc(info_.format, usage_, pool_, w, h);
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc || level >= levelCount_) return D3DERR_INVALIDCALL;
    *desc = LevelDesc(level);
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= levelCount_) return D3DERR_INVALIDCALL;
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    *surface = new Surface(core_, this, level);
    return D3D_OK;
}

void Texture::EndLock(bool changed) {
    if (locks_ > 0) --locks_;
    if (changed) dirty_ = true;
}

// Gives the GL name with the texture bound to the active unit, creating it or uploading changed
// bits first. ApplySampler relies on that binding. Gives 0 when no context can be made current.
GLuint Texture::Name() {
    if (!core_->Current()) return 0;
    GlApi& gl = core_->gl;
    if (!name_) {
        gl.GenTextures(1, &name_);
        gl.BindTexture(GL_TEXTURE_2D, name_);
        // Callers ask for whole chains but fill only the top level, so the
        // texture never samples the others.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // A new GL texture has default sampler settings. -1 matches no filter or wrap value, so
        // the next ApplySampler sends all four.
        std::fill(std::begin(sampler_), std::end(sampler_), -1);
        if (IsRenderTarget()) {
            gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info_.internalFormat),
                          static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                          info_.glFormat, info_.glType, nullptr);
            dirty_ = false;
        }
    } else {
        gl.BindTexture(GL_TEXTURE_2D, name_);
    }
    // While a lock is open the caller may still be writing, so the texture stays dirty and a later
    // call uploads it.
    if (dirty_ && locks_ == 0 && !IsRenderTarget()) {
        const auto& bits = levels_[0];
        // Compressed blocks go to GL as they are, with their byte size; other formats are
        // described by pixel layout and type.
        if (info_.blockBytes)
            gl.CompressedTexImage2D(GL_TEXTURE_2D, 0, info_.internalFormat,
                                    static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                                    static_cast<GLsizei>(bits.size()), bits.data());
        else
            gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info_.internalFormat),
                          static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), 0,
                          info_.glFormat, info_.glType, bits.data());
        dirty_ = false;
    }
    return name_;
}

// Sends just the settings that differ from those last sent. They belong to the bound texture
// object, so Name has to be called on this texture just before.
void Texture::ApplySampler(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    const GLint want[4] = {minFilter, magFilter, wrapS, wrapT};
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                             GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) {
        if (sampler_[i] == want[i]) continue;
        core_->gl.TexParameteri(GL_TEXTURE_2D, names[i], want[i]);
        sampler_[i] = want[i];
    }
}

// --- Vertex and index buffers ---------------------------------------------

namespace {

// Shared by vertex and index buffers. Size 0 means everything from the offset to the end, so an
// offset equal to the buffer's length gives an empty range and succeeds.
HRESULT LockRange(std::vector<std::uint8_t>& data, UINT offset, UINT size, void** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (offset > data.size()) return D3DERR_INVALIDCALL;
    if (size == 0) size = static_cast<UINT>(data.size() - offset);
    // Comparing with the space left avoids adding offset and size, which could wrap: 16 +
    // 0xFFFFFFF8 is 8 in 32 bits and would look small enough.
    if (size > data.size() - offset) return D3DERR_INVALIDCALL;
    *out = data.data() + offset;
    return D3D_OK;
}

}  // namespace

// The storage is zeroed and sized once, so pointers from Lock stay good while the buffer lives.
VertexBuffer::VertexBuffer(CorePtr core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : core_(std::move(core)),
      desc_{D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf},
      data_(length) {
    if (pool == D3DPOOL_DEFAULT) ++core_->defaultPoolObjects;
}

VertexBuffer::~VertexBuffer() {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    if (desc_.Pool == D3DPOOL_DEFAULT) --core_->defaultPoolObjects;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

// The mutex covers this call and is not held until Unlock. The flags are ignored, and open locks
// are not tracked.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    return LockRange(data_, offset, size, data);
}

// The caller wrote straight into the buffer's own memory, so nothing is left to copy or upload.
HRESULT VertexBuffer::Unlock() { return D3D_OK; }

IndexBuffer::IndexBuffer(CorePtr core, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : core_(std::move(core)),
      desc_{format, D3DRTYPE_INDEXBUFFER, usage, pool, length},
      data_(length) {
    // Paired with the destructor, which tests the pool kept in desc_.
    if (pool == D3DPOOL_DEFAULT) ++core_->defaultPoolObjects;
}

IndexBuffer::~IndexBuffer() {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    if (desc_.Pool == D3DPOOL_DEFAULT) --core_->defaultPoolObjects;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD) {
    std::lock_guard<std::recursive_mutex> lock(core_->mutex);
    return LockRange(data_, offset, size, data);
}

HRESULT IndexBuffer::Unlock() { return D3D_OK; }

}  // namespace platform::d3d9
