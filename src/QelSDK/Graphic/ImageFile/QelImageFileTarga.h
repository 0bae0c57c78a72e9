#pragma once
// Uncompressed true-colour TGA 2.0 files (with the closing footer) of 16,
// 24 and 32 bits per pixel, read only; the pixel bytes are kept as the file
// stores them.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFileReader.h"

namespace QelSDK {

class CImageFileTarga : public CImageFileReader<CImageFileTarga> {
public:
    enum {
        kNoFooter = 3,      // probe: no "TRUEVISION-XFILE" signature
        kBadFooterEnd = 4,  // probe: the footer does not end in '.' and a zero byte
    };
    enum {
        kHeaderShort = 2,
        kCompressed = 3,
        kNotRead = 4,  // a type or depth the reader does not read
        kPixelsShort = 5,
        kSizeRefused = 6,
    };

    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1

private:
    bool IsCreated() const override { return !pixels_.empty(); }

    std::vector<std::uint8_t> pixels_;
    bool topDown_ = false;  // the origin bit: rows stored top row first
};

}  // namespace QelSDK
