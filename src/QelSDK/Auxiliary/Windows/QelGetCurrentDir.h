#pragma once
// The process's current directory, which the application makes the game
// folder at start-up.

#include <string>

namespace QelSDK {

// The current directory as CP932 text.
std::string GetCurrentDir();

}  // namespace QelSDK
