#include "QelSDK/FrameWork/Windows/QelWindowMessageListener.h"

#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"

namespace QelSDK {

IWindowMessageListener::~IWindowMessageListener() { Unregister(); }

void IWindowMessageListener::Register(platform::WindowHandle hwnd) {
    CInitializeWindows* framework = CInitializeWindows::GetInstance();
    if (!framework) return;
    framework->AddListener(this, hwnd);
    window_ = hwnd;
    registered_ = true;
}

void IWindowMessageListener::Unregister() {
    if (!registered_) return;
    // The framework may already be gone at the end of the run.
    if (CInitializeWindows* framework = CInitializeWindows::Instance())
        framework->RemoveListener(this, window_);
    window_ = 0;
    registered_ = false;
}

}  // namespace QelSDK
