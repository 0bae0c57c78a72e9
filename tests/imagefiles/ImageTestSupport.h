#pragma once
// Shared checks of the image-file tests: loading through a reader, reading
// rows back through its lock, and the sweep over every prefix of a file.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ImageFixtures.h"
#include "QelSDK/Graphic/ImageFile/QelImageFile.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelTestSupport.h"
#include "platform/window/MessageBox.h"

namespace imagetest {

using qeltest::image::Bytes;

// Row y of a locked image, `bytes` long.
inline Bytes Row(QelSDK::IImageFile& image, int y, std::size_t bytes) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    EXPECT_EQ(image.Lock(info), 0);
    if (!info) return {};
    const std::uint8_t* p = info->GetLine(static_cast<std::uint32_t>(y));
    Bytes row(p, p + bytes);
    image.Unlock();
    return row;
}

inline int Pitch(QelSDK::IImageFile& image) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    image.Lock(info);
    const int pitch = info ? info->GetPitch() : -1;
    image.Unlock();
    return pitch;
}

inline Bytes Palette(QelSDK::IImageFile& image) {
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    image.Lock(info);
    Bytes palette;
    if (info && info->GetPalette()) {
        palette.assign(info->GetPalette(), info->GetPalette() + QelSDK::kPaletteBytes);
    }
    image.Unlock();
    return palette;
}

// Every prefix of `file` shorter than `complete` bytes fails to load, and
// no prefix reads or writes outside its bytes (the sanitizer build sees to
// that: each prefix is a buffer of its own exact size). Boxes answer No.
inline void ExpectEveryPrefixRefused(QelSDK::IImageFile& reader, const Bytes& file,
                                     std::size_t complete) {
    qeltest::MessageBoxAnswer box(platform::IDNO);
    for (std::size_t n = 0; n < file.size(); ++n) {
        Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        const int result = reader.Load(prefix);
        if (n < complete) {
            EXPECT_NE(result, 0) << "prefix of " << n << " bytes";
        }
    }
    EXPECT_EQ(reader.Load(file), 0);
}

// The factory's reader for a file, loaded; null when none accepts it.
inline std::shared_ptr<QelSDK::IImageFile> LoadThroughFactory(const Bytes& file, int& result) {
    QelSDK::CImageFileFactory factory;
    std::shared_ptr<QelSDK::IImageFile> reader;
    result = -1;
    if (factory.CreateReader(file, reader) != 0) return nullptr;
    result = reader->Load(file);
    return reader;
}

}  // namespace imagetest
