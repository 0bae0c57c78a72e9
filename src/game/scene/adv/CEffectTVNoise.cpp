/*
 * Redraws a picture row by row, each pixel row moved sideways by its own random shift and wrapped
 * around at the edge. SetUp sizes vertices_ and Build fills it by index, so the sizing has to come
 * first. Update advances the shake width and calls Build for fresh shifts; Draw just submits what
 * the last Build left.
 */
#include "scene/adv/CEffectTVNoise.h"

#include <cstdlib>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelRandom.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

int CEffectTVNoise::SetUp(int width, int height) {
    Release();
    texture_.CreateRenderTarget(width, height, PF_R8G8B8);
    width_ = std::max(width, 0);
    rows_ = std::max(height, 0);
    vertices_.assign(static_cast<size_t>(rows_) * 12,
                     VERTEX_XYZRHW_DIFFUSE_TEX1{0, 0, 0, 1.0f, 0xFFFFFFFFu, 0, 0});
    shake_ = CLinearValue<int>{0, 0, 0, 0};
    Build();
    return 0;
}

void CEffectTVNoise::SetShake(int width, int frames) {
    if (width < 0) {
        AssertReport(QEL_HERE, true, SJIS("ぶれ幅は０以上を指定してください %d"), width);
        return;
    }
    shake_.SetTarget(width, frames);
    // Rebuilding here picks new random shifts at once, without waiting for the next Update.
    Build();
}

void CEffectTVNoise::Update() {
    shake_.Step();
    Build();
}

void CEffectTVNoise::Release() {
    vertices_.clear();
    shifts_.clear();
    texture_.Release();
}

void CEffectTVNoise::Build() {
    ITextuerBuffer* t = texture_.GetTextuerBuffer().get();
    const float W = t ? static_cast<float>(t->GetWidth()) : static_cast<float>(width_);
    const float H = t ? static_cast<float>(t->GetHeight()) : static_cast<float>(rows_);
    if (W <= 0 || H <= 0) return;
    const int w = std::abs(shake_.GetValue());
    const float width = static_cast<float>(width_);
    // The picture's right edge in texture coordinates, below 1 when the texture is wider than the
    // picture.
    const float d = width / W;
    shifts_.assign(static_cast<size_t>(rows_), 0);
    for (int i = 0; i < rows_; ++i) {
        const int r = RandRange(-w, w);
        shifts_[static_cast<size_t>(i)] = r;
        const float rf = static_cast<float>(r);
        const float y0 = i - 0.5f, y1 = i + 0.5f;
        const float v0 = i / H, v1 = (i + 1) / H;
        VERTEX_XYZRHW_DIFFUSE_TEX1* v = &vertices_[static_cast<size_t>(i) * 12];
        auto quad = [&](VERTEX_XYZRHW_DIFFUSE_TEX1* q, float x0, float x1, float u0, float u1) {
            const VERTEX_XYZRHW_DIFFUSE_TEX1 tl{x0, y0, 0, 1, 0xFFFFFFFFu, u0, v0},
                tr{x1, y0, 0, 1, 0xFFFFFFFFu, u1, v0}, bl{x0, y1, 0, 1, 0xFFFFFFFFu, u0, v1},
                br{x1, y1, 0, 1, 0xFFFFFFFFu, u1, v1};
            q[0] = tl;
            q[1] = tr;
            q[2] = bl;
            q[3] = tr;
            q[4] = br;
            q[5] = bl;
        };
        // One quad shows the shifted row and the other the part that wraps. With width 640 and r =
        // 5, columns 635 to 640 fill x 0 to 5 and the rest starts at 5; with r = -5, columns 0 to
        // 5 fill the gap at the right.
        if (r >= 0) {
            quad(v, -0.5f, rf - 0.5f, (width - rf) / W, d);
            quad(v + 6, rf - 0.5f, width + rf - 0.5f, 0.0f, d);
        } else {
            quad(v, rf - 0.5f, width + rf - 0.5f, 0.0f, d);
            quad(v + 6, width + rf - 0.5f, width - 0.5f, 0.0f, -rf / W);
        }
    }
}

void CEffectTVNoise::Draw(CRenderDevice& device) {
    if (vertices_.empty() || !device.IsDeviceReady() || !texture_.HasTextuerBuffer()) return;
    IVideoCardDriver& d = *device.GetDriver();
    d.SetTextuer(0, texture_.GetTextuerBuffer().get());
    d.SetFVF(FVF_XYZRHW_DIFFUSE_TEX1);
    // Two quads of two triangles for each row.
    d.DrawPrimitiveUP(vertices_.data(), PRIMITIVETYPE_TRIANGLELIST, rows_ * 4,
                      sizeof(vertices_[0]));
}
