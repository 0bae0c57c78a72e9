#pragma once
// A texture of the Direct3D 9 driver. Sides are rounded up to the powers of
// two from 16 to 4096; render targets live in the DEFAULT pool (lost at a
// reset), all others in the MANAGED pool.

#include "QelSDK/Graphic/QelTextuerBuffer.h"
#include "QelSDK/template/com_ptr.h"
#include "platform/direct3d9/Direct3D9.h"

namespace QelSDK {

class CVideoCardDriverD3D9;

class CTextuerBufferD3D9 : public ITextuerBuffer {
public:
    explicit CTextuerBufferD3D9(CVideoCardDriverD3D9* driver) : driver_(driver) {}

    std::uint32_t GetWidth() override;
    std::uint32_t GetHeight() override;
    PIXELFORMAT GetFormat() override;
    // A new, not re-creatable surface object over the level; empty when the
    // texture has no such level.
    std::shared_ptr<ISurfaceBuffer> GetSurface(int level) override;
    // 0 made; 1 refused even as a square; 2 the level cannot be described.
    int Create(int width, int height, PIXELFORMAT format, bool renderTarget,
               int mipLevels) override;

    // The smallest of 16, 32, ... 4096 that holds n; above 4096 reported
    // ("テクスチャが大きすぎます") and kept.
    static int RoundTextuerSize(int n);

    platform::IDirect3DTexture9* GetD3DTexture() const { return texture_.get(); }

private:
    com_ptr<platform::IDirect3DTexture9> texture_;
    platform::D3DSURFACE_DESC desc_{};
    CVideoCardDriverD3D9* driver_;
};

}  // namespace QelSDK
