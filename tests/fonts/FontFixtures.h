#pragma once
// Shared support of the font tests: GDI fonts as the engine makes them, and
// a glyph source that stands in for the face.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "platform/font/Font.h"

namespace fonttest {

inline platform::MAT2 Identity() {
    platform::MAT2 mat{};
    mat.eM11.value = 1;
    mat.eM22.value = 1;
    return mat;
}

// A font of a UTF-8 face name with the engine's parameters.
inline platform::HFONT MakeGdiFont(const std::string& utf8Face, int width, int height) {
    using namespace platform;
    return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                       FF_MODERN | FIXED_PITCH, QelSDK::ToSjis(utf8Face).c_str());
}

// One glyph the fake source hands out: its metrics and its pixels, one
// value per pixel (a gray level 0-64, or 0/1 for one-bit glyphs), row by
// row; the source pads and packs them as the format asks.
struct FakeGlyph {
    platform::GLYPHMETRICS metrics{};
    std::vector<std::uint8_t> pixels;  // gmBlackBoxX x gmBlackBoxY
    bool error = false;                // answer GDI_ERROR
};

// Installs itself as the platform's glyph source for its lifetime. Codes
// without a glyph of their own answer a blank glyph (size 0).
class FakeGlyphSource {
public:
    FakeGlyphSource() {
        auto hook = std::make_shared<platform::FontHook>();
        hook->textMetrics = [this](int height, int, platform::TEXTMETRICA* tm) {
            tm->tmHeight = height;
            tm->tmAscent = ascent >= 0 ? ascent : height;
            tm->tmDescent = height - tm->tmAscent;
            tm->tmInternalLeading = internalLeading;
            return true;
        };
        hook->glyphOutline = [this](int, int, std::uint32_t code, std::uint32_t format,
                                    platform::GLYPHMETRICS* gm, std::uint32_t size, void* buffer) {
            return Answer(code, format, gm, size, buffer);
        };
        platform::SetFontHook(hook);
    }
    ~FakeGlyphSource() { platform::SetFontHook(nullptr); }
    FakeGlyphSource(const FakeGlyphSource&) = delete;
    FakeGlyphSource& operator=(const FakeGlyphSource&) = delete;

    // A glyph of one gray level everywhere in a w x h black box at
    // `origin` (x right of the pen, y above the base line).
    void Solid(std::uint32_t code, std::uint32_t w, std::uint32_t h, int originX, int originY,
               std::uint8_t level) {
        FakeGlyph& g = glyphs[code];
        g.metrics.gmBlackBoxX = w;
        g.metrics.gmBlackBoxY = h;
        g.metrics.gmptGlyphOrigin = {originX, originY};
        g.pixels.assign(static_cast<std::size_t>(w) * h, level);
    }

    int ascent = -1;  // -1: the whole cell
    int internalLeading = 0;
    std::map<std::uint32_t, FakeGlyph> glyphs;
    int calls = 0;  // GetGlyphOutlineA calls answered

private:
    std::uint32_t Answer(std::uint32_t code, std::uint32_t format, platform::GLYPHMETRICS* gm,
                         std::uint32_t size, void* buffer) {
        ++calls;
        auto found = glyphs.find(code);
        if (found == glyphs.end()) return 0;
        const FakeGlyph& g = found->second;
        if (g.error) return platform::GDI_ERROR;
        *gm = g.metrics;
        const std::uint32_t w = g.metrics.gmBlackBoxX;
        const std::uint32_t h = g.metrics.gmBlackBoxY;
        const bool mono = format == platform::GGO_BITMAP;
        const std::uint32_t pitch = mono ? (w + 31) / 32 * 4 : (w + 3) / 4 * 4;
        const std::uint32_t need = pitch * h;
        if (!buffer || size == 0) return need;
        if (size < need) return platform::GDI_ERROR;
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::memset(out, 0, need);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint8_t v = g.pixels[y * w + x];
                if (mono) {
                    if (v) out[y * pitch + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                } else {
                    out[y * pitch + x] = v;
                }
            }
        }
        return need;
    }
};

// A font whose cells are filled with one alpha, counting its
// rasterisations; it can be told to fail.
class StubFont : public QelSDK::IFont {
public:
    StubFont(std::string face, int width, int height, std::uint8_t alpha = 255)
        : face_(std::move(face)), width_(width), height_(height), alpha_(alpha) {}
    std::string GetFaceName() override { return face_; }
    int GetWidth() override { return width_; }
    int GetHeight() override { return height_; }
    int Rasterize(std::shared_ptr<QelSDK::ISurfaceBuffer>& glyph, std::uint16_t code) override {
        ++rasterized;
        if (fail || failing.count(code)) return 1;
        auto cell = std::make_shared<QelSDK::CSurfaceBufferMemory>();
        cell->Create(QelSDK::IsDoubleWidthCode(code) ? 2 * width_ : width_, height_,
                     QelSDK::PF_A8R8G8B8);
        const std::uint8_t fill[4] = {0, 0, 0, alpha_};
        QelSDK::CPlaneTransiter::Fill(cell.get(), nullptr, fill);
        glyph = cell;
        return 0;
    }
    int rasterized = 0;
    bool fail = false;
    std::set<std::uint16_t> failing;  // codes that fail

private:
    std::string face_;
    int width_, height_;
    std::uint8_t alpha_;
};

}  // namespace fonttest
