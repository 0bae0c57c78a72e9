/*
 * Draws one picture as a layer by one of three routes: a plain quad, a two-texture quad that lets
 * a mask decide which pixels show, or a wipe strip. Draw picks the route from the erase fade and
 * from whether a mask is loaded, and works out the alpha or threshold for it. The three drawing
 * methods take the picture and its size as arguments and use no members, so other drawers can call
 * them with their own textures.
 */
#include "scene/adv/CLayerDrawBG.h"

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

// The largest picture side the game's textures assume.
constexpr int kTextureLimit = 1024;

// Replaces the top byte and keeps the colour: 0x80112233 with alpha 255 becomes 0xFF112233.
std::uint32_t WithAlpha(std::uint32_t argb, std::uint8_t alpha) {
    return (argb & 0x00FFFFFFu) | std::uint32_t{alpha} << 24;
}

// The part of the texture the picture covers (the texture may be larger).
void PictureUV(const CTextuer& picture, int width, int height, float& u, float& v) {
    // Gives the far texture coordinates of the picture: 640 pixels in a 1024 wide texture give u =
    // 0.625. Without a texture, or with a side of 0, the answer is 1, which also avoids a division
    // by zero.
    ITextuerBuffer* t = picture.GetTextuerBuffer().get();
    const float tw = t ? static_cast<float>(t->GetWidth()) : 0.0f;
    const float th = t ? static_cast<float>(t->GetHeight()) : 0.0f;
    u = tw > 0 ? static_cast<float>(width) / tw : 1.0f;
    v = th > 0 ? static_cast<float>(height) / th : 1.0f;
}

}  // namespace

int CLayerDrawBG::Load(const std::string& path) {
    if (picture_.Load(path) != 0) return 1;
    AssertReport(QEL_HERE,
                 picture_.GetWidth() > kTextureLimit || picture_.GetHeight() > kTextureLimit,
                 SJIS("画像のおおきさが1024を超えてます %s"), path.c_str());
    return 0;
}

// Answers 0 x 0 while no picture is loaded.
std::pair<int, int> CLayerDrawBG::GetSize() const {
    if (!picture_.IsLoaded()) return {0, 0};
    return {picture_.GetWidth(), picture_.GetHeight()};
}

// Any load failure becomes 1. This mask counts only in the no-fade and alpha-fade routes of Draw;
// a wipe ignores it and a mask fade brings its own.
int CLayerDrawBG::SetMask(const std::string& path) { return mask_.Load(path) != 0 ? 1 : 0; }

void CLayerDrawBG::DrawPlain(const LAYERDRAWSTATE& state, CRenderDevice& device,
                             const CTextuer& picture, int width, int height, std::uint32_t color,
                             float extraScaleX) {
    if (!device.IsDeviceReady() || !picture.HasTextuerBuffer()) return;
    // The extra scale goes into a copy, so the caller's layer state stays as it was.
    LAYERDRAWSTATE s = state;
    s.scaleX += extraScaleX;
    const D3DXMATRIX world = LayerWorldMatrix(s, true);
    device.GetDriver()->SetWorldMatrix(0, &world);
    const COLOR32 c = COLOR32::FromARGB(color);
    device.DrawTextureQuad(picture.GetTextuerBuffer().get(), RECT{0, 0, width, height},
                           D3DXVECTOR3{state.offsetX, state.offsetY, 0.0f}, c, c, c, c);
}

void CLayerDrawBG::DrawMasked(const LAYERDRAWSTATE& state, CRenderDevice& device,
                              const CTextuer& picture, int width, int height, const CTextuer& mask,
                              bool secondPhase, std::uint32_t color, float extraScaleX) {
    if (!device.IsDeviceReady() || !picture.HasTextuerBuffer() || !mask.HasTextuerBuffer()) return;
    IVideoCardDriver& d = *device.GetDriver();
    // Both sets run over the picture's part of its texture, so a mask of
    // the picture's size lines up pixel for pixel.
    float u = 1, v = 1;
    PictureUV(picture, width, height, u, v);
    const float mu = u, mv = v;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float ox = state.offsetX, oy = state.offsetY;
    // Triangle strip order: top left, top right, bottom left, bottom right. Y points up, so the
    // bottom edge is oy - h, and the offset point lands on the origin that the world matrix turns
    // and scales about. The first coordinate pair belongs to the mask in stage 0, the second to
    // the picture in stage 1.
    const VERTEX_XYZ_DIFFUSE_TEX2 quad[4] = {
        {-ox, oy, 0, color, 0, 0, 0, 0},
        {w - ox, oy, 0, color, mu, 0, u, 0},
        {-ox, oy - h, 0, color, 0, mv, 0, v},
        {w - ox, oy - h, 0, color, mu, mv, u, v},
    };
    LAYERDRAWSTATE s = state;
    s.scaleX += extraScaleX;
    const D3DXMATRIX world = LayerWorldMatrix(s, true);
    d.SetWorldMatrix(0, &world);
    d.SetTextuer(0, mask.GetTextuerBuffer().get());
    d.SetColorOp(0, TEXTUREOP_MODULATE);
    d.SetColorArg1(0, TEXTUREARG_TEXTURE);
    d.SetColorArg2(0, TEXTUREARG_DIFFUSE);
    // The vertex alpha is the threshold. The first phase subtracts it from the mask's alpha, so
    // only strong mask areas show; the second adds it, so weak areas fill in as well. The result
    // is clamped to 0-255 by the texture stage.
    d.SetAlphaOp(0, secondPhase ? TEXTUREOP_ADD : TEXTUREOP_SUBTRACT);
    d.SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d.SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
    d.SetTextuer(1, picture.GetTextuerBuffer().get());
    d.SetColorOp(1, TEXTUREOP_MODULATE);
    d.SetColorArg1(1, TEXTUREARG_TEXTURE);
    // The colour takes the diffuse value and not the current one, so the mask's own colours never
    // reach the screen. Only its alpha goes on, multiplied into the picture's alpha below.
    d.SetColorArg2(1, TEXTUREARG_DIFFUSE);
    d.SetAlphaOp(1, TEXTUREOP_MODULATE);
    d.SetAlphaArg1(1, TEXTUREARG_TEXTURE);
    d.SetAlphaArg2(1, TEXTUREARG_CURRENT);
    d.SetFVF(FVF_XYZ_DIFFUSE_TEX2);
    // Lighting and blending are put back after the draw, because what is drawn next relies on the
    // device's settings.
    const bool lighting = d.GetLightingEnable();
    const bool blending = d.GetAlphaBlendEnable();
    d.SetLightingEnable(false);
    d.SetAlphaBlendEnable(true);
    d.DrawPrimitiveUP(quad, PRIMITIVETYPE_TRIANGLESTRIP, 2, sizeof(quad[0]));
    d.SetLightingEnable(lighting);
    d.SetAlphaBlendEnable(blending);
    // Back to one stage of texture x diffuse.
    d.SetColorOp(1, TEXTUREOP_DISABLE);
    d.SetAlphaOp(1, TEXTUREOP_DISABLE);
    // The driver must not keep the picture bound to stage 1, as later single-texture draws do not
    // set that stage.
    d.SetTextuer(1, nullptr);
    d.SetColorOp(0, TEXTUREOP_MODULATE);
    d.SetAlphaOp(0, TEXTUREOP_MODULATE);
}

void CLayerDrawBG::DrawWipe(const ERASEFADE& fade, const LAYERDRAWSTATE& state,
                            CRenderDevice& device, const CTextuer& picture, int width, int height) {
    if (!picture.HasTextuerBuffer()) return;
    float u = 1, v = 1;
    PictureUV(picture, width, height, u, v);
    const auto strip = BuildWipeStrip(fade, static_cast<float>(width), static_cast<float>(height),
                                      state.offsetX, state.offsetY, state.Alpha());
    // The strip already carries the layer's alpha and the wipe's progress. The colour is plain
    // white, so the layer colour does not tint a wipe.
    DrawWipeStrip(device, strip, LayerWorldMatrix(state, true), picture.GetTextuerBuffer().get(), u,
                  v, 0xFFFFFFu);
}

bool CLayerDrawBG::Draw(const ERASEFADE& fade, const LAYERDRAWSTATE& state, CRenderDevice& device,
                        int) {
    if (!picture_.IsLoaded()) return false;
    const int width = picture_.GetWidth(), height = picture_.GetHeight();
    if (fade.kind == ERASEFADE::kNone || fade.kind == ERASEFADE::kAlpha) {
        const std::uint8_t alpha = FadedAlpha(fade, state);
        if (mask_.IsLoaded()) {
            // Spreads the alpha over the two mask phases. Alpha 0 gives subtract 255 (nothing
            // shows), 127 gives subtract 1, 128 gives add 0 (256 & 0xFF), and 255 gives add 254.
            // The mask is thus applied unchanged near the middle of the range.
            const int twice = 2 * alpha;
            const bool phase = twice >= 255;
            const std::uint8_t threshold =
                static_cast<std::uint8_t>(phase ? (twice & 0xFF) : 255 - twice);
            DrawMasked(state, device, picture_, width, height, mask_, phase,
                       WithAlpha(state.color, threshold));
        } else {
            DrawPlain(state, device, picture_, width, height, WithAlpha(state.color, alpha));
        }
    } else if (fade.IsWipe()) {
        DrawWipe(fade, state, device, picture_, width, height);
    } else if (fade.kind == ERASEFADE::kMask) {
        MASKFADESTATE m;
        fade.GetMaskFade(m);
        DrawMasked(state, device, picture_, width, height, *m.mask, m.secondPhase,
                   WithAlpha(0xFFFFFFu, m.threshold));
    }
    return false;
}

int CLayerDrawBG::ReadParams(const CDataTag& tag, int first) {
    // The load result is dropped: with an unreadable picture the layer still exists, but Draw
    // shows nothing.
    picture_.Load(TagString(tag, static_cast<unsigned>(first)));
    return 0;
}

int CLayerDrawBG::WriteParams(CDataTag& tag) {
    // Only the picture's name is written; a mask set with SetMask is not part of the record.
    tag.AddString(picture_.GetFileName());
    return 0;
}
