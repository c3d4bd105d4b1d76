/*
 * Turns the program's object descriptions and measurement sentences into school notation.
 * SchoolDescription runs DescribeObject on a copy of the variable table. ToSchool then reads the
 * object exactly and overwrites fixed line indices with exact coordinates, and for planes it also
 * puts the coordinate equation in front. The distance and angle messages keep the shape-based
 * sentence, but swap in the exact form from Explain when that agrees with the measured value.
 * SchoolDescriber wraps both in one static Describer, which UseSchoolNotation installs on a
 * workspace or swaps for PropertyDescriber.
 */
#include "solution/school.h"

#include <cmath>
#include <cstdio>

#include "analysis/descriptions.h"
#include "analysis/measurements.h"
#include "analysis/object_shapes.h"
#include "model/workspace.h"
#include "solution/exact_objects.h"
#include "solution/explain.h"

namespace geomira::solution {

namespace {

std::string Coordinates(const Vec& v) { return v[0].Text() + " | " + v[1].Text() + " | " + v[2].Text(); }

// An index past the end leaves the lines unchanged, so a short description is never extended.
void Put(std::vector<std::string>& lines, std::size_t i, const std::string& text) {
  if (i < lines.size()) lines[i] = text;
}

// Three decimals with a decimal comma and a true minus sign, so −0.5 gives "−0,500".
std::string Three(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  if (s[0] == '-') s = "\u2212" + s.substr(1);
  return s;
}

// Rewrites the program's description lines of the object in school notation.
void ToSchool(const TVarsArray& vars, const TObject& object, std::vector<std::string>& lines) {
  std::string error;
  std::optional<ExactObject> o = ReadObject(object, vars, error);
  // If the object cannot be read exactly, the program's own lines stay as they are and the error
  // text is dropped.
  if (!o) return;
  switch (o->kind) {
    case ObjectKind::Point: Put(lines, 1, "(" + Coordinates(o->p) + ")"); break;
    case ObjectKind::Segment:
      Put(lines, 1, Coordinates(o->p));
      Put(lines, 4, Coordinates(o->q));
      break;
    case ObjectKind::Line:
      Put(lines, 1, Coordinates(o->p));
      Put(lines, 4, Coordinates(o->q));
      break;
    case ObjectKind::Plane: {
      const TEbene& plane = *AsPlane(&object);
      Vec p;
      std::string ignored;
      // The plane's point as its texts give it, when they agree with its value.
      TPunkt scratch;
      scratch.Position = plane.Aufpunkt;
      scratch.Coords = plane.PlanePoint;
      std::optional<ExactObject> point = ReadObject(scratch, vars, ignored);
      if (point && point->approximate && !o->approximate) {
        // A plane made from other texts shows the foot of the perpendicular
        // from the origin; exact from the equation when that is the point.
        Vec foot = (o->d / Dot(o->q, o->q)) * o->q;
        const Vector3& shown = plane.PlanePoint;
        const double at[3] = {shown.x, shown.y, shown.z};
        bool same = true;
        // Relative tolerance per component of 1e-4·(1+|coordinate|), so the exact foot replaces
        // the point only when it matches what is shown.
        for (int i = 0; i < 3; ++i) same = same && std::fabs(foot[i].Value() - at[i]) <= 1e-4 * (1 + std::fabs(at[i]));
        if (same) point->p = foot;
      }
      if (point) Put(lines, 1, Coordinates(point->p));
      Vec n = o->q;
      Number d = o->d;
      // n and d are copies, so IntegerPlane works on them and not on the read object.
      IntegerPlane(n, d);
      Put(lines, 4, Coordinates(n));
      static const char* const axis[] = {"x1: ", "x2: ", "x3: "};
      for (int i = 0; i < 3; ++i)
        Put(lines, 7 + static_cast<std::size_t>(i),
            std::string(axis[i]) + (n[i].IsZero() ? "keiner" : (d / n[i]).Text()));
      // Inserting at the front shifts every line by three, so this must come after all the Put
      // calls above.
      lines.insert(lines.begin(), {"Koordinatengleichung:", PlaneEquation(n, d).text, ""});
      break;
    }
    case ObjectKind::Circle:
      Put(lines, 1, Coordinates(o->p));
      Put(lines, 4, Coordinates(Smallest(o->q)));
      Put(lines, 7, o->d.Text());
      break;
    case ObjectKind::Sphere:
      Put(lines, 1, "(" + Coordinates(o->p) + ")");
      Put(lines, 3, "Radius: " + o->d.Text());
      break;
    case ObjectKind::Locus: break;
  }
}

}  // namespace

std::vector<std::string> SchoolDescription(const Workspace& ws, const TObject& object) {
  return SchoolDescription(ws.vars(), object);
}

std::vector<std::string> SchoolDescription(const TVarsArray& vars, const TObject& object) {
  std::vector<std::string> lines;
  TVarsArray table = vars;  // a copy: describing creates no parameters
  try {
    DescribeObject(object, lines, table);
  } catch (const std::exception&) {
    return lines;
  }
  // ToSchool reads against the caller's table, not the copy DescribeObject was given.
  ToSchool(vars, object, lines);
  return lines;
}

std::optional<std::string> SchoolDistanceMessage(const Workspace& ws, const TObject& first, const TObject& second) {
  geo::Shape a = MeasurementShapeOf(&first), b = MeasurementShapeOf(&second);
  std::optional<std::string> own = geo::DistanceMessage(a, b);
  std::optional<float> value = geo::DistanceValue(a, b);
  // Only a sentence starting "Der Abstand ist " that is backed by a numeric value gets rewritten;
  // any other message, or none, is returned unchanged.
  if (!own || !value || own->rfind("Der Abstand ist ", 0) != 0) return own;
  Worked w = Explain(ws, Question::Distance, &first, &second);
  for (const Result& r : w.results) {
    if (r.name != "d" || r.value.size() != 1) continue;
    // The exact result must agree with the measured value within 1e-4·(1+|value|), and the negated
    // test also rejects NaN. Otherwise the program's own sentence wins.
    if (!(std::fabs(r.value[0] - *value) <= 1e-4 * (1 + std::fabs(*value)))) return own;
    if (r.exact.rfind("≈", 0) == 0) return "Der Abstand ist " + r.exact;
    // An exact form is followed by its three-decimal value, so 2.1213 adds "(≈ 2,121)".
    return "Der Abstand ist " + r.exact + " (≈ " + Three(r.value[0]) + ")";
  }
  return own;
}

std::optional<std::string> SchoolAngleMessage(const Workspace& ws, const TObject& first, const TObject& second) {
  geo::Shape a = MeasurementShapeOf(&first), b = MeasurementShapeOf(&second);
  std::optional<std::string> own = geo::AngleMessage(a, b);
  std::optional<float> value = geo::AngleValue(a, b);
  if (!own || !value || own->rfind("Der Winkel beträgt ", 0) != 0) return own;
  Worked w = Explain(ws, Question::Angle, &first, &second);
  for (const Result& r : w.results)
    if (r.name == "α" && r.exact.rfind("≈", 0) != 0 && std::fabs(r.value[0] - *value) < 1e-3)
      return "Der Winkel beträgt " + r.exact;
  return own;
}

const Describer* SchoolDescriber() {
  class School : public Describer {
   public:
    // As the program's describer, errors included, then in school notation.
    void Describe(const TObject& object, std::vector<std::string>& memo, TVarsArray& table) const override {
      DescribeObject(object, memo, table);
      ToSchool(table, object, memo);
    }
    std::optional<std::string> MeasurementSentence(const Workspace& ws, const TObject& first, const TObject& second,
                                                   bool angle) const override {
      return angle ? SchoolAngleMessage(ws, first, second) : SchoolDistanceMessage(ws, first, second);
    }
  };
  // A single function-local instance, so every call returns the same pointer, and it stays valid
  // while a workspace holds it.
  static const School school;
  return &school;
}

// Switching off installs PropertyDescriber in place of the school describer.
void UseSchoolNotation(Workspace& ws, bool on) { ws.SetDescriber(on ? SchoolDescriber() : PropertyDescriber()); }

}  // namespace geomira::solution
