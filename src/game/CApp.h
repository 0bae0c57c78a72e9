#pragma once
// The application object: owns the window and the frame pace, and runs the
// main loop until the quit message.

#include "QelSDK/FrameWork/Windows/QelApplicationWindows.h"
#include "QelSDK/FrameWork/Windows/QelFrameRateLimiter.h"
#include "QelSDK/FrameWork/Windows/QelWindow.h"

class CApp : public QelSDK::CApplicationWindows {
public:
    CApp() = default;
    ~CApp() override = default;

    // Opens the 640 x 480 window, then one pass per frame: the messages,
    // then the wait for the frame's end. Answers 0.
    int Run() override;

private:
    QelSDK::CWindow window_;
    QelSDK::CFrameRateLimiter limiter_;
};
