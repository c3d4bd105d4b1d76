#pragma once
// The common part of geometric objects, computed on their value types.
#include <vector>

#include "analysis/geometry.h"

namespace geomira::geo {

// An operand or a result of an intersection.
struct Meet {
  Shape shape;
  // Index of the operand that is returned unchanged (the caller must not
  // change it), or -1 for a new object.
  int operand = -1;
  // A segment that stands for its two end points, not for the segment between.
  bool pointPair = false;

  Kind kind() const { return KindOf(shape); }
  bool empty() const { return kind() == Kind::None; }
};

// The common part of the operands, folded from the last one to the first:
// R := Sn; R := pair(Sk, R) for k = n-1 .. 1. With one operand, that operand.
// An empty list, a locus anywhere, or an empty step gives nothing.
Meet IntersectShapes(const std::vector<Shape>& operands);

// One step of the fold: the first operand with the second. A point pair as an
// operand stands for its two points.
Meet IntersectPair(const Meet& first, const Meet& second);

// Basic incidence tests.
bool SamePoint(Vector3 p, Vector3 q);                  // exact, component by component
bool PointOnSegment(Vector3 p, const Segment& s);      // |A-P| + |B-P| - L within 1e-6
bool PointOnLine(Vector3 p, const Line& g);            // P-Q parallel to u, or |P-Q| within 1e-5
bool PointInPlane(Vector3 p, Vector3 q, Vector3 n);    // |(Q-P)·n| < 1e-6
bool PointOnCircle(Vector3 p, const Circle& k);        // in its plane and |C-P| - r within 1e-6
bool PointInSphere(Vector3 p, const Sphere& k);        // |C-P| - r below -1e-6

}  // namespace geomira::geo
