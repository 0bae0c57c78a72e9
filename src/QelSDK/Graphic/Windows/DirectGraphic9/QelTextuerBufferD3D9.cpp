/*
 * Creates a texture with sides rounded to powers of two and gives out its mip levels as surface
 * objects. Create rounds the sides, picks usage and pool from the render target flag, and tries a
 * second, square size when the first is refused. The getters describe level 0 of the texture
 * really made, so their size can be larger than the one asked for.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelTextuerBufferD3D9.h"

#include <algorithm>

#include "QelSDK/Graphic/Windows/DirectGraphic9/DirectGraphic9Macro.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelSurfaceD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

namespace QelSDK {

int CTextuerBufferD3D9::RoundTextuerSize(int n) {
    // Doubles from 16 until n fits: 100 gives 128, 128 stays 128, and zero or a negative n gives
    // 16.
    for (int side = 16; side <= 4096; side *= 2)
        if (side >= n) return side;
    AssertReport(QEL_HERE, true, SJIS("テクスチャが大きすぎます"));
    // Sizes over 4096 go on unrounded, which leaves it to the device to accept or refuse them.
    return n;
}

std::uint32_t CTextuerBufferD3D9::GetWidth() {
    AssertReport(QEL_HERE, !texture_, SJIS("まだ作成されていません"));
    return desc_.Width;
}

std::uint32_t CTextuerBufferD3D9::GetHeight() {
    AssertReport(QEL_HERE, !texture_, SJIS("まだ作成されていません"));
    return desc_.Height;
}

PIXELFORMAT CTextuerBufferD3D9::GetFormat() {
    AssertReport(QEL_HERE, !texture_, SJIS("まだ作成されていません"));
    return texture_ ? ToPixelFormat(desc_.Format) : PF_NONE;
}

std::shared_ptr<ISurfaceBuffer> CTextuerBufferD3D9::GetSurface(int level) {
    AssertReport(QEL_HERE, !texture_, SJIS("まだ作成されていません"));
    if (!texture_ || level < 0) return nullptr;
    platform::IDirect3DSurface9* surface = nullptr;
    if (platform::Failed(texture_->GetSurfaceLevel(static_cast<platform::UINT>(level), &surface)) ||
        !surface)
        return nullptr;
    // GetSurfaceLevel added a reference, which the new object takes over.
    return std::make_shared<CSurfaceD3D9>(driver_, surface, false);
}

int CTextuerBufferD3D9::Create(int width, int height, PIXELFORMAT format, bool renderTarget,
                               int mipLevels) {
    platform::D3DFORMAT d3dFormat = ToD3DFormat(format);
    const int w = RoundTextuerSize(width), h = RoundTextuerSize(height);
    if (!driver_->m_pDevice || w <= 0 || h <= 0) return 1;
    const platform::DWORD usage = renderTarget ? platform::D3DUSAGE_RENDERTARGET : 0;
    // Direct3D 9 allows render targets only in the DEFAULT pool; MANAGED textures are restored by
    // the runtime after a reset.
    const platform::D3DPOOL pool =
        renderTarget ? platform::D3DPOOL_DEFAULT : platform::D3DPOOL_MANAGED;
    // Zero levels asks Direct3D for the full mip chain down to 1x1, and negative counts are
    // treated the same way.
    const auto levels = static_cast<platform::UINT>(std::max(mipLevels, 0));
    platform::IDirect3DTexture9* made = nullptr;
    // Tried at most twice: a request for 300x200 becomes 512x256, and if that is refused, 512x512.
    auto attempt = [&](int tw, int th) {
        return !platform::Failed(driver_->m_pDevice->CreateTexture(
                   static_cast<platform::UINT>(tw), static_cast<platform::UINT>(th), levels, usage,
                   d3dFormat, pool, &made, nullptr)) &&
               made;
    };
    // A card that wants square textures gets one of the larger side.
    if (!attempt(w, h) && !attempt(std::max(w, h), std::max(w, h))) return 1;
    // Replaced only now, so when both attempts fail the earlier texture and its description
    // remain.
    texture_ = made;
    desc_ = {};
    if (platform::Failed(texture_->GetLevelDesc(0, &desc_))) return 2;
    return 0;
}

}  // namespace QelSDK
