#pragma once
// The objects of a document as exact values, read from their definition
// texts, and their school notation.
#include <optional>
#include <string>

#include "exact/number.h"
#include "model/objects.h"
#include "solution/worked.h"

namespace geomira {
class TVarsArray;
}

namespace geomira::solution {

using exact::Number;

struct Vec {
  Number x[3];
  const Number& operator[](int i) const { return x[i]; }
  Number& operator[](int i) { return x[i]; }
};

Vec operator+(const Vec& a, const Vec& b);
Vec operator-(const Vec& a, const Vec& b);
Vec operator*(const Number& k, const Vec& a);
Number Dot(const Vec& a, const Vec& b);
Vec Cross(const Vec& a, const Vec& b);
Number Length(const Vec& a);
bool IsZero(const Vec& a);
bool IsExact(const Vec& a);
// The same direction with the smallest whole numbers where there are some.
Vec Smallest(const Vec& a);
std::vector<double> Values(const Vec& a);

// An object's exact value. Planes: n·x = d. Circles: centre, normal, radius.
struct ExactObject {
  ObjectKind kind = ObjectKind::Point;
  std::string name;
  Vec p, q;    // point; segment ends p, q; line point p, direction q;
               // plane normal q; circle and sphere centre p, circle normal q
  Number d;    // plane: right-hand side; circle and sphere: radius
  bool approximate = false;  // a text had no exact form (decimals with ≈)
  bool budget = false;       // the exact work budget ran out
};

// Reads an object; a German sentence in `error` when it has no value now.
// A text whose exact value does not match the object's computed value (a
// stale or unreadable text) is replaced by that value as a decimal.
std::optional<ExactObject> ReadObject(const TObject& object, const TVarsArray& vars, std::string& error);

// ---- school notation ----
// "(1 | −2 | 3/2)" and its column vector in LaTeX.
Formula PointFormula(const Vec& v);
std::string NumberInSum(const Number& n, bool latex);  // parentheses around negatives and sums
// "2x₁ + 4x₂ − 5x₃ = 20".
Formula PlaneEquation(const Vec& n, const Number& d);
// "x⃗ = (1 | 2 | 3) + t·(4 | 5 | 6)".
Formula LineEquation(const Vec& p, const Vec& u, const std::string& parameter);
// Plane as n·x = d with the smallest whole numbers.
void IntegerPlane(Vec& n, Number& d);

}  // namespace geomira::solution
