#pragma once
// The engine's own image format: a 128-byte header beginning "QGFFile" and
// a zlib body of 8-bit palette (palette first), 24-bit or 32-bit pixels,
// rows top-down without padding. Read only.

#include <cstdint>
#include <memory>

#include "QelSDK/Graphic/ImageFile/QelImageFileBlock.h"

namespace QelSDK {

class CImageFileQGF : public CImageFileBlock<CImageFileQGF> {
public:
    enum {
        kNotQgf = 1,
        kBodyDamaged = 2,  // the body does not inflate
        kHeaderShort = 3,
        kNotRead = 4,      // bits per pixel other than 8, 24 and 32
        kSizeRefused = 5,  // a refused size, or a body too short for its pixels
    };

    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // not built: writes nothing, 1
};

}  // namespace QelSDK
