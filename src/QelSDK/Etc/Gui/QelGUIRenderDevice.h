#pragma once
// The render device as the GUI sees it: the controls never draw themselves
// and only hand the device on to their listeners, so a declaration is all
// they need. Once the device class exists this header includes its own.

namespace QelSDK {

class CRenderDevice;

}  // namespace QelSDK
