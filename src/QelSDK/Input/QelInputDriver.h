#pragma once
// The factory of the three device drivers that the frame-based input state
// polls: keyboard, mouse and characters.

#include <memory>

namespace QelSDK {

class IKeybordDriver;
class IMouseDriver;
class ICharCodeDriver;

class IInputDriver {
public:
    virtual ~IInputDriver() = default;
    // Each answers a new driver; the last holder deletes it.
    virtual std::shared_ptr<IKeybordDriver> CreateKeybordDriver() = 0;
    virtual std::shared_ptr<IMouseDriver> CreateMouseDriver() = 0;
    virtual std::shared_ptr<ICharCodeDriver> CreateCharCodeDriver() = 0;
};

}  // namespace QelSDK
