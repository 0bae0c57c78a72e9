/*
 * Registers the image readers and chooses one for a block of bytes, then holds the process-wide
 * factory behind a lock. Prototypes are only probed and asked for new objects, so the reader
 * handed out is separate from the one kept in the map.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"

#include <mutex>
#include <utility>

#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileDirectDrawSurface.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePNG.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePhotoShopDocument.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileQGF.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileTarga.h"

namespace QelSDK {

CImageFileFactory::CImageFileFactory() {
    // The map is walked by key, not in the order of these lines: bmp, dds, png, psd, qgf, tga.
    prototypes_["bmp"] = std::make_shared<CImageFileBitmap>();
    prototypes_["tga"] = std::make_shared<CImageFileTarga>();
    prototypes_["qgf"] = std::make_shared<CImageFileQGF>();
    prototypes_["png"] = std::make_shared<CImageFilePNG>();
    prototypes_["dds"] = std::make_shared<CImageFileDirectDrawSurface>();
    prototypes_["psd"] = std::make_shared<CImageFilePhotoShopDocument>();
}

int CImageFileFactory::CreateReader(const ImageBytes& bytes,
                                    std::shared_ptr<IImageFile>& reader) const {
    for (const auto& [key, prototype] : prototypes_) {
        if (prototype->Probe(bytes) == 0) {
            reader = prototype->Create();
            return 0;
        }
    }
    return 1;
}

namespace {
std::mutex g_factoryLock;
std::shared_ptr<CImageFileFactory>& PublishedFactory() {
    static std::shared_ptr<CImageFileFactory> factory;
    return factory;
}
}  // namespace

std::shared_ptr<CImageFileFactory> GetImageFileFactory() {
    // The shared pointer is copied under the lock, so a caller's copy stays valid after a later
    // SetImageFileFactory.
    std::lock_guard<std::mutex> lock(g_factoryLock);
    return PublishedFactory();
}

void SetImageFileFactory(std::shared_ptr<CImageFileFactory> factory) {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    PublishedFactory() = std::move(factory);
}

}  // namespace QelSDK
