#pragma once
// TV noise: every pixel row of the scene picture is shifted sideways by a
// new random amount each frame, the part pushed off one side showing on
// the other.
//
//   noise.SetUp(640, 480);  noise.SetShake(5, 30);
//   each frame: noise.Update(); render into noise.GetTexture(); noise.Draw(device);
#include <vector>

#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelFVF.h"
#include "QelSDK/Graphic/QelRenderDevice.h"
#include "QelSDK/Graphic/QelTextuerTemporary.h"

class CEffectTVNoise {
public:
    int SetUp(int width, int height);
    // A width below 0 is reported and changes nothing.
    void SetShake(int width, int frames);
    int GetShake() const { return shake_.GetValue(); }
    void Update();
    void Draw(QelSDK::CRenderDevice& device);
    void Release();
    QelSDK::CTextuerTemporary& GetTexture() { return texture_; }
    const std::vector<QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1>& Vertices() const { return vertices_; }
    // The shift of each row in the last build.
    const std::vector<int>& Shifts() const { return shifts_; }

private:
    void Build();

    std::vector<QelSDK::VERTEX_XYZRHW_DIFFUSE_TEX1> vertices_;
    QelSDK::CTextuerTemporary texture_;
    QelSDK::CLinearValue<int> shake_{0, 0, 0, 0};
    int width_ = 0, rows_ = 0;
    std::vector<int> shifts_;
};
