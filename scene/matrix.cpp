/*
 * Builds, multiplies, applies and inverts the affine column-major matrices of node transforms, and
 * rotates vectors about an axis. FromAxes starts from the identity, so its last row stays 0 0 0 1.
 * Products of such matrices keep that row, which TransformPoint and AffineInverse rely on because
 * they never read it.
 */
#include "scene/matrix.h"

#include <cmath>
#include <numbers>

namespace geomira {

Matrix4 Matrix4::FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 t) {
  Matrix4 r;
  for (int i = 0; i < 3; ++i) {
    r.At(i, 0) = x[i];
    r.At(i, 1) = y[i];
    r.At(i, 2) = z[i];
    r.At(i, 3) = t[i];
  }
  return r;
}

Matrix4 Matrix4::Scaling(Vector3 s) { return FromAxes({s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, {}); }

Matrix4 Matrix4::Translation(Vector3 t) { return FromAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, t); }

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      // a * b applies b to a point first, which is why MatrixRelativeTo puts each parent on the
      // left.
      for (int i = 0; i < 4; ++i) s += a.At(row, i) * b.At(i, col);
      r.At(row, col) = s;
    }
  return r;
}

Vector3 TransformPoint(const Matrix4& m, Vector3 p) {
  Vector3 r;
  for (int i = 0; i < 3; ++i) r[i] = m.At(i, 0) * p.x + m.At(i, 1) * p.y + m.At(i, 2) * p.z + m.At(i, 3);
  return r;
}

Vector3 TransformVector(const Matrix4& m, Vector3 v) {
  Vector3 r;
  for (int i = 0; i < 3; ++i) r[i] = m.At(i, 0) * v.x + m.At(i, 1) * v.y + m.At(i, 2) * v.z;
  return r;
}

Matrix4 AffineInverse(const Matrix4& m) {
  // Inverse of the 3x3 part by cofactors, computed in double for accuracy.
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = m.At(r, c);
  double cof[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // The cyclic indices give each 2x2 minor its cofactor sign already, so no (-1)^(r+c) factor
      // is needed.
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cof[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
    }
  // Expansion along row 0. A zero determinant makes the divisions below infinite or NaN.
  double det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
  Matrix4 inv;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) inv.At(r, c) = static_cast<float>(cof[c][r] / det);
  Vector3 t{m.At(0, 3), m.At(1, 3), m.At(2, 3)};
  // For p' = A p + t the inverse is A^-1 p' - A^-1 t, so the new translation is -A^-1 t.
  Vector3 it = -TransformVector(inv, t);
  for (int r = 0; r < 3; ++r) inv.At(r, 3) = it[r];
  return inv;
}

Vector3 RotateAround(Vector3 v, Vector3 axis, float degrees) {
  double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  // A zero or NaN axis length leaves v unrotated.
  if (!(len > 0)) return v;
  double kx = axis.x / len, ky = axis.y / len, kz = axis.z / len;
  double ang = double(degrees) * std::numbers::pi / 180.0;
  double c = std::cos(ang), s = std::sin(ang);
  double dot = kx * v.x + ky * v.y + kz * v.z;
  // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos)
  double cx = ky * v.z - kz * v.y, cy = kz * v.x - kx * v.z, cz = kx * v.y - ky * v.x;
  // Example: v (1,0,0) about axis (0,0,2) by 90 degrees gives k (0,0,1), c 0, s 1 and k x v
  // (0,1,0), so the result is (0,1,0).
  return {static_cast<float>(v.x * c + cx * s + kx * dot * (1 - c)),
          static_cast<float>(v.y * c + cy * s + ky * dot * (1 - c)),
          static_cast<float>(v.z * c + cz * s + kz * dot * (1 - c))};
}

}  // namespace geomira
