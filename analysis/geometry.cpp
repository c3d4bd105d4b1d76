/*
 * Builds the geometric value types and the numeric helpers they rely on: a parallel test by the
 * cosine of the angle, and decimal rounding through single precision.
 */
#include "analysis/geometry.h"

namespace geomira::geo {

bool Parallel(Vector3 a, Vector3 b) {
  Real aa = XDot(a, a);
  Real bb = XDot(b, b);
  // A zero or not-a-number squared length fails this test, so such a vector is parallel to
  // nothing.
  if (!(aa > 0) || !(bb > 0)) return false;
  Real cosine = XDot(a, b) / std::sqrt(aa * bb);
  return WithinZero(std::fabs(cosine) - 1, kParallelTolerance);
}

float RoundDecimals(Real v, Real scale) {
  float scaled = static_cast<float>(v * scale);
  return static_cast<float>(std::nearbyint(static_cast<Real>(scaled)) / scale);
}

Vector3 RoundDecimals(Vector3 v, Real scale) {
  return {RoundDecimals(v.x, scale), RoundDecimals(v.y, scale), RoundDecimals(v.z, scale)};
}

Segment Segment::Between(Vector3 start, Vector3 end) {
  Segment s;
  s.start = start;
  s.end = end;
  // Summing in long double keeps the midpoint finite where start + end would overflow float.
  s.mid = {static_cast<float>((static_cast<Real>(start.x) + end.x) / 2),
           static_cast<float>((static_cast<Real>(start.y) + end.y) / 2),
           static_cast<float>((static_cast<Real>(start.z) + end.z) / 2)};
  Vector3 d = end - start;
  s.length = static_cast<float>(XLength(d));
  s.dir = XUnit(d);
  return s;
}

Line Line::Through(Vector3 base, Vector3 direction) { return {base, XUnit(direction), direction}; }

Plane Plane::Through(Vector3 point, Vector3 normal) { return {point, XUnit(normal), normal}; }

}  // namespace geomira::geo
