#pragma once
// Photoshop documents of 8-bit RGB colour, read only. The surface is the
// document's merged image; every layer is decoded into an A8R8G8B8 surface
// of its own and kept with its name, rectangles, blend mode, opacity and
// extra blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "QelSDK/Graphic/ImageFile/QelImageFileReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

namespace QelSDK {

class CByteReader;

struct PSDEXTRABLOCK {
    std::uint8_t key[4];
    std::vector<std::uint8_t> data;
};

struct PSDLAYER {
    std::string name;
    int blendMode = -1;  // -1 for a key the reader does not know
    std::uint8_t opacity = 255;
    std::vector<PSDEXTRABLOCK> extra;
    RECT rect{};
    CSurfaceBufferMemory surface;  // empty when the layer has no pixels
    RECT maskRect{};
};

class CImageFilePhotoShopDocument : public CImageFileReader<CImageFilePhotoShopDocument> {
public:
    enum {
        kNotPsd = 1,
        kTruncated = 2,  // a section, record or channel runs past its end
        kNotRead = 3,    // not RGB, not 8 bits, or the large-document variant
        kSizeRefused = 4,
        kBadChannelData = 5,  // an unknown compression or damaged packed rows
    };

    int Create(int width, int height, PIXELFORMAT format) override;  // not built: 1
    void Release() override;
    int Lock(std::shared_ptr<ISurfaceBufferInfo>& info) override;

    int Probe(const ImageBytes& bytes) override;

    int Load(const ImageBytes& bytes) override;
    int Save(const std::string& path) override;  // read only: writes nothing, 1

    const std::vector<PSDLAYER>& GetLayers() const { return layers_; }

private:
    struct Channel {
        std::int16_t id;
        std::uint32_t length;
    };

    bool IsCreated() const override { return !pixels_.empty(); }
    int ReadDocument(CByteReader& r);
    int ReadLayers(CByteReader& section);
    int ReadLayerRecord(CByteReader& r, PSDLAYER& layer, std::vector<Channel>& channels);
    int ReadLayerPixels(CByteReader& r, PSDLAYER& layer, const std::vector<Channel>& channels);
    int ReadComposite(CByteReader& r);

    std::uint16_t version_ = 0;
    std::uint16_t channels_ = 0;
    int depth_ = 0;
    int colorMode_ = 0;
    std::vector<std::uint8_t> colorModeData_;
    std::vector<std::uint8_t> resources_;
    std::vector<PSDLAYER> layers_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace QelSDK
