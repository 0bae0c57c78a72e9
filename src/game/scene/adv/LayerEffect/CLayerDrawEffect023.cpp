// Effect 023.
#include "CLayerDrawEffect023.h"

#include "LayerEffectKeys.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "scene/adv/CADVCamera.h"

using namespace QelSDK;

namespace {

// Builds five ribbons along spline paths once, then animates them by moving their texture rows.
// Init samples each path into a triangle strip, Update counts down a trail's delay before stepping
// its animation, and Draw shows the trails whose delay has run out and whose animation has not
// ended. The vertices stay in place; Draw rewrites only their v coordinate. A path's delay is in
// updates, dx and dy are half its ribbon's width, and count says how many of the four keys are in
// use.
struct Path023 {
    int delay;
    float dx, dy;
    CATMULLROMKEY keys[4];
    int count;
};

const Path023 kPaths[] = {
    {0, 0, 20, {{-100, 450, 400, 0}, {40, 60, 0, 8}, {320, 240, -300, 12}, {380, 260, -400, 16}}, 4},
    {10, 20, 0, {{-100, 450, 400, 0}, {450, 450, 0, 2}, {320, 220, -300, 12}, {500, 280, -400, 16}}, 4},
    {20, 20, 0, {{-100, 450, 400, 0}, {320, 190, -300, 10}, {390, 320, -320, 12}, {390, 320, -330, 16}}, 4},
    {30, 0, 10, {{-100, 450, 400, 0}, {180, 280, -200, 12}, {240, 220, -300, 14}, {360, 280, -400, 16}}, 4},
    {40, 20, 0, {{-100, 450, 400, 0}, {340, 360, -133, 8}, {280, 200, -400, 16}, {}}, 3},
};

}  // namespace

void CLayerDrawEffect023::Init() {
    ribbon_.Load("adv\\effect\\kiri\\shippo.png");
    frame_ = 0;
    const std::uint32_t white = LayerEffect::WhiteArgb(255);
    for (int n = 0; n < 5; ++n) {
        const Path023& p = kPaths[n];
        Trail& t = trails_[n];
        // The last used key's time is the path's length. Indexing by count matters for the fifth
        // path, whose fourth key is an empty filler.
        const int L = static_cast<int>(p.keys[p.count - 1].time);
        t.vertices.clear();
        t.vertices.reserve(static_cast<std::size_t>(L) * 20);
        int k = 0;
        for (int i = 0; i < L; ++i)
            for (int j = 0; j < 10; ++j, ++k) {
                // Ten samples per time unit: length 16 gives times 0 to 15.9, so 160 pairs or 320
                // vertices.
                const D3DXVECTOR3 P = EvalCatmullRomPath(static_cast<float>(i) + 0.1f * j, p.keys, p.count);
                // u falls from 1 at the first pair to 1 - 159 / 160 at the last, spreading the
                // texture once along the ribbon.
                const float u = 1.0f - static_cast<float>(k) / (10.0f * L);
                t.vertices.push_back({P.x - p.dx, P.y - p.dy, P.z, white, u, 0});
                t.vertices.push_back({P.x + p.dx, P.y + p.dy, P.z, white, u, 0});
            }
        t.animation = {0, 13, 30, 0};
        t.delay = p.delay;
    }
}

void CLayerDrawEffect023::Update() {
    for (Trail& t : trails_) {
        // A delay of 10 reaches 0 in the tenth update, and the animation takes its first step in
        // the eleventh.
        if (t.delay > 0)
            --t.delay;
        else
            t.animation.Step();
    }
    LayerEffect::CountFrame(frame_);
}

void CLayerDrawEffect023::Draw(CRenderDevice& device) {
    const std::shared_ptr<IVideoCardDriver>& d = device.GetDriver();
    // The cells' rows divide by the ribbon's height: without the picture
    // nothing is built or drawn.
    if (!d || !device.IsDeviceReady() || !ribbon_.HasTextuerBuffer()) return;
    ITextuerBuffer* texture = ribbon_.GetTextuerBuffer().get();
    const float height = static_cast<float>(texture->GetHeight());
    if (height <= 0) return;
    device.SetBlendMode(1);
    d->SetTextuer(0, texture);
    d->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // Both settings are saved and put back at the end. The vertices carry no normals to light, and
    // without depth writes overlapping trails do not hide one another.
    const bool lighting = d->GetLightingEnable();
    const bool zWrite = d->GetZWriteEnable();
    d->SetLightingEnable(false);
    d->SetZWriteEnable(false);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The path points are already world positions, so no transform may be left over from earlier
    // drawing.
    d->SetWorldMatrix(0, &identity);
    for (Trail& t : trails_) {
        if (t.delay != 0 || t.animation.elapsed >= 30 || t.vertices.size() < 3) continue;
        const int h = t.animation.GetValue();
        // The ribbon image is a column of cells 25 rows apart, of which rows 4 to 21 are used: h 3
        // gives 79 to 96.
        const float top = static_cast<float>(25 * h + 4) / height;
        const float bottom = static_cast<float>(25 * h + 21) / height;
        // Init pushes each pair with the minus side first, so even vertices take the top row and
        // odd ones the bottom.
        for (std::size_t i = 0; i < t.vertices.size(); ++i) t.vertices[i].v = (i % 2 == 0) ? top : bottom;
        // A strip of n vertices makes n - 2 triangles, here 318; the size test above keeps this
        // count positive.
        d->DrawPrimitiveUP(t.vertices.data(), PRIMITIVETYPE_TRIANGLESTRIP,
                           static_cast<int>(t.vertices.size()) - 2,
                           static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
    }
    d->SetLightingEnable(lighting);
    d->SetZWriteEnable(zWrite);
    device.SetBlendMode(0);
}
