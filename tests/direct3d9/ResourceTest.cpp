// Textures, targets, depth surfaces and resets of the device.

#include <thread>

#include "D3D9Fixture.h"

namespace d3dtest {
namespace {

// Exercises the resources of a Direct3D 9 device: creating textures, targets and depth surfaces,
// locking them, drawing through them, resetting the device and releasing objects late or from
// another thread. Two short tests at the end cover transforms and lights. The tests work on the
// fixture's device_ and give back the interfaces they obtain, because a default-pool object still
// held makes Reset fail. Where pixels matter, a test draws with lighting off, then compares
// ReadBack's result with colours that carry no alpha.
TEST_F(DeviceTest, TexturesKeepDirect3DsPitchAndLevels) {
    struct Case {
        D3DFORMAT format;
        // Zero levels asks for the full mip chain: a 16x16 texture halves through 16, 8, 4, 2 and
        // 1, which gives the levelCount of 5.
        UINT width, height, levels;
        // Bytes per row of level 0: 64 * 4 = 256 for 32-bit texels and 300 * 2 = 600 for 16-bit
        // ones. DXT5 counts a row of 4x4 blocks of 16 bytes, so 64 / 4 * 16 = 256.
        int pitch;
        DWORD levelCount;
    } cases[] = {{D3DFMT_A8R8G8B8, 64, 32, 1, 256, 1},
                 {D3DFMT_R5G6B5, 64, 32, 1, 128, 1},
                 {D3DFMT_A4R4G4B4, 16, 16, 0, 32, 5},
                 {D3DFMT_DXT5, 64, 64, 1, 256, 1},
                 {D3DFMT_X1R5G5B5, 300, 20, 2, 600, 2}};
    for (const Case& c : cases) {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(device_->CreateTexture(c.width, c.height, c.levels, 0, c.format, D3DPOOL_MANAGED,
                                         &t, nullptr),
                  D3D_OK)
            << c.format;
        EXPECT_EQ(t->GetLevelCount(), c.levelCount);
        D3DSURFACE_DESC d;
        ASSERT_EQ(t->GetLevelDesc(0, &d), D3D_OK);
        EXPECT_EQ(d.Width, c.width);
        EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
        IDirect3DSurface9* s = nullptr;
        ASSERT_EQ(t->GetSurfaceLevel(0, &s), D3D_OK);
        D3DLOCKED_RECT r;
        ASSERT_EQ(s->LockRect(&r, nullptr, 0), D3D_OK);
        EXPECT_EQ(r.Pitch, c.pitch) << c.format;
        EXPECT_EQ(s->UnlockRect(), D3D_OK);
        s->Release();
        // Levels run from 0 to levelCount - 1, so levelCount itself is the first index out of
        // range. s was released above and must not be used after this call.
        EXPECT_EQ(t->GetSurfaceLevel(c.levelCount, &s), D3DERR_INVALIDCALL);
        t->Release();
    }
}

TEST_F(DeviceTest, TextureCreationRefusesWhatTheCardRefuses) {
    IDirect3DTexture9* t = nullptr;
    // One texel past the largest width accepted: 4096 succeeds at the end of this test.
    EXPECT_EQ(device_->CreateTexture(4097, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateTexture(0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    // A 24-bit, a palettised, two premultiplied-alpha and a depth format, all refused as managed
    // textures although the size is valid.
    for (D3DFORMAT f : {D3DFMT_R8G8B8, D3DFMT_P8, D3DFMT_DXT2, D3DFMT_DXT4, D3DFMT_D16})
        EXPECT_EQ(device_->CreateTexture(16, 16, 1, 0, f, D3DPOOL_MANAGED, &t, nullptr),
                  D3DERR_INVALIDCALL)
            << f;
    // Render targets live in the DEFAULT pool only.
    EXPECT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &t, nullptr),
              D3DERR_INVALIDCALL);
    // t began as null, so a value here would mean that a refused call had still handed out a
    // texture, which nobody would release.
    EXPECT_EQ(t, nullptr);
    ASSERT_EQ(device_->CreateTexture(4096, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
              D3D_OK);
    t->Release();
}

TEST_F(DeviceTest, TargetsAndDepthSurfacesCannotBeLocked) {
    IDirect3DSurface9* target = nullptr;
    // The second 0 is the Lockable argument; passing FALSE is what makes the LockRect below fail.
    ASSERT_EQ(device_->CreateRenderTarget(32, 32, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0,
                                          &target, nullptr),
              D3D_OK);
    D3DLOCKED_RECT r;
    EXPECT_EQ(target->LockRect(&r, nullptr, 0), D3DERR_INVALIDCALL);
    IDirect3DSurface9* depth = nullptr;
    // Here the second 0 is Discard, not Lockable. Depth surfaces are lockable by format, and
    // D3DFMT_D16 is not one of the lockable formats.
    ASSERT_EQ(device_->CreateDepthStencilSurface(32, 32, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 0,
                                                 &depth, nullptr),
              D3D_OK);
    EXPECT_EQ(depth->LockRect(&r, nullptr, 0), D3DERR_INVALIDCALL);
    D3DSURFACE_DESC d;
    depth->GetDesc(&d);
    EXPECT_EQ(d.Format, D3DFMT_D16);
    EXPECT_EQ(d.Usage, D3DUSAGE_DEPTHSTENCIL);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    // The level is a separate interface with its own reference, so it is released as well as the
    // texture.
    texture->GetSurfaceLevel(0, &level);
    EXPECT_EQ(level->LockRect(&r, nullptr, 0), D3DERR_INVALIDCALL);
    level->Release();
    texture->Release();
    target->Release();
    depth->Release();
}

TEST_F(DeviceTest, ResetIsRefusedWhileDefaultPoolObjectsLive) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    D3DPRESENT_PARAMETERS pp = Windowed(80, 60);
    pp.hDeviceWindow = hwnd_;
    // A refused Reset leaves the device lost, so the Present that follows must fail too, until a
    // later Reset succeeds.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
    texture->Release();

    // An old back-buffer surface held outside counts too.
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // The texture is gone by now, so the back-buffer reference alone causes this refusal.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    back->Release();

    // Managed textures survive a reset.
    IDirect3DTexture9* managed = nullptr;
    ASSERT_EQ(
        device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr),
        D3D_OK);
    // Only the managed texture is still held, and that pool doesn't block a reset. Success also
    // ends the lost state, which the next Present confirms.
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
    // The reset made new back buffers, so the surface is fetched again; its size must be the 80x60
    // of pp, not that of the first device.
    ASSERT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC d;
    back->GetDesc(&d);
    EXPECT_EQ(d.Width, 80u);
    EXPECT_EQ(d.Height, 60u);
    back->Release();
    // States are Direct3D's defaults again.
    DWORD lighting = 0;
    device_->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, 1u);
    managed->Release();
}

TEST_F(DeviceTest, ResetRefusesABackBufferBeyondTheLimits) {
    // 1u << 20 is a width of 1048576, far above the 4096 texture limit tested earlier.
    D3DPRESENT_PARAMETERS pp = Windowed(1u << 20, 60);
    pp.hDeviceWindow = hwnd_;
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    pp = Windowed(64, 48);
    pp.hDeviceWindow = hwnd_;
    // A refused size must not leave the device unusable: the next Reset with valid parameters has
    // to bring it back.
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
}

TEST_F(DeviceTest, DrawingIntoARenderTextureAndCopyingTheBackBuffer) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);

    // The back buffer's top rows green, copied into the texture.
    Clear(0xFF0000FF);
    // The rectangle's lower edge is exclusive, so rows 0 to 7 turn green and row 8 stays blue. The
    // checks on rows 7 and 8 depend on this edge, and would catch a copy that came out upside
    // down.
    D3DRECT top{0, 0, kWidth, 8};
    device_->Clear(1, &top, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    ASSERT_EQ(device_->StretchRect(back, nullptr, level, nullptr, D3DTEXF_NONE), D3D_OK);

    // Drawing into the texture: the viewport becomes the whole target.
    D3DVIEWPORT9 small{0, 0, 4, 4, 0, 1};
    // Set small on purpose: if SetRenderTarget kept this 4x4 viewport, the red rectangle at (40,
    // 40) would be clipped away.
    device_->SetViewport(&small);
    ASSERT_EQ(device_->SetRenderTarget(0, level), D3D_OK);
    D3DVIEWPORT9 vp;
    device_->GetViewport(&vp);
    EXPECT_EQ(vp.Width, kWidth);
    EXPECT_EQ(vp.Height, kHeight);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(DrawRect(40, 40, 4, 4, 0xFFFF0000), D3D_OK);

    // Back to the back buffer, cleared black, then the texture drawn 1:1.
    ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    // With the back buffer black again, any green, blue or red read later must have come through
    // the texture.
    Clear(0xFF000000);
    device_->SetTexture(0, texture);
    ASSERT_EQ(DrawRect(0, 0, kWidth, kHeight, 0xFFFFFFFF), D3D_OK);
    auto p = ReadBack();
    EXPECT_EQ(Pixel(p, 5, 0), 0x00FF00u);  // copied rows keep their order
    EXPECT_EQ(Pixel(p, 5, 7), 0x00FF00u);
    EXPECT_EQ(Pixel(p, 5, 8), 0x0000FFu);
    EXPECT_EQ(Pixel(p, 41, 41), 0xFF0000u);  // drawn into the texture
    // A bound texture is also referenced by the device, so it is unbound before the test drops its
    // own references.
    device_->SetTexture(0, nullptr);
    level->Release();
    back->Release();
    texture->Release();
}

TEST_F(DeviceTest, ADepthSurfaceSmallerThanTheTargetIsLeftOut) {
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, 0,
                                                 &depth, nullptr),
              D3D_OK);
    // Binding the 16x16 surface succeeds even though the target is larger; the mismatch shows only
    // when something uses the depth buffer, as the clear below does.
    ASSERT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Drawing still covers the whole target, without a depth test.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(DrawRect(0, 0, kWidth, kHeight, 0xFFFFFFFF), D3D_OK);
    auto p = ReadBack();
    // The far corner lies well outside 16x16, so white here proves that the small depth surface
    // did not limit the drawing.
    EXPECT_EQ(Pixel(p, kWidth - 1, kHeight - 1), 0xFFFFFFu);
    // Without a depth surface at all, a depth clear fails the same way.
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), D3D_OK);
    // A non-null marker that is never dereferenced: it shows that the failing call writes null to
    // the pointer instead of leaving it alone.
    IDirect3DSurface9* none = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(device_->GetDepthStencilSurface(&none), D3DERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    depth->Release();
}

TEST_F(DeviceTest, TexturesMadeOnAnotherThreadAreUploadedOnTheDevicesThread) {
    IDirect3DTexture9* made = nullptr;
    IDirect3DTexture9* dropped = nullptr;
    std::thread worker([&] {
        // One value for each of the 16 * 16 texels. The vector dies with the worker, so the
        // textures must hold their own copy by the time join returns.
        std::vector<std::uint32_t> red(256, 0xFFFF0000);
        made = MakeTexture(16, 16, D3DFMT_A8R8G8B8, red.data());
        dropped = MakeTexture(16, 16, D3DFMT_A8R8G8B8, red.data());
    });
    worker.join();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(dropped, nullptr);
    Clear(0xFF000000);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetTexture(0, dropped);
    ASSERT_EQ(DrawRect(0, 0, 16, 16, 0xFFFFFFFF), D3D_OK);  // gives it a GL side
    // Unbinding drops the device's reference, so that the Release on the other thread can be the
    // last one.
    device_->SetTexture(0, nullptr);
    std::thread releaser([&] { dropped->Release(); });  // its delete waits for this thread
    releaser.join();
    device_->SetTexture(0, made);
    // Drawn beside the first rectangle, at columns 20 to 35, so both textures can be checked in
    // one ReadBack: pixel 5 for dropped, pixel 25 for made.
    ASSERT_EQ(DrawRect(20, 0, 16, 16, 0xFFFFFFFF), D3D_OK);
    auto p = ReadBack();
    EXPECT_EQ(Pixel(p, 5, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(p, 25, 5), 0xFF0000u);
    device_->SetTexture(0, nullptr);
    made->Release();
}

TEST_F(DeviceTest, ObjectsOutliveTheirDevice) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    device_->SetRenderTarget(0, level);
    Clear(0xFF000000);  // the texture gets its GL side
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device_->Release();
    // The test has given up its reference, so the pointer is cleared before the fixture can use it
    // again.
    device_ = nullptr;
    D3DSURFACE_DESC d;
    // The description needs no device, so it stays readable, while locking the same surface fails.
    EXPECT_EQ(back->GetDesc(&d), D3D_OK);
    D3DLOCKED_RECT r;
    EXPECT_EQ(back->LockRect(&r, nullptr, 0), D3DERR_INVALIDCALL);  // no context left to read
    back->Release();
    level->Release();
    texture->Release();
}

TEST_F(DeviceTest, TransformsMultiplyWithTheArgumentFirst) {
    D3DMATRIX scale = {}, move = {};
    for (int i = 0; i < 4; ++i) scale.m[i][i] = move.m[i][i] = 1;
    scale.m[0][0] = 2;
    move.m[3][0] = 5;
    ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &move), D3D_OK);
    // The result is scale * move, whose translation row stays 5. The opposite order would scale
    // the move as well and give 10.
    ASSERT_EQ(device_->MultiplyTransform(D3DTS_VIEW, &scale), D3D_OK);
    D3DMATRIX out;
    ASSERT_EQ(device_->GetTransform(D3DTS_VIEW, &out), D3D_OK);
    EXPECT_FLOAT_EQ(out.m[0][0], 2);
    EXPECT_FLOAT_EQ(out.m[3][0], 5);  // scale first, then the move
    EXPECT_EQ(device_->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(16), &out),
              D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, LightsNeverSetAreUnreadableUntilEnabled) {
    D3DLIGHT9 l;
    EXPECT_EQ(device_->GetLight(3, &l), D3DERR_INVALIDCALL);
    // Enabling a light that was never set creates it with Direct3D's defaults, a directional light
    // shining along +z.
    ASSERT_EQ(device_->LightEnable(3, 1), D3D_OK);
    ASSERT_EQ(device_->GetLight(3, &l), D3D_OK);
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(l.Direction.z, 1.0f);
}

}  // namespace
}  // namespace d3dtest
