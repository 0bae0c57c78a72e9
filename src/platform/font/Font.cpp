/*
 * Imitates the GDI font calls on top of FontFace, with fonts and device contexts kept in one
 * registry behind numeric handles. CreateFontA matches and opens a face, SelectObject puts it into
 * a context, and the metrics and glyph calls then read it from there. An installed hook answers
 * those last two calls instead of the face. One lock is held for the whole of each registry
 * operation.
 */
#include "platform/font/Font.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "platform/font/FontFace.h"
#include "platform/font/FontMatch.h"
#include "platform/text/Text.h"

namespace platform {
namespace {

using font::FontFace;

// GDI keeps face names to 31 bytes.
constexpr std::size_t kFaceNameLimit = 31;
// Sides beyond this are refused: no screen shows such a cell, and a glyph
// of it would need an unbounded buffer.
constexpr int kSideLimit = 4096;
// The cell of the context's default font.
constexpr int kDefaultFontHeight = 16;

// Shared between the font table and the contexts that have it selected, so deleting the handle
// does not pull the face from under a context.
struct FontObject {
    std::unique_ptr<FontFace> face;
    int height = 0;  // as asked for
    int width = 0;
    bool stock = false;
};

// Keeps the handle beside the font so that SelectObject can return the previous one.
struct DeviceContext {
    std::shared_ptr<FontObject> font;
    HFONT fontHandle;
};

// Every handle and the lock that guards them and FreeType.
struct Registry {
    std::mutex lock;
    std::uint32_t nextId = 1;
    std::map<std::uint32_t, std::shared_ptr<FontObject>> fonts;
    std::map<std::uint32_t, DeviceContext> contexts;
    std::optional<HFONT> stockFont;  // made with the first context
    std::shared_ptr<const FontHook> hook;

    // Fonts and contexts draw on one counter, so no number is used twice. After 0xFFFFFFFF it
    // wraps to 0 and stays there, which callers treat as failure.
    std::uint32_t NewId() {
        if (nextId == 0) return 0;  // every number has been used
        return nextId++;
    }
};

// Never destroyed: fonts held by other static objects end after it would.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

// Cuts a face name at the limit without splitting a double-byte character.
std::string FaceName(const char* name) {
    std::string face = name ? name : "";
    std::size_t end = 0;
    while (end < face.size()) {
        const auto lead = static_cast<unsigned char>(face[end]);
        const std::size_t step = ((lead >= 0x81 && lead <= 0x9F) || lead >= 0xE0) ? 2 : 1;
        // A name with 30 single bytes followed by a double-byte character stops at 30, as 32 would
        // pass the limit.
        if (end + step > kFaceNameLimit) break;
        end += step;
    }
    // A lone lead byte at the end steps one past the string, and min brings the length back.
    face.resize(std::min(end, face.size()));
    return face;
}

// The caller must hold the registry lock. A number is taken after the face has opened, so failed
// attempts use none up.
HFONT MakeFont(Registry& registry, const std::string& face, int height, int width, bool stock) {
    std::optional<font::FaceFile> file = font::MatchFace(face);
    if (!file) return HFONT{};
    auto object = std::make_shared<FontObject>();
    object->face = FontFace::Open(*file, height, width);
    if (!object->face) return HFONT{};
    object->height = height;
    object->width = width;
    object->stock = stock;
    const std::uint32_t id = registry.NewId();
    if (id == 0) return HFONT{};
    registry.fonts.emplace(id, std::move(object));
    return HFONT{id};
}

// The single character a code stands for, or nothing when CP932 cannot
// read it as exactly one.
std::optional<char32_t> CodeToCharacter(std::uint32_t code) {
    if (code > 0xFFFF) return std::nullopt;
    std::string bytes;
    // Codes above 0xFF are double-byte, with the lead byte in the high half.
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    bool complete = false;
    const std::string utf8 = Cp932ToUtf8(bytes, &complete);
    if (!complete || utf8.empty()) return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t length = 1;
    // Decodes the UTF-8 by hand. Code 0x82A0 becomes E3 81 82: the lead byte leaves 3, and adding
    // six bits from each of the others gives 0xC1, then 0x3042.
    char32_t c = u[0];
    if (u[0] >= 0xF0) {
        length = 4;
        c = u[0] & 0x07;
    } else if (u[0] >= 0xE0) {
        length = 3;
        c = u[0] & 0x0F;
    } else if (u[0] >= 0xC0) {
        length = 2;
        c = u[0] & 0x1F;
    }
    // Extra bytes mean that the code was read as more than one character.
    if (utf8.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (u[i] & 0x3F);
    return c;
}

}  // namespace

HFONT CreateFontA(int height, int width, int /*escapement*/, int /*orientation*/, int /*weight*/,
                  std::uint32_t /*italic*/, std::uint32_t /*underline*/,
                  std::uint32_t /*strikeOut*/, std::uint32_t /*charSet*/,
                  std::uint32_t /*outPrecision*/, std::uint32_t /*clipPrecision*/,
                  std::uint32_t /*quality*/, std::uint32_t /*pitchAndFamily*/,
                  const char* faceName) {
    // Only the regular fixed-pitch Japanese faces are drawn: every font the
    // engine makes asks for that, so the style parameters choose nothing.
    if (height < -kSideLimit || height > kSideLimit || width < -kSideLimit || width > kSideLimit) {
        return HFONT{};
    }
    width = std::abs(width);
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return MakeFont(registry, FaceName(faceName), height, width, false);
}

bool DeleteObject(HFONT font) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto found = registry.fonts.find(font.id);
    if (found == registry.fonts.end()) return false;
    // The stock font stays in the table for later contexts, yet the call still reports success.
    if (!found->second->stock) registry.fonts.erase(found);
    return true;
}

HDC CreateCompatibleDC(HDC compatibleWith) {
    if (compatibleWith) return HDC{};
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    // The result is stored even when no face could be opened, so the search is not repeated. Such
    // a context starts without a font, and metrics and glyph calls fail until one is selected.
    if (!registry.stockFont) {
        registry.stockFont = MakeFont(registry, std::string(), kDefaultFontHeight, 0, true);
    }
    DeviceContext context;
    context.fontHandle = *registry.stockFont;
    auto stock = registry.fonts.find(context.fontHandle.id);
    if (stock != registry.fonts.end()) context.font = stock->second;
    const std::uint32_t id = registry.NewId();
    if (id == 0) return HDC{};
    registry.contexts.emplace(id, std::move(context));
    return HDC{id};
}

bool DeleteDC(HDC dc) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    return registry.contexts.erase(dc.id) == 1;
}

HFONT SelectObject(HDC dc, HFONT font) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto context = registry.contexts.find(dc.id);
    auto object = registry.fonts.find(font.id);
    // Both handles are checked before anything changes, so a failed call leaves the selection as
    // it was.
    if (context == registry.contexts.end() || object == registry.fonts.end()) return HFONT{};
    const HFONT previous = context->second.fontHandle;
    context->second.font = object->second;
    context->second.fontHandle = font;
    return previous;
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto context = registry.contexts.find(dc.id);
    if (!metrics || context == registry.contexts.end() || !context->second.font) return false;
    const FontObject& font = *context->second.font;
    if (registry.hook && registry.hook->textMetrics) {
        // The hook runs with the registry lock held. That lock is not recursive, so a hook must
        // not call back into these functions.
        return registry.hook->textMetrics(font.height, font.width, metrics);
    }
    *metrics = font.face->Metrics();
    return true;
}

std::uint32_t GetGlyphOutlineA(HDC dc, std::uint32_t code, std::uint32_t format,
                               GLYPHMETRICS* metrics, std::uint32_t bufferSize, void* buffer,
                               const MAT2* matrix) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto context = registry.contexts.find(dc.id);
    // The matrix is required even when a hook answers, although it is not passed on to the hook.
    if (!matrix || context == registry.contexts.end() || !context->second.font) return GDI_ERROR;
    const FontObject& font = *context->second.font;
    if (registry.hook && registry.hook->glyphOutline) {
        return registry.hook->glyphOutline(font.height, font.width, code, format, metrics,
                                           bufferSize, buffer);
    }
    const std::optional<char32_t> character = CodeToCharacter(code);
    if (!character) return GDI_ERROR;
    return font.face->Glyph(*character, format, metrics, bufferSize, buffer, *matrix);
}

// An empty pointer brings back the metrics and glyphs of the faces themselves. Taking the lock
// means no hook is replaced while it runs.
void SetFontHook(std::shared_ptr<const FontHook> hook) {
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    registry.hook = std::move(hook);
}

}  // namespace platform
