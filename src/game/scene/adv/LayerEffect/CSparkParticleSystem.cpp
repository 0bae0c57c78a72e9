// The sparks.
#include "CSparkParticleSystem.h"

#include <algorithm>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

namespace {

D3DXVECTOR3 Add(D3DXVECTOR3 a, D3DXVECTOR3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3DXVECTOR3 Sub(D3DXVECTOR3 a, D3DXVECTOR3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Mul(D3DXVECTOR3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Appends two triangles (six vertices) for a square around c with half side h, with the texture
// running from 0 to 1 across it.
void AddSquare(std::vector<VERTEX_XYZ_DIFFUSE_TEX1>& list, D3DXVECTOR3 c, float h,
               std::uint32_t colour) {
    const VERTEX_XYZ_DIFFUSE_TEX1 lt{c.x - h, c.y + h, c.z, colour, 0, 0};
    const VERTEX_XYZ_DIFFUSE_TEX1 rt{c.x + h, c.y + h, c.z, colour, 1, 0};
    const VERTEX_XYZ_DIFFUSE_TEX1 lb{c.x - h, c.y - h, c.z, colour, 0, 1};
    const VERTEX_XYZ_DIFFUSE_TEX1 rb{c.x + h, c.y - h, c.z, colour, 1, 1};
    list.insert(list.end(), {lt, rt, lb, rt, lb, rb});
}

}  // namespace

void CSparkParticleSystem::Resize(int n) {
    n = std::max(n, 0);
    if (n > LayerEffect::kLiveItemCap) {
        LogMessage(QEL_HERE, 0, SJIS("パーティクルが多すぎます %d"), n);
        n = LayerEffect::kLiveItemCap;
    }
    // Particles below the new size keep their state. Init overwrites each of them afterwards.
    particles_.resize(static_cast<std::size_t>(n), SparkParticle{});
}

void CSparkParticleSystem::Init(const SparkParticleParams& p, int colour) {
    if (colour == 0) {
        sparkTexture_.Load(SJIS("adv\\effect\\青火花.png"));
        glowTexture_.Load(SJIS("adv\\effect\\汎用青Oグラデ.png"));
    } else if (colour == 1) {
        sparkTexture_.Load(SJIS("adv\\effect\\黄火花.png"));
        glowTexture_.Load(SJIS("adv\\effect\\汎用黄グラデ.png"));
    }
    emitter_ = {p.x, p.y, p.z};
    size_ = p.size;
    trailMode_ = p.trailMode;
    glow_ = p.glow;
    // The glow runs on its own 20-frame clock, apart from the lives of the sparks.
    glowFade_ = {255, 0, 20, 0};
    // The list must have its size before the loop below, which fills the particles in place.
    Resize(p.count);
    for (SparkParticle& s : particles_) {
        float speed = static_cast<float>(RandRange(p.speedMin, p.speedMax)) * 0.001f;
        float dx = static_cast<float>(RandRange(p.dirXMin, p.dirXMax));
        float dy = static_cast<float>(RandRange(p.dirYMin, p.dirYMax));
        float dz = static_cast<float>(RandRange(p.dirZMin, p.dirZMax));
        D3DXVECTOR3 direction{dx, dy, dz};
        D3DXVec3Normalize(&direction, &direction);
        s.velocity = Mul(direction, speed);
        // One life drives both the alpha and the trail length, so a trail shrinks to nothing just
        // as its spark fades out.
        int life = RandRange(p.lifeMin, p.lifeMax);
        s.alpha = {255, 0, life, 0};
        s.trailLength = {4.0f, 0.0f, life, 0};
        s.position = emitter_;
        s.trailPoint = Sub(s.position, Mul(s.velocity, 4.0f));
    }
    // The first Draw thus shows sparks already clear of the emitter: they have moved 1 + 0.9 +
    // 0.81 = 2.71 times their first velocity, and the glow is 3 frames into its 20.
    for (int i = 0; i < 3; ++i) Update();
}

void CSparkParticleSystem::Update() {
    ++glowFade_.elapsed;
    for (SparkParticle& s : particles_) {
        s.position = Add(s.position, s.velocity);
        // Read before elapsed is raised, so the first update still uses the full length of 4.
        float length = s.trailLength.GetValue();
        s.trailPoint = Sub(s.position, Mul(s.velocity, length));
        // Slowed after the move and the trail point, so both use the same velocity. The steps
        // shrink by a tenth each, so a spark never gets further than 10 times its first velocity
        // from the emitter.
        s.velocity = Mul(s.velocity, 0.9f);
        ++s.trailLength.elapsed;
        ++s.alpha.elapsed;
    }
}

void CSparkParticleSystem::Draw(CRenderDevice& device) {
    device.SetBlendMode(1);
    const float h = size_ * 128.0f;
    vertices_.clear();
    // Room for the largest case, 13 squares of 6 vertices for each spark.
    vertices_.reserve(particles_.size() * 78);
    for (const SparkParticle& s : particles_) {
        unsigned char alpha = s.alpha.GetValue();
        // Faded sparks stay in the list, and skipping them here saves their vertices.
        if (alpha == 0) continue;
        std::uint32_t colour = LayerEffect::WhiteArgb(alpha);
        if (trailMode_ == 0) {
            AddSquare(vertices_, s.position, h, colour);
        } else {
            // The distance between the trail point and the spark, which sets the spacing of the
            // squares. They stand a thirteenth of it apart: k = 0 lies on the spark itself and k =
            // 12 is 12/13 of the distance away.
            D3DXVECTOR3 reach = Sub(s.position, s.trailPoint);
            for (int k = 0; k < 13; ++k)
                AddSquare(vertices_, Add(s.position, Mul(reach, static_cast<float>(k) / 13.0f)),
                          h, colour);
        }
    }
    // Once all sparks have faded the list is empty and the call is left out, but the glow is still
    // considered.
    if (!vertices_.empty())
        LayerEffect::DrawTexturedList(device, sparkTexture_, PRIMITIVETYPE_TRIANGLELIST,
                                      static_cast<int>(vertices_.size() / 3), vertices_.data(),
                                      {-0.5f, 0.5f, 0.0f});
    // The 256 x 256 cell is centred on the emitter and enlarged to 768 x 768.
    if (glow_ != 0 && glowTexture_.IsLoaded())
        device.DrawTexture3DScale(emitter_, glowTexture_, RECT{0, 0, 256, 256}, {3.0f, 3.0f},
                                  {128.0f, 128.0f, 0.0f}, glowFade_.GetValue());
    // No path returns before this line, so the blend mode set at the top does not leak into later
    // drawing.
    device.SetBlendMode(0);
}
