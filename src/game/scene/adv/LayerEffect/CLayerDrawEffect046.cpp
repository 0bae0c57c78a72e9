// Effect 046.
#include "CLayerDrawEffect046.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"

using namespace QelSDK;
using LayerEffect::Running;

namespace {

struct BeamRow {
    D3DXVECTOR3 position;
    float angle;
    int start;
};
// Row i of the three tables describes one shot: the flash starts 6 frames after the beam and the
// sparks 8 frames after it. Beam 2 starts at 17, its flash at 23, its sparks at 25. A changed beam
// start needs the other two moved with it.
const BeamRow kBeams[5] = {
    {{320, 240, 0}, 0.29670599f, 0}, {{190, 240, 0}, 2.0071287f, 6},
    {{500, 240, 0}, 1.1170107f, 17}, {{440, 240, 0}, -0.69813174f, 28},
    {{320, 200, 0}, 2.9321532f, 38},
};
struct SparkRow {
    int start;
    D3DXVECTOR3 position;
    float angle;
};
const SparkRow kSparks[5] = {
    {8, {660, 350, 0}, 0.2618f},   {14, {67, 490, 0}, 1.98968f},  {25, {620, 500, 0}, 1.02974f},
    {36, {660, 56, 0}, -0.73304f}, {46, {-20, 277, 0}, 2.93215f},
};
struct FlashRow {
    int start;
    D3DXVECTOR3 position;
};
const FlashRow kFlashes[5] = {
    {6, {700, 340, 0}}, {12, {67, 500, 0}},  {23, {620, 500, 0}},
    {34, {660, 56, 0}}, {44, {-20, 277, 0}},
};
// Indexed by the spark channel's value minus 4, so the ten cells stand for values 4 to 13.
const RECT kSparkCells[10] = {
    {1, 192, 128, 224},   {1, 224, 128, 256},   {129, 0, 255, 32},    {129, 32, 255, 64},
    {129, 64, 255, 96},   {129, 96, 255, 128},  {129, 128, 255, 160}, {129, 160, 255, 192},
    {129, 192, 255, 224}, {129, 224, 255, 256},
};

}  // namespace

int CLayerDrawEffect046::Init() {
    parts_.Load("adv\\effect\\046\\Parts01.png");
    glow_.Load(SJIS("adv\\effect\\汎用黄グラデ.png"));
    for (int i = 0; i < 5; ++i) {
        Beam& b = beams_[i];
        b.picture.Load("adv\\effect\\046\\Parts01.png");
        // The head quad is 480.896 long, so at -880.896 its front edge lies at -400, the fixed
        // back end of the trail. Ten frames later its rear edge is at 400, half the diagonal of a
        // 640 by 480 screen.
        b.head = {-880.896f, 400, 10, 0};
        b.fade = {255, 0, 15, 0};
        b.position = kBeams[i].position;
        b.angle = kBeams[i].angle;
        b.start = kBeams[i].start;
        // Ten values in 20 frames give two frames per cell; the end value 14 has no cell.
        sparks_[i] = {4, 14, 20, 0};
        flashes_[i] = {168, 0, 6, 0};
    }
    frame_ = 0;
    return 0;
}

// A beam runs in two stages: the fade stands still until the head has finished its 10 frames, then
// takes 15 of its own. Sparks and flashes go by the shared counter and do not wait for the beam.
// The counter moves last, so the tests here use the value that was just drawn.
void CLayerDrawEffect046::Update() {
    const int c = frame_;
    for (Beam& b : beams_) {
        if (c < b.start) continue;
        if (Running(b.head))
            b.head.Step();
        else
            b.fade.Step();
    }
    for (int i = 0; i < 5; ++i) {
        if (c >= kSparks[i].start) sparks_[i].Step();
        if (c >= kFlashes[i].start) flashes_[i].Step();
    }
    LayerEffect::CountFrame(frame_);
}

// Builds two quads along the x axis around the origin, then turns and moves them into place. The
// head quad keeps full alpha and travels with m; the trail quad reaches from -400 to just behind
// the head's front and takes the fade's alpha. The driver and device are checked first because
// this bypasses the device's own picture drawing.
void CLayerDrawEffect046::DrawBeam(CRenderDevice& device, const Beam& b) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    // The texture coordinates divide by the texture's size: without the
    // picture no beam is built.
    if (!d || !device.IsDeviceReady()) return;
    LayerEffect::TextureExtent extent;
    if (!LayerEffect::GetTextureExtent(b.picture, extent)) return;
    const float tw = extent.width, th = extent.height;
    const float m = b.head.GetValue();
    // Pixel positions in the picture become fractions of its size: the head uses the top 32 rows,
    // the trail rows 32 to 64, both 128 wide.
    const float ua = 128 / tw, va = 32 / th, vb = 64 / th;
    const std::uint32_t white = LayerEffect::WhiteArgb(255);
    const std::uint32_t trail = LayerEffect::WhiteArgb(b.fade.GetValue());
    // The trail ends 144.2688 short of the head's front edge. Halfway through the head's run m is
    // -240.448, which puts hx at 240.448 and tx at about 96.18.
    const float hx = m + 480.896f, tx = m + 336.6272f;
    const VERTEX_XYZ_DIFFUSE_TEX1 v[12] = {
        {m, 32, 0, white, 0, 0},         {hx, 32, 0, white, ua, 0},
        {m, -32, 0, white, 0, va},       {hx, 32, 0, white, ua, 0},
        {m, -32, 0, white, 0, va},       {hx, -32, 0, white, ua, va},
        {-400, 12.8f, 0, trail, 0, va},  {tx, 12.8f, 0, trail, ua, va},
        {-400, -12.8f, 0, trail, 0, vb}, {tx, 12.8f, 0, trail, ua, va},
        {-400, -12.8f, 0, trail, 0, vb}, {tx, -12.8f, 0, trail, ua, vb},
    };
    D3DXMATRIX half, at, turn;
    D3DXMatrixTranslation(&half, -0.5f, 0.5f, 0);
    D3DXMatrixTranslation(&at, b.position.x, b.position.y, b.position.z);
    D3DXMatrixRotationZ(&turn, b.angle);
    d->SetTextuer(0, extent.texture);
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // A matrix multiplied in later acts on the vertices earlier, so the beam turns about its own
    // origin, then moves to its position, then shifts by half a unit. With the turn before the
    // move, the position itself would swing round the screen's origin.
    d->SetWorldMatrix(0, &half);
    d->MultiplyWorldMatrix(0, &at);
    d->MultiplyWorldMatrix(0, &turn);
    // Four triangles use the 12 vertices, two triangles for each quad.
    d->DrawPrimitiveUP(v, PRIMITIVETYPE_TRIANGLELIST, 4,
                       static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}

void CLayerDrawEffect046::Draw(CRenderDevice& device) {
    device.SetBlendMode(1);
    // Testing the fade is enough for the whole life of a beam, because it cannot run out before
    // the head has finished.
    for (const Beam& b : beams_)
        if (frame_ >= b.start && Running(b.fade)) DrawBeam(device, b);
    for (int i = 0; i < 5; ++i) {
        if (frame_ < kSparks[i].start || !Running(sparks_[i]) || !parts_.IsLoaded()) continue;
        const int h = sparks_[i].GetValue();
        // Keeps h - 4 within the ten cells, also at the end value 14.
        if (h < 4 || h > 13) continue;
        device.DrawTexture3DRotateXYZ(kSparks[i].position, parts_, kSparkCells[h - 4],
                                      {1.766f, 2.438f}, 0, 0, kSparks[i].angle, {128, 16, 0}, 255);
    }
    for (int i = 0; i < 5; ++i) {
        if (frame_ < kFlashes[i].start || !Running(flashes_[i]) || !glow_.IsLoaded()) continue;
        const std::uint8_t a = flashes_[i].GetValue();
        if (a != 0)
            device.DrawTexture3DScale(kFlashes[i].position, glow_, {0, 0, 256, 256}, {8.676f, 7.9f},
                                      {128, 128, 0}, a);
    }
    device.SetBlendMode(0);
}
