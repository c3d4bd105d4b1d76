/*
 * Checks the German result sentences and raw distances that the measurement functions produce for
 * pairs of shapes. Table tests pair two shapes with the exact expected sentence, or with no
 * sentence where a pair is not measured, and most cases also run with the operands swapped.
 * Separate tests check circle distances against a closed-form angle formula and a dense sampling
 * of the rim, and check that nearly parallel float directions are not treated as skew. Further
 * tests cover angle rounding, degenerate operands, and the prompts for a selection of the wrong
 * size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/measurements.h"
#include "shapes.h"

namespace geomira::geo {
namespace {

using namespace geomira::geo::testing;

// One table row: a label printed when a check fails, the two operands, and the expected sentence;
// std::nullopt means the pair must not be measured at all. bothOrders is cleared only for rows
// whose sentence depends on which operand comes first.
struct MessageCase {
  const char* what;
  Shape first, second;
  std::optional<std::string> expected;
  bool bothOrders = true;
};

// For distance, the line–plane sentence follows operand order, not geometry. Line first gives
// kLineCutsPlane, plane first gives kLineInPlane, both for the x-axis crossing x1 = 4 and for the
// x-axis lying in x3 = 0, so those rows set bothOrders to false.
const std::string kLineCutsPlane = "Die Gerade schneidet die Ebene";
const std::string kLineInPlane = "Die Gerade schneidet die Ebene, oder liegt in der Ebene";

// Pl(n, d) is the plane n·x + d = 0, as the rows show: Pl(V(0, 0, 1), -2) is x3 = 2, so the point
// (1, 2, 5) is 3 away. Likewise (1, 1, 1) against Pl(V(1, 2, 2), 0) gives (1 + 2 + 2)/|(1, 2, 2)|
// = 5/3.
TEST(DistanceMessage, Table) {
  Shape origin = Pt(0, 0, 0);
  Shape xAxis = Ln(V(0, 0, 0), V(1, 0, 0));
  Shape floor = Pl(V(0, 0, 1), 0);  // x3 = 0
  Shape unitCircle = Ci(V(0, 0, 0), V(0, 0, 1), 1);
  Shape circle2 = Ci(V(0, 0, 0), V(0, 0, 1), 2);
  // Exact values come first, then a three-decimal value with a decimal comma. For example, (2, 3,
  // 4) against the x-axis gives sqrt(3² + 4²) = 5, and (1, 0, 0) against the diagonal through the
  // origin gives (1/2)*sqrt(2). Sphere pairs with radii 5 and 1 step through inside, inner touch,
  // cut, outer touch and apart as the centres move from 3 to 7 apart.
  const std::vector<MessageCase> cases = {
      // point with point, line, plane, segment
      {"two points", origin, Pt(1, 1, 0), "Der Abstand ist sqrt(2) (~ 1,414)"},
      {"one point twice", Pt(1, 2, 3), Pt(1, 2, 3), "Der Abstand ist 0 (~ 0,000)"},
      {"point on a line", Pt(5, 0, 0), xAxis, "Der Abstand ist 0 (~ 0,000)"},
      {"point beside a line", Pt(2, 3, 4), xAxis, "Der Abstand ist 5 (~ 5,000)"},
      {"point beside a slanted line", Pt(1, 0, 0), Ln(V(0, 0, 0), V(1, 1, 0)),
       "Der Abstand ist (1/2)*sqrt(2) (~ 0,707)"},
      {"point in a plane", Pt(3, -4, 0), floor, "Der Punkt liegt in der Ebene"},
      {"point above a plane", Pt(1, 2, 5), Pl(V(0, 0, 1), -2), "Der Abstand ist 3 (~ 3,000)"},
      {"point near a slanted plane", Pt(1, 1, 1), Pl(V(1, 2, 2), 0), "Der Abstand ist 5/3 (~ 1,667)"},
      {"point beyond a segment's end", Pt(2, 0, 2), Seg(V(-1, 0, 0), V(1, 0, 0)),
       "Der Abstand ist sqrt(5) (~ 2,236)"},
      {"point over a segment", Pt(0, 0, 2), Seg(V(-1, 0, 0), V(1, 0, 0)), "Der Abstand ist 2 (~ 2,000)"},
      {"point on a segment", Pt(1, 3, 0), Seg(V(0, 0, 0), V(2, 6, 0)), "Der Punkt liegt auf der Strecke"},
      // lines and planes
      {"crossing lines", xAxis, Ln(V(0, 0, 0), V(0, 1, 0)), "Die Geraden schneiden sich, oder sind identisch"},
      {"skew lines", xAxis, Ln(V(0, 0, 3), V(0, 1, 0)), "Der Abstand ist 3 (~ 3,000)"},
      {"parallel lines", Ln(V(0, 0, 0), V(1, 2, 2)), Ln(V(0, 0, 3), V(3, 6, 6)),
       "Der Abstand ist sqrt(5) (~ 2,236)"},
      {"one line given twice", Ln(V(1, 2, 3), V(1, 3, 0)), Ln(V(1, 2, 3), V(1, 3, 0)),
       "Die Geraden schneiden sich, oder sind identisch"},
      {"line crossing a plane, line first", xAxis, Pl(V(1, 0, 0), -4), kLineCutsPlane, false},
      {"line crossing a plane, plane first", Pl(V(1, 0, 0), -4), xAxis, kLineInPlane, false},
      {"line in a plane, line first", xAxis, floor, kLineCutsPlane, false},
      {"line in a plane, plane first", floor, xAxis, kLineInPlane, false},
      {"line parallel to a plane", Ln(V(0, 0, 2), V(1, 1, 0)), floor, "Der Abstand ist 2 (~ 2,000)"},
      {"parallel planes", floor, Pl(V(0, 0, 1), -2), "Der Abstand ist 2 (~ 2,000)"},
      {"perpendicular planes", floor, Pl(V(1, 0, 0), 0), "Die Ebenen schneiden sich, oder sind identisch"},
      {"one plane given twice", Pl(V(1, 1, 1), -1), Pl(V(2, 2, 2), -2),
       "Die Ebenen schneiden sich, oder sind identisch"},
      // segments
      {"segment parallel above a plane", Seg(V(1, 0, 1), V(-1, 0, 1)), floor, "Der Abstand ist 1 (~ 1,000)"},
      {"segment through a plane", Seg(V(0, 0, -1), V(0, 0, 1)), floor, "Die Strecke schneidet die Ebene"},
      {"segment ending in a plane", Seg(V(0, 0, 0), V(0, 0, 1)), floor, "Die Strecke schneidet die Ebene"},
      {"long segment ending in a plane with a rounded foot point", Seg(V(-2, 2, 3), V(-2, 3, 1)),
       Pl(V(-1, 1, -1), -1), "Die Strecke schneidet die Ebene"},
      {"slanted segment above a plane", Seg(V(0, 0, 2), V(1, 1, 5)), floor, "Der Abstand ist 2 (~ 2,000)"},
      {"segment crossing a line", Seg(V(2, -1, 0), V(2, 1, 0)), xAxis, "Die Strecke schneidet die Gerade"},
      {"segment skew to a line", Seg(V(2, -1, 3), V(2, 1, 3)), xAxis, "Der Abstand ist 3 (~ 3,000)"},
      {"segment whose carrier crosses the line beyond it", Seg(V(0, 1, 0), V(0, 2, 0)), xAxis,
       "Der Abstand ist 1 (~ 1,000)"},
      {"segment parallel to a line", Seg(V(5, 0, 4), V(9, 0, 4)), xAxis, "Der Abstand ist 4 (~ 4,000)"},
      {"crossing segments", Seg(V(-1, -1, 0), V(1, 1, 0)), Seg(V(-1, 1, 0), V(1, -1, 0)),
       "Die Strecken schneiden sich"},
      {"segments meeting at an end", Seg(V(0, 0, 0), V(1, 0, 0)), Seg(V(1, 0, 0), V(1, 1, 0)),
       "Die Strecken schneiden sich"},
      {"skew segments", Seg(V(-1, 0, 0), V(1, 0, 0)), Seg(V(0, -1, 2), V(0, 1, 2)), "Der Abstand ist 2 (~ 2,000)"},
      {"segments whose carriers meet beyond both", Seg(V(1, 0, 0), V(2, 0, 0)), Seg(V(0, 1, 0), V(0, 2, 0)),
       "Der Abstand ist sqrt(2) (~ 1,414)"},
      {"parallel segments side by side", Seg(V(0, 0, 0), V(1, 0, 0)), Seg(V(5, 1, 0), V(6, 1, 0)),
       "Der Abstand ist sqrt(17) (~ 4,123)"},
      {"collinear segments apart", Seg(V(0, 0, 0), V(1, 0, 0)), Seg(V(2, 0, 0), V(3, 0, 0)),
       "Der Abstand ist 1 (~ 1,000)"},
      {"overlapping parallel segments", Seg(V(0, 0, 0), V(2, 0, 0)), Seg(V(1, 3, 0), V(3, 3, 0)),
       "Der Abstand ist 3 (~ 3,000)"},
      // spheres
      {"point inside a sphere", Pt(1, 0, 0), Sp(V(0, 0, 0), 2), "Der Punkt liegt in der Kugel"},
      {"point on a sphere", Pt(0, 2, 0), Sp(V(0, 0, 0), 2), "Der Punkt liegt auf der Kugel"},
      {"point outside a sphere", Pt(0, 0, 5), Sp(V(0, 0, 0), 2), "Der Abstand ist 3 (~ 3,000)"},
      {"segment into a sphere", Seg(V(0, 0, 0), V(5, 0, 0)), Sp(V(0, 0, 0), 2), "Die Strecke schneidet die Kugel"},
      {"segment touching a sphere", Seg(V(-1, 2, 0), V(1, 2, 0)), Sp(V(0, 0, 0), 2), "Die Strecke berührt die Kugel"},
      {"segment beside a sphere", Seg(V(4, 0, 0), V(6, 0, 0)), Sp(V(0, 0, 0), 2), "Der Abstand ist 2 (~ 2,000)"},
      {"line through a sphere", xAxis, Sp(V(3, 1, 0), 2), "Die Gerade schneidet die Kugel"},
      {"line touching a sphere", xAxis, Sp(V(3, 2, 0), 2), "Die Gerade berührt die Kugel"},
      {"line beside a sphere", xAxis, Sp(V(3, 0, 2.5f), 2), "Der Abstand ist 1/2 (~ 0,500)"},
      {"plane through a sphere", floor, Sp(V(0, 0, 1), 2), "Die Ebene schneidet die Kugel"},
      {"plane touching a sphere", floor, Sp(V(0, 0, -2), 2), "Die Ebene berührt die Kugel"},
      {"plane beside a sphere", floor, Sp(V(0, 0, 3), 2), "Der Abstand ist 1 (~ 1,000)"},
      {"spheres 3 apart", Sp(V(0, 0, 0), 5), Sp(V(3, 0, 0), 1), "Eine Kugel liegt in der anderen"},
      {"spheres 4 apart", Sp(V(0, 0, 0), 5), Sp(V(4, 0, 0), 1), "Die Kugeln berühren sich von innen"},
      {"spheres 5 apart", Sp(V(0, 0, 0), 5), Sp(V(5, 0, 0), 1), "Die Kugeln schneiden sich"},
      {"spheres 6 apart", Sp(V(0, 0, 0), 5), Sp(V(6, 0, 0), 1), "Die Kugeln berühren sich von außen"},
      {"spheres 7 apart", Sp(V(0, 0, 0), 5), Sp(V(7, 0, 0), 1), "Der Abstand ist 1 (~ 1,000)"},
      // circles
      {"point on a circle", Pt(0, -1, 0), unitCircle, "Der Punkt liegt auf dem Kreis"},
      {"circle's centre", origin, circle2, "Der Abstand ist 2 (~ 2,000)"},
      {"point on a circle's axis", Pt(0, 0, 1), unitCircle, "Der Abstand ist sqrt(2) (~ 1,414)"},
      {"point beside a circle", Pt(3, 0, 0), unitCircle, "Der Abstand ist 2 (~ 2,000)"},
      {"point above a circle's rim", Pt(0, 1, 4), unitCircle, "Der Abstand ist 4 (~ 4,000)"},
      {"line across a circle in its plane", Ln(V(0, 0.5f, 0), V(1, 0, 0)), unitCircle,
       "Die Gerade schneidet den Kreis"},
      {"line through a circle's centre in its plane", xAxis, unitCircle, "Die Gerade schneidet den Kreis"},
      {"line along a circle's axis", Ln(V(0, 0, 0), V(0, 0, 1)), circle2, "Der Abstand ist 2 (~ 2,000)"},
      {"line through a circle's centre at 45 degrees", Ln(V(0, 0, 0), V(1, 0, 1)), circle2,
       "Der Abstand ist sqrt(2) (~ 1,414)"},
      {"line piercing a circle's rim", Ln(V(1, 0, 0), V(0, 1, 1)), unitCircle, "Die Gerade schneidet den Kreis"},
      {"line piercing a circle's plane outside it", Ln(V(3, 0, 0), V(0, 0, 1)), unitCircle,
       "Der Abstand ist 2 (~ 2,000)"},
      {"line in a circle's plane outside it", Ln(V(0, 3, 0), V(1, 0, 0)), unitCircle, "Der Abstand ist 2 (~ 2,000)"},
      {"line above a circle's rim", Ln(V(0, 1, 3), V(1, 0, 0)), unitCircle, "Der Abstand ist 3 (~ 3,000)"},
      {"segment across a circle in its plane", Seg(V(-2, 0, 0), V(2, 0, 0)), unitCircle,
       "Die Strecke schneidet den Kreis"},
      {"segment inside a circle's disc", Seg(V(-0.5f, 0, 0), V(0.5f, 0, 0)), unitCircle,
       "Der Abstand ist 1/2 (~ 0,500)"},
      {"segment on a circle's axis", Seg(V(0, 0, -1), V(0, 0, 1)), unitCircle, "Der Abstand ist 1 (~ 1,000)"},
      {"segment from a circle's centre at 45 degrees", Seg(V(0, 0, 0), V(4, 0, 4)), circle2,
       "Der Abstand ist sqrt(2) (~ 1,414)"},
      {"segment piercing a circle's rim", Seg(V(1, 0, -1), V(1, 0, 1)), unitCircle,
       "Die Strecke schneidet den Kreis"},
      {"segment stopping short of a circle", Seg(V(3, 0, 0), V(5, 0, 0)), unitCircle,
       "Der Abstand ist 2 (~ 2,000)"},
      {"segment above a circle's plane", Seg(V(1, 0, 1), V(1, 0, 2)), unitCircle, "Der Abstand ist 1 (~ 1,000)"},
      // pairs that are not measured
      {"two circles", unitCircle, circle2, std::nullopt},
      {"circle and plane", unitCircle, floor, std::nullopt},
      {"circle and sphere", unitCircle, Sp(V(0, 0, 0), 1), std::nullopt},
      {"locus and point", Locus{}, origin, std::nullopt},
      {"locus and locus", Locus{}, Locus{}, std::nullopt},
  };
  // Each failure is tagged with the row's label, so one failing row does not hide which case
  // broke.
  for (const MessageCase& c : cases) {
    EXPECT_EQ(DistanceMessage(c.first, c.second), c.expected) << c.what;
    // Reversing the operands must give the same sentence, or the same nullopt, for every row not
    // marked order-dependent.
    if (c.bothOrders) {
      EXPECT_EQ(DistanceMessage(c.second, c.first), c.expected) << c.what << ", reversed";
    }
  }
}

// A line or segment through a circle's centre: the foot of the centre is the
// centre itself, and the distance is r·|cos| of the angle with the normal.
TEST(DistanceMessage, FootAtTheCircleCentre) {
  // Seven angles from 0 to 90 degrees. At 0 the line runs along the axis and the distance is the
  // radius 2, matching the axis row of the table; at 90 it lies in the circle's plane through the
  // centre and the distance is 0.
  for (int degrees = 0; degrees <= 90; degrees += 15) {
    Real phi = degrees * 3.14159265358979323846L / 180;
    // A unit direction in the x–z plane at angle phi from the circle normal (0, 0, 1).
    Vector3 dir = V(static_cast<float>(std::sin(phi)), 0, static_cast<float>(std::cos(phi)));
    Circle k{V(1, 2, 3), V(0, 0, 1), 2};
    // The tolerance 2e-6 absorbs float rounding of sin and cos; at 90 degrees, cos is only near
    // zero.
    Real expected = 2 * std::fabs(std::cos(phi));
    Line g = Line::Through(V(1, 2, 3), dir);
    EXPECT_NEAR(DistanceLineCircle(g, k), expected, 2e-6) << degrees;
    // The segment reaches 5 units either side of the centre along the unit direction, so its
    // length of 10 exceeds the diameter 4. It must therefore measure the same as the line.
    Segment s = Segment::Between(XAxpy(V(1, 2, 3), -5, dir), XAxpy(V(1, 2, 3), 5, dir));
    EXPECT_NEAR(DistanceSegmentCircle(s, k), expected, 2e-6) << degrees;
    // The foot coinciding with the centre must not turn into NaN or infinity at any of the angles.
    EXPECT_TRUE(std::isfinite(DistanceLineCircle(g, k)));
  }
}

// The least distance between a line and a circle, against a dense search.
TEST(DistanceMessage, LineCircleAgainstSampling) {
  // A fixed seed makes the 100 random configurations the same on every run.
  std::uint32_t seed = 777;
  auto next = [&seed](float lo, float hi) {
    // A linear congruential step; unsigned 32-bit arithmetic supplies the wrap modulo 2^32.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits convert to float exactly, since a float significand holds 24 bits, and
    // dividing by 2^24 maps them into [0, 1) before scaling to [lo, hi).
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 100; ++i) {
    // A random circle with centre in [-3, 3]³, a unit normal, and a radius between 0.5 and 3.
    Circle k{V(next(-3, 3), next(-3, 3), next(-3, 3)), XUnit(V(next(-1, 1), next(-1, 1), next(-1, 1))), next(0.5f, 3)};
    // The line's direction is left unnormalised, so DistanceLineCircle must cope with any length.
    Line g = Line::Through(V(next(-3, 3), next(-3, 3), next(-3, 3)), V(next(-1, 1), next(-1, 1), next(-1, 1)));
    Segment s = Segment::Between(V(next(-3, 3), next(-3, 3), next(-3, 3)), V(next(-3, 3), next(-3, 3), next(-3, 3)));
    // e1 and e2 span the circle's plane. e1 is unit and perpendicular to the normal, and e2 =
    // normal × e1 is unit because both factors are unit and orthogonal.
    Vector3 e1 = XUnit(XCross(k.normal, V(0.3f, 0.5f, 0.7f)));
    Vector3 e2 = XCross(k.normal, e1);
    // Start values far above any reachable distance, so the first sample always replaces them.
    Real bestLine = 1e30L, bestSegment = 1e30L;
    // 20000 samples spaced 2π/20000 ≈ 3.1e-4 radians apart. A sampled minimum can only be at or
    // above the true minimum, which is why the analytic value must not exceed it by more than
    // 1e-6.
    for (int j = 0; j < 20000; ++j) {
      Real phi = j * 6.283185307179586L / 20000;
      // p = centre + r·cos(phi)·e1 + r·sin(phi)·e2, a point on the rim.
      Vector3 p = XAxpy(XAxpy(k.centre, k.radius * std::cos(phi), e1), k.radius * std::sin(phi), e2);
      bestLine = std::min<Real>(bestLine, DistancePointLine(p, g));
      bestSegment = std::min<Real>(bestSegment, DistancePointSegment(p, s));
    }
    // NEAR bounds the gap in both directions; the LE check below catches an analytic result that
    // misses the true minimum from above.
    EXPECT_NEAR(DistanceLineCircle(g, k), bestLine, 1e-4) << i;
    EXPECT_LE(DistanceLineCircle(g, k), bestLine + 1e-6) << i;
    EXPECT_NEAR(DistanceSegmentCircle(s, k), bestSegment, 1e-4) << i;
    EXPECT_LE(DistanceSegmentCircle(s, k), bestSegment + 1e-6) << i;
  }
}

// Parallel directions that single precision cannot hold exactly proportional
// must not be measured as skew lines, whose common normal would be noise.
TEST(DistanceMessage, ParallelDirectionsWithRoundingNoise) {
  // In float, (0.1, 0.2, 0.3) and (0.3, 0.6, 0.9) are not exactly in the ratio 1:3, so their cross
  // product is small but not zero.
  Line g1 = Line::Through(V(0, 0, 0), V(0.1f, 0.2f, 0.3f));
  Line g2 = Line::Through(V(0, 0, 3), V(0.3f, 0.6f, 0.9f));
  // The distance from (0, 0, 3) to the line through the origin along (1, 2, 3) is |(0, 0, 3) × (1,
  // 2, 3)| / |(1, 2, 3)| = |(-6, 3, 0)| / sqrt(14) = sqrt(45/14) ≈ 1.793.
  const float expected = std::sqrt(45.0f / 14.0f);
  EXPECT_NEAR(DistanceLineLine(g1, g2), expected, 1e-5);
  EXPECT_NEAR(DistanceLineLine(g2, g1), expected, 1e-5);
  // s starts on g2 and runs along g2's direction, so it lies on g2.
  Segment s = Segment::Between(V(0, 0, 3), V(0.3f, 0.6f, 3.9f));
  EXPECT_NEAR(DistanceSegmentLine(s, g1), expected, 1e-5);
  // t lies on g1. Both ends of s project onto t at parameters 9/14 and 13.2/14 along (1, 2, 3),
  // inside t's range of -1 to 1, so the segment distance equals the line distance.
  Segment t = Segment::Between(V(-1, -2, -3), V(1, 2, 3));
  EXPECT_NEAR(DistanceSegmentSegment(s, t), expected, 1e-5);
}

// Here line–plane rows keep bothOrders, so unlike distance the angle sentence does not depend on
// operand order. Line angles are folded to the acute one: 135 degrees reports 45. Line–plane
// angles are measured from the plane: (√3, 0, 1) against normal (0, 0, 1) has sine 1/2, giving 30.
TEST(AngleMessage, Table) {
  Shape xAxis = Ln(V(0, 0, 0), V(1, 0, 0));
  // Used for parallel and antiparallel directions alike, including segments whose directions (1,
  // 1, 1) and (-3, -3, -3) point opposite ways.
  const std::string parallelLines = "Die Geraden schneiden sich nicht, oder sind identisch";
  const std::string parallelToPlane = "Die Gerade ist parallel zur Ebene, oder liegt in der Ebene";
  const std::vector<MessageCase> cases = {
      {"line and the plane x1 = 0", xAxis, Pl(V(1, 0, 0), 0), "Der Winkel beträgt 90,0°"},
      {"line parallel to a plane", xAxis, Pl(V(0, 0, 1), -3), parallelToPlane},
      {"line in a plane", Ln(V(0, 0, 0), V(1, 1, 0)), Pl(V(0, 0, 1), 0), parallelToPlane},
      {"line at 45 degrees to a plane", xAxis, Pl(V(1, 1, 0), 0), "Der Winkel beträgt 45,0°"},
      {"line at 30 degrees to a plane", Ln(V(0, 0, 0), V(std::sqrt(3.0f), 0, 1)), Pl(V(0, 0, 1), 0),
       "Der Winkel beträgt 30,0°"},
      {"segment and a plane", Seg(V(0, 0, 0), V(0, 0, 3)), Pl(V(0, 0, 1), 0), "Der Winkel beträgt 90,0°"},
      {"segment parallel to a plane", Seg(V(0, 0, 1), V(2, 3, 1)), Pl(V(0, 0, 1), 0), parallelToPlane},
      {"planes at 45 degrees", Pl(V(1, 0, 0), 0), Pl(V(1, 1, 0), -2), "Der Winkel beträgt 45,0°"},
      {"planes at 60 degrees", Pl(V(1, 0, 0), 0), Pl(V(-1, 0, std::sqrt(3.0f)), 0), "Der Winkel beträgt 60,0°"},
      {"one plane given twice", Pl(V(1, 2, 3), -1), Pl(V(1, 2, 3), -1), "Die Ebenen sind parallel"},
      {"parallel planes", Pl(V(1, 2, 3), -1), Pl(V(-3, -6, -9), 1), "Die Ebenen sind parallel"},
      {"perpendicular lines", xAxis, Ln(V(0, 0, 0), V(0, 1, 0)), "Der Winkel beträgt 90,0°"},
      {"lines at 45 degrees", xAxis, Ln(V(0, 0, 0), V(1, 1, 0)), "Der Winkel beträgt 45,0°"},
      {"lines at 135 degrees", xAxis, Ln(V(0, 0, 0), V(-1, 1, 0)), "Der Winkel beträgt 45,0°"},
      {"skew lines at 60 degrees", xAxis, Ln(V(0, 0, 5), V(1, std::sqrt(3.0f), 0)), "Der Winkel beträgt 60,0°"},
      {"parallel lines", Ln(V(0, 0, 0), V(1, 2, 3)), Ln(V(1, 0, 0), V(3, 6, 9)), parallelLines},
      {"antiparallel lines", Ln(V(0, 0, 0), V(1, 2, 3)), Ln(V(1, 0, 0), V(-1, -2, -3)), parallelLines},
      {"segment and line", Seg(V(0, 0, 0), V(0, 2, 2)), xAxis, "Der Winkel beträgt 90,0°"},
      {"segment and line at 45 degrees", Seg(V(0, 0, 0), V(2, 0, 2)), xAxis, "Der Winkel beträgt 45,0°"},
      {"two segments", Seg(V(0, 0, 0), V(1, 0, 0)), Seg(V(5, 5, 5), V(6, 6, 5)), "Der Winkel beträgt 45,0°"},
      {"parallel segments", Seg(V(0, 0, 0), V(1, 1, 1)), Seg(V(3, 0, 0), V(0, -3, -3)), parallelLines},
      {"point and line", Pt(0, 0, 0), xAxis, std::nullopt},
      {"two spheres", Sp(V(0, 0, 0), 1), Sp(V(1, 0, 0), 1), std::nullopt},
      {"circle and plane", Ci(V(0, 0, 0), V(0, 0, 1), 1), Pl(V(0, 0, 1), 0), std::nullopt},
      {"locus and line", Locus{}, xAxis, std::nullopt},
  };
  // Same driver as the distance table: labelled check, then the reversed check where allowed.
  for (const MessageCase& c : cases) {
    EXPECT_EQ(AngleMessage(c.first, c.second), c.expected) << c.what;
    if (c.bothOrders) {
      EXPECT_EQ(AngleMessage(c.second, c.first), c.expected) << c.what << ", reversed";
    }
  }
}

// 33.6900673 is atan(2/3) in degrees, the angle of direction (3, 2, 0) to the x-axis checked on
// the next line. It must round up to 33,7 with a decimal comma.
TEST(AngleMessage, RoundsToOneDecimal) {
  EXPECT_EQ(AngleText(33.6900673f), "Der Winkel beträgt 33,7°");
  EXPECT_EQ(AngleMessage(Ln(V(0, 0, 0), V(3, 2, 0)), Ln(V(0, 0, 0), V(1, 0, 0))), "Der Winkel beträgt 33,7°");
}

// Zero-length directions and NaN coordinates yield a fixed "cannot be determined" sentence rather
// than nullopt or a number.
TEST(Measurements, DegenerateOperandsGiveASentence) {
  Shape pointLike = Seg(V(1, 1, 1), V(1, 1, 1));
  EXPECT_EQ(AngleMessage(pointLike, Pl(V(0, 0, 1), 0)), "Der Winkel kann nicht bestimmt werden");
  EXPECT_EQ(AngleMessage(Ln(V(0, 0, 0), V(0, 0, 0)), Ln(V(0, 0, 0), V(1, 0, 0))),
            "Der Winkel kann nicht bestimmt werden");
  // The second argument of Ln is the zero vector here, so the line has no direction.
  EXPECT_EQ(DistanceMessage(Pt(0, 0, 0), Ln(V(1, 0, 0), V(0, 0, 0))), "Der Abstand kann nicht bestimmt werden");
  EXPECT_EQ(DistanceMessage(Pt(NAN, 0, 0), Pt(0, 0, 0)), "Der Abstand kann nicht bestimmt werden");
  // A segment of length zero is measured as its point.
  EXPECT_EQ(DistanceMessage(pointLike, Pl(V(0, 0, 1), 0)), "Der Abstand ist 1 (~ 1,000)");
  // Measured as the point (1, 1, 1): its nearest point on the z-axis segment is (0, 0, 1), giving
  // sqrt(1 + 1) = sqrt(2). The line case below gives the same for the same reason.
  EXPECT_EQ(DistanceMessage(pointLike, Seg(V(0, 0, 0), V(0, 0, 2))), "Der Abstand ist sqrt(2) (~ 1,414)");
  EXPECT_EQ(DistanceMessage(pointLike, Ln(V(0, 0, 0), V(0, 0, 1))), "Der Abstand ist sqrt(2) (~ 1,414)");
}

// Fewer than two selected objects yields a prompt naming the measurement; more than two yields one
// sentence shared by both measurements. Exactly two yields nullopt, meaning there is no problem to
// report.
TEST(SelectionProblem, Sizes) {
  const std::string distance =
      "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Abstand bestimmt werden soll";
  const std::string angle = "Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Winkel bestimmt werden soll";
  EXPECT_EQ(SelectionProblem(0, Measure::Distance), distance);
  EXPECT_EQ(SelectionProblem(1, Measure::Distance), distance);
  EXPECT_EQ(SelectionProblem(1, Measure::Angle), angle);
  EXPECT_EQ(SelectionProblem(3, Measure::Distance), "Wählen Sie bitte nur zwei Objekte aus");
  EXPECT_EQ(SelectionProblem(5, Measure::Angle), "Wählen Sie bitte nur zwei Objekte aus");
  EXPECT_EQ(SelectionProblem(2, Measure::Angle), std::nullopt);
}

}  // namespace
}  // namespace geomira::geo
