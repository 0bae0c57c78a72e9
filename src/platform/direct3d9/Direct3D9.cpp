/*
 * Probes the default display and the OpenGL driver, and answers Direct3D 9 adapter queries from
 * what it found. Direct3DCreate9 fills an AdapterInfo through ReadAdapter and ReadDisplayModes and
 * moves it into a Direct3D object, whose queries then read that snapshot without touching GL.
 * CreateDevice validates its arguments and hands the snapshot to CreateDeviceObject, which builds
 * a new GL context on the caller's window, prepares the shared Core and wraps it in a Device.
 * RegisterDirect3D9Module exposes the entry point by name to the module loader.
 */
#include "platform/direct3d9/Direct3D9.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/direct3d9/D3D9Objects.h"
#include "platform/direct3d9/Device.h"
#include "platform/system/Module.h"
#include "platform/window/WindowSystem.h"

namespace platform {
namespace d3d9 {
namespace {

// Matches whole names in the space-separated extension list. A search for GL_EXT_texture first
// hits the start of GL_EXT_texture3D, where the next character is '3', so the hit is rejected and
// the search resumes one character on. Needs a current context.
bool HasExtension(const GlApi& gl, const char* name) {
    const char* all = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Framebuffer objects are what the device draws into.
bool HasFramebuffers(const GlApi& gl) {
    const char* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // atoi stops at the first dot, so "3.3.0" gives 3 and passes, while "2.1" gives 2 and depends
    // on the extension. Framebuffer objects are core from OpenGL 3.0.
    return (version && std::atoi(version) >= 3) || HasExtension(gl, "GL_ARB_framebuffer_object");
}

SDL_GLContext MakeCompatibilityContext(SDL_Window* window) {
    // SDL reads this attribute when it creates a context, so it must be set first. The
    // compatibility profile also keeps the single GL_EXTENSIONS string that HasExtension searches;
    // a core profile rejects that query.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    return SDL_GL_CreateContext(window);
}

// A target must fit every one of these limits, so the smallest wins: 16384, 16384 and a viewport
// of 16384 by 8192 give 8192.
GLint TargetLimit(const GlApi& gl) {
    GLint texture = 0, renderbuffer = 0, viewport[2] = {};
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    gl.GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

// The display's sizes, or the desktop's when none has a size.
void ReadDisplayModes(AdapterInfo& info) {
    SDL_DisplayMode desktop{};
    // The refresh rate is clamped at 0 because a negative value would wrap to a huge UINT.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        info.desktop = {static_cast<UINT>(desktop.w), static_cast<UINT>(desktop.h),
                        static_cast<UINT>(std::max(desktop.refresh_rate, 0)), D3DFMT_X8R8G8B8};
    // SDL answers a negative count on failure; the loop then does nothing and the desktop fallback
    // below applies.
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        D3DDISPLAYMODE mode{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                            static_cast<UINT>(std::max(m.refresh_rate, 0)), D3DFMT_UNKNOWN};
        // SDL can list one size and rate once per pixel format. The format is dropped here, so
        // 1920x1080 at 60 Hz in two formats becomes one entry, while 60 Hz and 75 Hz stay
        // separate.
        bool seen = std::any_of(info.modes.begin(), info.modes.end(), [&](const D3DDISPLAYMODE& o) {
            return o.Width == mode.Width && o.Height == mode.Height &&
                   o.RefreshRate == mode.RefreshRate;
        });
        if (!seen) info.modes.push_back(mode);
    }
    if (info.modes.empty() && info.desktop.Width > 0 && info.desktop.Height > 0)
        info.modes.push_back(
            {info.desktop.Width, info.desktop.Height, info.desktop.RefreshRate, D3DFMT_UNKNOWN});
}

// Reads the adapter's strings and limits on a hidden window of its own.
bool ReadAdapter(AdapterInfo& info) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return false;
    // Saved before the new context is made, since SDL makes a context current as it creates it.
    // The caller's binding is put back at the end, on success and failure alike.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = MakeCompatibilityContext(window);
    bool ok = false;
    if (context && SDL_GL_MakeCurrent(window, context) == 0) {
        GlApi gl;
        if (gl.Load() && HasFramebuffers(gl)) {
            // GetString may answer null, from which a std::string must not be built, so null
            // becomes empty text.
            auto text = [&](GLenum name) {
                const char* s = reinterpret_cast<const char*>(gl.GetString(name));
                return std::string(s ? s : "");
            };
            info.version = text(GL_VERSION);
            info.renderer = text(GL_RENDERER);
            info.vendor = text(GL_VENDOR);
            gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &info.maxTextureSize);
            info.maxTargetSize = TargetLimit(gl);
            info.s3tc = HasExtension(gl, "GL_EXT_texture_compression_s3tc");
            ok = info.maxTextureSize > 0 && info.maxTargetSize > 0;
        }
    }
    // The probe context is unbound before it is deleted, and deleted before its window goes.
    SDL_GL_MakeCurrent(previousWindow, previous);
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return ok;
}

bool IsDisplayFormat(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5; }

// Only adapter 0 exists, and info_ doesn't change after construction.
class Direct3D final : public RefCounted<IDirect3D9> {
public:
    explicit Direct3D(AdapterInfo info) : info_(std::move(info)) {}

    // The display's sizes, in both display formats the layer offers.
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
        if (adapter != 0 || !IsDisplayFormat(format)) return 0;
        return static_cast<UINT>(info_.modes.size());
    }
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                             D3DDISPLAYMODE* out) override {
        if (!out || adapter != 0 || !IsDisplayFormat(format) || mode >= info_.modes.size())
            return D3DERR_INVALIDCALL;
        *out = info_.modes[mode];
        // Stored modes carry D3DFMT_UNKNOWN, so the copy is stamped with the format asked for; one
        // list serves both display formats.
        out->Format = format;
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
        if (!out || adapter != 0) return D3DERR_INVALIDCALL;
        *out = info_.desktop;
        return D3D_OK;
    }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* out) override {
        if (!out || adapter != 0) return D3DERR_INVALIDCALL;
        // Clearing first leaves the fields not written below at zero. snprintf cuts long driver
        // strings to the field and still terminates them.
        std::memset(out, 0, sizeof *out);
        std::snprintf(out->Driver, sizeof out->Driver, "%s", info_.version.c_str());
        std::snprintf(out->Description, sizeof out->Description, "%s", info_.renderer.c_str());
        std::snprintf(out->DeviceName, sizeof out->DeviceName, "%s", "DISPLAY1");
        return D3D_OK;
    }
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resource, D3DFORMAT format) override {
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat))
            return D3DERR_INVALIDCALL;
        // Depth usage is tested before render-target usage, so a request with both bits is judged
        // as depth. Resource types that match no branch stay false and answer D3DERR_NOTAVAILABLE,
        // while a bad adapter, device type or display format is D3DERR_INVALIDCALL.
        bool ok = false;
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            ok = resource == D3DRTYPE_SURFACE && IsDepthFormat(format);
        else if (usage & D3DUSAGE_RENDERTARGET)
            ok = (resource == D3DRTYPE_SURFACE || resource == D3DRTYPE_TEXTURE) &&
                 TargetFormat(format);
        else if (resource == D3DRTYPE_TEXTURE)
            ok = TextureFormat(format, info_.s3tc) != nullptr;
        else if (resource == D3DRTYPE_SURFACE)
            ok = TargetFormat(format) != nullptr;
        return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, WindowHandle focus, DWORD flags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        // The out pointer is cleared before the other checks, so a later failure leaves the caller
        // with null.
        if (!device) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || !parameters) return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
        return CreateDeviceObject(info_, focus, flags, parameters, device);
    }

private:
    AdapterInfo info_;
};

}  // namespace

HRESULT CreateDeviceObject(const AdapterInfo& adapter, WindowHandle focus, DWORD flags,
                           D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    // Exactly one vertex-processing flag must be set: none, or two together, equals none of the
    // three values and is refused.
    const DWORD processing =
        flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                 D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    // The presentation window takes precedence; the focus window serves only when none is given.
    WindowHandle hwnd = parameters->hDeviceWindow ? parameters->hDeviceWindow : focus;
    SDL_Window* window = detail::SdlWindowOf(hwnd);
    if (!window) return D3DERR_INVALIDCALL;
    // SDL can make a GL context only on a window created with the OpenGL flag.
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return D3DERR_NOTAVAILABLE;

    auto core = std::make_shared<Core>();
    core->context = MakeCompatibilityContext(window);
    if (!core->context) return D3DERR_NOTAVAILABLE;
    if (SDL_GL_MakeCurrent(window, core->context) != 0 || !core->gl.Load() ||
        !HasFramebuffers(core->gl)) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(core->context);
        return D3DERR_NOTAVAILABLE;
    }
    core->hwnd = hwnd;
    // Records the creating thread, on which the context is now current, as the one for GL work.
    core->glThread = std::this_thread::get_id();
    core->alive = true;
    GlApi& gl = core->gl;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &core->maxTextureSize);
    core->maxTargetSize = TargetLimit(gl);
    // Both the probe and this context must report the extension, so the device doesn't claim
    // compressed formats that CheckDeviceFormat denied.
    core->s3tc = adapter.s3tc && HasExtension(gl, "GL_EXT_texture_compression_s3tc");
    GLuint fbos[3];
    gl.GenFramebuffers(3, fbos);
    core->targetFbo = fbos[0], core->readFbo = fbos[1], core->drawFbo = fbos[2];
    // Rows are read and written without padding. With GL's default alignment of 4, a row of three
    // 16-bit pixels would be taken as 8 bytes instead of 6.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint32_t white = 0xFFFFFFFFu;
    gl.GenTextures(1, &core->whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, core->whiteTexture);
    // With one level and a maximum level of 0 the texture is complete without mipmaps. Its bytes
    // are all 0xFF, so channel order has no effect.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);

    auto* d = new Device(core, adapter, flags, focus);
    // The device reaches the caller only once Init succeeds; on failure the reference held here is
    // released and Init's own code is passed on.
    HRESULT hr = d->Init(parameters);
    if (Failed(hr)) {
        d->Release();
        return hr;
    }
    *device = d;
    return D3D_OK;
}

}  // namespace d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    // SDL's video side must be running before ReadAdapter can open its hidden window or
    // ReadDisplayModes can query the display.
    if (!detail::EnsureVideo() || !detail::OpenGLAvailable()) return nullptr;
    d3d9::AdapterInfo info;
    if (!d3d9::ReadAdapter(info)) return nullptr;
    d3d9::ReadDisplayModes(info);
    return new d3d9::Direct3D(std::move(info));
}

void RegisterDirect3D9Module() {
    if (!detail::EnsureVideo() || !detail::OpenGLAvailable()) return;
    // The flag is reached only after the checks above pass, so a call made before OpenGL is
    // available doesn't use up the one registration, and a later call can still perform it.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterBuiltinModule("D3D9.dll",
                              {{"Direct3DCreate9", reinterpret_cast<void*>(&Direct3DCreate9)}});
    });
}

}  // namespace platform
