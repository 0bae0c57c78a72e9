// The PSD reader over arbitrary bytes, through the image-file factory.
#include "ImageFuzz.h"
#include "QelSDK/Graphic/ImageFile/QelImageFilePhotoShopDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return imagefuzz::Run<QelSDK::CImageFilePhotoShopDocument>(data, size);
}
