#pragma once
// Effect 029: waves of streaks shooting from the right over a background,
// five every 5 frames, a wave every 17 frames. Init (picture 0 or 1; any
// other loads nothing).

#include <list>

#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect029 : public CLayerDrawEffectBase {
public:
    struct Streak {
        QelSDK::CLinearValue<float> x, y;
        int kind = 0;
        float angle = 0;
        float scale = 1;
    };

    int Init(int picture);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    const std::list<Streak>& GetStreaks() const { return streaks_; }
    int GetFrame() const { return frame_; }

private:
    QelSDK::CTextuerImage picture_;
    std::list<Streak> streaks_;
    int frame_ = 0;  // 0 to 16
    int next_ = 0;   // the schedule row spawned next
};
