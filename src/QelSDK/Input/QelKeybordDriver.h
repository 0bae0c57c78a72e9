#pragma once
// A keyboard driver: the raw down state of the 256 virtual keys.

#include <vector>

namespace QelSDK {

class IKeybordDriver {
public:
    virtual ~IKeybordDriver() = default;
    // 0 when the driver is ready.
    virtual int Open() = 0;
    virtual void Close() = 0;
    // `keys` becomes a copy of the key bits (bit i: virtual key i is down).
    virtual int GetState(std::vector<bool>& keys) = 0;
    virtual int GetKeyCount() = 0;
    // Clears every key bit and answers the key count.
    virtual int Clear() = 0;
};

}  // namespace QelSDK
