#pragma once
// Effect 015: a stream of small pictures that fall, swing between two
// direction limits and flutter through their cells. Left out of snapshots
// by the host.
//
// Reversed ranges (box, limits) are reported once by Init and then used in
// order; live pieces are capped (pieces sent upwards never leave).

#include <cstdint>
#include <vector>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"

// The spawn box as the script gives it: x1, y2, x2, y1, z1, z2.
struct Effect015Box {
    float x1, y2, x2, y1, z1, z2;
};
static_assert(sizeof(Effect015Box) == 24);

struct Effect015Params {
    int directionMin, directionMax;  // degrees
    int turnMin, turnMax;            // thousandths of a degree per frame
    int speedMin, speedMax;          // thousandths of a pixel per frame
    int rate;                        // > 0: pieces a frame; < 0: one every -rate frames
    int scale;                       // thousandths
    int lastCell;                    // the flutter runs from cell 0 to this one
    int flutterFrames;               // the flutter's period
};

class CLayerDrawEffect015 : public CLayerDrawEffectBase {
public:
    void Init(int picture, const Effect015Box& box, const Effect015Params& params);
    void Update() override;
    void Draw(QelSDK::CRenderDevice& device) override;
    bool IsEnd() override { return false; }

    std::size_t PieceCount() const { return pieces_.size(); }
    // The cell a piece shows now (its flutter value).
    int CellOf(std::size_t i) const;
    float YOf(std::size_t i) const { return pieces_[i].y; }

private:
    struct Piece {
        float x, y, z;
        QelSDK::CLinearValue<int> cell;
        int cycles;
        float speed, direction, turn, rotation;
    };
    struct Range {
        int low = 0, high = 0;
    };

    void Spawn(Range y);

    QelSDK::CTextuerImage picture_;
    Range x_, y_, z_, direction_, turn_, speed_;
    float directionMin_ = 0, directionMax_ = 0;  // radians
    Effect015Params params_{};
    int frame_ = 0;
    bool capLogged_ = false;
    std::vector<Piece> pieces_;
};
