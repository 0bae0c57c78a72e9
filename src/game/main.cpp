// The entry function: one instance at a time, the framework, the application.
#include <string>

#include "CApp.h"
#include "QelSDK/FrameWork/Windows/QelInitializeWindows.h"
#include "QelSDK/FrameWork/Windows/QelMutex.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Module.h"
#include "platform/window/Window.h"

namespace {
// Names the single-instance mutex of this game.
constexpr const char* kInstanceMutexName = "Morvane-QelSDK-SingleInstance";
}  // namespace

int WinMain(platform::InstanceHandle instance, platform::InstanceHandle previous,
            const char* commandLine, int showCommand) {
    QelSDK::CMutex mutex;
    // A second copy, or no mutex at all, ends here without a word.
    if (mutex.Create(kInstanceMutexName, true) == 0) {
        QelSDK::CInitializeWindows framework(instance, previous, commandLine, showCommand);
        if (framework.Initialize(nullptr) == 0) {
            CApp app;
            app.Run();
        }
    }
    mutex.Close();
    return 0;
}

int main() {
    std::string arguments = platform::GetCommandArguments();
    return WinMain(platform::GetModuleHandle(nullptr), nullptr, arguments.c_str(),
                   platform::SW_SHOWDEFAULT);
}
