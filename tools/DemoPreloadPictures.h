#pragma once
// The demo game's pictures of the third "<LoadCache>" list (two small
// particle sprites), so that the story's synchronous preload finds what it
// asks for.
#include <vector>

#include "DemoLayerPictures.h"

namespace demo {

inline std::vector<LayerPicture> PreloadPictures() {
    Canvas thin(32, 32);
    Disc(thin, 16, 16, 4, {255, 255, 255, 255});
    Canvas round(64, 64);
    Disc(round, 32, 32, 28, {255, 220, 240, 200});
    Disc(round, 32, 32, 14, {255, 255, 255, 255});
    return {{"adv/sprite/particle_hosoi.png", thin}, {"adv/sprite/sprite002.png", round}};
}

}  // namespace demo
