#pragma once
// The application object: owns the window, the render device and the frame
// pace, and runs the main loop until the quit message.

#include <memory>

#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"
#include "QelSDK/Graphic/QelCamera.h"
#include "QelSDK/Graphic/QelMouseCursor.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Input/QelInputDriver.h"

class CApp : public QelSDK::CApplicationWindows {
public:
    CApp() = default;
    ~CApp() override;

    // Opens the 640 x 480 window, mounts "system.dat", makes the render
    // device and the sprite cursor, then one pass per frame: the messages,
    // the cursor, the drawn frame (when there is a device), the wait for
    // the frame's end. Answers 0.
    int Run() override;

    // The one place that chooses the video-card driver for the window;
    // empty when none can be made (the loop then draws nothing).
    static std::shared_ptr<QelSDK::IVideoCardDriver> CreateVideoCardDriver(
        platform::WindowHandle window);
    // The start-up record of the device: a 640 x 480 window at 60 Hz.
    static QelSDK::RENDERDEVICEPARAM GetRenderDeviceParam();
    // One drawn frame: the scene begins, the whole back buffer is cleared
    // to black and depth 1, the centred game area and the camera are set,
    // the cursor is drawn last and the frame is presented.
    static void DrawFrame(QelSDK::CRenderDevice& device, QelSDK::CCamera& camera,
                          QelSDK::CMouseCursor& cursor);

private:
    void CreateDevice();

    QelSDK::CWindow window_;
    QelSDK::CFrameRateLimiter limiter_;
    std::shared_ptr<QelSDK::IInputDriver> input_;
    QelSDK::CCamera camera_;
    // Declared after the window, so it dies first.
    std::unique_ptr<QelSDK::CRenderDevice> device_;
    // The cursor's textures are the driver's: they go before the device.
    std::unique_ptr<QelSDK::CMouseCursor> cursor_ = std::make_unique<QelSDK::CMouseCursor>();
};
