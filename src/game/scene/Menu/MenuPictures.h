#pragma once
// Pictures more than one menu scene draws.

namespace MenuPictures {

// The title's background; the configuration and load scenes stand on it too.
inline constexpr const char* kTittleBackground = "system\\tittle\\bg.bmp";

}  // namespace MenuPictures
