#pragma once
// Raster distortion: parallel stripes of the scene picture slide along
// themselves with a travelling sine. The scene renders its layers into
// the effect's texture, then the effect shows it as one triangle strip.
//
//   raster.SetUp(640, 480, 10, angle);
//   each frame: render into raster.GetTexture(); raster.Draw(phase, step, amplitude, device);
#include <vector>

#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"

// Cohen-Sutherland: moves p and q onto the rectangle; false when the
// segment lies wholly outside.
bool ClipLineToRect(QelSDK::D3DXVECTOR2& p, QelSDK::D3DXVECTOR2& q, const QelSDK::RECTF& rect);

class CEffectLaster {
public:
    // The largest amplitude used, below the half height at which the
    // magnification's divisor would reach 0.
    static constexpr float kMaxAmplitude = 239.0f;

    // 0, or 1 when the render texture cannot be made. Angles are brought
    // into 0 to pi (pi itself counts as 0).
    int SetUp(int width, int height, int spacing, float angle);
    void Draw(int phaseDegrees, float step, float amplitude, QelSDK::CRenderDevice& device);
    void Release();
    QelSDK::CTextuerTemporary& GetTexture() { return texture_; }
    const std::vector<QelSDK::D3DXVECTOR2>& BasePoints() const { return base_; }
    const std::vector<QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1>& Vertices() const { return vertices_; }
    float Angle() const { return angle_; }

private:
    void Add(QelSDK::D3DXVECTOR2 p);
    void AddClipped(QelSDK::D3DXVECTOR2 p, QelSDK::D3DXVECTOR2 q);

    std::vector<QelSDK::D3DXVECTOR2> base_;
    std::vector<QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1> vertices_;
    QelSDK::CTextuerTemporary texture_;
    int width_ = 0, height_ = 0;
    float angle_ = 0;
};
