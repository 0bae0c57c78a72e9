#pragma once
// Effect 044: spark bursts over a short background animation. Init (burst
// set 0-4, colour 0 blue or 1 yellow). A set outside 0-4 makes no burst
// and draws nothing; another colour is reported and loads no background.

#include <memory>
#include <vector>

#include "CLayerDrawEffectBase.h"
#include "CSparkParticleSystem.h"

class CLayerDrawEffect044 : public CLayerDrawEffectBase {
public:
    struct Burst {
        CSparkParticleSystem sparks;
        int start = 0;
    };

    int Init(int set, int colour);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetFrame() const { return frame_; }
    int GetEndFrame() const { return end_; }
    int GetBurstCount() const { return static_cast<int>(bursts_.size()); }

private:
    QelSDK::CTextuerImage sheets_[2];
    std::vector<std::unique_ptr<Burst>> bursts_;
    int frame_ = 0;
    int end_ = 0;
    int set_ = 0;
};
