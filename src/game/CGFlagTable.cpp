#include "CGFlagTable.h"

namespace {

// The demo game's event pictures (demo/tables/cgflag.txt): CG c with its
// variants v at 16 x c + v.
constexpr CGFlagPair kPairs[] = {
#include "CGFlagTable.inc"
};

}  // namespace

const CGFlagPair* GetCGFlagTable(std::size_t& count) {
    count = sizeof(kPairs) / sizeof(kPairs[0]);
    return kPairs;
}
