/*
 * Computes distances and angles between two shapes in Real precision and rounds each result to
 * float once, at the end. MeasureDistance puts the two operands in kind order, dispatches to the
 * matching distance routine, and attaches a sentence when the objects are within kTouchTolerance
 * of meeting. MeasureAngle does the same for line-like and plane pairs. DistanceMessage and
 * AngleMessage turn an Outcome into text, and a non-finite value becomes the cannot-be-determined
 * sentence; DistanceValue and AngleValue return only the number. Circle distances come from a
 * sampled minimum search that golden-section search then refines.
 */
#include "analysis/measurements.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "expr/number_text.h"
#include "expr/simplifier.h"

namespace geomira::geo {

namespace {

constexpr Real kDegrees = 57.295779513082320877L;  // 180 / pi
constexpr Real kTwoPi = 6.283185307179586476925L;

// Distances are computed in extended precision from the stored values and
// rounded once at the end.
struct X {
  Real x = 0, y = 0, z = 0;
};
X Of(Vector3 v) { return {v.x, v.y, v.z}; }
X operator-(X a, X b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
X operator+(X a, X b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
X operator*(X a, Real s) { return {a.x * s, a.y * s, a.z * s}; }
Real Dot(X a, X b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
X Cross(X a, X b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Real Len(X a) { return std::sqrt(Dot(a, a)); }

// Every public routine narrows to float only here, as its last step.
float F(Real v) { return static_cast<float>(v); }

// Directions and normals as they were given, unless that is zero.
X Direction(const Line& g) { return Of(XLength(g.defined) > 0 ? g.defined : g.dir); }
X Direction(const Segment& s) { return Of(s.end) - Of(s.start); }
X Normal(const Plane& e) { return Of(XLength(e.defined) > 0 ? e.defined : e.normal); }

// The sine of the angle between two directions; not-a-number for a zero one.
Real Sine(X a, X b) { return Len(Cross(a, b)) / (Len(a) * Len(b)); }
// Directions closer than this are taken as parallel: the unit directions the
// document keeps differ by rounding even for parallel lines.
bool NearlyParallel(X a, X b) { return Sine(a, b) <= kTouchTolerance; }

// Distance of p from the line through q with direction d.
Real FromCarrier(X p, X q, X d) { return Len(Cross(p - q, d)) / Len(d); }

// t is the projection of P onto AB scaled by |AB|². Example: P = (1,1,0), A = origin, B = (2,0,0)
// gives t = 2 and ll = 4, so P projects inside and the result is the height, 1. A zero-length
// segment has ll = 0 and falls back to the nearer end.
Real PointSegment(X p, X a, X b) {
  X ab = b - a;
  Real t = Dot(p - a, ab);
  Real ll = Dot(ab, ab);
  if (ll > 0 && t >= 0 && t <= ll) return FromCarrier(p, a, ab);
  return std::min(Len(p - a), Len(p - b));
}

// The least of f over the circle, f given the circle's point at an angle.
// The squared distance of a circle point from a line is a trigonometric
// polynomial of degree two; a fine sampling finds every valley, and each is
// narrowed down by golden-section search.
template <class Function>
Real MinimumOnCircle(const Circle& k, Function f) {
  // e1 and e2 form an orthonormal basis of the circle's plane. Crossing n with the axis of its
  // smallest component keeps the cross product far from zero. Example: n = (0,0,1) picks the x
  // axis, giving e1 = (0,1,0) and e2 = (-1,0,0).
  X n = Of(k.normal);
  X axis = std::fabs(n.x) <= std::fabs(n.y) && std::fabs(n.x) <= std::fabs(n.z) ? X{1, 0, 0}
           : std::fabs(n.y) <= std::fabs(n.z)                                    ? X{0, 1, 0}
                                                                                 : X{0, 0, 1};
  X e1 = Cross(n, axis);
  e1 = e1 * (1 / Len(e1));
  X e2 = Cross(n, e1);
  e2 = e2 * (1 / Len(e2));
  X c = Of(k.centre);
  Real r = k.radius;
  auto at = [&](Real phi) { return f(c + e1 * (r * std::cos(phi)) + e2 * (r * std::sin(phi))); };

  // One sample every 2 degrees.
  constexpr int kSamples = 180;
  constexpr Real kStep = kTwoPi / kSamples;
  Real values[kSamples];
  for (int i = 0; i < kSamples; ++i) values[i] = at(i * kStep);
  Real best = std::numeric_limits<Real>::infinity();
  const Real golden = (std::sqrt(5.0L) - 1) / 2;
  for (int i = 0; i < kSamples; ++i) {
    Real here = values[i];
    // Only a sample no greater than both neighbours starts a search, with neighbours wrapping
    // round the circle; a flat stretch starts one search at each of its samples.
    if (here > values[(i + kSamples - 1) % kSamples] || here > values[(i + 1) % kSamples]) continue;
    // The bracket spans the two neighbouring samples, 4 degrees wide. A negative lo at i = 0 is
    // harmless because the angle is periodic.
    Real lo = (i - 1) * kStep;
    Real hi = (i + 1) * kStep;
    Real x1 = hi - golden * (hi - lo);
    Real x2 = lo + golden * (hi - lo);
    Real f1 = at(x1);
    Real f2 = at(x2);
    // Each step keeps the sub-bracket that holds the smaller value and reuses one inner point,
    // shrinking the bracket by the factor 0.618. After 90 steps the 4-degree bracket has shrunk by
    // about 1.6e-19.
    for (int step = 0; step < 90; ++step) {
      if (f1 <= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - golden * (hi - lo);
        f1 = at(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + golden * (hi - lo);
        f2 = at(x2);
      }
    }
    // The sample itself is included, so for finite samples the result never exceeds the smallest
    // sampled value.
    best = std::min({best, here, f1, f2});
  }
  // A non-finite result is returned as NaN, which the message functions report as not
  // determinable.
  if (!std::isfinite(best)) return std::numeric_limits<Real>::quiet_NaN();
  return best;
}

// What a measurement found: the number, and the sentence shown instead of it
// (null when the number is shown).
struct Outcome {
  float value = 0;
  const char* sentence = nullptr;
};

// Sentences for a gap that is negative inside, about zero when touching.
Outcome Gap(float d, const char* inside, const char* touching) {
  // The inside sentence applies only beyond the tolerance below zero; within the tolerance the
  // objects count as touching, and above it only the number is shown.
  if (d < -kTouchTolerance) return {d, inside};
  if (WithinZero(d, kTouchTolerance)) return {d, touching};
  return {d};
}

// The sentence when d is within the touch tolerance of 0, the tolerance with
// which the intersections decide that objects meet. Exactly 0 is too strict:
// a plane's point is its foot point rounded to six decimals, and constructed
// points and lines carry the rounding of their construction, so a point
// constructed on a segment would otherwise be reported 2E-7 away from it.
Outcome NearZero(float d, const char* zero) { return {d, WithinZero(d, kTouchTolerance) ? zero : nullptr}; }

// d is the gap between the surfaces. When they overlap, e compares the centre distance with the
// radius difference. Example: radii 3 and 1 with centres 1 apart give d = -3 and e = -1, so one
// sphere lies in the other; centres 2 apart give e = 0, an inner touch.
Outcome SphereSphere(const Sphere& a, const Sphere& b) {
  Real between = XLength(a.centre - b.centre);
  float d = F(between - a.radius - b.radius);
  if (d < -kTouchTolerance) {
    float e = F(between - std::fabs(static_cast<Real>(a.radius) - b.radius));
    if (e < -kTouchTolerance) return {d, "Eine Kugel liegt in der anderen"};
    if (WithinZero(e, kTouchTolerance)) return {d, "Die Kugeln berühren sich von innen"};
    return {d, "Die Kugeln schneiden sich"};
  }
  if (WithinZero(d, kTouchTolerance)) return {d, "Die Kugeln berühren sich von außen"};
  return {d};
}

bool IsLineLike(Kind k) { return k == Kind::Line || k == Kind::Segment; }

X DirectionOf(const Shape& s) {
  return KindOf(s) == Kind::Line ? Direction(std::get<Line>(s)) : Direction(std::get<Segment>(s));
}

Real Cosine(X a, X b) {
  Real c = Dot(a, b) / (Len(a) * Len(b));
  // Clamping stops rounding just beyond ±1 from making acos return NaN. A NaN from a zero
  // direction is passed on, so the caller sees a non-finite angle.
  return std::isnan(c) ? c : std::clamp(c, Real(-1), Real(1));
}

// Angles between two directions, and between a direction and a plane, in [0, 90].
Real AngleBetween(X a, X b) {
  // Lines have no orientation, so the supplement is folded: directions 120 degrees apart give 60.
  Real alpha = std::fabs(std::acos(Cosine(a, b)) * kDegrees);
  return alpha > 90 ? 180 - alpha : alpha;
}
// acos gives the angle to the normal, and its distance from 90 is the angle to the plane: 30
// degrees from the normal is 60 to the plane, and along the normal it is 90.
Real AngleToPlane(X u, X n) { return std::fabs(90 - std::acos(Cosine(n, u)) * kDegrees); }

const char kNoDistance[] = "Der Abstand kann nicht bestimmt werden";
const char kNoAngle[] = "Der Winkel kann nicht bestimmt werden";

}  // namespace

float DistancePointPoint(Vector3 p, Vector3 q) { return F(Len(Of(q) - Of(p))); }

// |(P - Q) × d| / |d| is the parallelogram area over its base, which is the height of P above the
// line.
float DistancePointLine(Vector3 p, const Line& g) { return F(FromCarrier(Of(p), Of(g.base), Direction(g))); }

float DistancePointPlane(Vector3 p, const Plane& e) {
  X n = Normal(e);
  // Dividing by |n| lets a defined normal of any length give the true distance.
  return F(std::fabs(Dot(Of(e.point) - Of(p), n)) / Len(n));
}

float DistancePointSegment(Vector3 p, const Segment& s) {
  return F(PointSegment(Of(p), Of(s.start), Of(s.end)));
}

float DistancePointCircle(Vector3 p, const Circle& k) {
  X n = Of(k.normal);
  // h is the part of the offset along the normal (a unit normal is taken), and inPlane is the
  // offset within the circle's plane.
  X v = Of(k.centre) - Of(p);
  X h = n * Dot(v, n);
  X inPlane = v - h;
  Real lp = Len(inPlane);
  // When P projects onto the centre, every circle point is equally far away: sqrt(r² + |h|²).
  if (WithinZero(lp, kTouchTolerance)) return F(std::sqrt(static_cast<Real>(k.radius) * k.radius + Dot(h, h)));
  // The nearest circle point lies along inPlane. Example: centre at the origin, r = 2, normal z, P
  // = (5,0,3) gives h = (0,0,-3) and inPlane = (-5,0,0); the result is |(-3,0,-3)| ≈ 4.243.
  return F(Len(h + inPlane * (1 - k.radius / lp)));
}

float DistanceLineLine(const Line& g1, const Line& g2) {
  X u1 = Direction(g1);
  X u2 = Direction(g2);
  X between = Of(g2.base) - Of(g1.base);
  // For skew lines, the projection of the base offset onto the common normal is the distance.
  if (!NearlyParallel(u1, u2)) {
    X c = Cross(u1, u2);
    return F(std::fabs(Dot(c, between)) / Len(c));
  }
  // For parallel lines this is the distance of g1's base from g2.
  return F(Len(Cross(u2, between)) / Len(u2));
}

float DistanceLinePlane(const Line& g, const Plane& e) {
  // A direction that is not perpendicular to the normal, beyond kParallelTolerance, crosses the
  // plane, giving 0. Otherwise every point of the line is equally far, and the base point stands
  // for all of them.
  if (!WithinZero(XDot(g.dir, e.normal), kParallelTolerance)) return 0;
  return DistancePointPlane(g.base, e);
}

float DistancePlanePlane(const Plane& e1, const Plane& e2) {
  // Only normals with |n1·n2| within tolerance of 1 are parallel; all other planes cut each other,
  // giving 0.
  if (!WithinZero(std::fabs(XDot(e1.normal, e2.normal)) - 1, kParallelTolerance)) return 0;
  return DistancePointPlane(e2.point, e1);
}

float DistanceSegmentLine(const Segment& s, const Line& g) {
  X a = Of(s.start);
  X b = Of(s.end);
  X q = Of(g.base);
  X us = b - a;
  X ug = Direction(g);
  // A zero-length segment is measured as its start point.
  if (Len(us) == 0) return F(FromCarrier(a, q, ug));
  // With parallel carriers, the line's base point is measured against the segment's carrier.
  if (NearlyParallel(us, ug)) return F(FromCarrier(q, a, us));
  X c = Cross(us, ug);
  X unitNormal = c * (1 / Len(c));
  // h is the signed gap between the two carriers along their common unit normal.
  Real h = Dot(a - q, unitNormal);
  // The line moved onto the segment's carrier plane crosses the carrier at x.
  X shifted = q + unitNormal * h;
  X w = Cross(c, us);
  // x is the shifted line's point on the segment's carrier, where w, perpendicular to the segment
  // in that plane, makes x - a orthogonal to w.
  X x = shifted + ug * (Dot(w, a - shifted) / Dot(w, ug));
  // If x lies on the segment, the perpendicular gap |h| is the distance.
  if (WithinZero(Len(a - x) + Len(b - x) - s.length, kTouchTolerance)) {
    return F(std::fabs(Dot(a - q, c)) / Len(c));
  }
  // Otherwise the nearest point of the segment is an end, because the distance to a line is convex
  // along the segment.
  return F(std::min(FromCarrier(a, q, ug), FromCarrier(b, q, ug)));
}

float DistanceSegmentSegment(const Segment& s1, const Segment& s2) {
  X a1 = Of(s1.start);
  X b1 = Of(s1.end);
  X a2 = Of(s2.start);
  X b2 = Of(s2.end);
  X d1 = b1 - a1;
  X d2 = b2 - a2;
  // Zero-length or nearly parallel segments skip straight to the end-point comparison.
  if (Len(d1) > 0 && Len(d2) > 0 && !NearlyParallel(d1, d2)) {
    // The feet of the common perpendicular of the carriers, as fractions of
    // each segment; when both lie on their segments, that is the distance.
    X r = a1 - a2;
    Real aa = Dot(d1, d1), bb = Dot(d1, d2), cc = Dot(d2, d2), dd = Dot(d1, r), ee = Dot(d2, r);
    Real den = aa * cc - bb * bb;
    // t1 and t2 solve the two conditions that make the connecting vector perpendicular to both d1
    // and d2; den is nonzero here because the directions are not parallel.
    Real t1 = (bb * ee - cc * dd) / den;
    Real t2 = (aa * ee - bb * dd) / den;
    if (t1 >= 0 && t1 <= 1 && t2 >= 0 && t2 <= 1) {
      X c = Cross(d1, d2);
      return F(std::fabs(Dot(c, a2 - a1)) / Len(c));
    }
  }
  // If the feet fall outside either segment, the nearest pair includes an end, so four
  // end-to-segment distances suffice.
  return F(std::min({PointSegment(a1, a2, b2), PointSegment(b1, a2, b2), PointSegment(a2, a1, b1),
                     PointSegment(b2, a1, b1)}));
}

float DistanceSegmentPlane(const Segment& s, const Plane& e) {
  if (s.length == 0) return DistancePointPlane(s.start, e);
  X n = Of(e.normal);
  Real sa = Dot(Of(s.start) - Of(e.point), n);
  Real sb = Dot(Of(s.end) - Of(e.point), n);
  // An end in the plane (up to the rounding of the plane's point) meets it too,
  // however far the other end is.
  if (sa * sb <= kTouchTolerance || WithinZero(sa, kTouchTolerance) || WithinZero(sb, kTouchTolerance)) return 0;
  // Both ends lie on one side, so the nearer end is nearest.
  return F(std::min(std::fabs(sa), std::fabs(sb)));
}

float DistanceLineCircle(const Line& g, const Circle& k) {
  X q = Of(g.base);
  X u = Direction(g);
  // With u of unit length, |(p - q) × u|² is the squared distance, and the square root is taken
  // once, after the search.
  u = u * (1 / Len(u));
  Real d2 = MinimumOnCircle(k, [&](X p) {
    X c = Cross(p - q, u);
    return Dot(c, c);
  });
  return F(std::sqrt(d2));
}

float DistanceSegmentCircle(const Segment& s, const Circle& k) {
  X a = Of(s.start);
  X b = Of(s.end);
  Real d2 = MinimumOnCircle(k, [&](X p) {
    Real d = PointSegment(p, a, b);
    return d * d;
  });
  // The ends' own nearest circle points are exact; the search may only match them.
  Real ends = std::min(DistancePointCircle(s.start, k), DistancePointCircle(s.end, k));
  return F(std::min(std::sqrt(d2), ends));
}

float AngleBetweenDirections(Vector3 a, Vector3 b) { return F(AngleBetween(Of(a), Of(b))); }

float AngleDirectionPlane(Vector3 direction, Vector3 normal) {
  return F(AngleToPlane(Of(direction), Of(normal)));
}

std::string DistanceText(float d) {
  return "Der Abstand ist " + ExactNumberText(d) + " (~ " + FixedText(d, 3) + ")";
}

std::string AngleText(float degrees) { return "Der Winkel beträgt " + FixedText(degrees, 1) + "°"; }

namespace {

std::optional<Outcome> MeasureDistance(const Shape& first, const Shape& second) {
  Kind a = KindOf(first);
  Kind b = KindOf(second);
  if (a == Kind::None || b == Kind::None || a == Kind::Locus || b == Kind::Locus) return std::nullopt;
  // The routine takes its operands by kind; only line and plane say which came first.
  const Shape& lo = a <= b ? first : second;
  const Shape& hi = a <= b ? second : first;
  float d = 0;
  Outcome out;
  auto point = [](const Shape& s) { return std::get<Point>(s).at; };
  switch (KindOf(lo)) {
    case Kind::Point: {
      Vector3 p = point(lo);
      switch (KindOf(hi)) {
        case Kind::Point: d = DistancePointPoint(p, point(hi)); out = {d}; break;
        case Kind::Segment:
          d = DistancePointSegment(p, std::get<Segment>(hi));
          out = NearZero(d, "Der Punkt liegt auf der Strecke");
          break;
        case Kind::Line: d = DistancePointLine(p, std::get<Line>(hi)); out = {d}; break;
        case Kind::Plane:
          d = DistancePointPlane(p, std::get<Plane>(hi));
          out = NearZero(d, "Der Punkt liegt in der Ebene");
          break;
        case Kind::Circle:
          d = DistancePointCircle(p, std::get<Circle>(hi));
          out = NearZero(d, "Der Punkt liegt auf dem Kreis");
          break;
        case Kind::Sphere: {
          const Sphere& k = std::get<Sphere>(hi);
          // The signed gap between the point and the surface: negative inside the sphere.
          d = F(XLength(k.centre - p) - k.radius);
          out = Gap(d, "Der Punkt liegt in der Kugel", "Der Punkt liegt auf der Kugel");
          break;
        }
        default: return std::nullopt;
      }
      break;
    }
    case Kind::Segment: {
      const Segment& s = std::get<Segment>(lo);
      switch (KindOf(hi)) {
        case Kind::Segment:
          d = DistanceSegmentSegment(std::get<Segment>(first), std::get<Segment>(second));
          out = NearZero(d, "Die Strecken schneiden sich");
          break;
        case Kind::Line:
          d = DistanceSegmentLine(s, std::get<Line>(hi));
          out = NearZero(d, "Die Strecke schneidet die Gerade");
          break;
        case Kind::Plane:
          d = DistanceSegmentPlane(s, std::get<Plane>(hi));
          out = NearZero(d, "Die Strecke schneidet die Ebene");
          break;
        case Kind::Circle:
          d = DistanceSegmentCircle(s, std::get<Circle>(hi));
          out = NearZero(d, "Die Strecke schneidet den Kreis");
          break;
        case Kind::Sphere: {
          const Sphere& k = std::get<Sphere>(hi);
          // A negative value means part of the segment runs inside the sphere.
          d = F(static_cast<Real>(DistancePointSegment(k.centre, s)) - k.radius);
          out = Gap(d, "Die Strecke schneidet die Kugel", "Die Strecke berührt die Kugel");
          break;
        }
        default: return std::nullopt;
      }
      break;
    }
    case Kind::Line: {
      const Line& g = std::get<Line>(lo);
      switch (KindOf(hi)) {
        case Kind::Line:
          d = DistanceLineLine(std::get<Line>(first), std::get<Line>(second));
          out = NearZero(d, "Die Geraden schneiden sich, oder sind identisch");
          break;
        case Kind::Plane:
          d = DistanceLinePlane(g, std::get<Plane>(hi));
          // a is the first selected object's kind, so the sentence depends on whether the line or
          // the plane was selected first.
          out = NearZero(d, a == Kind::Line ? "Die Gerade schneidet die Ebene"
                                                   : "Die Gerade schneidet die Ebene, oder liegt in der Ebene");
          break;
        case Kind::Circle:
          d = DistanceLineCircle(g, std::get<Circle>(hi));
          out = NearZero(d, "Die Gerade schneidet den Kreis");
          break;
        case Kind::Sphere: {
          const Sphere& k = std::get<Sphere>(hi);
          d = F(static_cast<Real>(DistancePointLine(k.centre, g)) - k.radius);
          out = Gap(d, "Die Gerade schneidet die Kugel", "Die Gerade berührt die Kugel");
          break;
        }
        default: return std::nullopt;
      }
      break;
    }
    case Kind::Plane: {
      const Plane& e = std::get<Plane>(lo);
      switch (KindOf(hi)) {
        case Kind::Plane:
          d = DistancePlanePlane(std::get<Plane>(first), std::get<Plane>(second));
          out = NearZero(d, "Die Ebenen schneiden sich, oder sind identisch");
          break;
        case Kind::Sphere: {
          const Sphere& k = std::get<Sphere>(hi);
          d = F(static_cast<Real>(DistancePointPlane(k.centre, e)) - k.radius);
          out = Gap(d, "Die Ebene schneidet die Kugel", "Die Ebene berührt die Kugel");
          break;
        }
        default: return std::nullopt;  // plane with circle
      }
      break;
    }
    case Kind::Sphere:
      if (KindOf(hi) != Kind::Sphere) return std::nullopt;
      out = SphereSphere(std::get<Sphere>(first), std::get<Sphere>(second));
      break;
    default: return std::nullopt;  // circle with circle or sphere
  }
  return out;
}

}  // namespace

std::optional<float> DistanceValue(const Shape& first, const Shape& second) {
  std::optional<Outcome> out = MeasureDistance(first, second);
  if (!out) return std::nullopt;
  return out->value;
}

// The checks run in a fixed order: an unmeasured pair gives nothing, a non-finite value the
// cannot-be-determined sentence, then any sentence, and otherwise the number.
std::optional<std::string> DistanceMessage(const Shape& first, const Shape& second) {
  std::optional<Outcome> out = MeasureDistance(first, second);
  if (!out) return std::nullopt;
  if (!std::isfinite(out->value)) return std::string(kNoDistance);
  if (out->sentence) return std::string(out->sentence);
  return DistanceText(out->value);
}

namespace {

std::optional<Outcome> MeasureAngle(const Shape& first, const Shape& second) {
  Kind a = KindOf(first);
  Kind b = KindOf(second);
  float alpha = 0;
  const char* parallel = nullptr;
  if (IsLineLike(a) && IsLineLike(b)) {
    alpha = F(AngleBetween(DirectionOf(first), DirectionOf(second)));
    parallel = "Die Geraden schneiden sich nicht, oder sind identisch";
  } else if (a == Kind::Plane && b == Kind::Plane) {
    alpha = F(AngleBetween(Normal(std::get<Plane>(first)), Normal(std::get<Plane>(second))));
    parallel = "Die Ebenen sind parallel";
  } else if ((IsLineLike(a) && b == Kind::Plane) || (a == Kind::Plane && IsLineLike(b))) {
    const Shape& line = IsLineLike(a) ? first : second;
    const Shape& plane = IsLineLike(a) ? second : first;
    alpha = F(AngleToPlane(DirectionOf(line), Normal(std::get<Plane>(plane))));
    parallel = "Die Gerade ist parallel zur Ebene, oder liegt in der Ebene";
  } else {
    return std::nullopt;
  }
  // An angle within tolerance of zero means parallel lines or planes, or a line parallel to the
  // plane; in those cases the sentence replaces the number.
  return Outcome{alpha, WithinZero(alpha, kTouchTolerance) ? parallel : nullptr};
}

}  // namespace

std::optional<float> AngleValue(const Shape& first, const Shape& second) {
  std::optional<Outcome> out = MeasureAngle(first, second);
  if (!out) return std::nullopt;
  return out->value;
}

std::optional<std::string> AngleMessage(const Shape& first, const Shape& second) {
  std::optional<Outcome> out = MeasureAngle(first, second);
  if (!out) return std::nullopt;
  if (!std::isfinite(out->value)) return std::string(kNoAngle);
  if (out->sentence) return std::string(out->sentence);
  return AngleText(out->value);
}

std::optional<std::string> SelectionProblem(std::size_t selected, Measure measure) {
  // Any count below two, including none, asks for two objects first.
  if (selected < 2) {
    return measure == Measure::Distance
               ? "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Abstand bestimmt werden soll"
               : "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Winkel bestimmt werden soll";
  }
  if (selected > 2) return "Wählen Sie bitte nur zwei Objekte aus";
  return std::nullopt;
}

}  // namespace geomira::geo
