// Random configurations with small rational coordinates, compared with the
// exact results that geometry_oracle.py computes with SymPy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "analysis/intersections.h"
#include "analysis/measurements.h"
#include "shapes.h"

namespace geomira::geo {
namespace {

using json = nlohmann::json;
using namespace geomira::geo::testing;

// GEOMIRA_ORACLE_COUNT lowers the number of configurations for quick local runs.
int OracleCount() {
  // std::atoi gives 0 for text that is no number, so "abc", "0" and "-5" all fall back to 2000.
  const char* text = std::getenv("GEOMIRA_ORACLE_COUNT");
  int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : 2000;
}
// Close and CloseNumber use it as |a-e| <= 1e-4·(1+|e|): for e = 0 that allows 1e-4, for e = 100
// about 0.0101.
constexpr double kTolerance = 1e-4;  // single precision, a few rounding steps deep

// The first three entries of the JSON array are read as floats, so the oracle's exact coordinates
// reach the code under test in single precision.
Vector3 Vec(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// The object as the document keeps it: a line through its point nearest the
// origin; a plane through its foot point rounded to six decimals.
Shape ShapeOf(const json& o, bool forIntersection) {
  // A kind not listed below yields a default-constructed Shape.
  std::string kind = o["kind"];
  if (kind == "point") return Point{Vec(o["p"])};
  if (kind == "segment") return Segment::Between(Vec(o["a"]), Vec(o["b"]));
  // Intersection cases build the line with Ln from point and direction; distance and angle cases
  // build it with Line::Through.
  if (kind == "line") return forIntersection ? Ln(Vec(o["p"]), Vec(o["d"])) : Line::Through(Vec(o["p"]), Vec(o["d"]));
  if (kind == "plane") {
    Vector3 n = Vec(o["n"]);
    // The plane is given as n·x + c = 0, and its foot point is -c/|n|²·n. Example: n = (2,0,0) and
    // c = -4 give 4/4·(2,0,0) = (2,0,0).
    Vector3 foot = XScale(n, -o["c"].get<Real>() / XDot(n, n));
    return Plane::Through(RoundDecimals(foot, 1e6L), n);
  }
  // The circle's normal is made a unit vector before it is stored; the radius is read as a float.
  if (kind == "circle") return Circle{Vec(o["c"]), XUnit(Vec(o["n"])), o["r"].get<float>()};
  if (kind == "sphere") return Sphere{Vec(o["c"]), o["r"].get<float>()};
  return {};
}

// Each coordinate gets the same relative tolerance as CloseNumber. The check is written as !(...
// <= ...), so a NaN coordinate counts as a mismatch.
bool Close(Vector3 a, const json& b) {
  for (int i = 0; i < 3; ++i) {
    double e = b[i].get<double>();
    if (!(std::fabs(a[i] - e) <= kTolerance * (1 + std::fabs(e)))) return false;
  }
  return true;
}

bool CloseNumber(double a, double e) { return std::fabs(a - e) <= kTolerance * (1 + std::fabs(e)); }

// This is |unit a × unit v|, the sine of the angle between the directions. It is 0 for
// antiparallel directions too, so a direction or normal pointing the other way still matches:
// (1,0,0) against (-2,0,0) gives 0.
Real SineBetween(Vector3 a, const json& b) {
  Vector3 v = Vec(b);
  return XLength(XCross(XUnit(a), XUnit(v)));
}

// The points a result stands for: one point, or the two of a point pair (one
// when they coincide).
std::vector<Vector3> PointsOf(const Meet& m) {
  // Any kind other than Point is read as a Segment. CompareIntersection calls this only after
  // checking that the result is a point or a point pair.
  if (m.kind() == Kind::Point) return {std::get<Point>(m.shape).at};
  const Segment& s = std::get<Segment>(m.shape);
  // Two ends closer than kTolerance count as one point, so a touching contact matches one expected
  // point.
  if (XLength(s.end - s.start) <= kTolerance) return {s.start};
  return {s.start, s.end};
}

// Empty when the result matches, else what differs.
std::string CompareIntersection(const Meet& got, const json& e) {
  std::string kind = e["kind"];
  // Every mismatch message ends with this description of the result.
  std::string shown = Describe(got.shape) + (got.pointPair ? " (point pair)" : "");
  if (kind == "none") return got.empty() ? "" : "expected nothing, got " + shown;
  if (kind == "points") {
    // A single point, or a segment flagged as a point pair, both count as points.
    bool isPoints = got.kind() == Kind::Point || (got.kind() == Kind::Segment && got.pointPair);
    if (!isPoints) return "expected points, got " + shown;
    std::vector<Vector3> pts = PointsOf(got);
    // The counts must agree first; then each expected point must be close to some computed point,
    // in any order.
    if (pts.size() != e["points"].size()) return "expected " + std::to_string(e["points"].size()) + " points, got " + shown;
    for (const json& p : e["points"]) {
      bool found = false;
      for (Vector3 q : pts) found = found || Close(q, p);
      if (!found) return "expected point " + p.dump() + ", got " + shown;
    }
    return "";
  }
  if (kind == "segment") {
    if (got.kind() != Kind::Segment || got.pointPair) return "expected a segment, got " + shown;
    const Segment& s = std::get<Segment>(got.shape);
    const json& ends = e["ends"];
    // The two ends may come in either order.
    bool same = (Close(s.start, ends[0]) && Close(s.end, ends[1])) || (Close(s.start, ends[1]) && Close(s.end, ends[0]));
    return same ? "" : "expected segment " + ends.dump() + ", got " + shown;
  }
  if (kind == "line") {
    if (got.kind() != Kind::Line) return "expected a line, got " + shown;
    const Line& g = std::get<Line>(got.shape);
    Line expected = Line::Through(Vec(e["p"]), Vec(e["d"]));
    // Base points and direction lengths may differ. The computed base point must lie on the
    // expected line and the directions must be parallel, both within kTolerance.
    bool on = DistancePointLine(g.base, expected) <= kTolerance && SineBetween(g.dir, e["d"]) <= kTolerance;
    return on ? "" : "expected line " + e.dump() + ", got " + shown;
  }
  if (kind == "plane") {
    if (got.kind() != Kind::Plane) return "expected a plane, got " + shown;
    const Plane& p = std::get<Plane>(got.shape);
    Vector3 n = Vec(e["n"]);
    // The first test is the distance of the computed point from the expected plane, |n·p + c|/|n|.
    // With n = (0,0,2), c = -2 and p = (5,5,1) it is |2-2|/2 = 0.
    bool same = std::fabs(XDot(n, p.point) + e["c"].get<Real>()) / XLength(n) <= kTolerance &&
                SineBetween(p.normal, e["n"]) <= kTolerance;
    return same ? "" : "expected plane " + e.dump() + ", got " + shown;
  }
  if (kind == "circle") {
    if (got.kind() != Kind::Circle) return "expected a circle, got " + shown;
    const Circle& c = std::get<Circle>(got.shape);
    // Centre and radius are compared with relative tolerance; the normal only needs to be
    // parallel, with either sign.
    bool same = Close(c.centre, e["c"]) && CloseNumber(c.radius, e["r"].get<double>()) &&
                SineBetween(c.normal, e["n"]) <= kTolerance;
    return same ? "" : "expected circle " + e.dump() + ", got " + shown;
  }
  if (kind == "sphere") {
    if (got.kind() != Kind::Sphere) return "expected a sphere, got " + shown;
    const Sphere& k = std::get<Sphere>(got.shape);
    return Close(k.centre, e["c"]) && CloseNumber(k.radius, e["r"].get<double>()) ? ""
                                                                                  : "expected sphere, got " + shown;
  }
  return "unknown kind " + kind;
}

// The message: the expected sentence, or the distance whose value and
// three-decimal approximation match.
std::string CompareDistance(const Shape& first, const Shape& second, const json& e, int order) {
  double expected = e["value"];
  // The numeric value is checked first; the message is looked at only when the value matches.
  std::optional<float> value = DistanceValue(first, second);
  if (!value || !CloseNumber(*value, expected)) {
    return "expected distance " + std::to_string(expected) + ", got " + (value ? std::to_string(*value) : "nothing");
  }
  std::optional<std::string> message = DistanceMessage(first, second);
  if (!message) return "no message";
  // Sentences are indexed by argument order, so the wording may differ when the arguments swap. A
  // non-string entry means only the approximation in the message is checked.
  const json& sentence = e["sentences"][order];
  if (sentence.is_string()) {
    return *message == sentence.get<std::string>() ? "" : "expected \"" + sentence.get<std::string>() + "\", got \"" + *message + "\"";
  }
  // "Der Abstand ist <exact> (~ <three decimals>)"
  std::size_t open = message->rfind("(~ ");
  // rfind(prefix, 0) == 0 tests whether the message starts with the prefix.
  if (message->rfind("Der Abstand ist ", 0) != 0 || open == std::string::npos) return "expected a distance, got \"" + *message + "\"";
  // The text runs from after "(~ " up to, but not including, the last character. For "Der Abstand
  // ist sqrt(2) (~ 1,414)" it gives "1,414".
  std::string shown = message->substr(open + 3, message->size() - open - 4);
  // The decimal comma becomes a point so std::stod can read it: "1,414" becomes 1.414.
  std::replace(shown.begin(), shown.end(), ',', '.');
  // The bound 1.5e-3 covers rounding to three decimals (at most 5e-4) plus single-precision error.
  return std::fabs(std::stod(shown) - expected) <= 1.5e-3 ? "" : "expected ~" + std::to_string(expected) + ", got \"" + *message + "\"";
}

TEST(SympyOracle, RandomConfigurations) {
  const char* seedText = std::getenv("GEOMIRA_ORACLE_SEED");
  std::string seed = seedText ? seedText : "20261214";
  // The seed and the process id are part of the file name, so parallel runs and different seeds
  // write separate files.
  std::string out =
      std::string(GEOMIRA_BINARY_DIR) + "/geometry_oracle_" + seed + "_" + std::to_string(getpid()) + ".jsonl";
  // The system's python3 with its packaged SymPy (what the build installs), so the
  // expected results do not depend on whichever SymPy another python3 carries;
  // any python3 with SymPy otherwise.
  std::string command = "{ /usr/bin/python3 -c 'import sympy' 2>/dev/null && py=/usr/bin/python3 || py=python3; \"$py\" " +
                        std::string(GEOMIRA_SOURCE_DIR) + "/tests/analysis/geometry_oracle.py --seed " + seed +
                        " --count " + std::to_string(OracleCount()) + "; } > " + out;
  // The braces group the python choice and the oracle run, so the redirect catches the oracle's
  // output and the exit status is the oracle's. Without a working oracle the test stops here.
  ASSERT_EQ(std::system(command.c_str()), 0) << "the oracle needs python3 with sympy: " << command;

  std::ifstream in(out);
  std::string lineText;
  int cases = 0;
  std::vector<std::string> mismatches;
  while (std::getline(in, lineText)) {
    // Each line is one case with "op", "a", "b" and "expect".
    json c = json::parse(lineText);
    ++cases;
    std::string op = c["op"];
    // Each case runs in both argument orders against the same expectation, so the results must not
    // depend on the order.
    for (int order = 0; order < 2; ++order) {
      const json& first = order == 0 ? c["a"] : c["b"];
      const json& second = order == 0 ? c["b"] : c["a"];
      std::string problem;
      if (op == "intersect") {
        problem = CompareIntersection(IntersectShapes({ShapeOf(first, true), ShapeOf(second, true)}), c["expect"]);
      } else if (op == "distance") {
        problem = CompareDistance(ShapeOf(first, false), ShapeOf(second, false), c["expect"], order);
      } else {
        // Operations other than intersect and distance are compared by value only.
        std::optional<float> got = op == "distance" ? DistanceValue(ShapeOf(first, false), ShapeOf(second, false))
                                                    : AngleValue(ShapeOf(first, false), ShapeOf(second, false));
        double expected = c["expect"]["value"];
        // Angles get a fixed absolute bound of 1e-3; other values use the relative kTolerance.
        double tolerance = op == "angle" ? 1e-3 : kTolerance * (1 + std::fabs(expected));
        if (!got || !(std::fabs(*got - expected) <= tolerance)) {
          std::ostringstream text;
          text << "expected " << expected << ", got " << (got ? std::to_string(*got) : "nothing");
          problem = text.str();
        }
      }
      if (!problem.empty()) mismatches.push_back(op + " " + first.dump() + " with " + second.dump() + ": " + problem);
    }
  }
  // The count must match, so a shorter oracle output also fails.
  EXPECT_EQ(cases, OracleCount());
  // At most 20 mismatches are reported one by one; the total is in the check below.
  for (std::size_t i = 0; i < mismatches.size() && i < 20; ++i) ADD_FAILURE() << mismatches[i];
  EXPECT_EQ(mismatches.size(), 0u) << "seed " << seed;
  // On failure the file stays, so the seed's cases can be looked at again.
  if (mismatches.empty()) std::remove(out.c_str());
}

}  // namespace
}  // namespace geomira::geo
