/*
 * Lays parallel lines across a picture at a chosen angle and, on each draw, slides their points
 * along the lines by a sine so that the picture ripples. SetUp makes the render texture and fills
 * base_ with the resting points and vertices_ with the matching texture coordinates, index for
 * index. Draw recomputes just the screen positions from base_, so shifts do not build up from
 * frame to frame. Until SetUp has succeeded, Draw finds too few vertices and returns.
 */
#include "scene/adv/CEffectLaster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

int OutCode(const D3DXVECTOR2& p, const RECTF& r) {
    int code = 0;
    if (p.y < r.top)
        code |= 1;
    else if (p.y > r.bottom)
        code |= 2;
    if (p.x > r.right)
        code |= 4;
    else if (p.x < r.left)
        code |= 8;
    return code;
}

}  // namespace

bool ClipLineToRect(D3DXVECTOR2& p, D3DXVECTOR2& q, const RECTF& r) {
    int a = OutCode(p, r), b = OutCode(q, r);
    for (int guard = 0; guard < 8; ++guard) {
        if ((a | b) == 0) return true;
        if (a & b) return false;
        const int out = a ? a : b;
        D3DXVECTOR2 m;
        // The end being moved lies beyond an edge that the other end does not, so the divisor used
        // below cannot be 0. From (-100, 100) to (100, 300) with left at 0, p becomes (0, 200).
        const float dx = q.x - p.x, dy = q.y - p.y;
        if (out & 1) {
            m = {p.x + dx * (r.top - p.y) / dy, r.top};
        } else if (out & 2) {
            m = {p.x + dx * (r.bottom - p.y) / dy, r.bottom};
        } else if (out & 4) {
            m = {r.right, p.y + dy * (r.right - p.x) / dx};
        } else {
            m = {r.left, p.y + dy * (r.left - p.x) / dx};
        }
        if (out == a) {
            p = m;
            a = OutCode(p, r);
        } else {
            q = m;
            b = OutCode(q, r);
        }
    }
    // Rounding can leave a moved point just outside, so the loop is capped and the codes decide.
    // On false, p and q may already have been moved.
    return (a | b) == 0;
}

void CEffectLaster::Release() {
    base_.clear();
    vertices_.clear();
    texture_.Release();
}

void CEffectLaster::Add(D3DXVECTOR2 p) {
    base_.push_back(p);
    vertices_.push_back({p.x, p.y, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f});
}

void CEffectLaster::AddClipped(D3DXVECTOR2 p, D3DXVECTOR2 q) {
    const RECTF screen{0.0f, 0.0f, 640.0f, 480.0f};
    if (!ClipLineToRect(p, q, screen)) return;
    Add(p);
    Add(q);
}

int CEffectLaster::SetUp(int width, int height, int spacing, float angle) {
    AssertReport(QEL_HERE, angle < 0.0f || angle > kPi, SJIS("角度の指定は 0-180 でお願いします"));
    Release();
    if (texture_.CreateRenderTarget(width, height, PF_R8G8B8) != 0) return 1;
    // Any angle into [0, pi); pi lays the same lines as 0.
    angle = std::fmod(angle, kPi);
    if (angle < 0.0f) angle += kPi;
    // Adding pi to a tiny negative remainder can round to pi itself, and a NaN fails both
    // comparisons; either ends as 0.
    if (!(angle >= 0.0f && angle < kPi)) angle = 0.0f;
    const float s = static_cast<float>(std::max(spacing, 1));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    base_.reserve(static_cast<size_t>((width / s + height / s) * 2 + 4));
    const float t = std::tan(angle);
    const float tiny = 1e-6f;
    if (angle < tiny) {
        for (float y = 0; y <= h; y += s) {
            Add({0, y});
            Add({w, y});
        }
    } else if (std::fabs(angle - kPi / 2) < tiny) {
        for (float x = 0; x <= w; x += s) {
            Add({x, 0});
            Add({x, w});
        }
    } else if (angle < kPi / 4) {
        // This layout opens with a lone corner, adds both ends of each line from the bottom left
        // towards the top right, and closes with the opposite corner. A line that misses the clip
        // rectangle adds nothing.
        Add({0, h});
        for (float c = h - s; c >= -w; c -= s) AddClipped({0, c}, {w, c + w * t});
        Add({w, 0});
    } else if (angle < kPi / 2) {
        Add({w, 0});
        for (float x0 = w - s; x0 >= 0 || x0 + h / t >= 0; x0 -= s)
            AddClipped({x0, 0}, {x0 + h / t, h});
        Add({0, h});
    } else if (angle < 3 * kPi / 4) {
        Add({0, 0});
        for (float x0 = s; x0 < w || x0 + h / t < w; x0 += s) AddClipped({x0, 0}, {x0 + h / t, h});
        Add({w, h});
    } else {
        Add({0, h});
        for (float c = 0; c <= w + h; c += s) AddClipped({0, c}, {w, c + w * t});
        Add({w, 0});
    }
    angle_ = angle;
    width_ = width;
    height_ = height;
    ITextuerBuffer* tb = texture_.GetTextuerBuffer().get();
    const float tw = tb ? static_cast<float>(tb->GetWidth()) : w;
    const float th = tb ? static_cast<float>(tb->GetHeight()) : h;
    for (size_t i = 0; i < base_.size(); ++i) {
        vertices_[i].u = base_[i].x / tw;
        vertices_[i].v = base_[i].y / th;
    }
    return 0;
}

void CEffectLaster::Draw(int phaseDegrees, float step, float amplitude, CRenderDevice& device) {
    if (vertices_.size() < 3 || !device.IsDeviceReady() || !texture_.HasTextuerBuffer()) return;
    amplitude = std::clamp(amplitude, -kMaxAmplitude, kMaxAmplitude);
    const float a = static_cast<float>(phaseDegrees) * 0.017453292f;
    const float cx = width_ / 2.0f, cy = height_ / 2.0f;
    // Sliding can pull the picture's edges inward by up to the amplitude, so it is enlarged about
    // its centre to cover the gap. Height 480 and amplitude 40 give 480 / 400 = 1.2.
    const float zoom =
        static_cast<float>(height_) / (static_cast<float>(height_) - 2 * std::fabs(amplitude));
    const float dirX = std::cos(angle_), dirY = std::sin(angle_);
    IVideoCardDriver& d = *device.GetDriver();
    const VIEWPORT* viewport = d.GetViewport();
    const float vx = viewport ? static_cast<float>(viewport->left) : 0.0f;
    const float vy = viewport ? static_cast<float>(viewport->top) : 0.0f;
    for (size_t k = 0; k < base_.size(); ++k) {
        // Index 0 gets step 0, 1 and 2 get 1, 3 and 4 get 2, so after a lone first corner both
        // ends of a line move together.
        const float shift = amplitude * std::sin(a + static_cast<float>((k + 1) / 2) * step);
        const float px = base_[k].x + dirX * shift, py = base_[k].y + dirY * shift;
        // These vertices skip the transform stage, so the viewport origin is added by hand; the
        // half pixel lines texels up with pixels.
        vertices_[k].x = cx + (px - cx) * zoom - 0.5f + vx;
        vertices_[k].y = cy + (py - cy) * zoom - 0.5f + vy;
    }
    d.SetTextuer(0, texture_.GetTextuerBuffer().get());
    d.SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    d.DrawPrimitiveUP(vertices_.data(), PRIMITIVETYPE_TRIANGLESTRIP,
                      static_cast<int>(vertices_.size()) - 2, sizeof(vertices_[0]));
}
