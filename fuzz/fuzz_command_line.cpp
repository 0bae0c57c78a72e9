// Splitting the process's command line, which comes from outside the
// program, over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "QelSDK/FrameWork/Windows/QelCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.c_str();  // the line ends at its first zero byte
    char** args = nullptr;
    int count = QelSDK::SplitCommandLine(line.c_str(), &args);
    if (count < 0) return 0;
    // The arguments together never hold more bytes than the line.
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) total += std::strlen(args[i]);
    if (total > line.size()) __builtin_trap();
    QelSDK::FreeCommandLine(args, count);
    return 0;
}
