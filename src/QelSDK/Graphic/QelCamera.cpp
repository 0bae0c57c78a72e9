/*
 * Changing the eye, target or up vector only marks the view stale, and the next GetViewMatrix
 * rebuilds it once; the projection is computed at once.
 */
#include "QelSDK/Graphic/QelCamera.h"

#include <cmath>

namespace QelSDK {

void CCamera::SetEye(const D3DXVECTOR3& eye) {
    eye_ = eye;
    viewValid_ = false;
}

void CCamera::SetAt(const D3DXVECTOR3& at) {
    at_ = at;
    viewValid_ = false;
}

void CCamera::SetUp(const D3DXVECTOR3& up) {
    D3DXVec3Normalize(&up_, &up);
    viewValid_ = false;
}

void CCamera::SetPerspective(float fovy, float aspect, float zn, float zf) {
    D3DXMatrixPerspectiveFovLH(&projection_, fovy, aspect, zn, zf);
}

const D3DXMATRIX& CCamera::GetViewMatrix() {
    if (!viewValid_) {
        D3DXMatrixLookAtLH(&view_, &eye_, &at_, &up_);
        viewValid_ = true;
        ++viewBuilds_;
    }
    return view_;
}

void CCamera::Set2D(int width, int height, float zn, float zf) {
    const float hw = static_cast<float>(width / 2);
    const float hh = static_cast<float>(height / 2);
    // A height of 0 or 1 halves to 0, so the aspect falls back to 1 instead of dividing by zero.
    SetPerspective(1.0471976f, hh != 0.0f ? hw / hh : 1.0f, zn, zf);
    // Height 480 gives hh 240 and a distance of about 415.7, where 60 degrees span 480 units.
    const double distance = static_cast<double>(hh) / std::tan(0.5235988);
    SetEye(D3DXVECTOR3{hw, hh, static_cast<float>(-distance)});
    SetAt(D3DXVECTOR3{hw, hh, 0.0f});
    SetUp(D3DXVECTOR3{0.0f, 1.0f, 0.0f});
}

}  // namespace QelSDK
