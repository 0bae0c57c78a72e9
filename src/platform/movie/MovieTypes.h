#pragma once
// The data types of the movie graph: time units, result and event codes,
// the media-type record with its video format block, and the allocator's
// properties, with the values DirectShow gives them.

#include <cstdint>
#include <vector>

#include "platform/ComBase.h"
#include "platform/Types.h"

namespace platform {

// Media times count 100-nanosecond units.
using REFERENCE_TIME = std::int64_t;
using LONGLONG = std::int64_t;
using LONG_PTR = std::intptr_t;
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
inline constexpr REFERENCE_TIME kUnitsPerMillisecond = 10000;

// Results of the graph, its filters, pins and allocators.
inline constexpr HRESULT VFW_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = static_cast<HRESULT>(0x80040204);
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209);
inline constexpr HRESULT VFW_E_NO_ALLOCATOR = static_cast<HRESULT>(0x8004020A);
inline constexpr HRESULT VFW_E_BADALIGN = static_cast<HRESULT>(0x8004020E);
inline constexpr HRESULT VFW_E_ALREADY_COMMITTED = static_cast<HRESULT>(0x8004020F);
inline constexpr HRESULT VFW_E_BUFFERS_OUTSTANDING = static_cast<HRESULT>(0x80040210);
inline constexpr HRESULT VFW_E_NOT_COMMITTED = static_cast<HRESULT>(0x80040211);
inline constexpr HRESULT VFW_E_SIZENOTSET = static_cast<HRESULT>(0x80040212);
inline constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216);
inline constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218);
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227);
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = static_cast<HRESULT>(0x8004022A);
inline constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = static_cast<HRESULT>(0x80040240);
inline constexpr HRESULT VFW_S_PARTIAL_RENDER = static_cast<HRESULT>(0x00040242);
inline constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = static_cast<HRESULT>(0x80040249);

// Event codes.
inline constexpr LONG EC_COMPLETE = 0x01;

// Seeking flags.
inline constexpr DWORD AM_SEEKING_NoPositioning = 0x0;
inline constexpr DWORD AM_SEEKING_AbsolutePositioning = 0x1;
inline constexpr DWORD AM_SEEKING_PositioningBitsMask = 0x3;

// Major types, subtypes and format types.
inline constexpr GUID MEDIATYPE_Video{
    0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIATYPE_Audio{
    0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
inline constexpr GUID MEDIASUBTYPE_RGB24{
    0xE436EB7D, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID MEDIASUBTYPE_RGB32{
    0xE436EB7E, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
inline constexpr GUID FORMAT_VideoInfo{
    0x05589F80, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};

// The subtype of uncompressed video named by a four-character code (the
// code's first character in the lowest byte).
constexpr GUID FourCCSubtype(std::uint32_t fourcc) {
    return GUID{fourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
inline constexpr GUID MEDIASUBTYPE_IYUV = FourCCSubtype(0x56555949);  // planar 4:2:0

inline constexpr DWORD BI_RGB = 0;

// The bitmap header of a video format; a positive height means the rows
// are stored bottom-up.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct VIDEOINFOHEADER {
    RECT rcSource;
    RECT rcTarget;
    DWORD dwBitRate;
    DWORD dwBitErrorRate;
    REFERENCE_TIME AvgTimePerFrame;
    BITMAPINFOHEADER bmiHeader;
};
static_assert(sizeof(VIDEOINFOHEADER) == 88);

// Bytes of one stored row of a bitmap: whole 32-bit words.
constexpr std::int64_t DibRowBytes(std::int64_t width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// A media type; the format block is `cbFormat` bytes at `pbFormat`.
struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk;
    ULONG cbFormat;
    std::uint8_t* pbFormat;
};

// A media type that owns a copy of its format block.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType() : AM_MEDIA_TYPE{} {}
    explicit CMediaType(const AM_MEDIA_TYPE& type) : AM_MEDIA_TYPE{} { Assign(type); }
    CMediaType(const CMediaType& other) : AM_MEDIA_TYPE{} { Assign(other); }
    CMediaType& operator=(const CMediaType& other) {
        if (this != &other) Assign(other);
        return *this;
    }

    // Copies the type and its format block; a block that is missing is
    // taken as empty.
    void Assign(const AM_MEDIA_TYPE& type) {
        std::vector<std::uint8_t> block;
        if (type.pbFormat && type.cbFormat)
            block.assign(type.pbFormat, type.pbFormat + type.cbFormat);
        static_cast<AM_MEDIA_TYPE&>(*this) = type;
        pUnk = nullptr;
        block_ = std::move(block);
        cbFormat = static_cast<ULONG>(block_.size());
        pbFormat = block_.empty() ? nullptr : block_.data();
    }

private:
    std::vector<std::uint8_t> block_;
};

struct ALLOCATOR_PROPERTIES {
    LONG cBuffers;
    LONG cbBuffer;
    LONG cbAlign;
    LONG cbPrefix;
};

}  // namespace platform
