/*
 * Turns a layer's state and its erase fade into the values and device calls that drawers share.
 * The fade getters read the running value for their own kind and report a mismatch. For a wipe,
 * BuildWipeStrip turns the band into a strip of vertices with graded alpha, and DrawWipeStrip
 * converts that strip to a device vertex layout and submits it. The functions at the end read and
 * write values in data tags, with a fallback where one is missing.
 */
#include "scene/adv/CLayerDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

int ERASEFADE::GetAlphaFade() const {
    if (kind != kAlpha) {
        AssertReport(QEL_HERE, true, SJIS("アルファフェード中ではありません"));
        return 255;
    }
    return alpha.GetValue();
}

std::pair<int, int> ERASEFADE::GetWipeBand() const {
    const int b = band.GetValue();
    switch (kind) {
        case kWipeLeft:
        case kWipeDown:
            return {b, b + bandWidth};
        case kWipeRight:
        case kWipeUp:
            return {b, b - bandWidth};
        default:
            AssertReport(QEL_HERE, true, SJIS("フェード中ではありません"));
            return {0, 0};
    }
}

int ERASEFADE::GetMaskFade(MASKFADESTATE& out) const {
    if (kind != kMask) {
        AssertReport(QEL_HERE, true, SJIS("マスクフェード中ではありません"));
        return 0;
    }
    // The value falls through two phases: 511 to 256 gives thresholds 255 to 0, then 255 to 0
    // gives 0 to 255. For example, 300 gives 44 in the second phase. out.mask points into this
    // fade, so it must not be used after the fade is gone.
    const int value = mask.GetValue();
    out.mask = &maskPicture;
    if (value >= 256) {
        out.secondPhase = true;
        out.threshold = static_cast<std::uint8_t>(std::min(value - 256, 255));
    } else {
        out.secondPhase = false;
        out.threshold = static_cast<std::uint8_t>(255 - std::max(value, 0));
    }
    return value;
}

D3DXMATRIX LayerWorldMatrix(const LAYERDRAWSTATE& s, bool withDefaultRotation) {
    // Vectors are rows here, so the matrix multiplied in first acts first. Translation comes last
    // so that scaling and rotation act about the layer's own origin.
    D3DXMATRIX world, m;
    D3DXMatrixScaling(&world, s.scaleX, s.scaleY, 1.0f);
    if (withDefaultRotation) {
        const D3DXVECTOR3 axis{s.defaultAxisX, s.defaultAxisY, s.defaultAxisZ};
        D3DXMatrixRotationAxis(&m, &axis, s.defaultAngle);
        D3DXMatrixMultiply(&world, &world, &m);
    }
    const D3DXVECTOR3 axis{s.axisX, s.axisY, s.axisZ};
    D3DXMatrixRotationAxis(&m, &axis, s.angle);
    D3DXMatrixMultiply(&world, &world, &m);
    D3DXMatrixTranslation(&m, s.x - 0.5f, s.y + 0.5f, 0.0f);
    D3DXMatrixMultiply(&world, &world, &m);
    return world;
}

std::uint8_t FadedAlpha(const ERASEFADE& fade, const LAYERDRAWSTATE& state) {
    int alpha = state.Alpha();
    // The kind is tested first because GetAlphaFade reports when no alpha fade runs. Alpha 128 at
    // fade value 128 gives 64.
    if (fade.kind == ERASEFADE::kAlpha)
        alpha = alpha * std::clamp(fade.GetAlphaFade(), 0, 255) / 255;
    return static_cast<std::uint8_t>(alpha);
}

// Cuts the picture at the band's edges, because alpha is linear only between them, and emits two
// vertices for each cut. For kWipeLeft with width 640, band 100 and bandWidth 400, the cuts are
// 100, 500 and 640 with alpha 0, full and full. For kWipeRight with band 500, they are 0, 100 and
// 500 with full, full and 0.
std::vector<WIPEVERTEX> BuildWipeStrip(const ERASEFADE& fade, float width, float height,
                                       float offsetX, float offsetY, std::uint8_t alpha) {
    std::vector<WIPEVERTEX> strip;
    if (!fade.IsWipe() || width <= 0 || height <= 0) return strip;
    const bool across = fade.kind == ERASEFADE::kWipeLeft || fade.kind == ERASEFADE::kWipeRight;
    const bool showsAfter = fade.kind == ERASEFADE::kWipeLeft || fade.kind == ERASEFADE::kWipeDown;
    const float length = across ? width : height;
    const auto [first, second] = fade.GetWipeBand();
    // The band runs from `lo` (alpha 0 side for a wipe that shows after it)
    // to `hi`; alpha along the wipe direction is linear inside it.
    const float lo = static_cast<float>(std::min(first, second));
    const float hi = static_cast<float>(std::max(first, second));
    auto alphaAt = [&](float c) {
        float t = hi > lo ? (c - lo) / (hi - lo) : (c >= hi ? 1.0f : 0.0f);
        t = std::clamp(t, 0.0f, 1.0f);
        if (!showsAfter) t = 1.0f - t;
        return static_cast<std::uint8_t>(static_cast<float>(alpha) * t + 0.5f);
    };
    // The drawn range: from the band's hidden edge on the shown side.
    const float begin = showsAfter ? std::clamp(lo, 0.0f, length) : 0.0f;
    const float end = showsAfter ? length : std::clamp(hi, 0.0f, length);
    if (end <= begin) return strip;
    std::vector<float> cuts{begin, end};
    // Edges equal to begin or end are left out, since a repeated cut would add triangles without
    // area.
    for (float c : {lo, hi})
        if (c > begin && c < end) cuts.push_back(c);
    std::sort(cuts.begin(), cuts.end());
    for (float c : cuts) {
        const std::uint8_t a = alphaAt(c);
        for (int side = 0; side < 2; ++side) {
            // px, py: picture pixels, y downwards.
            const float px = across ? c : (side ? width : 0.0f);
            const float py = across ? (side ? height : 0.0f) : c;
            strip.push_back({px - offsetX, offsetY - py, px / width, py / height, a});
        }
    }
    return strip;
}

bool DrawWipeStrip(CRenderDevice& device, const std::vector<WIPEVERTEX>& strip,
                   const D3DXMATRIX& world, ITextuerBuffer* textuer, float uScale, float vScale,
                   std::uint32_t rgb) {
    if (strip.size() < 3 || !device.IsDeviceReady()) return false;
    IVideoCardDriver& d = *device.GetDriver();
    d.SetWorldMatrix(0, &world);
    const bool lighting = d.GetLightingEnable();
    const bool blending = d.GetAlphaBlendEnable();
    // Lighting and blending are put back at the end; the world matrix, texture and vertex format
    // stay as set here.
    d.SetLightingEnable(false);
    d.SetAlphaBlendEnable(true);
    const int triangles = static_cast<int>(strip.size()) - 2;
    if (textuer) {
        std::vector<VERTEX_XYZ_DIFFUSE_TEX1> v;
        for (const WIPEVERTEX& w : strip)
            v.push_back({w.x, w.y, 0.0f, 0x00FFFFFFu | std::uint32_t{w.alpha} << 24, w.u * uScale,
                         w.v * vScale});
        d.SetTextuer(0, textuer);
        d.SetFVF(FVF_XYZ_DIFFUSE_TEX1);
        d.DrawPrimitiveUP(v.data(), PRIMITIVETYPE_TRIANGLESTRIP, triangles, sizeof(v[0]));
    } else {
        std::vector<VERTEX_XYZ_DIFFUSE> v;
        for (const WIPEVERTEX& w : strip)
            v.push_back({w.x, w.y, 0.0f, (rgb & 0x00FFFFFFu) | std::uint32_t{w.alpha} << 24});
        d.SetTextuer(0, nullptr);
        d.SetFVF(FVF_XYZ_DIFFUSE);
        d.DrawPrimitiveUP(v.data(), PRIMITIVETYPE_TRIANGLESTRIP, triangles, sizeof(v[0]));
    }
    d.SetLightingEnable(lighting);
    d.SetAlphaBlendEnable(blending);
    return true;
}

float TagFloat(const CDataTag& tag, unsigned index, float def) {
    if (index >= tag.GetValueCount()) return def;
    const std::string text = tag.GetValue(index).ToText();
    const char* s = text.c_str();
    // The text may open with a quote, at which strtof would stop and give 0. Text that is not a
    // number also gives 0, not def.
    if (*s == '"') ++s;
    return std::strtof(s, nullptr);
}

void AddFloat(CDataTag& tag, float value) {
    char text[64];
    // Six decimals are kept, so 0.0000001 is stored as 0.000000. The buffer holds even the largest
    // finite float.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    CDataValue v;
    v.SetText(text);
    tag.AddValue(v);
}

int SaturatedInt(float value) {
    if (!(value == value)) return 0;
    // As a float this limit rounds up to 2147483648, so >= also catches the first value that does
    // not fit.
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

int TagInt(const CDataTag& tag, unsigned index) {
    int n = 0;
    // A missing value and one that cannot be read as an integer both give 0, so callers cannot
    // tell them from a real 0.
    if (index >= tag.GetValueCount()) return 0;
    if (tag.GetValue(index).GetInt(n) != 0) return 0;
    return n;
}

std::string TagString(const CDataTag& tag, unsigned index) {
    std::string s;
    if (index >= tag.GetValueCount()) return s;
    tag.GetValue(index).GetString(s);
    return s;
}
