/*
 * Pairs a vertex shader with the declaration that tells the device how a vertex is laid out in
 * memory. Create picks the declaration from the layout, makes the shader and then the declaration;
 * CreateFromText assembles text and hands the result to Create. Only two layouts have a
 * declaration, and another one is turned away before the device is touched.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVertexShaderBufferD3D9.h"

#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/direct3d9/D3DXShader.h"

namespace QelSDK {
namespace {

using namespace platform;

// Position is three floats in bytes 0 to 11 and the colour four bytes from 12, so a vertex takes
// 16 bytes. The offsets must match the vertex data exactly, and D3DDECL_END has to close the list.
constexpr D3DVERTEXELEMENT9 kDeclaration5[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END};
// The same start, then two texture coordinate floats at offset 16, which makes 24 bytes per
// vertex.
constexpr D3DVERTEXELEMENT9 kDeclaration6[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END};

}  // namespace

int CVertexShaderBufferD3D9::Create(FVF layout, const void* code, int, std::uint32_t) {
    // The last two parameters are unnamed and have no effect on the result. Supporting another
    // layout takes a new element table and a branch here.
    const D3DVERTEXELEMENT9* declaration = layout == FVF_XYZ_DIFFUSE        ? kDeclaration5
                                           : layout == FVF_XYZ_DIFFUSE_TEX1 ? kDeclaration6
                                                                            : nullptr;
    AssertReport(QEL_HERE, !declaration, SJIS("実装していない頂点フォーマットです %d"),
                 static_cast<int>(layout));
    if (!declaration) return 3;
    if (!driver_->m_pDevice) return 2;
    IDirect3DVertexShader9* shader = nullptr;
    if (Failed(driver_->m_pDevice->CreateVertexShader(static_cast<const DWORD*>(code), &shader)) ||
        !shader)
        return 2;
    // The member takes over the reference that CreateVertexShader returned, so no Release follows.
    shader_ = shader;
    IDirect3DVertexDeclaration9* made = nullptr;
    if (Failed(driver_->m_pDevice->CreateVertexDeclaration(declaration, &made)) || !made) return 3;
    declaration_ = made;
    return 0;
}

int CVertexShaderBufferD3D9::CreateFromText(FVF layout, const char* text, int textBytes,
                                            std::uint32_t extra) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    // A negative text length is passed as 0, since the cast to unsigned would otherwise turn it
    // into a huge size.
    HRESULT hr = D3DXAssembleShader(text, static_cast<UINT>(textBytes > 0 ? textBytes : 0), nullptr,
                                    nullptr, 0, &code, &errors);
    if (Failed(hr) || !code) {
        // The message points into the errors buffer and is used before that buffer is released;
        // without a buffer an empty text stands in.
        const char* why = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        AssertReport(QEL_HERE, true, SJIS("シェーダーのコンパイルに失敗 %x\n%s"), hr, why);
        LogMessage(QEL_HERE, 0, SJIS("シェーダーのコンパイルに失敗 %x"), hr);
        if (errors) errors->Release();
        if (code) code->Release();
        return 1;
    }
    if (errors) errors->Release();
    int result =
        Create(layout, code->GetBufferPointer(), static_cast<int>(code->GetBufferSize()), extra);
    code->Release();
    // Create's 2 and 3 both become 2 here, so a caller cannot tell a refused shader from a missing
    // declaration by the return value.
    return result != 0 ? 2 : 0;
}

// Both objects go together, as the declaration was chosen for this shader's layout.
void CVertexShaderBufferD3D9::Release() {
    shader_.Release();
    declaration_.Release();
}

}  // namespace QelSDK
