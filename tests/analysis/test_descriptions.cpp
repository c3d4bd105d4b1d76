/*
 * Checks the properties lines the describer writes for points, lines, planes, segments, circles,
 * spheres and a plane's intercept markers. Each parameterised suite fills an object's texts and
 * computed values by hand, calls the matching Describe function with an empty variable table, and
 * compares the whole memo line by line. The sentence about special positions is judged from the
 * computed values, while the shown numbers come from the texts. The marker suite instead builds a
 * plane through a workspace and reads the workspace's first memo after describing one of the
 * plane's markers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "analysis/descriptions.h"
#include "base/errors.h"
#include "model/realise.h"

namespace geomira {
namespace {

using Lines = std::vector<std::string>;
// Intercept value for an axis the plane never reaches; the description prints it as "INF", or
// "-INF" when negative.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One point row: the texts that are shown, the coordinates that decide the position sentence, and
// the complete memo expected.
struct PointCase {
  const char* name;
  Texts3 texts;
  Vector3 coords;  // math order; also the scene position
  Lines expected;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }


class PointDescription : public ::testing::TestWithParam<PointCase> {};

// Builds the point directly from the row, without a workspace or realisation step.
TEST_P(PointDescription, Lines) {
  const PointCase& c = GetParam();
  TPunkt point;
  point.Position = c.texts;
  point.Coords = c.coords;
  TVarsArray table;
  // The memo starts with a stale line that no expected list contains, so each case also checks
  // that describing replaces the memo rather than appending to it.
  Memo memo{"old line"};
  DescribePoint(point, memo, table);
  EXPECT_EQ(memo, c.expected);
}

// NearlyOrigin shows that a point within tolerance of all three axes, but not exactly at the
// origin, gets neither the trailing empty line nor a sentence. In FromCoords the x2 text "1" is
// not shown either: all three numbers come from the coordinates (0, 0, 4).
INSTANTIATE_TEST_SUITE_P(
    Points, PointDescription,
    ::testing::Values(
        PointCase{"OnX3Axis", {"0", "0", "5"}, {0, 0, 5}, {"Position:", "(0 | 0 | 5)", "", "Der Punkt liegt auf der X3-Koordinatenachse"}},
        PointCase{"InX1X3Plane", {"1", "0", "2"}, {1, 0, 2}, {"Position:", "(1 | 0 | 2)", "", "Der Punkt liegt in der X1-X3-Koordinatenebene"}},
        PointCase{"Origin", {"0", "0", "0"}, {0, 0, 0}, {"Position:", "(0 | 0 | 0)", "", "Der Punkt liegt im Ursprung"}},
        PointCase{"General", {"1", "2", "3"}, {1, 2, 3}, {"Position:", "(1 | 2 | 3)", ""}},
        // Within the tolerance of every axis but not exactly at the origin.
        PointCase{"NearlyOrigin", {"0", "0", "0"}, {0.0000005f, 0, 0}, {"Position:", "(0 | 0 | 0)"}},
        PointCase{"ExactForms", {"0,5", "sqrt(2)", "1/3"}, {0.5f, 1.4142135f, 0.33333334f},
                  {"Position:", "(1/2 | sqrt(2) | 1/3)", ""}},
        // Without texts the numeric coordinates are shown.
        PointCase{"FromCoords", {"", "1", ""}, {0, 0, 4}, {"Position:", "(0 | 0 | 4)", "", "Der Punkt liegt auf der X3-Koordinatenachse"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One line row: only the computed base point and direction vary; the texts are fixed in the test
// body.
struct LineCase {
  const char* name;
  Vector3 base, dir;
  const char* sentence;  // nullptr: none, empty line kept; "": none, empty line removed
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }


class LineDescription : public ::testing::TestWithParam<LineCase> {};

// The texts always read point (1 | 0 | 0) and direction (0 | 1 | 2), so a row's sentence can only
// come from its computed base and dir.
TEST_P(LineDescription, Sentence) {
  const LineCase& c = GetParam();
  TGerade line;
  line.Aufpunkt = {"1", "0", "0"};
  line.Richtung = {"0", "1", "2"};
  line.BasePoint = c.base;
  line.DirVector = c.dir;
  TVarsArray table;
  Memo memo;
  DescribeLine(line, memo, table);
  // The five lines every row shares; what follows depends on the row's sentence.
  Lines expected{"Aufpunkt:", "1 | 0 | 0", "", "Richtungsvektor:", "0 | 1 | 2"};
  // nullptr keeps one trailing empty line, a non-empty sentence follows an empty line, and ""
  // leaves the memo ending at the direction vector.
  if (c.sentence == nullptr)
    expected.push_back("");
  else if (*c.sentence) {
    expected.push_back("");
    expected.push_back(c.sentence);
  }
  EXPECT_EQ(memo, expected);
}

// ZeroDirectionAtOrigin and ZeroDirectionOffOrigin show that a zero direction yields the origin
// sentence at the origin and no trailing empty line elsewhere, while skew and general lines keep
// the empty line without a sentence.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineDescription,
    ::testing::Values(LineCase{"X2Axis", {0, 0, 0}, {0, 1, 0}, "Diese Gerade ist die X2-Koordinatenachse"},
                      LineCase{"ThroughOriginSkew", {0, 0, 0}, {1, 1, 1}, nullptr},
                      LineCase{"InX1X2Plane", {0, 0, 0}, {1, 1, 0}, "Diese Gerade liegt in der X1-X2-Koordinatenebene"},
                      LineCase{"ZeroDirectionAtOrigin", {0, 0, 0}, {0, 0, 0}, "Die Gerade geht durch den Ursprung"},
                      LineCase{"ParallelToX3", {1, 0, 0}, {0, 0, 2}, "Die Gerade ist parallel zur X3-Koordinatenachse"},
                      LineCase{"ParallelToX2X3", {1, 0, 0}, {0, 1, 1}, "Die Gerade ist parallel zur X2-X3-Koordinatenebene"},
                      LineCase{"General", {1, 0, 0}, {1, 1, 1}, nullptr},
                      LineCase{"ZeroDirectionOffOrigin", {1, 0, 0}, {0, 0, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One plane row: texts, the computed point and normal, and the three intercepts, each finite,
// ±infinity for an axis parallel to the plane, or NAN for an axis lying in the plane.
struct PlaneCase {
  const char* name;
  Texts3 point, normal;
  Vector3 planePoint, normalVector, intercepts;
  Lines expected;
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }


class PlaneDescription : public ::testing::TestWithParam<PlaneCase> {};

// Every computed member, intercepts included, is set by hand, so the intercept lines only format
// what the row gives.
TEST_P(PlaneDescription, Lines) {
  const PlaneCase& c = GetParam();
  TEbene plane;
  plane.Aufpunkt = c.point;
  plane.Normale = c.normal;
  plane.PlanePoint = c.planePoint;
  plane.NormalVector = c.normalVector;
  plane.Intercepts = c.intercepts;
  TVarsArray table;
  Memo memo;
  DescribePlane(plane, memo, table);
  EXPECT_EQ(memo, c.expected);
}

// The General row ends right after "x3: 3": unlike a line description, a plane without a position
// sentence keeps no trailing empty line. ContainsX1Axis prints its NAN intercept as "x1: NAN".
INSTANTIATE_TEST_SUITE_P(
    Planes, PlaneDescription,
    ::testing::Values(
        PlaneCase{"X1X2Plane", {"0", "0", "0"}, {"0", "0", "1"}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0},
                  {"Aufpunkt:", "0 | 0 | 0", "", "Normalenvektor:", "0 | 0 | 1", "", "Achsenabschnitte:", "x1: 0",
                   "x2: 0", "x3: 0", "", "Diese Ebene ist die X1-X2-Koordinatenebene"}},
        PlaneCase{"X1Equals2", {"2", "0", "0"}, {"1", "0", "0"}, {2, 0, 0}, {1, 0, 0}, {2, kInf, kInf},
                  {"Aufpunkt:", "2 | 0 | 0", "", "Normalenvektor:", "1 | 0 | 0", "", "Achsenabschnitte:", "x1: 2",
                   "x2: INF", "x3: INF", "", "Die Ebene ist parallel zur X2-X3-Koordinatenebene"}},
        PlaneCase{"ContainsX1Axis", {"0", "0", "0"}, {"0", "1", "1"}, {0, 0, 0}, {0, 1, 1}, {NAN, 0, 0},
                  {"Aufpunkt:", "0 | 0 | 0", "", "Normalenvektor:", "0 | 1 | 1", "", "Achsenabschnitte:", "x1: NAN",
                   "x2: 0", "x3: 0", "", "Die Ebene enthält die X1-Koordinatenachse"}},
        PlaneCase{"ThroughOrigin", {"0", "0", "0"}, {"1", "1", "1"}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0},
                  {"Aufpunkt:", "0 | 0 | 0", "", "Normalenvektor:", "1 | 1 | 1", "", "Achsenabschnitte:", "x1: 0",
                   "x2: 0", "x3: 0", "", "Die Ebene geht durch den Ursprung"}},
        PlaneCase{"ParallelToX3Axis", {"1", "1", "0"}, {"1", "1", "0"}, {1, 1, 0}, {1, 1, 0}, {2, 2, kInf},
                  {"Aufpunkt:", "1 | 1 | 0", "", "Normalenvektor:", "1 | 1 | 0", "", "Achsenabschnitte:", "x1: 2",
                   "x2: 2", "x3: INF", "", "Die Ebene ist parallel zur X3-Koordinatenachse"}},
        PlaneCase{"General", {"1", "1", "1"}, {"1", "1", "1"}, {1, 1, 1}, {1, 1, 1}, {3, 3, 3},
                  {"Aufpunkt:", "1 | 1 | 1", "", "Normalenvektor:", "1 | 1 | 1", "", "Achsenabschnitte:", "x1: 3",
                   "x2: 3", "x3: 3"}},
        PlaneCase{"NegativeIntercept", {"0", "0", "-1"}, {"0", "0", "1"}, {0, 0, -1}, {0, 0, 1}, {-kInf, -kInf, -1},
                  {"Aufpunkt:", "0 | 0 | -1", "", "Normalenvektor:", "0 | 0 | 1", "", "Achsenabschnitte:",
                   "x1: -INF", "x2: -INF", "x3: -1", "", "Die Ebene ist parallel zur X1-X2-Koordinatenebene"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One memo serves four calls; each expectation lists only that call's lines, so every Describe
// function clears the memo first. The decimal-comma text "0,5" is shown as 1/2, a circle's lines
// end with an empty line, and a sphere's radius shares one line with its label.
TEST(Descriptions, SegmentCircleSphere) {
  TVarsArray table;
  Memo memo;

  TStrecke segment;
  segment.Punkt1 = {"1", "2", "3"};
  segment.Punkt2 = {"0,5", "0", "-1"};
  DescribeSegment(segment, memo, table);
  EXPECT_EQ(memo, (Lines{"Anfangspunkt:", "1 | 2 | 3", "", "Endpunkt:", "1/2 | 0 | -1"}));

  TKreis circle;
  circle.Position = {"1", "0", "0"};
  circle.Direction = {"0", "0", "1"};
  circle.Radius = "2";
  DescribeCircle(circle, memo, table);
  EXPECT_EQ(memo, (Lines{"Aufpunkt:", "1 | 0 | 0", "", "Normalenvektor:", "0 | 0 | 1", "", "Radius:", "2", ""}));

  TKugel sphere;
  sphere.Position = {"0", "1", "2"};
  sphere.Radius = "3";
  DescribeSphere(sphere, memo, table);
  EXPECT_EQ(memo, (Lines{"Position:", "(0 | 1 | 2)", "", "Radius: 3"}));

  TOrtsLinie locus;
  // A locus has no description, so DescribeObject leaves the memo empty; the next call shows it
  // dispatches a sphere to the sphere lines.
  DescribeObject(locus, memo, table);
  EXPECT_TRUE(memo.empty());
  DescribeObject(sphere, memo, table);
  EXPECT_EQ(memo.back(), "Radius: 3");
}

// With the parameter a = 2 in the table, "2*a" is shown as 4 and "a/4" as the fraction 1/2, not as
// the texts.
TEST(Descriptions, ParametersAreShownWithTheirValues) {
  TVarsArray table;
  table.push_back({"a", 2});
  TKugel sphere;
  sphere.Position = {"a", "2*a", "0"};
  sphere.Radius = "a/4";
  Memo memo;
  DescribeSphere(sphere, memo, table);
  EXPECT_EQ(memo, (Lines{"Position:", "(2 | 4 | 0)", "", "Radius: 1/2"}));
}

// The text "#" cannot be evaluated: the error leaves the describer, and the lines written before
// it, up to the "Endpunkt:" heading, remain in the memo.
TEST(Descriptions, EvaluationErrorPropagatesAndKeepsTheLinesSoFar) {
  TVarsArray table;
  TStrecke segment;
  segment.Punkt1 = {"1", "2", "3"};
  segment.Punkt2 = {"1", "#", "3"};
  Memo memo;
  EXPECT_THROW(DescribeSegment(segment, memo, table), GeomiraError);
  EXPECT_EQ(memo, (Lines{"Anfangspunkt:", "1 | 2 | 3", "", "Endpunkt:"}));
}

// The intercept markers SX1..SX3 of a plane are children of the turned plane
// node: their sentence comes from their coordinates, not from the node's
// position in the plane's frame.
struct MarkerCase {
  const char* name;
  Vector3 normal;
  // The plane is normal·x + d = 0; for {2, 1, 2} and -6 the intercepts are 6/2 = 3, 6/1 = 6 and
  // 6/2 = 3, as the slanted rows expect.
  float d;
  int marker;  // 0..2
  Lines expected;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class MarkerDescription : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerDescription, Lines) {
  const MarkerCase& c = GetParam();
  // A real workspace is needed here because the markers exist only as children of a plane the
  // workspace creates.
  Workspace ws(nullptr, PropertyDescriber());
  TEbene& plane = NewPlane(ws, c.normal.x, c.normal.y, c.normal.z, c.d);
  // Markers holds the intercept markers by axis, so index 0 is SX1.
  TPunkt* marker = plane.Markers[static_cast<std::size_t>(c.marker)];
  // ASSERT stops the case before the null marker would be dereferenced.
  ASSERT_NE(marker, nullptr);
  // Describing through the workspace writes into Memo1, which the case then compares.
  ws.Describe(*marker);
  EXPECT_EQ(ws.Memo1(), c.expected);
}

// SX3_x3_is_minus_1: 2x3 + 2 = 0 gives x3 = -1. SX2_through_origin: with d = 0 every intercept is
// the origin, so the marker's sentence is the origin one.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerDescription,
    ::testing::Values(
        MarkerCase{"SX1_x1_is_3", {1, 0, 0}, -3, 0, {"Position:", "(3 | 0 | 0)", "", "Der Punkt liegt auf der X1-Koordinatenachse"}},
        MarkerCase{"SX1_x1_is_2", {1, 0, 0}, -2, 0, {"Position:", "(2 | 0 | 0)", "", "Der Punkt liegt auf der X1-Koordinatenachse"}},
        MarkerCase{"SX2_x2_is_3", {0, 1, 0}, -3, 1, {"Position:", "(0 | 3 | 0)", "", "Der Punkt liegt auf der X2-Koordinatenachse"}},
        MarkerCase{"SX3_x3_is_minus_1", {0, 0, 2}, 2, 2, {"Position:", "(0 | 0 | -1)", "", "Der Punkt liegt auf der X3-Koordinatenachse"}},
        MarkerCase{"SX1_slanted", {2, 1, 2}, -6, 0, {"Position:", "(3 | 0 | 0)", "", "Der Punkt liegt auf der X1-Koordinatenachse"}},
        MarkerCase{"SX2_slanted", {2, 1, 2}, -6, 1, {"Position:", "(0 | 6 | 0)", "", "Der Punkt liegt auf der X2-Koordinatenachse"}},
        MarkerCase{"SX3_slanted", {2, 1, 2}, -6, 2, {"Position:", "(0 | 0 | 3)", "", "Der Punkt liegt auf der X3-Koordinatenachse"}},
        MarkerCase{"SX2_through_origin", {1, 1, 1}, 0, 1, {"Position:", "(0 | 0 | 0)", "", "Der Punkt liegt im Ursprung"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace geomira
