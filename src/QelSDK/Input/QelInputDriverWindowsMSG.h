#pragma once
// The input driver fed by the window messages of the application's
// window: it makes the keyboard, mouse and character drivers.

#include "QelSDK/Input/QelInputDriver.h"
#include "platform/Types.h"

namespace QelSDK {

class CInputDriverWindowsMSG : public IInputDriver {
public:
    explicit CInputDriverWindowsMSG(platform::WindowHandle hwnd) : hwnd_(hwnd) {}

    std::shared_ptr<IKeybordDriver> CreateKeybordDriver() override;
    std::shared_ptr<IMouseDriver> CreateMouseDriver() override;
    std::shared_ptr<ICharCodeDriver> CreateCharCodeDriver() override;

private:
    platform::WindowHandle hwnd_;
};

}  // namespace QelSDK
