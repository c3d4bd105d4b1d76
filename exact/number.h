#pragma once
// Exact real numbers for worked solutions: rationals with big integers, square
// roots of them and sums of such (kept with square-free radicands, so equal
// numbers have one form), and decimals where no exact form is known. The
// computer algebra stays behind this header.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace geomira::exact {

class Number {
 public:
  Number();  // exact 0
  Number(long long n);  // NOLINT: integers convert as in school
  static Number Fraction(long long numerator, long long denominator);
  // A decimal without exact form: written with "≈".
  static Number Approximate(double value);

  bool IsExact() const;
  // The exact arithmetic gave up on this number or one it came from (its
  // work budget ran out); it is then a decimal.
  bool BudgetExceeded() const;
  bool IsRational() const;
  bool IsInteger() const;
  // Exactly zero; a decimal counts as zero within 1e-9.
  bool IsZero() const;
  int Sign() const;
  double Value() const;

  // School notation: "5/3·√6", "3√2", "√273/21", "−4", "1 + √2"; a decimal
  // "≈ 3,637".
  std::string Text() const;
  // The same in LaTeX: "\frac{5}{3}\sqrt{6}", "\approx 3{,}637".
  std::string Latex() const;
  // A plain machine form ("5/3*sqrt(6)", decimals with a point) that other
  // computer algebra reads back.
  std::string Plain() const;

  Number operator-() const;
  friend Number operator+(const Number& a, const Number& b);
  friend Number operator-(const Number& a, const Number& b);
  friend Number operator*(const Number& a, const Number& b);
  // Division by zero gives a decimal NaN; callers test the divisor first.
  friend Number operator/(const Number& a, const Number& b);
  friend Number Sqrt(const Number& a);
  friend Number Abs(const Number& a);
  // Exact equality (decimals: within 1e-9).
  friend bool operator==(const Number& a, const Number& b);

  // The representation is private to the implementation.
  struct Rep;
  explicit Number(std::shared_ptr<const Rep> rep);
  friend Number IntegerScale(const std::vector<Number>& v);

 private:
  std::shared_ptr<const Rep> rep_;
};

Number& operator+=(Number& a, const Number& b);
// The square root (a decimal NaN for a negative number) and the absolute value.
Number Sqrt(const Number& a);
Number Abs(const Number& a);

// The value of a definition text as the program reads it: numbers with the
// decimal comma as typed, + − * / ^, parentheses, sqrt. A parameter letter
// is asked of `parameter`, which gives the number text the parameter's window
// shows (or nothing: the text is not exact). sin and cos give a decimal.
// Nothing when the text cannot be read at all.
using ParameterText = std::function<std::optional<std::string>(char letter)>;
std::optional<Number> Parse(const std::string& text, const ParameterText& parameter);

// The same direction as `v` with the smallest whole numbers ((5 | −4 | 5)
// rather than a unit vector), the sign of the first non-zero entry kept. A
// vector with an irrational or decimal entry comes back unchanged unless all
// entries share one root.
std::vector<Number> SmallestIntegerVector(const std::vector<Number>& v);

// The factor that SmallestIntegerVector multiplied by (1 when unchanged).
Number IntegerScale(const std::vector<Number>& v);

}  // namespace geomira::exact
