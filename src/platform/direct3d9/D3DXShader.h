#pragma once
// The shader assembler of the Direct3D 9 helpers. The device has no shader
// model, so there is no assembler: every text is refused with an error
// text, as an assembler refuses a text it cannot read.

#include "platform/direct3d9/D3D9Types.h"

namespace platform {

// A block of bytes handed out by the helpers.
class ID3DXBuffer : public IUnknown {
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

// Answers D3DXERR_INVALIDDATA with a null shader and, when `errors` is
// given, a buffer holding the reason as a zero-terminated text.
HRESULT D3DXAssembleShader(const char* source, UINT length, const void* defines, void* include,
                           DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors);

}  // namespace platform
