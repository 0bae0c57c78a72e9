#pragma once
// The table of numbered layer effects and the factory that makes one from
// an effect statement's arguments (the integers after the layer and the
// effect number). The host layer keeps the number and the arguments and
// calls this again on restore.
//
// Typical use (by the host):
//   std::shared_ptr<CLayerDrawEffectBase> e = LayerEffect::MakeEffect (n, args);
//   // empty after a report: no such effect, too few arguments, no memory
//   bool ownView = LayerEffect::SetsOwnView (n);

#include <memory>

#include "CLayerDrawEffectBase.h"
#include "QelSDK/Auxiliary/QelDataTag.h"

namespace LayerEffect {

// One row of the table.
struct EffectRow {
    int number;
    int needs;  // the fewest arguments; reports print needs + 2
    bool ownView;  // Draw sets its own view: the layer loop re-applies the camera
    bool snapSkip;  // skipped in the snapshot pass
    // Constructs the effect and calls its Init with the arguments as the
    // row converts them.
    std::shared_ptr<CLayerDrawEffectBase> (*make)(const QelSDK::CDataTag& args);
    // Counts accepted although below `needs` ("3 [5], or exactly 2"); -1
    // for none. The make function tells the variants apart.
    int exactly[2] = {-1, -1};
};

// The row of n, or null when there is none: numbers outside 1-76, 36, and
// the effects not built into this program.
const EffectRow* FindEffectRow(int n);

// Makes effect n. Reports "指定したエフェクトは存在しません %d" for a
// number without a row and "引数が足りません %d個必要です EffectNo=%d" for
// too few arguments, answering an empty pointer after either.
std::shared_ptr<CLayerDrawEffectBase> MakeEffect(int n, const QelSDK::CDataTag& args);

// The draw flags of the host, from the rows: effects 12, 13 and 58 set
// their own view; 6, 15, 34, 60 and 61 are not drawn into snapshots. A
// number without a row has neither.
bool SetsOwnView(int n);
bool SkipsSnapshot(int n);

}  // namespace LayerEffect
