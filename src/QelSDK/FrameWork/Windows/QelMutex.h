#pragma once
// The named mutex of the single-instance rule.

#include <memory>
#include <string>

#include "platform/system/Mutex.h"

namespace QelSDK {

class CMutex {
public:
    CMutex() = default;
    ~CMutex() { Close(); }
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Closes any mutex held, then creates `name` owned by this process.
    // 0 created, 1 creation failed, 2 it exists already (only when
    // `checkExisting` is set; nothing is held then).
    int Create(const std::string& name, bool checkExisting);

    // Releases the mutex held, if any.
    void Close();

private:
    std::unique_ptr<platform::NamedMutex> handle_;
};

}  // namespace QelSDK
