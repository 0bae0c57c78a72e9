// The Direct3D object: adapter strings, display modes, format checks and
// device creation, on llvmpipe.

#include "D3D9Fixture.h"
#include "platform/direct3d9/D3DXShader.h"
#include "platform/system/Module.h"

namespace d3dtest {
namespace {

// The other tests pass D3D_SDK_VERSION, so this holds only while that constant is not 32. Refusal
// is a null pointer, with no error code to read.
TEST(Direct3DCreate, RefusesAnotherSdkVersion) { EXPECT_EQ(Direct3DCreate9(32), nullptr); }

// The module is registered before LoadLibrary looks it up by name. The entry point is then found
// by its string and called through a typed pointer, and the object is released before the module
// handle is freed.
TEST(Direct3DCreate, IsTheBuiltInModuleOfD3D9Dll) {
    RegisterDirect3D9Module();
    ModuleHandle module = platform::LoadLibrary("d3d9.dll");
    ASSERT_NE(module, nullptr);
    // The cast takes the signature on trust: neither the compiler nor GetProcAddress checks that
    // Direct3DCreate9Proc fits the function found under that name.
    auto create = reinterpret_cast<Direct3DCreate9Proc>(GetProcAddress(module, "Direct3DCreate9"));
    ASSERT_NE(create, nullptr);
    IDirect3D9* d3d = create(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    d3d->Release();
    FreeLibrary(module);
}

TEST(Direct3DCreate, ReadsTheAdapterAndTheDisplay) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DADAPTER_IDENTIFIER9 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, 0, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Driver), 0u);       // the GL version text
    EXPECT_GT(std::strlen(id.Description), 0u);  // the renderer
    // The vendor number is pinned at zero, so a caller that picks its path by vendor id learns
    // nothing from it.
    EXPECT_EQ(id.VendorId, 0u);
    // Adapter 0 is accepted and 1 is already out of range, the edge of a list with one adapter.
    EXPECT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3DERR_INVALIDCALL);

    // Every size is listed as R5G6B5 and as X8R8G8B8, never with alpha.
    UINT count = d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8);
    EXPECT_GT(count, 0u);
    // Equal counts let the loop below walk the R5G6B5 modes with a count that was taken for
    // X8R8G8B8.
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_R5G6B5), count);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_A8R8G8B8), 0u);
    EXPECT_EQ(d3d->GetAdapterModeCount(0, D3DFMT_X1R5G5B5), 0u);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE m;
        ASSERT_EQ(d3d->EnumAdapterModes(0, D3DFMT_R5G6B5, i, &m), D3D_OK);
        EXPECT_GT(m.Width, 0u);
        EXPECT_GT(m.Height, 0u);
        EXPECT_EQ(m.Format, D3DFMT_R5G6B5);
    }
    D3DDISPLAYMODE m;
    // Mode indices run from 0 to count - 1, so count itself is the first one refused: with 5
    // modes, 4 is the last good index.
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, count, &m), D3DERR_INVALIDCALL);
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &m), D3D_OK);
    // The current mode reads as X8R8G8B8 even though R5G6B5 modes are listed as well.
    EXPECT_EQ(m.Format, D3DFMT_X8R8G8B8);
    EXPECT_GT(m.Width, 0u);
    d3d->Release();
}

// One row of the table below. A false in supported stands for D3DERR_NOTAVAILABLE exactly; another
// failure code does not pass.
struct FormatCase {
    D3DFORMAT format;
    DWORD usage;
    D3DRESOURCETYPE type;
    bool supported;
};

// Derives from the plain parameter fixture and not from DeviceTest, because the question goes to
// the IDirect3D9 object and needs neither window nor device.
class CheckDeviceFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CheckDeviceFormat, AnswersAsTheLayerDrawsIt) {
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    const FormatCase& c = GetParam();
    HRESULT hr =
        d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.usage, c.type, c.format);
    // The format number is streamed out because the rows carry no names; it tells which one
    // failed.
    EXPECT_EQ(hr, c.supported ? D3D_OK : D3DERR_NOTAVAILABLE) << c.format;
    d3d->Release();
}

// The answer depends on usage as well as format: DXT1 is accepted as a plain texture and refused
// as a render target. A format added to the layer needs its row changed here too.
INSTANTIATE_TEST_SUITE_P(
    Formats, CheckDeviceFormat,
    ::testing::Values(FormatCase{D3DFMT_A8R8G8B8, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_A4R4G4B4, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_X1R5G5B5, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_A1R5G5B5, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_DXT1, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_DXT5, 0, D3DRTYPE_TEXTURE, true},
                      FormatCase{D3DFMT_R8G8B8, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_P8, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_A8P8, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_DXT2, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_DXT4, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_X4R4G4B4, 0, D3DRTYPE_TEXTURE, false},
                      FormatCase{D3DFMT_D16, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, true},
                      FormatCase{D3DFMT_DXT1, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, false}));

TEST(CreateDevice, RefusesWhatTheLayerCannotMake) {
    WindowHandle hwnd = MakeWindow();
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    // Starts as a non-null dummy, so the null check after the first refusal proves that
    // CreateDevice wrote the pointer and did not merely leave it alone.
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
    D3DPRESENT_PARAMETERS pp = Windowed(64, 64);
    // No vertex-processing kind, or two of them.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, 0, &pp, &device), D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd,
                          D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &pp, &device),
        D3DERR_INVALIDCALL);
    // A reference device is a well-formed request that is not on offer, hence NOTAVAILABLE where
    // the malformed flags above give INVALIDCALL.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                                &device),
              D3DERR_NOTAVAILABLE);
    // A back buffer beyond the GL limits.
    D3DPRESENT_PARAMETERS huge = Windowed(1u << 20, 64);
    // The width is 1 << 20, or 1048576 pixels, with an ordinary height of 64, so the width alone
    // is what gets refused.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &huge,
                                &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    // No such window.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0x7FFFFF, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &pp, &device),
              D3DERR_INVALIDCALL);
    d3d->Release();
    DestroyWindow(hwnd);
}

TEST_F(DeviceTest, ReportsItsCapsAndCreation) {
    D3DCAPS9 caps;
    ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(caps.MaxTextureWidth, 4096u);
    // Version 0 for both kinds tells a caller to stay with the fixed-function path, in step with
    // the next test, where shader creation fails.
    EXPECT_EQ(caps.VertexShaderVersion, 0u);
    EXPECT_EQ(caps.PixelShaderVersion, 0u);
    // TextureOpCaps is a bit mask; just this one bit is asked for and the others may change
    // freely.
    EXPECT_TRUE(caps.TextureOpCaps & D3DTEXOPCAPS_MODULATE2X);
    D3DDEVICE_CREATION_PARAMETERS cp;
    ASSERT_EQ(device_->GetCreationParameters(&cp), D3D_OK);
    // These are the flags that the fixture's CreateDevice passes. They come back unchanged, so an
    // edit there must be repeated here.
    EXPECT_EQ(cp.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    EXPECT_EQ(cp.hFocusWindow, hwnd_);
}

TEST_F(DeviceTest, RefusesShaderCodeButTakesTheFixedFunctionPath) {
    const DWORD code[] = {0xFFFE0101, 0x0000FFFF};
    // A non-null dummy again: a refused create call has to clear the output pointer.
    IDirect3DVertexShader9* vs = reinterpret_cast<IDirect3DVertexShader9*>(1);
    EXPECT_EQ(device_->CreateVertexShader(code, &vs), D3DERR_INVALIDCALL);
    EXPECT_EQ(vs, nullptr);
    IDirect3DPixelShader9* ps = nullptr;
    EXPECT_EQ(device_->CreatePixelShader(code, &ps), D3DERR_INVALIDCALL);
    // Null is how Direct3D selects fixed-function processing, so it has to succeed although no
    // shader can be created.
    EXPECT_EQ(device_->SetVertexShader(nullptr), D3D_OK);
    EXPECT_EQ(device_->SetPixelShader(nullptr), D3D_OK);

    ID3DXBuffer* shader = reinterpret_cast<ID3DXBuffer*>(1);
    ID3DXBuffer* errors = nullptr;
    const char text[] = "vs_1_1\nmov oPos, v0\n";
    // The length leaves out the terminating zero, as the assembler takes a counted string. The
    // source is refused, yet the call still hands back an error text.
    EXPECT_EQ(D3DXAssembleShader(text, sizeof text - 1, nullptr, nullptr, 0, &shader, &errors),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(shader, nullptr);
    ASSERT_NE(errors, nullptr);
    // Reading the buffer with strlen relies on its text being zero-terminated. The buffer belongs
    // to the caller, who releases it.
    EXPECT_GT(std::strlen(static_cast<const char*>(errors->GetBufferPointer())), 0u);
    errors->Release();
}

TEST_F(DeviceTest, DeclarationsAreMadeButOnlyFlexibleFormatsDraw) {
    // Position fills bytes 0 to 11 and the colour starts at 12. The declaration is valid, so the
    // refusal comes at the draw and not when it is created or set.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END};
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &decl), D3D_OK);
    ASSERT_EQ(device_->SetVertexDeclaration(decl), D3D_OK);
    TexVertex v[3] = {};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TexVertex)),
              D3DERR_INVALIDCALL);
    // Unset before the release, so the device is not left with this declaration as its current
    // one.
    device_->SetVertexDeclaration(nullptr);
    decl->Release();
}

}  // namespace
}  // namespace d3dtest
