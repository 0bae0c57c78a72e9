#pragma once
// The demo pictures of the layer effects 064 to 076 (075's stamps are the
// stamp card's "system\Stamp\parts01.png", in DemoMenuPictures.h; its card
// picture is here). Included by
// DemoEffectPictures.h below its drawing helpers, which these use.
#include <functional>
#include <string>
#include <vector>

namespace demo {

template <class Add>
void AddEffectPictures064(const std::string& e, Add&& add) {
    int n = 64;
    for (const char* folder : {"064", "065", "066", "067"}) {
        add(e + folder + "/bg01.png",
            [n] { return ScenePicture(256, 192, {60, 20, 10, 255}, {140, 60, 20, 255}, n); });
        add(e + folder + "/bg02.png", [n] {
            // A dark foreground rising at the bottom, clear above.
            Canvas c(512, 384);
            for (int y = 200; y < 384; ++y)
                for (int x = 0; x < 512; ++x)
                    c.Set(x, y, {static_cast<std::uint8_t>(40 + (y - 200) / 4), 20, 10, 255});
            Number(c, 240, 300, n, 4, {255, 255, 255, 255});
            return c;
        });
        ++n;
    }
    add(e + "068/Parts01.png", [] {
        return CellPicture(1024, 1024,
                           {{600, 520, 744, 611}, {600, 360, 924, 475}, {600, 280, 946, 350},
                            {0, 560, 406, 698}, {0, 260, 560, 552}, {0, 0, 772, 248}});
    });
    add(e + "071/parts01.png", [] { return GlowPicture(32, {220, 235, 255, 255}); });
    add(e + "076/parts12.png", [] { return CellPicture(256, 64, {{0, 0, 256, 64}}); });
    add(e + "076/parts22.png", [] { return CellPicture(256, 128, {{0, 0, 256, 128}}); });
    add("system/Stamp/parts02.png", [] {
        Canvas c = Gradient(512, 480, {250, 240, 215, 255}, {225, 205, 170, 255});
        for (int y : {50, 160, 275})  // the nine empty places (x 150, 260, 372 at 1.25)
            for (int x : {150, 260, 372}) {
                const int left = 256 + (x - 320) * 4 / 5;
                Box(c, left, y, left + 96, y + 120, {210, 190, 150, 255});
            }
        return c;
    });
    const struct {
        const char* path;
        int number;
    } events[] = {{"adv/event/07/07_329_56.bmp", 56}, {"adv/event/07/07_329_58.bmp", 58},
                  {"adv/event/06/06_203_55.bmp", 55}, {"adv/event/06/06_203_56.bmp", 56},
                  {"adv/event/06/06_203_57.bmp", 57}, {"adv/event/06/06_203_58.bmp", 58},
                  {"adv/event/25/25_063_85.bmp", 85}, {"adv/event/25/25_063_86.bmp", 86},
                  {"adv/event/25/25_063_87.bmp", 87}, {"adv/event/25/25_063_88.bmp", 88}};
    for (const auto& ev : events) {
        const int k = ev.number;
        add(ev.path, [k] {
            return ScenePicture(512, 480, CellColour(k), CellColour(k + 5), k);
        });
    }
}

}  // namespace demo
