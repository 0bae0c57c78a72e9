#pragma once
// The pixel formats, the surface interface every pixel rectangle of the
// engine is reached through, its bits per pixel and the scoped lock.

#include <cstdint>
#include <memory>

#include "platform/Types.h"

namespace QelSDK {

// Multi-byte pixels are little-endian, channels B, G, R, A in memory.
enum PIXELFORMAT : std::int32_t {
    PF_A8R8G8B8 = 0,
    PF_X8R8G8B8 = 1,
    PF_R8G8B8 = 2,
    PF_A4R4G4B4 = 3,
    PF_R5G6B5 = 4,
    PF_X1R5G5B5 = 5,
    PF_A1R5G5B5 = 6,
    PF_P8 = 7,    // 8-bit palette, entries opaque
    PF_A8P8 = 8,  // 8-bit palette, the entry's fourth byte is the alpha
    PF_DXT1 = 50,
    PF_DXT2 = 51,
    PF_DXT3 = 52,
    PF_DXT4 = 53,
    PF_DXT5 = 54,
    PF_D16 = 100,
    PF_D32 = 101,
    PF_D24X8 = 102,
    PF_D24S8 = 103,
    PF_NONE = 104,  // no surface behind it
};

// A palette is 256 entries of the bytes B, G, R, A.
inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteBytes = kPaletteEntries * 4;

// Bits per pixel of a format; 0 for PF_NONE, and 0 after a report for a
// value that is no format.
std::uint32_t GetPixelFormatBits(PIXELFORMAT format);

// Rectangles of the pixel layer are the window system's rectangles (right
// and bottom exclusive), so a client area needs no conversion.
using RECT = platform::RECT;

class ISurfaceBufferInfo;

// A pixel rectangle with a width, a height and a format. Pixels are reached
// only between Lock and Unlock, through the line access Lock hands out.
class ISurfaceBuffer {
public:
    virtual ~ISurfaceBuffer() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual PIXELFORMAT GetFormat() const = 0;
    // 0 on success, else a small number naming the step that failed.
    virtual int Create(int width, int height, PIXELFORMAT format) = 0;
    virtual void Release() = 0;
    virtual int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) = 0;
    virtual int Unlock() = 0;
};

// Locks a surface for the length of a scope and hands out its line access
// (left empty when the lock failed; every failure is reported).
class CSurfaceBufferLock {
public:
    CSurfaceBufferLock(ISurfaceBuffer* surface, std::shared_ptr<ISurfaceBufferInfo>& info);
    ~CSurfaceBufferLock();
    CSurfaceBufferLock(const CSurfaceBufferLock&) = delete;
    CSurfaceBufferLock& operator=(const CSurfaceBufferLock&) = delete;

private:
    ISurfaceBuffer* surface_;  // not owned; null when nothing was locked
};

}  // namespace QelSDK
