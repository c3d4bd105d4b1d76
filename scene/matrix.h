#pragma once
// 4x4 matrices for node transforms. Column-major storage (m[col * 4 + row]),
// the layout OpenGL expects; points are column vectors: p' = M * p.
#include <array>

#include "base/vectors.h"

namespace geomira {

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float At(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  const float* Data() const { return m.data(); }

  static Matrix4 Identity() { return {}; }
  // Columns x, y, z axes and translation t.
  static Matrix4 FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 t);
  static Matrix4 Scaling(Vector3 s);
  static Matrix4 Translation(Vector3 t);

  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
  friend bool operator==(const Matrix4& a, const Matrix4& b) = default;
};

// The affine point transform (w = 1).
Vector3 TransformPoint(const Matrix4& m, Vector3 p);
// The linear part only (w = 0).
Vector3 TransformVector(const Matrix4& m, Vector3 v);
// Inverse of an affine matrix (last row 0 0 0 1). A singular linear part gives
// non-finite entries rather than an error, like every other degenerate value.
Matrix4 AffineInverse(const Matrix4& m);

// v rotated by `degrees` around `axis` (right-handed, axis need not be unit).
Vector3 RotateAround(Vector3 v, Vector3 axis, float degrees);

}  // namespace geomira
