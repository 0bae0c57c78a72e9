/*
 * Builds a pixel shader either from ready shader code or from assembly text, which is assembled
 * first and then passed to Create. A failed build leaves the shader held before in place, since
 * the member is replaced only after the device has made the new one.
 */
#include "QelSDK/Graphic/Windows/DirectGraphic9/QelPixelShaderBufferD3D9.h"

#include "QelSDK/Graphic/Windows/DirectGraphic9/QelVideoCardDriverD3D9.h"
#include "platform/direct3d9/D3DXShader.h"

namespace QelSDK {

// The byte count goes unused because CreatePixelShader takes no length; the code carries its own
// end token.
int CPixelShaderBufferD3D9::Create(const void* code, int) {
    if (!driver_->m_pDevice) return 1;
    platform::IDirect3DPixelShader9* shader = nullptr;
    if (platform::Failed(driver_->m_pDevice->CreatePixelShader(
            static_cast<const platform::DWORD*>(code), &shader)) ||
        !shader)
        return 1;
    shader_ = shader;
    return 0;
}

int CPixelShaderBufferD3D9::CreateFromText(const char* text, int textBytes) {
    platform::ID3DXBuffer* code = nullptr;
    platform::ID3DXBuffer* errors = nullptr;
    platform::HRESULT hr = platform::D3DXAssembleShader(
        text, static_cast<platform::UINT>(textBytes > 0 ? textBytes : 0), nullptr, nullptr, 0,
        &code, &errors);
    if (platform::Failed(hr) || !code) {
        // The text lives inside the errors buffer, so that buffer is released only after the
        // report.
        const char* why = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        AssertReport(QEL_HERE, true, SJIS("シェーダーのコンパイルに失敗 %x\n%s"), hr, why);
        LogMessage(QEL_HERE, 0, SJIS("シェーダーのコンパイルに失敗 %x"), hr);
        if (errors) errors->Release();
        if (code) code->Release();
        return 1;
    }
    if (errors) errors->Release();
    int result = Create(code->GetBufferPointer(), static_cast<int>(code->GetBufferSize()));
    // The device has finished reading the code when Create returns, so the buffer can go whether
    // or not Create succeeded.
    code->Release();
    return result != 0 ? 2 : 0;
}

void CPixelShaderBufferD3D9::Release() { shader_.Release(); }

}  // namespace QelSDK
