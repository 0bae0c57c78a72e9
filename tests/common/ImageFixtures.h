/*
 * Each Make function here appends a format's fields in file order to a Writer and returns the
 * finished bytes. A recipe's defaults describe a tiny consistent picture, and a test changes the
 * fields it cares about. Sizes left at -1 are worked out from the data, while other values go into
 * the header as given, even when they contradict the bytes that follow. Nothing is patched
 * afterwards, so a block whose length comes first is built in a buffer of its own and measured
 * before it is appended; PSD layers nest this way.
 */
#pragma once
// Image files made byte for byte for the tests and the fuzz seeds: BMP,
// TGA, DDS, QGF and PSD from a small description each, with every header
// field open to a test that wants it wrong.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QelSDK/Auxiliary/Compress/QelCompressZlib.h"

namespace qeltest::image {

using Bytes = std::vector<std::uint8_t>;

// Append-only, so the size of `bytes` is also the current file offset. The integer writers keep
// just the low bits: a negative value goes out as two's complement and one too wide for its field
// wraps.
struct Writer {
    // Room up front: also keeps GCC 12's -Wstringop-overflow from a false
    // report on the first insert into an empty vector.
    Writer() { bytes.reserve(256); }
    Bytes bytes;
    void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    // The comma runs left to right, which fixes the byte order: 0x1234 gives 34 12 here and 12 34
    // from BE16.
    void LE16(std::uint32_t v) { U8(v), U8(v >> 8); }
    void LE32(std::uint32_t v) { LE16(v), LE16(v >> 16); }
    void BE16(std::uint32_t v) { U8(v >> 8), U8(v); }
    void BE32(std::uint32_t v) { BE16(v >> 16), BE16(v); }
    void Raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    void Text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // The count is unsigned, so a caller padding to a fixed offset must not have passed it
    // already.
    void Zeros(std::size_t n) { bytes.resize(bytes.size() + n, 0); }
};

// n bytes that differ from their neighbours.
inline Bytes Pattern(std::size_t n, std::uint32_t seed = 1) {
    Bytes b(n);
    // 37 is odd, so the product alone would repeat every 256 bytes; adding i >> 8 shifts each
    // block by one. Seed 1 gives 1, 38, 75, and byte 256 is 2 rather than 1 again.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 37 + (i >> 8));
    return b;
}

inline std::int64_t BmpPitch(int width, int bits) {
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and are stored
    // as 12. The 64-bit product keeps extreme test widths from overflowing int.
    return (std::int64_t{bits} * width / 8 + 3) & ~3;
}

struct BmpRecipe {
    int width = 3, height = 2, bits = 24;
    std::uint32_t infoSize = 40;
    std::int64_t pixelOffset = -1;  // -1: right after the palette
    std::uint32_t colorsUsed = 0;
    std::uint32_t compression = 0;
    int paletteEntries = -1;  // -1: colorsUsed, or 256 when that is 0 (8 bits only)
    Bytes pixels;             // stored rows; empty: a pattern of height x pitch
    std::size_t gap = 0;      // bytes between the palette and the pixels
};

inline Bytes MakeBmp(const BmpRecipe& s) {
    // An explicit paletteEntries wins over colorsUsed, so the palette stored can differ in length
    // from the one the header announces.
    const int entries = s.bits != 8             ? 0
                        : s.paletteEntries >= 0 ? s.paletteEntries
                        : s.colorsUsed          ? static_cast<int>(s.colorsUsed)
                                                : 256;
    Bytes pixels = s.pixels;
    // A negative height counts as zero rows here, so such a recipe has to bring its own pixels.
    if (pixels.empty())
        pixels =
            Pattern(static_cast<std::size_t>(BmpPitch(s.width, s.bits) * std::max(s.height, 0)));
    // Where the pixels start, gap included: 14 + 40 = 54 for the default, 1078 with a full
    // 256-entry palette. A pixelOffset set by the test replaces it in the offset field but not in
    // the file size.
    const std::uint32_t computed =
        14 + s.infoSize + entries * 4 + static_cast<std::uint32_t>(s.gap);
    Writer w;
    w.Text("BM");
    w.LE32(computed + static_cast<std::uint32_t>(pixels.size()));
    w.LE32(0);
    w.LE32(s.pixelOffset >= 0 ? static_cast<std::uint32_t>(s.pixelOffset) : computed);
    w.LE32(s.infoSize);
    w.LE32(static_cast<std::uint32_t>(s.width));
    w.LE32(static_cast<std::uint32_t>(s.height));
    w.LE16(1);
    w.LE16(static_cast<std::uint32_t>(s.bits));
    w.LE32(s.compression);
    w.LE32(0);
    w.LE32(0);
    w.LE32(0);
    w.LE32(s.colorsUsed);
    w.LE32(0);
    // The lower bound also keeps the unsigned subtraction from wrapping; an infoSize under 40
    // still gets the full 40 bytes of fields.
    if (s.infoSize > 40 && s.infoSize <= 1024) w.Zeros(s.infoSize - 40);  // a larger one lies
    // The first byte is the index itself, so no two of 256 entries are equal; the others wrap,
    // entry 100 being 100, 200, 44.
    for (int i = 0; i < entries; ++i)
        w.Raw({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
               static_cast<std::uint8_t>(3 * i), 0});
    w.Zeros(s.gap);
    w.Raw(pixels);
    return w.bytes;
}

struct TgaRecipe {
    int width = 2, height = 2, bits = 24;
    int type = 2;
    int idLength = 0;
    int mapType = 0, mapLength = 0, mapBits = 0;
    int descriptor = 0;
    Bytes pixels;  // empty: a pattern
    bool footer = true;
};

inline Bytes MakeTga(const TgaRecipe& s) {
    Writer w;
    w.U8(s.idLength);
    w.U8(s.mapType);
    w.U8(s.type);
    w.LE16(0);
    w.LE16(s.mapLength);
    w.U8(s.mapBits);
    w.LE16(0);
    w.LE16(0);
    w.LE16(s.width);
    w.LE16(s.height);
    w.U8(s.bits);
    w.U8(s.descriptor);
    w.Raw(Pattern(s.idLength, 200));
    // Map entries take whole bytes, 15 bits rounding up to 2. The map is written whenever
    // mapLength is non-zero, whatever mapType says.
    w.Raw(Pattern(static_cast<std::size_t>(s.mapLength) * ((s.mapBits + 7) / 8), 100));
    w.Raw(s.pixels.empty() ? Pattern(static_cast<std::size_t>(s.width) * s.height * s.bits / 8)
                           : s.pixels);
    if (s.footer) {
        w.LE32(0);
        w.LE32(0);
        w.Text("TRUEVISION-XFILE");
        // The closing zero belongs to the signature, and Text would drop it from a literal.
        w.Raw({'.', 0});
    }
    return w.bytes;
}

struct DdsRecipe {
    int width = 4, height = 4;
    std::uint32_t flags = 0x41;  // RGB with alpha
    // Built by count because a literal of zeros would make an empty string, and a shorter code
    // would move the masks after it.
    std::string fourCC = std::string(4, '\0');
    std::uint32_t bits = 32;
    std::uint32_t r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0xFF000000;
    // Independent of the size and depth above; 64 is 4 x 4 pixels of 4 bytes.
    std::size_t pixelBytes = 64;
};

inline Bytes MakeDds(const DdsRecipe& s) {
    Writer w;
    w.Text("DDS ");
    w.LE32(124);
    w.LE32(0x100F);
    w.LE32(static_cast<std::uint32_t>(s.height));
    w.LE32(static_cast<std::uint32_t>(s.width));
    // 20 bytes are written so far, so 56 zeros bring the pixel format to offset 76.
    w.Zeros(76 - w.bytes.size());
    w.LE32(32);
    w.LE32(s.flags);
    w.Text(s.fourCC.substr(0, 4));
    w.LE32(s.bits);
    w.LE32(s.r);
    w.LE32(s.g);
    w.LE32(s.b);
    w.LE32(s.a);
    // Fills up to the end of the header, the 4-byte magic plus the 124 bytes declared above.
    w.Zeros(128 - w.bytes.size());
    w.Raw(Pattern(s.pixelBytes));
    return w.bytes;
}

// A QGF file over an uncompressed body (palette first for 8 bits).
inline Bytes MakeQgf(int width, int height, int bits, const Bytes& body,
                     std::int64_t inflatedSize = -1) {
    Writer w;
    w.Text("QGFFile");
    w.U8(0);
    w.LE32(static_cast<std::uint32_t>(width));
    w.LE32(static_cast<std::uint32_t>(height));
    w.LE32(static_cast<std::uint32_t>(bits));
    w.LE32(0);
    w.LE32(static_cast<std::uint32_t>(inflatedSize >= 0 ? inflatedSize : body.size()));
    w.Zeros(100);
    // Deflate can make incompressible data slightly longer, hence the spare room; the buffer is
    // cut to the real size afterwards.
    Bytes packed(body.size() + body.size() / 100 + 64);
    int size = 0;
    QelSDK::CCompressZlib().Compress(body.data(), static_cast<std::uint32_t>(body.size()),
                                     packed.data(), static_cast<std::uint32_t>(packed.size()),
                                     size);
    packed.resize(static_cast<std::size_t>(size));
    w.Raw(packed);
    return w.bytes;
}

// PackBits of one row as literal runs of up to 128 bytes.
inline Bytes PackLiteral(const Bytes& row) {
    Bytes out;
    for (std::size_t i = 0; i < row.size(); i += 128) {
        const std::size_t n = std::min<std::size_t>(128, row.size() - i);
        // A literal run's header is its length less one: 300 bytes become runs of 128, 128 and 44
        // with headers 127, 127 and 43, 303 bytes in total. An empty row gives no output.
        out.push_back(static_cast<std::uint8_t>(n - 1));
        out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(i),
                   row.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return out;
}

struct PsdChannelRecipe {
    std::int16_t id = 0;
    std::uint16_t compression = 0;
    // With compression 1 the rows must already be packed, for instance by PackLiteral; nothing
    // here packs them.
    std::vector<Bytes> rows;   // one per row, raw or packed
    std::int64_t length = -1;  // -1: what the data take
};

struct PsdLayerRecipe {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<PsdChannelRecipe> channels;
    std::string blend = "norm";
    std::uint8_t opacity = 255;
    std::string name = "layer";
    bool mask = false;
    std::int32_t maskTop = 0, maskLeft = 0, maskBottom = 0, maskRight = 0;
    std::vector<std::pair<std::string, Bytes>> extra;
    std::int64_t extraLength = -1;  // -1: what the extra data take
};

struct PsdRecipe {
    std::uint16_t version = 1;
    std::uint16_t channels = 3;
    std::uint32_t width = 2, height = 1;
    std::uint16_t depth = 8, mode = 3;
    Bytes colorModeData, resources;
    std::vector<PsdLayerRecipe> layers;
    bool transparency = false;     // a negative layer count
    std::int64_t layerCount = -1;  // -1: the number of layers
    std::uint16_t compression = 0;
    std::vector<Bytes> compositeRows;  // channel by channel, row by row; raw or packed
};

inline Bytes PsdChannelData(const PsdChannelRecipe& c) {
    Writer w;
    w.BE16(c.compression);
    // The row lengths come as one table before the first row. Two packed rows of 5 and 7 bytes
    // make 2 + 4 + 12 = 18 bytes.
    if (c.compression == 1) {
        for (const Bytes& r : c.rows) w.BE16(static_cast<std::uint32_t>(r.size()));
    }
    for (const Bytes& r : c.rows) w.Raw(r);
    return w.bytes;
}

inline Bytes MakePsd(const PsdRecipe& s) {
    Writer w;
    w.Text("8BPS");
    w.BE16(s.version);
    w.Zeros(6);
    w.BE16(s.channels);
    w.BE32(s.height);
    w.BE32(s.width);
    w.BE16(s.depth);
    w.BE16(s.mode);
    w.BE32(static_cast<std::uint32_t>(s.colorModeData.size()));
    w.Raw(s.colorModeData);
    w.BE32(static_cast<std::uint32_t>(s.resources.size()));
    w.Raw(s.resources);

    Writer info;
    // A layerCount of 0 or more writes the layer block even without layers; otherwise `info` stays
    // empty and the section below is just a zero length.
    if (!s.layers.empty() || s.layerCount >= 0) {
        const std::int64_t count =
            s.layerCount >= 0 ? s.layerCount : static_cast<std::int64_t>(s.layers.size());
        info.BE16(static_cast<std::uint32_t>(s.transparency ? -count : count));
        for (const PsdLayerRecipe& l : s.layers) {
            info.BE32(l.top), info.BE32(l.left), info.BE32(l.bottom), info.BE32(l.right);
            info.BE16(static_cast<std::uint32_t>(l.channels.size()));
            for (const PsdChannelRecipe& c : l.channels) {
                info.BE16(static_cast<std::uint16_t>(c.id));
                // The length covers the compression word too, so the channel is built once here to
                // be measured and again below to be stored.
                info.BE32(static_cast<std::uint32_t>(
                    c.length >= 0 ? c.length
                                  : static_cast<std::int64_t>(PsdChannelData(c).size())));
            }
            info.Text("8BIM");
            info.Text(l.blend.substr(0, 4));
            info.U8(l.opacity);
            info.Zeros(3);
            Writer extra;
            if (l.mask) {
                extra.BE32(20);
                extra.BE32(l.maskTop), extra.BE32(l.maskLeft), extra.BE32(l.maskBottom),
                    extra.BE32(l.maskRight);
                extra.Zeros(4);
            } else {
                extra.BE32(0);
            }
            extra.BE32(0);  // blending ranges
            // The length byte and name are padded together to a multiple of four: "layer" takes 6
            // bytes and gets 2 more. The 28 or 8 subtracted is what precedes them, with or without
            // a mask.
            extra.U8(static_cast<std::uint32_t>(l.name.size()));
            extra.Text(l.name);
            while ((extra.bytes.size() - (l.mask ? 28 : 8)) % 4) extra.U8(0);
            for (const auto& [key, data] : l.extra) {
                extra.Text("8BIM");
                extra.Text(key.substr(0, 4));
                extra.BE32(static_cast<std::uint32_t>(data.size()));
                extra.Raw(data);
            }
            info.BE32(static_cast<std::uint32_t>(
                l.extraLength >= 0 ? l.extraLength
                                   : static_cast<std::int64_t>(extra.bytes.size())));
            info.Raw(extra.bytes);
        }
        // Channel data follow the last layer record, in the same layer and channel order, since
        // position is what ties them to their records.
        for (const PsdLayerRecipe& l : s.layers) {
            for (const PsdChannelRecipe& c : l.channels) info.Raw(PsdChannelData(c));
        }
    }
    Writer layerAndMask;
    if (!info.bytes.empty()) {
        layerAndMask.BE32(static_cast<std::uint32_t>(info.bytes.size()));
        layerAndMask.Raw(info.bytes);
        layerAndMask.BE32(0);  // global mask information
    }
    w.BE32(static_cast<std::uint32_t>(layerAndMask.bytes.size()));
    w.Raw(layerAndMask.bytes);

    // Unlike a layer's channels, the composite has one compression word and one length table for
    // its rows across all channels.
    w.BE16(s.compression);
    if (s.compression == 1) {
        for (const Bytes& r : s.compositeRows) w.BE16(static_cast<std::uint32_t>(r.size()));
    }
    for (const Bytes& r : s.compositeRows) w.Raw(r);
    return w.bytes;
}

}  // namespace qeltest::image
