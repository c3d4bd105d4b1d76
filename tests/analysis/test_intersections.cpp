/*
 * Checks IntersectShapes on pairs and lists of shapes, and the tolerance and rounding helpers it
 * relies on. Each pair row gives two operands, the expected common part (an empty shape for none),
 * whether the result is one operand returned unchanged, and whether a segment result stands for
 * two separate points; ExpectMeet compares one Meet against such a row. Mixed-kind and touching
 * rows run in both operand orders, same-kind rows only as given, since there the roles follow the
 * order. Fold tests pass three operands and check how a locus or a point pair passes through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/intersections.h"
#include "shapes.h"

namespace geomira::geo {
namespace {

using namespace geomira::geo::testing;

// Which object the result is: a new one, or one of the two operands unchanged.
enum class Is { New, A, B };

// One row of a pair table; what names the row in failure output through SCOPED_TRACE.
struct PairCase {
  const char* what;
  Shape a, b;
  Shape expected;  // monostate: no common part
  // A, B: the result must be that operand itself, reported by its index; New: a freshly built
  // shape, reported as -1.
  Is is = Is::New;
  // Set when a segment result means only its two end points, as for a chord between two crossings.
  bool pointPair = false;
  // Rows piercing a circle's rim at a flat angle loosen this to 1e-5.
  float tolerance = 2e-6f;
};

// indexOfA and indexOfB are the positions of row operands a and b in the list actually passed, so
// a swapped call passes 1, 0 and Is::A still names operand a.
void ExpectMeet(const Meet& got, const PairCase& c, int indexOfA, int indexOfB) {
  SCOPED_TRACE(c.what);
  EXPECT_TRUE(SameShape(got.shape, c.expected, c.tolerance)) << "got " << Describe(got.shape) << ", expected "
                                                << Describe(c.expected);
  // With no common part there is no operand index or point-pair flag to check.
  if (c.expected.index() == 0) return;
  int operand = c.is == Is::New ? -1 : (c.is == Is::A ? indexOfA : indexOfB);
  EXPECT_EQ(got.operand, operand);
  EXPECT_EQ(got.pointPair, c.pointPair);
}

// Half chords and radii of the cut rows: a plane at distance 0.5 from a unit circle's centre
// leaves sqrt(1 - 0.25) = √3/2 on each side.
const float kR3 = std::sqrt(3.0f);

// Pairs of two different kinds: the routine depends on the kinds only, so both
// orders must give the same common part.
const std::vector<PairCase>& MixedKinds() {
  // Built once on first use. Worked row: plane x1 + x2 - 2 = 0 lies √2 from the centre of a
  // radius-3 sphere, so the cut circle has centre (1, 1, 0) and radius sqrt(9 - 2) = √7. For the
  // circle through a sphere, x² + y² = 4 and (x - 2)² + y² = 1 give x = 7/4 and y = ±√15/4. A
  // small circle lying on the sphere comes back as new, a great circle as operand a.
  static const std::vector<PairCase> cases = {
      // point with segment, line, plane, circle, sphere
      {"point inside a segment", Pt(1, 0, 0), Seg(V(0, 0, 0), V(2, 0, 0)), Pt(1, 0, 0), Is::A},
      {"point at a segment's end", Pt(2, 0, 0), Seg(V(0, 0, 0), V(2, 0, 0)), Pt(2, 0, 0), Is::A},
      {"point beyond a segment on its carrier", Pt(3, 0, 0), Seg(V(0, 0, 0), V(2, 0, 0)), {}},
      {"point on a slanted line", Pt(2, 2, 2), Ln(V(0, 0, 0), V(1, 1, 1)), Pt(2, 2, 2), Is::A},
      {"point at the line's nearest point to the origin", Pt(0, 5, 0), Ln(V(3, 5, 0), V(1, 0, 0)),
       Pt(0, 5, 0), Is::A},
      {"point beside a line", Pt(2, 2, 2.01f), Ln(V(0, 0, 0), V(1, 1, 1)), {}},
      {"point in a plane", Pt(1, 2, 3), Pl(V(0, 0, 1), -3), Pt(1, 2, 3), Is::A},
      {"point above a plane", Pt(1, 2, 3.001f), Pl(V(0, 0, 1), -3), {}},
      {"point on a circle", Pt(0, 1, 0), Ci(V(0, 0, 0), V(0, 0, 1), 1), Pt(0, 1, 0), Is::A},
      {"point inside a circle", Pt(0.5f, 0, 0), Ci(V(0, 0, 0), V(0, 0, 1), 1), {}},
      {"point above a circle's rim", Pt(1, 0, 0.1f), Ci(V(0, 0, 0), V(0, 0, 1), 1), {}},
      {"point inside a sphere", Pt(0.5f, 0, 0), Sp(V(0, 0, 0), 1), Pt(0.5f, 0, 0), Is::A},
      {"point on a sphere's surface", Pt(1, 0, 0), Sp(V(0, 0, 0), 1), {}},
      {"point outside a sphere", Pt(2, 0, 0), Sp(V(0, 0, 0), 1), {}},
      // segment with line
      {"segment crossing a line", Seg(V(-1, 1, 0), V(1, 1, 0)), Ln(V(0, 0, 0), V(0, 1, 0)), Pt(0, 1, 0)},
      {"segment whose carrier crosses the line beyond it", Seg(V(1, 1, 0), V(2, 1, 0)),
       Ln(V(0, 0, 0), V(0, 1, 0)), {}},
      {"segment on a line", Seg(V(1, 1, 1), V(3, 3, 3)), Ln(V(0, 0, 0), V(2, 2, 2)),
       Seg(V(1, 1, 1), V(3, 3, 3)), Is::A},
      {"segment skew to a line", Seg(V(-1, 1, 1), V(1, 1, 1)), Ln(V(0, 0, 0), V(0, 1, 0)), {}},
      // segment with plane
      {"segment through a plane", Seg(V(0, 0, -1), V(0, 0, 1)), Pl(V(0, 0, 1), 0), Pt(0, 0, 0)},
      {"segment ending in a plane", Seg(V(1, 2, 3), V(1, 2, 5)), Pl(V(0, 0, 1), -3), Pt(1, 2, 3)},
      {"segment above a plane", Seg(V(0, 0, 1), V(0, 0, 2)), Pl(V(0, 0, 1), 0), {}},
      {"segment in a plane", Seg(V(0, 0, 0), V(1, 1, 0)), Pl(V(0, 0, 1), 0), Seg(V(0, 0, 0), V(1, 1, 0)),
       Is::A},
      {"segment parallel to a plane", Seg(V(0, 0, 1), V(1, 1, 1)), Pl(V(0, 0, 1), 0), {}},
      // segment with sphere
      {"segment inside a sphere", Seg(V(-1, 0, 0), V(1, 0, 0)), Sp(V(0, 0, 0), 2), {}},
      {"segment from inside to outside a sphere", Seg(V(0, 0, 0), V(3, 0, 0)), Sp(V(0, 0, 0), 2),
       Pt(2, 0, 0)},
      {"segment from outside to inside a sphere", Seg(V(-3, 0, 0), V(0, 0, 0)), Sp(V(0, 0, 0), 2),
       Pt(-2, 0, 0)},
      {"segment through a sphere", Seg(V(-3, 0, 0), V(3, 0, 0)), Sp(V(0, 0, 0), 2),
       Seg(V(-2, 0, 0), V(2, 0, 0)), Is::New, true},
      {"segment touching a sphere", Seg(V(-1, 2, 0), V(1, 2, 0)), Sp(V(0, 0, 0), 2), Pt(0, 2, 0)},
      {"segment beside a sphere", Seg(V(-1, 3, 0), V(1, 3, 0)), Sp(V(0, 0, 0), 2), {}},
      {"segment starting on a sphere, going out", Seg(V(2, 0, 0), V(3, 0, 0)), Sp(V(0, 0, 0), 2),
       Pt(2, 0, 0)},
      {"segment on the carrier but far from a sphere", Seg(V(5, 0, 0), V(6, 0, 0)), Sp(V(0, 0, 0), 2), {}},
      // segment with circle
      {"segment across a circle in its plane", Seg(V(-2, 0, 0), V(2, 0, 0)), Ci(V(0, 0, 0), V(0, 0, 1), 1),
       Seg(V(-1, 0, 0), V(1, 0, 0)), Is::New, true},
      {"segment from the centre out of a circle", Seg(V(0, 0, 0), V(0, 2, 0)), Ci(V(0, 0, 0), V(0, 0, 1), 1),
       Pt(0, 1, 0)},
      {"segment piercing a circle's plane at the rim", Seg(V(1, 0, -1), V(1, 0, 1)),
       Ci(V(0, 0, 0), V(0, 0, 1), 1), Pt(1, 0, 0)},
      {"segment piercing a circle's plane inside", Seg(V(0.5f, 0, -1), V(0.5f, 0, 1)),
       Ci(V(0, 0, 0), V(0, 0, 1), 1), {}},
      {"segment stopping short of a circle's plane", Seg(V(1, 0, 1), V(1, 0, 2)),
       Ci(V(0, 0, 0), V(0, 0, 1), 1), {}},
      // line with plane
      {"line through a plane", Ln(V(0, 0, 0), V(1, 1, 1)), Pl(V(0, 0, 1), -2), Pt(2, 2, 2)},
      {"line through a slanted plane", Ln(V(1, 0, 0), V(0, 1, 0)), Pl(V(1, 1, 1), -3), Pt(1, 2, 0)},
      {"line parallel to a plane", Ln(V(0, 0, 1), V(1, 0, 0)), Pl(V(0, 0, 1), 0), {}},
      {"line in a plane", Ln(V(0, 0, 1), V(1, -1, 0)), Pl(V(0, 0, 1), -1), Ln(V(0, 0, 1), V(1, -1, 0)), Is::A},
      // line with circle
      {"line across a circle in its plane", Ln(V(0, 0, 0), V(1, 0, 0)), Ci(V(0, 0, 0), V(0, 0, 1), 2),
       Seg(V(-2, 0, 0), V(2, 0, 0)), Is::New, true},
      {"line touching a circle in its plane", Ln(V(0, 2, 0), V(1, 0, 0)), Ci(V(0, 0, 0), V(0, 0, 1), 2),
       Pt(0, 2, 0)},
      {"line piercing a circle's rim", Ln(V(0, 2, 0), V(0, 0, 1)), Ci(V(0, 0, 0), V(0, 0, 1), 2), Pt(0, 2, 0)},
      {"line along a circle's axis", Ln(V(0, 0, 0), V(0, 0, 1)), Ci(V(0, 0, 0), V(0, 0, 1), 2), {}},
      {"line parallel to a circle's plane", Ln(V(0, 0, 1), V(1, 0, 0)), Ci(V(0, 0, 0), V(0, 0, 1), 2), {}},
      // line with sphere
      {"line through a sphere's centre", Ln(V(0, 1, 1), V(1, 0, 0)), Sp(V(1, 1, 1), 2),
       Seg(V(-1, 1, 1), V(3, 1, 1)), Is::New, true},
      {"line against the axis through a sphere's centre", Ln(V(0, 1, 1), V(-1, 0, 0)), Sp(V(1, 1, 1), 2),
       Seg(V(3, 1, 1), V(-1, 1, 1)), Is::New, true},
      {"line touching a sphere", Ln(V(0, 2, 0), V(1, 0, 0)), Sp(V(0, 0, 0), 2), Pt(0, 2, 0)},
      {"line missing a sphere", Ln(V(0, 3, 0), V(1, 0, 0)), Sp(V(0, 0, 0), 2), {}},
      // circle with plane
      {"plane cutting a circle", Ci(V(0, 0, 0), V(0, 0, 1), 1), Pl(V(1, 0, 0), -0.5f),
       Seg(V(0.5f, -kR3 / 2, 0), V(0.5f, kR3 / 2, 0)), Is::New, true},
      {"plane touching a circle", Ci(V(0, 0, 0), V(0, 0, 1), 1), Pl(V(1, 0, 0), -1), Pt(1, 0, 0)},
      {"plane missing a circle", Ci(V(0, 0, 0), V(0, 0, 1), 1), Pl(V(1, 0, 0), -2), {}},
      {"plane holding a circle", Ci(V(0, 0, 1), V(0, 0, 1), 1), Pl(V(0, 0, 1), -1),
       Ci(V(0, 0, 1), V(0, 0, 1), 1), Is::A},
      {"plane parallel to a circle", Ci(V(0, 0, 1), V(0, 0, 1), 1), Pl(V(0, 0, 1), 0), {}},
      // sphere with plane
      {"plane touching a sphere", Sp(V(0, 0, 0), 2), Pl(V(0, 0, 1), -2), Pt(0, 0, 2)},
      {"plane through a sphere's centre", Sp(V(1, 2, 3), 2), Pl(V(0, 0, 1), -3),
       Ci(V(1, 2, 3), V(0, 0, 1), 2)},
      {"plane cutting a sphere", Sp(V(0, 0, 0), 2), Pl(V(0, 0, 1), -1), Ci(V(0, 0, 1), V(0, 0, 1), kR3)},
      {"slanted plane cutting a sphere", Sp(V(0, 0, 0), 3), Pl(V(1, 1, 0), -2),
       Ci(V(1, 1, 0), V(1, 1, 0), std::sqrt(7.0f))},
      {"plane missing a sphere", Sp(V(0, 0, 0), 2), Pl(V(0, 0, 1), -3), {}},
      // circle with sphere
      {"great circle of a sphere", Ci(V(1, 1, 1), V(1, 2, 3), 2), Sp(V(1, 1, 1), 2),
       Ci(V(1, 1, 1), V(1, 2, 3), 2), Is::A},
      {"small circle on a sphere", Ci(V(0, 0, 3), V(0, 0, 1), 4), Sp(V(0, 0, 0), 5),
       Ci(V(0, 0, 3), V(0, 0, 1), 4)},
      {"circle through a sphere", Ci(V(0, 0, 0), V(0, 0, 1), 2), Sp(V(2, 0, 0), 1),
       Seg(V(1.75f, -std::sqrt(15.0f) / 4, 0), V(1.75f, std::sqrt(15.0f) / 4, 0)), Is::New, true},
      {"circle touching a sphere", Ci(V(0, 0, 0), V(0, 0, 1), 2), Sp(V(3, 0, 0), 1), Pt(2, 0, 0)},
      {"circle around a sphere", Ci(V(0, 0, 0), V(0, 0, 1), 5), Sp(V(0, 0, 0), 1), {}},
  };
  return cases;
}

// Each row runs twice with the operands swapped; the same expected shape must come out both times,
// and the swapped index pair keeps Is::A and Is::B pointing at the right operand.
TEST(IntersectPair, MixedKindsInBothOrders) {
  for (const PairCase& c : MixedKinds()) {
    ExpectMeet(IntersectShapes({c.a, c.b}), c, 0, 1);
    ExpectMeet(IntersectShapes({c.b, c.a}), c, 1, 0);
  }
}

// Pairs of one kind: the roles inside the routine follow the order.
TEST(IntersectPair, SameKinds) {
  // Two planes meet in a line whose defined vector is the second normal crossed with the first:
  // (0, 0, 3) × (2, 0, 0) = (0, 6, 0), with the base point (1, 0, 2) nearest the origin. The
  // overlap of collinear segments runs in the second segment's direction, so [0,2] with [3,1]
  // gives 2 to 1; a contained segment comes back as that operand. For cutting spheres the circle's
  // normal points from the second centre to the first.
  const std::vector<PairCase> cases = {
      {"two point objects at the same coordinates", Pt(1, 2, 3), Pt(1, 2, 3), Pt(1, 2, 3), Is::B},
      {"two points a little apart", Pt(1, 2, 3), Pt(1, 2, 3.0001f), {}},
      {"lines crossing at the origin", Ln(V(0, 0, 0), V(1, 0, 0)), Ln(V(0, 0, 0), V(0, 1, 0)), Pt(0, 0, 0)},
      {"lines crossing off the origin", Ln(V(1, 2, 3), V(1, 1, 0)), Ln(V(1, 2, 3), V(0, 1, 2)), Pt(1, 2, 3)},
      {"skew lines 0.001 apart", Ln(V(0, 0, 0), V(1, 0, 0)), Ln(V(0, 0, 0.001f), V(0, 1, 0)), {}},
      {"distinct parallel lines", Ln(V(0, 0, 0), V(1, 2, 3)), Ln(V(1, 0, 0), V(3, 6, 9)), {}},
      {"one line given twice", Ln(V(0, 0, 0), V(1, 2, 3)), Ln(V(2, 4, 6), V(-3, -6, -9)),
       Ln(V(2, 4, 6), V(-3, -6, -9)), Is::B},
      {"planes x1 = 1 and x2 = 2", Pl(V(1, 0, 0), -1), Pl(V(0, 1, 0), -2),
       Line{V(1, 2, 0), V(0, 0, -1), V(0, 0, -1)}},
      {"planes x2 = 2 and x1 = 1", Pl(V(0, 1, 0), -2), Pl(V(1, 0, 0), -1),
       Line{V(1, 2, 0), V(0, 0, 1), V(0, 0, 1)}},
      {"planes with defined normals", Pl(V(2, 0, 0), -2), Pl(V(0, 0, 3), -6),
       Line{V(1, 0, 2), V(0, 1, 0), V(0, 6, 0)}},
      {"parallel planes", Pl(V(0, 0, 1), 0), Pl(V(0, 0, 2), -2), {}},
      {"a plane and its copy", Pl(V(1, 1, 1), -1), Pl(V(1, 1, 1), -1), Pl(V(1, 1, 1), -1), Is::B},
      {"segments [0,2] and [1,3]", Seg(V(0, 0, 0), V(2, 0, 0)), Seg(V(1, 0, 0), V(3, 0, 0)),
       Seg(V(1, 0, 0), V(2, 0, 0))},
      {"segments [1,3] and [0,2]", Seg(V(1, 0, 0), V(3, 0, 0)), Seg(V(0, 0, 0), V(2, 0, 0)),
       Seg(V(1, 0, 0), V(2, 0, 0))},
      {"segments [2,0] and [1,3]", Seg(V(2, 0, 0), V(0, 0, 0)), Seg(V(1, 0, 0), V(3, 0, 0)),
       Seg(V(1, 0, 0), V(2, 0, 0))},
      {"segments [0,2] and [3,1]", Seg(V(0, 0, 0), V(2, 0, 0)), Seg(V(3, 0, 0), V(1, 0, 0)),
       Seg(V(2, 0, 0), V(1, 0, 0))},
      {"segments [0,1] and [1,2] share only an end", Seg(V(0, 0, 0), V(1, 0, 0)), Seg(V(1, 0, 0), V(2, 0, 0)),
       {}},
      {"segments [0,4] and [1,2]", Seg(V(0, 0, 0), V(4, 0, 0)), Seg(V(1, 0, 0), V(2, 0, 0)),
       Seg(V(1, 0, 0), V(2, 0, 0)), Is::B},
      {"segments [1,2] and [0,4]", Seg(V(1, 0, 0), V(2, 0, 0)), Seg(V(0, 0, 0), V(4, 0, 0)),
       Seg(V(1, 0, 0), V(2, 0, 0)), Is::A},
      {"segments [0,2] and [0,1] sharing a start", Seg(V(0, 0, 0), V(2, 0, 0)), Seg(V(0, 0, 0), V(1, 0, 0)),
       Seg(V(0, 0, 0), V(1, 0, 0)), Is::B},
      {"one segment given twice", Seg(V(0, 0, 0), V(2, 2, 2)), Seg(V(0, 0, 0), V(2, 2, 2)),
       Seg(V(0, 0, 0), V(2, 2, 2)), Is::B},
      {"collinear segments apart", Seg(V(0, 0, 0), V(1, 1, 0)), Seg(V(2, 2, 0), V(3, 3, 0)), {}},
      {"crossing segments", Seg(V(-1, -1, 0), V(1, 1, 0)), Seg(V(-1, 1, 0), V(1, -1, 0)), Pt(0, 0, 0)},
      {"segments whose carriers cross beyond one of them", Seg(V(-1, -1, 0), V(1, 1, 0)),
       Seg(V(2, 0, 0), V(3, -1, 0)), {}},
      {"coplanar circles 1 apart", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(1, 0, 0), V(0, 0, 1), 1),
       Seg(V(0.5f, kR3 / 2, 0), V(0.5f, -kR3 / 2, 0)), Is::New, true},
      {"coplanar circles 3 apart", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(3, 0, 0), V(0, 0, 1), 1), {}},
      {"coplanar circles touching", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(2, 0, 0), V(0, 0, 1), 1),
       Seg(V(1, 0, 0), V(1, 0, 0)), Is::New, true},
      {"concentric circles", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(0, 0, 0), V(0, 0, 1), 2), {}},
      {"one circle given twice", Ci(V(1, 1, 1), V(0, 0, 1), 2), Ci(V(1, 1, 1), V(0, 0, 1), 2),
       Ci(V(1, 1, 1), V(0, 0, 1), 2), Is::B},
      {"circles in parallel planes", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(0, 0, 1), V(0, 0, 1), 1), {}},
      {"circles in crossing planes meeting twice", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(0, 0, 0), V(0, 1, 0), 1),
       Seg(V(-1, 0, 0), V(1, 0, 0)), Is::New, true},
      {"circles in crossing planes that do not meet", Ci(V(0, 0, 0), V(0, 0, 1), 1),
       Ci(V(0, 0, 0), V(0, 1, 0), 0.5f), {}},
      // Piercing a circle's plane at a flat angle (|u·n| = 0.04) right at the rim.
      {"line piercing a circle's rim at a flat angle", Ln(V(0.25f, 3.5f, 2), V(-1, -2, -2)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f), Is::New, false, 1e-5f},
      {"segment piercing a circle's rim at a flat angle", Seg(V(0.25f, 3.5f, 2), V(-0.75f, 1.5f, 0)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f), Is::New, false, 1e-5f},
      {"segment ending on a circle's rim at a flat angle", Seg(V(0.25f, 3.5f, 2), V(0, 3, 1.5f)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f)},
      {"segment ending in a circle's plane inside it", Seg(V(0.5f, 2, -1), V(1.5f, 2, 1)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), {}},
      {"circles in crossing planes meeting once", Ci(V(0, 0, 0), V(0, 0, 1), 1), Ci(V(1, 0, 1), V(0, 1, 0), 1),
       Pt(1, 0, 0)},
      {"spheres touching from outside", Sp(V(0, 0, 0), 1), Sp(V(2, 0, 0), 1), Pt(1, 0, 0)},
      {"spheres touching from outside, reversed", Sp(V(2, 0, 0), 1), Sp(V(0, 0, 0), 1), Pt(1, 0, 0)},
      {"spheres cutting", Sp(V(0, 0, 0), 1), Sp(V(1, 0, 0), 1), Ci(V(0.5f, 0, 0), V(-1, 0, 0), kR3 / 2)},
      {"spheres cutting, reversed", Sp(V(1, 0, 0), 1), Sp(V(0, 0, 0), 1), Ci(V(0.5f, 0, 0), V(1, 0, 0), kR3 / 2)},
      {"concentric spheres", Sp(V(0, 0, 0), 1), Sp(V(0, 0, 0), 3), {}},
      {"a sphere inside another", Sp(V(0.5f, 0, 0), 1), Sp(V(0, 0, 0), 3), {}},
      {"spheres apart", Sp(V(0, 0, 0), 1), Sp(V(3, 0, 0), 1), {}},
      {"spheres touching from inside", Sp(V(2, 0, 0), 1), Sp(V(0, 0, 0), 3), Pt(3, 0, 0)},
      {"one sphere given twice", Sp(V(1, 2, 3), 2), Sp(V(1, 2, 3), 2), Sp(V(1, 2, 3), 2), Is::B},
  };
  // Same-kind rows run only in the given order, with a at index 0 and b at 1.
  for (const PairCase& c : cases) ExpectMeet(IntersectShapes({c.a, c.b}), c, 0, 1);
}

// Away from the origin the common line of two planes is rounded to six
// decimals; a circle's or sphere's common part must still be found.
TEST(IntersectPair, CirclesAndSpheresAwayFromTheOrigin) {
  Vector3 centre = V(7.3f, -5.1f, 9.7f);
  Vector3 n = V(0.3f, 0.5f, 0.8f);
  // d is chosen so that n·centre + d = 1, putting the plane 1/|n| from the sphere's centre, inside
  // the radius 3.
  float d = static_cast<float>(1 - XDot(n, centre));
  Meet circle = IntersectShapes({Sp(centre, 3), Pl(n, d)});
  // ASSERT keeps std::get below from reading a shape of another kind.
  ASSERT_EQ(circle.kind(), Kind::Circle) << Describe(circle.shape);
  const Circle& c = std::get<Circle>(circle.shape);
  // Radius by Pythagoras: the sphere's radius 3 is the hypotenuse, the signed distance from the
  // centre to the plane one leg.
  Real dist = (XDot(centre, n) + d) / XLength(n);
  EXPECT_NEAR(c.radius, std::sqrt(9 - dist * dist), 1e-5);

  // Planes through a point inside a circle's disc always cut the circle.
  std::uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes the 2000 cases the same on every run; the top
  // 24 bits of the state, divided by 2^24, give a fraction in [0, 1) that is mapped onto [lo, hi).
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  int missed = 0;
  for (int i = 0; i < 2000; ++i) {
    Vector3 centre = V(next(-10, 10), next(-10, 10), next(-10, 10));
    Vector3 normal = V(next(-1, 1), next(-1, 1), next(-1, 1));
    Vector3 other = V(next(-1, 1), next(-1, 1), next(-1, 1));
    float radius = next(1, 5);
    // The offset is perpendicular to both normals, so inside lies in the circle's plane within
    // half the radius of the centre, and the plane built from other through it also holds the
    // centre.
    Vector3 inside = XAxpy(centre, radius * next(-0.5f, 0.5f), XUnit(XCross(normal, other)));
    // Pl expects the plane as n·x + d = 0, so d = -other·inside puts inside on the plane.
    Meet m = IntersectShapes({Ci(centre, normal, radius), Pl(other, static_cast<float>(-XDot(other, inside)))});
    // Counts every run that does not give a two-point chord, whether it returns nothing or another
    // kind.
    missed += !(m.kind() == Kind::Segment && m.pointPair);
  }
  EXPECT_EQ(missed, 0);
}

// Touching configurations whose numbers single precision cannot hold exactly:
// touching is decided with the touch tolerance.
TEST(IntersectPair, SlantedTouching) {
  // Irrational radii: the touching rows below check that contact is still found when √3 and √8 are
  // rounded to single precision.
  const float r3 = std::sqrt(3.0f);
  const float r8 = std::sqrt(8.0f);
  // Worked row: a line from the origin along (1, 2, 2) has its foot from (3, 0, 0) at t = 3/9 =
  // 1/3, the point (1/3, 2/3, 2/3), at squared distance 9 - 1 = 8, so it touches the sphere of
  // radius √8. Spheres of radius √3 centred 2√3 apart on the diagonal touch at (1, 1, 1).
  const std::vector<PairCase> cases = {
      {"slanted line touching a sphere", Ln(V(0, 0, 0), V(1, 2, 2)), Sp(V(3, 0, 0), r8),
       Pt(1.0f / 3, 2.0f / 3, 2.0f / 3)},
      {"slanted segment touching a sphere", Seg(V(-1, -2, -2), V(1, 2, 2)), Sp(V(3, 0, 0), r8),
       Pt(1.0f / 3, 2.0f / 3, 2.0f / 3)},
      {"slanted plane touching a sphere", Pl(V(1, 1, 1), -3), Sp(V(0, 0, 0), r3), Pt(1, 1, 1)},
      {"point on a sphere of irrational radius", Pt(1, 1, 1), Sp(V(0, 0, 0), r3), {}},
      {"spheres touching on a diagonal", Sp(V(0, 0, 0), r3), Sp(V(2, 2, 2), r3), Pt(1, 1, 1)},
      {"spheres touching from inside on a diagonal", Sp(V(0, 0, 0), 2 * r3), Sp(V(1, 1, 1), r3), Pt(2, 2, 2)},
      {"circles touching on a diagonal", Ci(V(0, 0, 0), V(0, 0, 1), std::sqrt(2.0f)),
       Ci(V(2, 2, 0), V(0, 0, 1), std::sqrt(2.0f)), Seg(V(1, 1, 0), V(1, 1, 0)), Is::New, true},
      // Ends of segments on surfaces whose numbers are not exact in single precision.
      {"segment ending in a plane with a rounded foot point", Seg(V(-1, -3, -2), V(-3, -2, -2)),
       Pl(V(-1, 1, 1), 1), Pt(-3, -2, -2)},
      {"segment ending in a slanted plane at a flat angle", Seg(V(1, 1, 1), V(10, -8, 1.3f)), Pl(V(1, 1, 1), -3),
       Pt(1, 1, 1)},
      // The far end of a short chord of a large sphere moves with the rounding of the radius.
      {"segment starting on a large sphere", Seg(V(-2, 0, 3), V(-1, 2, 2)), Sp(V(0, -3, -2), std::sqrt(38.0f)),
       Seg(V(-2, 0, 3), V(-5.0f / 3, 2.0f / 3, 8.0f / 3)), Is::New, true, 1e-5f},
      {"segment from a large sphere outwards", Seg(V(-2, 0, 3), V(-3, -2, 4)), Sp(V(0, -3, -2), std::sqrt(38.0f)),
       Pt(-2, 0, 3)},
      // Piercing a circle's plane at a flat angle (|u·n| = 0.04) right at the rim.
      {"line piercing a circle's rim at a flat angle", Ln(V(0.25f, 3.5f, 2), V(-1, -2, -2)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f), Is::New, false, 1e-5f},
      {"segment piercing a circle's rim at a flat angle", Seg(V(0.25f, 3.5f, 2), V(-0.75f, 1.5f, 0)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f), Is::New, false, 1e-5f},
      {"segment ending on a circle's rim at a flat angle", Seg(V(0.25f, 3.5f, 2), V(0, 3, 1.5f)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), Pt(0, 3, 1.5f)},
      {"segment ending in a circle's plane inside it", Seg(V(0.5f, 2, -1), V(1.5f, 2, 1)),
       Ci(V(0.5f, 2, -1), V(5, -5, 3), std::sqrt(7.5f)), {}},
      {"circles in crossing planes meeting once", Ci(V(-2, -2, -1), V(-1, -2, -1), r3),
       Ci(V(-0.5f, 2, -1), V(-2, -2, -11), std::sqrt(26.25f)), Pt(-1, -3, 0), Is::New, false, 1e-5f},
      // A small sphere centred on a large one: r² - h²|d|² cancels.
      {"small circle centred on a large sphere", Ci(V(2, 3, -3), V(2, -2, -2), 0.5f),
       Sp(V(0, -3, 0.5f), std::sqrt(52.25f)),
       Seg(V(2.3742771f, 3.0459385f, -2.6716613f), V(1.6153395f, 2.9261062f, -3.3107668f)), Is::New, true},
  };
  // Touching must hold in both orders, like the mixed-kind rows.
  for (const PairCase& c : cases) {
    ExpectMeet(IntersectShapes({c.a, c.b}), c, 0, 1);
    ExpectMeet(IntersectShapes({c.b, c.a}), c, 1, 0);
  }
}

// A single operand is returned as operand 0 even when it is a locus, and an empty list gives
// nothing.
TEST(IntersectShapes, FoldsFromTheLastOperand) {
  // One operand: that operand, whatever it is.
  Meet one = IntersectShapes({Locus{}});
  EXPECT_EQ(one.kind(), Kind::Locus);
  EXPECT_EQ(one.operand, 0);
  EXPECT_TRUE(IntersectShapes({}).empty());

  // Three planes meet in one point.
  Meet corner = IntersectShapes({Pl(V(1, 0, 0), -1), Pl(V(0, 1, 0), -2), Pl(V(0, 0, 1), -3)});
  EXPECT_TRUE(SameShape(corner.shape, Pt(1, 2, 3))) << Describe(corner.shape);

  // A point with a line and a plane that do not meet: nothing, though the point is something.
  EXPECT_TRUE(IntersectShapes({Pt(0, 0, 0), Ln(V(0, 0, 1), V(1, 0, 0)), Pl(V(0, 0, 1), 0)}).empty());
  // The point where the line meets the plane.
  // The same point twice gives the later one, here the new point of the line and plane.
  Meet p = IntersectShapes({Pt(0, 0, 0), Ln(V(0, 0, 0), V(1, 1, 1)), Pl(V(0, 0, 1), 0)});
  EXPECT_EQ(p.kind(), Kind::Point);
  EXPECT_EQ(p.operand, -1);

  // A locus anywhere in the list.
  for (int at = 0; at < 3; ++at) {
    std::vector<Shape> list = {Pl(V(1, 0, 0), -1), Pl(V(0, 1, 0), -2), Pl(V(0, 0, 1), -3)};
    list[at] = Locus{};
    EXPECT_TRUE(IntersectShapes(list).empty()) << "locus at " << at;
  }
}

// A point pair stands for its two points in the next step of the fold, never
// for the segment between them.
TEST(IntersectShapes, PointPairInTheFold) {
  // The x1 axis meets the sphere of radius 2 in the pair (-2, 0, 0), (2, 0, 0).
  Shape line = Ln(V(0, 0, 0), V(1, 0, 0));
  Shape sphere = Sp(V(0, 0, 0), 2);
  // The plane x1 = 0 crosses the segment between the two points but holds neither, so nothing
  // results.
  EXPECT_TRUE(IntersectShapes({Pl(V(1, 0, 0), 0), line, sphere}).empty());
  Meet one = IntersectShapes({Pl(V(1, 0, 0), -2), line, sphere});
  EXPECT_TRUE(SameShape(one.shape, Pt(2, 0, 0))) << Describe(one.shape);
  // The plane x3 = 0 holds both points, so the pair passes through unchanged and keeps its flag.
  Meet both = IntersectShapes({Pl(V(0, 0, 1), 0), line, sphere});
  EXPECT_TRUE(SameShape(both.shape, Seg(V(-2, 0, 0), V(2, 0, 0)))) << Describe(both.shape);
  EXPECT_TRUE(both.pointPair);
  Meet same = IntersectShapes({Pt(-2, 0, 0), line, sphere});
  EXPECT_TRUE(SameShape(same.shape, Pt(-2, 0, 0))) << Describe(same.shape);
  // A segment strictly between the two points contains neither of them, so nothing results.
  EXPECT_TRUE(IntersectShapes({Seg(V(-1, 0, 0), V(1, 0, 0)), line, sphere}).empty());
}

// A zero normal, a zero-length segment or a NAN coordinate yields nothing instead of a shape built
// from the bad numbers.
TEST(IntersectShapes, DegenerateInputGivesNothing) {
  Shape flat = Plane::Through(V(0, 0, 0), V(0, 0, 0));
  EXPECT_TRUE(IntersectShapes({flat, Pl(V(0, 0, 1), -1)}).empty());
  Shape pointLike = Seg(V(1, 1, 1), V(1, 1, 1));
  EXPECT_TRUE(IntersectShapes({pointLike, Ln(V(0, 0, 0), V(1, 0, 0))}).empty());
  Shape nan = Pt(NAN, 0, 0);
  EXPECT_TRUE(IntersectShapes({nan, Pl(V(0, 0, 1), 0)}).empty());
  EXPECT_TRUE(IntersectShapes({Sp(V(0, 0, 0), 1), Ln(V(NAN, 0, 0), V(1, 0, 0))}).empty());
}

TEST(BasicTests, Tolerances) {
  Segment s = Segment::Between(V(0, 0, 0), V(1, 0, 0));
  // Membership in a segment is decided by how much the distances to both ends exceed its length:
  // 0.5 along and 1e-4 off gives 2·hypot(0.5, 1e-4) - 1 ≈ 2e-8, within 1e-6, so the point counts
  // as on the segment.
  EXPECT_TRUE(PointOnSegment(V(0.5f, 1e-4f, 0), s) == (std::hypot(0.5, 1e-4) * 2 - 1 <= 1e-6));
  EXPECT_FALSE(PointOnSegment(V(NAN, 0, 0), s));
  // The plane test lies between 9e-7 and 1.1e-6 for a unit normal, so about 1e-6.
  EXPECT_TRUE(PointInPlane(V(0, 0, 9e-7f), V(0, 0, 0), V(0, 0, 1)));
  EXPECT_FALSE(PointInPlane(V(0, 0, 1.1e-6f), V(0, 0, 0), V(0, 0, 1)));
  // A point on the surface is not inside the sphere.
  EXPECT_FALSE(PointInSphere(V(1, 0, 0), Sphere{V(0, 0, 0), 1}));
  // Opposite directions count as parallel, but zero vectors never do; a sideways part of 1e-4 on a
  // unit vector still passes, 1e-3 does not.
  EXPECT_TRUE(Parallel(V(1, 2, 3), V(-2, -4, -6)));
  EXPECT_FALSE(Parallel(V(0, 0, 0), V(0, 0, 0)));
  EXPECT_FALSE(Parallel(V(1, 0, 0), V(1, 1e-3f, 0)));
  EXPECT_TRUE(Parallel(V(1, 0, 0), V(1, 1e-4f, 0)));
  // NAN is never within any tolerance, so NAN inputs fall out of every comparison.
  EXPECT_FALSE(WithinZero(NAN, 1));
  EXPECT_TRUE(WithinZero(-1e-6L, kTouchTolerance));
}

// The second argument is the scale: 1e7 rounds to seven decimals, 1e6 to six.
TEST(BasicTests, Rounding) {
  // 0.12345675 × 1e7 = 1234567.5 is a tie and goes to the even 1234568.
  EXPECT_FLOAT_EQ(RoundDecimals(0.12345675L, 1e7L), 0.1234568f);
  EXPECT_FLOAT_EQ(RoundDecimals(1.0000004L, 1e6L), 1.0f);
  EXPECT_FLOAT_EQ(RoundDecimals(-2.4999996L, 1e6L), -2.5f);
  // Ties go to the even neighbour.
  EXPECT_EQ(RoundDecimals(2.5e-6L, 1e6L), 2e-6f);
}

}  // namespace
}  // namespace geomira::geo
