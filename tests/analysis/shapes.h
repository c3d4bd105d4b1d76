#pragma once
// Short constructors and comparisons of geometric values for the analysis tests.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "analysis/geometry.h"
#include "analysis/intersections.h"

namespace geomira::geo::testing {

inline Vector3 V(float x, float y, float z) { return {x, y, z}; }
inline Shape Pt(float x, float y, float z) { return Point{{x, y, z}}; }
inline Shape Seg(Vector3 a, Vector3 b) { return Segment::Between(a, b); }
// A line as the document keeps it: through its point nearest the origin.
inline Shape Ln(Vector3 base, Vector3 dir) {
  Line g = Line::Through(base, dir);
  g.base = XAxpy(base, -XDot(base, g.dir), g.dir);
  return g;
}
// The plane n·x + d = 0 as the document keeps it: through the foot of the
// perpendicular from the origin, rounded to six decimals.
inline Shape Pl(Vector3 n, float d) {
  return Plane::Through(RoundDecimals(XScale(n, -static_cast<Real>(d) / XDot(n, n)), 1e6L), n);
}
inline Shape Ci(Vector3 c, Vector3 n, float r) { return Circle{c, XUnit(n), r}; }
inline Shape Sp(Vector3 c, float r) { return Sphere{c, r}; }

inline std::string Describe(Vector3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

inline std::string Describe(const Shape& s) {
  switch (KindOf(s)) {
    case Kind::None: return "nothing";
    case Kind::Point: return "point " + Describe(std::get<Point>(s).at);
    case Kind::Segment:
      return "segment " + Describe(std::get<Segment>(s).start) + " - " + Describe(std::get<Segment>(s).end);
    case Kind::Line:
      return "line " + Describe(std::get<Line>(s).base) + " + t" + Describe(std::get<Line>(s).defined);
    case Kind::Plane: return "plane " + Describe(std::get<Plane>(s).point) + " n" + Describe(std::get<Plane>(s).normal);
    case Kind::Circle:
      return "circle " + Describe(std::get<Circle>(s).centre) + " n" + Describe(std::get<Circle>(s).normal) +
             " r " + std::to_string(std::get<Circle>(s).radius);
    case Kind::Sphere:
      return "sphere " + Describe(std::get<Sphere>(s).centre) + " r " + std::to_string(std::get<Sphere>(s).radius);
    case Kind::Locus: return "locus";
  }
  return "?";
}

inline bool Near(Vector3 a, Vector3 b, float e) {
  return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
}

// Same kind and the same numbers within e. A line is compared by its point and
// its direction as given; a plane by its point and unit normal.
inline bool SameShape(const Shape& a, const Shape& b, float e = 2e-6f) {
  if (KindOf(a) != KindOf(b)) return false;
  switch (KindOf(a)) {
    case Kind::Point: return Near(std::get<Point>(a).at, std::get<Point>(b).at, e);
    case Kind::Segment:
      return Near(std::get<Segment>(a).start, std::get<Segment>(b).start, e) &&
             Near(std::get<Segment>(a).end, std::get<Segment>(b).end, e);
    case Kind::Line:
      return Near(std::get<Line>(a).base, std::get<Line>(b).base, e) &&
             Near(std::get<Line>(a).defined, std::get<Line>(b).defined, e);
    case Kind::Plane:
      return Near(std::get<Plane>(a).point, std::get<Plane>(b).point, e) &&
             Near(std::get<Plane>(a).normal, std::get<Plane>(b).normal, e);
    case Kind::Circle:
      return Near(std::get<Circle>(a).centre, std::get<Circle>(b).centre, e) &&
             Near(std::get<Circle>(a).normal, std::get<Circle>(b).normal, e) &&
             std::fabs(std::get<Circle>(a).radius - std::get<Circle>(b).radius) <= e;
    case Kind::Sphere:
      return Near(std::get<Sphere>(a).centre, std::get<Sphere>(b).centre, e) &&
             std::get<Sphere>(a).radius == std::get<Sphere>(b).radius;
    default: return true;
  }
}

}  // namespace geomira::geo::testing
