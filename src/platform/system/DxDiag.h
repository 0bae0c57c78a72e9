#pragma once
// The DirectX diagnostic provider: a tree of named containers with typed
// properties, describing the system and its display devices. Linux has no
// such provider, so creating it fails as it does on a Windows without one
// (the class is not registered); the interfaces stand so that the report's
// readers of the tree work with any provider given to them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ComBase.h"

namespace platform {

inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);

// Property value types, with the Windows numbers.
inline constexpr std::uint16_t VT_EMPTY = 0;
inline constexpr std::uint16_t VT_I4 = 3;
inline constexpr std::uint16_t VT_BSTR = 8;
inline constexpr std::uint16_t VT_BOOL = 11;
inline constexpr std::uint16_t VT_UI4 = 19;

struct VARIANT {
    std::uint16_t vt = VT_EMPTY;
    std::int32_t lVal = 0;    // VT_I4
    std::uint32_t ulVal = 0;  // VT_UI4
    bool boolVal = false;     // VT_BOOL
    std::u16string bstrVal;   // VT_BSTR
};

class DxDiagContainer {
public:
    virtual ~DxDiagContainer() = default;
    virtual HRESULT GetNumberOfChildContainers(std::uint32_t* count) = 0;
    // The name of child `index`, at most `maxLength` characters long (a
    // longer name fails).
    virtual HRESULT EnumChildContainerNames(std::uint32_t index, std::u16string* name,
                                            std::uint32_t maxLength) = 0;
    virtual HRESULT GetChildContainer(const std::u16string& name,
                                      std::shared_ptr<DxDiagContainer>* child) = 0;
    virtual HRESULT GetProp(const std::u16string& name, VARIANT* value) = 0;
};

struct DXDIAG_INIT_PARAMS {
    std::uint32_t size;           // 16
    std::uint32_t headerVersion;  // 111
    bool allowWHQLChecks;
    const void* reserved;
};

class DxDiagProvider {
public:
    virtual ~DxDiagProvider() = default;
    virtual HRESULT Initialize(const DXDIAG_INIT_PARAMS& params) = 0;
    virtual HRESULT GetRootContainer(std::shared_ptr<DxDiagContainer>* root) = 0;
};

// Creates the provider: REGDB_E_CLASSNOTREG here, with `provider` empty.
HRESULT CreateDxDiagProvider(std::shared_ptr<DxDiagProvider>* provider);

}  // namespace platform
