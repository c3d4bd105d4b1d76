#pragma once
// Expression texts compiled once: the checks of evaluation, the parameters a
// text uses and a small step program. Evaluating a compiled text computes, in
// extended precision and with every intermediate rounded to 15 significant
// digits, exactly what substituting the values as text and simplifying would,
// without writing or reading any text.
#include <array>
#include <cstdint>
#include <string>

#include "expr/variables.h"

namespace geomira {

// Why a text stays on the text route (its steps would not all be numbers).
enum class TextRouteReason : std::uint8_t {
  Malformed,  // the steps cannot be built; the text evaluates to an error
  Symbolic,   // a step has no numeric value (a function of a function name ...)
  Limits,     // long values could reach the simplifier's limits
  Marker,     // a number of the text looks like a parameter's place holder
  Count
};

struct CompiledExpressionStats {
  std::uint64_t compiled = 0;                // texts compiled
  std::uint64_t evaluations = 0;             // evaluations through the cache
  std::uint64_t textRouteEvaluations = 0;    // of those, done by substitution and simplification
  std::uint64_t estimated = 0;               // programs run in double precision with error bounds
  std::uint64_t slowRoundings = 0;           // roundings to 15 digits that wrote the number out
  std::array<std::uint64_t, static_cast<std::size_t>(TextRouteReason::Count)> textRouteTexts{};
};

// Counters of this thread, since the last reset.
const CompiledExpressionStats& CompiledStats();
// Forgets every compiled text and the counters.
void ResetCompiledExpressions();

// EvaluateExpression. The special texts ("INF", "-INF", "NAN") have no
// letters: they compile to their constants like any other text without one.
float EvaluateCompiled(const std::string& text, TVarsArray& table);

// The value of NumberText(x) read back: x rounded to 15 significant digits.
// x must be finite.
long double RoundToNumberText(long double x);

}  // namespace geomira
