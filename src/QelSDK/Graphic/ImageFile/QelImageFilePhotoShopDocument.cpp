/*
 * Decodes a Photoshop document held in memory into a merged image and a list of layers. Load hands
 * a bounds-checked reader to ReadDocument, which goes through the sections strictly in file order:
 * header, colour mode data, resources, layers, merged image. Each length-prefixed section that
 * holds layers gets a reader of its own, so its parser cannot run into what follows. The layer
 * section must be read before the merged image, because the sign of its layer count decides
 * whether that image has three or four channels. Any failure empties the whole object.
 */
#include "QelSDK/Graphic/ImageFile/QelImageFilePhotoShopDocument.h"

#include <algorithm>
#include <cstring>

#include "QelSDK/Auxiliary/Compress/QelCompressRLE.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/ImageFile/QelByteReader.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

// Signature 4, version 2, reserved 6, channel count 2, height 4, width 4, depth 2 and colour mode
// 2 make 26 bytes.
constexpr std::size_t kHeaderSize = 26;
constexpr int kColorModeRgb = 3;
constexpr std::uint16_t kRaw = 0;
constexpr std::uint16_t kPackBits = 1;

struct BlendKey {
    // Five chars leave room for the literal's terminator; only the first four are compared, and
    // trailing spaces count as part of the key.
    char key[5];
    int code;
};
constexpr BlendKey kBlendKeys[] = {
    {"norm", 0},  {"dark", 1},  {"lite", 2},  {"hue ", 3},  {"sat ", 4},  {"colr", 5},
    {"lum ", 6},  {"mul ", 7},  {"scrn", 8},  {"diss", 9},  {"over", 10}, {"hLit", 11},
    {"sLit", 12}, {"diff", 13}, {"div ", 14}, {"idiv", 15},
};

int BlendCode(const std::uint8_t* key) {
    for (const BlendKey& k : kBlendKeys) {
        if (std::memcmp(k.key, key, 4) == 0) return k.code;
    }
    return -1;
}

// The byte of a B, G, R, A pixel a channel fills; -1 for masks and others.
int BytePosition(std::int16_t id) {
    switch (id) {
        case 0:
            return 2;
        case 1:
            return 1;
        case 2:
            return 0;
        case -1:
            return 3;
        default:
            return -1;
    }
}

// A plane of `width` x `rows` bytes placed at every `step`-th byte of `out`.
struct Plane {
    // The pointer already includes the channel's position inside the pixel. Red in a 4-byte pixel
    // starts at base + 2 with step 4 and fills bytes 2, 6, 10 and so on. Rows follow each other
    // without padding.
    std::uint8_t* out;
    std::size_t step;
    std::uint32_t width, rows;
};

int CopyRawPlane(CByteReader& data, const Plane& plane) {
    const std::uint8_t* p = data.Take(std::uint64_t{plane.width} * plane.rows);
    if (!p) return CImageFilePhotoShopDocument::kTruncated;
    const std::size_t count = std::size_t{plane.width} * plane.rows;
    for (std::size_t i = 0; i < count; ++i) plane.out[i * plane.step] = p[i];
    return 0;
}

// Checks `rows` packed rows whose lengths stand in `lengths`: they must lie
// in `available` bytes, and there must be at least the 2 bytes per 128
// output bytes that PackBits needs, so that no short file makes a large
// picture.
bool PackedRowsFit(CByteReader lengths, std::uint32_t rows, std::uint32_t width,
                   std::size_t available) {
    // The reader is taken by value, so the caller's copy still stands at the first length
    // afterwards. For 10 rows of width 300 the minimum is 10 * 2 * ((300 + 127) / 128) = 60 bytes.
    std::uint64_t sum = 0;
    for (std::uint32_t y = 0; y < rows; ++y) {
        std::uint16_t n;
        if (!lengths.BE16(n)) return false;
        sum += n;
    }
    const std::uint64_t least = std::uint64_t{rows} * 2 * ((width + 127) / 128);
    return sum <= available && sum >= least;
}

int UnpackPlane(CByteReader& lengths, CByteReader& data, const Plane& plane,
                std::vector<std::uint8_t>& row) {
    // Both readers are advanced row by row and left behind this plane, so calling again with the
    // same pair decodes the next channel. The row buffer is scratch space the caller reuses
    // between planes.
    CCompressRLE rle;
    row.resize(plane.width);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        std::uint16_t n;
        if (!lengths.BE16(n)) return CImageFilePhotoShopDocument::kTruncated;
        const std::uint8_t* packed = data.Take(n);
        if (!packed) return CImageFilePhotoShopDocument::kTruncated;
        // The buffer still holds the previous row; clearing it makes bytes the decoder does not
        // write come out as 0.
        std::fill(row.begin(), row.end(), 0);
        int unused = 0;
        if (rle.Decompress(packed, n, row.data(), plane.width, unused) != 0) {
            return CImageFilePhotoShopDocument::kBadChannelData;
        }
        std::uint8_t* out = plane.out + std::size_t{y} * plane.width * plane.step;
        for (std::uint32_t x = 0; x < plane.width; ++x) out[x * plane.step] = row[x];
    }
    return 0;
}

bool TakeBytes(CByteReader& r, std::uint32_t n, std::vector<std::uint8_t>& out) {
    // The bytes are known to be present before the vector is sized, so a huge stated length fails
    // without an allocation.
    const std::uint8_t* p = r.Take(n);
    if (!p) return false;
    out.assign(p, p + n);
    return true;
}

bool ReadRect(CByteReader& r, RECT& rect) {
    // The file order is top, left, bottom, right, which is not the usual member order of RECT.
    return r.BE32(rect.top) && r.BE32(rect.left) && r.BE32(rect.bottom) && r.BE32(rect.right);
}

}  // namespace

int CImageFilePhotoShopDocument::Create(int, int, PIXELFORMAT) { return 1; }

void CImageFilePhotoShopDocument::Release() {
    colorModeData_.clear();
    resources_.clear();
    layers_.clear();
    pixels_.clear();
    pixels_.shrink_to_fit();
}

int CImageFilePhotoShopDocument::Lock(std::shared_ptr<ISurfaceBufferInfo>& info) {
    return HandOut(info, pixels_.data(), nullptr, PackedPitch(), false);
}

int CImageFilePhotoShopDocument::Probe(const ImageBytes& bytes) {
    if (bytes.size() < kHeaderSize) return 1;
    return std::memcmp(bytes.data(), "8BPS", 4) == 0 ? 0 : 2;
}

int CImageFilePhotoShopDocument::Save(const std::string&) {
    CheckCreated();
    return 1;
}

int CImageFilePhotoShopDocument::Load(const ImageBytes& bytes) {
    // The probe comes before Release, so bytes that are no Photoshop document leave the earlier
    // image in place; any later failure leaves the object empty.
    if (Probe(bytes) != 0) return kNotPsd;
    Release();
    CByteReader r(bytes.data(), bytes.size());
    const int result = ReadDocument(r);
    if (result != 0) Release();
    return result;
}

int CImageFilePhotoShopDocument::ReadDocument(CByteReader& r) {
    std::uint16_t depth = 0, mode = 0;
    std::uint32_t height = 0, width = 0;
    r.Skip(4);
    r.BE16(version_);
    r.Skip(6);
    r.BE16(channels_);
    r.BE32(height);
    r.BE32(width);
    r.BE16(depth);
    r.BE16(mode);  // the probe saw all 26 header bytes
    depth_ = depth;
    colorMode_ = mode;
    // The merged image counts as three channels until ReadLayers finds a negative layer count. A
    // document without layer data keeps this format.
    format_ = PF_R8G8B8;
    AssertReport(QEL_HERE, colorMode_ != kColorModeRgb, SJIS("RGB形式のみ対応しています"));
    if (version_ != 1 || depth_ != 8) return kNotRead;  // large documents, 16 and 32 bits
    // The size is checked while still unsigned, before the casts to int.
    if (!IsSurfaceSizeAllowed(width, height)) return kSizeRefused;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);

    std::uint32_t length = 0;
    if (!r.BE32(length) || !TakeBytes(r, length, colorModeData_)) return kTruncated;
    if (!r.BE32(length) || !TakeBytes(r, length, resources_)) return kTruncated;
    CByteReader layerAndMask(nullptr, 0);
    // This steps over the whole section at once, so the merged image is found however much of the
    // section ReadLayers consumes.
    if (!r.BE32(length) || !r.Section(length, layerAndMask)) return kTruncated;
    if (length != 0) {
        if (const int result = ReadLayers(layerAndMask); result != 0) return result;
    }
    // ReadLayers refuses other colour modes only when it finds layer data, so a document without
    // any is caught here.
    if (colorMode_ != kColorModeRgb) return kNotRead;
    return ReadComposite(r);
}

int CImageFilePhotoShopDocument::ReadLayers(CByteReader& section) {
    std::uint32_t length = 0;
    CByteReader info(nullptr, 0);
    if (!section.BE32(length) || !section.Section(length, info)) return kTruncated;
    if (length == 0) return 0;
    std::int16_t stored = 0;
    if (!info.BE16(stored)) return kTruncated;
    // The count is widened before its sign is changed: -32768 becomes 32768, which a 16-bit value
    // could not hold.
    int count = stored;
    if (count < 0) {
        format_ = PF_A8R8G8B8;  // the merged image has a transparency channel
        count = -count;
    }
    // Records are made as they are read, so a count the bytes cannot hold
    // ends at the first missing record.
    std::vector<std::vector<Channel>> channels;
    // The file stores all layer records first and then the pixels of all layers in the same order,
    // hence two loops. The channel list at index i belongs to the layer at index i and carries the
    // lengths the second loop needs.
    for (int i = 0; i < count; ++i) {
        layers_.emplace_back();
        channels.emplace_back();
        if (const int result = ReadLayerRecord(info, layers_.back(), channels.back());
            result != 0) {
            return result;
        }
    }
    if (colorMode_ != kColorModeRgb) {
        AssertReport(QEL_HERE, true, SJIS("RGB以外対応していません"));
        return kNotRead;
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (const int result = ReadLayerPixels(info, layers_[i], channels[i]); result != 0) {
            return result;
        }
    }
    return 0;
}

int CImageFilePhotoShopDocument::ReadLayerRecord(CByteReader& r, PSDLAYER& layer,
                                                 std::vector<Channel>& channels) {
    std::uint16_t count = 0;
    if (!ReadRect(r, layer.rect) || !r.BE16(count)) return kTruncated;
    for (std::uint16_t c = 0; c < count; ++c) {
        Channel channel{};
        if (!r.BE16(channel.id) || !r.BE32(channel.length)) return kTruncated;
        AssertReport(QEL_HERE, BytePosition(channel.id) < 0, SJIS("認識できないチャンネルです"));
        // Channels with an unknown id are kept too, because their lengths are needed to step over
        // their data later.
        channels.push_back(channel);
    }
    const std::uint8_t* key = nullptr;
    std::uint32_t extraLength = 0;
    CByteReader extra(nullptr, 0);
    // The fixed part is a 4-byte signature, the blend key, the opacity and 3 further bytes,
    // followed by the length of the extra data. The signature is skipped without being compared.
    if (!r.Skip(4) || !(key = r.Take(4)) || !r.U8(layer.opacity) || !r.Skip(3) ||
        !r.BE32(extraLength) || !r.Section(extraLength, extra)) {
        return kTruncated;
    }
    layer.blendMode = BlendCode(key);

    // Inside the extra data every block is stepped over by its own length.
    std::uint32_t length = 0;
    CByteReader mask(nullptr, 0);
    if (!extra.BE32(length) || !extra.Section(length, mask)) return kTruncated;
    // A shorter mask block leaves the rectangle at zero. Bytes after the rectangle need no
    // skipping, as the block has its own reader.
    if (length >= 16 && !ReadRect(mask, layer.maskRect)) return kTruncated;
    if (!extra.BE32(length) || !extra.Skip(length)) return kTruncated;  // blending ranges
    std::uint8_t nameLength = 0;
    const std::uint8_t* name = nullptr;
    if (!extra.U8(nameLength) || !(name = extra.Take(nameLength))) return kTruncated;
    layer.name.assign(reinterpret_cast<const char*>(name), nameLength);
    // The length byte and the name together are padded to a multiple of 4. A name of 5 bytes takes
    // 6 and gets 2 more; one of 3 takes 4 and gets none, which is what the outer % 4 is for.
    const std::size_t padding = (4 - (1 + nameLength) % 4) % 4;
    extra.Skip(std::min(padding, extra.Remaining()));
    // A block needs at least 12 bytes for signature, key and length; a shorter tail is ignored.
    while (extra.Remaining() >= 12) {
        PSDEXTRABLOCK block{};
        const std::uint8_t* blockKey = nullptr;
        if (!extra.Skip(4) || !(blockKey = extra.Take(4)) || !extra.BE32(length) ||
            !TakeBytes(extra, length, block.data)) {
            return kTruncated;
        }
        std::memcpy(block.key, blockKey, 4);
        layer.extra.push_back(std::move(block));
    }
    return 0;
}

int CImageFilePhotoShopDocument::ReadLayerPixels(CByteReader& r, PSDLAYER& layer,
                                                 const std::vector<Channel>& channels) {
    // The edges are full 32-bit values from the file, so their difference is taken in 64 bits,
    // where it cannot overflow.
    const std::int64_t width = std::int64_t{layer.rect.right} - layer.rect.left;
    const std::int64_t height = std::int64_t{layer.rect.bottom} - layer.rect.top;
    const bool empty = width <= 0 || height <= 0;
    if (!empty && !IsSurfaceSizeAllowed(width, height)) return kSizeRefused;
    std::vector<std::uint8_t> row;
    for (const Channel& channel : channels) {
        CByteReader data(nullptr, 0);
        // The section is taken before any channel is skipped, even for an empty layer; otherwise
        // the next channel would start at the wrong place.
        if (!r.Section(channel.length, data)) return kTruncated;
        const int position = BytePosition(channel.id);
        if (empty || position < 0) continue;  // masks are skipped by their lengths
        std::uint16_t compression = 0;
        if (!data.BE16(compression)) return kTruncated;
        const std::uint32_t w = static_cast<std::uint32_t>(width);
        const std::uint32_t h = static_cast<std::uint32_t>(height);
        CByteReader lengths(nullptr, 0);
        if (compression == kRaw) {
            // Both branches check that the data can fill the plane before the surface is created.
            if (std::uint64_t{w} * h > data.Remaining()) return kTruncated;
        } else if (compression == kPackBits) {
            if (!data.Section(std::uint64_t{h} * 2, lengths)) return kTruncated;
            if (!PackedRowsFit(lengths, h, w, data.Remaining())) return kBadChannelData;
        } else {
            continue;  // zip-compressed channels are not read; the channel stays 0
        }
        if (layer.surface.Create(static_cast<int>(w), static_cast<int>(h), PF_A8R8G8B8) != 0) {
            return kSizeRefused;
        }
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(&layer.surface, info);
        if (!info) return kSizeRefused;
        const Plane plane{info->GetBits() + position, 4, w, h};
        const int result = compression == kRaw ? CopyRawPlane(data, plane)
                                               : UnpackPlane(lengths, data, plane, row);
        if (result != 0) return result;
    }
    return 0;
}

int CImageFilePhotoShopDocument::ReadComposite(CByteReader& r) {
    std::uint16_t compression = 0;
    if (!r.BE16(compression)) return kTruncated;
    const std::uint32_t bytesPerPixel = format_ == PF_A8R8G8B8 ? 4 : 3;
    // Channels beyond the three or four used here are allowed, and their pixels are not decoded.
    if (channels_ < bytesPerPixel) return kNotRead;
    const std::uint32_t w = static_cast<std::uint32_t>(width_);
    const std::uint32_t h = static_cast<std::uint32_t>(height_);
    const std::uint64_t plane = std::uint64_t{w} * h;
    CByteReader lengths(nullptr, 0);
    if (compression == kRaw) {
        if (plane * bytesPerPixel > r.Remaining()) return kTruncated;
    } else if (compression == kPackBits) {
        // Row lengths for every row of every channel of the file come first.
        if (!r.Section(std::uint64_t{channels_} * h * 2, lengths)) return kTruncated;
        if (!PackedRowsFit(lengths, bytesPerPixel * h, w, r.Remaining())) return kBadChannelData;
    } else {
        return kBadChannelData;
    }
    pixels_.assign(plane * bytesPerPixel, 0);
    // Red, green, blue and transparency, in the file's order.
    const int positions[4] = {2, 1, 0, 3};
    std::vector<std::uint8_t> row;
    // Planes follow one another in the file, and each call leaves the reader at the start of the
    // next one.
    for (std::uint32_t c = 0; c < bytesPerPixel; ++c) {
        const Plane target{pixels_.data() + positions[c], bytesPerPixel, w, h};
        const int result =
            compression == kRaw ? CopyRawPlane(r, target) : UnpackPlane(lengths, r, target, row);
        if (result != 0) return result;
    }
    return 0;
}

}  // namespace QelSDK
