#pragma once
// The framework, once per process (it registers the window class), for
// the tests that make windows. It enters the executable's folder: callers
// go back into their own afterwards.

#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "platform/system/Module.h"
#include "platform/window/Window.h"

namespace qeltest {

inline int StartShellFramework() {
    static QelSDK::CInitializeWindows framework(platform::GetModuleHandle(nullptr), nullptr, "",
                                                platform::SW_SHOWDEFAULT);
    static const int started = framework.Initialize("QelShellTest");
    return started;
}

}  // namespace qeltest
