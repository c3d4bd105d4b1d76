/*
 * Reads document objects into exact vectors and numbers and writes them in school notation.
 * ReadObject switches on the object's kind and reads each definition text through a Reader, which
 * resolves one-letter variables to the text of their current values. The exact value is kept only
 * where it agrees with the float the model computed; otherwise the decimal value is used and the
 * object is marked approximate. The Vec arithmetic and the formatting functions (PointFormula,
 * PlaneEquation, LineEquation, NumberInSum) work on those values, and IntegerPlane rescales a
 * plane to whole numbers before it is printed.
 */
#include "solution/exact_objects.h"

#include <cmath>

#include "expr/number_text.h"
#include "expr/variables.h"

namespace geomira::solution {

Vec operator+(const Vec& a, const Vec& b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2]}}; }
Vec operator-(const Vec& a, const Vec& b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }
Vec operator*(const Number& k, const Vec& a) { return {{k * a[0], k * a[1], k * a[2]}}; }
Number Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
Number Length(const Vec& a) { return exact::Sqrt(Dot(a, a)); }
bool IsZero(const Vec& a) { return a[0].IsZero() && a[1].IsZero() && a[2].IsZero(); }
bool IsExact(const Vec& a) { return a[0].IsExact() && a[1].IsExact() && a[2].IsExact(); }
Vec Smallest(const Vec& a) {
  std::vector<Number> s = exact::SmallestIntegerVector({a[0], a[1], a[2]});
  return {{s[0], s[1], s[2]}};
}
std::vector<double> Values(const Vec& a) { return {a[0].Value(), a[1].Value(), a[2].Value()}; }

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The approximate and budget flags build up over every Read call on the same Reader, so one Reader
// per object records whether any of its texts fell back. vars_ is held by reference, so a Reader
// must not outlive the variable array it was given.
class Reader {
 public:
  explicit Reader(const TVarsArray& vars) : vars_(vars) {}

  // The text's exact value where it agrees with the computed one.
  Number Read(const std::string& text, float computed) {
    // The callback resolves one letter at a time: FindVariable looks the letter up as a
    // one-character name, a negative index yields nullopt (unknown), and a known variable is
    // handed to the parser as the text of its current value.
    std::optional<Number> n = exact::Parse(text, [this](char letter) -> std::optional<std::string> {
      int i = FindVariable(std::string(1, letter), vars_);
      if (i < 0) return std::nullopt;
      return NumberText(vars_[static_cast<std::size_t>(i)].Value);
    });
    // A parsed value is kept when checking is off or when it agrees with the computed float; it
    // may still be inexact or have exhausted the work budget, and the flags record that. An
    // unparsable text and a disagreeing one both fall through to the decimal value.
    if (n && (!check_ || Agrees(n->Value(), computed))) {
      approximate = approximate || !n->IsExact();
      budget = budget || n->BudgetExceeded();
      return *n;
    }
    approximate = true;
    return Number::Approximate(computed);
  }

  Vec Read(const Texts3& texts, Vector3 computed) {
    return {{Read(texts[0], computed.x), Read(texts[1], computed.y), Read(texts[2], computed.z)}};
  }

  // Absolute near zero, relative for large values: computed 0 allows a difference of 1e-4,
  // computed 2 allows 3e-4, computed 1000 allows about 0.1.
  static bool Agrees(double exact, double computed) {
    return std::fabs(exact - computed) <= 1e-4 * (1 + std::fabs(computed));
  }

  bool approximate = false;
  bool budget = false;
  // Off for a circle's direction, whose computed value is a unit vector:
  // the direction is compared as a whole (SameDirection).
  bool check_ = true;

 private:
  const TVarsArray& vars_;
};

// A direction whose exact form points where the unit vector does.
bool SameDirection(const Vec& v, Vector3 unit) {
  // Compares directions only, so any positive multiple passes: v = (0, 3, 4) has l = 5 and gives
  // (0, 0.6, 0.8), which agrees with that unit vector, while (0, −3, −4) does not. A zero or
  // not-a-number length gives false.
  double l = std::sqrt(v[0].Value() * v[0].Value() + v[1].Value() * v[1].Value() + v[2].Value() * v[2].Value());
  if (!(l > 0)) return false;
  return Reader::Agrees(v[0].Value() / l, unit.x) && Reader::Agrees(v[1].Value() / l, unit.y) &&
         Reader::Agrees(v[2].Value() / l, unit.z);
}

Vec Approx(Vector3 v) {
  return {{Number::Approximate(v.x), Number::Approximate(v.y), Number::Approximate(v.z)}};
}

}  // namespace

std::optional<ExactObject> ReadObject(const TObject& object, const TVarsArray& vars, std::string& error) {
  const std::string name = object.Name.empty() ? std::string("Das Objekt") : "Das Objekt " + object.Name;
  // An invisible object has no value unless its Mark is kMarkKeptHidden.
  if (!object.Visible && object.Mark != kMarkKeptHidden) {
    error = name + " hat zurzeit keinen Wert (es ist bei diesem Parameterwert nicht definiert).";
    return std::nullopt;
  }
  ExactObject out;
  out.kind = object.Type();
  out.name = object.Name;
  Reader r(vars);
  bool finite = true;
  switch (object.Type()) {
    case ObjectKind::Point: {
      const auto& o = *AsPoint(&object);
      finite = Finite(o.Coords);
      out.p = r.Read(o.Position, o.Coords);
      break;
    }
    case ObjectKind::Segment: {
      const auto& o = *AsSegment(&object);
      finite = Finite(o.StartPoint) && Finite(o.EndPoint);
      out.p = r.Read(o.Punkt1, o.StartPoint);
      out.q = r.Read(o.Punkt2, o.EndPoint);
      break;
    }
    case ObjectKind::Line: {
      const auto& o = *AsLine(&object);
      finite = Finite(o.BasePoint) && Finite(o.DirVector);
      out.p = r.Read(o.Aufpunkt, o.BasePoint);
      out.q = r.Read(o.Richtung, o.DirVector);
      break;
    }
    case ObjectKind::Plane: {
      const auto& o = *AsPlane(&object);
      finite = Finite(o.NormalVector) && Finite(o.PlanePoint);
      out.q = r.Read(o.Normale, o.NormalVector);
      // The text Konstante is checked against −n·P, the constant c of n·x + c = 0, and negated
      // back, so that d = n·P as in n·x = d.
      float computed = o.NormalVector.x * o.PlanePoint.x + o.NormalVector.y * o.PlanePoint.y +
                       o.NormalVector.z * o.PlanePoint.z;
      out.d = -r.Read(o.Konstante, -computed);
      break;
    }
    case ObjectKind::Circle: {
      const auto& o = *AsCircle(&object);
      finite = Finite(o.Centre) && Finite(o.Axis) && std::isfinite(o.RadiusNumber);
      out.p = r.Read(o.Position, o.Centre);
      // The axis text is read with its own Reader with checking off, because Axis is a unit vector
      // and the text may be any multiple of it. If that read fell back or points elsewhere, the
      // decimal axis replaces it and the whole object counts as approximate.
      Reader directions(vars);
      directions.check_ = false;
      out.q = directions.Read(o.Direction, o.Axis);
      if (directions.approximate || !SameDirection(out.q, o.Axis)) {
        out.q = Approx(o.Axis);
        r.approximate = true;
      }
      r.budget = r.budget || directions.budget;
      out.d = r.Read(o.Radius, o.RadiusNumber);
      break;
    }
    case ObjectKind::Sphere: {
      const auto& o = *AsSphere(&object);
      finite = Finite(o.Centre) && std::isfinite(o.RadiusNumber);
      out.p = r.Read(o.Position, o.Centre);
      out.d = r.Read(o.Radius, o.RadiusNumber);
      break;
    }
    case ObjectKind::Locus:
      error = "Für eine Ortslinie gibt es keinen Lösungsweg.";
      return std::nullopt;
  }
  // The texts are read before this test, but nothing read is returned when a computed value is not
  // finite.
  if (!finite) {
    error = name + " hat zurzeit keinen Wert.";
    return std::nullopt;
  }
  out.approximate = r.approximate;
  out.budget = r.budget;
  return out;
}

// ---- school notation ---------------------------------------------------------

namespace {

bool IsSum(const std::string& text) {
  // A sum after its first character: a sign inside means parentheses are needed.
  return text.find(" + ", 1) != std::string::npos || text.find(" \u2212 ", 1) != std::string::npos ||
         text.find('+', 1) != std::string::npos || text.find('-', 1) != std::string::npos;
}

std::string Sub(int i, bool latex) {
  static const char* const text[] = {"x\u2081", "x\u2082", "x\u2083"};
  static const char* const tex[] = {"x_1", "x_2", "x_3"};
  return latex ? tex[i] : text[i];
}

}  // namespace

std::string NumberInSum(const Number& n, bool latex) {
  std::string t = latex ? n.Latex() : n.Text();
  // Exact negatives, inexact numbers and sums are put in parentheses, so that "−3" becomes "(−3)"
  // after a plus sign or a dot.
  bool negative = n.Sign() < 0 || !n.IsExact();
  if (negative || IsSum(t)) return latex ? "\\left(" + t + "\\right)" : "(" + t + ")";
  return t;
}

Formula PointFormula(const Vec& v) {
  Formula f;
  f.text = "(" + v[0].Text() + " | " + v[1].Text() + " | " + v[2].Text() + ")";
  f.latex = "\\begin{pmatrix}" + v[0].Latex() + "\\\\" + v[1].Latex() + "\\\\" + v[2].Latex() + "\\end{pmatrix}";
  return f;
}

// Zero coefficients are left out, a coefficient 1 is not written, and the sign of an exact
// negative is pulled in front. For n = (2, −1, 0), d = 3: "2x₁", then " − x₂", x₃ skipped, then "
// = 3". A zero normal gives "0 = d".
Formula PlaneEquation(const Vec& n, const Number& d) {
  Formula f;
  for (int i = 0; i < 3; ++i) {
    const Number& c = n[i];
    if (c.IsZero()) continue;
    bool first = f.text.empty();
    bool negative = c.Sign() < 0 && c.IsExact();
    Number a = negative ? -c : c;
    std::string t = a.Text(), l = a.Latex();
    std::string ct, cl;
    if (a.IsExact() && a == Number(1)) {
      ct = "";
      cl = "";
    } else if (a.IsRational()) {
      ct = t;
      cl = l;
    } else {
      ct = IsSum(t) || !a.IsExact() ? "(" + t + ")\u00B7" : t + "\u00B7";
      cl = IsSum(l) || !a.IsExact() ? "\\left(" + l + "\\right)\\cdot " : l + "\\cdot ";
    }
    if (first) {
      f.text += (negative ? "\u2212" : "") + ct + Sub(i, false);
      f.latex += (negative ? "-" : "") + cl + Sub(i, true);
    } else {
      f.text += (negative ? " \u2212 " : " + ") + ct + Sub(i, false);
      f.latex += (negative ? "-" : "+") + cl + Sub(i, true);
    }
  }
  if (f.text.empty()) {
    f.text = "0";
    f.latex = "0";
  }
  f.text += " = " + d.Text();
  f.latex += "&=" + d.Latex();
  return f;
}

Formula LineEquation(const Vec& p, const Vec& u, const std::string& parameter) {
  Formula a = PointFormula(p), b = PointFormula(u);
  return {"x\u20D7 = " + a.text + " + " + parameter + "\u00B7" + b.text,
          "\\vec{x}&=" + a.latex + "+" + parameter + "\\cdot " + b.latex};
}

void IntegerPlane(Vec& n, Number& d) {
  Number k = exact::IntegerScale({n[0], n[1], n[2], d});
  // The factor comes from exact::IntegerScale over all four numbers; where that gives 1, the
  // normal alone is scaled. The factor then takes the sign that makes the first nonzero component
  // positive: n = (−2, 1, 0), d = −3 becomes (2, −1, 0), 3.
  if (k == Number(1)) k = exact::IntegerScale({n[0], n[1], n[2]});
  // A leading minus is turned round, as books write 2x₁ − x₂ = 3 rather than −2x₁ + x₂ = −3.
  for (int i = 0; i < 3; ++i)
    if (!n[i].IsZero()) {
      if (n[i].Sign() < 0) k = -k;
      break;
    }
  n = k * n;
  d = k * d;
}

}  // namespace geomira::solution
