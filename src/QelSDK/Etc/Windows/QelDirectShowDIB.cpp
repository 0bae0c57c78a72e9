/*
 * Agrees on a bitmap layout, stores each arriving sample against it and converts the stored frame
 * on request. SetMediaType fixes the size and stride that DoRenderSample checks samples against
 * and GetFrame reads with. The pin's allocator choice decides whether a frame lives in heldSample_
 * or in surface_, and GetFrame looks in the matching place. newFrame_ joins the two threads: a
 * stored sample raises it, while a successful conversion or a new media type clears it, all under
 * frameLock_.
 */
#include "QelSDK/Etc/Windows/QelDirectShowDIB.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Etc/Windows/QelSurfaceBufferSample.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

using platform::HRESULT;

class FrameLock {
public:
    explicit FrameLock(CCriticalSection& lock) : lock_(lock) { lock_.Enter(); }
    ~FrameLock() { lock_.Leave(); }
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;

private:
    CCriticalSection& lock_;
};

// The bitmap header of a type CheckMediaType accepted, or null when its
// format block is too short to hold one.
const platform::VIDEOINFOHEADER* VideoInfoOf(const platform::CMediaType& type) {
    // The length is tested before the cast, so callers can read the whole header through the
    // returned pointer.
    if (!type.pbFormat || type.cbFormat < sizeof(platform::VIDEOINFOHEADER)) return nullptr;
    return reinterpret_cast<const platform::VIDEOINFOHEADER*>(type.pbFormat);
}

}  // namespace

CDirectShowDIB::CDirectShowDIB(platform::IUnknown* outer, platform::HRESULT* result)
    : platform::CBaseVideoRenderer(CLSID_DirectShowDIB, nullptr, outer, result),
      pin_(this, result) {
    AssertReport(QEL_HERE, result == nullptr, SJIS(" 戻り値はちゃんと存在していしてください"));
    // A failure already left by the base or the pin is kept; any success code becomes plain S_OK.
    if (result && !platform::Failed(*result)) *result = platform::S_OK;
}

CDirectShowDIB::~CDirectShowDIB() {
    heldSample_.Release();
    surface_.Release();
}

platform::IPin* CDirectShowDIB::GetPin(int index) { return index == 0 ? &pin_ : nullptr; }

HRESULT CDirectShowDIB::CheckMediaType(const platform::CMediaType* type) {
    if (!type) return platform::E_POINTER;
    if (!(type->formattype == platform::FORMAT_VideoInfo) || !VideoInfoOf(*type))
        return platform::E_INVALIDARG;
    if (!(type->majortype == platform::MEDIATYPE_Video)) return platform::E_FAIL;
    if (!(type->subtype == platform::MEDIASUBTYPE_RGB24)) return platform::E_FAIL;
    return platform::S_OK;
}

HRESULT CDirectShowDIB::SetMediaType(const platform::CMediaType* type) {
    if (!type) return platform::E_POINTER;
    const platform::VIDEOINFOHEADER* info = VideoInfoOf(*type);
    if (!info) return platform::E_INVALIDARG;
    const std::int64_t width = info->bmiHeader.biWidth;
    // Widened to 64 bits before taking the magnitude, because the most negative 32-bit height has
    // no positive 32-bit counterpart.
    const std::int64_t height = std::llabs(static_cast<std::int64_t>(info->bmiHeader.biHeight));
    // Checked before anything is stored, so a refused type leaves the earlier layout and frame
    // untouched.
    if (!IsSurfaceSizeAllowed(width, height)) return platform::E_INVALIDARG;
    FrameLock lock(frameLock_);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes of colour but a
    // stride of 16.
    stride_ = static_cast<int>(platform::DibRowBytes(width, 24));
    format_ = PF_R8G8B8;
    // A frame kept under the previous layout must not be read with the new size and stride.
    newFrame_ = 0;
    return platform::S_OK;
}

HRESULT CDirectShowDIB::DoRenderSample(platform::IMediaSample* sample) {
    if (!sample) return platform::E_POINTER;
    FrameLock lock(frameLock_);
    std::uint8_t* bits = nullptr;
    if (platform::Failed(sample->GetPointer(&bits)) || !bits) return platform::E_POINTER;
    // A sample must hold every row of the agreed bitmap.
    const std::int64_t rowBytes = std::int64_t{width_} * 3;
    // format_ stays PF_NONE until a media type is set, so earlier samples are refused. The product
    // is taken in 64 bits; a 5 by 4 bitmap needs 16 * 4 = 64 bytes.
    if (format_ != PF_R8G8B8 || sample->GetActualDataLength() < std::int64_t{stride_} * height_)
        return platform::E_INVALIDARG;

    if (UsesOwnAllocator()) {
        // The reference is counted before the sample is kept, so its buffer is not refilled while
        // GetFrame may still read it.
        sample->AddRef();
        heldSample_ = sample;
    } else {
        if (surface_.Create(width_, height_, PF_R8G8B8) != 0) return platform::E_OUTOFMEMORY;
        // Plain row order while copying, so that line r of the surface receives stored row r.
        surface_.SetReverse(0);
        {
            // The inner scope ends the lock before the row order is switched again.
            std::shared_ptr<ISurfaceBufferInfo> info;
            CSurfaceBufferLock locked(&surface_, info);
            if (!info) return platform::E_FAIL;
            // Stored rows in stored order; each bounded by the sample's and
            // the surface's row.
            const int rows = std::min(height_, info->GetHeight());
            // For 5 pixels at most 15 bytes are copied, leaving out the padding byte of the
            // 16-byte stride.
            const auto bytes =
                static_cast<std::size_t>(std::min<std::int64_t>(rowBytes, info->GetPitch()));
            for (int r = 0; r < rows; ++r)
                std::memcpy(info->GetLine(static_cast<std::uint32_t>(r)),
                            bits + std::int64_t{r} * stride_, bytes);
        }
        surface_.SetReverse(1);  // the bitmap's rows are bottom-up
    }
    // Set last, so a sample refused on the way here does not announce a frame.
    newFrame_ = 1;
    return platform::S_OK;
}

bool CDirectShowDIB::IsNewFrame() {
    FrameLock lock(frameLock_);
    return newFrame_ != 0;
}

int CDirectShowDIB::GetFrame(ISurfaceBuffer* destination, const RECT* rect) {
    // Held through the whole conversion: DoRenderSample waits meanwhile and cannot replace the
    // pixels being read.
    FrameLock lock(frameLock_);
    if (!newFrame_) return 1;
    int failed;
    if (UsesOwnAllocator() && heldSample_) {
        std::uint8_t* bits = nullptr;
        heldSample_->GetPointer(&bits);
        // The view borrows the held sample's bytes and lasts only for this conversion.
        CSurfaceBufferSample view(bits, width_, height_, stride_);
        failed = CPlaneTransiter::Transit(destination, rect, &view, nullptr);
    } else {
        failed = CPlaneTransiter::Transit(destination, rect, &surface_, nullptr);
    }
    // Without a destination the frame stays for the next call.
    if (failed) return 1;
    // Each stored frame is handed out once; further calls answer 1 until DoRenderSample stores
    // another.
    newFrame_ = 0;
    return 0;
}

}  // namespace QelSDK
