#pragma once
// A view (eye, look-at point, up vector) and a projection, handed to the
// render device each frame. Set2D makes the pixel camera the placed draws
// work in: at z = 0 one unit is one pixel, (0, 0) the bottom-left corner of
// the game area, y upward. The view matrix is rebuilt lazily after changes.

#include "QelSDK/Graphic/QelD3DXMath.h"

namespace QelSDK {

class CCamera {
public:
    CCamera() = default;
    virtual ~CCamera() = default;

    void SetEye(const D3DXVECTOR3& eye);
    void SetAt(const D3DXVECTOR3& at);
    // Stored normalised.
    void SetUp(const D3DXVECTOR3& up);
    const D3DXVECTOR3& GetEye() const { return eye_; }
    const D3DXVECTOR3& GetAt() const { return at_; }
    const D3DXVECTOR3& GetUp() const { return up_; }

    // Left-handed perspective: vertical field of view (radians), aspect
    // width / height, near and far z.
    void SetPerspective(float fovy, float aspect, float zn, float zf);
    // Rebuilds the look-at matrix first when eye, point or up changed.
    const D3DXMATRIX& GetViewMatrix();
    const D3DXMATRIX& GetProjectionMatrix() const { return projection_; }

    // The pixel camera of a width x height game area: 60 degrees of view,
    // the eye (w/2, h/2, -(h/2) / tan 30deg) looking at (w/2, h/2, 0), up
    // (0, 1, 0); halves are integer halves.
    void Set2D(int width, int height, float zn, float zf);

    // How many times the view was rebuilt (for checks of the lazy rebuild).
    int GetViewBuildCount() const { return viewBuilds_; }

private:
    D3DXVECTOR3 eye_;
    D3DXVECTOR3 at_;
    D3DXVECTOR3 up_{0.0f, 1.0f, 0.0f};
    D3DXMATRIX view_ = D3DXMatrixIdentityValue();
    D3DXMATRIX projection_ = D3DXMatrixIdentityValue();
    bool viewValid_ = false;
    int viewBuilds_ = 0;
};

}  // namespace QelSDK
