// The render device's text and its glyph cache: Shift-JIS text drawn glyph
// by glyph, each glyph one pre-transformed quad of its cached texture
// tinted with the text colour.
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextLayout.h"
#include "QelSDK/Graphic/QelTextuerFontCache.h"

namespace QelSDK {

namespace {

// One glyph's quad, (x, y) to (x + w, y + h), in strip order; the texture
// coordinates reach the cell's corner in the glyph's texture.
void DrawGlyph(IVideoCardDriver& driver, const CTextuerFontChar& glyph, float x, float y, float w,
               float h, std::uint32_t color) {
    ITextuerBuffer* texture = glyph.GetTextuerBuffer().get();
    const float textureWidth = static_cast<float>(texture->GetWidth());
    const float textureHeight = static_cast<float>(texture->GetHeight());
    const float u = textureWidth > 0 ? static_cast<float>(glyph.GetWidth()) / textureWidth : 0.0f;
    const float v =
        textureHeight > 0 ? static_cast<float>(glyph.GetHeight()) / textureHeight : 0.0f;
    const VERTEX_XYZRHW_DIFFUSE_TEX1 quad[4] = {
        {x, y, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x + w, y, 0.0f, 1.0f, color, u, 0.0f},
        {x, y + h, 0.0f, 1.0f, color, 0.0f, v},
        {x + w, y + h, 0.0f, 1.0f, color, u, v},
    };
    driver.SetTextuer(0, texture);
    driver.SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    driver.DrawPrimitiveUP(quad, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(quad[0]));
}

}  // namespace

void CRenderDevice::CreateGlyphCache() { glyphCache_ = std::make_shared<CTextuerFontCache>(); }

void CRenderDevice::ClearGlyphCache() {
    if (glyphCache_) glyphCache_->Clear();
}

void CRenderDevice::TrimGlyphCache() {
    if (glyphCache_) glyphCache_->Trim();
}

void CRenderDevice::DestroyGlyphCache() { glyphCache_.reset(); }

int CRenderDevice::DrawText(const D3DXVECTOR2& point, const std::shared_ptr<IFont>& font,
                            const COLOR32& color, const std::string& text, int limit,
                            unsigned int layout) {
    if (!CheckDriver()) return 1;
    if (text.empty()) return 0;
    if (!CheckReady("CRenderDevice::DrawText()") || !glyphCache_) return 1;
    AssertReport(QEL_HERE, !font, SJIS("フォントが作成されていません"));
    if (!font) return 1;

    IVideoCardDriver& driver = *driver_;
    const D3DXVECTOR2 corner = ViewportCorner();
    const float x0 = corner.x + point.x - 0.5f;
    const float y0 = corner.y + point.y - 0.5f;
    const int width = font->GetWidth();
    const int height = font->GetHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    const TEXTCODES codes = DecodeTextCodes(text);
    const std::size_t drawn = GetDrawnCodeCount(codes, limit);
    const TEXTPEN start = GetTextStart(layout, x0, y0, codes, width, height);

    // Glyphs add their colour to the text colour (or, without the add
    // operation, take the text colour alone); alpha is the default
    // modulate of glyph and text alpha.
    const TEXTUREOP savedOp = driver.GetColorOp(0);
    const TEXTUREARG savedArg2 = driver.GetColorArg2(0);
    driver.SetColorOp(
        0, driver.IsTextureOpSupported(TEXTUREOP_ADD) ? TEXTUREOP_ADD : TEXTUREOP_SELECTARG2);
    driver.SetColorArg2(0, TEXTUREARG_DIFFUSE);

    const std::uint32_t diffuse = color.ToARGB();
    float lineX = start.x;  // where the current row or column starts
    float lineY = start.y;
    float x = lineX;
    float y = lineY;
    bool missing = false;
    for (std::size_t i = 0; i < drawn; ++i) {
        const std::uint16_t code = codes.codes[i];
        if (code == kLineFeedCode) {
            if (start.columns) {
                lineX -= 2.0f * w;
            } else {
                lineY += h;
            }
            x = lineX;
            y = lineY;
            continue;
        }
        if (code == kTabCode) continue;
        const CTextuerFontChar glyph = glyphCache_->Get(font, code);
        if (!glyph.HasTextuerBuffer()) {
            missing = true;  // the next character takes its place
            continue;
        }
        const float advance = code < 0x100 ? w : 2.0f * w;
        DrawGlyph(driver, glyph, x, y, advance, h, diffuse);
        if (start.columns) {
            y += h;
        } else {
            x += advance;
        }
    }

    driver.SetColorOp(0, savedOp);
    driver.SetColorArg2(0, savedArg2);
    driver.SetTextuer(0, nullptr);
    return missing ? 1 : 0;
}

}  // namespace QelSDK
