/*
 * Gives each test its own window, Direct3D object and 64 x 48 device, and takes them down in
 * reverse order afterwards. Tests draw with Clear and DrawRect, copy the back buffer into a vector
 * with ReadBack and pick values from it with Pixel. They share device_, which CreateDevice
 * replaces when other parameters are wanted, so that call belongs before any resource is made.
 * Reading back depends on the lockable back buffer that Windowed asks for.
 */
#pragma once
// A window with a Direct3D 9 device on it (llvmpipe under the offscreen
// video driver), and helpers that draw and read pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/direct3d9/Direct3D9.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace d3dtest {

using namespace platform;

inline WindowHandle MakeWindow(int width = 320, int height = 240) {
    // An inline function has one such counter for the whole program, so windows made from
    // different test files get different class names: D3D9Test1, D3D9Test2 and so on.
    static int serial = 0;
    WNDCLASSEX wc;
    wc.procedure = &DefWindowProc;
    wc.className = "D3D9Test" + std::to_string(++serial);
    if (!RegisterClassEx(wc)) return 0;
    return CreateWindowEx(wc.className, "d3d9", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr);
}

// Fields not set here stay zero. That includes hDeviceWindow, which CreateDevice fills in and a
// direct Reset has to set itself.
inline D3DPRESENT_PARAMETERS Windowed(UINT width, UINT height, D3DFORMAT format = D3DFMT_X8R8G8B8) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = format;
    pp.BackBufferCount = 1;
    // COPY makes Direct3D preserve the back buffer across Present, which the tests that read after
    // presenting need.
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.Windowed = 1;
    // Clear also clears depth, which Direct3D refuses on a device without a depth buffer.
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return pp;
}

// A pre-transformed, coloured, textured vertex (the engine's layout 1).
struct TexVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
// Must describe TexVertex field for field: 16 bytes of position, 4 of colour and 8 of texture
// coordinates, 28 in all. Change the two together.
inline constexpr DWORD kTexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class DeviceTest : public ::testing::Test {
protected:
    static constexpr UINT kWidth = 64, kHeight = 48;

    void SetUp() override {
        hwnd_ = MakeWindow();
        ASSERT_NE(hwnd_, 0u);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        ASSERT_EQ(CreateDevice(Windowed(kWidth, kHeight)), D3D_OK);
    }
    // GoogleTest runs this even when SetUp stopped at a failed ASSERT, hence the check on each
    // member. The device goes first and the window it draws to last.
    void TearDown() override {
        if (device_) device_->Release();
        if (d3d_) d3d_->Release();
        if (hwnd_) DestroyWindow(hwnd_);
    }

    // Takes the parameters by value, so filling in the window does not touch the caller's copy.
    HRESULT CreateDevice(D3DPRESENT_PARAMETERS pp) {
        // The old device goes before the new one is made, and the pointer is cleared so that
        // TearDown cannot release it twice if creation fails.
        if (device_) device_->Release(), device_ = nullptr;
        pp.hDeviceWindow = hwnd_;
        return d3d_->CreateDevice(0, D3DDEVTYPE_HAL, hwnd_,
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                  &pp, &device_);
    }

    // The back buffer's pixels (32-bit formats as 0x00RRGGBB).
    std::vector<std::uint32_t> ReadBack() {
        // Stays empty when the buffer cannot be fetched or locked; Pixel then throws from at(),
        // which fails the test.
        std::vector<std::uint32_t> out;
        IDirect3DSurface9* back = nullptr;
        if (device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return out;
        D3DSURFACE_DESC d;
        back->GetDesc(&d);
        D3DLOCKED_RECT r;
        if (back->LockRect(&r, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (UINT y = 0; y < d.Height; ++y)
                for (UINT x = 0; x < d.Width; ++x) {
                    // Rows are stepped by Pitch, since a locked row may be longer than its pixels.
                    const auto* row = static_cast<const std::uint8_t*>(r.pBits) + y * r.Pitch;
                    // Zeroed first because a 16-bit pixel overwrites just two of the four bytes.
                    std::uint32_t v = 0;
                    if (d.Format == D3DFMT_R5G6B5)
                        std::memcpy(&v, row + x * 2, 2);
                    else
                        std::memcpy(&v, row + x * 4, 4), v &= 0xFFFFFF;
                    out.push_back(v);
                }
            back->UnlockRect();
        }
        back->Release();
        return out;
    }
    // Assumes rows of kWidth pixels, so (3, 2) is element 131. An x of 64 lands on the next row
    // and is not caught.
    std::uint32_t Pixel(const std::vector<std::uint32_t>& p, int x, int y) const {
        return p.at(static_cast<std::size_t>(y) * kWidth + x);
    }

    // A managed texture filled from 32-bit words (or 16-bit ones).
    IDirect3DTexture9* MakeTexture(UINT w, UINT h, D3DFORMAT format, const void* pixels,
                                   std::size_t bytesPerPixel = 4) {
        IDirect3DTexture9* t = nullptr;
        if (device_->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &t, nullptr) != D3D_OK)
            return nullptr;
        IDirect3DSurface9* s = nullptr;
        t->GetSurfaceLevel(0, &s);
        D3DLOCKED_RECT r;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(s->LockRect(&r, nullptr, 0), D3D_OK);
        // The source rows are tightly packed while the texture's are Pitch apart. With 16 two-byte
        // texels, source row 3 starts at byte 96.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<std::uint8_t*>(r.pBits) + y * r.Pitch,
                        static_cast<const std::uint8_t*>(pixels) + y * w * bytesPerPixel,
                        w * bytesPerPixel);
        s->UnlockRect();
        s->Release();
        // The caller owns this reference and releases it.
        return t;
    }

    // A rectangle of render-target pixels placed as the engine places it
    // (half a pixel up and left), its texture coordinates covering [u0, u1].
    HRESULT DrawRect(float x, float y, float w, float h, std::uint32_t color, float u0 = 0,
                     float v0 = 0, float u1 = 1, float v1 = 1) {
        // Strip order is top left, top right, bottom left, bottom right, clockwise on screen. With
        // x = 8 and w = 16 the edges lie at 7.5 and 23.5, so the pixel centres 8 to 23 are
        // covered.
        TexVertex v[4] = {{x - 0.5f, y - 0.5f, 0, 1, color, u0, v0},
                          {x + w - 0.5f, y - 0.5f, 0, 1, color, u1, v0},
                          {x - 0.5f, y + h - 0.5f, 0, 1, color, u0, v1},
                          {x + w - 0.5f, y + h - 0.5f, 0, 1, color, u1, v1}};
        device_->SetFVF(kTexFvf);
        return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TexVertex));
    }

    void Clear(std::uint32_t color) {
        // A failed ASSERT in a helper leaves only the helper; the calling test records the failure
        // and runs on.
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0),
                  D3D_OK);
    }

    WindowHandle hwnd_ = 0;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

}  // namespace d3dtest
