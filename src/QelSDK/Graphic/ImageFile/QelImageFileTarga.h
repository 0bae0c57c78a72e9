#pragma once
// Uncompressed true-colour TGA 2.0 files (with the closing footer) of 16,
// 24 and 32 bits per pixel, read only; the pixel bytes are kept as the file
// stores them.

#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"

namespace QelSDK {

class CImageFileTarga : public IImageFile {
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

    int GetWidth() const override;
    int GetHeight() const override;
    PIXELFORMAT GetFormat() const override;
    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;
    int Unlock() override;

    int Probe(const ImageBytes& bytes) override;
    std::shared_ptr<IImageFile> Create() override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1

private:
    bool CheckCreated() const;

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    PIXELFORMAT format_ = PF_NONE;
    bool topDown_ = false;  // the origin bit: rows stored top row first
};

}  // namespace QelSDK
