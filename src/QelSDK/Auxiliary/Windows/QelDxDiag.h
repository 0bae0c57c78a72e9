#pragma once
// Readers of the DirectX diagnostic provider's tree for the support report:
// the system properties and one block per display device.

#include <memory>
#include <string>

#include "platform/system/DxDiag.h"

namespace QelSDK {

using DxDiagContainerPtr = std::shared_ptr<platform::DxDiagContainer>;

// The "DxDiag_SystemInfo" lines, in CP932; empty when the container is
// missing.
std::string GetDxDiagSystemInfo(const DxDiagContainerPtr& root);

// A "   device    " block per display device, in CP932; empty when the
// container or its child count is missing.
std::string GetDxDiagDisplayDevices(const DxDiagContainerPtr& root);

// A property as text: numbers in decimal, strings (up to 255 characters),
// "true" or "false"; empty for a failed query or any other type.
std::u16string GetDxDiagProperty(const DxDiagContainerPtr& container, const std::u16string& name);

}  // namespace QelSDK
