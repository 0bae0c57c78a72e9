#include "CGFlagTable.h"

namespace {

// The demo game's event pictures: CG c with its variants v at 16 x c + v.
constexpr CGFlagPair kPairs[] = {
    {90000100, 0},  {90000101, 1},  {90000102, 2},  {90000200, 16},
    {90000201, 17}, {91000100, 32}, {92000100, 48}, {96000100, 64},
};

}  // namespace

const CGFlagPair* GetCGFlagTable(std::size_t& count) {
    count = sizeof(kPairs) / sizeof(kPairs[0]);
    return kPairs;
}
