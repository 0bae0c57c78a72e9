#pragma once
// Small surfaces for the transfer tests: packed rows filled and read back
// as plain bytes, and a surface of any format with an optional palette
// that counts its locks.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

namespace surfacetest {

using Bytes = std::vector<std::uint8_t>;

// Any format (PF_NONE and the depth formats included), packed top-down rows.
class TestSurface : public QelSDK::ISurfaceBuffer {
public:
    TestSurface(QelSDK::PIXELFORMAT format, int width, int height, int bytesPerPixel)
        : format_(format),
          width_(width),
          height_(height),
          bpp_(bytesPerPixel),
          pixels_(static_cast<std::size_t>(width * height * bytesPerPixel)) {}

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    QelSDK::PIXELFORMAT GetFormat() const override { return format_; }
    int Create(int, int, QelSDK::PIXELFORMAT) override { return 0; }
    void Release() override {}
    int Lock(std::shared_ptr<QelSDK::ISurfaceBufferInfo>& info) override {
        ++locks;
        ++held;
        if (held > maxHeld) maxHeld = held;
        info = std::make_shared<QelSDK::ISurfaceBufferInfoNormal>(
            pixels_.data(), palette.empty() ? nullptr : palette.data(), width_, height_, format_,
            width_ * bpp_);
        return lockResult;
    }
    int Unlock() override {
        --held;
        return unlockResult;
    }

    Bytes& Pixels() { return pixels_; }

    Bytes palette;  // kPaletteBytes when set
    int lockResult = 0;
    int unlockResult = 0;
    int locks = 0;
    int held = 0;
    int maxHeld = 0;

private:
    QelSDK::PIXELFORMAT format_;
    int width_, height_, bpp_;
    Bytes pixels_;
};

// `times` copies of one pixel's bytes, one after another.
inline Bytes Repeat(const Bytes& pixel, int times) {
    Bytes out;
    out.reserve(pixel.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        for (std::uint8_t b : pixel) out.push_back(b);
    }
    return out;
}

// Little-endian 16-bit words, one per value.
inline Bytes Words(const std::vector<unsigned>& values) {
    Bytes out;
    for (unsigned v : values) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

inline int BytesOf(QelSDK::PIXELFORMAT f) {
    return static_cast<int>(QelSDK::GetPixelFormatBits(f) / 8);
}

// A memory surface of the format, every byte `fill`.
inline std::unique_ptr<QelSDK::CSurfaceBufferMemory> MakeSurface(QelSDK::PIXELFORMAT f, int w,
                                                                 int h, std::uint8_t fill = 0) {
    auto s = std::make_unique<QelSDK::CSurfaceBufferMemory>();
    s->Create(w, h, f);
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    s->Lock(info);
    for (int y = 0; y < h; ++y) std::memset(info->GetLine(y), fill, w * BytesOf(f));
    s->Unlock();
    return s;
}

// The rows of a surface top to bottom, without padding.
inline Bytes ReadAll(QelSDK::ISurfaceBuffer& s) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    s.Lock(info);
    const int row = info->GetWidth() * BytesOf(info->GetFormat());
    Bytes out;
    for (int y = 0; y < info->GetHeight(); ++y) {
        const std::uint8_t* p = info->GetLine(y);
        out.insert(out.end(), p, p + row);
    }
    s.Unlock();
    return out;
}

inline void WriteAll(QelSDK::ISurfaceBuffer& s, const Bytes& bytes) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    s.Lock(info);
    const int row = info->GetWidth() * BytesOf(info->GetFormat());
    for (int y = 0; y < info->GetHeight(); ++y) {
        std::memcpy(info->GetLine(y), bytes.data() + static_cast<std::size_t>(y) * row, row);
    }
    s.Unlock();
}

// One pixel's bytes at (x, y).
inline Bytes PixelAt(QelSDK::ISurfaceBuffer& s, int x, int y) {
    const int b = BytesOf(s.GetFormat());
    Bytes all = ReadAll(s);
    auto at = all.begin() + (static_cast<std::ptrdiff_t>(y) * s.GetWidth() + x) * b;
    return Bytes(at, at + b);
}

}  // namespace surfacetest
