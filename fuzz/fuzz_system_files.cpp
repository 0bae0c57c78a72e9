// The readers of the system's description files (/proc/cpuinfo, os-release,
// the kernel release) take bytes from outside: any bytes must parse without
// a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/SystemFiles.h"
#include "platform/system/SystemVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::CpuInfo cpu = platform::ParseCpuInfo(text);
    (void)cpu;
    auto release = platform::ParseOsRelease(text);
    (void)release;
    platform::OSVERSIONINFO version{};
    bool parsed = platform::ParseKernelRelease(text, &version);
    // A release is read exactly when it begins with a number.
    if (parsed != (!text.empty() && text[0] >= '0' && text[0] <= '9')) __builtin_trap();
    return 0;
}
