// The streak field of effects 034 and 062.
#include "LayerEffectStreaks.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace LayerEffect {

namespace {

// An integer kept as a float and read back: 2^31 does not fit an int.
int ThroughFloat(int value) {
    const float f = static_cast<float>(value);
    return f >= 2147483648.0f ? INT_MAX : static_cast<int>(f);
}

}  // namespace

void CStreakField::Init(const StreakParams& params, StreakBox box) {
    picture_.Load("adv\\effect\\034\\Parts01.png");
    xMin_ = params.box[0];
    yMin_ = params.box[1];
    xMax_ = params.box[2];
    yMax_ = params.box[3];
    zMin_ = params.box[4];
    zMax_ = params.box[5];
    speedMin_ = params.speedMin;
    speedMax_ = params.speedMax;
    directionMin_ = params.directionMin;
    directionMax_ = params.directionMax;
    // Script ranges the wrong way round are reported once here and then
    // used in order, so no spawn reports them again.
    OrderRange(xMin_, xMax_);
    OrderRange(yMin_, yMax_);
    OrderRange(zMin_, zMax_);
    OrderRange(speedMin_, speedMax_);
    OrderRange(directionMin_, directionMax_);
    if (box == StreakBox::kFloats) {
        for (int* v : {&xMin_, &xMax_, &yMin_, &yMax_, &zMin_, &zMax_}) *v = ThroughFloat(*v);
    }
    // A zero axis stays zero when normalised: it means no rotation.
    axis_ = params.axis;
    if (axis_.x != 0 || axis_.y != 0 || axis_.z != 0) D3DXVec3Normalize(&axis_, &params.axis);
    angle_ = static_cast<float>(params.angleDegrees) * 0.017453292f;
    rate_ = params.rate;
    frame_ = 0;
    capLogged_ = false;
    streaks_.clear();
}

bool CStreakField::Spawn(MakeStreak make) {
    if (!HasPicture()) return true;
    if (static_cast<int>(streaks_.size()) >= kLiveItemCap) {
        if (!capLogged_) LogMessage(QEL_HERE, 0, SJIS("線が多すぎます %d"), kLiveItemCap);
        capLogged_ = true;
        return false;
    }
    StreakSeed seed;
    seed.x = static_cast<float>(RandRange(xMin_, xMax_));
    seed.y = static_cast<float>(RandRange(yMin_, yMax_));
    seed.z = static_cast<float>(RandRange(zMin_, zMax_));
    seed.m = static_cast<float>(RandRange(speedMin_, speedMax_)) * 0.001f;
    const float g = static_cast<float>(RandRange(directionMin_, directionMax_)) * 0.017453292f;
    seed.c = FastCos(g);
    seed.s = FastSin(g);
    streaks_.push_back(make(seed, picture_.GetWidth(), picture_.GetHeight()));
    return true;
}

void CStreakField::SpawnByRate(MakeStreak make) {
    // Without the picture the frame's tries would all come to nothing.
    if (HasPicture() && rate_ > 0) {
        // No more than the cap a frame, whatever the rate.
        const int tries = std::min(rate_, kLiveItemCap);
        for (int i = 0; i < tries; ++i)
            if (!Spawn(make)) break;  // full: the rest of this frame's would fail too
    } else if (HasPicture() && rate_ < 0 && frame_ % rate_ == 0) {
        Spawn(make);
    }
    CountFrame(frame_);
}

void CStreakField::Draw(CRenderDevice& device, const D3DXMATRIX* centre) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    if (!d || !device.IsDeviceReady() || streaks_.empty()) return;
    TextureExtent extent;
    if (!GetTextureExtent(picture_, extent)) return;
    const float U = extent.u, V = extent.v;
    const std::uint32_t white = WhiteArgb(255);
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
    d->SetTextuer(0, extent.texture);
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    if (centre) {
        d->SetWorldMatrix(0, centre);
        d->MultiplyWorldMatrix(0, &r);
    } else {
        d->SetWorldMatrix(0, &r);
    }
    d->DrawPrimitiveUP(vertices_.data(), PRIMITIVETYPE_TRIANGLELIST,
                       static_cast<int>(streaks_.size()) * 2,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}

}  // namespace LayerEffect
