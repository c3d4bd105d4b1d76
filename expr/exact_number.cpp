/*
 * Finds an exact-looking form for a float: a fraction with denominator up to 200, else a square
 * root built from a fraction found for x², else plain number text. FindFraction scans denominators
 * and SplitSquareFactor pulls square factors out by trial division.
 */
#include <cmath>
#include <cstdlib>

#include "expr/number_text.h"
#include "expr/polynomial.h"
#include "expr/simplifier.h"

namespace geomira {

// The first k that brings k*y within 1E-5 of a non-zero integer wins, so the smallest denominator:
// 0,75 gives (3, 4) at k = 4.
std::optional<std::pair<std::int64_t, std::int64_t>> FindFraction(long double y) {
  for (int k = 1; k <= 200; ++k) {
    long double a = k * y;
    long double r = std::nearbyint(a);  // ties to even in the default rounding mode
    if (std::fabs(r - a) <= 0.00001L && std::fabs(a) > 0.00001L) {
      // Large numerators are no fraction worth showing; the bound on |r| also
      // keeps the conversion below defined for huge negative values.
      if (std::fabs(r) > 1000000) return std::nullopt;
      return std::make_pair(static_cast<std::int64_t>(r), static_cast<std::int64_t>(k));
    }
  }
  return std::nullopt;
}

// Example: -72 leaves (-2, 18) after a = 2, then (-6, 2) after a = 3, since 72 = 36*2.
std::pair<std::int64_t, std::int64_t> SplitSquareFactor(std::int64_t n) {
  std::int64_t c = n < 0 ? -1 : (n > 0 ? 1 : 0);
  std::int64_t m = n < 0 ? -n : n;
  for (std::int64_t a = 2; a * a <= m; ++a) {
    while (m % (a * a) == 0) {
      m /= a * a;
      c *= a;
    }
  }
  return {c, m};
}

std::string ExactNumberText(float x) {
  if (std::fabs(x) < 0.0000001f) return "0";
  std::string coefficient, radical;
  bool found = false;
  for (int i = 1; i <= 2 && !found; ++i) {
    float y = i == 1 ? x : x * x;
    auto fraction = FindFraction(static_cast<long double>(y));
    if (!fraction) continue;
    found = true;
    auto [p, q] = *fraction;
    if (i == 1) {
      coefficient = q < 2 ? std::to_string(p) : std::to_string(p) + "/" + std::to_string(q);
    } else {
      auto [P, Pr] = SplitSquareFactor(p);
      auto [Q, Qr] = SplitSquareFactor(q);
      // A square-free part in the denominator moves into the radical: when x² reads as 1/2 the
      // result is «(1/2)*sqrt(2)».
      if (Q * Qr > 1) {
        coefficient = std::to_string(P) + "/" + std::to_string(Q * Qr);
      } else if (P > 1) {
        coefficient = std::to_string(P);
      }
      if (Qr > 1) {
        radical = "sqrt(" + std::to_string(Pr * Qr) + ")";
      } else if (Pr > 1) {
        radical = "sqrt(" + std::to_string(Pr) + ")";
      }
    }
  }
  // The sign was lost in x², so it is put back on the coefficient or, failing that, on the
  // radical.
  if (x < 0) {
    if (!coefficient.empty() && coefficient[0] != '-') {
      coefficient = "-" + coefficient;
    } else if (coefficient.empty() && !radical.empty() && radical[0] != '-') {
      radical = "-" + radical;
    }
  }
  if (!coefficient.empty() && !radical.empty()) return "(" + coefficient + ")*" + radical;
  if (!coefficient.empty()) return coefficient;
  if (!radical.empty()) return radical;
  return NumberText(static_cast<long double>(x));
}

}  // namespace geomira
