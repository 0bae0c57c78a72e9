/*
 * Stands in for a graphics card, so that code which loads Direct3D 9 by module name can run
 * without one. Install puts Create behind the Direct3DCreate9 export; Create gives a Direct3D,
 * whose CreateDevice makes a Device, which in turn hands out surfaces, textures and buffers.
 * Direct3D and Device take their settings from the one Card behind TheCard and write their records
 * to it, so a test sets up the card before the driver starts and inspects it afterwards. Nothing
 * in these classes resets that card: a test that wants a clean start must assign a fresh one.
 */
#pragma once
// A fake Direct3D 9 registered as "D3D9.dll", so that the driver's tests
// choose what the card lists, accepts and refuses, and see every call the
// driver makes of it.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/direct3d9/Direct3D9.h"
#include "platform/system/Module.h"

namespace fake {

using namespace platform;

// The arguments of one CreateTexture call as the driver gave them, kept whether or not the call
// then succeeded.
struct TextureCall {
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
    D3DPOOL pool;
};

// What the card offers and refuses, and what the driver asked for.
struct Card {
    // Keyed by the format the driver asks about; a format without an entry has no modes. The
    // Format inside a stored mode may be left unset, because EnumAdapterModes overwrites it with
    // the key.
    std::map<D3DFORMAT, std::vector<D3DDISPLAYMODE>> modes;
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    // When false, CreateDevice refuses flags that contain D3DCREATE_HARDWARE_VERTEXPROCESSING and
    // still accepts others, so a driver that falls back leaves two entries in createFlags.
    bool hardwareVertexProcessing = true;
    // When true, 256x256 is accepted and 256x128 refused. GetDeviceCaps does not announce the
    // limit, so the refusal is the only sign of it.
    bool squareOnly = false;
    // Affects GetTransform alone; SetTransform goes on storing matrices.
    bool refuseTransforms = false;
    HRESULT presentResult = D3D_OK;
    // A failure code here makes Reset stop before it changes the device, which keeps its old
    // parameters and surfaces.
    HRESULT resetResult = D3D_OK;
    // Reported unchanged as D3DCAPS9::TextureOpCaps. The default bits add up to 0x24E; clear one
    // to have the driver see that operation as unsupported.
    DWORD textureOpCaps = 0x2 | 0x4 | 0x8 | 0x40 | 0x200;

    // One entry for each CreateDevice call in order, refused calls included.
    std::vector<DWORD> createFlags;
    // CreateDevice and Reset both append here before their result is decided, so the last entry is
    // the latest request and not necessarily what the device is using.
    std::vector<D3DPRESENT_PARAMETERS> presentParameters;
    std::vector<TextureCall> textures;
    std::vector<UINT> vertexBufferLengths;
    std::vector<std::pair<UINT, D3DFORMAT>> indexBufferLengths;
    // Kept on the card rather than the device, so lights outlive a device and a test can read them
    // after the driver has released it.
    std::map<DWORD, D3DLIGHT9> lights;
    // GetRenderState reads through operator[], which inserts a 0 for a state that was never set. A
    // key's presence therefore does not prove that the driver set it; compare the value.
    std::map<DWORD, DWORD> renderStates;
    int presents = 0;
};

// Declared ahead of the classes because their member functions call it; the definition follows
// them.
Card& TheCard();

// Registers the fake under "D3D9.dll" in place of the real layer.
void Install();

// The surface, texture and buffer objects the fake device hands out.
class Surface final : public RefCounted<IDirect3DSurface9> {
public:
    Surface(UINT w, UINT h, D3DFORMAT f)
        : desc_{f, D3DRTYPE_SURFACE, 0, D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, 0, w, h} {}
    HRESULT GetDesc(D3DSURFACE_DESC* d) override { return *d = desc_, D3D_OK; }
    // There are no pixels behind a surface, only its description, so locking is refused instead of
    // giving out a pointer.
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }

private:
    D3DSURFACE_DESC desc_;
};

// Holds a description and no texels. It has one level whatever number the driver asked for; the
// requested number is in Card::textures.
class Texture final : public RefCounted<IDirect3DTexture9> {
public:
    Texture(UINT w, UINT h, D3DFORMAT f, D3DPOOL p)
        : desc_{f, D3DRTYPE_SURFACE, 0, p, D3DMULTISAMPLE_NONE, 0, w, h} {}
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT, D3DSURFACE_DESC* d) override { return *d = desc_, D3D_OK; }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** s) override {
        // Level 0 is the only one. Each call makes a new Surface that belongs to the caller, so
        // asking twice gives two different pointers.
        if (level) return D3DERR_INVALIDCALL;
        *s = new Surface(desc_.Width, desc_.Height, desc_.Format);
        return D3D_OK;
    }

private:
    D3DSURFACE_DESC desc_;
};

// Serves for vertex and index buffers alike. Desc must have a Size member, since that sets how
// much memory is allocated, and it must match the type that Interface::GetDesc fills in.
template <class Interface, class Desc>
class Buffer final : public RefCounted<Interface> {
public:
    explicit Buffer(Desc d) : desc_(d), data_(d.Size) {}
    HRESULT GetDesc(Desc* d) override { return *d = desc_, D3D_OK; }
    // Real memory of Size bytes, zero at first, so the driver can write vertices or indices into
    // it. The vector is never resized, which keeps the pointer valid until the buffer is
    // destroyed. The offset and size arguments are not looked at.
    HRESULT Lock(UINT, UINT, void** p, DWORD) override { return *p = data_.data(), D3D_OK; }
    HRESULT Unlock() override { return D3D_OK; }

private:
    Desc desc_;
    std::vector<std::uint8_t> data_;
};

// Remembers transforms, stage states and the material, so that the driver reads back what it set.
// Most drawing and binding calls only report success.
class Device final : public RefCounted<IDirect3DDevice9> {
public:
    Device(DWORD flags, const D3DPRESENT_PARAMETERS& pp) : flags_(flags), pp_(pp) {
        // Must run after pp_ is set, as the size and format of the back buffer come from it.
        MakeSurfaces();
    }
    ~Device() override {
        // Drops just the device's own references; a surface the driver obtained through
        // GetBackBuffer lives on until the driver releases it.
        back_->Release();
        depth_->Release();
    }

    // The structure is cleared first, so every capability not filled in below reads as absent.
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override {
        *caps = {};
        caps->DeviceType = D3DDEVTYPE_HAL;
        caps->TextureOpCaps = TheCard().textureOpCaps;
        caps->SrcBlendCaps = caps->DestBlendCaps = 0x3FF;
        caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
        caps->MaxSimultaneousTextures = 4;
        // A version word holds the shader kind in its high half, then major and minor: these are
        // vertex shader 1.1 and pixel shader 1.4.
        caps->VertexShaderVersion = 0xFFFE0101;
        caps->PixelShaderVersion = 0xFFFF0104;
        return D3D_OK;
    }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override {
        *p = {0, D3DDEVTYPE_HAL, pp_.hDeviceWindow, flags_};
        return D3D_OK;
    }
    UINT GetAvailableTextureMem() override { return 64u << 20; }
    void SetDialogBoxMode(BOOL) override {}
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override {
        // Recorded before the outcome, so a test also sees the parameters of a refused Reset.
        TheCard().presentParameters.push_back(*pp);
        if (Failed(TheCard().resetResult)) return TheCard().resetResult;
        pp_ = *pp;
        // The surfaces are rebuilt because the size or format may have changed. pp_ has to be
        // updated first, since MakeSurfaces reads it, and the old pair released first, since
        // MakeSurfaces overwrites the pointers.
        back_->Release();
        depth_->Release();
        MakeSurfaces();
        return D3D_OK;
    }
    HRESULT Present(const RECT*, const RECT*, WindowHandle, const void*) override {
        // Counted even when presentResult is a failure, so a test can tell a failed Present from
        // one never made.
        ++TheCard().presents;
        return TheCard().presentResult;
    }
    HRESULT EvictManagedResources() override { return D3D_OK; }
    HRESULT GetBackBuffer(UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9** s) override {
        // The caller gets a reference of its own to release. Without this its Release would
        // destroy a surface the device still points to.
        back_->AddRef();
        *s = back_;
        return D3D_OK;
    }
    HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT f, D3DPOOL pool,
                          IDirect3DTexture9** t, void*) override {
        // Recorded before the square check: on a square-only card, a refused 256x128 followed by
        // an accepted 256x256 leaves two entries.
        TheCard().textures.push_back({w, h, levels, usage, f, pool});
        if (TheCard().squareOnly && w != h) return D3DERR_INVALIDCALL;
        *t = new Texture(w, h, f, pool);
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** b, void*) override {
        // Length is in bytes, and also becomes the Size that allocates the buffer's storage.
        TheCard().vertexBufferLengths.push_back(length);
        *b = new Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>(
            {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf});
        return D3D_OK;
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT f, D3DPOOL pool,
                              IDirect3DIndexBuffer9** b, void*) override {
        TheCard().indexBufferLengths.emplace_back(length, f);
        *b = new Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>(
            {f, D3DRTYPE_INDEXBUFFER, usage, pool, length});
        return D3D_OK;
    }
    HRESULT CreateRenderTarget(UINT w, UINT h, D3DFORMAT f, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                               IDirect3DSurface9** s, void*) override {
        *s = new Surface(w, h, f);
        return D3D_OK;
    }
    HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT f, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                      IDirect3DSurface9** s, void*) override {
        *s = new Surface(w, h, f);
        return D3D_OK;
    }
    HRESULT StretchRect(IDirect3DSurface9*, const RECT*, IDirect3DSurface9*, const RECT*,
                        D3DTEXTUREFILTERTYPE) override {
        return D3D_OK;
    }
    HRESULT SetRenderTarget(DWORD, IDirect3DSurface9*) override { return D3D_OK; }
    HRESULT GetRenderTarget(DWORD, IDirect3DSurface9** s) override {
        // Gives the back buffer whatever SetRenderTarget was passed, because targets are not
        // remembered. GetBackBuffer adds the reference the caller must release.
        return GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, s);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9*) override { return D3D_OK; }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** s) override {
        depth_->AddRef();
        *s = depth_;
        return D3D_OK;
    }
    HRESULT BeginScene() override { return D3D_OK; }
    HRESULT EndScene() override { return D3D_OK; }
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { return D3D_OK; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override {
        transforms_[s] = *m;
        return D3D_OK;
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX* m) override {
        if (TheCard().refuseTransforms) return D3DERR_INVALIDCALL;
        // A transform that was never set reads as all zeros, not as the identity. Using find keeps
        // the read from adding an entry.
        auto it = transforms_.find(s);
        *m = it == transforms_.end() ? D3DMATRIX{} : it->second;
        return D3D_OK;
    }
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return D3D_OK; }
    HRESULT SetViewport(const D3DVIEWPORT9*) override { return D3D_OK; }
    HRESULT GetViewport(D3DVIEWPORT9*) override { return D3D_OK; }
    HRESULT SetMaterial(const D3DMATERIAL9* m) override { return material_ = *m, D3D_OK; }
    HRESULT GetMaterial(D3DMATERIAL9* m) override { return *m = material_, D3D_OK; }
    HRESULT SetLight(DWORD i, const D3DLIGHT9* l) override {
        return TheCard().lights[i] = *l, D3D_OK;
    }
    HRESULT GetLight(DWORD i, D3DLIGHT9* l) override {
        auto it = TheCard().lights.find(i);
        // An index that was never set fails, which lets a test see how the driver copes with a
        // missing light.
        if (it == TheCard().lights.end()) return D3DERR_INVALIDCALL;
        *l = it->second;
        return D3D_OK;
    }
    HRESULT LightEnable(DWORD, BOOL) override { return D3D_OK; }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override {
        return TheCard().renderStates[s] = v, D3D_OK;
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE s, DWORD* v) override {
        return *v = TheCard().renderStates[s], D3D_OK;
    }
    HRESULT SetTexture(DWORD, IDirect3DTexture9*) override { return D3D_OK; }
    HRESULT GetTextureStageState(DWORD st, D3DTEXTURESTAGESTATETYPE t, DWORD* v) override {
        // Keyed by stage and state together. A pair never set reads as 0; Direct3D's own defaults
        // are not modelled.
        return *v = stages_[{st, t}], D3D_OK;
    }
    HRESULT SetTextureStageState(DWORD st, D3DTEXTURESTAGESTATETYPE t, DWORD v) override {
        return stages_[{st, t}] = v, D3D_OK;
    }
    HRESULT SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override { return D3D_OK; }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override { return D3D_OK; }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE, int, UINT, UINT, UINT, UINT) override {
        return D3D_OK;
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) override {
        // The one draw call whose result a test can choose, through drawResult.
        return drawResult;
    }
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT,
                                   const void*, UINT) override {
        return D3D_OK;
    }
    // This and the two shader creators refuse without writing the out pointer, so the driver has
    // to check the result before using it.
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9*,
                                    IDirect3DVertexDeclaration9**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9*) override { return D3D_OK; }
    HRESULT SetFVF(DWORD fvf) override { return lastFvf = fvf, D3D_OK; }
    HRESULT CreateVertexShader(const DWORD*, IDirect3DVertexShader9**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetVertexShader(IDirect3DVertexShader9*) override { return D3D_OK; }
    HRESULT SetVertexShaderConstantF(UINT, const float*, UINT) override { return D3D_OK; }
    HRESULT SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT) override { return D3D_OK; }
    HRESULT SetIndices(IDirect3DIndexBuffer9*) override { return D3D_OK; }
    HRESULT CreatePixelShader(const DWORD*, IDirect3DPixelShader9**) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9*) override { return D3D_OK; }
    HRESULT SetPixelShaderConstantF(UINT, const float*, UINT) override { return D3D_OK; }

    // Belongs to the device, so set it through Direct3D::lastDevice once the driver has created
    // one; a new device starts again at D3D_OK.
    HRESULT drawResult = D3D_OK;
    DWORD lastFvf = 0;

private:
    // Overwrites both pointers without releasing them, so the caller must have done that. The
    // depth surface is always D16, whatever depth format was requested.
    void MakeSurfaces() {
        back_ = new Surface(pp_.BackBufferWidth, pp_.BackBufferHeight, pp_.BackBufferFormat);
        depth_ = new Surface(pp_.BackBufferWidth, pp_.BackBufferHeight, D3DFMT_D16);
    }

    DWORD flags_;
    D3DPRESENT_PARAMETERS pp_;
    Surface* back_ = nullptr;
    Surface* depth_ = nullptr;
    std::map<DWORD, D3DMATRIX> transforms_;
    std::map<std::pair<DWORD, DWORD>, DWORD> stages_;
    D3DMATERIAL9 material_{};
};

class Direct3D final : public RefCounted<IDirect3D9> {
public:
    UINT GetAdapterModeCount(UINT, D3DFORMAT f) override {
        auto it = TheCard().modes.find(f);
        return it == TheCard().modes.end() ? 0 : static_cast<UINT>(it->second.size());
    }
    // Both at() calls throw std::out_of_range for an unlisted format or an index past the end, so
    // the driver must stay below GetAdapterModeCount.
    HRESULT EnumAdapterModes(UINT, D3DFORMAT f, UINT i, D3DDISPLAYMODE* m) override {
        *m = TheCard().modes.at(f).at(i);
        m->Format = f;
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* m) override {
        return *m = TheCard().desktop, D3D_OK;
    }
    HRESULT GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER9* id) override {
        *id = {};
        std::snprintf(id->Driver, sizeof id->Driver, "fake 1.0");
        std::snprintf(id->Description, sizeof id->Description, "fake card");
        id->VendorId = 0x10de;
        return D3D_OK;
    }
    HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                              D3DFORMAT f) override {
        // P8 is the only format refused; usage and resource type play no part.
        return f == D3DFMT_P8 ? D3DERR_NOTAVAILABLE : D3D_OK;
    }
    HRESULT CreateDevice(UINT, D3DDEVTYPE, WindowHandle, DWORD flags, D3DPRESENT_PARAMETERS* pp,
                         IDirect3DDevice9** device) override {
        // Both records come before the check below, so refused attempts are seen too.
        TheCard().createFlags.push_back(flags);
        TheCard().presentParameters.push_back(*pp);
        if ((flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && !TheCard().hardwareVertexProcessing)
            return D3DERR_NOTAVAILABLE;
        lastDevice = new Device(flags, *pp);
        *device = lastDevice;
        return D3D_OK;
    }

    // The newest device, held without a reference: valid only while the driver keeps that device
    // alive. A refused CreateDevice leaves it unchanged.
    static inline Device* lastDevice = nullptr;
};

// Built on the first call. Because the function is inline, all source files that include this
// header share the same card.
inline Card& TheCard() {
    static Card card;
    return card;
}

inline IDirect3D9* Create(UINT) { return new Direct3D; }

inline void Install() {
    // The real layer is registered first and the fake second under the same name, so the fake's
    // entry is the one set last.
    RegisterDirect3D9Module();
    // The export table stores untyped pointers, so the compiler cannot check the signature: Create
    // must keep the shape callers expect of Direct3DCreate9.
    RegisterBuiltinModule("D3D9.dll", {{"Direct3DCreate9", reinterpret_cast<void*>(&Create)}});
}

}  // namespace fake
