// Effect 021.
#include "CLayerDrawEffect021.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

// Draws one picture through a mask whose alpha is raised or lowered by a single falling value.
// Init restarts that value, Update steps it, and Draw turns it into a vertex alpha and a choice
// between adding and subtracting. Draw programs two texture stages directly on the driver, so it
// must put them back before it returns. The value is a function-local static, created on first use
// and shared by every instance.
CLinearValue<int>& CLayerDrawEffect021::Wipe() {
    static CLinearValue<int> wipe;
    return wipe;
}

void CLayerDrawEffect021::Init() {
    picture_.Load("adv\\effect\\021\\hoge.bmp");
    mask_.Load("adv\\effect\\021\\mask.png");
    Wipe() = {511, 0, 120, 0};
    frame_ = 0;
}

void CLayerDrawEffect021::Update() {
    Wipe().Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect021::Draw(CRenderDevice& device) {
    // All the checks come before the first driver call, so an early return leaves no stage half
    // set.
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    // The strip takes its size from the picture and its shape from the
    // mask: without either there is nothing to wipe.
    if (!d || !device.IsDeviceReady() || !picture_.HasTextuerBuffer() || !mask_.HasTextuerBuffer())
        return;
    ITextuerBuffer* picture = picture_.GetTextuerBuffer().get();
    ITextuerBuffer* mask = mask_.GetTextuerBuffer().get();
    const float tw = static_cast<float>(picture->GetWidth());
    const float th = static_cast<float>(picture->GetHeight());
    const float w = static_cast<float>(picture_.GetWidth());
    const float h = static_cast<float>(picture_.GetHeight());
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return;

    const int v = Wipe().GetValue();
    const bool first = v > 255;  // the mask's alpha added, then subtracted
    // The halves meet at the mask's own alpha: v 256 adds 1 and v 255 subtracts 0. Further down v
    // 100 subtracts 155, and v 0 subtracts 255, which leaves nothing visible.
    const std::uint8_t a = static_cast<std::uint8_t>(first ? (v + 1) % 256 : 255 - v);

    d->SetTextuer(0, mask);
    d->SetColorOp(0, TEXTUREOP_MODULATE);
    d->SetColorArg1(0, TEXTUREARG_TEXTURE);
    d->SetColorArg2(0, TEXTUREARG_DIFFUSE);
    d->SetAlphaOp(0, first ? TEXTUREOP_ADD : TEXTUREOP_SUBTRACT);
    d->SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d->SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
    // Stage 1 takes its colour from the picture but passes on the alpha that stage 0 made from
    // mask and vertex.
    d->SetTextuer(1, picture);
    d->SetColorOp(1, TEXTUREOP_SELECTARG1);
    d->SetColorArg1(1, TEXTUREARG_TEXTURE);
    d->SetAlphaOp(1, TEXTUREOP_SELECTARG2);
    d->SetAlphaArg2(1, TEXTUREARG_CURRENT);

    const std::uint32_t c = LayerEffect::WhiteArgb(a);
    // The image may fill only part of its texture, so the coordinates end at image size over
    // texture size, not at 1.
    const float u = w / tw, vv = h / th;
    const VERTEX_XYZ_DIFFUSE_TEX2 strip[4] = {
        {0, 0, 0, c, 0, 0, 0, 0},
        {w, 0, 0, c, u, 0, u, 0},
        {0, -h, 0, c, 0, vv, 0, vv},
        {w, -h, 0, c, u, vv, u, vv},
    };
    D3DXMATRIX world;
    // The strip runs down from y 0 to -h, so it is lifted to the top at 480. The half pixel lines
    // texels up with pixels, as Direct3D 9 needs.
    D3DXMatrixTranslation(&world, -0.5f, 480.5f, 0.0f);
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX2);
    d->SetWorldMatrix(0, &world);
    d->DrawPrimitiveUP(strip, PRIMITIVETYPE_TRIANGLESTRIP, 2,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX2)));

    // Without this the next drawing would still go through the picture on stage 1 and the add or
    // subtract on stage 0.
    d->SetColorOp(1, TEXTUREOP_DISABLE);
    d->SetAlphaOp(1, TEXTUREOP_DISABLE);
    d->SetTextuer(1, nullptr);
    d->SetColorOp(0, TEXTUREOP_MODULATE);
    d->SetColorArg1(0, TEXTUREARG_TEXTURE);
    d->SetColorArg2(0, TEXTUREARG_DIFFUSE);
    d->SetAlphaOp(0, TEXTUREOP_MODULATE);
    d->SetAlphaArg1(0, TEXTUREARG_TEXTURE);
    d->SetAlphaArg2(0, TEXTUREARG_DIFFUSE);
}
