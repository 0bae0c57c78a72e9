/*
 * Refuses every shader text: the caller gets a null shader, a fixed failure code and, if wanted, a
 * message buffer.
 */
#include "platform/direct3d9/D3DXShader.h"

#include <string>

namespace platform {
namespace {

class Buffer final : public RefCounted<ID3DXBuffer> {
public:
    explicit Buffer(std::string text) : text_(std::move(text)) {}
    void* GetBufferPointer() override { return text_.data(); }
    // Counts the terminating zero, so the whole block can be read as a C string.
    DWORD GetBufferSize() override { return static_cast<DWORD>(text_.size() + 1); }

private:
    std::string text_;
};

}  // namespace

HRESULT D3DXAssembleShader(const char*, UINT, const void*, void*, DWORD, ID3DXBuffer** shader,
                           ID3DXBuffer** errors) {
    if (shader) *shader = nullptr;
    if (errors)
        *errors = new Buffer("shader assembly is not available: the device has no shader model");
    return D3DXERR_INVALIDDATA;
}

}  // namespace platform
