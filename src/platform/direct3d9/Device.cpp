/*
 * Turns Direct3D 9 device calls into recorded state and into GL work on a context reached through
 * core_. Init makes the back buffer and optional depth surface, then sets the default states, then
 * binds those surfaces; Reset follows the same path after dropping the old bindings. The state
 * setters here only record values and references, and BindTarget attaches the chosen surfaces to a
 * framebuffer when they are needed. Rendering goes to an off-screen texture that Present scales
 * into the window. Changing state is guarded by the core's recursive mutex, and the private
 * helpers count on their caller to hold it.
 */
#include "platform/direct3d9/Device.h"

#include <algorithm>
#include <cstring>

#include "platform/window/WindowSystem.h"

namespace platform::d3d9 {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Replaces the object in a slot that owns one reference. The new object is referenced before the
// old one is released, so setting the same object again can't drop its last reference in between.
// A null object just empties the slot; such callers name T, as it can't be deduced from nullptr.
template <class T>
void Hold(T*& slot, T* object) {
    if (object) object->AddRef();
    if (slot) slot->Release();
    slot = object;
}

// The largest allocation a buffer may ask for.
constexpr UINT kMaxBufferBytes = 64u << 20;

}  // namespace

// Reads the limits from GL, so the context has to be current already. It makes no surfaces; the
// device has nothing to draw to until Init succeeds.
Device::Device(CorePtr core, const AdapterInfo& adapter, DWORD flags, WindowHandle focus)
    : core_(std::move(core)), adapter_(adapter) {
    creation_ = {D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, focus, flags};
    GlApi& gl = core_->gl;
    gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits_);
    // The stage arrays have kStages rows, so a driver with more units is cut to that number, and
    // the device reports at least one.
    textureUnits_ = std::clamp(textureUnits_, 1, kStages);
    gl.GetIntegerv(GL_MAX_LIGHTS, &maxLights_);
    maxLights_ = std::clamp(maxLights_, 0, 8);

    caps_.DeviceType = D3DDEVTYPE_HAL;
    caps_.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    // The ten blend caps bits from 0x1 to 0x200 together, that is, every factor D3D9Types.h names.
    caps_.SrcBlendCaps = caps_.DestBlendCaps = 0x3FF;
    // CreateTexture checks sizes against these two fields, so the reported limit and the enforced
    // one are the same.
    caps_.MaxTextureWidth = caps_.MaxTextureHeight =
        static_cast<DWORD>(std::min(core_->maxTextureSize, kMaxTextureSide));
    caps_.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                          D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X |
                          D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED |
                          D3DTEXOPCAPS_ADDSIGNED2X | D3DTEXOPCAPS_SUBTRACT |
                          D3DTEXOPCAPS_ADDSMOOTH | D3DTEXOPCAPS_DOTPRODUCT3;
    caps_.MaxTextureBlendStages = caps_.MaxSimultaneousTextures = static_cast<DWORD>(textureUnits_);
    caps_.MaxActiveLights = static_cast<DWORD>(maxLights_);
    // Four matrices match the three weights a vertex can store plus the implied last one; 255 is
    // the last index SetTransform accepts for a world matrix.
    caps_.MaxVertexBlendMatrices = 4;
    caps_.MaxVertexBlendMatrixIndex = 255;
    // No shader model: shader code is refused.
    caps_.VertexShaderVersion = caps_.PixelShaderVersion = 0;
}

// Gives up the bindings and then the device's own surfaces before the core shuts down. The lock is
// a local, so it is released before core_ itself is destroyed along with the mutex inside it.
Device::~Device() {
    Lock lock(core_->mutex);
    ReleaseBindings();
    if (backBuffer_) backBuffer_->Release();
    if (autoDepth_) autoDepth_->Release();
    backBuffer_ = autoDepth_ = nullptr;
    core_->Shutdown();
}

// The order is fixed: ResetStates reads present_, which MakeSwapChain fills, and
// BindDefaultTargets needs the surfaces it made. On failure no states are set and nothing is
// bound.
HRESULT Device::Init(D3DPRESENT_PARAMETERS* parameters) {
    Lock lock(core_->mutex);
    HRESULT hr = MakeSwapChain(parameters);
    if (Failed(hr)) return hr;
    ResetStates();
    BindDefaultTargets();
    return D3D_OK;
}

// Empties the slots filled by the setters but leaves backBuffer_ and autoDepth_ alone. Reset
// depends on this: afterwards the device holds exactly one reference to each of those two.
void Device::ReleaseBindings() {
    for (auto*& t : textures_) Hold<Texture>(t, nullptr);
    Hold<VertexBuffer>(stream_, nullptr);
    Hold<IndexBuffer>(indices_, nullptr);
    Hold<VertexDeclaration>(declaration_, nullptr);
    Hold<Surface>(target_, nullptr);
    Hold<Surface>(depth_, nullptr);
    streamOffset_ = streamStride_ = 0;
}

// The bound slots take references of their own, so the back buffer now has two from the device.
// Without an automatic depth surface, depth_ becomes null.
void Device::BindDefaultTargets() {
    Hold(target_, backBuffer_);
    Hold(depth_, autoDepth_);
    viewport_ = WholeTarget();
}

// Gives an empty viewport when no target is bound, with the full depth range of 0 to 1 either way.
D3DVIEWPORT9 Device::WholeTarget() const {
    D3DVIEWPORT9 v{0, 0, 0, 0, 0.0f, 1.0f};
    if (target_) v.Width = target_->desc().Width, v.Height = target_->desc().Height;
    return v;
}

// Clears each table to zero first and then writes the defaults that are not zero. It must run
// after present_ is set, because the depth test default depends on it.
void Device::ResetStates() {
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0);
    auto rs = [&](D3DRENDERSTATETYPE s, DWORD v) { renderStates_[s] = v; };
    // Depth testing starts on only if the device was given a depth surface to test against.
    rs(D3DRS_ZENABLE, present_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE);
    rs(D3DRS_FILLMODE, D3DFILL_SOLID);
    rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    rs(D3DRS_ZWRITEENABLE, 1);
    rs(D3DRS_SRCBLEND, D3DBLEND_ONE);
    rs(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    rs(D3DRS_CULLMODE, D3DCULL_CCW);
    rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    rs(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    rs(D3DRS_LIGHTING, 1);
    rs(D3DRS_COLORVERTEX, 1);
    rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    rs(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    for (int i = 0; i < kStages; ++i) {
        DWORD* s = stageStates_[i];
        std::fill(s, s + kStageStateCount, 0);
        // Only stage 0 starts active: it multiplies the texture by the current colour and takes
        // alpha from the texture. The other stages start disabled.
        s[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Stage i reads coordinate set i unless told otherwise.
        s[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(i);
        DWORD* p = samplerStates_[i];
        std::fill(p, p + kSamplerStateCount, 0);
        p[D3DSAMP_ADDRESSU] = p[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        // D3DSAMP_MIPFILTER keeps the zero from the fill, which is D3DTEXF_NONE, so mipmaps are
        // not used by default.
        p[D3DSAMP_MAGFILTER] = p[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    }
    view_ = projection_ = Identity();
    world_.fill(Identity());
    material_ = {};
    lights_.clear();
    enabledLights_.clear();
    fvf_ = 0;
}

// Checks the parameters, fills in the missing ones in the caller's record, and builds the new
// surfaces before it lets go of the old. A failure therefore leaves backBuffer_, autoDepth_ and
// present_ as they were, which Reset relies on to bind the old surfaces again. The caller's record
// may already have been changed by then.
HRESULT Device::MakeSwapChain(D3DPRESENT_PARAMETERS* pp) {
    if (!pp || !core_->Current()) return D3DERR_INVALIDCALL;
    WindowHandle hwnd = pp->hDeviceWindow ? pp->hDeviceWindow : creation_.hFocusWindow;
    SDL_Window* window = detail::SdlWindowOf(hwnd);
    // The GL context belongs to one window, so presenting to a different one is refused.
    if (!window || hwnd != core_->hwnd) return D3DERR_INVALIDCALL;
    if (pp->BackBufferCount > 3 || pp->MultiSampleType != D3DMULTISAMPLE_NONE ||
        pp->SwapEffect < D3DSWAPEFFECT_DISCARD || pp->SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    // A missing side is taken from the window: width 0 and height 480 in an 800 by 600 window
    // become 800 by 480. The minimum of 1 keeps a window without area from giving a zero size.
    if (pp->Windowed && (pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (!pp->BackBufferWidth) pp->BackBufferWidth = static_cast<UINT>(std::max(w, 1));
        if (!pp->BackBufferHeight) pp->BackBufferHeight = static_cast<UINT>(std::max(h, 1));
    }
    // Full screen gets no such default, so D3DFMT_UNKNOWN fails the format check below.
    if (pp->Windowed && pp->BackBufferFormat == D3DFMT_UNKNOWN)
        pp->BackBufferFormat = D3DFMT_X8R8G8B8;
    D3DFORMAT format = pp->BackBufferFormat;
    if (format != D3DFMT_R5G6B5 && format != D3DFMT_X1R5G5B5 && format != D3DFMT_X8R8G8B8 &&
        format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    UINT limit = static_cast<UINT>(core_->maxTargetSize);
    // Past the windowed defaults, a zero side can only come from a full-screen request, which has
    // to name its size.
    if (pp->BackBufferWidth == 0 || pp->BackBufferHeight == 0 || pp->BackBufferWidth > limit ||
        pp->BackBufferHeight > limit)
        return D3DERR_INVALIDCALL;
    if (pp->EnableAutoDepthStencil && !IsDepthFormat(pp->AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    // One surface is made whatever the count says; the number is only kept in the parameters.
    if (pp->BackBufferCount == 0) pp->BackBufferCount = 1;

    GlApi& gl = core_->gl;
    // GL keeps errors until they are read. Old ones are drained here so that the check after
    // creation reports only what creation did.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    Surface* back = Surface::Make(core_, Surface::Kind::BackBuffer, pp->BackBufferWidth,
                                  pp->BackBufferHeight, format, false);
    Surface* depth = nullptr;
    // A zero name means GL gave no storage. The depth surface is not tried once the colour texture
    // has failed.
    bool made = back->ColorTexture() != 0;
    if (made && pp->EnableAutoDepthStencil) {
        depth = Surface::Make(core_, Surface::Kind::DepthStencil, pp->BackBufferWidth,
                              pp->BackBufferHeight, pp->AutoDepthStencilFormat, false);
        made = depth->Renderbuffer() != 0;
    }
    // Drops the half-built set; the surfaces in use have not been touched yet.
    if (!made || gl.GetError() != GL_NO_ERROR) {
        back->Release();
        if (depth) depth->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The back buffer starts black, as a new device's does.
    gl.BindFramebuffer(GL_FRAMEBUFFER, core_->drawFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                            back->ColorTexture(), 0);
    // The scissor box and the write masks also limit glClear, so what the last draw left must be
    // undone before the new surfaces are cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (depth) {
        // and its depth surface at the far plane.
        GLenum point = depth->HasStencil() ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, depth->Renderbuffer());
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(1.0);
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        // StretchRect draws through the same framebuffer with other colour textures, so the depth
        // buffer must not stay attached to it.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, 0);
    }
    // GL can give a new texture the name of a deleted one. Forgetting the attached name makes
    // BindTarget attach the colour texture again even when the numbers are equal.
    attachedColor_ = attachedDepth_ = 0;

    if (backBuffer_) backBuffer_->Release();
    if (autoDepth_) autoDepth_->Release();
    backBuffer_ = back;
    autoDepth_ = depth;
    // Stored after the defaults are filled in, so present_ holds the real size and format.
    present_ = *pp;
    // Full screen is the desktop's: no mode switch, the picture is scaled.
    SDL_SetWindowFullscreen(window, pp->Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Zero swaps at once; 1 waits for the next vertical blank. The default interval and
    // D3DPRESENT_INTERVAL_ONE therefore act alike.
    SDL_GL_SetSwapInterval(pp->PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = caps_;
    return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    *parameters = creation_;
    return D3D_OK;
}

// Asks one of two driver extensions for free memory, and answers 0 when the driver has neither or
// the context can't be made current.
UINT Device::GetAvailableTextureMem() {
    Lock lock(core_->mutex);
    if (!core_->Current()) return 0;
    std::string extensions(reinterpret_cast<const char*>(core_->gl.GetString(GL_EXTENSIONS)));
    // The ATI query writes four values, so the array needs four places though only the first is
    // used.
    GLint kb[4] = {};
    if (extensions.find("GL_NVX_gpu_memory_info") != std::string::npos)
        core_->gl.GetIntegerv(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX, kb);
    else if (extensions.find("GL_ATI_meminfo") != std::string::npos)
        core_->gl.GetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, kb);
    // The drivers answer in kilobytes. The product is made in 64 bits and capped, since 6291456 KB
    // is 6442450944 bytes and would wrap in a UINT; it is reported as 0xFFFFFFFF.
    std::uint64_t bytes = static_cast<std::uint64_t>(std::max(kb[0], 0)) * 1024;
    return static_cast<UINT>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
}

// Ends an open scene and drops the bindings before anything else, even if the reset then fails.
// Textures, buffers and declarations have to be set again in either case.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
    Lock lock(core_->mutex);
    if (!core_->Current()) return D3DERR_INVALIDCALL;
    inScene_ = false;
    // Must come before the count below, as the device's own bindings would otherwise look like
    // outside references. One reference each remains for backBuffer_ and autoDepth_, so more than
    // one means a caller still holds the surface.
    ReleaseBindings();
    // As on Direct3D, every DEFAULT-pool object and every outside reference
    // to the back buffer or its depth surface must be gone first.
    bool held = core_->defaultPoolObjects > 0 || (backBuffer_ && backBuffer_->Refs() > 1) ||
                (autoDepth_ && autoDepth_->Refs() > 1);
    HRESULT hr = held ? D3DERR_INVALIDCALL : MakeSwapChain(parameters);
    // The device counts as lost until a later Reset succeeds, and Present says so. The old
    // surfaces are bound again and the recorded states stay, since ResetStates runs only on
    // success.
    if (Failed(hr)) {
        lost_ = true;
        BindDefaultTargets();
        return hr;
    }
    lost_ = false;
    ResetStates();
    BindDefaultTargets();
    return D3D_OK;
}

// Copies the back buffer into the window and swaps. The source and destination rectangles, the
// window override and the dirty region are ignored.
HRESULT Device::Present(const RECT*, const RECT*, WindowHandle, const void*) {
    Lock lock(core_->mutex);
    if (lost_) return D3DERR_DEVICELOST;
    if (!core_->Current() || !backBuffer_) return D3DERR_INVALIDCALL;
    SDL_Window* window = detail::SdlWindowOf(core_->hwnd);
    if (!window) return D3DERR_DEVICELOST;
    GlApi& gl = core_->gl;
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &ww, &wh);
    const int bw = static_cast<int>(backBuffer_->desc().Width);
    const int bh = static_cast<int>(backBuffer_->desc().Height);
    // Letterboxed: the whole picture at the largest size that fits.
    int dw = ww, dh = wh;
    // Compares the two aspect ratios by cross-multiplying in 64 bits, without fractions or
    // overflow. For 640 by 480 in a 1920 by 1080 window, 921600 is more than 691200, so the height
    // is filled, dw becomes 1440 and dx 240.
    if (static_cast<long long>(ww) * bh > static_cast<long long>(wh) * bw)
        dw = static_cast<int>(static_cast<long long>(wh) * bw / bh);
    else
        dh = static_cast<int>(static_cast<long long>(ww) * bh / bw);
    int dx = (ww - dw) / 2, dy = (wh - dh) / 2;
    // The same rectangle in window units, so that the mouse is told in
    // back-buffer pixels.
    int cw = 0, ch = 0;
    // The drawable size is in pixels and the window size in window units, which differ on
    // high-density displays. With a drawable 1920 wide and a window 960 wide, dx of 240 becomes
    // 120.
    SDL_GetWindowSize(window, &cw, &ch);
    // Guards the divisions below; a window without area keeps the last area it was given.
    if (ww > 0 && wh > 0)
        detail::SetPresentedArea(core_->hwnd, bw, bh, dx * cw / ww, dy * ch / wh, dw * cw / ww,
                                 dh * ch / wh);

    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->readFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                            backBuffer_->ColorTexture(), 0);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.DrawBuffer(GL_BACK);
    // The whole window is cleared to black first, which gives the bars beside the picture. A
    // leftover scissor box would cut both this clear and the blit.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Rows are kept top-down; the window's are bottom-up.
    gl.BlitFramebuffer(0, 0, bw, bh, dx, dy + dh, dx + dw, dy, GL_COLOR_BUFFER_BIT,
                       dw == bw && dh == bh ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    attachedColor_ = attachedDepth_ = 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL holds an error until it is read, so this can also report one left by an earlier call.
    return gl.GetError() == GL_NO_ERROR ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

HRESULT Device::EvictManagedResources() {
    // The context outlives resets, so managed textures keep their GL side.
    return D3D_OK;
}

// There is one swap chain with one reachable buffer, so other indices are refused. The caller owns
// the added reference and must release it before Reset can succeed.
HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
    Lock lock(core_->mutex);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !backBuffer_)
        return D3DERR_INVALIDCALL;
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return D3D_OK;
}

// --- Resources -----------------------------------------------------------

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Lock lock(core_->mutex);
    const bool target = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Render targets and plain textures have separate format tables; which compressed formats a
    // plain texture may use depends on the driver's S3TC support.
    const FormatInfo* info = target ? TargetFormat(format) : TextureFormat(format, core_->s3tc);
    if (!info || sharedHandle || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight || (usage & ~(D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)))
        return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
    if (target && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    // Block formats store 4 by 4 texels, so both sides must be multiples of 4. The OR tests them
    // together: 64 | 30 is 94, whose low two bits are 2, so 64 by 30 is refused.
    if (info->blockBytes && ((width | height) & 3)) return D3DERR_INVALIDCALL;
    *texture = new Texture(core_, *info, width, height, levels, usage, pool);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, void* sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // Arguments are checked before the lock is taken, as they need no shared state. The pool
    // comparison refuses D3DPOOL_SCRATCH.
    if (length == 0 || sharedHandle || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // The limit is 64 MB, or 67108864 bytes; a buffer of exactly that length is still allowed.
    if (length > kMaxBufferBytes) return D3DERR_OUTOFVIDEOMEMORY;
    Lock lock(core_->mutex);
    *buffer = new VertexBuffer(core_, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, void* sharedHandle) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The index format decides how the bytes are read later, so only the 16-bit and 32-bit ones
    // pass.
    if (length == 0 || sharedHandle || pool > D3DPOOL_SYSTEMMEM ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (length > kMaxBufferBytes) return D3DERR_OUTOFVIDEOMEMORY;
    Lock lock(core_->mutex);
    *buffer = new IndexBuffer(core_, length, usage, format, pool);
    return D3D_OK;
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                   D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL lockable,
                                   IDirect3DSurface9** surface, void* sharedHandle) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    Lock lock(core_->mutex);
    UINT limit = static_cast<UINT>(core_->maxTargetSize);
    // Bad arguments are refused before the lockable test, so a lockable request with a wrong size
    // answers D3DERR_INVALIDCALL and not D3DERR_NOTAVAILABLE.
    if (!TargetFormat(format) || sharedHandle || multiSample != D3DMULTISAMPLE_NONE || width == 0 ||
        height == 0 || width > limit || height > limit)
        return D3DERR_INVALIDCALL;
    // Targets live in GL only: there is no lockable kind.
    if (lockable) return D3DERR_NOTAVAILABLE;
    *surface = Surface::Make(core_, Surface::Kind::RenderTarget, width, height, format, true);
    return D3D_OK;
}

// Works like CreateRenderTarget but for depth formats. The quality and discard arguments are
// ignored.
HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL,
                                          IDirect3DSurface9** surface, void* sharedHandle) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    Lock lock(core_->mutex);
    UINT limit = static_cast<UINT>(core_->maxTargetSize);
    if (!IsDepthFormat(format) || sharedHandle || multiSample != D3DMULTISAMPLE_NONE ||
        width == 0 || height == 0 || width > limit || height > limit)
        return D3DERR_INVALIDCALL;
    *surface = Surface::Make(core_, Surface::Kind::DepthStencil, width, height, format, true);
    return D3D_OK;
}

// Copies and scales between colour surfaces. The source may be any colour surface with a GL
// texture, while the destination has to be a target.
HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                            IDirect3DSurface9* dest, const RECT* destRect,
                            D3DTEXTUREFILTERTYPE filter) {
    Lock lock(core_->mutex);
    // A surface can't be copied onto itself: GL leaves the result undefined when the read and
    // drawn areas overlap.
    if (!source || !dest || source == dest || !core_->Current()) return D3DERR_INVALIDCALL;
    auto* src = static_cast<Surface*>(source);
    auto* dst = static_cast<Surface*>(dest);
    if (src->IsDepth() || dst->IsDepth() || !dst->IsTarget()) return D3DERR_INVALIDCALL;
    auto rectOf = [](const RECT* r, const Surface* s) {
        return r ? *r
                 : RECT{0, 0, static_cast<LONG>(s->desc().Width),
                        static_cast<LONG>(s->desc().Height)};
    };
    // Right and bottom are exclusive, so they may equal the surface's width and height. Empty and
    // reversed rectangles fail, which also rules out mirrored copies.
    auto inside = [](const RECT& r, const Surface* s) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
               r.right <= static_cast<LONG>(s->desc().Width) &&
               r.bottom <= static_cast<LONG>(s->desc().Height);
    };
    RECT sr = rectOf(sourceRect, src), dr = rectOf(destRect, dst);
    if (!inside(sr, src) || !inside(dr, dst)) return D3DERR_INVALIDCALL;
    GLuint from = src->ColorTexture(), to = dst->ColorTexture();
    if (!from || !to) return D3DERR_INVALIDCALL;
    GlApi& gl = core_->gl;
    // A blit reads one framebuffer binding and draws to the other, hence the two scratch
    // framebuffers. Neither is the one BindTarget uses.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->readFbo);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, core_->drawFbo);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, to, 0);
    gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    gl.Disable(GL_SCISSOR_TEST);
    // Surfaces share the same top-down row order, so no flip is needed, unlike in Present. Any
    // filter but linear becomes nearest.
    gl.BlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                       GL_COLOR_BUFFER_BIT, filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    attachedColor_ = attachedDepth_ = 0;
    return gl.GetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

// Only target 0 exists, and null is refused, so a bound target can be replaced but not removed
// through this call.
HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    Lock lock(core_->mutex);
    auto* s = static_cast<Surface*>(surface);
    if (index != 0 || !s || !s->IsTarget()) return D3DERR_INVALIDCALL;
    Hold(target_, s);
    // As on Direct3D, the viewport becomes the whole new target.
    viewport_ = WholeTarget();
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    Lock lock(core_->mutex);
    if (!surface || index != 0) return D3DERR_INVALIDCALL;
    *surface = target_;
    if (!target_) return D3DERR_NOTFOUND;
    target_->AddRef();
    return D3D_OK;
}

// Null turns depth off. The size isn't compared with the target here, as either may still change;
// BindTarget does it at the time of use.
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    Lock lock(core_->mutex);
    auto* s = static_cast<Surface*>(surface);
    if (s && !s->IsDepth()) return D3DERR_INVALIDCALL;
    Hold(depth_, s);
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    Lock lock(core_->mutex);
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = depth_;
    if (!depth_) return D3DERR_NOTFOUND;
    depth_->AddRef();
    return D3D_OK;
}

// Makes the current target and depth surface the GL framebuffer, and returns false if there is no
// usable target. The attached names are remembered, so unchanged surfaces cost no new attachment.
// It also updates depthAttached_ and attachedStencil_, which are only meaningful to a caller after
// this has run.
bool Device::BindTarget() {
    if (!core_->Current() || !target_) return false;
    GlApi& gl = core_->gl;
    GLuint color = target_->ColorTexture();
    if (!color) return false;
    const D3DSURFACE_DESC& t = target_->desc();
    // A depth surface smaller than the target is left out, so the target
    // is still drawn whole.
    GLuint depth = 0;
    bool stencil = false;
    if (depth_ && depth_->desc().Width >= t.Width && depth_->desc().Height >= t.Height) {
        depth = depth_->Renderbuffer();
        stencil = depth_->HasStencil();
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, core_->targetFbo);
    if (color != attachedColor_) {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        attachedColor_ = color;
    }
    if (depth != attachedDepth_ || stencil != attachedStencil_) {
        // Both points are emptied first. Going from a depth-stencil buffer to one with depth alone
        // would otherwise leave the old buffer on the stencil point.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (depth)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER,
                                       stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                       GL_RENDERBUFFER, depth);
        attachedDepth_ = depth;
        attachedStencil_ = stencil;
    }
    depthAttached_ = depth != 0;
    gl.DrawBuffer(GL_COLOR_ATTACHMENT0);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Only tracks the pairing of calls: scenes can't be nested, and no GL work happens here.
HRESULT Device::BeginScene() {
    Lock lock(core_->mutex);
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    Lock lock(core_->mutex);
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// Clears the chosen buffers inside the viewport. The request is checked in full before the first
// GL clear, so a refused call changes no pixels.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
    Lock lock(core_->mutex);
    if ((count && !rects) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if (!BindTarget()) return D3DERR_INVALIDCALL;
    // BindTarget has just set this flag. It is false when no depth surface is bound and also when
    // the bound one was too small to attach.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthAttached_)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !attachedStencil_) return D3DERR_INVALIDCALL;
    GlApi& gl = core_->gl;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is packed as 0xAARRGGBB: 0x80FF4000 gives red 1, green 64/255, blue 0 and
        // alpha 128/255.
        gl.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                      (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        // GL applies the depth write mask to clears as well, so with depth writing off the clear
        // would do nothing.
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(std::clamp(z, 0.0f, 1.0f));
    }
    if (flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        gl.StencilMask(0xFFFFFFFFu);
        gl.ClearStencil(static_cast<GLint>(stencil));
    }
    // Every clear stays inside the viewport; no rectangles is all of it.
    const LONG vx0 = static_cast<LONG>(viewport_.X), vy0 = static_cast<LONG>(viewport_.Y);
    const LONG vx1 = vx0 + static_cast<LONG>(viewport_.Width);
    const LONG vy1 = vy0 + static_cast<LONG>(viewport_.Height);
    const D3DRECT whole{vx0, vy0, vx1, vy1};
    gl.Enable(GL_SCISSOR_TEST);
    // Runs once for a count of zero, using the whole viewport as the rectangle.
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i) {
        const D3DRECT& r = count ? rects[i] : whole;
        // Cuts the rectangle to the viewport. With a viewport from 100 to 300 on both axes, a
        // rectangle from 0 to 150 becomes 100 to 150, a scissor box of 50 by 50. No row flip is
        // needed, as targets are kept top-down.
        LONG x0 = std::max(r.x1, vx0), y0 = std::max(r.y1, vy0);
        LONG x1 = std::min(r.x2, vx1), y1 = std::min(r.y2, vy1);
        // Nothing is left inside the viewport. A negative size would also be an error to
        // glScissor.
        if (x0 >= x1 || y0 >= y1) continue;
        gl.Scissor(x0, y0, x1 - x0, y1 - y0);
        gl.Clear(mask);
    }
    return D3D_OK;
}

// --- States --------------------------------------------------------------

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Lock lock(core_->mutex);
    if (!matrix) return D3DERR_INVALIDCALL;
    // View and projection have single slots; states 256 to 511 select one of 256 world matrices.
    // Other states, texture matrices among them, are refused.
    if (state == D3DTS_VIEW)
        view_ = *matrix;
    else if (state == D3DTS_PROJECTION)
        projection_ = *matrix;
    else if (state >= D3DTS_WORLD && state < D3DTS_WORLD + 256)
        world_[state - D3DTS_WORLD] = *matrix;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
    Lock lock(core_->mutex);
    if (!matrix) return D3DERR_INVALIDCALL;
    if (state == D3DTS_VIEW)
        *matrix = view_;
    else if (state == D3DTS_PROJECTION)
        *matrix = projection_;
    else if (state >= D3DTS_WORLD && state < D3DTS_WORLD + 256)
        *matrix = world_[state - D3DTS_WORLD];
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Reads, multiplies and stores through the two methods above, which lock again; the mutex must be
// recursive for that. Holding it throughout keeps another thread from changing the matrix in
// between. The given matrix comes first in the product.
HRESULT Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Lock lock(core_->mutex);
    D3DMATRIX current;
    if (!matrix || Failed(GetTransform(state, &current))) return D3DERR_INVALIDCALL;
    D3DMATRIX product = Multiply(*matrix, current);
    return SetTransform(state, &product);
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    Lock lock(core_->mutex);
    if (!viewport || !target_) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& t = target_->desc();
    // The offset is checked first and then subtracted from the target's size, so nothing wraps: X
    // of 10 plus Width of 0xFFFFFFFF would add up to 9 and seem to fit. The negated depth tests
    // also refuse NaN.
    if (viewport->Width == 0 || viewport->Height == 0 || viewport->X > t.Width ||
        viewport->Y > t.Height || viewport->Width > t.Width - viewport->X ||
        viewport->Height > t.Height - viewport->Y || !(viewport->MinZ >= 0.0f) ||
        !(viewport->MaxZ <= 1.0f) || viewport->MinZ > viewport->MaxZ)
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    Lock lock(core_->mutex);
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    Lock lock(core_->mutex);
    if (!material) return D3DERR_INVALIDCALL;
    material_ = *material;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    Lock lock(core_->mutex);
    if (!material) return D3DERR_INVALIDCALL;
    *material = material_;
    return D3D_OK;
}

// Indices may be sparse and as large as the caller likes, since lights live in a map. Defining a
// light does not enable it.
HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    Lock lock(core_->mutex);
    if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    lights_[index] = *light;
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    Lock lock(core_->mutex);
    auto it = lights_.find(index);
    if (!light || it == lights_.end()) return D3DERR_INVALIDCALL;
    *light = it->second;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    Lock lock(core_->mutex);
    // Enabling a light never set defines Direct3D's default light.
    if (!lights_.count(index)) {
        // This also runs when an undefined light is disabled, so GetLight finds it afterwards. It
        // is a white directional light along +Z.
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 0};
        l.Direction = {0, 0, 1};
        lights_[index] = l;
    }
    // The number of enabled lights is not held to MaxActiveLights here.
    if (enable)
        enabledLights_.insert(index);
    else
        enabledLights_.erase(index);
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    Lock lock(core_->mutex);
    // The state is unsigned, so this one comparison keeps the index in range. Values are stored as
    // given, without a check.
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    Lock lock(core_->mutex);
    if (!value || state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DTexture9* texture) {
    Lock lock(core_->mutex);
    if (stage >= kStages) return D3DERR_INVALIDCALL;
    // The stage keeps its own reference, so the caller may release the texture while it is bound.
    // Null unbinds it.
    Hold(textures_[stage], static_cast<Texture*>(texture));
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    Lock lock(core_->mutex);
    if (!value || stage >= kStages || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Lock lock(core_->mutex);
    // The limit is kStages and not the number of units the driver has, so states for an
    // unsupported stage are stored too.
    if (stage >= kStages || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    Lock lock(core_->mutex);
    // Samplers are numbered like stages, with one row of sampler states for each.
    if (sampler >= kStages || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return D3D_OK;
}

// --- Vertex input and shaders ----------------------------------------------

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    if (!elements) return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> list;
    // Copies elements up to the end mark, which is left out of the list. Sixty-four elements
    // followed by the mark are accepted; a further element at index 64 is refused, which bounds
    // the read when the mark is missing.
    for (int i = 0; elements[i].Stream != 0xFF; ++i) {
        if (i >= 64) return D3DERR_INVALIDCALL;
        list.push_back(elements[i]);
    }
    *declaration = new VertexDeclaration(std::move(list));
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    Lock lock(core_->mutex);
    Hold(declaration_, static_cast<VertexDeclaration*>(declaration));
    // A declaration and a vertex format code replace each other, so setting one clears the other.
    // A null declaration leaves the code in force.
    if (declaration) fvf_ = 0;
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    Lock lock(core_->mutex);
    // Zero skips the parser and simply means no format code. A code that can't be parsed is
    // refused before any state changes.
    if (fvf && !ParseFvf(fvf).valid) return D3DERR_INVALIDCALL;
    fvf_ = fvf;
    Hold<VertexDeclaration>(declaration_, nullptr);
    return D3D_OK;
}

// The device has no shader model: code is refused, as a card without
// shaders refuses it; only the fixed-function path (null) is set.
HRESULT Device::CreateVertexShader(const DWORD*, IDirect3DVertexShader9** shader) {
    if (shader) *shader = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::SetVertexShader(IDirect3DVertexShader9* shader) {
    return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

// Constants are accepted and dropped, since no shader can read them; only a null pointer is an
// error.
HRESULT Device::SetVertexShaderConstantF(UINT, const float* data, UINT) {
    return data ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::CreatePixelShader(const DWORD*, IDirect3DPixelShader9** shader) {
    if (shader) *shader = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* shader) {
    return shader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT Device::SetPixelShaderConstantF(UINT, const float* data, UINT) {
    return data ? D3D_OK : D3DERR_INVALIDCALL;
}

// Vertices come from stream 0 alone. Offset and stride are kept as given and not compared with the
// buffer's length, and a null buffer unbinds the stream.
HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride) {
    Lock lock(core_->mutex);
    if (stream != 0) return D3DERR_INVALIDCALL;
    Hold(stream_, static_cast<VertexBuffer*>(buffer));
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
    Lock lock(core_->mutex);
    Hold(indices_, static_cast<IndexBuffer*>(buffer));
    return D3D_OK;
}

}  // namespace platform::d3d9
