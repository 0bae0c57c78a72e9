#pragma once
// The adventure scene's camera: a perspective view of layer space whose
// look-at point and roll move with linear transitions, and which can sway
// slowly or shake randomly. After Reset it looks at (320, 240, 0) from
// 415.692 units in front, so the rectangle (0, 0)-(640, 480) of the plane
// z = 0 fills the screen.
//
//   camera.Reset();  camera.MoveTo(320, 240, 100, 60);
//   each frame: camera.Update(); device.SetCamera(camera.GetCamera());
//   resume data: camera.Save(tag) / camera.Restore(tag) (values from 0)
#include <cstdint>

#include "QelSDK/Auxiliary/QelDataTag.h"
#include "QelSDK/Auxiliary/QelLinearValue.h"
#include "QelSDK/Graphic/QelCamera.h"

class CADVCamera {
public:
    enum Mode { kStill = 0, kSway = 1, kShake = 2 };

    void Reset();
    void MoveTo(float x, float y, float z, int frames);
    void RotateTo(float angle, int frames);
    // An interval of 0 or less is reported and stored all the same.
    void StartShake(int interval, int amplitudeX, int amplitudeY, int amplitudeZ);
    void StartSway(int amplitudeX, int amplitudeY, int amplitudeZ, int segmentFrames);
    void Stop();
    void Finish();
    void Update();
    QelSDK::CCamera& GetCamera();

    void Save(QelSDK::CDataTag& tag) const;
    void Restore(const QelSDK::CDataTag& tag);

    int GetMode() const { return mode_; }
    bool IsValid() const { return valid_; }
    // The look-at point the view uses now (offsets included).
    QelSDK::D3DXVECTOR3 GetLookAt() const;
    float SwayOffset(int axis) const { return sway_[axis].GetValue(); }
    float ShakeOffset(int axis) const { return shake_[axis]; }

private:
    QelSDK::CLinearValue<float> at_[3];
    QelSDK::CLinearValue<float> roll_;
    bool valid_ = false;
    QelSDK::CCamera camera_;
    int mode_ = kStill;
    int swayAmplitude_[3] = {0, 0, 0};
    int swayFrames_ = 0;
    QelSDK::CLinearValue<float> sway_[3];
    int shakeInterval_ = 0;
    int shakeAmplitude_[3] = {0, 0, 0};
    int shakeCountdown_ = 0;
    float shake_[3] = {0, 0, 0};
};

// One key of a timed 3-D path, keys in rising time.
struct CATMULLROMKEY {
    float x, y, z;
    std::uint32_t time;
};

// The point at time t on the path through `count` keys (three or more, in
// rising time; asserted, else the first key's point or the origin).
QelSDK::D3DXVECTOR3 EvalCatmullRomPath(float t, const CATMULLROMKEY* keys, int count);
