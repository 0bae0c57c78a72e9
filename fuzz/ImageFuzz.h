// One image reader over arbitrary bytes: the factory's probe and load, the
// reader itself, then the decoded surface read back through every transfer
// so that a wrong size or pitch shows as an overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzQuiet.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

namespace imagefuzz {

inline void Exercise(QelSDK::IImageFile& image) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    if (image.Lock(info) != 0 || !info) return;
    const std::size_t row = static_cast<std::size_t>(info->GetPitch());
    volatile std::uint8_t sink = 0;
    for (int y = 0; y < info->GetHeight(); ++y) {
        const std::uint8_t* line = info->GetLine(static_cast<std::uint32_t>(y));
        sink = sink + line[0] + line[row - 1];
    }
    image.Unlock();
    QelSDK::CSurfaceBufferMemory small;
    small.Create(48, 40, QelSDK::PF_A8R8G8B8);
    QelSDK::CPlaneTransiter::Transit(&small, nullptr, &image, nullptr);
    QelSDK::CPlaneTransiter::SmoothTransit(&small, nullptr, &image, nullptr);
}

template <class Reader>
int Run(const std::uint8_t* data, std::size_t size) {
    const QelSDK::ImageBytes bytes(data, data + size);
    static const QelSDK::CImageFileFactory factory;
    std::shared_ptr<QelSDK::IImageFile> chosen;
    if (factory.CreateReader(bytes, chosen) == 0 && chosen->Load(bytes) == 0) Exercise(*chosen);
    Reader own;
    own.Probe(bytes);
    if (own.Load(bytes) == 0) Exercise(own);
    return 0;
}

}  // namespace imagefuzz
