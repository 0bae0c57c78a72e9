// The BMP reader over arbitrary bytes, through the image-file factory.
#include "ImageFuzz.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return imagefuzz::Run<QelSDK::CImageFileBitmap>(data, size);
}
