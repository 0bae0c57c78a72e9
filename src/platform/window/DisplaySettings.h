#pragma once
// Display modes for a full-screen window: the system's list of modes, a
// change of the window into one of them and back, and the desktop's
// refresh rate. The list comes from the window system (bits per pixel are
// bytes per pixel x 8, so a 32-bit XRGB mode counts as 32); a change makes
// the window full screen in that mode, and "no mode" leaves full screen.
//
// Typical use: EnumDisplaySettingsA(nullptr, 0, 1, ...) until it answers
// false; ChangeDisplaySettingsA(window, &mode, CDS_FULLSCREEN); later
// ChangeDisplaySettingsA(window, nullptr, 0).

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

namespace platform {

// A display-mode record of 156 bytes; only the fields named here are read
// or written, the rest stays zero.
struct DEVMODEA {
    std::uint8_t deviceName[32];
    std::uint16_t dmSpecVersion;
    std::uint16_t dmDriverVersion;
    std::uint16_t dmSize;
    std::uint16_t dmDriverExtra;
    std::uint32_t dmFields;
    std::uint8_t unused0[60];
    std::uint32_t dmBitsPerPel;
    std::uint32_t dmPelsWidth;
    std::uint32_t dmPelsHeight;
    std::uint32_t dmDisplayFlags;
    std::uint32_t dmDisplayFrequency;
    std::uint8_t unused1[32];
};
static_assert(sizeof(DEVMODEA) == 156);
static_assert(offsetof(DEVMODEA, dmSize) == 36 && offsetof(DEVMODEA, dmFields) == 40);
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104 && offsetof(DEVMODEA, dmPelsWidth) == 108);
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == 120);

inline constexpr std::uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr std::uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr std::uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr std::uint32_t DM_DISPLAYFLAGS = 0x00200000;
inline constexpr std::uint32_t DM_DISPLAYFREQUENCY = 0x00400000;
inline constexpr std::uint32_t CDS_FULLSCREEN = 0x00000004;
inline constexpr long DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr long DISP_CHANGE_FAILED = -1;
inline constexpr long DISP_CHANGE_BADMODE = -2;

// Mode `modeNumber` of the first display into `mode` (its size field must
// be 156); false past the last mode. `deviceName` must be null.
bool EnumDisplaySettingsA(const char* deviceName, std::uint32_t modeNumber, DEVMODEA* mode);

// With a mode: the window goes full screen in the listed mode of that
// width, height, depth and refresh rate (DISP_CHANGE_BADMODE when the list
// has none, DISP_CHANGE_FAILED when the system refuses). Without one: the
// window leaves full screen (the registry mode).
long ChangeDisplaySettingsA(WindowHandle window, const DEVMODEA* mode, std::uint32_t flags);

// The desktop's refresh rate in Hz (0 when unknown).
int GetDisplayRefreshRate();

// Test hook: a display's list and its changes. Null restores the system.
class IDisplaySettings {
public:
    virtual ~IDisplaySettings() = default;
    virtual bool Enum(std::uint32_t modeNumber, DEVMODEA* mode) = 0;
    virtual long Change(WindowHandle window, const DEVMODEA* mode, std::uint32_t flags) = 0;
    virtual int RefreshRate() = 0;
};
void SetDisplaySettings(IDisplaySettings* settings);

}  // namespace platform
