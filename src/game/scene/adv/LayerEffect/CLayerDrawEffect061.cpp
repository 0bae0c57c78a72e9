// Effect 061.
#include "CLayerDrawEffect061.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

constexpr float kDown = -1.5707964f;

struct Preset {
    int number;
    Effect061Params params;
    std::uint8_t opacity;
};
constexpr Preset kPresets[] = {
    {0, {{-200, 800, 840, 0, 0, 200}, 1.0f, kDown, 0.25f, -10, 0, 1000}, 255},
    {1, {{-400, 800, 1040, 0, 300, 500}, 1.0f, kDown, 0.25f, -10, 0, 1000}, 255},
    {2, {{120, 500, 520, 130, -200, -200}, 1.6f, kDown, 0.5f, -240, 0, 1000}, 255},
    {10, {{-200, 740, 840, -200, 200, 200}, 1.0f, kDown, 0.4f, -10, 0, 1000}, 102},
    {11, {{-100, 540, 740, 0, 0, 0}, 1.0f, kDown, 0.5f, -10, 0, 1000}, 204},
    {12, {{-100, 600, 740, 0, 0, 0}, 3.0f, kDown, 1.0f, -60, 0, 300}, 255},
};

// A random number in a range the script may have given either way round.
int Between(int a, int b) { return a <= b ? RandRange(a, b) : RandRange(b, a); }

}  // namespace

int CLayerDrawEffect061::Init(int preset) {
    for (const Preset& p : kPresets)
        if (p.number == preset) {
            Init(p.params);
            opacity_ = p.opacity;
            return 0;
        }
    particles_.clear();  // an unknown preset: nothing loaded, nothing added
    rate_ = 0;
    return 0;
}

int CLayerDrawEffect061::Init(const Effect061Params& params) {
    picture_.Load("adv\\effect\\061\\parts01.png");
    std::copy(std::begin(params.box), std::end(params.box), box_);
    speed_ = params.speed;
    angle_ = params.angle;
    size_ = params.size;
    rate_ = params.rate;
    mode_ = params.mode;
    opacity_ = 255;
    frame_ = 0;
    capLogged_ = false;
    particles_.clear();
    if (rate_ < 0 && params.preRun != 0) {
        // Ages N, N - |rate|, ... down to above 0, oldest first; only the
        // youngest that fit under the cap. |rate| in 64 bits: INT_MIN.
        const std::int64_t n = params.preRun < 0 ? 600 : params.preRun;
        const std::int64_t step = -static_cast<std::int64_t>(rate_);
        const std::int64_t count = (n - 1) / step + 1;
        const std::int64_t first = std::max<std::int64_t>(0, count - kCap);
        for (std::int64_t k = first; k < count; ++k) Add(static_cast<int>(n - k * step));
    }
    return 0;
}

bool CLayerDrawEffect061::Add(int age) {
    if (static_cast<int>(particles_.size()) >= kCap) {
        if (!capLogged_)
            LogMessage(QEL_HERE, 0, SJIS("粒が多すぎます %d"), kCap);
        capLogged_ = true;
        return false;
    }
    Particle p;
    if (mode_ == 0) {
        p.position = {static_cast<float>(Between(box_[0], box_[2])), static_cast<float>(box_[1]),
                      static_cast<float>(Between(box_[4], box_[5]))};
        const float d = angle_ + static_cast<float>(RandRange(-10000, 10000)) * 0.000017453292f;
        p.velocity = {FastCos(d) * speed_, FastSin(d) * speed_, 0};
    } else if (mode_ == 1) {
        p.position = {static_cast<float>(Between(box_[0], box_[2])),
                      static_cast<float>(Between(box_[3], box_[1])),
                      static_cast<float>(speed_ < 0 ? box_[4] : box_[5])};
        p.velocity = {0, FastCos(angle_) * speed_, FastSin(angle_) * speed_};
    } else {
        return true;  // no position or velocity is defined for other modes
    }
    const float a = static_cast<float>(age);
    p.position = {p.position.x + a * p.velocity.x, p.position.y + a * p.velocity.y,
                  p.position.z + a * p.velocity.z};
    if (age > 59) {
        p.fade = {255, 255, 0, 0};
        p.state = 1;
    } else {
        p.fade = {0, 255, 60, age};
        p.state = 0;
    }
    if (mode_ == 0 && p.position.y < static_cast<float>(box_[3])) return true;
    if (mode_ == 1 && (p.position.z < static_cast<float>(std::min(box_[4], box_[5])) ||
                       p.position.z > static_cast<float>(std::max(box_[4], box_[5]))))
        return true;
    particles_.push_back(p);
    return true;
}

bool CLayerDrawEffect061::Leaves(const Particle& p) const {
    if (mode_ == 0) return angle_ > 0 ? p.position.y > 1000 : p.position.y < box_[3];
    if (mode_ == 1) return p.position.z <= box_[4] || p.position.z >= box_[5];
    return false;
}

void CLayerDrawEffect061::Update() {
    std::erase_if(particles_, [this](Particle& p) {
        p.position = {p.position.x + p.velocity.x, p.position.y + p.velocity.y,
                      p.position.z + p.velocity.z};
        switch (p.state) {
        case 0:
            p.fade.Step();
            if (!LayerEffect::Running(p.fade)) p.state = 1;
            return false;
        case 1:
            if (Leaves(p)) {
                p.state = 2;
                p.fade = {255, 0, 60, 0};
            }
            return false;
        default:
            p.fade.Step();
            return !LayerEffect::Running(p.fade);
        }
    });
    if (rate_ > 0) {
        for (int i = 0; i < rate_; ++i)
            if (!Add(0)) break;  // full: the rest of this frame's would fail too
    } else if (rate_ < 0 && frame_ % rate_ == 0) {
        Add(0);
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect061::Draw(CRenderDevice& device) {
    if (particles_.empty() || !picture_.IsLoaded() || !picture_.HasTextuerBuffer()) return;
    ITextuerBuffer* texture = picture_.GetTextuerBuffer().get();
    const float tw = static_cast<float>(texture->GetWidth());
    const float th = static_cast<float>(texture->GetHeight());
    if (tw <= 0 || th <= 0) return;
    const float w = static_cast<float>(picture_.GetWidth());
    const float h = static_cast<float>(picture_.GetHeight());
    const float U = w / tw, V = h / th;
    const float hw = w * size_ * 0.5f, hh = h * size_ * 0.5f;
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const auto alpha = static_cast<std::uint8_t>(p.fade.GetValue() * opacity_ / 255);
        const std::uint32_t c = LayerEffect::WhiteArgb(alpha);
        const float l = p.position.x - hw, r = p.position.x + hw;
        const float t = p.position.y + hh, b = p.position.y - hh, z = p.position.z;
        vertices_.push_back({l, t, z, c, 0, 0});
        vertices_.push_back({r, t, z, c, U, 0});
        vertices_.push_back({l, b, z, c, 0, V});
        vertices_.push_back({r, t, z, c, U, 0});
        vertices_.push_back({l, b, z, c, 0, V});
        vertices_.push_back({r, b, z, c, U, V});
    }
    LayerEffect::DrawTexturedList(device, picture_, PRIMITIVETYPE_TRIANGLELIST,
                                  static_cast<int>(particles_.size()) * 2, vertices_.data(),
                                  {0, 0, 0});
}
