// The mist streaks.
#include "CMistParticleSystem.h"

#include <algorithm>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

namespace {

D3DXVECTOR3 Add(D3DXVECTOR3 a, D3DXVECTOR3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Sub(D3DXVECTOR3 a, D3DXVECTOR3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Mul(D3DXVECTOR3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

}  // namespace

int CMistParticleSystem::Init(const MistParticleParams& p) {
    texture_.Load(SJIS("adv\\effect\\kiri\\maru.png"));
    stripWidth_ = p.stripWidth;
    int count = std::max(p.count, 0);
    // The log gets the requested count, so it must come before the count is cut.
    if (count > LayerEffect::kLiveItemCap) {
        LogMessage(QEL_HERE, 0, SJIS("パーティクルが多すぎます %d"), count);
        count = LayerEffect::kLiveItemCap;
    }
    particles_.assign(static_cast<std::size_t>(count), MistParticle{});
    for (MistParticle& particle : particles_) {
        // The script gives thousandths: a drawn 2500 becomes 2.5 units a frame.
        float speed = static_cast<float>(RandRange(p.speedMin, p.speedMax)) * 0.001f;
        // Three separate statements keep the order x, y, z of the draws.
        float dx = static_cast<float>(RandRange(p.dirXMin, p.dirXMax));
        float dy = static_cast<float>(RandRange(p.dirYMin, p.dirYMax));
        float dz = static_cast<float>(RandRange(p.dirZMin, p.dirZMax));
        D3DXVECTOR3 direction{dx, dy, dz};
        // Normalizing leaves the drawn numbers to set the direction alone. With (3, 4, 0) and
        // speed 2 the velocity is (1.2, 1.6, 0).
        D3DXVec3Normalize(&direction, &direction);
        particle.velocity = Mul(direction, speed);
        particle.position = {p.x, p.y, p.z};
        // The life is the fifth and last draw for a particle, after speed, x, y and z. Moving it
        // would change every later particle for the same random sequence.
        int life = RandRange(p.lifeMin, p.lifeMax);
        particle.alpha = {255, 0, life, 0};
    }
    return 0;
}

void CMistParticleSystem::Update() {
    for (MistParticle& particle : particles_) {
        particle.position = Add(particle.position, particle.velocity);
        // Elapsed goes on growing after the life is over, as the particle stays in the list.
        ++particle.alpha.elapsed;
    }
}

void CMistParticleSystem::Draw(CRenderDevice& device) {
    // The width divides the texture coordinates below, so it must be above 0.
    if (!texture_.IsLoaded() || texture_.GetWidth() <= 0) return;
    const float W = static_cast<float>(texture_.GetWidth());
    const float w = stripWidth_;
    const D3DXVECTOR3 across{w, 0.0f, 0.0f};
    for (const MistParticle& particle : particles_) {
        std::uint32_t colour = LayerEffect::WhiteArgb(particle.alpha.GetValue());
        D3DXVECTOR3 P = particle.position;
        // The tail lies six frames of flight behind the head, so faster particles make longer
        // streaks. From the first frame on it reaches back past the point of the burst.
        D3DXVECTOR3 T = Sub(P, Mul(particle.velocity, 6.0f));
        // A tenth of the streak, used as the length of each end piece.
        D3DXVECTOR3 d = Mul(Sub(P, T), 0.1f);
        // Four pairs of points run from tail to head, each pair widened along x by the strip
        // width. With velocity (0, 10, 0) and the head at y 100 the pairs sit at y 40, 46, 94 and
        // 100. Eight points in a strip make the six triangles passed below.
        const D3DXVECTOR3 points[8] = {T, Add(T, across), Add(T, d), Add(Add(T, d), across),
                                       Sub(P, d), Add(Sub(P, d), across), P, Add(P, across)};
        // The end pieces take 20 texels each from the picture's sides and the long middle piece
        // takes the rest. At a width of 100 the values are 0, 0.2, 0.8 and 1.
        const float us[4] = {0.0f, 20.0f / W, (W - 20.0f) / W, 1.0f};
        VERTEX_XYZ_DIFFUSE_TEX1 v[8];
        // Both points of a pair share u, which runs along the streak, while v goes from 0 to 1
        // across it.
        for (int i = 0; i < 8; ++i)
            v[i] = {points[i].x, points[i].y, points[i].z, colour, us[i / 2],
                    static_cast<float>(i % 2)};
        // The points already hold their final positions, so the translation is zero.
        LayerEffect::DrawTexturedList(device, texture_, PRIMITIVETYPE_TRIANGLESTRIP, 6, v,
                                      {0.0f, 0.0f, 0.0f});
    }
}
