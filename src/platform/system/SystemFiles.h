#pragma once
// Readers of the system's description files: the processor list
// (/proc/cpuinfo) and the operating-system release (os-release). Both take
// bytes from outside and accept anything without overrunning.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The fields of the first processor in /proc/cpuinfo; missing fields stay
// empty.
struct CpuInfo {
    std::string vendorId;   // "vendor_id"
    std::string modelName;  // "model name"
    std::optional<int> family, model, stepping;
    std::optional<double> megahertz;  // "cpu MHz"
};

CpuInfo ParseCpuInfo(std::string_view text);

// KEY=value lines of an os-release file, with their quoting and escapes
// removed. Comments, blank lines and malformed lines are passed over.
std::map<std::string, std::string> ParseOsRelease(std::string_view text);

// The bytes of a system file (such as one under /proc, whose size is not
// known in advance), at most `limit` of them; empty when it cannot be read.
std::string ReadSystemFile(const char* path, std::size_t limit = 256 * 1024);

}  // namespace platform
