#pragma once
// The operating system's version as GetVersionExA gives it. On Linux the
// kernel's release "major.minor.patch" gives the major and minor version,
// its patch level is the build number, and the platform is the NT family.

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
    std::uint32_t size;  // set by the caller to sizeof(OSVERSIONINFO)
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    std::uint32_t buildNumber;
    std::uint32_t platformId;
    char csdVersion[128];  // the service pack, zero-terminated; empty here
};
static_assert(sizeof(OSVERSIONINFO) == 148);

// Fills `info` (whose size field must be set); false when it cannot.
bool GetVersionEx(OSVERSIONINFO* info);

// The numbers of a kernel release such as "6.1.0-18-amd64" (missing parts
// are 0); false when it does not begin with a number.
bool ParseKernelRelease(std::string_view release, OSVERSIONINFO* info);

// Test hook: when set, GetVersionEx answers through it. Empty removes it.
using VersionHook = std::function<bool(OSVERSIONINFO* info)>;
void SetVersionHook(VersionHook hook);

}  // namespace platform
