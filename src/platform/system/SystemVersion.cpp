/*
 * Answers the version from the hook when one is set, otherwise from uname's release text.
 * ParseKernelRelease consumes that text through ReadNumber and fails only when the first number is
 * missing, leaving the caller's structure untouched.
 */
#include "platform/system/SystemVersion.h"

#include <sys/utsname.h>

#include <cstring>

namespace platform {
namespace {

VersionHook& Hook() {
    static VersionHook hook;
    return hook;
}

// Reads a run of digits, saturating instead of overflowing.
bool ReadNumber(std::string_view& s, std::uint32_t* out) {
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    std::uint64_t value = 0;
    while (!s.empty() && s[0] >= '0' && s[0] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(s[0] - '0');
        // Capping at each step keeps the next value * 10 + 9 within 64 bits.
        if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
        s.remove_prefix(1);
    }
    *out = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

bool ParseKernelRelease(std::string_view release, OSVERSIONINFO* info) {
    std::uint32_t parts[3] = {0, 0, 0};
    if (!ReadNumber(release, &parts[0])) return false;
    // "6.1.0-18-amd64" gives 6, 1 and 0; "5.x" stops at the x and leaves the other parts 0.
    for (int i = 1; i < 3 && release.size() > 1 && release[0] == '.'; ++i) {
        release.remove_prefix(1);
        if (!ReadNumber(release, &parts[i])) break;
    }
    info->majorVersion = parts[0];
    info->minorVersion = parts[1];
    info->buildNumber = parts[2];
    info->platformId = VER_PLATFORM_WIN32_NT;
    info->csdVersion[0] = '\0';
    return true;
}

bool GetVersionEx(OSVERSIONINFO* info) {
    // Checked before the hook, so a hook also receives a non-null structure of the expected size.
    if (!info || info->size != sizeof(OSVERSIONINFO)) return false;
    if (Hook()) return Hook()(info);
    struct utsname name;
    if (::uname(&name) != 0) return false;
    return ParseKernelRelease(name.release, info);
}

void SetVersionHook(VersionHook hook) { Hook() = std::move(hook); }

}  // namespace platform
