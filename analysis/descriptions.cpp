/*
 * Writes the property text of a geometric object into a Memo, one string per line: labelled
 * coordinate lines, blank separators and, for points, lines and planes, a closing German sentence
 * about where the object lies relative to the origin, the coordinate axes and the coordinate
 * planes. Every coordinate and number passes through CoordinateDisplayText with the caller's
 * variable table. DescribeObject picks the routine by the object's kind from a fixed table, and
 * PropertyDescriber wraps that call in one shared Describer.
 */
#include "analysis/descriptions.h"

#include <cmath>

#include "expr/evaluate.h"
#include "expr/number_text.h"

namespace geomira {
namespace {

const char* const kAxis[3] = {"X1", "X2", "X3"};

std::string C(const std::string& expression, TVarsArray& table) { return CoordinateDisplayText(expression, table); }

// A numeric field: its number text through the same display; infinite and
// undefined values keep their words "INF", "-INF", "NAN".
std::string C(float value, TVarsArray& table) {
  if (!std::isfinite(value)) return NumberText(value);
  return C(NumberText(value), table);
}

// The three coordinates joined with " | ". An evaluation error leaves the
// memo with the lines pushed before this one.
std::string Joined(const Texts3& texts, TVarsArray& table) {
  std::string line = C(texts[0], table);
  line += " | " + C(texts[1], table);
  line += " | " + C(texts[2], table);
  return line;
}

std::string Joined(Vector3 v, TVarsArray& table) {
  std::string line = C(v.x, table);
  line += " | " + C(v.y, table);
  line += " | " + C(v.z, table);
  return line;
}

// Squares and sums in double, so a component such as 1e-30 does not underflow to zero as its float
// square would; callers compare the result with zero exactly.
double LengthOf(Vector3 v) {
  return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
}

// "X1-X3" for two names.
std::string Pair(const std::vector<std::string>& names) { return names[0] + "-" + names[1]; }

// Removes the trailing empty line again when no sentence follows.
void DropEmptyLine(Memo& memo) {
  if (!memo.empty() && memo.back().empty()) memo.pop_back();
}

}  // namespace

void DescribePoint(const TPunkt& point, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Position:");
  const Texts3& p = point.Position;
  // The expression texts are shown only when all three are non-empty; for {"1/2", "", "3"} all
  // three coordinates come from the numeric Coords instead.
  if (!p[0].empty() && !p[1].empty() && !p[2].empty())
    memo.push_back("(" + Joined(p, table) + ")");
  else
    memo.push_back("(" + Joined(point.Coords, table) + ")");
  // Separates the coordinates from the closing sentence; DropEmptyLine removes it again when no
  // sentence is written.
  memo.push_back("");

  // The math coordinates, not the node's position: a plane's intercept
  // markers are children of the plane, so their node position is in the
  // plane's turned frame.
  Vector3 m = point.Coords;
  // Axes whose coordinate differs from zero by more than 1e-6: (0, 2, 0) gives {"X2"}, a point on
  // the X2 axis; (1, 0, 3) gives {"X1", "X3"}, a point in the X1-X3 plane.
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(m[i]) > 0.000001f) names.push_back(kAxis[i]);
  // The origin test is exact while the axis test uses 1e-6, so (1e-7, 0, 0) has non-zero length
  // but no names: it gets no sentence and its blank line is dropped. With all three names no
  // sentence is written either.
  if (LengthOf(m) == 0)
    memo.push_back("Der Punkt liegt im Ursprung");
  else if (names.size() == 1)
    memo.push_back("Der Punkt liegt auf der " + names[0] + "-Koordinatenachse");
  else if (names.size() == 2)
    memo.push_back("Der Punkt liegt in der " + Pair(names) + "-Koordinatenebene");
  else if (names.empty())
    DropEmptyLine(memo);
}

void DescribeSegment(const TStrecke& segment, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Anfangspunkt:");
  memo.push_back(Joined(segment.Punkt1, table));
  memo.push_back("");
  memo.push_back("Endpunkt:");
  memo.push_back(Joined(segment.Punkt2, table));
}

void DescribeLine(const TGerade& line, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Aufpunkt:");
  memo.push_back(Joined(line.Aufpunkt, table));
  memo.push_back("");
  memo.push_back("Richtungsvektor:");
  memo.push_back(Joined(line.Richtung, table));
  memo.push_back("");

  // Here a component counts only when it is not exactly zero; the sentence uses the numeric
  // BasePoint and DirVector, while the lines above show Aufpunkt and Richtung.
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i)
    if (line.DirVector[i] != 0) names.push_back(kAxis[i]);
  // At the origin, direction (0, 0, 5) makes the line the X3 axis and (1, 2, 0) puts it in the
  // X1-X2 plane; elsewhere the same directions make it parallel to that axis or plane.
  if (LengthOf(line.BasePoint) == 0) {
    if (names.empty())
      memo.push_back("Die Gerade geht durch den Ursprung");
    else if (names.size() == 1)
      memo.push_back("Diese Gerade ist die " + names[0] + "-Koordinatenachse");
    else if (names.size() == 2)
      memo.push_back("Diese Gerade liegt in der " + Pair(names) + "-Koordinatenebene");
  } else if (names.size() == 1) {
    memo.push_back("Die Gerade ist parallel zur " + names[0] + "-Koordinatenachse");
  } else if (names.size() == 2) {
    memo.push_back("Die Gerade ist parallel zur " + Pair(names) + "-Koordinatenebene");
  } else if (names.empty()) {
    DropEmptyLine(memo);
  }
}

void DescribePlane(const TEbene& plane, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Aufpunkt:");
  memo.push_back(Joined(plane.Aufpunkt, table));
  memo.push_back("");
  memo.push_back("Normalenvektor:");
  memo.push_back(Joined(plane.Normale, table));
  memo.push_back("");
  memo.push_back("Achsenabschnitte:");
  // Infinite or undefined intercepts appear as "INF", "-INF" or "NAN".
  memo.push_back("x1: " + C(plane.Intercepts.x, table));
  memo.push_back("x2: " + C(plane.Intercepts.y, table));
  memo.push_back("x3: " + C(plane.Intercepts.z, table));
  memo.push_back("");

  // The reverse of the line's test: the axes whose normal component is exactly zero. Normal (0, 0,
  // 1) gives {"X1", "X2"}: the X1-X2 plane through the origin, parallel to it elsewhere; (1, 1, 0)
  // gives {"X3"}.
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i)
    if (plane.NormalVector[i] == 0) names.push_back(kAxis[i]);
  if (LengthOf(plane.PlanePoint) == 0) {
    if (names.empty())
      memo.push_back("Die Ebene geht durch den Ursprung");
    else if (names.size() == 1)
      memo.push_back("Die Ebene enthält die " + names[0] + "-Koordinatenachse");
    else if (names.size() == 2)
      memo.push_back("Diese Ebene ist die " + Pair(names) + "-Koordinatenebene");
  } else if (names.size() == 1) {
    memo.push_back("Die Ebene ist parallel zur " + names[0] + "-Koordinatenachse");
  } else if (names.size() == 2) {
    memo.push_back("Die Ebene ist parallel zur " + Pair(names) + "-Koordinatenebene");
  } else if (names.empty()) {
    DropEmptyLine(memo);
  }
}

void DescribeCircle(const TKreis& circle, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Aufpunkt:");
  memo.push_back(Joined(circle.Position, table));
  memo.push_back("");
  memo.push_back("Normalenvektor:");
  memo.push_back(Joined(circle.Direction, table));
  memo.push_back("");
  memo.push_back("Radius:");
  memo.push_back(C(circle.Radius, table));
  memo.push_back("");
}

void DescribeSphere(const TKugel& sphere, Memo& memo, TVarsArray& table) {
  memo.clear();
  memo.push_back("Position:");
  memo.push_back("(" + Joined(sphere.Position, table) + ")");
  memo.push_back("");
  memo.push_back("Radius: " + C(sphere.Radius, table));
}

namespace {

// The description of each kind that has one; a kind without one (loci) only
// clears the memo.
template <class T, void (*describe)(const T&, Memo&, TVarsArray&)>
void Describe(const TObject& object, Memo& memo, TVarsArray& table) {
  // The cast holds because kDescriptions pairs each instantiation with the kind whose class it
  // names.
  describe(static_cast<const T&>(object), memo, table);
}

struct KindDescription {
  ObjectKind kind;
  void (*describe)(const TObject& object, Memo& memo, TVarsArray& table);
};

// Scanned in order by DescribeObject; a kind missing here, such as a locus, only clears the memo.
constexpr KindDescription kDescriptions[] = {
    {ObjectKind::Point, Describe<TPunkt, DescribePoint>},     {ObjectKind::Segment, Describe<TStrecke, DescribeSegment>},
    {ObjectKind::Line, Describe<TGerade, DescribeLine>},      {ObjectKind::Plane, Describe<TEbene, DescribePlane>},
    {ObjectKind::Circle, Describe<TKreis, DescribeCircle>},   {ObjectKind::Sphere, Describe<TKugel, DescribeSphere>},
};

}  // namespace

void DescribeObject(const TObject& object, Memo& memo, TVarsArray& table) {
  for (const KindDescription& entry : kDescriptions)
    if (entry.kind == object.Type()) return entry.describe(object, memo, table);
  memo.clear();
}

const Describer* PropertyDescriber() {
  class Properties : public Describer {
   public:
    void Describe(const TObject& object, Memo& memo, TVarsArray& table) const override {
      DescribeObject(object, memo, table);
    }
  };
  // Built once on first call and kept until exit, so every caller gets the same pointer and must
  // not delete it.
  static const Properties properties;
  return &properties;
}

}  // namespace geomira
