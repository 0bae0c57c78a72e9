// Effect 004.
#include "CLayerDrawEffect004.h"

#include "LayerEffectSprite.h"
#include "QelSDK/Auxiliary/QelRandom.h"

using namespace QelSDK;

namespace {

// Speed bands scroll and two sprite groups shake over a full-screen picture, without an end. Init
// loads the pictures and sets the bands and sprites to staggered starting points. Update moves the
// scroll counters, the animations and the shake, and Draw only reads them, from back to front:
// background, bands, groups.
constexpr char kSpriteFile[] = "adv\\effect\\004\\sprite.txt";
struct BandPlace {
    float y;
    RECT cell;
};
constexpr BandPlace kBands[6] = {
    {490, {0, 0, 512, 96}},  {74, {0, 96, 512, 160}},  {360, {0, 160, 512, 256}},
    {186, {0, 0, 512, 96}},  {430, {0, 96, 512, 160}}, {333, {0, 160, 512, 256}},
};
// All bands advance together from different steps of a 6-frame run, so no two share an x; band 0
// starts at 640 - 3 * 192 = 64.
constexpr int kFirstCounts[6] = {3, 4, 5, 0, 1, 2};
constexpr D3DXVECTOR3 kGroupBase[2] = {{510, 280, 0}, {430, 170, 0}};

}  // namespace

void CLayerDrawEffect004::Init() {
    lines_.Load("adv\\effect\\004\\parts01.png");
    background_.Load("adv\\effect\\004\\parts02.png");
    for (Group& g : groups_) {
        LayerEffect::LoadSprite(g.main, kSpriteFile, 0);
        for (CSprite& s : g.sub) LayerEffect::LoadSprite(s, kSpriteFile, 1);
        // The three run out of step.
        LayerEffect::StepFrame(g.sub[1], 6);
        LayerEffect::StepFrame(g.sub[2], 11);
        g.shake = {};
    }
    for (int i = 0; i < 6; ++i) bands_[i] = {{640.0f, -512.0f, 6, kFirstCounts[i]}, 0};
}

void CLayerDrawEffect004::Update() {
    for (Band& b : bands_) {
        // The wrap comes before the end value is drawn: x goes 640, 448, 256, 64, -128, -320 and
        // back to 640, so -512 is not shown.
        if (++b.scroll.elapsed >= b.scroll.frames) {
            b.scroll.elapsed = 0;
            ++b.cycles;
        }
    }
    for (Group& g : groups_) {
        LayerEffect::NextFrame(g.main);
        for (CSprite& s : g.sub) LayerEffect::NextFrame(s);
        // RandRange leaves out its upper end, so offsets are -7 to 6. They replace the old ones
        // and do not add up, which keeps the group near its base.
        float x = static_cast<float>(RandRange(-7, 7));
        float y = static_cast<float>(RandRange(-7, 7));
        g.shake = {x, y, 0.0f};
    }
}

void CLayerDrawEffect004::Draw(CRenderDevice& device) {
    if (background_.IsLoaded()) {
        const int w = background_.GetWidth(), h = background_.GetHeight();
        // y runs upwards here, so the picture hangs from the top edge at 480. The scale stretches
        // a picture of another size to 640 by 480.
        device.DrawTexture3DScale({0, 480, 0}, background_, RECT{0, 0, w, h},
                                  {640.0f / static_cast<float>(w), 480.0f / static_cast<float>(h)},
                                  {0, 0, 0}, 255);
    }
    if (lines_.IsLoaded())
        for (int i = 0; i < 6; ++i)
            device.DrawTexture3DScale({bands_[i].scroll.GetValue(), kBands[i].y, 0}, lines_,
                                      kBands[i].cell, {2, 2}, {0, 0, 0}, 255);
    for (int g = 0; g < 2; ++g) {
        const Group& group = groups_[g];
        // The main sprite and its three sub sprites share this shaken point, so the group moves as
        // one.
        const D3DXVECTOR3 p{kGroupBase[g].x + group.shake.x, kGroupBase[g].y + group.shake.y,
                            kGroupBase[g].z + group.shake.z};
        LayerEffect::DrawSpriteScale(device, p, group.main, {6.5f, 1.8f}, 255);
        for (const CSprite& s : group.sub)
            LayerEffect::DrawSpriteScale(device, {p.x - 120, p.y + 3, p.z}, s, {16, 1}, 255);
    }
}
