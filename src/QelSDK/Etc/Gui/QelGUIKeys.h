#pragma once
// The virtual keys the manager and the controls react to, as the int key
// codes that the manager hands on.

#include "platform/window/VirtualKeys.h"

namespace QelSDK::guikey {

inline constexpr int kEnter = static_cast<int>(platform::VK_RETURN);
inline constexpr int kEscape = static_cast<int>(platform::VK_ESCAPE);
inline constexpr int kLeft = static_cast<int>(platform::VK_LEFT);
inline constexpr int kUp = static_cast<int>(platform::VK_UP);
inline constexpr int kRight = static_cast<int>(platform::VK_RIGHT);
inline constexpr int kDown = static_cast<int>(platform::VK_DOWN);
inline constexpr int kDelete = static_cast<int>(platform::VK_DELETE);

inline bool IsArrowKey(int key) { return key >= kLeft && key <= kDown; }

}  // namespace QelSDK::guikey
