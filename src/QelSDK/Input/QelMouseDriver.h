#pragma once
// A mouse driver: axis values (x, y in client pixels, the wheel's running
// sum) and button bits (left, right, middle), and the system cursor.

#include <vector>

namespace QelSDK {

class IMouseDriver {
public:
    virtual ~IMouseDriver() = default;
    // 0 when the driver is ready.
    virtual int Open() = 0;
    virtual void Close() = 0;
    // `axes` and `buttons` become copies of the current values.
    virtual int GetState(std::vector<int>& axes, std::vector<bool>& buttons) = 0;
    virtual int GetAxisCount() = 0;
    virtual int GetButtonCount() = 0;
    virtual void HideSystemCursor() = 0;
    virtual void ShowSystemCursor() = 0;
    virtual bool IsSystemCursorVisible() = 0;
};

}  // namespace QelSDK
