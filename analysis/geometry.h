#pragma once
// Small geometric value types taken from the document's objects, so that the
// intersection and measurement routines are pure functions of numbers.
//
// All vectors are in math order (X1, X2, X3). Stored values are single
// precision; the helpers below evaluate sums, products and square roots in
// extended precision and round once when a vector is stored.
#include <cmath>
#include <variant>

#include "base/vectors.h"

namespace geomira::geo {

using Real = long double;

// Absolute tolerances of the geometry.
inline constexpr Real kParallelTolerance = 1e-7L;   // |cos| - 1 of two parallel vectors
inline constexpr Real kTouchTolerance = 1e-6L;      // incidence of points, lines and planes
inline constexpr Real kBaseTolerance = 1e-5L;       // coincident base points of two lines
inline constexpr Real kCoplanarTolerance = 1e-4L;   // determinant of two lines that meet

// x lies within e of zero: |x| <= e. Not-a-number is never within.
inline bool WithinZero(Real x, Real e) { return std::fabs(x) <= e; }

inline Real XDot(Vector3 a, Vector3 b) {
  return static_cast<Real>(a.x) * b.x + static_cast<Real>(a.y) * b.y + static_cast<Real>(a.z) * b.z;
}
inline Real XLength(Vector3 a) { return std::sqrt(XDot(a, a)); }
inline Vector3 XCross(Vector3 a, Vector3 b) {
  return {static_cast<float>(static_cast<Real>(a.y) * b.z - static_cast<Real>(a.z) * b.y),
          static_cast<float>(static_cast<Real>(a.z) * b.x - static_cast<Real>(a.x) * b.z),
          static_cast<float>(static_cast<Real>(a.x) * b.y - static_cast<Real>(a.y) * b.x)};
}
// q + t·u, rounded once per component.
inline Vector3 XAxpy(Vector3 q, Real t, Vector3 u) {
  return {static_cast<float>(q.x + t * u.x), static_cast<float>(q.y + t * u.y),
          static_cast<float>(q.z + t * u.z)};
}
inline Vector3 XScale(Vector3 u, Real t) { return XAxpy({}, t, u); }
// a / |a|; the zero vector stays zero (the scene graph does the same).
inline Vector3 XUnit(Vector3 a) {
  Real l = XLength(a);
  return l > 0 ? XScale(a, 1 / l) : a;
}
inline bool IsFinite(Vector3 a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// Two vectors are parallel when |cos θ| - 1 lies within the parallel tolerance;
// a zero vector is parallel to nothing.
bool Parallel(Vector3 a, Vector3 b);

// v rounded to a fixed number of decimals given as scale = 10^decimals:
// v·scale is stored in single precision, rounded to the nearest integer (ties to
// even) and divided by the scale.
float RoundDecimals(Real v, Real scale);
Vector3 RoundDecimals(Vector3 v, Real scale);

struct Point {
  Vector3 at;
};

// A segment from `start` to `end` with its midpoint, length and unit direction.
struct Segment {
  Vector3 start, end, mid;
  float length = 0;
  Vector3 dir;  // unit; zero for a segment of length zero

  static Segment Between(Vector3 start, Vector3 end);
};

// A line through `base` with unit direction `dir`; `defined` is the direction
// as it was given (a line's DirVector), not normalised.
struct Line {
  Vector3 base, dir, defined;

  static Line Through(Vector3 base, Vector3 direction);
};

// A plane through `point` with unit normal `normal`; `defined` is the normal as
// it was given (a plane's NormalVector).
struct Plane {
  Vector3 point, normal, defined;

  static Plane Through(Vector3 point, Vector3 normal);
};

struct Circle {
  Vector3 centre, normal;  // normal: unit
  float radius = 0;
};

struct Sphere {
  Vector3 centre;
  float radius = 0;
};

// A locus curve: it has no geometry here and meets nothing.
struct Locus {};

// Any object's geometry; monostate stands for "nothing".
using Shape = std::variant<std::monostate, Point, Segment, Line, Plane, Circle, Sphere, Locus>;

enum class Kind { None, Point, Segment, Line, Plane, Circle, Sphere, Locus };
inline Kind KindOf(const Shape& s) { return static_cast<Kind>(s.index()); }

// The carrier line of a segment: through its midpoint along its direction.
inline Line Carrier(const Segment& s) { return {s.mid, s.dir, s.end - s.start}; }

}  // namespace geomira::geo
