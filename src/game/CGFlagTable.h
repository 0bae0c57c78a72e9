#pragma once
// The built-in pairs of event-picture numbers and CG bits, in table order.

#include <cstddef>

#include "LoadNo2CGFlag.h"

const CGFlagPair* GetCGFlagTable(std::size_t& count);
