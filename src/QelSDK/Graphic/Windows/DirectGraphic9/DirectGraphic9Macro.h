/*
 * Two switch tables pair the engine's formats with Direct3D's, and two wrappers turn a failed
 * lookup into a report and a fallback value. The Find functions stay silent on a miss, so a caller
 * can test for support without a report; the To functions call them and report. The tables are
 * written out separately, so a format added to one direction has to be added to the other by hand.
 * They mirror each other except for the palette formats, where two engine values share one
 * Direct3D value.
 */
#pragma once
// The engine's pixel formats and Direct3D 9's, both ways. A value outside
// the table is reported (naming this header) and converted to the format
// that stands for none.

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "platform/direct3d9/D3D9Types.h"

namespace QelSDK {

// The Direct3D format of an engine format, or false when it has none.
inline bool FindD3DFormat(PIXELFORMAT format, platform::D3DFORMAT* out) {
    using namespace platform;
    switch (format) {
        case PF_A8R8G8B8:
            *out = D3DFMT_A8R8G8B8;
            return true;
        case PF_X8R8G8B8:
            *out = D3DFMT_X8R8G8B8;
            return true;
        case PF_R8G8B8:
            *out = D3DFMT_R8G8B8;
            return true;
        case PF_A4R4G4B4:
            *out = D3DFMT_A4R4G4B4;
            return true;
        case PF_R5G6B5:
            *out = D3DFMT_R5G6B5;
            return true;
        case PF_X1R5G5B5:
            *out = D3DFMT_X1R5G5B5;
            return true;
        case PF_A1R5G5B5:
            *out = D3DFMT_A1R5G5B5;
            return true;
        // Both palette formats fall on D3DFMT_P8, so the difference is lost: PF_P8 converted here
        // and back through FindPixelFormat returns as PF_A8P8.
        case PF_P8:
        case PF_A8P8:
            *out = D3DFMT_P8;
            return true;
        case PF_DXT1:
            *out = D3DFMT_DXT1;
            return true;
        case PF_DXT2:
            *out = D3DFMT_DXT2;
            return true;
        case PF_DXT3:
            *out = D3DFMT_DXT3;
            return true;
        case PF_DXT4:
            *out = D3DFMT_DXT4;
            return true;
        case PF_DXT5:
            *out = D3DFMT_DXT5;
            return true;
        case PF_D16:
            *out = D3DFMT_D16;
            return true;
        case PF_D24X8:
            *out = D3DFMT_D24X8;
            return true;
        case PF_D24S8:
            *out = D3DFMT_D24S8;
            return true;
        // PF_NONE counts as known, so ToD3DFormat gives D3DFMT_UNKNOWN for it without a report.
        case PF_NONE:
            *out = D3DFMT_UNKNOWN;
            return true;
        // *out is not written on a miss and keeps what the caller put there.
        default:
            return false;
    }
}

// The engine format of a Direct3D format, or false when it has none.
inline bool FindPixelFormat(platform::D3DFORMAT format, PIXELFORMAT* out) {
    using namespace platform;
    switch (format) {
        case D3DFMT_A8R8G8B8:
            *out = PF_A8R8G8B8;
            return true;
        case D3DFMT_X8R8G8B8:
            *out = PF_X8R8G8B8;
            return true;
        case D3DFMT_R8G8B8:
            *out = PF_R8G8B8;
            return true;
        case D3DFMT_A4R4G4B4:
            *out = PF_A4R4G4B4;
            return true;
        case D3DFMT_R5G6B5:
            *out = PF_R5G6B5;
            return true;
        case D3DFMT_X1R5G5B5:
            *out = PF_X1R5G5B5;
            return true;
        case D3DFMT_A1R5G5B5:
            *out = PF_A1R5G5B5;
            return true;
        // One value can lead back to only one engine format, so PF_P8 never comes out of this
        // function.
        case D3DFMT_P8:
            *out = PF_A8P8;
            return true;
        case D3DFMT_DXT1:
            *out = PF_DXT1;
            return true;
        case D3DFMT_DXT2:
            *out = PF_DXT2;
            return true;
        case D3DFMT_DXT3:
            *out = PF_DXT3;
            return true;
        case D3DFMT_DXT4:
            *out = PF_DXT4;
            return true;
        case D3DFMT_DXT5:
            *out = PF_DXT5;
            return true;
        case D3DFMT_D16:
            *out = PF_D16;
            return true;
        case D3DFMT_D24X8:
            *out = PF_D24X8;
            return true;
        case D3DFMT_D24S8:
            *out = PF_D24S8;
            return true;
        // A zeroed surface description holds D3DFMT_UNKNOWN, so a surface whose description was
        // cleared reads as PF_NONE and raises no report.
        case D3DFMT_UNKNOWN:
            *out = PF_NONE;
            return true;
        default:
            return false;
    }
}

inline platform::D3DFORMAT ToD3DFormat(PIXELFORMAT format) {
    platform::D3DFORMAT out = platform::D3DFMT_UNKNOWN;
    bool known = FindD3DFormat(format, &out);
    // AssertReport reports when its condition is true, hence the negated flag; the number printed
    // is the raw enum value.
    AssertReport(QEL_HERE, !known, SJIS("識別できないPIXELFORMATです %d"),
                 static_cast<int>(format));
    return known ? out : platform::D3DFMT_UNKNOWN;
}

inline PIXELFORMAT ToPixelFormat(platform::D3DFORMAT format) {
    PIXELFORMAT out = PF_NONE;
    bool known = FindPixelFormat(format, &out);
    // The same rule as in ToD3DFormat: only a miss in the table reports, while D3DFMT_UNKNOWN
    // passes quietly.
    AssertReport(QEL_HERE, !known, SJIS("識別できないD3DFORMATです %d"), static_cast<int>(format));
    return known ? out : PF_NONE;
}

}  // namespace QelSDK
