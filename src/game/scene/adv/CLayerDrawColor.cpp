/*
 * Fills a rectangle from a stored size and colour. Without a fade or with an alpha fade it goes
 * out as one quad, and a wipe uses the same strip as the pictures do, but with no texture.
 * ReadParams and WriteParams share one fixed order of values.
 */
#include "scene/adv/CLayerDrawColor.h"

using namespace QelSDK;

int CLayerDrawColor::SetUp(int width, int height, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue) {
    width_ = width;
    height_ = height;
    red_ = red;
    green_ = green;
    blue_ = blue;
    return 0;
}

bool CLayerDrawColor::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                           CRenderDevice& device, int) {
    // Packed as 0xRRGGBB for the wipe strip: red 255, green 128, blue 0 give 0xFF8000.
    const std::uint32_t rgb = std::uint32_t{red_} << 16 | std::uint32_t{green_} << 8 | blue_;
    if (fade.kind == ERASEFADE::kNone || fade.kind == ERASEFADE::kAlpha) {
        // COLOR32 takes blue first, then green, red and alpha.
        const COLOR32 c(blue_, green_, red_, FadedAlpha(fade, state));
        device.DrawRect3D(D3DXVECTOR3{state.x, state.y, 0.0f},
                          D3DXVECTOR2{static_cast<float>(width_), static_cast<float>(height_)},
                          D3DXVECTOR2{state.scaleX, state.scaleY}, state.angle,
                          D3DXVECTOR3{state.axisX, state.axisY, state.axisZ},
                          D3DXVECTOR3{state.offsetX, state.offsetY, 0.0f}, c, c, c, c);
    } else if (fade.IsWipe()) {
        const auto strip =
            BuildWipeStrip(fade, static_cast<float>(width_), static_cast<float>(height_),
                           state.offsetX, state.offsetY, state.Alpha());
        // With no texture the coordinate limits of 1 have no effect, and the strip's colour comes
        // from rgb alone.
        DrawWipeStrip(device, strip, LayerWorldMatrix(state, false), nullptr, 1, 1, rgb);
    }
    // A mask fade shows nothing of a colour layer.
    return false;
}

int CLayerDrawColor::ReadParams(const CDataTag& tag, int n) {
    const unsigned i = static_cast<unsigned>(n);
    // Five values in the order red, green, blue, width, height. Each colour keeps its low 8 bits,
    // so 300 would become 44.
    red_ = static_cast<std::uint8_t>(TagInt(tag, i));
    green_ = static_cast<std::uint8_t>(TagInt(tag, i + 1));
    blue_ = static_cast<std::uint8_t>(TagInt(tag, i + 2));
    width_ = TagInt(tag, i + 3);
    height_ = TagInt(tag, i + 4);
    return 0;
}

int CLayerDrawColor::WriteParams(CDataTag& tag) {
    // The order must stay that of ReadParams, which finds the values by position alone.
    tag.AddInt(red_);
    tag.AddInt(green_);
    tag.AddInt(blue_);
    tag.AddInt(width_);
    tag.AddInt(height_);
    return 0;
}
