#pragma once
// The inner steps of the simplifier, visible for tests and the benchmarks.
// Expression text is cut into three-address steps; each step evaluates to a
// polynomial in one letter whose coefficients are texts.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geomira {

// The arithmetic of one step on two numbers, in extended precision; the
// compiled evaluation must do exactly what the simplifier does.
inline long double ApplyOperator(char op, long double x, long double y) {
  switch (op) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    case '/': return x / y;
    default: return std::pow(x, y);
  }
}

// "E" is the exponent letter, "INF"/"NAN" the non-finite values, then the functions.
// The order fixes the placeholders "?0" to "?5".
extern const std::array<std::string, 6> ReservedWords;

// Every occurrence of `from`, compared ignoring ASCII letter case, replaced by `to`.
std::string ReplaceAllIgnoreCase(const std::string& s, std::string_view from, std::string_view to);

struct TTriad {
  std::string Operand1;
  std::string Kind1;
  std::string Operand2;
  std::string Kind2;
  std::string Operation;
  friend bool operator==(const TTriad&, const TTriad&) = default;
};
using TTriadArray = std::vector<TTriad>;

struct TPolynom {
  std::string Variable;                   // one lower-case letter, or empty for a constant
  std::vector<std::string> Coefficients;  // [k] belongs to Variable^k; empty: no polynomial
  friend bool operator==(const TPolynom&, const TPolynom&) = default;
};

// Limits that keep explosive texts from hanging or exhausting the stack; no
// school exercise comes near them. Beyond any of them the result is "INF".
struct SimplifierLimits {
  static constexpr std::size_t MaxTextLength = 10000;    // characters of one text
  static constexpr int MaxParenthesisDepth = 200;        // nested "(" in one text
  static constexpr std::size_t MaxSteps = 4000;          // steps of one text
  static constexpr std::size_t MaxDegree = 200;          // highest power of a polynomial
  static constexpr int MaxNesting = 40;                  // texts simplified within texts
  static constexpr std::int64_t MaxWork = 600'000;       // work units of one call
};

// The operations below throw a std::exception where SimplifyExpression would
// give "INF" or "NAN".

// Work units spent by the last SimplifyExpression call of this thread.
std::int64_t LastSimplifyWork();

std::string OperandKind(const std::string& text);
std::vector<std::string> Tokenize(const std::string& text);
TTriadArray ParseToTriads(const std::string& text);
// Appends the steps of `text`; their numbers continue after the existing ones.
void BuildTriads(const std::string& text, TTriadArray& triads);
// The polynomial of step `index` (0-based) of `triads`.
TPolynom EvaluateTriad(const TTriadArray& triads, std::size_t index);
TPolynom AddPolynomials(const TPolynom& a, const TPolynom& b);
TPolynom MultiplyPolynomials(const TPolynom& a, const TPolynom& b);
// The text of step `index` (0-based), before the second pass.
std::string RenderTriad(const TTriadArray& triads, std::size_t index);
std::string RemoveRedundantParentheses(const std::string& text);

// (numerator, denominator) with denominator 1..200, or nothing.
std::optional<std::pair<std::int64_t, std::int64_t>> FindFraction(long double y);
// (c, m) with |n| = c*c*m, m free of square factors, c carrying the sign of n.
std::pair<std::int64_t, std::int64_t> SplitSquareFactor(std::int64_t n);

}  // namespace geomira
