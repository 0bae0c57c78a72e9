#pragma once
// Keeps one prototype reader per image format under a lower-case key and
// picks the reader of a file by letting the prototypes probe its bytes in
// ascending key order. The file name plays no part. After construction the
// factory is only read, so several threads may ask it at once.

#include <map>
#include <memory>
#include <string>

#include "QelSDK/Graphic/ImageFile/QelImageFile.h"

namespace QelSDK {

class CImageFileFactory {
public:
    CImageFileFactory();
    virtual ~CImageFileFactory() = default;

    // 0 and a new empty reader of the first class that accepts the bytes;
    // 1 when none does (`reader` untouched).
    int CreateReader(const ImageBytes& bytes, std::shared_ptr<IImageFile>& reader) const;

private:
    std::map<std::string, std::shared_ptr<IImageFile>> prototypes_;
};

// The process-wide factory, published by CRenderDevice::Create before any
// worker starts; empty before. Callers keep the copy they get for the
// length of their use.
std::shared_ptr<CImageFileFactory> GetImageFileFactory();
void SetImageFileFactory(std::shared_ptr<CImageFileFactory> factory);

}  // namespace QelSDK
