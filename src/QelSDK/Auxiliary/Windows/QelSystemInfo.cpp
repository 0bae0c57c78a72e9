/*
 * Builds two sections of the support report by appending to the caller's text. Most values come
 * from registry keys under the local machine root, each read through a CRegistry that closes its
 * key on leaving the function; the rest come from the version query, the DirectX diagnostic
 * provider and the processor feature test. Each source is tried independently, so one that fails
 * does not stop those after it.
 */
#include "QelSDK/Auxiliary/Windows/QelSystemInfo.h"

#include <cstdio>
#include <cstring>

#include "QelSDK/Auxiliary/Windows/QelCPUID.h"
#include "QelSDK/Auxiliary/Windows/QelDxDiag.h"
#include "QelSDK/Auxiliary/Windows/QelRegistry.h"
#include "platform/system/DxDiag.h"
#include "platform/system/SystemVersion.h"

namespace QelSDK {
namespace {

constexpr const char* kWindowsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kWindowsNTKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kDirectXKey = "SOFTWARE\\Microsoft\\DirectX";
// The trailing 0 picks the first processor's key, so the name and clock in the report are those of
// that one alone.
constexpr const char* kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// Appends `label`, the string value and a line end when the value reads.
bool AppendString(CRegistry& registry, const char* name, const char* label, std::string& text) {
    std::string value;
    // The label is added only after a successful read, so a failure leaves the text untouched. The
    // result lets a caller try another value name in its place.
    if (registry.ReadString(name, value) != 0) return false;
    text += label;
    text += value;
    text += "\r\n";
    return true;
}

// Each step needs the object made by the one before, so the first failure ends the work with
// nothing appended. The provider is held until both sections have been read from its root.
void AppendDxDiag(std::string& text) {
    std::shared_ptr<platform::DxDiagProvider> provider;
    if (platform::Failed(platform::CreateDxDiagProvider(&provider)) || !provider) return;
    platform::DXDIAG_INIT_PARAMS params{16, 111, false, nullptr};
    if (platform::Failed(provider->Initialize(params))) return;
    DxDiagContainerPtr root;
    if (platform::Failed(provider->GetRootContainer(&root)) || !root) return;
    text += GetDxDiagSystemInfo(root);
    text += GetDxDiagDisplayDevices(root);
}

}  // namespace

void GetWindowsCaps(std::string& text) {
    platform::OSVERSIONINFO version;
    std::memset(&version, 0, sizeof(version));
    // The structure's size has to be filled in before the query, as the Win32 call of this name
    // requires; zeroing first gives the other fields a known value.
    version.size = sizeof(version);
    if (!platform::GetVersionEx(&version)) {
        // The numbers stay 0, as in the zeroed record.
        std::memset(&version, 0, sizeof(version));
    }

    text += "Windows  Caps-------------------------------------------------------------------\r\n";

    const char* path = "";
    if (version.platformId == platform::VER_PLATFORM_WIN32_WINDOWS)
        path = kWindowsKey;
    else if (version.platformId == platform::VER_PLATFORM_WIN32_NT)
        path = kWindowsNTKey;
    CRegistry registry;
    if (registry.Open(HKEY_LOCAL_MACHINE_INDEX, path) == 0) {
        AppendString(registry, "ProductName", "", text);
        AppendString(registry, "CSDVersion", "", text);
    }

    char line[96];
    std::snprintf(line, sizeof(line), "Bulid %d Ver %d.%d\r\n",
                  version.buildNumber < 3000 ? static_cast<int>(version.buildNumber) : 0,
                  static_cast<int>(version.majorVersion), static_cast<int>(version.minorVersion));
    text += line;

    CRegistry directX;
    if (directX.Open(HKEY_LOCAL_MACHINE_INDEX, kDirectXKey) == 0)
        AppendString(directX, "Version", "DirectX Ver ", text);

    AppendDxDiag(text);
}

void GetCPUCaps(std::string& text) {
    text += "CPU  Caps-------------------------------------------------------------------\r\n";

    CRegistry registry;
    if (registry.Open(HKEY_LOCAL_MACHINE_INDEX, kProcessorKey) == 0) {
        AppendString(registry, "VendorIdentifier", "VendorID ", text);
        // Both names use the same label, so the report has at most one CPUName line: the full
        // processor name if it reads, otherwise the identifier.
        if (!AppendString(registry, "ProcessorNameString", "CPUName ", text))
            AppendString(registry, "Identifier", "CPUName ", text);
        int megahertz = 0;
        // ReadDWORD answers 2 for a value of another type, so a clock stored as text leaves the
        // line out instead of printing 0.
        if (registry.ReadDWORD("~MHz", megahertz) == 0) {
            char line[48];
            std::snprintf(line, sizeof(line), "CPUClock %d MHz\r\n", megahertz);
            text += line;
        }
    }

    struct Feature {
        std::uint32_t mask;
        bool extended;
        const char* name;
    };
    static constexpr Feature kFeatures[] = {
        {CPUFEATURE_MMX, false, "MMX "},        {CPUFEATURE_SSE, false, "SSE "},
        {CPUFEATURE_SSE2, false, "SSE2 "},      {CPUFEATURE_3DNOW, true, "3DNow "},
        {CPUFEATURE_EN3DNOW, true, "En3DNow "},
    };
    // The extended flag goes along with the mask to tell HasCPUFeature which set of bits is meant.
    // Each name carries its own trailing space as the separator.
    for (const Feature& f : kFeatures)
        if (HasCPUFeature(f.mask, f.extended)) text += f.name;
    // Written even when no feature was found, which leaves a blank line.
    text += "\r\n";
}

}  // namespace QelSDK
