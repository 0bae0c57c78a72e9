#pragma once
// The engine's video renderer: it takes uncompressed 24-bit RGB video only,
// receives each sample on the graph's streaming thread and keeps the newest
// frame for the game thread, which converts it into any engine surface.
// Delivered in the renderer's own allocator, a sample is kept by reference;
// from any other allocator its rows are copied into a memory surface.

#include <cstdint>

#include "QelSDK/Etc/Windows/QelDirectShowDIBInputPin.h"
#include "QelSDK/FrameWork/Windows/QelCriticalSection.h"
#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelSDK/template/com_ptr.h"

namespace QelSDK {

// The renderer's class identifier.
inline constexpr platform::GUID CLSID_DirectShowDIB{
    0x6A1C3E52, 0x8F0D, 0x4B7A, {0x9C, 0x21, 0x5E, 0x44, 0x0B, 0x7D, 0x13, 0xA6}};

class CDirectShowDIB : public platform::CBaseVideoRenderer {
public:
    // `result` is set to 0, or to the failure of the base or the pin;
    // a missing `result` is reported.
    CDirectShowDIB(platform::IUnknown* outer, platform::HRESULT* result);
    ~CDirectShowDIB() override;

    platform::IPin* GetPin(int index) override;

    // S_OK for FORMAT_VideoInfo, MEDIATYPE_Video and MEDIASUBTYPE_RGB24,
    // checked in that order: E_POINTER for no type, E_INVALIDARG for another
    // format type (or a format block too short for one), E_FAIL for another
    // major type or subtype.
    platform::HRESULT CheckMediaType(const platform::CMediaType* type) override;
    platform::HRESULT SetMediaType(const platform::CMediaType* type) override;
    platform::HRESULT DoRenderSample(platform::IMediaSample* sample) override;

    // Whether a frame arrived that GetFrame has not taken yet.
    bool IsNewFrame();
    // Converts the newest frame into `rect` of `destination` (the whole
    // surface when null): 0 when copied, 1 when there was no new frame or
    // no destination to copy to.
    int GetFrame(ISurfaceBuffer* destination, const RECT* rect);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    bool UsesOwnAllocator() const { return pin_.UsesOwnAllocator(); }

    CDirectShowDIBInputPin pin_;
    CCriticalSection frameLock_;  // the held sample, the surface and the flag
    std::uint8_t newFrame_ = 0;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
    int stride_ = 0;  // bytes of one stored row of the agreed bitmap
    com_ptr<platform::IMediaSample> heldSample_;
    CSurfaceBufferMemory surface_;
};

}  // namespace QelSDK
