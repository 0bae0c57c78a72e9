#pragma once
// The render device's text drawing: a Shift-JIS text in a font, glyph by
// glyph from the glyph cache, each glyph one pre-transformed quad tinted
// with the text colour. CRenderDevice::DrawText is this over the device's
// driver and cache.

#include <cstdint>
#include <memory>
#include <string_view>

#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelFont.h"
#include "QelSDK/Graphic/QelTextuerFontCache.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

namespace QelSDK {

// Draws `text` at `point` (game-area pixels: the viewport's corner is
// added). A negative limit draws every character, else the first limit
// characters (line feeds do not count). Layouts as GetTextStart. 0 drawn;
// 1 when some character had no glyph (the others are drawn), and after the
// report of an empty font. Stage 0's colour operation and argument 2 are
// put back, and no texture is left on stage 0.
int DrawTextGlyphs(IVideoCardDriver& driver, CTextuerFontCache& cache, const D3DXVECTOR2& point,
                   std::shared_ptr<IFont>& font, const COLOR32& color, std::string_view text,
                   int limit, unsigned layout);

}  // namespace QelSDK
