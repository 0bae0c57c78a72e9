#pragma once
// The demo picture of the layer effect 054 (its blue glow is the shared
// "汎用青Oグラデ.png" of DemoEffectPictures.h, which 055 draws too).
// Included by DemoEffectPictures.h below its drawing helpers, which this
// uses.
#include <string>
#include <vector>

namespace demo {

template <class Add>
void AddEffectPictures054(const std::string& e, Add&& add) {
    // Numbered in this order: the eye cells 0-10 show their own number,
    // the spark cells 11-18 (spark k is 11 + k), then the close-up 19, the
    // highlight 20, the ring 21, the glow 22 and the two bands 23 and 24.
    add(e + "054/Parts01.png", [] {
        std::vector<Cell> cells = {{250, 0, 320, 70},    {320, 0, 390, 70},   {390, 0, 460, 70},
                                   {160, 80, 230, 150},  {230, 80, 300, 150}, {300, 80, 370, 150},
                                   {370, 80, 440, 150},  {440, 80, 510, 150}, {160, 150, 230, 220},
                                   {230, 150, 300, 220}, {300, 150, 370, 220}};
        for (int top : {280, 330, 380, 430})
            for (int left : {321, 411}) cells.push_back({left, top, left + 84, top + 45});
        cells.push_back({0, 0, 160, 120});
        cells.push_back({170, 0, 250, 80});
        cells.push_back({370, 150, 498, 278});
        cells.push_back({0, 130, 80, 190});
        cells.push_back({0, 220, 320, 330});
        cells.push_back({0, 350, 320, 460});
        return CellPicture(512, 512, cells);
    });
}

}  // namespace demo
