#pragma once
// Whether windows can be seen: false for the headless video drivers
// (offscreen, dummy) and without a video system.

namespace platform {

bool HasVisibleDisplay();

}  // namespace platform
