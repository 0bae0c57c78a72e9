#pragma once
// A rippling wave: a damped 2-D wave simulation on a 33 x 25 grid whose
// heights push the vertices of the scene picture towards or away from the
// camera.
//
//   wave.SetUp(640, 480, speed);  wave.Disturb(100, 100, 30);
//   each frame: wave.Update(); render into wave.GetTexture(); wave.Draw(device);
#include <cstdint>
#include <vector>

#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"

class CEffectWave {
public:
    static constexpr int kColumns = 33, kRows = 25;
    static constexpr float kDamping = 0.998f;

    int SetUp(int width, int height, float speed);
    // Positions in screen pixels; outside the grid's inner part reported.
    void Disturb(int x, int y, float strength);
    void Update() { Step(0.1f); }
    void Step(float k);
    void Draw(QelSDK::CRenderDevice& device);
    void Release();
    QelSDK::CTextuerTemporary& GetTexture() { return texture_; }
    float Height(int column, int row) const;

private:
    std::vector<QelSDK::VERTEX_XYZ_DIFFUSE_TEX1> vertices_;
    std::vector<std::vector<std::uint16_t>> strips_;
    QelSDK::CTextuerTemporary texture_;
    std::vector<float> current_, previous_;
    float speed_ = 0;
};
