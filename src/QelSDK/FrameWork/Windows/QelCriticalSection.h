#pragma once
// The engine's lock. The thread holding it may enter again (the sound and
// device-resource code re-enters on one thread).

#include "platform/system/Thread.h"

namespace QelSDK {

class CCriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() { lock_.Lock(); }
    void Leave() { lock_.Unlock(); }

private:
    platform::RecursiveLock lock_;
};

}  // namespace QelSDK
