// Effect 019.
#include "CLayerDrawEffect019.h"

#include "LayerEffectKeys.h"

using namespace QelSDK;
using LayerEffect::SetKeys;

// Plays eight alpha tracks side by side: six light up cells of one sheet and two drive full-screen
// flashes. Init fills the key lists, Update steps all the tracks, and Draw reads their values in a
// fixed paint order, skipping any that are 0.
void CLayerDrawEffect019::Init() {
    panels_.Load("adv\\effect\\019\\parts01.png");
    frame_ = 0;
    SetKeys(tracks_[0], {{0, 24}, {255, 8}, {0, 18}});
    SetKeys(tracks_[1], {{0, 20}, {255, 2}, {0, 4}});
    SetKeys(tracks_[2], {{0, 28}, {255, 4}, {0, 6}});
    SetKeys(tracks_[3], {{0, 24}, {255, 4}, {0, 4}});
    SetKeys(tracks_[4], {{0, 24}, {255, 4}, {0, 2}});
    SetKeys(tracks_[5], {{0, 18}, {255, 4}, {255, 2}, {0, 2}});
    SetKeys(tracks_[6], {{0, 20}, {255, 4}, {0, 8}});
    // This list ends on 255, which leaves the screen white. Its counts add up to 0 + 10 + 32 + 8 =
    // 50, the same as track 0's 24 + 8 + 18.
    SetKeys(tracks_[7], {{255, 0}, {0, 10}, {0, 32}, {255, 8}});
}

void CLayerDrawEffect019::Update() {
    for (CByteKeyTrack& t : tracks_) t.Step();
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect019::Draw(CRenderDevice& device) {
    const D3DXVECTOR3 centre{320, 240, 0}, origin{80, 60, 0};
    const bool loaded = panels_.IsLoaded();
    auto cell = [&](int track, const RECT& r) {
        const std::uint8_t a = tracks_[track].GetValue();
        if (loaded && a != 0) device.DrawTexture3DScale(centre, panels_, r, {4.01f, 4.01f}, origin, a);
    };
    device.SetBlendMode(1);
    cell(0, {0, 0, 160, 120});
    cell(1, {170, 0, 330, 120});
    // Drawn outside the helper because it also turns, by -25 degrees. It shares its cell with
    // track 3, which shows it upright at 4.01.
    if (const std::uint8_t a = tracks_[2].GetValue(); loaded && a != 0)
        device.DrawTexture3DRotateScale(centre, panels_, {340, 0, 500, 120}, {7.72f, 7.72f},
                                        -0.43633232f, {0, 0, 1}, origin, a);
    cell(3, {340, 0, 500, 120});
    cell(4, {0, 130, 160, 250});
    cell(5, {170, 130, 330, 250});
    device.SetBlendMode(0);
    // The flashes need no picture, so they still run when the sheet failed to load.
    for (int t : {6, 7})
        if (const std::uint8_t a = tracks_[t].GetValue(); a != 0) LayerEffect::DrawFlash(device, a);
}
