/*
 * Wraps one of the device's back buffers in a new surface object on each request, giving null when
 * there is no device, the index is negative or the fetch fails.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelBackBufferD3D9.h"

#include "QelSDK/Graphic/Windows/DirectGraphic9/QelSurfaceD3D9.h"
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"

namespace QelSDK {

std::shared_ptr<ISurfaceBuffer> CBackBufferD3D9::GetSurface(int index) {
    if (!driver_->m_pDevice || index < 0) return nullptr;
    platform::IDirect3DSurface9* surface = nullptr;
    if (platform::Failed(driver_->m_pDevice->GetBackBuffer(
            0, static_cast<platform::UINT>(index), platform::D3DBACKBUFFER_TYPE_MONO, &surface)) ||
        !surface)
        return nullptr;
    // GetBackBuffer added a reference, which the wrapper takes over; false makes its Create and
    // Release refuse.
    return std::make_shared<CSurfaceD3D9>(driver_, surface, false);
}

}  // namespace QelSDK
