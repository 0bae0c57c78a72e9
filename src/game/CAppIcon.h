#pragma once
// Icon resource 117 of the game window, drawn into the executable: a
// crescent moon over a night-blue tile, 32 x 32.

#include "platform/window/Icon.h"

const platform::IconImage& GetAppIcon117();
