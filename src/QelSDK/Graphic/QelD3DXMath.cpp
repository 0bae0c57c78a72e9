/*
 * Builds and combines 4x4 matrices and applies them to vectors. The constructors of simple
 * transforms start from the identity and overwrite only the elements that differ, while the view
 * and axis matrices first derive unit vectors with the vector helpers. Results go to the caller's
 * out object, whose pointer is returned so that calls can be nested. No state is shared, and where
 * an input may also be the output, the result is worked out in full before it is written.
 */
#include "QelSDK/Graphic/QelD3DXMath.h"

#include <cmath>
#include <utility>

namespace QelSDK {

// Element [r][c] is row r of this matrix times column c of the other. Order matters: scaling by 2
// and then translating by 3 takes x = 1 to 5, while the reverse product takes it to 8.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[r][k] * other.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

D3DXMATRIX D3DXMatrixIdentityValue() {
    D3DXMATRIX out;
    D3DXMatrixIdentity(&out);
    return out;
}

// Clears every element first, so callers may pass a matrix with old contents.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX{};
    for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    *out = *a * *b;  // through a temporary, so out may alias a or b
    return out;
}

// The offsets sit in row 3, which a row vector with w = 1 adds unscaled.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->m[0][0] = sx;
    out->m[1][1] = sy;
    out->m[2][2] = sz;
    return out;
}

// Turns y towards z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[1][1] = c;
    out->m[1][2] = s;
    out->m[2][1] = -s;
    out->m[2][2] = c;
    return out;
}

// The minus sign sits above the diagonal here, unlike in the X and Z forms, because the positive
// turn carries z towards x: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    D3DXMatrixIdentity(out);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}

// The t terms keep the part of a vector along the axis, and the s terms turn the rest around it.
// With the axis (0, 0, 1) this reduces to the Z rotation.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    // The formula holds only for a unit axis, so the axis needs a nonzero length.
    D3DXVec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    D3DXMatrixIdentity(out);
    out->m[0][0] = t * v.x * v.x + c;
    out->m[0][1] = t * v.x * v.y + s * v.z;
    out->m[0][2] = t * v.x * v.z - s * v.y;
    out->m[1][0] = t * v.x * v.y - s * v.z;
    out->m[1][1] = t * v.y * v.y + c;
    out->m[1][2] = t * v.y * v.z + s * v.x;
    out->m[2][0] = t * v.x * v.z + s * v.y;
    out->m[2][1] = t * v.y * v.z - s * v.x;
    out->m[2][2] = t * v.z * v.z + c;
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // Eye and target must differ, or there is no viewing direction to normalise.
    D3DXVECTOR3 zaxis{at->x - eye->x, at->y - eye->y, at->z - eye->z};
    D3DXVec3Normalize(&zaxis, &zaxis);
    D3DXVECTOR3 xaxis;
    // The operand order gives a left-handed basis with x to the right. up need not be
    // perpendicular to the view, but must not be parallel to it, since the cross product would
    // then vanish.
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis;
    // Already of unit length, as both operands are perpendicular unit vectors.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    D3DXMatrixIdentity(out);
    // The axes fill columns, not rows: this is the inverse of the camera's own rotation.
    out->m[0][0] = xaxis.x;
    out->m[1][0] = xaxis.y;
    out->m[2][0] = xaxis.z;
    out->m[0][1] = yaxis.x;
    out->m[1][1] = yaxis.y;
    out->m[2][1] = yaxis.z;
    out->m[0][2] = zaxis.x;
    out->m[1][2] = zaxis.y;
    out->m[2][2] = zaxis.z;
    // Moves the eye to the origin, measured along the new axes. An eye at (0, 0, -5) looking at
    // the origin gets 5 in m[3][2], so the origin lands at depth 5.
    out->m[3][0] = -D3DXVec3Dot(&xaxis, eye);
    out->m[3][1] = -D3DXVec3Dot(&yaxis, eye);
    out->m[3][2] = -D3DXVec3Dot(&zaxis, eye);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn,
                                       float zf) {
    // fovy is halved because the tangent measures from the centre line to the edge of the view.
    float yscale = 1.0f / std::tan(fovy / 2.0f);
    *out = D3DXMATRIX{};
    out->m[0][0] = yscale / aspect;
    out->m[1][1] = yscale;
    // zn and zf must differ. With zn = 1 and zf = 5 this is 1.25 and m[3][2] is -1.25: depth 1
    // gives 0, and depth 5 gives 5, which divided by w = 5 is 1.
    out->m[2][2] = zf / (zf - zn);
    // Copies the view depth into w for the later divide; m[3][3] stays 0 for the same reason.
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zn * zf / (zf - zn);
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // Filled apart from the output so that out may be m.
    D3DXMATRIX t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.m[r][c] = m->m[c][r];
    *out = t;
    return out;
}

// Works on a private copy, so out may be m.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m->m[r][c];
            // The right half starts as the identity and receives every row operation, so it ends
            // as the inverse once the left half is the identity.
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The pivot is the largest entry left in the column, so zero means that no row can supply
        // one. The test is exact: a nearly singular matrix is still inverted.
        if (a[pivot][col] == 0.0) {
            if (determinant) *determinant = 0.0f;
            return D3DXMatrixIdentity(out);
        }
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
            // Swapping two rows flips the determinant's sign.
            det = -det;
        }
        // Must precede the scaling below, which turns the pivot into 1.
        det *= a[col][col];
        double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        // Clears the column above the pivot as well as below, so no back substitution is needed.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Copied first because the loop overwrites a[r][col].
            double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = static_cast<float>(a[r][c + 4]);
    if (determinant) *determinant = static_cast<float>(det);
    return out;
}

// The length is taken before anything is written, so out may be v, as the view matrix code relies
// on.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    float length = D3DXVec3Length(v);
    if (length == 0.0f) {
        *out = D3DXVECTOR3{};
        return out;
    }
    *out = D3DXVECTOR3{v->x / length, v->y / length, v->z / length};
    return out;
}

float D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

// The temporary is complete before the assignment, so out may be a or b. The order sets the sign:
// x cross y gives z, y cross x gives -z.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                       a->x * b->y - a->y * b->x};
    return out;
}

// The input counts as having w = 1, which is why row 3 is added whole.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0];
    r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1];
    r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2];
    r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + m->m[3][3];
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // With an affine matrix w is 1 and the divide changes nothing; after a perspective projection
    // it brings the point to screen proportions.
    if (r.w != 0.0f) {
        r.x /= r.w;
        r.y /= r.w;
        r.z /= r.w;
    }
    *out = D3DXVECTOR3{r.x, r.y, r.z};
    return out;
}

// Leaves out row 3, so translation has no effect. The result is not normalised: a matrix that
// scales by 2 doubles the length.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR3 r{v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0],
                  v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1],
                  v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2]};
    *out = r;
    return out;
}

}  // namespace QelSDK
