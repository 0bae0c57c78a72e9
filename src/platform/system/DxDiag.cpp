/*
 * Empties the caller's pointer, if given, and reports the class unregistered.
 */
#include "platform/system/DxDiag.h"

namespace platform {

HRESULT CreateDxDiagProvider(std::shared_ptr<DxDiagProvider>* provider) {
    if (provider) provider->reset();
    return REGDB_E_CLASSNOTREG;
}

}  // namespace platform
