// Effect 062.
#include "CLayerDrawEffect062.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

int CLayerDrawEffect062::Init(const Effect062Params& params) {
    picture_.Load("adv\\effect\\034\\Parts01.png");
    // Script ranges the wrong way round are reported once and used in
    // order, so no spawn reports them again.
    int b[6];
    std::copy(std::begin(params.box), std::end(params.box), b);
    LayerEffect::OrderRange(b[0], b[2]);
    LayerEffect::OrderRange(b[1], b[3]);
    LayerEffect::OrderRange(b[4], b[5]);
    x1_ = static_cast<float>(b[0]);
    y1_ = static_cast<float>(b[1]);
    x2_ = static_cast<float>(b[2]);
    y2_ = static_cast<float>(b[3]);
    z1_ = static_cast<float>(b[4]);
    z2_ = static_cast<float>(b[5]);
    speedMin_ = params.speedMin;
    speedMax_ = params.speedMax;
    directionMin_ = params.directionMin;
    directionMax_ = params.directionMax;
    LayerEffect::OrderRange(speedMin_, speedMax_);
    LayerEffect::OrderRange(directionMin_, directionMax_);
    // A zero axis stays zero: it means no rotation.
    axis_ = params.axis;
    if (axis_.x != 0 || axis_.y != 0 || axis_.z != 0) D3DXVec3Normalize(&axis_, &params.axis);
    angle_ = static_cast<float>(params.angleDegrees) * 0.017453292f;
    rate_ = params.rate;
    frame_ = 0;
    capLogged_ = false;
    streaks_.clear();
    for (int i = 0; i < 20; ++i) Update();
    return 0;
}

bool CLayerDrawEffect062::Spawn() {
    // The streak's width comes from the picture's size.
    if (!picture_.IsLoaded() || picture_.GetWidth() <= 0) return true;
    if (static_cast<int>(streaks_.size()) >= LayerEffect::kLiveItemCap) {
        if (!capLogged_)
            LogMessage(QEL_HERE, 0, SJIS("線が多すぎます %d"), LayerEffect::kLiveItemCap);
        capLogged_ = true;
        return false;
    }
    const float x = static_cast<float>(RandRange(static_cast<int>(x1_), static_cast<int>(x2_)));
    const float y = static_cast<float>(RandRange(static_cast<int>(y1_), static_cast<int>(y2_)));
    const float z = static_cast<float>(RandRange(static_cast<int>(z1_), static_cast<int>(z2_)));
    const float m = static_cast<float>(RandRange(speedMin_, speedMax_)) * 0.001f;
    const float g = static_cast<float>(RandRange(directionMin_, directionMax_)) * 0.017453292f;
    const float c = FastCos(g), s = FastSin(g);
    const float u = 0.3125f * 100.0f * static_cast<float>(picture_.GetHeight()) /
                    static_cast<float>(picture_.GetWidth());
    Streak k;
    k.p[0] = {x - s * u, y + c * u, z};
    k.p[1] = {k.p[0].x + 100 * c, k.p[0].y + 100 * s, z};
    k.p[2] = {x, y, z};
    k.p[3] = {x + 100 * c, y + 100 * s, z};
    k.velocity = {c * m, s * m, 0};
    streaks_.push_back(k);
    return true;
}

void CLayerDrawEffect062::Update() {
    std::erase_if(streaks_, [](Streak& k) {
        if (k.p[0].y < 0) return true;
        for (D3DXVECTOR3& p : k.p)
            p = {p.x + k.velocity.x, p.y + k.velocity.y, p.z + k.velocity.z};
        return false;
    });
    if (rate_ > 0) {
        for (int i = 0; i < rate_; ++i)
            if (!Spawn()) break;  // full: the rest of this frame's would fail too
    } else if (rate_ < 0 && frame_ % rate_ == 0) {
        Spawn();
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect062::Draw(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !device.IsDeviceReady() || streaks_.empty() || !picture_.HasTextuerBuffer()) return;
    ITextuerBuffer* texture = picture_.GetTextuerBuffer().get();
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    if (tw <= 0 || th <= 0) return;
    const float U = static_cast<float>(picture_.GetWidth()) / tw;
    const float V = static_cast<float>(picture_.GetHeight()) / th;
    const std::uint32_t white = LayerEffect::WhiteArgb(255);
    vertices_.clear();
    vertices_.reserve(streaks_.size() * 6);
    auto put = [&](const D3DXVECTOR3& p, float u, float v) {
        vertices_.push_back({p.x, p.y, p.z, white, u, v});
    };
    for (const Streak& k : streaks_) {
        put(k.p[0], 0, 0);
        put(k.p[1], U, 0);
        put(k.p[2], 0, V);
        put(k.p[1], U, 0);
        put(k.p[2], 0, V);
        put(k.p[3], U, V);
    }
    D3DXMATRIX r;
    if (axis_.x != 0 || axis_.y != 0 || axis_.z != 0)
        D3DXMatrixRotationAxis(&r, &axis_, angle_);
    else
        D3DXMatrixIdentity(&r);  // a zero axis: no rotation
    d->SetTextuer(0, texture);
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    d->SetWorldMatrix(0, &r);
    d->DrawPrimitiveUP(vertices_.data(), PRIMITIVETYPE_TRIANGLELIST,
                       static_cast<int>(streaks_.size()) * 2,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}
