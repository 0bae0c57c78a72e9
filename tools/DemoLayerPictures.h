#pragma once
// The demo game's layer pictures: backgrounds, an event picture, a round
// mask, a stand picture with its eye and mouth cells, a sprite picture and
// two 12-frame animations. Pictures whose names end in ".bmp" are written
// as 24-bit bitmaps, the others as PNG.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoPictures.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileBitmap.h"

namespace demo {

// A vertical gradient from `top` to `bottom`.
inline Canvas Gradient(int width, int height, Rgba top, Rgba bottom) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y) {
        const int t = height > 1 ? y * 255 / (height - 1) : 0;
        const Rgba row = Blend(top, bottom, t);
        for (int x = 0; x < width; ++x) c.Set(x, y, row);
    }
    return c;
}

inline void Disc(Canvas& c, float cx, float cy, float r, Rgba colour) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
            if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r)
                c.Set(x, y, colour);
}

inline void Box(Canvas& c, int left, int top, int right, int bottom, Rgba colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) c.Set(x, y, colour);
}

// Morning sky over a town's roofs.
inline Canvas DrawTownMorning() {
    Canvas c = Gradient(640, 480, {120, 170, 230, 255}, {250, 220, 180, 255});
    for (int i = 0; i < 8; ++i)
        Box(c, i * 80 + 6, 300 + (i * 37) % 60, i * 80 + 74, 480, {70, 60, 90, 255});
    return c;
}

// A plain room: wall and floor.
inline Canvas DrawRoom() {
    Canvas c = Gradient(640, 480, {200, 190, 170, 255}, {150, 130, 110, 255});
    Box(c, 0, 360, 640, 480, {110, 80, 60, 255});
    Box(c, 420, 80, 580, 260, {150, 190, 230, 255});
    return c;
}

// The event picture 90100101: a lantern at night.
inline Canvas DrawEventLantern() {
    Canvas c = Gradient(640, 480, {10, 14, 40, 255}, {40, 30, 70, 255});
    Disc(c, 320, 220, 90, {250, 200, 90, 255});
    Disc(c, 320, 220, 60, {255, 240, 180, 255});
    return c;
}

// A mask whose opacity falls from the centre outwards: dark areas (the
// edges) vanish first in a mask fade.
inline Canvas DrawRoundMask() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const float d = std::sqrt((x - 320.0f) * (x - 320.0f) + (y - 240.0f) * (y - 240.0f));
            const int v = std::clamp(255 - static_cast<int>(d * 255 / 400), 0, 255);
            const auto b = static_cast<std::uint8_t>(v);
            c.Set(x, y, {b, b, b, b});
        }
    return c;
}

// Sora's stand picture: the figure in 0-400 x 0-480 of a 512 x 512 picture,
// the eye patterns (open, half, closed) and mouth patterns (closed, half,
// open) at the right.
inline Canvas DrawStandSora() {
    Canvas c(512, 512);
    const Rgba skin{250, 220, 200, 255}, hair{60, 70, 140, 255}, dress{220, 120, 150, 255};
    Disc(c, 200, 140, 90, hair);
    Disc(c, 200, 160, 70, skin);
    Box(c, 110, 250, 290, 480, dress);
    const Rgba eye{30, 30, 60, 255};
    for (int p = 0; p < 3; ++p) {
        const int top = p * 20;
        Box(c, 400, top, 460, top + 20, skin);
        const int h = p == 0 ? 10 : p == 1 ? 5 : 1;
        Box(c, 406, top + 10 - h / 2, 420, top + 10 + (h + 1) / 2, eye);
        Box(c, 440, top + 10 - h / 2, 454, top + 10 + (h + 1) / 2, eye);
        Box(c, 400, 60 + top, 430, 80 + top, skin);
        const int m = p == 0 ? 1 : p == 1 ? 4 : 8;
        Box(c, 408, 70 + top - m / 2, 422, 70 + top + (m + 1) / 2, {180, 60, 70, 255});
    }
    // The resting cells in the figure itself.
    Box(c, 170, 130, 184, 140, eye);
    Box(c, 204, 130, 218, 140, eye);
    Box(c, 188, 190, 202, 191, {180, 60, 70, 255});
    return c;
}

// Petals for the sprite layer: four 32 x 32 frames side by side.
inline Canvas DrawPetals() {
    Canvas c(128, 32);
    for (int f = 0; f < 4; ++f)
        Disc(c, 16 + 32 * f, 16, 6 + 2 * (f % 2 ? 3 - f % 3 : f), {250, 180, 200, 255});
    return c;
}

// One frame of a 12-frame animation: a disc moving across.
inline Canvas DrawAnimationFrame(int frame, Rgba colour) {
    Canvas c = Gradient(160, 120, {20, 20, 30, 255}, {50, 40, 60, 255});
    Disc(c, 16 + frame * 12, 60, 14, colour);
    return c;
}

struct LayerPicture {
    std::string path;
    Canvas canvas;
};

// Every layer picture of the demo game (drawn when asked: some are large).
inline std::vector<LayerPicture> LayerPictures() {
    std::vector<LayerPicture> out;
    out.push_back({"adv/bg/bg0300500.png", DrawTownMorning()});
    out.push_back({"adv/bg/bg0000100.bmp", DrawRoom()});
    out.push_back({"adv/event/01/01_001_01.bmp", DrawEventLantern()});
    out.push_back({"adv/event/mask_round.png", DrawRoundMask()});
    out.push_back({"std/02sora/s02000001.png", DrawStandSora()});
    out.push_back({"adv/sprite/petal.png", DrawPetals()});
    for (int f = 0; f < 12; ++f) {
        char name[64];
        std::snprintf(name, sizeof name, "sec/anim01_%05d.bmp", f);
        out.push_back({name, DrawAnimationFrame(f, {240, 200, 80, 255})});
        std::snprintf(name, sizeof name, "sec/anim12_%05d.bmp", f);
        out.push_back({name, DrawAnimationFrame(11 - f, {120, 220, 240, 255})});
    }
    return out;
}

// Writes a picture by its extension; 0 on success.
inline int SaveLayerPicture(const LayerPicture& picture) {
    const std::string& path = picture.path;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".bmp") != 0) {
        auto png = picture.canvas.ToImage();
        return png ? png->Save(path) : 1;
    }
    auto png = picture.canvas.ToImage();
    if (!png) return 1;
    QelSDK::CImageFileBitmap bmp;
    const int w = picture.canvas.Width(), h = picture.canvas.Height();
    if (bmp.Create(w, h, QelSDK::PF_R8G8B8) != 0) return 1;
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> from, to;
    if (png->Lock(from) != 0 || !from || bmp.Lock(to) != 0 || !to) return 1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = from->GetLine(static_cast<std::uint32_t>(y));
        std::uint8_t* d = to->GetLine(static_cast<std::uint32_t>(y));
        for (int x = 0; x < w; ++x) std::memcpy(d + 3 * x, s + 4 * x, 3);
    }
    bmp.Unlock();
    png->Unlock();
    return bmp.Save(path);
}

}  // namespace demo
