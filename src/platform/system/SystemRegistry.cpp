// The system's registry on Linux: the keys the support report reads,
// answered from /proc/cpuinfo and os-release. Texts are stored in CP932.
// There is no DirectX, so its key does not exist.
#include <cmath>
#include <cstdio>

#include "platform/system/Registry.h"
#include "platform/system/SystemFiles.h"
#include "platform/text/Text.h"

namespace platform {
namespace {

constexpr const char* kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const char* kNtVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The identifier in the form Windows gives it, from the architecture the
// program runs on and the processor's family, model and stepping.
std::string IdentifierOf(const CpuInfo& cpu) {
    if (!cpu.family || !cpu.model || !cpu.stepping) return {};
#if defined(__x86_64__)
    const char* arch = cpu.vendorId == "AuthenticAMD" ? "AMD64" : "Intel64";
#elif defined(__i386__)
    const char* arch = "x86";
#else
    return {};
#endif
    char text[96];
    std::snprintf(text, sizeof(text), "%s Family %d Model %d Stepping %d", arch, *cpu.family,
                  *cpu.model, *cpu.stepping);
    return text;
}

std::string ProductNameOf(const std::map<std::string, std::string>& release) {
    auto field = [&](const char* key) {
        auto it = release.find(key);
        return it == release.end() ? std::string() : it->second;
    };
    std::string name = field("PRETTY_NAME");
    if (name.empty()) {
        name = field("NAME");
        std::string version = field("VERSION");
        if (!name.empty() && !version.empty()) name += " " + version;
    }
    return name;
}

void AddString(MemoryRegistry& registry, const char* key, const char* name,
               const std::string& utf8) {
    if (!utf8.empty()) registry.SetString(RegistryRoot::LocalMachine, key, name, Utf8ToCp932(utf8));
}

}  // namespace

std::shared_ptr<Registry> SystemRegistry() {
    auto registry = std::make_shared<MemoryRegistry>();

    CpuInfo cpu = ParseCpuInfo(ReadSystemFile("/proc/cpuinfo"));
    registry->AddKey(RegistryRoot::LocalMachine, kProcessorKey);
    AddString(*registry, kProcessorKey, "VendorIdentifier", cpu.vendorId);
    AddString(*registry, kProcessorKey, "ProcessorNameString", cpu.modelName);
    AddString(*registry, kProcessorKey, "Identifier", IdentifierOf(cpu));
    if (cpu.megahertz && *cpu.megahertz >= 0 && *cpu.megahertz < 4e9)
        registry->SetDword(RegistryRoot::LocalMachine, kProcessorKey, "~MHz",
                           static_cast<std::uint32_t>(std::lround(*cpu.megahertz)));

    std::string release = ReadSystemFile("/etc/os-release");
    if (release.empty()) release = ReadSystemFile("/usr/lib/os-release");
    std::string product = ProductNameOf(ParseOsRelease(release));
    for (const char* key : {kNtVersionKey, kVersionKey}) {
        registry->AddKey(RegistryRoot::LocalMachine, key);
        AddString(*registry, key, "ProductName", product);
    }
    return registry;
}

}  // namespace platform
