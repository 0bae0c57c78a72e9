#pragma once
// Effect 061: small pictures falling or rising like snow, rain or dust,
// from a preset or from script parameters. Particles fade in, move, fade
// out when they leave the box and are removed. Effect 071 runs the same
// particles (derive from this class and keep its Update).
//
// Typical use: Init (preset); or Init (params) then SetOpacity; then
// Update / Draw every frame.

#include <cstdint>
#include <vector>

#include "CLayerDrawEffectBase.h"

struct Effect061Params {
    int box[6];  // left x, spawn y, right x, bottom y, near z, far z
    float speed;  // units a frame
    float angle;  // radians
    float size;  // scale of the picture
    int rate;  // > 0: that many a frame; < 0: one every -rate frames
    int mode;  // 0 falling in x/y, 1 moving in z; others make nothing
    int preRun;  // frames already run (rate < 0 only); negative: 600
};

class CLayerDrawEffect061 : public CLayerDrawEffectBase {
public:
    struct Particle {
        QelSDK::D3DXVECTOR3 position;
        QelSDK::D3DXVECTOR3 velocity;
        QelSDK::CLinearValue<unsigned char> fade;
        int state = 0;  // 0 fading in, 1 moving, 2 fading out
    };

    // Presets 0, 1, 2, 10, 11 and 12; another loads and adds nothing.
    int Init(int preset);
    int Init(const Effect061Params& params);
    void SetOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;

    const std::vector<Particle>& GetParticles() const { return particles_; }
    std::uint8_t GetOpacity() const { return opacity_; }

    // Particles alive at most (a pre-run keeps the youngest of them).
    static constexpr int kCap = LayerEffect::kLiveItemCap;

protected:
    // Adds a particle that has already lived `age` frames; false when the
    // live cap is reached (logged once).
    bool Add(int age);
    bool Leaves(const Particle& p) const;

    QelSDK::CTextuerImage picture_;
    int box_[6] = {};
    float speed_ = 0, angle_ = 0, size_ = 0;
    int rate_ = 0, mode_ = 0;
    std::uint8_t opacity_ = 255;
    int frame_ = 0;
    bool capLogged_ = false;
    std::vector<Particle> particles_;
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices_;
};
