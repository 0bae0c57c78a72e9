#pragma once
// Fuzz targets run the engine's error paths many thousand times: log lines
// go nowhere and checks answer "go on" without a box.

#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/window/MessageBox.h"

inline void QuietDiagnostics() {
    for (int level = 0; level < QelSDK::kLogLevelCount; ++level)
        QelSDK::SetLogHandler(level, [](const char*, int, int, const char*) {});
    platform::SetMessageBoxHook([](const std::string&, const std::string&, unsigned flags) {
        return platform::MessageBoxDefaultAnswer(flags);
    });
}
