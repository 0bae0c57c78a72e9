#pragma once
// A surface of the Direct3D 9 driver: a render target or depth surface it
// makes itself (re-creatable), or a level of a texture or the back buffer
// handed to it (not re-creatable). Width, height and format come from the
// Direct3D surface's description.

#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CSurfaceD3D9 : public ISurfaceBuffer {
public:
    // Empty and re-creatable: what CreateSurface answers and the driver's
    // own surface records are.
    explicit CSurfaceD3D9(CVideoCardDriverD3D9* driver);
    // Takes over the caller's reference of `surface`. No surface together
    // with not re-creatable is reported.
    CSurfaceD3D9(CVideoCardDriverD3D9* driver, platform::IDirect3DSurface9* surface,
                 bool recreatable);
    ~CSurfaceD3D9() override = default;

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    // Depth formats (100, 102, 103) make a depth surface (1 on failure),
    // every other format a render target that cannot be locked (2); 3 when
    // the description cannot be read.
    int Create(int width, int height, PIXELFORMAT format) override;
    void Release() override;
    // The whole surface, rows top-down; 1 when the surface refuses.
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    // Holds `surface` in place of the one before, taking over the caller's
    // reference (the render target the device gives).
    void Attach(platform::IDirect3DSurface9* surface);
    // Holds `surface` with a reference of its own (depth surfaces, and the
    // targets set on the driver).
    void Assign(platform::IDirect3DSurface9* surface);
    // Lets the Direct3D surface go, whatever kind the surface is (the
    // driver's records around a reset).
    void Drop();

    platform::IDirect3DSurface9* GetD3DSurface() const { return surface_.get(); }

private:
    void ReadDesc();

    com_ptr<platform::IDirect3DSurface9> surface_;
    platform::D3DSURFACE_DESC desc_{};
    bool recreatable_ = true;
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
