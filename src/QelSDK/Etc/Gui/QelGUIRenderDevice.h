#pragma once
// The render device as the GUI sees it: the controls never draw themselves
// and only hand the device on to their listeners.

#include "QelSDK/Graphic/QelRenderDevice.h"
