#include "analysis/intersections.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace geomira::geo {

namespace {

constexpr Real kSevenDecimals = 1e7L;
constexpr Real kSixDecimals = 1e6L;

// What a basic routine found, before it is turned into a result.
struct Found {
  enum Type { None, Same, Point, Pair, Line, Circle } type = None;
  Vector3 a, b;  // the point, or the pair from a to b
  geo::Line line;
  geo::Circle circle;
};

Found FoundNone() { return {}; }
Found FoundSame() { return {Found::Same, {}, {}, {}, {}}; }
Found FoundPoint(Vector3 a) { return {Found::Point, a, {}, {}, {}}; }
Found FoundPair(Vector3 a, Vector3 b) { return {Found::Pair, a, b, {}, {}}; }

Meet Nothing() { return {}; }
Meet NewPoint(Vector3 at) { return {geo::Point{at}, -1, false}; }
Meet NewPair(Vector3 a, Vector3 b) { return {Segment::Between(a, b), -1, true}; }
Meet NewSegment(Vector3 a, Vector3 b) { return {Segment::Between(a, b), -1, false}; }

// Maps a none / point / pair finding to a result; `same` is what "the same" means.
Meet ToMeet(const Found& f, const Meet& same) {
  switch (f.type) {
    case Found::Same: return same;
    case Found::Point: return NewPoint(f.a);
    case Found::Pair: return NewPair(f.a, f.b);
    case Found::Line: return {f.line, -1, false};
    case Found::Circle: return {f.circle, -1, false};
    case Found::None: break;
  }
  return Nothing();
}

Real Determinant(Vector3 r1, Vector3 r2, Vector3 r3) {
  return r1.x * (static_cast<Real>(r2.y) * r3.z - static_cast<Real>(r2.z) * r3.y) -
         r1.y * (static_cast<Real>(r2.x) * r3.z - static_cast<Real>(r2.z) * r3.x) +
         r1.z * (static_cast<Real>(r2.x) * r3.y - static_cast<Real>(r2.y) * r3.x);
}

Plane PlaneOf(const Circle& k) { return {k.centre, k.normal, k.normal}; }

// A point found on a segment's carrier lies on the segment when its position
// along the carrier is within the touch tolerance of [0, L]. Rounding moves
// such points along the carrier; the test on |A-P| + |B-P| - L would count
// that twice.
bool AlongSegment(Vector3 p, const Segment& s) {
  if (s.length == 0) return PointOnSegment(p, s);
  Real t = XDot(p - s.start, s.dir);
  return t >= -kTouchTolerance && t <= s.length + kTouchTolerance;
}

// A point known to lie in the circle's plane is on the circle when its distance
// from the centre is the radius.
bool OnRim(Vector3 p, const Circle& k) {
  return WithinZero(XLength(k.centre - p) - k.radius, kTouchTolerance);
}

// Line with line; g1's point is the one returned.
Found MeetLines(const Line& g1, const Line& g2) {
  Vector3 d = g2.base - g1.base;
  if (Parallel(g1.dir, g2.dir)) {
    if (Parallel(d, g1.dir) || WithinZero(XLength(d), kBaseTolerance)) return FoundSame();
    return FoundNone();
  }
  float det = static_cast<float>(Determinant(g1.dir, g2.dir, d));
  if (!WithinZero(det, kCoplanarTolerance)) return FoundNone();
  Vector3 w = XCross(g2.dir, XCross(g1.dir, g2.dir));
  float t = static_cast<float>(XDot(d, w) / XDot(g1.dir, w));
  t = RoundDecimals(t, kSevenDecimals);
  return FoundPoint(XAxpy(g1.base, t, g1.dir));
}

// Line with the plane through p0 with unit normal n.
Found MeetLinePlane(const Line& g, Vector3 p0, Vector3 n) {
  Real un = XDot(g.dir, n);
  if (!WithinZero(un, kTouchTolerance)) {
    float t = static_cast<float>(XDot(n, p0 - g.base) / un);
    return FoundPoint(RoundDecimals(XAxpy(g.base, t, g.dir), kSixDecimals));
  }
  if (WithinZero(XDot(g.base - p0, n), kTouchTolerance)) return FoundSame();
  return FoundNone();
}

// Plane with plane; the line's base point lies in e1. When both operands are
// planes the line is the result: the defined normals build it (unless one is
// zero) and its base point is rounded to six decimals. A common line used on
// the way (with a circle's plane) keeps its full precision.
Found MeetPlanes(const Plane& e1, const Plane& e2, bool bothPlanes) {
  if (Parallel(e1.normal, e2.normal)) {
    if (WithinZero(XDot(e2.point - e1.point, e1.normal), kTouchTolerance)) return FoundSame();
    return FoundNone();
  }
  Vector3 n1 = e1.normal;
  Vector3 n2 = e2.normal;
  if (bothPlanes && !WithinZero(XLength(e1.defined), kTouchTolerance) &&
      !WithinZero(XLength(e2.defined), kTouchTolerance)) {
    n1 = e1.defined;
    n2 = e2.defined;
  }
  Vector3 d = XCross(n1, n2);
  Vector3 w = XCross(n1, d);
  float t = static_cast<float>(XDot(e2.point - e1.point, n2) / XDot(w, n2));
  Found f;
  f.type = Found::Line;
  Vector3 base = XAxpy(e1.point, t, w);
  f.line = Line::Through(bothPlanes ? RoundDecimals(base, kSixDecimals) : base, d);
  return f;
}

// Line with the sphere around c with radius r: none, the touching point, or the
// two common points in the line's direction.
Found MeetLineSphere(const Line& g, Vector3 c, float r) {
  Vector3 foot = XAxpy(g.base, XDot(c - g.base, g.dir), g.dir);
  float a = static_cast<float>(XLength(c - foot));
  // Touching is decided with the touch tolerance: a slanted tangent never gives
  // a == r exactly in single precision.
  if (WithinZero(static_cast<Real>(a) - r, kTouchTolerance)) return FoundPoint(foot);
  if (!(a < r)) return FoundNone();
  float h = static_cast<float>(std::sqrt(static_cast<Real>(r) * r - static_cast<Real>(a) * a));
  return FoundPair(XAxpy(foot, -h, g.dir), XAxpy(foot, h, g.dir));
}

// Where a line pierces a circle's plane at a flat angle, a shift of the plane by
// e moves the piercing point by e/|u·n| along the line: the point lies on the
// circle when it is that close to the rim, for e = the touch tolerance.
bool PiercesRim(const Line& g, Vector3 x, const Circle& k) {
  Real slant = std::fabs(XDot(g.dir, k.normal));
  Real slack = kTouchTolerance * (1 + 1 / slant);
  return WithinZero(XLength(k.centre - x) - k.radius, slack);
}

Found MeetLineCircle(const Line& g, const Circle& k) {
  Found f = MeetLinePlane(g, k.centre, k.normal);
  switch (f.type) {
    case Found::Point: return PiercesRim(g, f.a, k) ? f : FoundNone();
    // Within the circle's plane its common points with the line are the sphere's.
    case Found::Same: return MeetLineSphere(g, k.centre, k.radius);
    default: return FoundNone();
  }
}

// Sphere A with sphere B.
Found MeetSpheres(const Sphere& A, const Sphere& B) {
  Vector3 d = B.centre - A.centre;
  Real dl = XLength(d);
  float len = static_cast<float>(dl);
  if (len == 0 && A.radius == B.radius) return FoundSame();
  Real sum = static_cast<Real>(A.radius) + B.radius;
  if (WithinZero(dl - sum, kTouchTolerance)) return FoundPoint(XAxpy(A.centre, A.radius / dl, d));
  if (!(dl < sum)) return FoundNone();
  if (len == 0) return FoundNone();
  Real dd = dl * dl;
  // h stays in extended precision: r² - h²|d|² cancels badly when a small
  // sphere cuts a large one.
  Real h = (dd + static_cast<Real>(A.radius) * A.radius - static_cast<Real>(B.radius) * B.radius) / (2 * dd);
  // Spheres touching from inside meet in one point, as from outside.
  if (WithinZero(dl - std::fabs(static_cast<Real>(A.radius) - B.radius), kTouchTolerance)) {
    return FoundPoint(XAxpy(A.centre, h, d));
  }
  Real s2 = static_cast<Real>(A.radius) * A.radius - h * h * dd;
  if (!(s2 > 0)) return FoundNone();
  Found f;
  f.type = Found::Circle;
  f.circle = {XAxpy(A.centre, h, d), XUnit(d), static_cast<float>(std::sqrt(s2))};
  return f;
}

enum class OverlapType { None, First, Second, Part, Point };
struct Overlap {
  OverlapType type = OverlapType::None;
  Vector3 a, b;
};

// Two segments on one carrier line.
Overlap OverlapCollinear(const Segment& s1, const Segment& s2) {
  // Segments that only share an end point do not overlap.
  Real gap = XLength(s1.mid - s2.mid);
  if (!(gap < (static_cast<Real>(s1.length) + s2.length) / 2 - kTouchTolerance)) return {};
  bool startOn = AlongSegment(s1.start, s2);
  bool endOn = AlongSegment(s1.end, s2);
  if (startOn && endOn) return {OverlapType::First, {}, {}};
  if (!startOn && !endOn) return {OverlapType::Second, {}, {}};
  Vector3 named = startOn ? s1.start : s1.end;
  bool aOn = AlongSegment(s2.start, s1);
  bool bOn = AlongSegment(s2.end, s1);
  Vector3 x;
  if (aOn && bOn) {
    // Both ends of s2 lie on s1: the one away from the end of s1 that is kept.
    x = XLength(s2.start - named) >= XLength(s2.end - named) ? s2.start : s2.end;
  } else if (aOn) {
    x = s2.start;
  } else if (bOn) {
    x = s2.end;
  } else {
    return {OverlapType::Point, named, {}};
  }
  return startOn ? Overlap{OverlapType::Part, s1.start, x} : Overlap{OverlapType::Part, x, s1.end};
}

// The chord of a sphere (or of a circle in its plane) on a segment's carrier,
// cut to the segment. Whether an end of the chord lies on the segment is read
// from where the segment's own ends lie: inside, on the surface (within the
// touch tolerance), or outside before or after the chord. A short chord of a
// large sphere moves its ends along the carrier much more than the surface
// moves, so comparing positions along the carrier would miss an end of the
// segment that lies on the surface.
Meet ChordOnSegment(const Found& chord, const Segment& s, Vector3 centre, float radius) {
  enum Where { Inside, AtEntry, AtExit, Before, After };
  Vector3 mid = XAxpy(chord.a, 0.5L, chord.b - chord.a);
  Real tMid = XDot(mid - s.start, s.dir);
  auto where = [&](Vector3 p) {
    Real gap = XLength(p - centre) - radius;
    bool early = XDot(p - s.start, s.dir) <= tMid;
    if (gap < -kTouchTolerance) return Inside;
    if (gap <= kTouchTolerance) return early ? AtEntry : AtExit;
    return early ? Before : After;
  };
  Where a = where(s.start);
  Where b = where(s.end);
  bool entry = (a == Before || a == AtEntry) && b != Before;
  bool exit = a != After && (b == After || b == AtExit);
  // An end of the segment on the surface stands for the chord's end there.
  Vector3 e1 = a == AtEntry ? s.start : (b == AtEntry ? s.end : chord.a);
  Vector3 e2 = b == AtExit ? s.end : (a == AtExit ? s.start : chord.b);
  if (entry && exit) return NewPair(e1, e2);
  if (entry) return NewPoint(e1);
  if (exit) return NewPoint(e2);
  return Nothing();
}

// A touching point or a chord of a segment's carrier, cut to the segment.
Meet OnSegment(const Found& f, const Segment& s, Vector3 centre, float radius) {
  if (f.type == Found::Point) return AlongSegment(f.a, s) ? NewPoint(f.a) : Nothing();
  if (f.type == Found::Pair) return ChordOnSegment(f, s, centre, radius);
  return Nothing();
}

const Segment& SegmentOf(const Meet& m) { return std::get<Segment>(m.shape); }
const Line& LineOf(const Meet& m) { return std::get<Line>(m.shape); }
const Plane& PlaneOfMeet(const Meet& m) { return std::get<Plane>(m.shape); }
const Circle& CircleOf(const Meet& m) { return std::get<Circle>(m.shape); }
const Sphere& SphereOf(const Meet& m) { return std::get<Sphere>(m.shape); }

// The point operand p with any other kind x: p itself or nothing.
Meet PointWith(const Meet& p, const Meet& x) {
  Vector3 at = std::get<Point>(p.shape).at;
  bool on = false;
  switch (x.kind()) {
    case Kind::Segment: on = PointOnSegment(at, SegmentOf(x)); break;
    case Kind::Line: on = PointOnLine(at, LineOf(x)); break;
    case Kind::Plane: on = PointInPlane(at, PlaneOfMeet(x).point, PlaneOfMeet(x).normal); break;
    case Kind::Circle: on = PointOnCircle(at, CircleOf(x)); break;
    case Kind::Sphere: on = PointInSphere(at, SphereOf(x)); break;
    default: break;
  }
  return on ? p : Nothing();
}

Meet LineWithLine(const Meet& g1, const Meet& g2) {
  return ToMeet(MeetLines(LineOf(g1), LineOf(g2)), g1);
}

Meet LineWithPlane(const Meet& g, const Meet& e) {
  const Plane& plane = PlaneOfMeet(e);
  return ToMeet(MeetLinePlane(LineOf(g), plane.point, plane.normal), g);
}

Meet PlaneWithPlane(const Meet& e1, const Meet& e2) {
  return ToMeet(MeetPlanes(PlaneOfMeet(e1), PlaneOfMeet(e2), true), e1);
}

Meet LineWithSphere(const Meet& g, const Meet& k) {
  const Sphere& sphere = SphereOf(k);
  return ToMeet(MeetLineSphere(LineOf(g), sphere.centre, sphere.radius), Nothing());
}

Meet LineWithCircle(const Meet& g, const Meet& k) {
  return ToMeet(MeetLineCircle(LineOf(g), CircleOf(k)), Nothing());
}

Meet SegmentWithLine(const Meet& s, const Meet& g) {
  const Segment& seg = SegmentOf(s);
  Found f = MeetLines(LineOf(g), Carrier(seg));
  if (f.type == Found::Point) return AlongSegment(f.a, seg) ? NewPoint(f.a) : Nothing();
  return f.type == Found::Same ? s : Nothing();
}

Meet SegmentWithPlane(const Meet& s, const Meet& e) {
  const Segment& seg = SegmentOf(s);
  const Plane& plane = PlaneOfMeet(e);
  Found f = MeetLinePlane(Carrier(seg), plane.point, plane.normal);
  if (f.type != Found::Point) return f.type == Found::Same ? s : Nothing();
  // Whether the segment reaches the plane is read from its ends' distances to
  // it, which do not grow when the segment is flat to the plane.
  Real sa = XDot(seg.start - plane.point, plane.normal);
  Real sb = XDot(seg.end - plane.point, plane.normal);
  if (WithinZero(sa, kTouchTolerance)) return NewPoint(seg.start);
  if (WithinZero(sb, kTouchTolerance)) return NewPoint(seg.end);
  return (sa < 0) != (sb < 0) ? NewPoint(f.a) : Nothing();
}

Meet SegmentWithSegment(const Meet& m1, const Meet& m2) {
  const Segment& s1 = SegmentOf(m1);
  const Segment& s2 = SegmentOf(m2);
  Found f = MeetLines(Carrier(s1), Carrier(s2));
  if (f.type == Found::Point) {
    return AlongSegment(f.a, s1) && AlongSegment(f.a, s2) ? NewPoint(f.a) : Nothing();
  }
  if (f.type != Found::Same) return Nothing();
  Overlap o = OverlapCollinear(s1, s2);
  switch (o.type) {
    case OverlapType::First: return m1;
    case OverlapType::Second: return m2;
    case OverlapType::Part: return NewSegment(o.a, o.b);
    case OverlapType::Point: return NewPoint(o.a);
    case OverlapType::None: break;
  }
  return Nothing();
}

Meet SegmentWithSphere(const Meet& s, const Meet& k) {
  const Segment& seg = SegmentOf(s);
  const Sphere& sphere = SphereOf(k);
  return OnSegment(MeetLineSphere(Carrier(seg), sphere.centre, sphere.radius), seg, sphere.centre, sphere.radius);
}

Meet SegmentWithCircle(const Meet& s, const Meet& k) {
  const Segment& seg = SegmentOf(s);
  const Circle& circle = CircleOf(k);
  Line carrier = Carrier(seg);
  Found f = MeetLinePlane(carrier, circle.centre, circle.normal);
  if (f.type == Found::Same) {
    return OnSegment(MeetLineSphere(carrier, circle.centre, circle.radius), seg, circle.centre, circle.radius);
  }
  if (f.type != Found::Point) return Nothing();
  // As with a plane, the ends' distances to the circle's plane tell whether the
  // segment reaches it; an end in the plane is the only candidate then.
  Real sa = XDot(seg.start - circle.centre, circle.normal);
  Real sb = XDot(seg.end - circle.centre, circle.normal);
  if (WithinZero(sa, kTouchTolerance)) return PointOnCircle(seg.start, circle) ? NewPoint(seg.start) : Nothing();
  if (WithinZero(sb, kTouchTolerance)) return PointOnCircle(seg.end, circle) ? NewPoint(seg.end) : Nothing();
  if ((sa < 0) == (sb < 0)) return Nothing();
  return PiercesRim(carrier, f.a, circle) ? NewPoint(f.a) : Nothing();
}

// Circle with plane at the level of findings: none, the same plane, a touching
// point, or the chord of the circle along the planes' common line.
Found MeetCirclePlane(const Circle& k, const Plane& e) {
  Found f = MeetPlanes(PlaneOf(k), e, false);
  if (f.type != Found::Line) return f;
  // The common line lies in the circle's plane by construction; testing that
  // again with the touch tolerance could reject it away from the origin.
  return MeetLineSphere(f.line, k.centre, k.radius);
}

Meet CircleWithPlane(const Meet& k, const Meet& e) {
  return ToMeet(MeetCirclePlane(CircleOf(k), PlaneOfMeet(e)), k);
}

// The plane's common part with the sphere: the foot F of the centre on the
// plane, as a touching point or as the centre of a circle with normal n. (The
// same as the chord of a great circle standing perpendicular to the plane.)
Meet SphereWithPlane(const Meet& k, const Meet& e) {
  const Sphere& sphere = SphereOf(k);
  const Plane& plane = PlaneOfMeet(e);
  Real dist = XDot(sphere.centre - plane.point, plane.normal);
  Vector3 foot = XAxpy(sphere.centre, -dist, plane.normal);
  Real gap = std::fabs(dist) - sphere.radius;
  if (WithinZero(gap, kTouchTolerance)) return NewPoint(foot);
  if (!(gap < 0)) return Nothing();
  Real r = sphere.radius;
  float radius = static_cast<float>(std::sqrt(r * r - dist * dist));
  return {Circle{foot, plane.normal, radius}, -1, false};
}

// Two circles in crossing planes meet on the planes' common line g, where the
// ends of their chords on g coincide. A chord end moves along g by about
// r·e/h when the radius changes by e (h: half the chord), by at most
// sqrt(2·r·e) near a tangent: two ends coincide when they are closer than these
// shifts for e = the touch tolerance. A fixed distance along g would miss
// circles with radii that single precision rounds and that cross g steeply.
Meet CirclesOnCommonLine(const Line& g, const Circle& k1, const Circle& k2) {
  struct Chord {
    Found found;
    Real slack = 0;
  };
  auto chordOf = [&g](const Circle& k) {
    Chord c{MeetLineSphere(g, k.centre, k.radius)};
    Real r = k.radius;
    Real half = c.found.type == Found::Pair ? XLength(c.found.b - c.found.a) / 2 : 0;
    Real nearTangent = std::sqrt(2 * r * kTouchTolerance);
    c.slack = kTouchTolerance + (half > 0 ? std::min(r * kTouchTolerance / half, nearTangent) : nearTangent);
    return c;
  };
  Chord c1 = chordOf(k1);
  Chord c2 = chordOf(k2);
  if (c1.found.type == Found::None || c2.found.type == Found::None) return Nothing();
  auto ends = [](const Found& f) {
    return f.type == Found::Pair ? std::vector<Vector3>{f.a, f.b} : std::vector<Vector3>{f.a};
  };
  std::vector<Vector3> common;
  for (Vector3 e : ends(c1.found)) {
    for (Vector3 f : ends(c2.found)) {
      if (XLength(e - f) <= c1.slack + c2.slack) {
        common.push_back(e);
        break;
      }
    }
  }
  if (common.size() == 2) return NewPair(common[0], common[1]);
  if (common.size() == 1) return NewPoint(common[0]);
  return Nothing();
}

// k1 is the second operand, k2 the first.
Meet CircleWithCircle(const Meet& m1, const Meet& m2) {
  const Circle& k1 = CircleOf(m1);
  const Circle& k2 = CircleOf(m2);
  Found f = MeetPlanes(PlaneOf(k1), PlaneOf(k2), false);
  if (f.type == Found::None) return Nothing();
  if (f.type == Found::Line) {
    return CirclesOnCommonLine(f.line, k1, k2);
  }
  // One plane.
  Vector3 d = k2.centre - k1.centre;
  Real dd = XDot(d, d);
  if (dd == 0) return k1.radius == k2.radius ? m1 : Nothing();
  Real r1 = k1.radius;
  Real r2 = k2.radius;
  Real h = (dd + r1 * r1 - r2 * r2) / (2 * dd);
  Vector3 m = XAxpy(k1.centre, h, d);
  Real s2 = r1 * r1 - h * h * dd;
  // Touching circles give two equal points; touching is decided with the
  // touch tolerance, as for spheres.
  Real dl = std::sqrt(dd);
  bool touching = WithinZero(dl - (r1 + r2), kTouchTolerance) || WithinZero(dl - std::fabs(r1 - r2), kTouchTolerance);
  if (touching) s2 = 0;
  if (s2 < 0) return Nothing();
  float s = static_cast<float>(std::sqrt(s2));
  Vector3 w = XUnit(XCross(k1.normal, d));
  return NewPair(XAxpy(m, -s, w), XAxpy(m, s, w));
}

Meet CircleWithSphere(const Meet& mk, const Meet& mK) {
  const Circle& k = CircleOf(mk);
  const Sphere& K = SphereOf(mK);
  if (k.centre == K.centre && k.radius == K.radius) return mk;
  Found f = MeetSpheres(K, Sphere{k.centre, k.radius});
  switch (f.type) {
    case Found::Same: return mk;
    case Found::Point: return PointOnCircle(f.a, k) ? NewPoint(f.a) : Nothing();
    case Found::Circle: return CircleWithCircle(Meet{f.circle, -1, false}, mk);
    default: return Nothing();
  }
}

// A is the second operand, B the first.
Meet SphereWithSphere(const Meet& a, const Meet& b) {
  return ToMeet(MeetSpheres(SphereOf(a), SphereOf(b)), a);
}

// A point pair as an operand: each of its points that meets the other operand.
Meet ThroughPointPair(const Meet& other, const Meet& pair, bool pairIsSecond) {
  const Segment& s = SegmentOf(pair);
  Meet p1 = NewPoint(s.start);
  Meet p2 = NewPoint(s.end);
  Meet r1 = pairIsSecond ? IntersectPair(other, p1) : IntersectPair(p1, other);
  Meet r2 = pairIsSecond ? IntersectPair(other, p2) : IntersectPair(p2, other);
  if (!r1.empty() && !r2.empty()) return pair;
  if (!r1.empty()) return r1;
  return r2;
}

bool IsFiniteMeet(const Meet& m) {
  switch (m.kind()) {
    case Kind::Point: return IsFinite(std::get<Point>(m.shape).at);
    case Kind::Segment: return IsFinite(SegmentOf(m).start) && IsFinite(SegmentOf(m).end);
    case Kind::Line: return IsFinite(LineOf(m).base) && IsFinite(LineOf(m).dir) &&
                            XLength(LineOf(m).dir) > 0;
    case Kind::Circle: return IsFinite(CircleOf(m).centre) && IsFinite(CircleOf(m).normal) &&
                              std::isfinite(CircleOf(m).radius);
    default: return true;
  }
}

}  // namespace

bool SamePoint(Vector3 p, Vector3 q) { return p == q; }

bool PointOnSegment(Vector3 p, const Segment& s) {
  return WithinZero(XLength(s.start - p) + XLength(s.end - p) - s.length, kTouchTolerance);
}

bool PointOnLine(Vector3 p, const Line& g) {
  Vector3 d = p - g.base;
  return Parallel(d, g.dir) || WithinZero(XLength(d), kBaseTolerance);
}

bool PointInPlane(Vector3 p, Vector3 q, Vector3 n) {
  return std::fabs(XDot(q - p, n)) < kTouchTolerance;
}

bool PointOnCircle(Vector3 p, const Circle& k) {
  return PointInPlane(p, k.centre, k.normal) && OnRim(p, k);
}

// Strictly inside: a point on the surface, within the touch tolerance, is not.
bool PointInSphere(Vector3 p, const Sphere& k) { return XLength(k.centre - p) - k.radius < -kTouchTolerance; }

Meet IntersectPair(const Meet& first, const Meet& second) {
  if (second.pointPair) return ThroughPointPair(first, second, true);
  if (first.pointPair) return ThroughPointPair(second, first, false);
  Kind a = first.kind();
  Kind b = second.kind();
  if (a == Kind::None || b == Kind::None || a == Kind::Locus || b == Kind::Locus) return Nothing();
  if (a == b) {
    switch (a) {
      case Kind::Point:
        return SamePoint(std::get<Point>(first.shape).at, std::get<Point>(second.shape).at) ? second
                                                                                            : Nothing();
      case Kind::Segment: return SegmentWithSegment(second, first);
      case Kind::Line: return LineWithLine(second, first);
      case Kind::Plane: return PlaneWithPlane(second, first);
      case Kind::Circle: return CircleWithCircle(second, first);
      case Kind::Sphere: return SphereWithSphere(second, first);
      default: return Nothing();
    }
  }
  // Mixed kinds: the routine depends on the kinds only, not on their order.
  const Meet& lo = a < b ? first : second;
  const Meet& hi = a < b ? second : first;
  switch (lo.kind()) {
    case Kind::Point: return PointWith(lo, hi);
    case Kind::Segment:
      switch (hi.kind()) {
        case Kind::Line: return SegmentWithLine(lo, hi);
        case Kind::Plane: return SegmentWithPlane(lo, hi);
        case Kind::Circle: return SegmentWithCircle(lo, hi);
        case Kind::Sphere: return SegmentWithSphere(lo, hi);
        default: return Nothing();
      }
    case Kind::Line:
      switch (hi.kind()) {
        case Kind::Plane: return LineWithPlane(lo, hi);
        case Kind::Circle: return LineWithCircle(lo, hi);
        case Kind::Sphere: return LineWithSphere(lo, hi);
        default: return Nothing();
      }
    case Kind::Plane:
      switch (hi.kind()) {
        case Kind::Circle: return CircleWithPlane(hi, lo);
        case Kind::Sphere: return SphereWithPlane(hi, lo);
        default: return Nothing();
      }
    case Kind::Circle: return hi.kind() == Kind::Sphere ? CircleWithSphere(lo, hi) : Nothing();
    default: return Nothing();
  }
}

Meet IntersectShapes(const std::vector<Shape>& operands) {
  if (operands.empty()) return Nothing();
  int last = static_cast<int>(operands.size()) - 1;
  Meet r{operands[last], last, false};
  for (int k = last - 1; k >= 0 && !r.empty(); --k) {
    r = IntersectPair(Meet{operands[k], k, false}, r);
    // Degenerate input gives nothing rather than a result made of not-a-numbers.
    if (r.operand < 0 && !IsFiniteMeet(r)) r = Nothing();
  }
  return r;
}

}  // namespace geomira::geo
