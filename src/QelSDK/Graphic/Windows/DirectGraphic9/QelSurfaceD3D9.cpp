/*
 * Holds one Direct3D surface together with a cached copy of its description, from which size and
 * format are answered. Surfaces come in by three routes: Create makes one, while the second
 * constructor and Attach take over a caller's reference, and Assign adds its own. Every change of
 * surface has to refresh or clear the description, or the getters would answer for the previous
 * one. The re-creatable flag guards Create and Release, but not Drop, Attach or Assign.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelSurfaceD3D9.h"

#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/DirectGraphic9Macro.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

namespace QelSDK {

CSurfaceD3D9::CSurfaceD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

CSurfaceD3D9::CSurfaceD3D9(CVideoCardDriverD3D9* driver, platform::IDirect3DSurface9* surface,
                           bool recreatable)
    : surface_(surface), recreatable_(recreatable), driver_(driver) {
    // Only the pair of no surface and not re-creatable is reported, as such an object could not
    // fill itself through Create; an empty re-creatable one is normal.
    AssertReport(QEL_HERE, !surface && !recreatable, SJIS("そんな組み合わせはありません"));
    ReadDesc();
}

void CSurfaceD3D9::ReadDesc() {
    desc_ = {};
    // With no surface, or when GetDesc fails, the description stays zeroed, so width and height
    // read as 0.
    if (surface_ && platform::Failed(surface_->GetDesc(&desc_))) desc_ = {};
}

int CSurfaceD3D9::GetWidth() const {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    return static_cast<int>(desc_.Width);
}

int CSurfaceD3D9::GetHeight() const {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    return static_cast<int>(desc_.Height);
}

PIXELFORMAT CSurfaceD3D9::GetFormat() const {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    return surface_ ? ToPixelFormat(desc_.Format) : PF_NONE;
}

int CSurfaceD3D9::Create(int width, int height, PIXELFORMAT format) {
    AssertReport(QEL_HERE, !recreatable_, SJIS("再構築できないサーフェスです"));
    if (!recreatable_) return 2;
    // The old surface goes before the arguments are checked, so a refused size leaves this object
    // empty. A surface that is not re-creatable returned above and keeps what it holds.
    surface_.Release();
    desc_ = {};
    if (!driver_->m_pDevice || width <= 0 || height <= 0) return 2;
    platform::D3DFORMAT d3dFormat = ToD3DFormat(format);
    const auto w = static_cast<platform::UINT>(width), h = static_cast<platform::UINT>(height);
    // Direct3D 9 makes depth surfaces through a call of their own; a depth format would be refused
    // as a render target.
    if (format == PF_D16 || format == PF_D24X8 || format == PF_D24S8) {
        if (platform::Failed(driver_->m_pDevice->CreateDepthStencilSurface(
                w, h, d3dFormat, platform::D3DMULTISAMPLE_NONE, 0, 0,
                surface_.ReleaseAndGetAddressOf(), nullptr)))
            return 1;
    } else if (platform::Failed(driver_->m_pDevice->CreateRenderTarget(
                   w, h, d3dFormat, platform::D3DMULTISAMPLE_NONE, 0, 0,
                   surface_.ReleaseAndGetAddressOf(), nullptr))) {
        return 2;
    }
    if (!surface_ || platform::Failed(surface_->GetDesc(&desc_))) return 3;
    return 0;
}

void CSurfaceD3D9::Release() {
    AssertReport(QEL_HERE, !recreatable_, SJIS("再構築できないサーフェスです"));
    if (!recreatable_) return;
    Drop();
}

void CSurfaceD3D9::Drop() {
    surface_.Release();
    desc_ = {};
}

int CSurfaceD3D9::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    if (!surface_) return 1;
    platform::D3DLOCKED_RECT locked{};
    if (platform::Failed(surface_->LockRect(&locked, nullptr, 0))) return 1;
    // The pixel pointer is valid only until Unlock. Rows are locked.Pitch bytes apart, which can
    // be more than width times pixel size, so rows must be stepped by the pitch.
    info = std::make_shared<ISurfaceBufferInfoNormal>(
        static_cast<std::uint8_t*>(locked.pBits), nullptr, static_cast<int>(desc_.Width),
        static_cast<int>(desc_.Height), ToPixelFormat(desc_.Format), locked.Pitch);
    return 0;
}

int CSurfaceD3D9::Unlock() {
    AssertReport(QEL_HERE, !surface_, SJIS("まだ作成されていません"));
    if (!surface_) return 1;
    return platform::Failed(surface_->UnlockRect()) ? 1 : 0;
}

void CSurfaceD3D9::Attach(platform::IDirect3DSurface9* surface) {
    AssertReport(QEL_HERE, !surface, SJIS("すでに作成されているサーフェスを設定してください"));
    if (!surface) return;
    // Handing in the surface already held would leave one reference too many, so the extra one is
    // given back instead of stored.
    if (surface == surface_.get())
        surface->Release();  // the reference given is one more of the same surface
    else
        surface_ = surface;
    ReadDesc();
}

void CSurfaceD3D9::Assign(platform::IDirect3DSurface9* surface) {
    if (surface != surface_.get()) {
        // Storing a raw pointer takes over a reference, so one is added first and the caller keeps
        // its own. A null surface is allowed and empties this object.
        if (surface) surface->AddRef();
        surface_ = surface;
    }
    // Runs even for the same surface; after a null it clears the description.
    ReadDesc();
}

}  // namespace QelSDK
