// The render device's text and its glyph cache. The glyph textures and
// their cache are not built yet: until they are, text draws nothing and
// reports so, and the cache hooks have nothing to do.
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelRenderDevice.h"

namespace QelSDK {

void CRenderDevice::CreateGlyphCache() {}

void CRenderDevice::ClearGlyphCache() {}

void CRenderDevice::TrimGlyphCache() {}

void CRenderDevice::DestroyGlyphCache() { glyphCache_.reset(); }

int CRenderDevice::DrawText(const D3DXVECTOR2&, const std::shared_ptr<IFont>&, const COLOR32&,
                            const std::string& text, int, unsigned int) {
    if (!CheckDriver()) return 1;
    if (text.empty()) return 0;
    AssertReport(QEL_HERE, true, SJIS("未実装です"));
    return 1;
}

}  // namespace QelSDK
