/*
 * Builds and applies the transforms used for drawing and projection. Each builder starts from the
 * identity and overwrites only the cells it needs, with the translation in column 3. Vectors are
 * columns multiplied on the right, so in a product the right-hand matrix acts first. The point and
 * vector helpers all go through Multiply and differ in the w they pass in and in what they do with
 * the resulting w.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Expects a unit quaternion; another length would add scale or skew. A quarter turn about z (z
    // and w both about 0.707) makes column 0 (0,1,0), so x turns to y.
    r.m[0][0] = 1 - 2 * (y * y + z * z);
    r.m[0][1] = 2 * (x * y + z * w);
    r.m[0][2] = 2 * (x * z - y * w);
    r.m[1][0] = 2 * (x * y - z * w);
    r.m[1][1] = 1 - 2 * (x * x + z * z);
    r.m[1][2] = 2 * (y * z + x * w);
    r.m[2][0] = 2 * (x * z + y * w);
    r.m[2][1] = 2 * (y * z - x * w);
    r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns equals multiplying by a scale matrix on the right, so scale acts
        // before rotation.
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    Matrix4x4 r;
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    // Replaces a non-positive aspect and an empty or reversed depth range, which would otherwise
    // divide by zero or flip the picture.
    if (aspect <= 0) aspect = 1;
    if (zFar <= zNear) zFar = zNear + 1;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With near 1 and far 3 this cell is 2 and m[3][2] is -3, so after the divide z 1 maps to -1
    // and z 3 to 1.
    r.m[2][2] = (zFar + zNear) / (zFar - zNear);
    // Copies view z into w for the perspective divide; the identity's 1 in m[3][3] has to be
    // cleared to match.
    r.m[2][3] = 1;
    r.m[3][2] = -2 * zFar * zNear / (zFar - zNear);
    r.m[3][3] = 0;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    // Maps each range to -1..1: left 0 and right 10 give scale 0.2 and offset -1. Each pair of
    // limits must differ.
    r.m[0][0] = 2 / (rt - l);
    r.m[1][1] = 2 / (t - b);
    r.m[2][2] = 2 / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::RigidInverse() const {
    Matrix4x4 r;
    // The inverse of a pure rotation is its transpose.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c][row] = m[row][c];
    // Runs after the transpose because it reads the rotated cells of r: the old translation is
    // turned back and negated.
    for (int row = 0; row < 3; ++row)
        r.m[3][row] = -(r.m[0][row] * m[3][0] + r.m[1][row] * m[3][1] + r.m[2][row] * m[3][2]);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = Multiply({p.x, p.y, p.z, 1});
    // A point with w 0 has no finite projection, so it is returned undivided.
    if (r.w == 0) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    Vector4 r = Multiply({p.x, p.y, p.z, 1});
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w 0 the translation column drops out, so directions are only rotated and scaled.
    Vector4 r = Multiply({v.x, v.y, v.z, 0});
    return {r.x, r.y, r.z};
}

}  // namespace engine
