#pragma once
// An image file is a surface that loads itself from the bytes of a whole
// file and saves itself to a path. Each reader class is also its own
// creator: it tells from the bytes whether it reads a file, and makes new
// empty readers of its class.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceBuffer.h"

namespace QelSDK {

using ImageBytes = std::vector<std::uint8_t>;

class IImageFile;

class IImageFileCreator {
public:
    virtual ~IImageFileCreator() = default;
    // 0 when this reader accepts the file, else a reader-specific code.
    virtual int Probe(const ImageBytes& bytes) = 0;
    // A new, empty reader of the same class.
    virtual std::shared_ptr<IImageFile> Create() = 0;
};

class IImageFile : public ISurfaceBuffer, public IImageFileCreator {
public:
    using IImageFileCreator::Create;
    using ISurfaceBuffer::Create;

    // 0 read, else a reader-specific code; after a failure the image is
    // empty.
    virtual int Load(const ImageBytes& bytes) = 0;
    // 0 written, else the file was not written and any earlier file at the
    // path is as it was.
    virtual int Save(const std::string& path) = 0;
};

}  // namespace QelSDK
