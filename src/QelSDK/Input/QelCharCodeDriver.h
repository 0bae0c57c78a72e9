#pragma once
// A character driver: hands every typed character byte to a callback.

#include <functional>

namespace QelSDK {

// Receives one character byte as a signed char widened to int, so bytes
// 0x80 to 0xFF arrive negative; a double-byte character comes as two calls.
using CharCodeCallback = std::function<void(int code)>;

class ICharCodeDriver {
public:
    virtual ~ICharCodeDriver() = default;
    // 0 when the driver is ready.
    virtual int Open() = 0;
    virtual void Close() = 0;
    virtual void SetCallback(const CharCodeCallback& callback) = 0;
};

}  // namespace QelSDK
