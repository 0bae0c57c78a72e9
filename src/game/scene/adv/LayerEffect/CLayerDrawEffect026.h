#pragma once
// Effect 026: a picture "parts<a><b>.png" cut into five cells that flash
// in turn, then a white flash. Init (a, b, m): a 0-2 picks the rhythm
// (any other a: no cells, no flash); m 0 or 1 is the blend mode the Draw
// sets and leaves set (any other m leaves the mode as it was).

#include <vector>

#include "CKeyTrack.h"
#include "CLayerDrawEffectBase.h"

class CLayerDrawEffect026 : public CLayerDrawEffectBase {
public:
    struct Cell {
        QelSDK::RECT cell;
        CByteKeyTrack alpha;
    };

    int Init(int a, int b, int m);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    int GetCellCount() const { return static_cast<int>(cells_.size()); }
    int GetBlend() const { return blend_; }

private:
    QelSDK::CTextuerImage picture_;
    std::vector<Cell> cells_;
    CByteKeyTrack flash_;
    int blend_ = 0;
    int unused_ = 0;
};
