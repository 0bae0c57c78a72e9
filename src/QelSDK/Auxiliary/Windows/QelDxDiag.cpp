/*
 * Turns the DirectX diagnostic tree into report text. The two section functions fetch a named
 * child container of the root, AppendLines walks a table of labels and property names over it, and
 * GetDxDiagProperty turns each value into text by its variant type. Text is built in UTF-16 and
 * converted to CP932 once, at the end. Failures never leave these functions as errors: they come
 * out as an empty string, a blank value or a skipped device.
 */
#include "QelSDK/Auxiliary/Windows/QelDxDiag.h"

#include <cstdint>
#include <cstdio>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "platform/text/WideText.h"

namespace QelSDK {
namespace {

struct Line {
    const char16_t* label;  // padded so the values line up
    const char16_t* property;
};

// Two label widths are used, 15 characters for the three numeric rows and 26 for the strings, so
// each group lines up within itself.
constexpr Line kSystemLines[] = {
    {u"PhysicalMemory ", u"ullPhysicalMemory"},
    {u"UsedPageFile   ", u"ullUsedPageFile"},
    {u"AvailPageFile  ", u"ullAvailPageFile"},
    {u"ProcessorEnglish          ", u"szProcessorEnglish"},
    {u"SystemManufacturerEnglish ", u"szSystemManufacturerEnglish"},
    {u"SystemModelEnglish        ", u"szSystemModelEnglish"},
    {u"BIOSEnglish               ", u"szBIOSEnglish"},
    {u"PhysicalMemoryEnglish     ", u"szPhysicalMemoryEnglish"},
};

constexpr Line kDeviceLines[] = {
    {u"Description            ", u"szDescription"},
    {u"Manufacturer           ", u"szManufacturer"},
    {u"ChipType               ", u"szChipType"},
    {u"DisplayMemoryLocalized ", u"szDisplayMemoryLocalized"},
    {u"DisplayMemoryEnglish   ", u"szDisplayMemoryEnglish"},
    {u"DriverVersion          ", u"szDriverVersion"},
};

constexpr std::uint32_t kMaxNameLength = 256;
constexpr size_t kMaxStringLength = 255;

// N is taken from the table, so rows can be added without touching a count. A property that cannot
// be read gives an empty value, and its line still appears with the label alone.
template <size_t N>
void AppendLines(std::u16string& text, const DxDiagContainerPtr& container,
                 const Line (&lines)[N]) {
    for (const Line& line : lines) {
        text += line.label;
        text += GetDxDiagProperty(container, line.property);
        text += u"\r\n";
    }
}

}  // namespace

std::u16string GetDxDiagProperty(const DxDiagContainerPtr& container, const std::u16string& name) {
    AssertReport(QEL_HERE, !container, SJIS("まだ設定されていません"));
    if (!container) return {};
    platform::VARIANT value;
    if (platform::Failed(container->GetProp(name, &value))) return {};
    // Large enough for the longest 32-bit result, "-2147483648", which takes 12 bytes with its
    // terminator.
    char number[16];
    switch (value.vt) {
        case platform::VT_I4:
            std::snprintf(number, sizeof(number), "%d", static_cast<int>(value.lVal));
            return platform::Cp932ToWide(number);
        case platform::VT_UI4:
            // Unsigned, so sizes past 2 GiB do not show as negative numbers.
            std::snprintf(number, sizeof(number), "%u", static_cast<unsigned>(value.ulVal));
            return platform::Cp932ToWide(number);
        case platform::VT_BSTR:
            return value.bstrVal.substr(0, kMaxStringLength);
        case platform::VT_BOOL:
            return value.boolVal ? u"true" : u"false";
        default:
            return {};
    }
}

std::string GetDxDiagSystemInfo(const DxDiagContainerPtr& root) {
    DxDiagContainerPtr system;
    // The order of the tests matters: the root is checked before it is called. A call that
    // succeeds but hands back no container counts as missing too.
    if (!root || platform::Failed(root->GetChildContainer(u"DxDiag_SystemInfo", &system)) ||
        !system)
        return {};
    std::u16string text;
    AppendLines(text, system, kSystemLines);
    return platform::WideToCp932(text);
}

std::string GetDxDiagDisplayDevices(const DxDiagContainerPtr& root) {
    DxDiagContainerPtr devices;
    std::uint32_t count = 0;
    if (!root || platform::Failed(root->GetChildContainer(u"DxDiag_DisplayDevices", &devices)) ||
        !devices || platform::Failed(devices->GetNumberOfChildContainers(&count)))
        return {};
    std::u16string text;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        DxDiagContainerPtr device;
        // A device whose name or container cannot be fetched is left out without ending the loop,
        // so with three devices and a failure on index 1, blocks 0 and 2 are still written.
        if (platform::Failed(devices->EnumChildContainerNames(i, &name, kMaxNameLength)) ||
            platform::Failed(devices->GetChildContainer(name, &device)) || !device)
            continue;
        text += u"   device    \r\n";
        AppendLines(text, device, kDeviceLines);
    }
    return platform::WideToCp932(text);
}

}  // namespace QelSDK
