// Effect 010.
#include "CLayerDrawEffect010.h"

#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;

namespace {

// Fades eight strips in and out with independent timing. Init copies the constant rows into live
// strips and gives each a random tilt; Update runs each strip's current fade and takes the next
// length from its rhythm list; Draw turns the fade value into the strip's alpha. The closing 0 of
// a list is what stops the index, so a list without it would be read past its end.
constexpr int kRhythm0[] = {50, 42, 50, 50, 50, 84, 50, 38, 50, 24, 50, 0};
constexpr int kRhythm1[] = {42, 50, 42, 50, 48, 50, 64, 50, 38, 50, 34, 50, 0};
constexpr int kRhythm2[] = {42, 50, 42, 52, 48, 44, 84, 50, 38, 50, 34, 50, 0};
constexpr int kRhythm3[] = {34, 50, 42, 50, 48, 50, 84, 50, 40, 48, 34, 50, 0};
constexpr int kRhythm4[] = {8, 50, 42, 50, 48, 50, 84, 50, 38, 50, 34, 50, 0};
constexpr int kRhythm5[] = {52, 50, 42, 40, 48, 50, 84, 50, 38, 50, 34, 50, 0};
constexpr int kRhythm6[] = {102, 50, 42, 50, 48, 50, 84, 50, 38, 50, 34, 0};
constexpr int kRhythm7[] = {34, 50, 42, 50, 48, 50, 84, 50, 38, 40, 34, 52, 0};

struct StripRow {
    int x, y, z;
    float scaleX, scaleY;
    int cellKind;
    const int* rhythm;
};
constexpr StripRow kStrips[8] = {
    {700, 360, 0, 2.5f, 3.0f, 0, kRhythm0}, {600, 360, 0, 3.5f, 2.0f, 0, kRhythm1},
    {600, 510, 0, 2.5f, 2.0f, 0, kRhythm2}, {600, 400, 0, 2.5f, 2.0f, 1, kRhythm3},
    {620, 460, 0, 6.0f, 1.0f, 1, kRhythm4}, {660, 350, 0, 2.0f, 2.0f, 2, kRhythm5},
    {660, 260, 0, 2.8f, 2.0f, 2, kRhythm6}, {680, 160, 0, 2.0f, 2.0f, 2, kRhythm7},
};
// Three 256 by 25 bands stacked in one picture, chosen by cellKind. The origin {128, 12} in Draw
// is about the middle of a band, so strips turn and scale around their centre.
constexpr RECT kCells[3] = {{0, 0, 256, 25}, {0, 25, 256, 50}, {0, 50, 256, 75}};

}  // namespace

void CLayerDrawEffect010::Init() {
    texture_.Load("adv\\effect\\010\\parts01.png");
    for (int i = 0; i < 8; ++i) {
        const StripRow& r = kStrips[i];
        Strip& s = strips_[i];
        // Each strip starts in state 2, at index 0 of its list, fading in from 0 over the first
        // entry.
        s = {r.x, r.y, r.z, r.scaleX, r.scaleY, r.cellKind, 2, r.rhythm, 0,
             {0, 255, r.rhythm[0], 0}, 0.0f};
        s.tilt = static_cast<float>(RandRange(-10, 10)) * 0.017453292f;
    }
}

void CLayerDrawEffect010::Update() {
    for (Strip& s : strips_) {
        // A fade counts up to its full length before the list moves on, so one of 50 frames takes
        // 50 updates and the 51st starts the next.
        if (s.fade.frames != 0 && s.fade.elapsed < s.fade.frames) {
            ++s.fade.elapsed;
            continue;
        }
        ++s.index;
        // Entries after the first are stretched by half: 42 gives 63 frames and 50 gives 75. The
        // first entry is used as it stands, both here on a restart and in Init.
        const int d = 3 * s.rhythm[s.index] / 2;
        if (d == 0) {
            s.index = 0;
            s.state = 2;
            s.fade = {0, 255, s.rhythm[0], 0};
        } else if (s.state == 2) {
            s.state = 1;
            s.fade = {255, 0, d, 0};
        } else {
            s.state = 2;
            s.fade = {0, 255, d, 0};
        }
    }
}

void CLayerDrawEffect010::Draw(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    if (!texture_.IsLoaded() || !texture_.HasTextuerBuffer() || !driver) return;
    device.SetBlendMode(1);
    for (const Strip& s : strips_) {
        D3DXMATRIX m;
        // SetWorldMatrix starts afresh for each strip and the later calls multiply onto it. Keep
        // the order: the Z rotation and the uneven scale give a different shape when swapped.
        D3DXMatrixTranslation(&m, static_cast<float>(s.x), static_cast<float>(s.y - 250),
                              static_cast<float>(s.z));
        driver->SetWorldMatrix(0, &m);
        D3DXMatrixRotationX(&m, -0.34906587f);
        driver->MultiplyWorldMatrix(0, &m);
        // The random tilt is added to a fixed 15 degrees, so strips lean between 5 and 25 degrees.
        D3DXMatrixRotationZ(&m, s.tilt + 0.2617994f);
        driver->MultiplyWorldMatrix(0, &m);
        D3DXMatrixScaling(&m, s.scaleX, s.scaleY, 1.0f);
        driver->MultiplyWorldMatrix(0, &m);
        const COLOR32 c = COLOR32::White(s.fade.GetValue());
        const int kind = s.cellKind >= 0 && s.cellKind <= 2 ? s.cellKind : 0;
        device.DrawTextureQuad(texture_.GetTextuerBuffer().get(), kCells[kind], {128, 12, 0}, c, c,
                               c, c);
    }
    device.SetBlendMode(0);
}
