// The particle shower of effects 061 and 071.
#include "CShowerParticleSystem.h"

#include <algorithm>
#include <cstdlib>

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelFastSinCos.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace LayerEffect {

namespace {

constexpr float kDown = -1.5707964f;  // -90 degrees

struct PresetRow {
    int preset;
    ShowerParams params;
    // The strength of the whole shower, which Draw multiplies into each particle's own alpha: 102
    // is 40 percent of 255 and 204 is 80 percent.
    int alpha;
};

// The values follow the field order of ShowerParams, where start y stands between the two x
// bounds. Row 0 reads x -200 to 840, y from 800 down to 0, z 0 to 200. Reordering the struct's
// fields would silently change every row.
const PresetRow kPresets[] = {
    {0, {-200, 800, 840, 0, 0, 200, 1, kDown, 0.25f, -10, 0, 1000}, 255},
    {1, {-400, 800, 1040, 0, 300, 500, 1, kDown, 0.25f, -10, 0, 1000}, 255},
    {2, {120, 500, 520, 130, -200, -200, 1.6f, kDown, 0.5f, -240, 0, 1000}, 255},
    {10, {-200, 740, 840, -200, 200, 200, 1, kDown, 0.4f, -10, 0, 1000}, 102},
    {11, {-100, 540, 740, 0, 0, 0, 1, kDown, 0.5f, -10, 0, 1000}, 204},
    {12, {-100, 600, 740, 0, 0, 0, 3, kDown, 1, -60, 0, 300}, 255},
};

float RandF(int low, int high) { return static_cast<float>(RandRange(low, high)); }

}  // namespace

// Searches by the stored number, not by position, as the numbers have gaps. On a miss both outputs
// keep what the caller put in them.
bool ShowerPreset(int preset, ShowerParams& params, int& alpha) {
    for (const PresetRow& row : kPresets) {
        if (row.preset != preset) continue;
        params = row.params;
        alpha = row.alpha;
        return true;
    }
    return false;
}

void CShowerParticleSystem::Init(const ShowerParams& params) {
    // The ordering below works on this copy, so GetParams answers the ordered bounds and not the
    // caller's.
    params_ = params;
    // Script boxes may come reversed; the ranges are drawn from in order
    // (reported once), and the leaving rules use the ordered bounds.
    OrderRange(params_.xMin, params_.xMax);
    OrderRange(params_.zMin, params_.zMax);
    particles_.clear();
    frame_ = 0;
    capLogged_ = false;
    // Only a negative rate is warmed up. A positive or zero rate starts with an empty list.
    if (params_.rate >= 0 || params_.warmUp == 0) return;
    // Ages w, w - |rate|, w - 2|rate|, ... above 0, in 64 bits; only the
    // youngest kLiveItemCap of them are tried.
    const std::int64_t w = params_.warmUp < 0 ? 600 : params_.warmUp;
    // Widened before the sign change, since the lowest int has no positive counterpart in 32 bits.
    const std::int64_t step = -static_cast<std::int64_t>(params_.rate);
    // With warm-up 1000 and rate -10, step is 10 and count is 999 / 10 + 1 = 100, giving the ages
    // 1000, 990 and so on down to 10. Taking 1 off w keeps age 0 out when step divides w evenly.
    const std::int64_t count = (w - 1) / step + 1;  // ages above 0
    // Small k means a great age, so starting later skips the oldest particles.
    const std::int64_t first = std::max<std::int64_t>(0, count - kLiveItemCap);
    if (first > 0) LogMessage(QEL_HERE, 0, SJIS("パーティクルが多すぎます %d"), kLiveItemCap);
    for (std::int64_t k = first; k < count; ++k) Make(static_cast<int>(w - k * step));
}

// Makes one particle as it would be after `age` frames of flight. False means that further tries
// are pointless now (unknown mode or full list). A particle that falls outside the box is dropped
// but still answers true, so the caller goes on trying.
bool CShowerParticleSystem::Make(int age) {
    const ShowerParams& p = params_;
    if (p.mode != 0 && p.mode != 1) return false;
    if (static_cast<int>(particles_.size()) >= kLiveItemCap) {
        // The flag holds until the next Init, so a shower that stays full does not log in every
        // frame.
        if (!capLogged_) LogMessage(QEL_HERE, 0, SJIS("パーティクルが多すぎます %d"), kLiveItemCap);
        capLogged_ = true;
        return false;
    }
    Particle q;
    if (p.mode == 0) {
        q.position = {RandF(p.xMin, p.xMax), static_cast<float>(p.startY), RandF(p.zMin, p.zMax)};
        // The draw is in thousandths of a degree, so the direction varies by up to 10 degrees to
        // either side of the angle. The flight stays in the x-y plane.
        const float d = p.angle + static_cast<float>(RandRange(-10000, 10000)) * 0.000017453292f;
        q.velocity = {FastCos(d) * p.speed, FastSin(d) * p.speed, 0};
    } else {
        const float x = RandF(p.xMin, p.xMax);
        // Init orders the x and z bounds but not the two y values, so they are ordered here.
        const float y = RandF(std::min(p.lowerY, p.startY), std::max(p.lowerY, p.startY));
        // The start plane follows the sign of the speed. At an angle of -90 degrees a positive
        // speed moves z down from zMax, and a negative one moves it up from zMin.
        q.position = {x, y, static_cast<float>(p.speed < 0 ? p.zMin : p.zMax)};
        q.velocity = {0, FastCos(p.angle) * p.speed, FastSin(p.angle) * p.speed};
    }
    // Moves the particle along its straight path in one step: at speed 1 and age 100 it is 100
    // units from its start. Age 0 leaves it there.
    const float t = static_cast<float>(age);
    q.position = {q.position.x + t * q.velocity.x, q.position.y + t * q.velocity.y,
                  q.position.z + t * q.velocity.z};
    // A particle of 60 frames or more is past its fade-in and starts at a constant 255. A younger
    // one joins the fade partway, so age 30 is half faded in.
    if (age > 59) {
        q.alpha = {255, 255, 0, 0};
        q.state = 1;
    } else {
        q.alpha = {0, 255, 60, age};
        q.state = 0;
    }
    // Warm-up ages can carry a particle through the box. In preset 0 one of age 1000 has fallen
    // more than the 800 units to lowerY and is not stored.
    const bool inside = p.mode == 0 ? q.position.y >= static_cast<float>(p.lowerY)
                                    : q.position.z >= static_cast<float>(p.zMin) &&
                                          q.position.z <= static_cast<float>(p.zMax);
    if (inside) particles_.push_back(q);
    return true;
}

void CShowerParticleSystem::Update() {
    const ShowerParams& p = params_;
    // One pass both advances the particles and removes the spent ones. Births come after it, so a
    // new particle is first drawn at its start position.
    std::erase_if(particles_, [&](Particle& q) {
        q.position = {q.position.x + q.velocity.x, q.position.y + q.velocity.y,
                      q.position.z + q.velocity.z};
        // While fading in, a particle is not tested for leaving, so one that crosses the bound
        // early still completes its fade first.
        if (q.state == 0) {
            if (Running(q.alpha)) ++q.alpha.elapsed;
            if (!Running(q.alpha)) q.state = 1;
        } else if (q.state == 1) {
            bool leaves = false;
            // A rising shower (angle above 0) leaves at the fixed height 1000, and any other
            // leaves below lowerY.
            if (p.mode == 0)
                leaves =
                    p.angle > 0 ? q.position.y > 1000 : q.position.y < static_cast<float>(p.lowerY);
            else
                leaves = q.position.z <= static_cast<float>(p.zMin) ||
                         q.position.z >= static_cast<float>(p.zMax);
            if (leaves) {
                q.state = 2;
                // The fade-out starts from full alpha, which the finished fade-in guarantees. The
                // particle keeps moving outside the box meanwhile.
                q.alpha = {255, 0, 60, 0};
            }
        } else {
            // Tested before the step, so the particle is removed one update after its fade ends.
            if (!Running(q.alpha)) return true;
            ++q.alpha.elapsed;
        }
        return false;
    });
    if (p.rate > 0) {
        // Particles born outside the box are dropped and never fill the
        // list: the tries of a frame stop at the cap too.
        const int tries = std::min(p.rate, kLiveItemCap);
        for (int i = 0; i < tries; ++i)
            if (!Make(0) || static_cast<int>(particles_.size()) >= kLiveItemCap) break;
    } else if (p.rate < 0 && frame_ % p.rate == 0) {
        // The remainder takes the sign of frame_, so a negative rate works as a divisor: with -10,
        // frames 0, 10 and 20 each make one particle. The count is raised after this test, so the
        // first Update already makes one.
        Make(0);
    }
    CountFrame(frame_);
}

void CShowerParticleSystem::Draw(CRenderDevice& device, const CTextuerImage& picture, int alpha,
                                 void (*before)(CRenderDevice&)) {
    if (particles_.empty() || !picture.IsLoaded()) return;
    LayerEffect::TextureExtent extent;
    if (!LayerEffect::GetTextureExtent(picture, extent)) return;
    // The share of the texture that the picture fills. Using 1 instead would also show the unused
    // rest of a larger texture.
    const float U = extent.u, V = extent.v;
    // Half sides, since the quad is built around the particle's position. A picture 64 wide at
    // size 0.25 gives 8 to each side.
    const float hw = static_cast<float>(picture.GetWidth()) * params_.size / 2;
    const float hh = static_cast<float>(picture.GetHeight()) * params_.size / 2;
    // Held to a byte's range so that the product below, divided by 255, still fits the cast: 128
    // with 102 gives 51.
    const int effectAlpha = std::clamp(alpha, 0, 255);
    // Clearing keeps the capacity, so later frames reuse the memory.
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& q : particles_) {
        const std::uint32_t c =
            WhiteArgb(static_cast<std::uint8_t>(q.alpha.GetValue() * effectAlpha / 255));
        const float x = q.position.x, y = q.position.y, z = q.position.z;
        vertices_.push_back({x - hw, y + hh, z, c, 0, 0});
        vertices_.push_back({x + hw, y + hh, z, c, U, 0});
        vertices_.push_back({x - hw, y - hh, z, c, 0, V});
        vertices_.push_back({x + hw, y + hh, z, c, U, 0});
        vertices_.push_back({x - hw, y - hh, z, c, 0, V});
        vertices_.push_back({x + hw, y - hh, z, c, U, V});
    }
    // Called after the early returns, so the device state is left alone when there is nothing to
    // draw.
    if (before) before(device);
    DrawTexturedList(device, picture, PRIMITIVETYPE_TRIANGLELIST,
                     static_cast<int>(particles_.size()) * 2, vertices_.data(), {0, 0, 0});
}

}  // namespace LayerEffect
