/*
 * Builds step-by-step worked solutions for the intersection, distance and angle of two objects and
 * for the forms of one object. Explain reads the objects exactly, rejects degenerate ones, lists
 * them as given, then dispatches on the question; Intersect, Distance, Angle and Forms each choose
 * a routine by the kinds involved. Every routine appends captioned steps, results, drawing helpers
 * and a position sentence to one Worked, so the step order is the call order. Each formula is
 * built twice, as display text and as LaTeX, through the small builders F, T, N, NS, NP and Join.
 */
#include "solution/explain.h"

#include <cmath>
#include <optional>
#include <utility>

#include "model/document.h"
#include "model/workspace.h"
#include "solution/exact_objects.h"

namespace geomira::solution {

namespace {

// Factor from radians, which std::acos returns, to degrees.
constexpr double kDegrees = 57.29577951308232;
const char kMinus[] = "\u2212";
const char kDot[] = "\u00B7";

// One line in both spellings.
Formula F(std::string text, std::string latex) { return {std::move(text), std::move(latex)}; }

// Concatenates the parts in order, text with text and LaTeX with LaTeX, so the two spellings stay
// in step.
Formula Join(const std::vector<Formula>& parts) {
  Formula f;
  for (const Formula& p : parts) {
    f.text += p.text;
    f.latex += p.latex;
  }
  return f;
}

Formula N(const Number& n) { return {n.Text(), n.Latex()}; }
Formula NS(const Number& n) { return {NumberInSum(n, false), NumberInSum(n, true)}; }
// A number as the base of a power: parentheses unless a whole number.
Formula NP(const Number& n) {
  // Whole nonnegative numbers stay bare; anything else is bracketed, so −2 squared reads (−2)² and
  // not −2².
  if (n.IsInteger() && n.Sign() >= 0) return N(n);
  return {"(" + n.Text() + ")", "\\left(" + n.Latex() + "\\right)"};
}
Formula T(const std::string& text, const std::string& latex) { return {text, latex}; }
Formula T(const std::string& both) { return {both, both}; }
// Eq carries the LaTeX alignment mark &= for the first equals sign of a row; Eq2 is a plain = for
// further equals signs in the same row, because a row has only one alignment point.
Formula Eq() { return {" = ", "&="}; }
Formula Eq2() { return {" = ", "="}; }

// The name as a subscripted letter in LaTeX ("S_1" for "S1").
std::string TexName(const std::string& name) {
  // Scans to the first digit. "S1" gives \text{S}_{1}; a name with no digit ("g") or one that
  // starts with a digit ("12") stays whole inside \text.
  std::size_t i = 0;
  while (i < name.size() && !(name[i] >= '0' && name[i] <= '9')) ++i;
  if (i == 0 || i == name.size()) return "\\text{" + name + "}";
  return "\\text{" + name.substr(0, i) + "}_{" + name.substr(i) + "}";
}

Result PointResult(const std::string& name, const Vec& v) {
  Formula f = PointFormula(v);
  // The display text puts the name straight before the coordinates; the value holds the decimal
  // coordinates.
  return {name, name + f.text, TexName(name) + f.latex, Values(v)};
}

Result NumberResult(const std::string& name, const Number& n) {
  return {name, n.Text(), n.Latex(), {n.Value()}};
}

void Add(Worked& w, std::string caption, std::vector<Formula> lines = {}) {
  // Steps appear in the order of the Add calls.
  w.steps.push_back({std::move(caption), std::move(lines)});
}

void SetPoint(double (&a)[3], const Vec& v) {
  // Helpers are drawn from decimals, so the exact values are converted here.
  for (int i = 0; i < 3; ++i) a[i] = v[i].Value();
}

Helper PointHelper(const std::string& label, const Vec& v) {
  Helper h;
  h.kind = Helper::Kind::Point;
  h.label = label;
  SetPoint(h.a, v);
  return h;
}

Helper SegmentHelper(const std::string& label, const Vec& a, const Vec& b) {
  Helper h;
  h.kind = Helper::Kind::Segment;
  h.label = label;
  SetPoint(h.a, a);
  SetPoint(h.b, b);
  return h;
}

// "g: x⃗ = …" or "E: 2x₁ + … = 6".
Formula Describe(const ExactObject& o) {
  // Works on copies: a plane is printed with whole-number coefficients and a circle's normal is
  // shortened, while the ExactObject itself is unchanged. A locus gives just its name and colon.
  Formula f;
  switch (o.kind) {
    case ObjectKind::Point: f = PointFormula(o.p); break;
    case ObjectKind::Segment: {
      Formula a = PointFormula(o.p), b = PointFormula(o.q);
      f = F("[" + a.text + "; " + b.text + "]", "\\left[" + a.latex + ";" + b.latex + "\\right]");
      break;
    }
    case ObjectKind::Line: f = LineEquation(o.p, o.q, "t"); break;
    case ObjectKind::Plane: {
      Vec n = o.q;
      Number d = o.d;
      IntegerPlane(n, d);
      f = PlaneEquation(n, d);
      break;
    }
    case ObjectKind::Sphere: {
      Formula c = PointFormula(o.p);
      f = F("M" + c.text + ", r = " + o.d.Text(), "M" + c.latex + ",\\quad r&=" + o.d.Latex());
      break;
    }
    case ObjectKind::Circle: {
      Formula c = PointFormula(o.p), n = PointFormula(Smallest(o.q));
      f = F("M" + c.text + ", n⃗ = " + n.text + ", r = " + o.d.Text(),
            "M" + c.latex + ",\\ \\vec{n}=" + n.latex + ",\\quad r&=" + o.d.Latex());
      break;
    }
    case ObjectKind::Locus: break;
  }
  return F(o.name + ": " + f.text, TexName(o.name) + ":\\ " + f.latex);
}

void Given(Worked& w, const std::vector<const ExactObject*>& objects) {
  // All objects share one "Gegeben" step; each then gets at most one note, the budget note taking
  // precedence over the approximate one.
  std::vector<Formula> lines;
  for (const ExactObject* o : objects) lines.push_back(Describe(*o));
  Add(w, "Gegeben:", lines);
  for (const ExactObject* o : objects) {
    if (o->budget)
      Add(w, "Die exakte Rechnung mit " + o->name + " wäre zu aufwendig; es wird mit Dezimalzahlen (≈) gerechnet.");
    else if (o->approximate)
      Add(w, o->name + " hat keine exakte Darstellung; es wird mit Dezimalzahlen (≈) gerechnet.");
  }
}

// Plane with whole-number coefficients, as the steps use it.
struct PlaneEq {
  Vec n;
  Number d;
};
PlaneEq IntPlane(const ExactObject& e) {
  // Whole-number form of the plane, which every step that writes or inserts into a plane equation
  // uses.
  PlaneEq p{e.q, e.d};
  IntegerPlane(p.n, p.d);
  return p;
}

// The direction of a line or a segment (end minus start).
Vec Direction(const ExactObject& o) { return o.kind == ObjectKind::Segment ? o.q - o.p : o.q; }

// Lines and segments are handled alike wherever their carrier line is enough.
bool IsLineLike(const ExactObject& o) { return o.kind == ObjectKind::Line || o.kind == ObjectKind::Segment; }

// The foot of the perpendicular from x onto the plane, and the signed parameter.
Vec FootOnPlane(const Vec& x, const PlaneEq& e) {
  // Choosing k so that n·(x + k·n) = d. Example: n = (0, 0, 1), d = 2, x = (1, 1, 5) gives k = −3
  // and the foot (1, 1, 2).
  Number k = (e.d - Dot(e.n, x)) / Dot(e.n, e.n);
  return x + k * e.n;
}

std::string Degrees(double alpha) {
  char buf[64];
  // Three decimals with a decimal comma, as German notation writes it: 48.1897 becomes "48,190".
  std::snprintf(buf, sizeof buf, "%.3f", alpha);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// The angle from its exact cosine: special values exactly, else ≈.
Result AngleResult(const Number& cosine) {
  // Decimal rounding can push the value just past ±1, where acos would give not-a-number, so it is
  // clamped first.
  double c = std::fmin(1.0, std::fmax(-1.0, cosine.Value()));
  double alpha = std::acos(c) * kDegrees;
  static const std::pair<Number, int> special[] = {
      {Number(1), 0}, {Number(0), 90}, {Number::Fraction(1, 2), 60}};
  // Only an exact cosine can be recognised as a special value: 1, 0, 1/2, √2/2 and √3/2 give 0°,
  // 90°, 60°, 45° and 30°; everything else is shown with ≈.
  if (cosine.IsExact()) {
    for (const auto& [value, degrees] : special)
      if (cosine == value) return {"α", std::to_string(degrees) + "°", std::to_string(degrees) + "^\\circ", {double(degrees)}};
    Number half2 = exact::Sqrt(Number(2)) / Number(2), half3 = exact::Sqrt(Number(3)) / Number(2);
    if (cosine == half2) return {"α", "45°", "45^\\circ", {45.0}};
    if (cosine == half3) return {"α", "30°", "30^\\circ", {30.0}};
  }
  return {"α", "≈ " + Degrees(alpha) + "°", "\\approx " + Degrees(alpha) + "^\\circ", {alpha}};
}

// ---- intersections ------------------------------------------------------------

// What a line (or segment) and a plane have in common.
struct LinePlaneMeet {
  // None for no common point, Point with the point in s, Inside when the line lies in the plane.
  enum class Type { None, Point, Inside } type = Type::None;
  Vec s;
};

LinePlaneMeet LinePlane(Worked& w, const ExactObject& g, const ExactObject& e) {
  // Inserting x = p + t·u into n·x = d gives b + a·t = d with a = n·u and b = n·p. Example: n =
  // (1, 1, 1), d = 6, p = (0, 0, 0), u = (1, 2, 3) gives a = 6, b = 0, t = 1 and S = (1, 2, 3).
  // Besides the steps, this sets the position and pushes S as a result and a helper.
  PlaneEq E = IntPlane(e);
  Vec p = g.p, u = Direction(g);
  bool segment = g.kind == ObjectKind::Segment;
  if (segment) Add(w, "Die Strecke liegt auf der Geraden durch ihre Endpunkte:", {LineEquation(p, u, "t")});
  std::vector<Formula> insert;
  Formula eq;
  for (int i = 0; i < 3; ++i) {
    // Zero coefficients of the normal are left out of the written equation.
    if (E.n[i].IsZero()) continue;
    Formula term = Join({NS(E.n[i]), T(kDot, "\\cdot "), T("(", "\\left("), N(p[i]), T(" + ", "+"), NS(u[i]),
                         T(kDot + std::string("t)"), "\\cdot t\\right)")});
    if (!eq.text.empty()) eq = Join({eq, T(" + ", "+")});
    eq = Join({eq, term});
  }
  Number a = Dot(E.n, u), b = Dot(E.n, p);
  insert.push_back(Join({eq, Eq(), N(E.d)}));
  insert.push_back(Join({N(b), T(" + ", "+"), NS(a), T(kDot + std::string("t"), "\\cdot t"), Eq(), N(E.d)}));
  Add(w, "Die Koordinaten der Geraden in die Ebenengleichung einsetzen:", insert);
  // With a = 0 the equation no longer holds t: b = d holds for every t (the line lies in the
  // plane), otherwise for none (parallel).
  if (a.IsZero()) {
    if (b == E.d) {
      Add(w, "Die Gleichung gilt für jedes t.");
      w.position = segment ? "Die Strecke liegt in der Ebene" : "Die Gerade liegt in der Ebene";
      return {LinePlaneMeet::Type::Inside, {}};
    }
    Add(w, "Die Gleichung " + b.Text() + " = " + E.d.Text() + " hat keine Lösung.");
    w.position = segment ? "Die Strecke ist parallel zur Ebene" : "Die Gerade ist parallel zur Ebene";
    return {};
  }
  Number t = (E.d - b) / a;
  Add(w, "Nach t auflösen:", {Join({T("t"), Eq(), N(t)})});
  Vec s = p + t * u;
  Formula pf = PointFormula(p), uf = PointFormula(u), sf = PointFormula(s);
  Add(w, "t in die Geradengleichung einsetzen:",
      {F("S = " + pf.text + " + " + NumberInSum(t, false) + kDot + uf.text + " = " + sf.text,
         "\\vec{s}&=" + pf.latex + "+" + NumberInSum(t, true) + "\\cdot " + uf.latex + "=" + sf.latex)});
  // A segment only has the points with 0 ≤ t ≤ 1, so a t outside that range means no common point
  // even though the carrier line meets the plane.
  if (segment && (t.Sign() < 0 || (t - Number(1)).Sign() > 0)) {
    Add(w, "t liegt nicht zwischen 0 und 1: der Schnittpunkt der Geraden liegt nicht auf der Strecke.");
    w.position = "Die Strecke schneidet die Ebene nicht";
    return {};
  }
  w.results.push_back(PointResult("S", s));
  w.helpers.push_back(PointHelper("S", s));
  return {LinePlaneMeet::Type::Point, s};
}

// The common line of two planes with the steps (point p, direction u); none
// for parallel or identical planes, whose position is then stated.
std::optional<std::pair<Vec, Vec>> CommonLine(Worked& w, const PlaneEq& A, const PlaneEq& B, const std::string& nameA,
                                              const std::string& nameB) {
  // The common line runs along n_A × n_B, which is perpendicular to both normals and therefore
  // lies in both planes; a zero product means parallel normals.
  Vec u = Cross(A.n, B.n);
  Formula na = PointFormula(A.n), nb = PointFormula(B.n), uf = PointFormula(u);
  Add(w, "Richtungsvektor der Schnittgeraden: das Kreuzprodukt der Normalenvektoren",
      {F("u⃗ = " + na.text + " × " + nb.text + " = " + uf.text,
         "\\vec{u}&=" + na.latex + "\\times" + nb.latex + "=" + uf.latex)});
  if (IsZero(u)) {
    // Parallel normals: identical when a point of the first lies in the second.
    Add(w, "Die Normalenvektoren sind Vielfache voneinander: die Ebenen sind parallel.");
    // The point (d_A / n_A·n_A)·n_A lies on A, since n_A times it gives d_A; inserting it into B
    // tells identical planes from parallel ones.
    Vec foot = (A.d / Dot(A.n, A.n)) * A.n;
    Number at = Dot(B.n, foot);
    Formula ff = PointFormula(foot);
    Add(w, "Punktprobe mit dem Punkt P" + ff.text + " von " + nameA + " in " + nameB + ":",
        {Join({N(at), T(at == B.d ? " = " : " ≠ ", at == B.d ? "&=" : "&\\neq"), N(B.d)})});
    w.position = at == B.d ? "Die Ebenen sind identisch" : "Die Ebenen sind parallel";
    return std::nullopt;
  }
  // The direction is replaced by its shortest whole-number multiple, and that step is shown only
  // when it changes something.
  Vec us = Smallest(u);
  if (!(us[0] == u[0] && us[1] == u[1] && us[2] == u[2])) {
    Formula sf = PointFormula(us);
    Add(w, "Gekürzt:", {F("u⃗ = " + sf.text, "\\vec{u}&=" + sf.latex)});
    u = us;
  }
  // One coordinate set to 0 (one where the direction does not vanish), the other two from the system.
  int zero = 2;
  // The coordinate set to 0 is the last one in which the direction does not vanish, so the line
  // really crosses that coordinate plane.
  for (int i = 2; i >= 0; --i)
    if (!u[i].IsZero()) {
      zero = i;
      break;
    }
  int i = (zero + 1) % 3, j = (zero + 2) % 3;
  if (i > j) std::swap(i, j);
  static const char* const sub[] = {"\u2081", "\u2082", "\u2083"};
  auto twoTerms = [&](const PlaneEq& p) {
    Vec n{};
    n[i] = p.n[i];
    n[j] = p.n[j];
    return PlaneEquation(n, p.d);
  };
  Add(w, std::string("Einen gemeinsamen Punkt bestimmen: x") + sub[zero] + " = 0 setzen und das Gleichungssystem lösen:",
      {twoTerms(A), twoTerms(B)});
  // This 2×2 determinant equals, up to sign, the component zero of the unshortened cross product,
  // which is not 0, so the system always has a solution. Cramer's rule then gives the two
  // coordinates. Example: x₁ + x₂ + x₃ = 3 and x₁ − x₂ = 0 give u = (1, 1, −2), zero = 2, det = −2
  // and P = (3/2, 3/2, 0).
  Number det = A.n[i] * B.n[j] - A.n[j] * B.n[i];
  Number xi = (A.d * B.n[j] - A.n[j] * B.d) / det;
  Number xj = (A.n[i] * B.d - A.d * B.n[i]) / det;
  Vec p{};
  p[i] = xi;
  p[j] = xj;
  Formula pf = PointFormula(p);
  Add(w, "Lösung:",
      {F(std::string("x") + sub[i] + " = " + xi.Text() + ", x" + sub[j] + " = " + xj.Text(),
         "x_" + std::to_string(i + 1) + "&=" + xi.Latex() + ",\\quad x_" + std::to_string(j + 1) + "=" + xj.Latex()),
       F("P = " + pf.text, "P&=" + pf.latex)});
  Formula line = LineEquation(p, u, "t");
  Add(w, "Schnittgerade in Parameterform:", {F("s: " + line.text, "s:\\ " + line.latex)});
  return std::pair{p, u};
}

void PlanePlane(Worked& w, const ExactObject& e1, const ExactObject& e2) {
  // CommonLine has already written the position for parallel or identical planes, so nothing more
  // is added then.
  std::optional<std::pair<Vec, Vec>> common = CommonLine(w, IntPlane(e1), IntPlane(e2), e1.name, e2.name);
  if (!common) return;
  const auto& [p, u] = *common;
  Formula line = LineEquation(p, u, "t");
  // The result's value is the decimal point of the line; the helper draws the line through a with
  // direction b.
  w.results.push_back({"s", "s: " + line.text, "s:\\ " + line.latex, Values(p)});
  Helper h;
  h.kind = Helper::Kind::Line;
  h.label = "s";
  SetPoint(h.a, p);
  SetPoint(h.b, u);
  w.helpers.push_back(h);
}

void LineLine(Worked& w, const ExactObject& g, const ExactObject& h) {
  // Solves p + r·u = q + s·v row by row: two rows give r and s, and the third row decides between
  // meeting and skew.
  Vec p = g.p, u = Direction(g), q = h.p, v = Direction(h);
  std::vector<Formula> system;
  static const char* const sub[] = {"\u2081", "\u2082", "\u2083"};
  for (int k = 0; k < 3; ++k)
    system.push_back(Join({N(p[k]), T(" + ", "+"), NS(u[k]), T(kDot + std::string("r"), "\\cdot r"), Eq(), N(q[k]),
                           T(" + ", "+"), NS(v[k]), T(kDot + std::string("s"), "\\cdot s")}));
  (void)sub;
  Vec c = Cross(u, v);
  // Parallel directions: the lines are identical exactly when q − p is parallel to u as well.
  if (IsZero(c)) {
    Add(w, "Die Richtungsvektoren sind Vielfache voneinander: die Geraden sind parallel oder identisch.");
    bool on = IsZero(Cross(q - p, u));
    Formula qf = PointFormula(q);
    Add(w, "Punktprobe: liegt der Aufpunkt " + qf.text + " von " + h.name + " auf " + g.name + "?",
        {F(on ? "ja" : "nein", on ? "\\text{ja}" : "\\text{nein}")});
    w.position = on ? "Die Geraden sind identisch" : "Die Geraden sind parallel";
    return;
  }
  Add(w, "Gleichsetzen der Geradengleichungen ergibt ein Gleichungssystem:", system);
  // Two rows whose 2×2 determinant does not vanish give r and s.
  int a = 0, b = 1;
  Number det;
  // The determinants of the row pairs are, up to sign, the components of u × v, which is not zero
  // here, so one of the three pairs always has a nonzero determinant.
  for (auto [x, y] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
    det = u[x] * (-v[y]) - u[y] * (-v[x]);
    if (!det.IsZero()) {
      a = x;
      b = y;
      break;
    }
  }
  // The three indices sum to 3, so this is the row left out: pair (0, 2) leaves 1.
  int third = 3 - a - b;
  Number ra = q[a] - p[a], rb = q[b] - p[b];
  // Cramer's rule for r·u[a] − s·v[a] = q[a] − p[a] and the same in row b. Example: p = 0, u = (1,
  // 0, 0), q = (1, 1, 0), v = (0, 1, 0): det = −1, r = 1, s = −1, and the third row gives 0 = 0,
  // so S = (1, 0, 0).
  Number r = (ra * (-v[b]) - rb * (-v[a])) / det;
  Number s = (u[a] * rb - u[b] * ra) / det;
  Add(w, "Aus der " + std::to_string(a + 1) + ". und " + std::to_string(b + 1) + ". Gleichung:",
      {Join({T("r"), Eq(), N(r)}), Join({T("s"), Eq(), N(s)})});
  Number left = p[third] + r * u[third], right = q[third] + s * v[third];
  bool ok = left == right;
  Add(w, "Probe in der " + std::to_string(third + 1) + ". Gleichung:",
      {Join({N(left), T(ok ? " = " : " ≠ ", ok ? "&=" : "&\\neq"), N(right)})});
  if (!ok) {
    Add(w, "Die Gleichung ist nicht erfüllt, und die Richtungsvektoren sind keine Vielfachen voneinander.");
    w.position = "Die Geraden sind windschief";
    return;
  }
  Vec sp = p + r * u;
  Formula sf = PointFormula(sp);
  Add(w, "r in die Gleichung von " + g.name + " einsetzen:", {F("S = " + sf.text, "S&=" + sf.latex)});
  // Each segment's own parameter (r for g, s for h) must lie in [0, 1].
  bool outside = (g.kind == ObjectKind::Segment && (r.Sign() < 0 || (r - Number(1)).Sign() > 0)) ||
                 (h.kind == ObjectKind::Segment && (s.Sign() < 0 || (s - Number(1)).Sign() > 0));
  if (outside) {
    Add(w, "Der Parameter einer Strecke liegt nicht zwischen 0 und 1: der Punkt liegt nicht auf der Strecke.");
    w.position = "Die Strecke trifft die andere Linie nicht";
    return;
  }
  w.results.push_back(PointResult("S", sp));
  w.helpers.push_back(PointHelper("S", sp));
}

// Sphere (centre c, radius r) with a plane: distance of the centre, then Pythagoras.
void SpherePlaneCut(Worked& w, const Vec& c, const Number& r, const PlaneEq& E, const std::string& sphereName,
                    const std::string& planeName) {
  // Compares the centre's distance from the plane with the radius by the sign of their difference.
  // Example: centre (0, 0, 0), r = 5 and plane x₃ = 3 give d = 3, M′ = (0, 0, 3) and ρ = √(25 − 9)
  // = 4.
  Number len = Length(E.n);
  Number dist = Abs(Dot(E.n, c) - E.d) / len;
  Formula cf = PointFormula(c);
  Add(w, "Abstand des Mittelpunkts von " + planeName + " (Hessesche Normalenform):",
      {Join({T("d"), Eq(), T("|"), N(Dot(E.n, c)), T(" " + std::string(kMinus) + " ", "-"), NS(E.d),
             T("| / ", "|/"), N(len), Eq2(), N(dist)})});
  Vec foot = FootOnPlane(c, E);
  int cmp = (dist - r).Sign();
  if (cmp > 0) {
    Add(w, "d > r: die Ebene hat keinen Punkt mit der Kugel gemeinsam.");
    w.position = "Die Ebene schneidet die Kugel nicht";
    return;
  }
  Formula ff = PointFormula(foot);
  if (cmp == 0) {
    Add(w, "d = r: der Lotfußpunkt des Mittelpunkts ist der Berührpunkt.", {F("B = " + ff.text, "B&=" + ff.latex)});
    w.position = "Die Ebene berührt die Kugel im Punkt B" + ff.text;
    w.results.push_back(PointResult("B", foot));
    w.helpers.push_back(PointHelper("B", foot));
    return;
  }
  Number rho = exact::Sqrt(r * r - dist * dist);
  Add(w, "Mittelpunkt des Schnittkreises: der Lotfußpunkt des Kugelmittelpunkts auf der Ebene",
      {F("M' = " + ff.text, "M'&=" + ff.latex)});
  Add(w, "Radius des Schnittkreises nach Pythagoras:",
      {Join({T("ρ = √(r² − d²) = √(", "\\rho&=\\sqrt{r^2-d^2}=\\sqrt{"), NP(r), T("² − ", "^2-"), NP(dist),
             T("²)", "^2}"), Eq2(), N(rho)})});
  (void)sphereName;
  // The cut circle is drawn with the plane's normal as its axis, together with the perpendicular
  // from the centre to the foot.
  w.results.push_back(PointResult("M'", foot));
  w.results.push_back(NumberResult("ρ", rho));
  Helper h;
  h.kind = Helper::Kind::Circle;
  h.label = "k";
  SetPoint(h.a, foot);
  SetPoint(h.b, E.n);
  h.r = rho.Value();
  w.helpers.push_back(h);
  w.helpers.push_back(SegmentHelper("d", c, foot));
}

// The sentences of a line meeting a sphere, and of the other questions that
// come down to it (a circle cut by a line in its plane).
struct SphereWords {
  // The defaults speak of a line and a sphere; the circle routines pass their own sentences in
  // this field order: insert, miss, touch, then carrierStated.
  const char* insert = "Die Gerade in die Kugelgleichung (x⃗ − m⃗)² = r² einsetzen:";
  const char* miss = "Die Gerade verfehlt die Kugel";
  const char* touch = "Die Gerade berührt die Kugel im Punkt B";
  bool carrierStated = false;  // a segment's line was written down already
};

void SphereLine(Worked& w, const ExactObject& k, const ExactObject& g, const SphereWords& words = {}) {
  // Inserting x = p + t·u into (x − m)² = r² gives a·t² + b·t + c = 0. Degenerate rejects zero
  // directions and CommonLine never returns one, so a = u·u is positive here. Example: m = 0, r =
  // 5, p = 0, u = (1, 0, 0) give a = 1, b = 0, c = −25, D = 100 and t = ±5.
  Vec p = g.p, u = Direction(g), m = k.p;
  Vec pm = p - m;
  Number a = Dot(u, u), b = Number(2) * Dot(u, pm), c = Dot(pm, pm) - k.d * k.d;
  const bool segment = g.kind == ObjectKind::Segment;
  if (segment && !words.carrierStated)
    Add(w, "Die Strecke liegt auf der Geraden durch ihre Endpunkte:", {LineEquation(p, u, "t")});
  // A segment keeps the points with 0 ≤ t ≤ 1.
  auto outside = [segment](const Number& t) { return segment && (t.Sign() < 0 || (t - Number(1)).Sign() > 0); };
  Add(w, words.insert,
      {Join({T("("), N(a), T(")t² + (", ")t^2+\\left("), N(b), T(")t + (", "\\right)t+\\left("), N(c),
             T(") = 0", "\\right)&=0")})});
  Number disc = b * b - Number(4) * a * c;
  Add(w, "Diskriminante:", {Join({T("D = b² − 4ac", "D&=b^2-4ac"), Eq2(), N(disc)})});
  if (disc.Sign() < 0) {
    Add(w, "D < 0: keine Lösung.");
    w.position = words.miss;
    return;
  }
  if (disc.IsZero()) {
    Number t = -b / (Number(2) * a);
    Vec s = p + t * u;
    Formula sf = PointFormula(s);
    Add(w, "D = 0: genau eine Lösung.", {Join({T("t"), Eq(), N(t)}), F("B = " + sf.text, "B&=" + sf.latex)});
    if (outside(t)) {
      Add(w, "t liegt nicht zwischen 0 und 1: der Punkt liegt nicht auf der Strecke.");
      w.position = "Die Strecke trifft die Kugel nicht";
      return;
    }
    w.position = words.touch + sf.text;
    w.results.push_back(PointResult("B", s));
    w.helpers.push_back(PointHelper("B", s));
    return;
  }
  Number root = exact::Sqrt(disc);
  Number t1 = (-b - root) / (Number(2) * a), t2 = (-b + root) / (Number(2) * a);
  Vec s1 = p + t1 * u, s2 = p + t2 * u;
  Formula f1 = PointFormula(s1), f2 = PointFormula(s2);
  Add(w, "D > 0: zwei Lösungen t = (−b ± √D)/(2a):",
      {Join({T("t₁", "t_1"), Eq(), N(t1)}), Join({T("t₂", "t_2"), Eq(), N(t2)})});
  Add(w, "In die Geradengleichung einsetzen:", {F("S₁ = " + f1.text, "S_1&=" + f1.latex),
                                                F("S₂ = " + f2.text, "S_2&=" + f2.latex)});
  // If one of the two parameters lies outside [0, 1], at most one point is kept and it is named S;
  // if both do, none is kept and the segment misses.
  if (outside(t1) || outside(t2)) {
    // The points outside the segment drop out; one left is named S.
    Add(w, "Nur Punkte mit 0 ≤ t ≤ 1 liegen auf der Strecke.");
    std::vector<Vec> kept;
    for (const auto& [t, s] : {std::pair{t1, s1}, std::pair{t2, s2}})
      if (!outside(t)) kept.push_back(s);
    if (kept.empty()) w.position = "Die Strecke trifft die Kugel nicht";
    for (const Vec& s : kept) {
      w.results.push_back(PointResult("S", s));
      w.helpers.push_back(PointHelper("S", s));
    }
    return;
  }
  w.results.push_back(PointResult("S1", s1));
  w.results.push_back(PointResult("S2", s2));
  w.helpers.push_back(PointHelper("S1", s1));
  w.helpers.push_back(PointHelper("S2", s2));
}

// ---- circles ----------------------------------------------------------------------

// The plane a circle lies in, with whole-number coefficients.
PlaneEq CirclePlane(const ExactObject& k) {
  // The circle's normal and its centre give n·x = n·M, which is then brought to whole numbers.
  PlaneEq E{Smallest(k.q), Number(0)};
  E.d = Dot(E.n, k.p);
  IntegerPlane(E.n, E.d);
  return E;
}

// The sphere around the circle's centre with its radius: within the circle's
// plane its points are the circle's.
ExactObject SphereOf(const ExactObject& k) {
  // The copy keeps the centre p and the radius d that SphereLine reads; within the circle's plane,
  // the points of this sphere are exactly the circle's.
  ExactObject sphere = k;
  sphere.kind = ObjectKind::Sphere;
  return sphere;
}

ExactObject PlaneObject(const PlaneEq& E, const std::string& name) {
  ExactObject plane;
  plane.kind = ObjectKind::Plane;
  plane.name = name;
  plane.q = E.n;
  plane.d = E.d;
  return plane;
}

void StateCirclePlane(Worked& w, const ExactObject& k, const PlaneEq& K) {
  Add(w, "Der Kreis " + k.name + " liegt in der Ebene:", {PlaneEquation(K.n, K.d)});
  Add(w, "Ein Punkt dieser Ebene liegt auf dem Kreis, wenn er von M den Abstand r hat.");
}

void CircleWithPlane(Worked& w, const ExactObject& k, const ExactObject& e) {
  PlaneEq K = CirclePlane(k);
  StateCirclePlane(w, k, K);
  // CommonLine's position sentence for identical or parallel planes is turned into one about the
  // circle.
  std::optional<std::pair<Vec, Vec>> common = CommonLine(w, K, IntPlane(e), "der Kreisebene", e.name);
  if (!common) {
    w.position = w.position == "Die Ebenen sind identisch" ? "Der Kreis liegt in der Ebene"
                                                            : "Die Ebene schneidet den Kreis nicht";
    return;
  }
  ExactObject s;
  s.kind = ObjectKind::Line;
  s.name = "s";
  s.p = common->first;
  s.q = common->second;
  // The common line lies in the circle's plane, so its points on the circle are its points on the
  // circle's sphere.
  SphereLine(w, SphereOf(k), s,
             {"Die Punkte von s auf dem Kreis: s in (x⃗ − m⃗)² = r² einsetzen:", "Die Ebene schneidet den Kreis nicht",
              "Die Ebene berührt den Kreis im Punkt B"});
}

void CircleWithLine(Worked& w, const ExactObject& k, const ExactObject& g) {
  PlaneEq K = CirclePlane(k);
  StateCirclePlane(w, k, K);
  const bool segment = g.kind == ObjectKind::Segment;
  const std::string miss = segment ? "Die Strecke schneidet den Kreis nicht" : "Die Gerade schneidet den Kreis nicht";
  // LinePlane is used for its steps only: its results, helpers and position concern the plane, not
  // the circle, so they are cleared while the steps stay.
  LinePlaneMeet meet = LinePlane(w, g, PlaneObject(K, "der Kreisebene"));
  w.results.clear();
  w.helpers.clear();
  w.position.clear();
  switch (meet.type) {
    case LinePlaneMeet::Type::None:
      Add(w, std::string(segment ? "Die Strecke" : "Die Gerade") + " trifft die Ebene des Kreises nicht.");
      w.position = miss;
      return;
    case LinePlaneMeet::Type::Inside:
      Add(w, std::string(segment ? "Die Strecke" : "Die Gerade") + " liegt in der Ebene des Kreises.");
      // carrierStated is true because LinePlane has already written a segment's carrier line.
      SphereLine(w, SphereOf(k), g,
                 {"Ihre Punkte auf dem Kreis: in (x⃗ − m⃗)² = r² einsetzen:", miss.c_str(),
                  segment ? "Die Strecke berührt den Kreis im Punkt B" : "Die Gerade berührt den Kreis im Punkt B",
                  true});
      return;
    case LinePlaneMeet::Type::Point: break;
  }
  const Vec& s = meet.s;
  Number e = Length(s - k.p);
  // A single point of the plane lies on the circle exactly when its distance from the centre
  // equals the radius.
  bool on = e == k.d;
  Formula v = PointFormula(s - k.p);
  Add(w, "Abstand des Punktes S vom Mittelpunkt:",
      {Join({T("|S − M| = |" + v.text + "|", "\\left|S-M\\right|&=\\left|" + v.latex + "\\right|"), Eq2(), N(e),
             T(on ? " = r" : " ≠ r", on ? "=r" : "\\neq r")})});
  if (!on) {
    Add(w, "S liegt nicht auf dem Kreis.");
    w.position = miss;
    return;
  }
  w.results.push_back(PointResult("S", s));
  w.helpers.push_back(PointHelper("S", s));
}

// ---- a point on an object ---------------------------------------------------------

// Whether the point lies on the object: its coordinates inserted into the
// object's equation. The point itself is the common part where it does.
void PointOn(Worked& w, const ExactObject& x, const ExactObject& o) {
  // Inserts the point into the object's equation; the point becomes the result and helper only
  // where the test holds.
  const Vec& P = x.p;
  Formula pf = PointFormula(P);
  bool on = false;
  switch (o.kind) {
    case ObjectKind::Segment:
    case ObjectKind::Line: {
      const bool segment = o.kind == ObjectKind::Segment;
      Vec p = o.p, u = Direction(o);
      if (segment) Add(w, "Die Strecke liegt auf der Geraden durch ihre Endpunkte:", {LineEquation(p, u, "t")});
      std::vector<Formula> rows, solved;
      std::optional<Number> t;
      bool fits = true;
      for (int i = 0; i < 3; ++i) {
        rows.push_back(Join({N(P[i]), Eq(), N(p[i]), T(" + ", "+"), NS(u[i]), T(kDot + std::string("t"), "\\cdot t")}));
        // Where the direction has a zero component, that row holds no t and must match directly;
        // every other row gives its own t, and all of these must agree. Example: P = (2, 3, 4), p
        // = (0, 1, 2), u = (1, 1, 1) gives t = 2 in each row.
        if (u[i].IsZero()) {
          bool holds = P[i] == p[i];
          fits = fits && holds;
          solved.push_back(Join({N(P[i]), T(holds ? " = " : " ≠ ", holds ? "&=" : "&\\neq "), N(p[i])}));
          continue;
        }
        Number ti = (P[i] - p[i]) / u[i];
        solved.push_back(Join({T("t"), Eq(), N(ti)}));
        if (!t)
          t = ti;
        else if (!(ti == *t))
          fits = false;
      }
      Add(w, "Den Punkt in die Geradengleichung einsetzen:", rows);
      Add(w, "Jede Zeile nach t auflösen:", solved);
      if (!fits) {
        Add(w, "Es gibt kein t, das alle drei Gleichungen erfüllt.");
      } else if (segment && t && (t->Sign() < 0 || (*t - Number(1)).Sign() > 0)) {
        Add(w, "t = " + t->Text() + " liegt nicht zwischen 0 und 1: der Punkt liegt auf der Geraden, aber nicht auf der "
               "Strecke.");
        fits = false;
      } else {
        Add(w, "Alle drei Gleichungen ergeben dasselbe t = " + (t ? t->Text() : std::string("0")) + ".");
      }
      on = fits;
      if (segment)
        w.position = on ? "Der Punkt liegt auf der Strecke" : "Der Punkt liegt nicht auf der Strecke";
      else
        w.position = on ? "Der Punkt liegt auf der Geraden" : "Der Punkt liegt nicht auf der Geraden";
      break;
    }
    case ObjectKind::Plane: {
      PlaneEq E = IntPlane(o);
      Formula eq;
      for (int i = 0; i < 3; ++i) {
        if (E.n[i].IsZero()) continue;
        if (!eq.text.empty()) eq = Join({eq, T(" + ", "+")});
        eq = Join({eq, NS(E.n[i]), T(kDot, "\\cdot "), NP(P[i])});
      }
      Number v = Dot(E.n, P);
      on = v == E.d;
      Add(w, "Den Punkt in die Ebenengleichung einsetzen:",
          {Join({eq, Eq(), N(E.d)}), Join({N(v), T(on ? " = " : " ≠ ", on ? "&=" : "&\\neq "), N(E.d)})});
      w.position = on ? "Der Punkt liegt in der Ebene" : "Der Punkt liegt nicht in der Ebene";
      break;
    }
    case ObjectKind::Circle: {
      PlaneEq K = CirclePlane(o);
      Number v = Dot(K.n, P);
      bool inPlane = v == K.d;
      Add(w, "Der Kreis liegt in der Ebene " + PlaneEquation(K.n, K.d).text + "; den Punkt einsetzen:",
          {Join({N(v), T(inPlane ? " = " : " ≠ ", inPlane ? "&=" : "&\\neq "), N(K.d)})});
      // A point off the circle's plane cannot lie on the circle, so the distance from the centre
      // is only computed inside the plane.
      if (inPlane) {
        Number e = Length(P - o.p);
        on = e == o.d;
        Add(w, "Abstand vom Mittelpunkt:",
            {Join({T("|" + x.name + " − M|", "\\left|" + TexName(x.name) + "-M\\right|"), Eq(), N(e),
                   T(on ? " = r" : " ≠ r", on ? "=r" : "\\neq r")})});
      }
      w.position = on ? "Der Punkt liegt auf dem Kreis" : "Der Punkt liegt nicht auf dem Kreis";
      break;
    }
    case ObjectKind::Sphere: {
      Vec v = P - o.p;
      Number left = Dot(v, v), r2 = o.d * o.d;
      int cmp = (left - r2).Sign();
      Add(w, "Den Punkt in die Kugelgleichung (x⃗ − m⃗)² = r² einsetzen:",
          {Join({T("(" + x.name + " − M)²", "\\left(" + TexName(x.name) + "-M\\right)^2"), Eq(), N(left),
                 T(cmp < 0 ? " < " : cmp == 0 ? " = " : " > ", cmp < 0 ? "<" : cmp == 0 ? "=" : ">"), N(r2)})});
      // The program's common part of a point and a sphere: the point strictly inside.
      on = cmp < 0;
      w.position = cmp < 0 ? "Der Punkt liegt in der Kugel"
                   : cmp == 0 ? "Der Punkt liegt auf der Kugel"
                              : "Der Punkt liegt außerhalb der Kugel";
      break;
    }
    case ObjectKind::Point:
    case ObjectKind::Locus: break;
  }
  if (on) {
    w.results.push_back(PointResult(x.name, P));
    w.helpers.push_back(PointHelper(x.name, P));
  }
}

void SphereSphere(Worked& w, const ExactObject& k1, const ExactObject& k2) {
  // Order of the cases: the same centre first, then too far apart, then one sphere inside the
  // other, and only then the common circle.
  Vec d = k2.p - k1.p;
  Number e = Length(d);
  Add(w, "Abstand der Mittelpunkte:", {Join({T("e = |M₂ − M₁|", "e&=\\left|M_2-M_1\\right|"), Eq2(), N(e)})});
  Number sum = k1.d + k2.d, diff = Abs(k1.d - k2.d);
  if (IsZero(d)) {
    w.position = k1.d == k2.d ? "Die Kugeln sind identisch" : "Die Kugeln haben denselben Mittelpunkt und keinen gemeinsamen Punkt";
    Add(w, "Die Mittelpunkte fallen zusammen.");
    return;
  }
  // out and in are the signs of e − (r₁ + r₂) and e − |r₁ − r₂|; a zero sign is a tangency, which
  // the cut below then reports as a touching point.
  int out = (e - sum).Sign(), in = (e - diff).Sign();
  if (out > 0) {
    Add(w, "e > r₁ + r₂: die Kugeln liegen außerhalb voneinander.");
    w.position = "Die Kugeln schneiden sich nicht";
    return;
  }
  if (in < 0) {
    Add(w, "e < |r₁ − r₂|: eine Kugel liegt in der anderen.");
    w.position = "Eine Kugel liegt in der anderen";
    return;
  }
  // Subtracting the two sphere equations leaves the plane of the common circle.
  PlaneEq E{Number(2) * d, Dot(k2.p, k2.p) - Dot(k1.p, k1.p) - k2.d * k2.d + k1.d * k1.d};
  IntegerPlane(E.n, E.d);
  Add(w, "Die Differenz der Kugelgleichungen ist die Ebene des Schnittkreises:", {PlaneEquation(E.n, E.d)});
  SpherePlaneCut(w, k1.p, k1.d, E, k1.name, "der Ebene");
  // The tangent cases replace the position written by SpherePlaneCut.
  if (out == 0) w.position = "Die Kugeln berühren sich von außen";
  if (in == 0) w.position = "Die Kugeln berühren sich von innen";
}

// ---- distances ------------------------------------------------------------------

void PointPlaneDistance(Worked& w, const Vec& x, const std::string& what, const PlaneEq& E, bool result = true) {
  // With result false only the steps are written, for callers that report the distance themselves.
  Number len = Length(E.n);
  Formula left = PlaneEquation(E.n, Number(0));
  // PlaneEquation with d = 0 ends in " = 0" and "&=0"; these cuts remove exactly those suffixes,
  // leaving the bare left side.
  left.text.resize(left.text.size() - 4);   // without " = 0"
  left.latex.resize(left.latex.size() - 3);  // without "&=0"
  Add(w, "Hessesche Normalenform: die Koordinatengleichung durch die Länge des Normalenvektors teilen",
      {Join({T("|n⃗| = ", "\\left|\\vec{n}\\right|&="), N(len)}),
       Join({T("(", "\\frac{"), left, T(" " + std::string(kMinus) + " ", "-"), NS(E.d), T(") / ", "}{"), N(len),
             T(" = 0", "}&=0")})});
  Number v = Dot(E.n, x) - E.d;
  Number dist = Abs(v) / len;
  Formula xf = PointFormula(x);
  Add(w, "Die Koordinaten von " + what + xf.text + " einsetzen, Betrag nehmen:",
      {Join({T("d = |"), N(v), T("| / ", "|/"), N(len), Eq2(), N(dist)})});
  Vec foot = FootOnPlane(x, E);
  if (result) {
    w.results.push_back(NumberResult("d", dist));
    Formula ff = PointFormula(foot);
    Add(w, "Lotfußpunkt:", {F("F = " + ff.text, "F&=" + ff.latex)});
    w.helpers.push_back(PointHelper("F", foot));
    w.helpers.push_back(SegmentHelper("d", x, foot));
  }
}

Number PointLineDistance(Worked& w, const Vec& x, const Vec& p, const Vec& u, const std::string& lineName) {
  // The foot satisfies (x − p − t·u)·u = 0. Example: x = (0, 2, 0), p = 0, u = (1, 0, 0) give t =
  // 0, F = 0 and d = 2.
  Number t = Dot(x - p, u) / Dot(u, u);
  Vec foot = p + t * u;
  Add(w, "Lotfußpunkt F auf " + lineName + ": (F − P)·u⃗ = 0 nach t auflösen:",
      {Join({T("t"), Eq(), N(t)}), Join({T("F"), Eq(), PointFormula(foot)})});
  Number dist = Length(x - foot);
  Formula v = PointFormula(x - foot);
  Add(w, "Abstand ist die Länge von F − P:", {Join({T("d = |" + v.text + "|", "d&=\\left|" + v.latex + "\\right|"), Eq2(), N(dist)})});
  w.helpers.push_back(PointHelper("F", foot));
  w.helpers.push_back(SegmentHelper("d", x, foot));
  return dist;
}

// The point of the segment nearest to x: the foot on its line where that
// lies between the ends, else the nearer end.
Vec NearestOnSegment(Worked& w, const Vec& x, const ExactObject& s, const std::string& xName) {
  Vec u = s.q - s.p;
  // The same foot parameter as for a line, then clamped to the segment: below 0 gives the start,
  // above 1 the end.
  Number t = Dot(x - s.p, u) / Dot(u, u);
  Formula uf = PointFormula(u);
  Add(w, "Lotfußpunkt von " + xName + " auf der Geraden durch die Endpunkte von " + s.name + ": t = (" + xName +
             " − A)·u⃗ / (u⃗·u⃗) mit dem Anfangspunkt A und u⃗ = " + uf.text + ":",
      {Join({T("t"), Eq(), N(t)})});
  if (t.Sign() < 0) {
    Add(w, "t < 0: der nächste Punkt der Strecke ist ihr Anfangspunkt:", {Join({T("F"), Eq(), PointFormula(s.p)})});
    return s.p;
  }
  if ((t - Number(1)).Sign() > 0) {
    Add(w, "t > 1: der nächste Punkt der Strecke ist ihr Endpunkt:", {Join({T("F"), Eq(), PointFormula(s.q)})});
    return s.q;
  }
  Vec foot = s.p + t * u;
  Add(w, "0 ≤ t ≤ 1: der Lotfußpunkt liegt auf der Strecke:", {Join({T("F"), Eq(), PointFormula(foot)})});
  return foot;
}

Number PointSegmentDistance(Worked& w, const Vec& x, const ExactObject& s, const std::string& xName) {
  Vec foot = NearestOnSegment(w, x, s, xName);
  Number dist = Length(x - foot);
  Formula v = PointFormula(x - foot);
  Add(w, "Abstand ist die Länge von " + xName + " − F:",
      {Join({T("d = |" + v.text + "|", "d&=\\left|" + v.latex + "\\right|"), Eq2(), N(dist)})});
  w.helpers.push_back(PointHelper("F", foot));
  w.helpers.push_back(SegmentHelper("d", x, foot));
  return dist;
}

// The least of the numbers, with the step that picks it.
Number Least(Worked& w, const std::vector<std::pair<std::string, Number>>& candidates) {
  // The comparison is strict, so on ties the first candidate wins. candidates must not be empty.
  std::size_t best = 0;
  for (std::size_t i = 1; i < candidates.size(); ++i)
    if ((candidates[i].second - candidates[best].second).Sign() < 0) best = i;
  std::vector<Formula> lines;
  for (const auto& [name, value] : candidates) lines.push_back(Join({T(name), Eq(), N(value)}));
  Add(w, "Der Abstand ist der kleinste dieser Abstände:", lines);
  return candidates[best].second;
}

// A segment's distance from a line (or, with `other` a segment, from a
// segment): the common perpendicular where its feet lie on both, else the
// least distance of an end from the other object.
Number SegmentDistance(Worked& w, const ExactObject& s, const ExactObject& other) {
  // Minimising |a₁ + t₁·d₁ − a₂ − t₂·d₂|² gives two linear equations in t₁ and t₂. Their
  // determinant aa·cc − bb² equals |d₁ × d₂|², which is positive when the directions are not
  // parallel. The common perpendicular is used when its foot parameters lie in [0, 1] on each
  // segment; otherwise the least distance of an end point from the other object is taken.
  const bool both = other.kind == ObjectKind::Segment;
  Vec a1 = s.p, d1 = s.q - s.p, a2 = other.p, d2 = Direction(other);
  Vec c = Cross(d1, d2);
  if (!IsZero(c)) {
    // The feet of the common perpendicular of the carriers, as parameters.
    Vec r = a1 - a2;
    Number aa = Dot(d1, d1), bb = Dot(d1, d2), cc = Dot(d2, d2), dd = Dot(d1, r), ee = Dot(d2, r);
    Number den = aa * cc - bb * bb;
    Number t1 = (bb * ee - cc * dd) / den, t2 = (aa * ee - bb * dd) / den;
    Add(w, "Fußpunkte des gemeinsamen Lotes der Trägergeraden (Parameter λ auf " + s.name + ", μ auf " + other.name +
               "):",
        {Join({T("λ", "\\lambda"), Eq(), N(t1)}), Join({T("μ", "\\mu"), Eq(), N(t2)})});
    auto within = [](const Number& t) { return t.Sign() >= 0 && (t - Number(1)).Sign() <= 0; };
    if (within(t1) && (!both || within(t2))) {
      Vec ns = Smallest(c);
      Number dist = Abs(Dot(a2 - a1, ns)) / Length(ns);
      Formula nf = PointFormula(ns);
      Add(w, both ? "Beide Fußpunkte liegen auf den Strecken: d = |(Q − P)·n⃗| / |n⃗| mit n⃗ = u⃗ × v⃗:"
                  : "Der Fußpunkt liegt auf der Strecke: d = |(Q − P)·n⃗| / |n⃗| mit n⃗ = u⃗ × v⃗:",
          {F("n⃗ = " + nf.text, "\\vec{n}&=" + nf.latex), Join({T("d"), Eq(), N(dist)})});
      w.helpers.push_back(PointHelper("F", a1 + t1 * d1));
      return dist;
    }
    Add(w, "Ein Fußpunkt liegt außerhalb: der kleinste Abstand liegt an einem Endpunkt.");
  } else {
    Add(w, "Die Richtungsvektoren sind Vielfache voneinander: der Abstand liegt an einem Endpunkt.");
  }
  Add(w, both ? "A, B: die Endpunkte von " + s.name + "; C, D: die Endpunkte von " + other.name + "."
              : "A, B: die Endpunkte von " + s.name + ".");
  std::vector<std::pair<std::string, Number>> candidates;
  auto fromOther = [&](const Vec& x, const std::string& label) {
    // Each candidate is computed in a scratch Worked, so only its value shows, not its steps or
    // helpers.
    Worked scratch;
    Number d = both ? PointSegmentDistance(scratch, x, other, label) : PointLineDistance(scratch, x, other.p, other.q, other.name);
    candidates.push_back({"d(" + label + ", " + other.name + ")", d});
  };
  fromOther(s.p, "A");
  fromOther(s.q, "B");
  if (both) {
    for (const auto& [x, label] : {std::pair{other.p, std::string("C")}, std::pair{other.q, std::string("D")}}) {
      Worked scratch;
      candidates.push_back({"d(" + label + ", " + s.name + ")", PointSegmentDistance(scratch, x, s, label)});
    }
  }
  return Least(w, candidates);
}

// The distance between two objects, as "Abstand bestimmen" measures it.
void Distance(Worked& w, const ExactObject& a, const ExactObject& b) {
  // Centre distance minus radius; the value is reported as computed, negative when inside, and the
  // sentence is chosen by its sign.
  auto gap = [&](const Number& centreDistance, const Number& r, const char* inside, const char* touching,
                 const char* caption) {
    Number g = centreDistance - r;
    Add(w, caption, {Join({T("d = "), N(centreDistance), T(" " + std::string(kMinus) + " ", "-"), NS(r), Eq2(), N(g)})});
    if (g.Sign() < 0) w.position = inside;
    if (g.IsZero()) w.position = touching;
    w.results.push_back(NumberResult("d", g));
  };
  ObjectKind ka = a.kind, kb = b.kind;
  // Sorting the two objects by kind lets each unordered pair reach one branch, keyed by its lower
  // kind; a pair without a branch falls through to the error at the end.
  const ExactObject& lo = ka <= kb ? a : b;
  const ExactObject& hi = ka <= kb ? b : a;
  switch (lo.kind) {
    case ObjectKind::Point:
      switch (hi.kind) {
        case ObjectKind::Point: {
          Vec v = hi.p - lo.p;
          Number d = Length(v);
          Formula vf = PointFormula(v);
          Add(w, "Abstand ist die Länge des Verbindungsvektors:",
              {F(hi.name + " − " + lo.name + " = " + vf.text, "\\vec{" + lo.name + hi.name + "}&=" + vf.latex),
               Join({T("d = √(", "d&=\\sqrt{"), NP(v[0]), T("² + ", "^2+"), NP(v[1]), T("² + ", "^2+"), NP(v[2]),
                     T("²)", "^2}"), Eq2(), N(d)})});
          w.results.push_back(NumberResult("d", d));
          w.helpers.push_back(SegmentHelper("d", lo.p, hi.p));
          return;
        }
        case ObjectKind::Segment: {
          Number d = PointSegmentDistance(w, lo.p, hi, lo.name);
          if (d.IsZero()) w.position = "Der Punkt liegt auf der Strecke";
          w.results.push_back(NumberResult("d", d));
          return;
        }
        case ObjectKind::Circle: {
          // Split the way to the circle into its part along the normal and in the plane.
          Vec n = Smallest(hi.q);
          Vec v = lo.p - hi.p;
          Number h = Dot(v, n) / Length(n);
          Vec inPlane = v - (Dot(v, n) / Dot(n, n)) * n;
          Number rho = Length(inPlane);
          Add(w, "Abstand von der Kreisebene (h) und Abstand des Lotfußpunktes vom Mittelpunkt (ρ):",
              {Join({T("h"), Eq(), N(Abs(h))}), Join({T("ρ", "\\rho"), Eq(), N(rho)})});
          Number g = rho - hi.d;
          Number d = exact::Sqrt(h * h + g * g);
          Add(w, rho.IsZero() ? "Der Lotfußpunkt ist der Mittelpunkt: jeder Kreispunkt ist gleich weit entfernt."
                              : "Der nächste Kreispunkt liegt in Richtung des Lotfußpunktes:",
              {Join({T("d = √(h² + (ρ − r)²)", "d&=\\sqrt{h^2+(\\rho-r)^2}"), Eq2(), N(d)})});
          if (d.IsZero()) w.position = "Der Punkt liegt auf dem Kreis";
          w.results.push_back(NumberResult("d", d));
          return;
        }
        case ObjectKind::Line: w.results.push_back(NumberResult("d", PointLineDistance(w, lo.p, hi.p, hi.q, hi.name))); return;
        case ObjectKind::Plane:
          PointPlaneDistance(w, lo.p, lo.name, IntPlane(hi));
          // Both the decimal result and the exact residual of the unscaled plane must be zero
          // before the point counts as lying in the plane.
          if (w.results.back().value[0] == 0 && Abs(Dot(hi.q, lo.p) - hi.d).IsZero()) w.position = "Der Punkt liegt in der Ebene";
          return;
        case ObjectKind::Sphere:
          gap(Length(hi.p - lo.p), hi.d, "Der Punkt liegt in der Kugel", "Der Punkt liegt auf der Kugel",
              "Abstand zur Kugeloberfläche: Abstand zum Mittelpunkt minus Radius");
          return;
        default: break;
      }
      break;
    case ObjectKind::Segment:
      switch (hi.kind) {
        case ObjectKind::Segment:
        case ObjectKind::Line: {
          Number d = SegmentDistance(w, lo, hi);
          if (d.IsZero())
            w.position = hi.kind == ObjectKind::Line ? "Die Strecke schneidet die Gerade" : "Die Strecken schneiden sich";
          w.results.push_back(NumberResult("d", d));
          return;
        }
        case ObjectKind::Plane: {
          PlaneEq E = IntPlane(hi);
          Number len = Length(E.n);
          // Signed distances of the two ends: different signs, or a zero, mean the segment meets
          // the plane; otherwise the smaller absolute value is the distance.
          Number da = (Dot(E.n, lo.p) - E.d) / len, db = (Dot(E.n, lo.q) - E.d) / len;
          Add(w, "Abstände der Endpunkte mit Vorzeichen (Hessesche Normalenform):",
              {Join({T("d(A)"), Eq(), N(da)}), Join({T("d(B)"), Eq(), N(db)})});
          Number d;
          if (da.Sign() * db.Sign() <= 0) {
            Add(w, "Die Endpunkte liegen auf verschiedenen Seiten der Ebene oder in ihr: die Strecke trifft die Ebene.");
            w.position = "Die Strecke schneidet die Ebene";
          } else {
            Add(w, "Beide Endpunkte liegen auf derselben Seite: der kleinere Betrag ist der Abstand.");
            d = (Abs(da) - Abs(db)).Sign() <= 0 ? Abs(da) : Abs(db);
          }
          w.results.push_back(NumberResult("d", d));
          return;
        }
        case ObjectKind::Sphere: {
          // The distance steps are copied across from scratch, but its helpers are not.
          Worked scratch;
          Number d = PointSegmentDistance(scratch, hi.p, lo, "M");
          for (Step& st : scratch.steps) w.steps.push_back(std::move(st));
          gap(d, hi.d, "Die Strecke schneidet die Kugel", "Die Strecke berührt die Kugel",
              "Abstand zur Kugel: Abstand des Mittelpunkts minus Radius");
          return;
        }
        default: break;
      }
      break;
    case ObjectKind::Line:
      switch (hi.kind) {
        case ObjectKind::Line: {
          Vec n = Cross(lo.q, hi.q);
          if (IsZero(n)) {
            Add(w, "Die Richtungsvektoren sind Vielfache voneinander: der Abstand paralleler Geraden ist der "
                   "Abstand eines Punktes der einen von der anderen.");
            // Parallel lines: the distance of one point of hi from lo; zero means the lines are
            // identical.
            w.results.push_back(NumberResult("d", PointLineDistance(w, hi.p, lo.p, lo.q, lo.name)));
            if (w.results.back().value[0] == 0) w.position = "Die Geraden sind identisch";
            return;
          }
          Vec ns = Smallest(n);
          Formula nf = PointFormula(ns);
          Add(w, "Ein Vektor senkrecht zu beiden Geraden: das Kreuzprodukt der Richtungsvektoren",
              {F("n⃗ = " + nf.text, "\\vec{n}&=" + nf.latex)});
          Vec pq = hi.p - lo.p;
          // The distance of skew lines is the projection of Q − P onto the common normal; zero
          // means they meet.
          Number dist = Abs(Dot(pq, ns)) / Length(ns);
          Formula pf = PointFormula(pq);
          Add(w, "Abstand windschiefer Geraden: d = |(Q − P)·n⃗| / |n⃗|",
              {Join({T("d = |" + pf.text + kDot + nf.text + "| / ", "d&=\\frac{\\left|" + pf.latex + "\\cdot " + nf.latex + "\\right|}{"),
                     N(Length(ns)), T("", "}"), Eq2(), N(dist)})});
          w.position = dist.IsZero() ? "Die Geraden schneiden sich" : "Die Geraden sind windschief";
          w.results.push_back(NumberResult("d", dist));
          return;
        }
        case ObjectKind::Plane: {
          PlaneEq E = IntPlane(hi);
          Number nu = Dot(E.n, lo.q);
          Add(w, "Skalarprodukt von Normalenvektor und Richtungsvektor:", {Join({T("n⃗·u⃗", "\\vec{n}\\cdot\\vec{u}"), Eq(), N(nu)})});
          // A nonzero n·u means the line is not parallel to the plane and meets it, so the
          // distance is 0.
          if (!nu.IsZero()) {
            Add(w, "Nicht 0: die Gerade schneidet die Ebene, der Abstand ist 0.");
            w.position = "Die Gerade schneidet die Ebene";
            w.results.push_back(NumberResult("d", Number(0)));
            return;
          }
          Add(w, "0: die Gerade ist parallel zur Ebene; der Abstand ist der ihres Aufpunkts.");
          PointPlaneDistance(w, lo.p, "P", E);
          if (w.results.back().value[0] == 0) w.position = "Die Gerade liegt in der Ebene";
          return;
        }
        case ObjectKind::Sphere: {
          Worked scratch;
          Number d = PointLineDistance(scratch, hi.p, lo.p, lo.q, lo.name);
          for (Step& s : scratch.steps) w.steps.push_back(std::move(s));
          gap(d, hi.d, "Die Gerade schneidet die Kugel", "Die Gerade berührt die Kugel",
              "Abstand zur Kugel: Abstand des Mittelpunkts minus Radius");
          return;
        }
        default: break;
      }
      break;
    case ObjectKind::Plane:
      switch (hi.kind) {
        case ObjectKind::Plane: {
          PlaneEq A = IntPlane(lo), B = IntPlane(hi);
          if (!IsZero(Cross(A.n, B.n))) {
            Add(w, "Die Normalenvektoren sind keine Vielfachen voneinander: die Ebenen schneiden sich, der Abstand ist 0.");
            w.position = "Die Ebenen schneiden sich";
            w.results.push_back(NumberResult("d", Number(0)));
            return;
          }
          // (d_B / n_B·n_B)·n_B is a point of B; its distance from A is the distance between the
          // parallel planes.
          Vec x = (B.d / Dot(B.n, B.n)) * B.n;
          Add(w, "Die Ebenen sind parallel: Abstand eines Punktes von " + hi.name + " zu " + lo.name + ".",
              {Join({T("P"), Eq(), PointFormula(x)})});
          PointPlaneDistance(w, x, "P", A);
          if (w.results.back().value[0] == 0) w.position = "Die Ebenen sind identisch";
          return;
        }
        case ObjectKind::Sphere: {
          Worked scratch;
          // The steps are written with result false and the centre's distance is recomputed for
          // gap.
          PointPlaneDistance(scratch, hi.p, "M", IntPlane(lo), false);
          for (Step& s : scratch.steps) w.steps.push_back(std::move(s));
          PlaneEq E = IntPlane(lo);
          gap(Abs(Dot(E.n, hi.p) - E.d) / Length(E.n), hi.d, "Die Ebene schneidet die Kugel",
              "Die Ebene berührt die Kugel", "Abstand zur Kugel: Abstand des Mittelpunkts minus Radius");
          return;
        }
        default: break;
      }
      break;
    case ObjectKind::Sphere:
      if (hi.kind == ObjectKind::Sphere) {
        // The gap between the surfaces is e − r₁ − r₂.
        Number e = Length(hi.p - lo.p);
        Add(w, "Abstand der Mittelpunkte:", {Join({T("e"), Eq(), N(e)})});
        gap(e, lo.d + hi.d, "Die Kugeln schneiden sich", "Die Kugeln berühren sich von außen",
            "Abstand der Oberflächen: e − r₁ − r₂");
        return;
      }
      break;
    default: break;
  }
  w.error = "Für den Abstand dieser Objekte gibt es keinen Lösungsweg.";
}

// Two whole-number vectors spanning the plane with normal n.
std::pair<Vec, Vec> Spanning(const Vec& n) {
  // a = (n₂, −n₁, 0) is perpendicular to n = (n₁, n₂, n₃) because n₁n₂ − n₂n₁ = 0, and n × a is
  // perpendicular to both. Example: n = (1, 2, 2) gives a = (2, −1, 0) and b = (2, 4, −5). A
  // normal along x₃ is spanned by the first two axes.
  Vec a{}, b{};
  if (!n[0].IsZero() || !n[1].IsZero()) {
    a = Smallest({{n[1], -n[0], Number(0)}});
    b = Smallest(Cross(n, a));
  } else {
    a = {{Number(1), Number(0), Number(0)}};
    b = {{Number(0), Number(1), Number(0)}};
  }
  return {a, b};
}

// The arc the view draws for an angle: at the common point where there is
// one (else at the first object's point), between the two directions that
// enclose the acute angle. Decimals are enough for drawing.
std::optional<Helper> AngleArc(const ExactObject& a, const ExactObject& b) {
  Helper h;
  h.kind = Helper::Kind::Arc;
  h.label = "α";
  // The arc radius is fixed at one world unit.
  h.r = 1;
  Vec from, to, at;
  if (IsLineLike(a) && IsLineLike(b)) {
    from = Direction(a);
    to = Direction(b);
    at = a.p;
    Vec n = Cross(from, to);
    if (IsZero(n)) return std::nullopt;
    // Where the lines meet (for skew lines: the point of a nearest to b).
    Vec m = Cross(to, n);
    Number k = Dot(b.p - a.p, m) / Dot(from, m);
    at = a.p + k * from;
  } else if (IsLineLike(a) && b.kind == ObjectKind::Plane) {
    PlaneEq E = IntPlane(b);
    from = Direction(a);
    Number nu = Dot(E.n, from);
    if (nu.IsZero()) return std::nullopt;
    at = a.p + ((E.d - Dot(E.n, a.p)) / nu) * from;
    // The projection of the line's direction into the plane: the angle lies between the line and
    // its shadow.
    to = from - (nu / Dot(E.n, E.n)) * E.n;
    if (IsZero(to)) to = Spanning(E.n).first;  // perpendicular: any direction in the plane
  } else if (a.kind == ObjectKind::Plane && b.kind == ObjectKind::Plane) {
    PlaneEq A = IntPlane(a), B = IntPlane(b);
    Vec u = Cross(A.n, B.n);
    if (IsZero(u)) return std::nullopt;
    Number nn = Dot(A.n, B.n), uu = Dot(u, u);
    // The common point is sought as α·n_A + β·n_B. Inserting it into both equations gives a 2×2
    // system whose determinant is |n_A|²|n_B|² − (n_A·n_B)² = |u|². The two directions are
    // perpendicular to the common line, one in each plane.
    at = ((A.d * Dot(B.n, B.n) - B.d * nn) / uu) * A.n + ((B.d * Dot(A.n, A.n) - A.d * nn) / uu) * B.n;
    from = Cross(u, A.n);
    to = Cross(u, B.n);
  } else {
    return std::nullopt;
  }
  // Turning an obtuse pair round makes the arc span the acute angle, matching the reported angle.
  if (Dot(from, to).Sign() < 0) to = Number(-1) * to;
  SetPoint(h.a, at);
  SetPoint(h.b, from);
  SetPoint(h.c, to);
  return h;
}

void Angle(Worked& w, const ExactObject& a, const ExactObject& b) {
  bool la = IsLineLike(a), lb = IsLineLike(b);
  bool pa = a.kind == ObjectKind::Plane, pb = b.kind == ObjectKind::Plane;
  if (!((la || pa) && (lb || pb))) {
    w.error = "Einen Winkel gibt es nur zwischen Geraden, Strecken und Ebenen.";
    return;
  }
  Vec u = la ? Direction(a) : IntPlane(a).n;
  Vec v = lb ? Direction(b) : IntPlane(b).n;
  // A line with a plane uses the plane's normal, and the angle to the normal is the complement of
  // the angle to the plane, so the same quotient is the sine here.
  bool sine = la != lb;
  Number cosine = Abs(Dot(u, v)) / (Length(u) * Length(v));
  Formula uf = PointFormula(u), vf = PointFormula(v);
  std::string fn = sine ? "sin" : "cos";
  std::string what = la && lb ? "der Richtungsvektoren" : (pa && pb ? "der Normalenvektoren" : "von Richtungs- und Normalenvektor");
  Add(w, std::string(sine ? "Der Winkel zwischen Gerade und Ebene: sin α" : "Der spitze Winkel: cos α") +
             " = |u⃗·v⃗| / (|u⃗|·|v⃗|) mit den Vektoren " + what + ":",
      {Join({T(fn + " α = |" + uf.text + kDot + vf.text + "| / (", "\\" + fn + "\\alpha&=\\frac{\\left|" + uf.latex +
                                                                     "\\cdot " + vf.latex + "\\right|}{"),
             N(Length(u)), T(kDot, "\\cdot "), N(Length(v)), T(")", "}"), Eq2(), N(cosine)})});
  Result alpha = AngleResult(cosine);
  if (sine) {
    // The angle to the plane is 90° minus the angle to its normal.
    double deg = 90 - alpha.value[0];
    alpha = AngleResult(cosine);
    if (alpha.exact.rfind("≈", 0) == 0) {
      alpha = {"α", "≈ " + Degrees(deg) + "°", "\\approx " + Degrees(deg) + "^\\circ", {deg}};
    } else {
      int d = static_cast<int>(std::lround(deg));
      alpha = {"α", std::to_string(d) + "°", std::to_string(d) + "^\\circ", {double(d)}};
    }
  }
  bool approx = alpha.exact.rfind("≈", 0) == 0;
  Add(w, "Winkel:", {F(approx ? "α " + alpha.exact : "α = " + alpha.exact,
                       approx ? "\\alpha&" + alpha.latex : "\\alpha&=" + alpha.latex)});
  w.results.push_back({sine ? "sin α" : "cos α", cosine.Text(), cosine.Latex(), {cosine.Value()}});
  w.results.push_back(alpha);
  if (cosine.IsZero() && !sine) w.position = pa ? "Die Ebenen sind orthogonal" : "Die Geraden sind orthogonal";
  if (sine && cosine.IsZero()) w.position = "Die Gerade ist parallel zur Ebene";
  // AngleArc expects the line first, so a plane–line pair is passed in swapped order.
  if (std::optional<Helper> arc = AngleArc(la ? a : b, la ? b : a)) w.helpers.push_back(*arc);
}

// ---- forms --------------------------------------------------------------------

void PlaneForms(Worked& w, const ExactObject& e) {
  PlaneEq E = IntPlane(e);
  Formula eq = PlaneEquation(E.n, E.d);
  Add(w, "Koordinatenform:", {F(e.name + ": " + eq.text, TexName(e.name) + ":\\ " + eq.latex)});
  Formula nf = PointFormula(E.n);
  Add(w, "Normalenvektor (aus den Koeffizienten):", {F("n⃗ = " + nf.text, "\\vec{n}&=" + nf.latex)});
  // A point: on the first axis the normal meets, else the foot from the origin.
  Vec p{};
  int axis = -1;
  // The plane meets the axis of the first nonzero normal coefficient at d/n_i, which gives a
  // simple point for the normal and parameter forms.
  for (int i = 0; i < 3; ++i)
    if (!E.n[i].IsZero()) {
      axis = i;
      break;
    }
  if (axis >= 0) p[axis] = E.d / E.n[axis];
  Formula pf = PointFormula(p);
  Add(w, "Normalenform mit dem Punkt P" + pf.text + ":",
      {F("(x⃗ − " + pf.text + ")" + kDot + nf.text + " = 0", "\\left(\\vec{x}-" + pf.latex + "\\right)\\cdot " + nf.latex + "&=0")});
  Number len = Length(E.n);
  Vec n0 = (Number(1) / len) * E.n;
  Formula n0f = PointFormula(n0);
  Add(w, "Hessesche Normalenform (Normaleneinheitsvektor):",
      {Join({T("|n⃗| = ", "\\left|\\vec{n}\\right|&="), N(len)}),
       F("(x⃗ − " + pf.text + ")" + kDot + n0f.text + " = 0", "\\left(\\vec{x}-" + pf.latex + "\\right)\\cdot " + n0f.latex + "&=0")});
  auto [a, b] = Spanning(E.n);
  Formula af = PointFormula(a), bf = PointFormula(b);
  Add(w, "Parameterform: zwei Spannvektoren senkrecht zu n⃗",
      {F("x⃗ = " + pf.text + " + r" + kDot + af.text + " + s" + kDot + bf.text,
         "\\vec{x}&=" + pf.latex + "+r\\cdot " + af.latex + "+s\\cdot " + bf.latex)});
  // Intercepts; an axis the plane does not meet has none.
  std::vector<Formula> traces;
  std::string intercept, interceptTex;
  bool allIntercepts = !E.d.IsZero();
  static const char* const sub[] = {"\u2081", "\u2082", "\u2083"};
  for (int i = 0; i < 3; ++i) {
    std::string name = std::string("S") + sub[i];
    std::string tex = "S_" + std::to_string(i + 1);
    if (E.n[i].IsZero()) {
      traces.push_back(F(name + ": keiner (parallel zur x" + sub[i] + "-Achse)",
                         tex + ":\\ \\text{keiner}"));
      allIntercepts = false;
      continue;
    }
    Vec s{};
    // Each intercept is d/n_i on axis i. Example: 2x₁ + 3x₂ + 6x₃ = 6 gives (3|0|0), (0|2|0) and
    // (0|0|1), the form x₁/3 + x₂/2 + x₃/1 = 1, and |n| = 7.
    s[i] = E.d / E.n[i];
    Formula sf = PointFormula(s);
    traces.push_back(F(name + sf.text, tex + "&=" + sf.latex));
    if (!E.d.IsZero()) {
      Number c = E.d / E.n[i];
      if (!intercept.empty()) {
        intercept += " + ";
        interceptTex += "+";
      }
      // A fraction as the denominator keeps its own parentheses: x₃/(84/25).
      std::string ct = NumberInSum(c, false);
      // NumberInSum does not bracket a positive fraction, but as a denominator it needs brackets.
      if (!c.IsInteger() && ct.front() != '(') ct = "(" + ct + ")";
      intercept += std::string("x") + sub[i] + "/" + ct;
      interceptTex += "\\frac{x_" + std::to_string(i + 1) + "}{" + c.Latex() + "}";
    }
  }
  Add(w, "Spurpunkte (Schnittpunkte mit den Koordinatenachsen):", traces);
  if (E.d.IsZero())
    Add(w, "Achsenabschnittsform: keine (die Ebene geht durch den Ursprung).");
  else
    Add(w, allIntercepts ? "Achsenabschnittsform:" : "Achsenabschnittsform (fehlende Achsen: kein Schnittpunkt):",
        {F(intercept + " = 1", interceptTex + "&=1")});
  // Trace lines in the coordinate planes: the equation with one coordinate set to 0.
  std::vector<Formula> lines;
  for (int zero = 2; zero >= 0; --zero) {
    Vec n = E.n;
    // Setting one coordinate to 0 leaves the trace line in the other two coordinates; if both
    // remaining coefficients are 0, the plane is parallel to that coordinate plane and has none.
    n[zero] = Number(0);
    int i = (zero + 1) % 3, j = (zero + 2) % 3;
    if (i > j) std::swap(i, j);
    std::string plane = std::string("x") + sub[i] + "x" + sub[j] + "-Ebene";
    if (IsZero(n)) {
      lines.push_back(F(plane + ": keine", "\\text{" + plane + ": keine}"));
      continue;
    }
    Formula f = PlaneEquation(n, E.d);
    lines.push_back(F(plane + ": " + f.text + ", x" + sub[zero] + " = 0",
                      "\\text{" + plane + ":}\\ " + f.latex + ",\\ x_" + std::to_string(zero + 1) + "=0"));
  }
  Add(w, "Spurgeraden (Schnittgeraden mit den Koordinatenebenen):", lines);
  w.results.push_back({e.name, e.name + ": " + eq.text, TexName(e.name) + ":\\ " + eq.latex, Values(E.n)});
}

void LineForms(Worked& w, const ExactObject& g) {
  Formula line = LineEquation(g.p, g.q, "t");
  Add(w, "Parameterform:", {F(g.name + ": " + line.text, TexName(g.name) + ":\\ " + line.latex)});
  std::vector<Formula> traces;
  static const char* const sub[] = {"\u2081", "\u2082", "\u2083"};
  static const char* const planes[] = {"x\u2082x\u2083", "x\u2081x\u2083", "x\u2081x\u2082"};
  for (int i = 0; i < 3; ++i) {
    std::string name = std::string("S") + sub[i] + "₃" + "";
    name = std::string("S") + (i == 0 ? "\u2082\u2083" : i == 1 ? "\u2081\u2083" : "\u2081\u2082");
    std::string tex = std::string("S_{") + (i == 0 ? "23" : i == 1 ? "13" : "12") + "}";
    if (g.q[i].IsZero()) {
      traces.push_back(F(name + ": keiner (parallel zur " + planes[i] + "-Ebene)", tex + ":\\ \\text{keiner}"));
      continue;
    }
    // t = −p_i/u_i makes coordinate i zero. Example: p = (1, 2, 3), u = (1, 1, 1) give t = −1 and
    // (0|1|2) in the x₂x₃ plane.
    Number t = -g.p[i] / g.q[i];
    Vec s = g.p + t * g.q;
    Formula sf = PointFormula(s);
    traces.push_back(F(name + ": x" + sub[i] + " = 0 ⇒ t = " + t.Text() + ", " + name + sf.text,
                       tex + ":\\ x_" + std::to_string(i + 1) + "=0\\Rightarrow t=" + t.Latex() + ",\\ " + tex + "&=" + sf.latex));
  }
  Add(w, "Spurpunkte (Schnittpunkte mit den Koordinatenebenen):", traces);
  w.results.push_back({g.name, g.name + ": " + line.text, TexName(g.name) + ":\\ " + line.latex, Values(g.p)});
}

void SphereForms(Worked& w, const ExactObject& k) {
  Formula eq;
  static const char* const sub[] = {"\u2081", "\u2082", "\u2083"};
  for (int i = 0; i < 3; ++i) {
    std::string x = std::string("x") + sub[i], xt = "x_" + std::to_string(i + 1);
    Formula term;
    // A zero centre coordinate gives a bare x_i², and an exact negative one is written with a plus
    // sign.
    if (k.p[i].IsZero()) {
      term = F(x + "²", xt + "^2");
    } else {
      bool neg = k.p[i].Sign() < 0 && k.p[i].IsExact();
      Number m = neg ? -k.p[i] : k.p[i];
      term = F("(" + x + (neg ? " + " : " − ") + NumberInSum(m, false) + ")²",
               "\\left(" + xt + (neg ? "+" : "-") + NumberInSum(m, true) + "\\right)^2");
    }
    if (i > 0) eq = Join({eq, T(" + ", "+")});
    eq = Join({eq, term});
  }
  Number r2 = k.d * k.d;
  eq = Join({eq, Eq(), N(r2)});
  Formula c = PointFormula(k.p);
  Add(w, "Mittelpunkt und Radius:", {F("M = " + c.text, "M&=" + c.latex), Join({T("r"), Eq(), N(k.d)})});
  Add(w, "Kugelgleichung (x⃗ − m⃗)² = r²:", {eq});
  w.results.push_back({k.name, k.name + ": " + eq.text, TexName(k.name) + ":\\ " + eq.latex, Values(k.p)});
}

void CircleForms(Worked& w, const ExactObject& k) {
  // The plane of the circle uses the shortened normal, brought to whole numbers.
  Vec n = Smallest(k.q);
  Formula c = PointFormula(k.p), nf = PointFormula(n);
  PlaneEq E{n, Dot(n, k.p)};
  IntegerPlane(E.n, E.d);
  Add(w, "Mittelpunkt, Normalenvektor und Radius:",
      {F("M = " + c.text, "M&=" + c.latex), F("n⃗ = " + nf.text, "\\vec{n}&=" + nf.latex), Join({T("r"), Eq(), N(k.d)})});
  Formula eq = PlaneEquation(E.n, E.d);
  Add(w, "Der Kreis liegt in der Ebene:", {eq});
  w.results.push_back({k.name, k.name + ": M" + c.text + ", r = " + k.d.Text(),
                       TexName(k.name) + ":\\ M" + c.latex + ",\\ r=" + k.d.Latex(), Values(k.p)});
}

// A plane made through three points: its normal as the cross product of two
// spanning vectors, from the points' exact values. Replaces the plane's own
// (rounded) coefficients when the points still give the plane as it stands.
void PlaneThroughThreePoints(Worked& w, const Workspace& ws, const TObject& object, ExactObject& e) {
  // Only for planes made through three points whose parents can all be read as points; otherwise
  // the plane is left as it is.
  if (object.CreationMode != "Edurch3P" || object.Parents.size() != 3) return;
  std::vector<ExactObject> points;
  for (const std::string& name : object.Parents) {
    const TObject* parent = FindObject(name, ws.document());
    std::string ignored;
    std::optional<ExactObject> point = parent && parent->Type() == ObjectKind::Point
                                           ? ReadObject(*parent, ws.vars(), ignored)
                                           : std::nullopt;
    if (!point) return;
    points.push_back(*point);
  }
  const Vec &a = points[0].p, &b = points[1].p, &c = points[2].p;
  Vec ab = b - a, ac = c - a;
  // The normal is AB × AC; collinear points give the zero vector and nothing is replaced.
  Vec n = Cross(ab, ac);
  if (IsZero(n)) return;
  // The plane as it stands: the same normal direction and the same point.
  std::vector<double> mine = Values(n), its = Values(e.q);
  double lm = std::sqrt(mine[0] * mine[0] + mine[1] * mine[1] + mine[2] * mine[2]);
  double li = std::sqrt(its[0] * its[0] + its[1] * its[1] + its[2] * its[2]);
  double along = (mine[0] * its[0] + mine[1] * its[1] + mine[2] * its[2]) / (lm * li);
  double offset = (Dot(e.q, a) - e.d).Value() / li;
  // The three points must still describe the plane as it stands: the two normals parallel to
  // within 1e-6 in their cosine, and A on the current plane to within the tolerance; otherwise
  // nothing is written and e is unchanged.
  if (!(li > 0) || !(std::fabs(std::fabs(along) - 1) < 1e-6) || !(std::fabs(offset) < 1e-4 * (1 + std::fabs(e.d.Value()) / li)))
    return;
  const std::string &A = points[0].name, &B = points[1].name, &C = points[2].name;
  Formula af = PointFormula(a), bf = PointFormula(b), cf = PointFormula(c);
  Add(w, "Die Ebene geht durch die Punkte " + A + ", " + B + " und " + C + ":",
      {F(A + af.text + ", " + B + bf.text + ", " + C + cf.text,
         TexName(A) + af.latex + ",\\ " + TexName(B) + bf.latex + ",\\ " + TexName(C) + cf.latex)});
  Formula abf = PointFormula(ab), acf = PointFormula(ac), nf = PointFormula(n);
  Add(w, "Spannvektoren:",
      {F(B + " − " + A + " = " + abf.text, "\\overrightarrow{" + A + B + "}&=" + abf.latex),
       F(C + " − " + A + " = " + acf.text, "\\overrightarrow{" + A + C + "}&=" + acf.latex)});
  Add(w, "Normalenvektor: das Kreuzprodukt der Spannvektoren",
      {F("n⃗ = " + abf.text + " × " + acf.text + " = " + nf.text,
         "\\vec{n}&=" + abf.latex + "\\times" + acf.latex + "=" + nf.latex)});
  Number d = Dot(n, a);
  Add(w, "Die rechte Seite: den Punkt " + A + " einsetzen (n⃗·" + A + "):", {Join({T("d"), Eq(), N(d)})});
  // From here on e carries the normal and right-hand side built from the points, and its
  // approximate flag follows from them alone.
  e.q = n;
  e.d = d;
  e.approximate = !IsExact(n) || !d.IsExact();
}

void Forms(Worked& w, const ExactObject& o) {
  switch (o.kind) {
    case ObjectKind::Plane: PlaneForms(w, o); break;
    case ObjectKind::Line: LineForms(w, o); break;
    case ObjectKind::Sphere: SphereForms(w, o); break;
    case ObjectKind::Circle: CircleForms(w, o); break;
    case ObjectKind::Segment: {
      // A segment is described by its carrier line and its length |B − A|.
      Vec u = o.q - o.p;
      Number len = Length(u);
      Add(w, "Gerade durch die Endpunkte, Länge der Strecke:",
          {LineEquation(o.p, u, "t"), Join({T("|" + PointFormula(u).text + "|", "\\left|" + PointFormula(u).latex + "\\right|"), Eq(), N(len)})});
      w.results.push_back(NumberResult("l", len));
      break;
    }
    case ObjectKind::Point: {
      Formula f = PointFormula(o.p);
      Add(w, "Koordinaten:", {F(o.name + f.text, TexName(o.name) + f.latex)});
      w.results.push_back(PointResult(o.name, o.p));
      break;
    }
    case ObjectKind::Locus: w.error = "Für eine Ortslinie gibt es keinen Lösungsweg."; break;
  }
}

// Degenerate operands are named before any step.
std::string Degenerate(const ExactObject& o) {
  // An empty string means the object is usable.
  switch (o.kind) {
    case ObjectKind::Line:
      if (IsZero(o.q)) return "Die Gerade " + o.name + " hat den Nullvektor als Richtung; sie ist keine Gerade.";
      break;
    case ObjectKind::Segment:
      if (IsZero(o.q - o.p)) return "Die Endpunkte der Strecke " + o.name + " fallen zusammen.";
      break;
    case ObjectKind::Plane:
      if (IsZero(o.q)) return "Die Ebene " + o.name + " hat den Nullvektor als Normale; sie ist keine Ebene.";
      break;
    case ObjectKind::Circle:
      if (IsZero(o.q)) return "Der Kreis " + o.name + " hat den Nullvektor als Normale.";
      if (o.d.Sign() <= 0) return "Der Kreis " + o.name + " hat keinen positiven Radius.";
      break;
    case ObjectKind::Sphere:
      if (o.d.Sign() <= 0) return "Die Kugel " + o.name + " hat keinen positiven Radius.";
      break;
    default: break;
  }
  return {};
}

void Intersect(Worked& w, const ExactObject& a, const ExactObject& b) {
  ObjectKind ka = a.kind, kb = b.kind;
  auto is = [](const ExactObject& o, ObjectKind k) { return o.kind == k; };
  // Two points have no way to show; a point with another object, its test.
  auto other = [&](const ExactObject& o) { return !is(o, ObjectKind::Point) && !is(o, ObjectKind::Locus); };
  // Point tests come first, so a point with any object except a point or a locus goes to PointOn;
  // two points, and pairs not listed below such as two circles, end in the error.
  if (is(a, ObjectKind::Point) && other(b)) return PointOn(w, a, b);
  if (is(b, ObjectKind::Point) && other(a)) return PointOn(w, b, a);
  if (IsLineLike(a) && is(b, ObjectKind::Plane)) return (void)LinePlane(w, a, b);
  if (IsLineLike(b) && is(a, ObjectKind::Plane)) return (void)LinePlane(w, b, a);
  if (is(a, ObjectKind::Plane) && is(b, ObjectKind::Plane)) return PlanePlane(w, a, b);
  if (IsLineLike(a) && IsLineLike(b)) return LineLine(w, a, b);
  if (is(a, ObjectKind::Sphere) && is(b, ObjectKind::Plane)) return SpherePlaneCut(w, a.p, a.d, IntPlane(b), a.name, b.name);
  if (is(b, ObjectKind::Sphere) && is(a, ObjectKind::Plane)) return SpherePlaneCut(w, b.p, b.d, IntPlane(a), b.name, a.name);
  if (is(a, ObjectKind::Sphere) && IsLineLike(b)) return SphereLine(w, a, b);
  if (is(b, ObjectKind::Sphere) && IsLineLike(a)) return SphereLine(w, b, a);
  if (is(a, ObjectKind::Circle) && is(b, ObjectKind::Plane)) return CircleWithPlane(w, a, b);
  if (is(b, ObjectKind::Circle) && is(a, ObjectKind::Plane)) return CircleWithPlane(w, b, a);
  if (is(a, ObjectKind::Circle) && IsLineLike(b)) return CircleWithLine(w, a, b);
  if (is(b, ObjectKind::Circle) && IsLineLike(a)) return CircleWithLine(w, b, a);
  if (is(a, ObjectKind::Sphere) && is(b, ObjectKind::Sphere)) return SphereSphere(w, a, b);
  (void)ka;
  (void)kb;
  w.error = "Für den Schnitt dieser Objekte gibt es keinen Lösungsweg.";
}

std::string Title(Question q, const ExactObject& a, const ExactObject* b) {
  switch (q) {
    // b is dereferenced for every question except Forms, where Explain passes no second object.
    case Question::Intersect: return "Schnitt von " + a.name + " und " + b->name;
    case Question::Distance: return "Abstand von " + a.name + " und " + b->name;
    case Question::Angle: return "Winkel zwischen " + a.name + " und " + b->name;
    case Question::Forms: return "Darstellungen von " + a.name;
  }
  return {};
}

}  // namespace

Worked Explain(const Workspace& ws, Question q, const TObject* a, const TObject* b) {
  Worked w;
  // Forms needs one object; every other question needs two different ones.
  if (a == nullptr || (q != Question::Forms && b == nullptr)) {
    w.error = q == Question::Forms ? "Es ist kein Objekt gewählt." : "Es müssen zwei Objekte gewählt sein.";
    return w;
  }
  if (q != Question::Forms && a == b) {
    w.error = "Es müssen zwei verschiedene Objekte gewählt sein.";
    return w;
  }
  try {
    // ReadObject writes its error sentence straight into w.error.
    std::optional<ExactObject> ea = ReadObject(*a, ws.vars(), w.error);
    if (!ea) return w;
    std::optional<ExactObject> eb;
    if (q != Question::Forms) {
      eb = ReadObject(*b, ws.vars(), w.error);
      if (!eb) return w;
    }
    for (const ExactObject* o : {&*ea, eb ? &*eb : nullptr}) {
      if (!o) continue;
      std::string problem = Degenerate(*o);
      if (!problem.empty()) {
        w.error = problem;
        return w;
      }
    }
    w.title = Title(q, *ea, eb ? &*eb : nullptr);
    if (eb) {
      Given(w, {&*ea, &*eb});
    } else {
      Worked made;
      // The three-point rewrite runs before Given, so the "Gegeben" step already shows the rebuilt
      // plane, and its steps are appended after it.
      if (ea->kind == ObjectKind::Plane) PlaneThroughThreePoints(made, ws, *a, *ea);
      Given(w, {&*ea});
      for (Step& step : made.steps) w.steps.push_back(std::move(step));
    }
    switch (q) {
      case Question::Intersect: Intersect(w, *ea, *eb); break;
      case Question::Distance: Distance(w, *ea, *eb); break;
      case Question::Angle: Angle(w, *ea, *eb); break;
      case Question::Forms: Forms(w, *ea); break;
    }
  } catch (const std::exception&) {
    // Failures of the exact arithmetic are turned into one general sentence instead of escaping to
    // the caller.
    w.error = "Der Lösungsweg kann für diese Objekte nicht berechnet werden.";
  }
  // Any error, whether from reading, from a routine without a solution or from an exception,
  // clears everything written so far, so a caller never sees partial steps together with an error.
  if (!w.error.empty()) {
    w.steps.clear();
    w.results.clear();
    w.helpers.clear();
    w.position.clear();
  }
  return w;
}

}  // namespace geomira::solution
