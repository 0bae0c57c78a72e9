/*
 * Asks the platform for the directory afresh on each call and converts it.
 */
#include "QelSDK/Auxiliary/Windows/QelGetCurrentDir.h"

#include "QelSDK/Auxiliary/QelText.h"
#include "platform/system/Directory.h"

namespace QelSDK {

std::string GetCurrentDir() { return ToSjis(platform::GetCurrentDirectory()); }

}  // namespace QelSDK
