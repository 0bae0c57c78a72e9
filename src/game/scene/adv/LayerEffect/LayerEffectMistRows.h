/*
 * Supplies two compile-time tables of three MistParticleParams rows each, ready to be handed to
 * the mist particle system.
 */
#pragma once
// The mist bursts of effects 002 and 003.

#include "CMistParticleSystem.h"

namespace LayerEffect {

// Rows are filled by position, so the fifteen numbers must stay in the order in which
// MistParticleParams declares its members.
inline constexpr MistParticleParams kMist002[3] = {
    {468, 170, 0, 4, 15, -1000, 1000, 0, 1000, -1000, 1000, 5000, 10000, 10, 20},
    {288, 520, 0, 8, 15, -1000, 1000, -1000, 0, -1000, 1000, 10000, 20000, 10, 20},
    {-50, -30, 0, 12, 30, -1000, 1000, 0, 1000, 0, 1000, 40000, 50000, 10, 20},
};
inline constexpr MistParticleParams kMist003[3] = {
    {650, -10, 0, 12, 15, -1000, 0, 0, 1000, -1000, 1000, 20000, 30000, 10, 20},
    {640, 490, 0, 12, 15, -1000, 0, -1000, 0, -1000, 1000, 20000, 30000, 10, 20},
    {-50, 120, 0, 12, 15, 0, 1000, -1000, 1000, 0, 1000, 40000, 50000, 10, 20},
};

}  // namespace LayerEffect
