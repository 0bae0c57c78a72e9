#pragma once
// The application window: made in one of four styles, and dispatching its
// messages to one handler per message number.

#include <functional>
#include <map>
#include <string>

#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"

namespace QelSDK {

class CWindow : public IWindowMessageListener {
public:
    // 0: handled; anything else: default processing.
    using Handler = std::function<int(const WINDOWMESSAGE& msg)>;

    CWindow() = default;
    ~CWindow() override;

    // Style codes: 0 caption window without a sizing border, 1 overlapped
    // window, 2 popup, 3 visible list box; any other value is the style
    // itself. Makes the window (after destroying one made before) with a
    // client area of width x height at the position last set. 0 on success,
    // 2 on failure.
    int Create(int styleCode, const std::string& title, int width, int height);

    // Shows the window the first time; later calls do nothing.
    void Show();

    // Moves the window without resizing it; also the place of the next Create.
    void SetPosition(int x, int y);

    // Changes the style; size, position and frame redraw are the caller's.
    void SetStyle(int styleCode);

    // Sets the handler of a message number, replacing an earlier one.
    void AddHandler(unsigned message, Handler handler);

    int OnMessage(const WINDOWMESSAGE& msg) override;

    platform::WindowHandle GetHandle() const { return window_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetX() const { return x_; }
    int GetY() const { return y_; }

private:
    int width_ = 0;
    int height_ = 0;
    int x_ = 0;
    int y_ = 0;
    bool shown_ = false;
    std::map<unsigned, Handler> handlers_;
};

}  // namespace QelSDK
