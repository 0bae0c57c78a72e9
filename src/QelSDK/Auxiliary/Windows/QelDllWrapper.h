#pragma once
// A library loaded at run time. Copies share one record, and the library
// stays loaded while any copy holds it.

#include <memory>
#include <string>

#include "platform/system/Module.h"

namespace QelSDK {

// The record shared by the copies of one wrapper.
struct DLLINFO {
    std::string name;
    platform::ModuleHandle module = nullptr;  // none until loaded
};

class CDllWrapper {
public:
    CDllWrapper() = default;
    CDllWrapper(const CDllWrapper&) = default;
    CDllWrapper(CDllWrapper&& other) noexcept = default;
    CDllWrapper& operator=(const CDllWrapper& other);
    CDllWrapper& operator=(CDllWrapper&& other) noexcept;
    ~CDllWrapper();

    // Lets go of any library held, then loads `name`: 0 loaded, 1 not found
    // (logged "%s が見つかりません").
    int Load(const char* name);

    // The entry point's address; asserts "ＤＬＬを読み込んでいません" and
    // answers null when no library is held.
    void* GetProc(const char* procName) const;

    // Typed form of GetProc for a function pointer type.
    template <class Function>
    Function GetProc(const char* procName) const {
        return reinterpret_cast<Function>(GetProc(procName));
    }

private:
    // Frees the library when this wrapper holds the record's only reference.
    void LetGo();

    std::shared_ptr<DLLINFO> info_;
};

}  // namespace QelSDK
