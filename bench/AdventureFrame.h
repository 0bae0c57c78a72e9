#pragma once
// The typical adventure frame the driver benchmarks draw: a 640 x 480
// background, two blended 400 x 480 stand pictures, a blended message window
// and 80 blended glyph quads from one atlas.

#include <cstdint>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"

namespace bench {

constexpr int kGlyphs = 80;

struct Picture {
    int width, height;
    std::uint32_t color;
    std::uint8_t alpha;
};
// Background, two stands, the message window, and one glyph atlas.
inline constexpr Picture kPictures[] = {{640, 480, 0xFF406080, 255},
                                        {400, 480, 0xC0C08040, 255},
                                        {400, 480, 0xC04080C0, 255},
                                        {600, 120, 0x80000000, 200},
                                        {480, 24, 0xFFFFFFFF, 255}};

// A picture's colour with a faint pattern, so no driver can take it as flat.
inline void FillTexture(QelSDK::CTextuerTemporary& t, std::uint32_t color) {
    auto surface = t.GetTextuerBuffer()->GetSurface(0);
    std::shared_ptr<QelSDK::ISurfaceBufferInfo> info;
    if (!surface || surface->Lock(info) != 0) return;
    for (int y = 0; y < info->GetHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(info->GetLine(static_cast<std::uint32_t>(y)));
        for (int x = 0; x < info->GetWidth(); ++x)
            row[x] = color ^ static_cast<std::uint32_t>((x ^ y) & 0x0F);
    }
    surface->Unlock();
}

// Where each picture goes on the screen.
struct Placement {
    int picture;
    float x, y;
    QelSDK::RECT source;
};

inline std::vector<Placement> FramePlacements() {
    std::vector<Placement> p = {{0, 0, 0, {0, 0, 640, 480}},
                                {1, 20, 0, {0, 0, 400, 480}},
                                {2, 220, 0, {0, 0, 400, 480}},
                                {3, 20, 350, {0, 0, 600, 120}}};
    for (int i = 0; i < kGlyphs; ++i)
        p.push_back({4,
                     40.0f + (i % 24) * 24.0f,
                     370.0f + (i / 24) * 26.0f,
                     {(i % 20) * 24, 0, (i % 20) * 24 + 24, 24}});
    return p;
}

}  // namespace bench
