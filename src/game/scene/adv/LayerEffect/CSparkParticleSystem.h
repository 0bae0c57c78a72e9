#pragma once
// Sparks thrown from one point whose speed decays by a tenth a frame,
// drawn additively as glowing squares or as short trails of 13 squares,
// with an optional glow picture at the emitter that fades out over its
// first 20 frames. Particles are never removed.
//
// Typical use (inside an effect):
//   Init (params, colour) once (it runs three updates); Update () every
//   frame; Draw (device) from Draw (it leaves the blend mode at 0).

#include <cstdint>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

struct SparkParticleParams {
    float x, y, z;
    float size;  // a square has the half side size x 128
    std::int32_t count;
    std::int32_t dirXMin, dirXMax, dirYMin, dirYMax, dirZMin, dirZMax;
    std::int32_t speedMin, speedMax;  // thousandths of a unit per frame
    std::int32_t lifeMin, lifeMax;    // frames
    std::uint8_t trailMode;           // 0 squares, else trails
    std::uint8_t glow;                // 0 none
};

struct SparkParticle {
    QelSDK::D3DXVECTOR3 position;
    QelSDK::D3DXVECTOR3 trailPoint;
    QelSDK::D3DXVECTOR3 velocity;
    QelSDK::CLinearValue<unsigned char> alpha;  // elapsed is the age
    QelSDK::CLinearValue<float> trailLength;    // 4 to 0 over the life
};

class CSparkParticleSystem {
public:
    // Colour 0 blue, 1 yellow; any other colour loads no picture.
    void Init(const SparkParticleParams& p, int colour);
    void Update();
    // The whole list in one driver call, then the glow.
    void Draw(QelSDK::CRenderDevice& device);
    // n particles; new ones all zero, surplus ones dropped from the end.
    void Resize(int n);

    const std::vector<SparkParticle>& Particles() const { return particles_; }
    unsigned char GlowAlpha() const { return glowFade_.GetValue(); }

private:
    QelSDK::CTextuerImage sparkTexture_;
    float size_ = 0.0f;
    QelSDK::D3DXVECTOR3 emitter_;
    std::uint8_t trailMode_ = 0;
    std::uint8_t glow_ = 0;
    QelSDK::CTextuerImage glowTexture_;
    QelSDK::CLinearValue<unsigned char> glowFade_;
    std::vector<SparkParticle> particles_;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices_;  // reused by Draw
};
