/*
 * Simulates ripples on a grid of heights and draws the picture as a mesh bent by them. SetUp
 * builds the flat mesh, one index strip for each pair of neighbouring rows, and two zeroed height
 * buffers. Disturb adds to one height in current_, Step works out the next state and swaps the
 * buffers, and Draw copies current_ into the z of the vertices. An empty current_ marks the effect
 * as not set up, and the methods that use heights check for it first.
 */
#include "scene/adv/CEffectWave.h"

#include <cmath>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Auxiliary/QelText.h"

using namespace QelSDK;

int CEffectWave::SetUp(int width, int height, float speed) {
    Release();
    texture_.CreateRenderTarget(width, height, PF_R8G8B8);
    speed_ = speed;
    ITextuerBuffer* t = texture_.GetTextuerBuffer().get();
    const float tw = t ? static_cast<float>(t->GetWidth()) : static_cast<float>(width);
    const float th = t ? static_cast<float>(t->GetHeight()) : static_cast<float>(height);
    // Grid points lie 20 pixels apart, so 33 by 25 points span 640 by 480. Row numbers grow
    // downwards while y grows upwards, hence the minus sign.
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            vertices_.push_back({20.0f * j - 0.5f, -(20.0f * i - 0.5f), 0.0f, 0xFFFFFFFFu,
                                 tw > 0 ? 20.0f * j / tw : 0.0f, th > 0 ? 20.0f * i / th : 0.0f});
    for (int i = 0; i + 1 < kRows; ++i) {
        std::vector<std::uint16_t> strip;
        for (int j = 0; j < kColumns; ++j) {
            // Upper and lower points alternate: the first strip starts 0, 33, 1, 34.
            strip.push_back(static_cast<std::uint16_t>(i * kColumns + j));
            strip.push_back(static_cast<std::uint16_t>((i + 1) * kColumns + j));
        }
        strips_.push_back(strip);
    }
    current_.assign(kColumns * kRows, 0.0f);
    previous_.assign(kColumns * kRows, 0.0f);
    return 0;
}

void CEffectWave::Release() {
    vertices_.clear();
    strips_.clear();
    current_.clear();
    previous_.clear();
    texture_.Release();
}

float CEffectWave::Height(int column, int row) const {
    if (current_.empty() || column < 0 || row < 0 || column >= kColumns || row >= kRows) return 0;
    return current_[static_cast<size_t>(row * kColumns + column)];
}

void CEffectWave::Disturb(int x, int y, float strength) {
    if (current_.empty()) {
        AssertReport(QEL_HERE, true, SJIS("まだ初期化されていません"));
        return;
    }
    // Pixels become grid cells: 100 gives 5, and anything below 20 gives 0 or less, which is
    // refused.
    const int gx = static_cast<int>(x * 0.05), gy = static_cast<int>(y * 0.05);
    bool inside = true;
    if (gx < 1) inside = false, AssertReport(QEL_HERE, true, SJIS("xは１以上必要です"));
    if (gy < 1) inside = false, AssertReport(QEL_HERE, true, SJIS("yは１以上必要です"));
    if (gx >= kColumns)
        inside = false, AssertReport(QEL_HERE, true, SJIS("xは%d未満です"), kColumns);
    if (gy >= kRows) inside = false, AssertReport(QEL_HERE, true, SJIS("yは%d未満です"), kRows);
    if (inside) current_[static_cast<size_t>(gy * kColumns + gx)] += strength;
}

void CEffectWave::Step(float k) {
    if (current_.empty()) return;
    // With k = 0.1 and speed_ = 100, c = 0.5, d = 0.25 and e = 1: from rest, a lone height of 30
    // becomes 29.94 and its four neighbours 7.485.
    const float c = k * speed_ * 0.05f, d = c * c, e = 2 - 4 * d;
    for (int i = 1; i < kRows - 1; ++i)
        for (int j = 1; j < kColumns - 1; ++j) {
            const size_t n = static_cast<size_t>(i * kColumns + j);
            float next = (d * (current_[n - kColumns] + current_[n + kColumns] + current_[n - 1] +
                               current_[n + 1]) +
                          e * current_[n] - previous_[n]) *
                         kDamping;
            // A runaway speed must not leave infinities in the mesh.
            if (!std::isfinite(next)) next = 0.0f;
            // The old value of this cell is not needed again, and neighbours are read from
            // current_, so the new state can overwrite previous_ in place.
            previous_[n] = next;
        }
    current_.swap(previous_);
}

void CEffectWave::Draw(CRenderDevice& device) {
    if (current_.empty() || !device.IsDeviceReady() || !texture_.HasTextuerBuffer()) return;
    for (size_t n = 0; n < vertices_.size(); ++n) vertices_[n].z = current_[n];
    IVideoCardDriver& d = *device.GetDriver();
    D3DXMATRIX world;
    // Lifts the mesh, whose rows run from y = 0.5 down to -479.5, to the range 480.5 to 0.5.
    D3DXMatrixTranslation(&world, 0.0f, 480.0f, 0.0f);
    d.SetWorldMatrix(0, &world);
    d.SetTextuer(0, texture_.GetTextuerBuffer().get());
    d.SetFVF(FVF_XYZ_DIFFUSE_TEX1);
    const bool lighting = d.GetLightingEnable();
    d.SetLightingEnable(false);
    for (const auto& strip : strips_)
        d.DrawIndexedPrimitiveUP(PRIMITIVETYPE_TRIANGLESTRIP, 0, static_cast<int>(vertices_.size()),
                                 vertices_.data(), sizeof(vertices_[0]),
                                 static_cast<int>(strip.size()) - 2, strip.data(), 2);
    d.SetLightingEnable(lighting);
}
