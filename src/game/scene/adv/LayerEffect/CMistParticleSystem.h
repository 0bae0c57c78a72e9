#pragma once
// A burst of mist streaks thrown from one point: each flies straight on and
// fades from 255 to 0 over its life. Particles are never removed; the burst
// is spent once every streak has faded.
//
// Typical use (inside an effect):
//   Init (params) once; Update () every frame; Draw (device) from Draw.
// The blend mode is the caller's.

#include <cstdint>
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelD3DXMath.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerImage.h"

struct MistParticleParams {
    float x, y, z;
    float stripWidth;
    std::int32_t count;
    std::int32_t dirXMin, dirXMax, dirYMin, dirYMax, dirZMin, dirZMax;
    std::int32_t speedMin, speedMax;  // thousandths of a unit per frame
    std::int32_t lifeMin, lifeMax;    // frames
};
static_assert(sizeof(MistParticleParams) == 60);

struct MistParticle {
    QelSDK::D3DXVECTOR3 position;
    QelSDK::D3DXVECTOR3 velocity;
    QelSDK::CLinearValue<unsigned char> alpha;  // elapsed is the age
};

class CMistParticleSystem {
public:
    // Loads "adv\effect\kiri\maru.png" and throws the particles, drawing
    // random numbers in a fixed order. Answers 0.
    int Init(const MistParticleParams& p);
    void Update();
    // One triangle strip per streak; nothing while the picture is missing.
    void Draw(QelSDK::CRenderDevice& device);

    const std::vector<MistParticle>& Particles() const { return particles_; }

private:
    QelSDK::CTextuerImage texture_;
    std::vector<MistParticle> particles_;
    float stripWidth_ = 0.0f;
};
