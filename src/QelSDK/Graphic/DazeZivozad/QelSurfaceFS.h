#pragma once
// The software driver's surface: a memory surface with top-down rows.

#include "QelSDK/Graphic/QelSurfaceBufferMemory.h"

namespace QelSDK {

class CSurfaceFS : public CSurfaceBufferMemory {
public:
    CSurfaceFS() { SetReverse(0); }
};

}  // namespace QelSDK
