/*
 * Turns one character code into an ARGB surface the size of its cell, with the glyph's coverage in
 * the alpha byte. The constructor makes the GDI font; Rasterize selects it into a memory context,
 * asks for the outline twice (first its size, then its bits), positions it with Place and converts
 * each sample to alpha. The cell is handed out before its size is checked and cleared before the
 * outline bits are read, so a character without an outline gives a transparent cell and still
 * answers 0.
 */
#include "QelSDK/Graphic/Windows/QelFontWindows.h"

#include <algorithm>
#include <vector>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {
namespace {

using namespace platform;

// The horizontal bar sits two rows higher than its outline places it.
constexpr std::uint16_t kHorizontalBar = 0x815C;
constexpr int kHorizontalBarLift = 2;

// The memory context of one rasterisation, with the font selected into it
// and put back when it ends.
class GlyphContext {
public:
    explicit GlyphContext(HFONT font) : dc_(CreateCompatibleDC(HDC{})) {
        if (!dc_) {
            LogMessage(QEL_HERE, 0, SJIS("hdc確保に失敗"));
            return;
        }
        previous_ = SelectObject(dc_, font);
    }
    ~GlyphContext() {
        if (!dc_) return;
        // GDI cannot delete a font while it is selected into a context, so the earlier one goes
        // back first and CFontWindows stays free to delete its own.
        if (previous_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    GlyphContext(const GlyphContext&) = delete;
    GlyphContext& operator=(const GlyphContext&) = delete;
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HFONT previous_;
};

// Where the black box lands in the cell. Worked out in signed numbers and
// clamped, so that origins outside the cell, the bar's lift and boxes
// larger than the cell only drop what falls outside.
struct Placement {
    std::int64_t x0 = 0;
    std::int64_t y0 = 0;  // may be above the cell (negative) after the lift
    std::int64_t columns = 0;
    std::int64_t rows = 0;
};

Placement Place(const GLYPHMETRICS& gm, const TEXTMETRICA& tm, std::uint16_t code, int cellWidth,
                int cellHeight) {
    Placement p;
    p.x0 = std::max<std::int64_t>(gm.gmptGlyphOrigin.x, 0);
    p.y0 = std::max<std::int64_t>(
        std::int64_t{tm.tmAscent} - tm.tmInternalLeading - gm.gmptGlyphOrigin.y, 0);
    // Applied after the clamp to 0, so a bar at the very top gets y0 = -2 and Rasterize skips its
    // first two rows.
    if (code == kHorizontalBar) p.y0 -= kHorizontalBarLift;
    // A box 8 wide at x0 = 10 in a cell 16 wide keeps 6 columns; an origin beyond the cell keeps
    // none.
    p.columns = std::clamp<std::int64_t>(cellWidth - p.x0, 0, gm.gmBlackBoxX);
    p.rows = std::clamp<std::int64_t>(cellHeight - p.y0, 0, gm.gmBlackBoxY);
    return p;
}

MAT2 IdentityMatrix() {
    MAT2 mat{};
    mat.eM11.value = 1;
    mat.eM22.value = 1;
    return mat;
}

}  // namespace

std::uint8_t GrayLevelToAlpha(std::uint8_t level, int fontWidth) {
    level = std::min<std::uint8_t>(level, 64);
    // Level 64 is a case of its own because 4 * 64 = 256 would wrap to 0 in a byte and make full
    // coverage transparent.
    if (fontWidth > 8) return level == 64 ? 255 : static_cast<std::uint8_t>(4 * level);
    // Level 0 must skip the lift of 32, or the empty part of the box would show. Level 1 gives 36,
    // and from level 56 on the result is capped at 255.
    if (level == 0) return 0;
    return static_cast<std::uint8_t>(std::min(255, 32 + 4 * level));
}

CFontWindows::CFontWindows(const std::string& faceName, int width, int height, bool antiAliased)
    : faceName_(faceName), width_(width), height_(height), antiAliased_(antiAliased) {
    // A positive height asks GDI for a cell height, internal leading included, which is why Place
    // takes the leading off the ascent.
    font_ =
        CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_MODERN | FIXED_PITCH, faceName.c_str());
    AssertReport(QEL_HERE, !font_, SJIS("フォントの作成に失敗しました"));
}

CFontWindows::~CFontWindows() {
    if (font_) DeleteObject(font_);
}

int CFontWindows::Rasterize(std::shared_ptr<ISurfaceBuffer>& glyph, std::uint16_t code) {
    AssertReport(QEL_HERE, !font_, SJIS("フォントが作成されていません"));
    GlyphContext context(font_);
    const std::uint32_t format = antiAliased_ ? GGO_GRAY8_BITMAP : GGO_BITMAP;
    TEXTMETRICA tm{};
    if (!GetTextMetricsA(context.Dc(), &tm)) tm = TEXTMETRICA{};

    // Widened before doubling so that a huge width cannot overflow ahead of the size check. A font
    // of width 8 gets a cell 16 wide for a double-width code.
    const std::int64_t wideWidth = IsDoubleWidthCode(code) ? std::int64_t{width_} * 2 : width_;
    auto cell = std::make_shared<CSurfaceBufferMemory>();
    glyph = cell;
    if (!IsSurfaceSizeAllowed(wideWidth, height_)) {
        LogMessage(QEL_HERE, 0, SJIS("サーフェスの大きさが不正です %d x %d"), width_, height_);
        return 1;
    }
    const int cellWidth = static_cast<int>(wideWidth);
    const int cellHeight = height_;
    if (cell->Create(cellWidth, cellHeight, PF_A8R8G8B8) != 0) return 1;

    const MAT2 mat = IdentityMatrix();
    GLYPHMETRICS gm{};
    const std::uint32_t size = GetGlyphOutlineA(context.Dc(), code, format, &gm, 0, nullptr, &mat);
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    CPlaneTransiter::Fill(cell.get(), nullptr, clear);
    if (size == 0 || size == GDI_ERROR) return 0;

    std::vector<std::uint8_t> bits(size, 0);
    if (GetGlyphOutlineA(context.Dc(), code, format, &gm, size, bits.data(), &mat) == GDI_ERROR) {
        return 0;
    }
    // Rows as the format pads them; never more rows than the buffer holds.
    const std::uint64_t pitch = antiAliased_ ? (std::uint64_t{gm.gmBlackBoxX} + 3) / 4 * 4
                                             : (std::uint64_t{gm.gmBlackBoxX} + 31) / 32 * 4;
    // Zero for a box without columns, and the next statement divides by it. A box 10 wide has a
    // pitch of 12 in gray and 4 in one-bit.
    if (pitch == 0) return 0;
    gm.gmBlackBoxY =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(gm.gmBlackBoxY, size / pitch));
    const Placement p = Place(gm, tm, code, cellWidth, cellHeight);

    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(cell.get(), info);
    if (!info) return 0;
    for (std::int64_t i = std::max<std::int64_t>(0, -p.y0); i < p.rows; ++i) {
        const std::uint8_t* in = bits.data() + i * pitch;
        std::uint8_t* out = info->GetLine(static_cast<std::uint32_t>(p.y0 + i)) + p.x0 * 4;
        for (std::int64_t j = 0; j < p.columns; ++j) {
            std::uint8_t alpha = 0;
            if (antiAliased_) {
                alpha = GrayLevelToAlpha(in[j], width_);
            } else {
                // The leftmost pixel is the highest bit: column 10 is read from byte 1 with mask
                // 0x20.
                alpha = (in[j >> 3] & (0x80u >> (j & 7))) ? 255 : 0;
            }
            out[j * 4 + 3] = alpha;
        }
    }
    return 0;
}

}  // namespace QelSDK
