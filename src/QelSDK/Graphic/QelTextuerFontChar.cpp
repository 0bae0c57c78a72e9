/*
 * A glyph is built by making a texture for the character's cell, having the font rasterise the
 * cell and copying it to the top-left corner. Create sets the font, code and size only once all of
 * this has worked. The font and code outlive a lost device, which lets OnResetDevice run the same
 * Create again. Copies share the texture and font, but each object enters and leaves the device
 * resources for itself.
 */
#include "QelSDK/Graphic/QelTextuerFontChar.h"

#include <algorithm>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelPlaneTransiter.h"
#include "QelSDK/Graphic/QelSurfaceSize.h"

namespace QelSDK {

CTextuerFontChar::CTextuerFontChar() { EnterDeviceResource(); }

CTextuerFontChar::CTextuerFontChar(const CTextuerFontChar& other)
    : CTextuer(other),
      m_code(other.m_code),
      m_pFont(other.m_pFont),
      m_width(other.m_width),
      m_height(other.m_height) {
    EnterDeviceResource();
}

// No EnterDeviceResource here: the object entered when it was constructed, and assignment changes
// only what it holds.
CTextuerFontChar& CTextuerFontChar::operator=(const CTextuerFontChar& other) {
    CTextuer::operator=(other);
    m_code = other.m_code;
    m_pFont = other.m_pFont;
    m_width = other.m_width;
    m_height = other.m_height;
    return *this;
}

CTextuerFontChar::~CTextuerFontChar() {
    // Leaves before the font is dropped, while the glyph is still whole.
    LeaveDeviceResource();
    m_pFont.reset();
}

void CTextuerFontChar::OnLostDevice() { m_pTextuerBuffer.reset(); }

int CTextuerFontChar::OnResetDevice() {
    if (!m_pFont) return 0;
    const std::shared_ptr<IFont> font = m_pFont;  // Create replaces the member
    return Create(font, m_code);
}

void CTextuerFontChar::Release() {
    OnLostDevice();
    m_pFont.reset();
}

int CTextuerFontChar::Create(const std::shared_ptr<IFont>& font, std::uint16_t code) {
    // Dropped before anything can fail, so a failed Create leaves no old texture behind. The
    // earlier font, code and size do stay.
    m_pTextuerBuffer.reset();
    AssertReport(QEL_HERE, !font, SJIS("フォントが作成されていません"));
    if (!font) return 2;
    const std::int64_t fontWidth = font->GetWidth();
    // Computed in 64 bits so that doubling cannot overflow before the size check. A font width of
    // 12 gives 24 for a double-width code. Once the check has passed, the value fits an int again.
    const std::int64_t wideWidth = IsDoubleWidthCode(code) ? fontWidth * 2 : fontWidth;
    const int cellHeight = font->GetHeight();

    std::shared_ptr<ITextuerBuffer> texture;
    // The size test must come first: the casts to unsigned below would turn a negative side into a
    // huge one.
    if (!IsSurfaceSizeAllowed(wideWidth, cellHeight) ||
        CreateTextuerBuffer(texture, static_cast<std::uint32_t>(wideWidth),
                            static_cast<std::uint32_t>(cellHeight), PF_A8R8G8B8, false, 0) != 0) {
        LogMessage(QEL_HERE, 0, SJIS("テクスチャバッファの作成に失敗"));
        return 1;
    }
    const int cellWidth = static_cast<int>(wideWidth);
    std::shared_ptr<ISurfaceBuffer> cell;
    if (font->Rasterize(cell, code) != 0 || !cell) {
        LogMessage(QEL_HERE, 0, SJIS("フォントのラスタライズに失敗"));
        return 2;
    }

    // A format-converting copy into the texture's top-left corner. A
    // texture halved on creation is smaller than the cell: the copy then
    // keeps to it, cut rather than shrunk, so the texels stay where the
    // texture coordinates expect them.
    std::shared_ptr<ISurfaceBuffer> level0 = texture->GetSurfaceLevel0();
    if (level0) {
        // A 24 x 24 cell with a texture halved to 12 x 12 copies only the cell's top-left 12 x 12
        // pixels.
        const int width = std::min({cellWidth, cell->GetWidth(), level0->GetWidth()});
        const int height = std::min({cellHeight, cell->GetHeight(), level0->GetHeight()});
        const RECT rect{0, 0, width, height};
        CPlaneTransiter::Transit(level0.get(), &rect, cell.get(), &rect);
    }

    m_pTextuerBuffer = texture;
    m_pFont = font;
    m_code = code;
    m_width = cellWidth;
    m_height = cellHeight;
    return 0;
}

int CTextuerFontChar::GetWidth() const {
    AssertReport(QEL_HERE, !m_pFont, SJIS("フォントが作成されていません"));
    return m_width;
}

int CTextuerFontChar::GetHeight() const {
    AssertReport(QEL_HERE, !m_pFont, SJIS("フォントが作成されていません"));
    return m_height;
}

}  // namespace QelSDK
