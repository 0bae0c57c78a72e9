// Effect 007.
#include "CLayerDrawEffect007.h"

#include <cmath>

#include "LayerEffectTail.h"
#include "QelSDK/Graphic/QelVideoCardDriver.h"
#include "scene/adv/CADVCamera.h"

using namespace QelSDK;

namespace {

// A ribbon of paired edge points is built once and then drawn with a moving window on the tail
// picture. Init loads the picture and calls BuildRibbon, which fills the vertices, the placement
// and the cell timer; shapes 0 to 2 are arcs around the origin, 3 and 4 are paths through key
// points. Update only advances the timer. Draw turns the timer into picture rows, writes them into
// the stored vertices and sends the strip.
constexpr float kDegree = 0.017453292f;

struct ArcShape {
    float fromDegrees, toDegrees;
    float rotX, rotY, rotZ;  // radians
    D3DXVECTOR3 position;
    float scale;
};
constexpr ArcShape kArcs[3] = {
    {110, 220, 0.453786f, 0, 0.2268928f, {802.5f, 379, 0}, 369.1f},
    {30, -80, -0.418879f, 0, 0.05235988f, {162, 358, 0}, 399.1f},
    {100, 260, -0.20944f, 0.244346f, 0, {474.5f, 275.5f, 0}, 229},
};

constexpr CATMULLROMKEY kPaths[2][5] = {
    {{576, 470, 229, 0}, {454.5f, 373, -105, 5}, {447, 398.5f, -200, 10}, {360, 283, -349, 15},
     {306, 225, -414, 20}},
    {{523.5f, 362.5f, 388.5f, 0}, {320, 204, -105, 5}, {280.5f, 174.5f, -200, 10},
     {285.5f, 214.5f, -349, 15}, {328, 253.5f, -414, 20}},
};

VERTEX_XYZ_DIFFUSE_TEX1 Vertex(D3DXVECTOR3 p, float u) {
    return {p.x, p.y, p.z, LayerEffect::WhiteArgb(255), u, 0.0f};
}

}  // namespace

void CLayerDrawEffect007::Init(int shape, int frames) {
    tail_.Load(LayerEffect::kTailPicture);
    BuildRibbon(shape, frames);
}

void CLayerDrawEffect007::BuildRibbon(int shape, int frames) {
    ribbon_.clear();
    // The ribbon is already empty at this point, so a shape out of range leaves Draw with too few
    // vertices and it returns early.
    if (shape < 0 || shape > 4) return;
    // The end value 13 is not drawn, because Draw stops once elapsed reaches frames. Cells 0 to 12
    // share the time: with 26 frames each gets two.
    cellTimer_ = {0, 13, frames, 0};
    if (shape <= 2) {
        const ArcShape& s = kArcs[shape];
        // This is -35 degrees in radians, the tilt of shape 2 in the x-y plane.
        const double t = -0.6108652551968893;
        // 61 steps of two points make 122 vertices. At i = 30 shape 0 is at 165 degrees with u at
        // 0.5.
        for (int i = 0; i <= 60; ++i) {
            const float u = CLinearValue<float>{1.0f, 0.0f, 60, i}.GetValue();
            const float a = CLinearValue<float>{s.fromDegrees, s.toDegrees, 60, i}.GetValue() *
                            kDegree;
            const float c = std::cos(a), sn = std::sin(a);
            D3DXVECTOR3 A, B;
            if (shape == 0) {
                // The edges are 0.3 apart in x, about 111 units once scaled by 369.1.
                A = {1.5f * c - 0.3f, sn, sn};
                B = {1.5f * c, sn, sn};
            } else if (shape == 1) {
                A = {c, 0, sn};
                // The outer edge is the same arc 1.1 times as far from the centre.
                B = {1.1f * c, 0, 1.1f * sn};
            } else {
                A = {static_cast<float>(c * std::cos(t)), static_cast<float>(c * std::sin(t)),
                     2 * sn};
                B = {A.x + 0.06f, A.y, A.z};
            }
            ribbon_.push_back(Vertex(A, u));
            ribbon_.push_back(Vertex(B, u));
        }
        rotX_ = s.rotX, rotY_ = s.rotY, rotZ_ = s.rotZ;
        position_ = s.position;
        scale_ = s.scale;
        return;
    }
    const CATMULLROMKEY* keys = kPaths[shape - 3];
    for (int t = 0; t <= 19; ++t)
        for (int j = 0; j <= 4; ++j) {
            // tau goes from 0 to 19.8 in steps of 0.2, inside the key times 0 to 20. That makes
            // 100 pairs, and u falls from 1 to 0.01.
            const float tau = static_cast<float>(t) + 0.2f * static_cast<float>(j);
            const D3DXVECTOR3 p = EvalCatmullRomPath(tau, keys, 5);
            const float u = 1.0f - 0.05f * tau;
            ribbon_.push_back(Vertex(p, u));
            ribbon_.push_back(Vertex({p.x + 10, p.y, p.z}, u));
        }
    // The path points are already in their final places, so the placement is set to change
    // nothing.
    rotX_ = rotY_ = rotZ_ = 0;
    position_ = {0, 0, 0};
    scale_ = 1;
}

void CLayerDrawEffect007::Update() { ++cellTimer_.elapsed; }

void CLayerDrawEffect007::Draw(CRenderDevice& device) {
    // Tested before GetValue, so the timer is read only with a positive number of frames.
    if (cellTimer_.frames <= 0 || cellTimer_.elapsed >= cellTimer_.frames) return;
    if (ribbon_.size() < 4 || !tail_.IsLoaded() || tail_.GetHeight() <= 0) return;
    const std::shared_ptr<IVideoCardDriver>& driver = device.GetDriver();
    if (!driver || !device.IsDeviceReady()) return;
    const int c = cellTimer_.GetValue();
    const float H = static_cast<float>(tail_.GetHeight());
    // Each cell is 25 rows further down the picture. The even vertices get its top row and the odd
    // ones its bottom row, anew at each Draw because the cell changes.
    const float top = static_cast<float>(c * 25 + LayerEffect::kTailRows007.first) / H;
    const float bottom = static_cast<float>(c * 25 + LayerEffect::kTailRows007.last) / H;
    for (std::size_t i = 0; i + 1 < ribbon_.size(); i += 2) {
        ribbon_[i].v = top;
        ribbon_[i + 1].v = bottom;
    }
    D3DXMATRIX m;
    driver->SetTextuer(0, tail_.GetTextuerBuffer().get());
    driver->SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    // The arcs are built at about unit size around the origin and need this placement. Each later
    // call multiplies onto the matrix before it, so the order of the five matrices matters.
    D3DXMatrixTranslation(&m, position_.x, position_.y, position_.z);
    driver->SetWorldMatrix(0, &m);
    D3DXMatrixScaling(&m, scale_, scale_, scale_);
    driver->MultiplyWorldMatrix(0, &m);
    D3DXMatrixRotationZ(&m, rotZ_);
    driver->MultiplyWorldMatrix(0, &m);
    D3DXMatrixRotationY(&m, rotY_);
    driver->MultiplyWorldMatrix(0, &m);
    D3DXMatrixRotationX(&m, rotX_);
    driver->MultiplyWorldMatrix(0, &m);
    // A strip has two triangles fewer than vertices: 120 for an arc, 198 for a path.
    driver->DrawPrimitiveUP(ribbon_.data(), PRIMITIVETYPE_TRIANGLESTRIP,
                            static_cast<int>(ribbon_.size()) - 2,
                            static_cast<int>(sizeof(VERTEX_XYZ_DIFFUSE_TEX1)));
}
