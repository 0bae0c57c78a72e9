#pragma once
// One scene through CRenderDevice, drawn the same way on every driver and
// read back as B, G, R bytes: coloured and textured quads (1:1 texels at
// texel centres, clamp addressing), a blended rectangle, a sprite and text.
// It keeps to what both drivers compute alike: blend operation 0 only, no
// alpha test, no depth, no culling, no lighting.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelText.h"
#include "QelSDK/Graphic/ImageFile/QelImageFileFactory.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelSpriteFile.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"
#include "QelTestSupport.h"

namespace softtest {

using namespace QelSDK;

// The texel the scene's texture holds at (x, y).
inline std::uint32_t SceneTexel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 4) | (y * 4) << 8 | ((x ^ y) * 4) << 16);
}

// A 16 x 16 24-bit BMP of a colour ramp: the sprite's picture.
inline std::string SpritePicture() {
    std::string out;
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const std::uint32_t pixels = 16 * 16 * 3;
    out += "BM";
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(16, 4);
    put(16, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            put(static_cast<std::uint32_t>(0x402000 | x * 16 | y << 12), 3);
    return out;
}

struct SceneResult {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr;  // width x height x 3, rows top-down
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &bgr[(static_cast<std::size_t>(y) * width + x) * 3];
        return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    }
};

// Draws the scene on a created device and reads the back buffer back. The
// current folder must be a scratch folder (the sprite's picture is written
// there).
inline SceneResult DrawScene(CRenderDevice& device, const qeltest::ScratchDir& dir) {
    SetImageFileFactory(std::make_shared<CImageFileFactory>());
    dir.WriteFile("sprite.bmp", SpritePicture());

    CTextuerTemporary texture;
    texture.Create(64, 64, PF_X8R8G8B8);
    if (std::shared_ptr<ISurfaceBuffer> level = texture.GetTextuerBuffer()->GetSurface(0)) {
        std::shared_ptr<ISurfaceBufferInfo> info;
        CSurfaceBufferLock lock(level.get(), info);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t word = SceneTexel(x, y);
                std::memcpy(info->GetLine(static_cast<std::uint32_t>(y)) + 4 * x, &word, 4);
            }
    }
    SPRITEFILE sprite;
    sprite.image.Load("sprite.bmp");
    const float w = 16.0f / static_cast<float>(sprite.image.GetTextuerBuffer()
                                                   ? sprite.image.GetTextuerBuffer()->GetWidth()
                                                   : 16);
    const std::uint32_t white = 0xFFFFFFFFu;
    SPRITEVERTEXLIST quad = {{0, 0, 0, white, 0, 0},    {16, 0, 0, white, w, 0},
                             {0, -16, 0, white, 0, w},  {16, 0, 0, white, w, 0},
                             {16, -16, 0, white, w, w}, {0, -16, 0, white, 0, w}};
    const SPRITEFRAME frame{&sprite, &quad};

    device.RenderBegin();
    const COLOR32 black(0, 0, 0, 0);
    device.GetDriver()->ClearTarget(&black, nullptr, 0);
    const COLOR32 green(10, 200, 100, 255);
    device.DrawRect({20, 20}, {40, 30}, green, green, green, green);
    device.DrawTexture({100, 20}, texture, RECT{0, 0, 64, 64}, {0, 0}, 255);
    const COLOR32 veil(200, 40, 60, 128);
    device.DrawRect({130, 50}, {80, 20}, veil, veil, veil, veil);
    device.DrawSprite2D({200, 100}, frame, 255);
    std::shared_ptr<IFont> font = device.GetFont(0, 16, 16);
    device.DrawText({20, 200}, font, COLOR32(255, 255, 255, 255), SJIS("Morvane あ"), -1, 0);
    device.RenderEnd();

    SceneResult out;
    // A driver may hand out a new surface object each time: keep this one.
    const std::shared_ptr<ISurfaceBuffer> target =
        device.GetDriver()->GetBackBuffer()->GetSurface(0);
    std::shared_ptr<ISurfaceBufferInfo> info;
    CSurfaceBufferLock lock(target.get(), info);
    if (!info) return out;
    out.width = info->GetWidth();
    out.height = info->GetHeight();
    out.bgr.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = info->GetLine(static_cast<std::uint32_t>(y));
        for (int x = 0; x < out.width; ++x) {
            std::memcpy(&out.bgr[(static_cast<std::size_t>(y) * out.width + x) * 3], row + 4 * x,
                        3);
        }
    }
    SetImageFileFactory(nullptr);
    return out;
}

}  // namespace softtest
