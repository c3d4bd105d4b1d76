/*
 * Exact arithmetic on sums of rational multiples of square roots of square-free integers, kept as
 * sorted Surds. A GiNaC expression is used as a fallback for roots of sums ("nested"), and a
 * double when the work budget is exceeded or an operation has no exact form. Every Number shares
 * an immutable Rep, and each operator picks its path by the operands' forms: any approximate
 * operand gives an approximate result, any nested one goes through GiNaC, and otherwise surds
 * combine term by term. Parse reads definition texts with a recursive-descent Parser whose letters
 * resolve through a ParameterText callback. IntegerScale turns a vector into its smallest integer
 * multiple.
 */
#include "exact/number.h"

#include <ginac/ginac.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <utility>

namespace geomira::exact {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// The work budget: numbers beyond these sizes are carried on as decimals.
constexpr int kMaxBits = 256;         // numerator or denominator of a coefficient
constexpr std::size_t kMaxTerms = 16;  // root terms of one number
constexpr std::size_t kMaxNested = 400;  // nodes of a nested root expression
// Trial division runs only up to this bound. A larger remainder is accepted only when it is
// provably prime or a perfect square.
constexpr long kTrialLimit = 10000;   // trial division for square factors

// Coefficient times the square root of a square-free radicand (1: rational).
struct Term {
  // A radicand of 1 marks the rational part of a number.
  numeric radicand;
  numeric coefficient;
};
using Surds = std::vector<Term>;  // sorted by radicand, no zero coefficients

// int_length is the bit length of an integer, so more than 256 bits in either the numerator or the
// denominator counts as too big.
bool TooBig(const numeric& q) {
  return q.numer().int_length() > kMaxBits || q.denom().int_length() > kMaxBits;
}

// The prime factors of n > 0 by trial division; false when a factor beyond
// the trial limit could repeat (the remainder is then not certainly prime).
bool Factor(numeric n, std::vector<std::pair<numeric, int>>& out) {
  out.clear();
  // p runs over 2, 3, 5, 7, 9, ... (every odd number after 2). A composite p never divides,
  // because its prime factors were already removed.
  for (long p = 2; p <= kTrialLimit; p += (p == 2 ? 1 : 2)) {
    numeric np(p);
    // Once p² exceeds the remainder, the remainder is 1 or a prime.
    if (np * np > n) break;
    int k = 0;
    while (GiNaC::irem(n, np).is_zero()) {
      n = GiNaC::iquo(n, np);
      ++k;
    }
    if (k > 0) out.emplace_back(np, k);
  }
  if (n == 1) return true;
  numeric limit(kTrialLimit);
  // A remainder without factors up to the limit that is at most limit² is prime, e.g. 10007.
  if (n <= limit * limit) {
    out.emplace_back(n, 1);
    return true;
  }
  // Beyond limit², the remainder could be a product of large primes. Only a perfect square is
  // still handled, by factoring its root and doubling the exponents: 10007² gives (10007, 2).
  numeric root = GiNaC::isqrt(n);
  if (root * root == n) {
    std::vector<std::pair<numeric, int>> inner;
    if (!Factor(root, inner)) return false;
    for (auto& [p, k] : inner) out.emplace_back(p, 2 * k);
    return true;
  }
  // Otherwise a repeated large factor cannot be ruled out.
  return false;
}

// n = k² · s with s square-free; false past the budget.
bool SquareFree(const numeric& n, numeric& k, numeric& s) {
  std::vector<std::pair<numeric, int>> f;
  if (!Factor(n, f)) return false;
  k = 1;
  s = 1;
  // Each prime contributes p^(e/2) to k and, for an odd e, p to s. For example, 72 = 2³·3² gives k
  // = 6 and s = 2.
  for (auto& [p, e] : f) {
    for (int i = 0; i < e / 2; ++i) k *= p;
    if (e % 2) s *= p;
  }
  return true;
}

void AddTerm(Surds& s, const numeric& radicand, const numeric& coefficient) {
  if (coefficient.is_zero()) return;
  // A binary search keeps the terms sorted by radicand. A term that cancels to zero is erased, so
  // the list never holds zero coefficients and zero is exactly the empty list.
  auto it = std::lower_bound(s.begin(), s.end(), radicand,
                             [](const Term& t, const numeric& r) { return t.radicand < r; });
  if (it != s.end() && it->radicand == radicand) {
    it->coefficient += coefficient;
    if (it->coefficient.is_zero()) s.erase(it);
  } else {
    s.insert(it, Term{radicand, coefficient});
  }
}

ex ToEx(const Surds& s) {
  ex sum = 0;
  // Terms with radicand 1 become plain rationals rather than c·sqrt(1).
  for (const Term& t : s) sum += t.radicand == 1 ? ex(t.coefficient) : t.coefficient * GiNaC::sqrt(ex(t.radicand));
  return sum;
}

double ValueOf(const Surds& s) {
  double v = 0;
  for (const Term& t : s) v += t.coefficient.to_double() * std::sqrt(t.radicand.to_double());
  return v;
}

// A result that does not evaluate to a number gives NaN; any imaginary part is dropped.
double ValueOf(const ex& e) {
  ex f = GiNaC::evalf(e);
  if (GiNaC::is_a<numeric>(f)) return GiNaC::ex_to<numeric>(f).real().to_double();
  return std::nan("");
}

// The display form has three decimals and a decimal comma. Negative zero is shown as 0,000, and
// the sign is a Unicode minus: -1.5 gives "−1,500".
std::string Decimal3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  if (s == "-0.000") s = "0.000";
  std::replace(s.begin(), s.end(), '.', ',');
  if (!s.empty() && s[0] == '-') s = "\u2212" + s.substr(1);
  return s;
}

std::string IntText(const numeric& n) {
  std::ostringstream out;
  out << n;
  return out.str();
}

}  // namespace

// A Rep has one of three forms. An exact surd number sets surds and e (the same value as a GiNaC
// expression). A nested number sets only e. An approximate number has neither. value is set in
// every form and drives Sign, IsZero for inexact numbers and approximate arithmetic. budget marks
// approximations forced by the limits, as opposed to Approximate, sin and cos.
struct Number::Rep {
  bool exact = true;
  bool budget = false;
  bool nested = false;  // e holds roots of sums; surds is unused
  Surds surds;
  ex e;
  double value = 0;
};

namespace {

std::shared_ptr<Number::Rep> FromSurds(Surds s) {
  auto r = std::make_shared<Number::Rep>();
  // Too many terms or an oversized coefficient degrades to an approximation of the same value.
  if (s.size() > kMaxTerms || std::any_of(s.begin(), s.end(), [](const Term& t) { return TooBig(t.coefficient); })) {
    r->exact = false;
    r->budget = true;
    r->value = ValueOf(s);
    return r;
  }
  r->value = ValueOf(s);
  r->e = ToEx(s);
  r->surds = std::move(s);
  return r;
}

std::shared_ptr<Number::Rep> FromApprox(double v, bool budget) {
  auto r = std::make_shared<Number::Rep>();
  r->exact = false;
  r->budget = budget;
  r->value = v;
  return r;
}

std::shared_ptr<Number::Rep> FromNested(const ex& e) {
  double v = ValueOf(e);
  // A cheap check on the top-level operand count comes first. Then a preorder walk stops as soon
  // as more than 400 nodes are seen. Past either limit, the value computed beforehand is kept as a
  // budget approximation.
  if (GiNaC::nops(e) > kMaxNested || e.nops() > kMaxNested) return FromApprox(v, true);
  std::size_t nodes = 0;
  for (GiNaC::const_preorder_iterator it = e.preorder_begin(); it != e.preorder_end(); ++it)
    if (++nodes > kMaxNested) return FromApprox(v, true);
  auto r = std::make_shared<Number::Rep>();
  r->nested = true;
  r->e = e;
  r->value = v;
  return r;
}

// sqrt(q) for a rational q >= 0 as surds.
std::optional<Surds> RootOfRational(const numeric& q) {
  Surds s;
  // Zero gives the empty list.
  if (q.is_zero()) return s;
  // sqrt(a/b) = sqrt(a·b)/b, so the root is taken of numerator times denominator. For q = 3/8: n =
  // 24 = 2²·6, so k = 2, s = 6, and the term is (2/8)·√6 = √6/4.
  numeric n = q.numer() * q.denom();
  numeric k, f;
  if (TooBig(q) || !SquareFree(n, k, f)) return std::nullopt;
  AddTerm(s, f, k / q.denom());
  return s;
}

Surds Multiply(const Surds& a, const Surds& b) {
  Surds out;
  for (const Term& x : a)
    for (const Term& y : b) {
      // √a·√b = g·√(a/g · b/g) with g = gcd(a, b). Because both radicands are square-free, the new
      // radicand is square-free too: √6·√10 gives g = 2 and 2√15.
      numeric g = GiNaC::gcd(x.radicand, y.radicand);
      AddTerm(out, (x.radicand / g) * (y.radicand / g), x.coefficient * y.coefficient * g);
    }
  return out;
}

// The conjugate that flips the sign of every root whose radicand the prime p divides.
Surds Conjugate(const Surds& a, const numeric& p) {
  Surds out = a;
  // Writing the number as A + B√p, the conjugate is A − B√p, and their product A² − B²p holds no
  // √p: (1 + √2)(1 − √2) = −1.
  for (Term& t : out)
    if (GiNaC::irem(t.radicand, p).is_zero()) t.coefficient = -t.coefficient;
  return out;
}

// 1 / d for surds, denominators free of roots; nothing past the budget.
std::optional<Surds> Reciprocal(const Surds& d) {
  // num/den starts as 1/d. Each round multiplies both by a conjugate, which removes one prime from
  // den's radicands without adding others. For example, 1/(1 + √2) becomes (1 − √2)/(−1).
  Surds num{{numeric(1), numeric(1)}};
  Surds den = d;
  // Eight rounds cover at most eight distinct primes among the radicands. With more primes,
  // nothing is returned.
  for (int guard = 0; guard < 8; ++guard) {
    const Term* withRoot = nullptr;
    for (const Term& t : den)
      if (t.radicand != 1) withRoot = &t;
    // Once den is rational it is a single radicand-1 term, and num is divided by it. An empty den
    // is zero, which has no reciprocal.
    if (!withRoot) {
      if (den.empty()) return std::nullopt;
      numeric q = den[0].coefficient;
      for (Term& t : num) t.coefficient /= q;
      return num;
    }
    std::vector<std::pair<numeric, int>> f;
    // The prime removed is the smallest prime of the last term that has a root.
    if (!Factor(withRoot->radicand, f) || f.empty()) return std::nullopt;
    Surds c = Conjugate(den, f[0].first);
    num = Multiply(num, c);
    den = Multiply(den, c);
    // Past kMaxTerms terms the caller falls back to a decimal.
    if (num.size() > kMaxTerms || den.size() > kMaxTerms) return std::nullopt;
  }
  return std::nullopt;
}

ex AsEx(const Number::Rep& r) { return r.e; }

// School text of a rational.
std::string RationalText(const numeric& q, bool latex) {
  // Text uses the Unicode minus and LaTeX a plain '-': −3/4 gives "−3/4" or "-\frac{3}{4}".
  std::string sign = q < 0 ? (latex ? "-" : "\u2212") : "";
  numeric a = GiNaC::abs(q);
  if (a.denom() == 1) return sign + IntText(a.numer());
  if (latex) return sign + "\\frac{" + IntText(a.numer()) + "}{" + IntText(a.denom()) + "}";
  return sign + IntText(a.numer()) + "/" + IntText(a.denom());
}

// One term without its sign.
std::string TermText(const numeric& radicand, const numeric& magnitude, bool latex) {
  if (radicand == 1) return RationalText(magnitude, latex);
  std::string root = latex ? "\\sqrt{" + IntText(radicand) + "}" : "\u221A" + IntText(radicand);
  // The magnitude p/q is split around the root. 3/2·√5 reads "3/2·√5", 1/2·√5 reads "√5/2" and
  // 2·√5 reads "2√5".
  numeric p = magnitude.numer(), q = magnitude.denom();
  if (q == 1) return p == 1 ? root : IntText(p) + root;
  if (p == 1) return latex ? "\\frac{" + root + "}{" + IntText(q) + "}" : root + "/" + IntText(q);
  return latex ? "\\frac{" + IntText(p) + "}{" + IntText(q) + "}" + root : IntText(p) + "/" + IntText(q) + "\u00B7" + root;
}

// Signs are taken out of the terms so that they read as operators: "1 − √2", not "1 + −√2". The
// rational term comes first because terms are sorted by radicand. In LaTeX every space is removed
// afterwards.
std::string SurdsText(const Surds& s, bool latex) {
  if (s.empty()) return "0";
  std::string out;
  const std::string minus = latex ? "-" : "\u2212";
  for (std::size_t i = 0; i < s.size(); ++i) {
    bool negative = s[i].coefficient < 0;
    std::string t = TermText(s[i].radicand, GiNaC::abs(s[i].coefficient), latex);
    if (i == 0)
      out = (negative ? minus : "") + t;
    else
      out += (negative ? " " + minus + " " : std::string(" + ")) + t;
  }
  if (latex) out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

// A general expression with roots of sums, in school notation.
std::string ExText(const ex& e, bool latex);

// Sums and non-integer rationals get brackets where they stand as a base, a denominator or an
// exponent, so "1/(a + b)" stays unambiguous.
std::string Wrapped(const ex& e, bool latex) {
  std::string t = ExText(e, latex);
  if (GiNaC::is_a<GiNaC::add>(e) || (GiNaC::is_a<numeric>(e) && !GiNaC::ex_to<numeric>(e).is_integer()))
    return latex ? "\\left(" + t + "\\right)" : "(" + t + ")";
  return t;
}

std::string ExText(const ex& e, bool latex) {
  const std::string minus = latex ? "-" : "\u2212";
  if (GiNaC::is_a<numeric>(e)) return RationalText(GiNaC::ex_to<numeric>(e), latex);
  if (GiNaC::is_a<GiNaC::add>(e)) {
    std::string out;
    for (std::size_t i = 0; i < e.nops(); ++i) {
      std::string t = ExText(e.op(i), latex);
      // A summand counts as negative when its text starts with the minus sign. That minus is moved
      // out to join the sum as an operator.
      bool negative = t.rfind(minus, 0) == 0;
      if (i == 0)
        out = t;
      else
        out += negative ? " " + minus + " " + t.substr(minus.size()) : " + " + t;
    }
    return out;
  }
  if (GiNaC::is_a<GiNaC::power>(e)) {
    ex base = e.op(0), exponent = e.op(1);
    // A square root is shown as √ before its base, which is bracketed unless it is a number. In
    // LaTeX, \sqrt{...} already groups.
    if (exponent == GiNaC::numeric(1, 2))
      return latex ? "\\sqrt{" + ExText(base, latex) + "}"
                   : "\u221A" + (GiNaC::is_a<numeric>(base) ? ExText(base, latex) : "(" + ExText(base, latex) + ")");
    if (exponent == GiNaC::numeric(-1, 2))
      return latex ? "\\frac{1}{\\sqrt{" + ExText(base, latex) + "}}" : "1/\u221A(" + ExText(base, latex) + ")";
    if (exponent == -1) return latex ? "\\frac{1}{" + ExText(base, latex) + "}" : "1/" + Wrapped(base, latex);
    // Any other negative exponent becomes 1 over the positive power.
    if (GiNaC::is_a<numeric>(exponent) && GiNaC::ex_to<numeric>(exponent) < 0) {
      std::string down = Wrapped(GiNaC::pow(base, -exponent), latex);
      return latex ? "\\frac{1}{" + down + "}" : "1/" + down;
    }
    return Wrapped(base, latex) + "^" + (latex ? "{" + ExText(exponent, latex) + "}" : Wrapped(exponent, latex));
  }
  if (GiNaC::is_a<GiNaC::mul>(e)) {
    // Numerator and denominator apart, so the text reads back unambiguously.
    std::string sign;
    // Numeric factors set the sign and put their numerator and denominator in front. Powers with
    // negative exponents go below the line, and everything else goes on top. For example, −2/3
    // times √(1 + √2) reads "−(2·√(1 + √2))/3".
    std::vector<std::string> top, bottom;
    for (std::size_t i = 0; i < e.nops(); ++i) {
      ex f = e.op(i);
      if (GiNaC::is_a<numeric>(f)) {
        numeric q = GiNaC::ex_to<numeric>(f);
        if (q < 0) sign = minus;
        q = GiNaC::abs(q);
        if (q.denom() != 1) bottom.insert(bottom.begin(), IntText(q.denom()));
        if (q.numer() != 1) top.insert(top.begin(), IntText(q.numer()));
        continue;
      }
      if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<numeric>(f.op(1)) && GiNaC::ex_to<numeric>(f.op(1)) < 0) {
        bottom.push_back(Wrapped(GiNaC::pow(f.op(0), -f.op(1)), latex));
        continue;
      }
      top.push_back(Wrapped(f, latex));
    }
    const std::string times = latex ? "\\cdot " : "\u00B7";
    auto joined = [&](const std::vector<std::string>& parts) {
      std::string out;
      for (const std::string& p : parts) out += (out.empty() ? "" : times) + p;
      return out.empty() ? std::string("1") : out;
    };
    std::string out = joined(top);
    if (!bottom.empty()) {
      std::string down = joined(bottom);
      if (latex)
        out = "\\frac{" + out + "}{" + down + "}";
      else
        out = (top.size() > 1 ? "(" + out + ")" : out) + "/" + (bottom.size() > 1 ? "(" + down + ")" : down);
    }
    // An empty top reads "1".
    return sign + out;
  }
  // Any other expression falls back to GiNaC's own printing.
  std::ostringstream s;
  s << e;
  return s.str();
}

// One shared zero Rep serves every default-constructed Number.
std::shared_ptr<const Number::Rep> Zero() {
  static const std::shared_ptr<const Number::Rep> zero = FromSurds({});
  return zero;
}

}  // namespace

Number::Number() : rep_(Zero()) {}
// An integer n is the single rational term n·√1.
Number::Number(long long n) : rep_(FromSurds(n == 0 ? Surds{} : Surds{{numeric(1), numeric(n)}})) {}
Number::Number(std::shared_ptr<const Rep> rep) : rep_(std::move(rep)) {}

Number Number::Fraction(long long numerator, long long denominator) {
  // A zero denominator gives an approximate NaN with the budget flag unset, rather than throwing.
  if (denominator == 0) return Approximate(std::nan(""));
  numeric q = numeric(numerator) / numeric(denominator);
  return Number(FromSurds(q.is_zero() ? Surds{} : Surds{{numeric(1), q}}));
}

Number Number::Approximate(double value) { return Number(FromApprox(value, false)); }

bool Number::IsExact() const { return rep_->exact; }
bool Number::BudgetExceeded() const { return rep_->budget; }
// Rational means exact, not nested, and at most one term, whose radicand is 1.
bool Number::IsRational() const {
  return rep_->exact && !rep_->nested && (rep_->surds.empty() || (rep_->surds.size() == 1 && rep_->surds[0].radicand == 1));
}
bool Number::IsInteger() const {
  return IsRational() && (rep_->surds.empty() || rep_->surds[0].coefficient.is_integer());
}
// Approximate values count as zero below 1e-9. Exact surds are zero only when the list is empty,
// which AddTerm's erasing of cancelled terms makes an exact test.
bool Number::IsZero() const {
  if (!rep_->exact) return std::fabs(rep_->value) < 1e-9;
  if (rep_->nested) {
    // Roots of sums have no unique form; the value decides.
    return std::fabs(rep_->value) < 1e-12;
  }
  return rep_->surds.empty();
}
// For every form, the sign comes from the double value.
int Number::Sign() const {
  if (IsZero()) return 0;
  return rep_->value < 0 ? -1 : 1;
}
double Number::Value() const { return rep_->value; }

// Approximate numbers show as "≈ " with three decimals; exact ones show in school notation.
std::string Number::Text() const {
  if (!rep_->exact) return "\u2248 " + Decimal3(rep_->value);
  if (rep_->nested) return ExText(rep_->e, false);
  return SurdsText(rep_->surds, false);
}

std::string Number::Latex() const {
  if (!rep_->exact) {
    std::string d = Decimal3(rep_->value);
    std::string out = "\\approx ";
    for (std::size_t i = 0; i < d.size(); ++i) {
      // Decimal3's Unicode minus is three UTF-8 bytes, so it is matched with a three-byte compare
      // and skipped with i += 2. The comma becomes {,} so that LaTeX does not space it like
      // punctuation.
      if (d.compare(i, 3, "\u2212") == 0) {
        out += "-";
        i += 2;
      } else if (d[i] == ',') {
        out += "{,}";
      } else {
        out += d[i];
      }
    }
    return out;
  }
  if (rep_->nested) return ExText(rep_->e, true);
  return SurdsText(rep_->surds, true);
}

std::string Number::Plain() const {
  std::ostringstream out;
  if (!rep_->exact) {
    char buf[64];
    // Seventeen significant digits are enough to read the same double back.
    std::snprintf(buf, sizeof buf, "%.17g", rep_->value);
    return buf;
  }
  out << rep_->e;
  return out.str();
}

// Negation is 0 − x, so it follows the same form rules as subtraction.
Number Number::operator-() const { return Number(0) - *this; }

Number operator+(const Number& a, const Number& b) {
  // An approximate operand makes the result approximate, with the budget flag kept from either
  // operand. A nested operand sends both through GiNaC's expand. Otherwise the second list's terms
  // are merged in: (1 + √2) + (1 − √2) gives 2.
  if (!a.rep_->exact || !b.rep_->exact)
    return Number(FromApprox(a.rep_->value + b.rep_->value, a.rep_->budget || b.rep_->budget));
  if (a.rep_->nested || b.rep_->nested) return Number(FromNested((AsEx(*a.rep_) + AsEx(*b.rep_)).expand()));
  Surds s = a.rep_->surds;
  for (const Term& t : b.rep_->surds) AddTerm(s, t.radicand, t.coefficient);
  return Number(FromSurds(std::move(s)));
}

Number operator-(const Number& a, const Number& b) {
  if (!a.rep_->exact || !b.rep_->exact)
    return Number(FromApprox(a.rep_->value - b.rep_->value, a.rep_->budget || b.rep_->budget));
  if (a.rep_->nested || b.rep_->nested) return Number(FromNested((AsEx(*a.rep_) - AsEx(*b.rep_)).expand()));
  Surds s = a.rep_->surds;
  for (const Term& t : b.rep_->surds) AddTerm(s, t.radicand, -t.coefficient);
  return Number(FromSurds(std::move(s)));
}

Number operator*(const Number& a, const Number& b) {
  if (!a.rep_->exact || !b.rep_->exact)
    return Number(FromApprox(a.rep_->value * b.rep_->value, a.rep_->budget || b.rep_->budget));
  if (a.rep_->nested || b.rep_->nested) return Number(FromNested((AsEx(*a.rep_) * AsEx(*b.rep_)).expand()));
  // A product with more than 16·16 term pairs is not attempted and becomes a budget approximation.
  if (a.rep_->surds.size() * b.rep_->surds.size() > kMaxTerms * kMaxTerms)
    return Number(FromApprox(a.rep_->value * b.rep_->value, true));
  return Number(FromSurds(Multiply(a.rep_->surds, b.rep_->surds)));
}

Number operator/(const Number& a, const Number& b) {
  // Division by zero, including an approximate value below 1e-9, gives NaN rather than throwing.
  if (b.IsZero()) return Number::Approximate(std::nan(""));
  if (!a.rep_->exact || !b.rep_->exact)
    return Number(FromApprox(a.rep_->value / b.rep_->value, a.rep_->budget || b.rep_->budget));
  // normal() puts nested quotients over a common denominator.
  if (a.rep_->nested || b.rep_->nested) return Number(FromNested((AsEx(*a.rep_) / AsEx(*b.rep_)).normal()));
  // Surds are divided by multiplying with the rationalised reciprocal: 1/√2 becomes √2/2.
  std::optional<Surds> r = Reciprocal(b.rep_->surds);
  if (!r) return Number(FromApprox(a.rep_->value / b.rep_->value, true));
  return Number(FromSurds(Multiply(a.rep_->surds, *r)));
}

Number Sqrt(const Number& a) {
  // A negative argument gives NaN.
  if (a.Sign() < 0) return Number::Approximate(std::nan(""));
  if (!a.rep_->exact) return Number(FromApprox(std::sqrt(a.rep_->value), a.rep_->budget));
  // A rational argument goes through RootOfRational, where an empty list means zero. If factoring
  // fails, the result is a budget decimal.
  if (a.IsRational()) {
    numeric q = a.rep_->surds.empty() ? numeric(0) : a.rep_->surds[0].coefficient;
    std::optional<Surds> s = RootOfRational(q);
    if (!s) return Number(FromApprox(std::sqrt(a.rep_->value), true));
    return Number(FromSurds(std::move(*s)));
  }
  // For x + y√s, denesting works when d = x² − y²s is a rational square r², giving √((x + r)/2) ±
  // √((x − r)/2). For 3 + 2√2: d = 9 − 8 = 1, r = 1, so u = √2, v = 1, and the root is √2 + 1.
  if (!a.rep_->nested && a.rep_->surds.size() == 2 && a.rep_->surds[0].radicand == 1) {
    // sqrt(x + y·√s) = √u + √v when x² − y²s is a rational square.
    const numeric& x = a.rep_->surds[0].coefficient;
    const numeric& y = a.rep_->surds[1].coefficient;
    const numeric& s = a.rep_->surds[1].radicand;
    numeric d = x * x - y * y * s;
    if (d >= 0 && !TooBig(d)) {
      numeric rn = GiNaC::isqrt(d.numer()), rd = GiNaC::isqrt(d.denom());
      if (rn * rn == d.numer() && rd * rd == d.denom()) {
        numeric r = rn / rd;
        Number u = Sqrt(Number(FromSurds({{numeric(1), (x + r) / 2}})));
        Number v = Sqrt(Number(FromSurds({{numeric(1), (x - r) / 2}})));
        Number out = y > 0 ? u + v : u - v;
        // Only an exact denested result is taken. A negative (x − r)/2 gives NaN there and falls
        // through.
        if (out.IsExact()) return out;
      }
    }
  }
  // Every other case becomes a nested GiNaC root, subject to the node budget.
  return Number(FromNested(GiNaC::sqrt(AsEx(*a.rep_))));
}

Number Abs(const Number& a) { return a.Sign() < 0 ? -a : a; }

// Equality is a zero test of the difference. Approximate values are therefore equal within 1e-9,
// and nested ones within 1e-12.
bool operator==(const Number& a, const Number& b) { return (a - b).IsZero(); }

Number& operator+=(Number& a, const Number& b) { return a = a + b; }

// ---- definition texts ------------------------------------------------------

namespace {

// The parser uses recursive descent. Sum reads + and −, and Product reads *, / and juxtaposition.
// Unary reads signs and a right-associative ^, and Primary reads brackets, literals, functions and
// parameter letters.
class Parser {
 public:
  Parser(const std::string& text, const ParameterText& parameter) : s_(text), parameter_(parameter) {}

  std::optional<Number> Run() {
    // A text is rejected when it is longer than 10000 characters, when characters are left unread,
    // or when its value is not finite.
    if (s_.size() > 10000) return std::nullopt;
    std::optional<Number> v = Sum();
    Skip();
    if (!v || i_ != s_.size()) return std::nullopt;
    if (!std::isfinite(v->Value())) return std::nullopt;
    return v;
  }

 private:
  // Deeper counts the nesting of Sum and Unary. Past 100 levels, parsing fails instead of
  // recursing further.
  struct Deeper {
    explicit Deeper(int& d) : d_(d) { ++d_; }
    ~Deeper() { --d_; }
    int& d_;
  };

  void Skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool Eat(char c) {
    Skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }

  std::optional<Number> Sum() {
    Deeper guard(depth_);
    if (depth_ > 100) return std::nullopt;
    std::optional<Number> v = Product();
    while (v) {
      if (Eat('+')) {
        std::optional<Number> w = Product();
        if (!w) return std::nullopt;
        v = *v + *w;
      } else if (Eat('-')) {
        std::optional<Number> w = Product();
        if (!w) return std::nullopt;
        v = *v - *w;
      } else {
        break;
      }
    }
    return v;
  }

  // The next character starts a factor written without "*" ("2a", "3(a+1)").
  bool Juxtaposed() {
    Skip();
    // A digit after a factor is not juxtaposition, so "2a" is 2·a, while "a2" leaves the 2 unread
    // and fails.
    return i_ < s_.size() && (s_[i_] == '(' || std::isalpha(static_cast<unsigned char>(s_[i_])));
  }

  std::optional<Number> Product() {
    std::optional<Number> v = Unary();
    while (v) {
      if (Juxtaposed()) {
        std::optional<Number> w = Unary();
        if (!w) return std::nullopt;
        v = *v * *w;
      } else if (Eat('*')) {
        std::optional<Number> w = Unary();
        if (!w) return std::nullopt;
        v = *v * *w;
      } else if (Eat('/')) {
        std::optional<Number> w = Unary();
        // A zero divisor makes the whole text invalid, whereas operator/ would give NaN.
        if (!w || w->IsZero()) return std::nullopt;
        v = *v / *w;
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<Number> Unary() {
    Deeper guard(depth_);
    if (depth_ > 100) return std::nullopt;
    if (Eat('-')) {
      std::optional<Number> v = Unary();
      if (!v) return std::nullopt;
      return -*v;
    }
    if (Eat('+')) return Unary();
    std::optional<Number> base = Primary();
    if (!base) return std::nullopt;
    if (!Eat('^')) return base;
    // The exponent is read by Unary, so 2^3^2 is 2^(3^2) and 2^-1 is accepted.
    std::optional<Number> exponent = Unary();
    if (!exponent) return std::nullopt;
    return Power(*base, *exponent);
  }

  // Exact powers are computed only for exact bases and rational exponents that are multiples of
  // 1/2, with |2·exponent| ≤ 64. For an odd n = 2·exponent, the base's root is raised to |n|;
  // otherwise the base is raised to |n/2|. The result is inverted for a negative n: 4^(3/2) gives
  // n = 3 and √4³ = 8. Every other case becomes a std::pow approximation.
  static std::optional<Number> Power(const Number& base, const Number& exponent) {
    Number twice = exponent * Number(2);
    if (base.IsExact() && exponent.IsRational() && twice.IsInteger() && std::fabs(twice.Value()) <= 64) {
      long long n = std::llround(twice.Value());
      Number b = base;
      if (n % 2 != 0) {
        // A negative base has no real value for a half-integer exponent.
        if (base.Sign() < 0) return std::nullopt;
        b = Sqrt(base);
      }
      long long k = std::llabs(n % 2 != 0 ? n : n / 2);
      Number out(1);
      for (long long i = 0; i < k; ++i) out = out * b;
      if (n < 0) {
        if (out.IsZero()) return std::nullopt;
        out = Number(1) / out;
      }
      return out;
    }
    double v = std::pow(base.Value(), exponent.Value());
    if (!std::isfinite(v)) return std::nullopt;
    return Number::Approximate(v);
  }

  std::optional<Number> Primary() {
    Skip();
    if (i_ >= s_.size()) return std::nullopt;
    char c = s_[i_];
    if (c == '(') {
      ++i_;
      std::optional<Number> v = Sum();
      if (!v || !Eat(')')) return std::nullopt;
      return v;
    }
    // A literal may start with the comma: ",5" is one half.
    if ((c >= '0' && c <= '9') || c == ',') return Literal();
    if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t start = i_;
      while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) ++i_;
      std::string word = s_.substr(start, i_ - start);
      std::string lower = word;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower == "sqrt" || lower == "sin" || lower == "cos") {
        if (!Eat('(')) return std::nullopt;
        std::optional<Number> arg = Sum();
        if (!arg || !Eat(')')) return std::nullopt;
        if (lower == "sqrt") {
          if (arg->Sign() < 0) return std::nullopt;
          return Sqrt(*arg);
        }
        // Angles in degrees, as the evaluation reads them; no exact form.
        double radians = arg->Value() * 0.017453292519943295;
        double v = lower == "sin" ? std::sin(radians) : std::cos(radians);
        return Number::Approximate(v);
      }
      // Every letter of a word is a parameter of its own: "ab" is a·b.
      if (!parameter_ || lower == "inf" || lower == "nan" || lower == "e") return std::nullopt;
      Number product(1);
      for (char letter : word) {
        // Each letter's value text is parsed by a fresh parser marked shown_, so its long decimals
        // stay exact. A letter without text, or with a text that does not parse, fails the whole
        // text.
        std::optional<std::string> shown = parameter_(letter);
        if (!shown) return std::nullopt;
        Parser reader(*shown, nullptr);
        reader.shown_ = true;
        std::optional<Number> value = reader.Run();
        if (!value) return std::nullopt;
        product = product * *value;
      }
      return product;
    }
    return std::nullopt;
  }

  // Digits with at most one decimal comma, optional exponent: exact as typed.
  std::optional<Number> Literal() {
    std::string digits;
    long long scale = 0;
    bool comma = false;
    // Each digit after the comma lowers the scale: "12,50" gives digits 1250 and scale −2.
    while (i_ < s_.size() && ((s_[i_] >= '0' && s_[i_] <= '9') || (s_[i_] == ',' && !comma))) {
      if (s_[i_] == ',') {
        comma = true;
      } else {
        digits += s_[i_];
        if (comma) --scale;
      }
      ++i_;
    }
    if (digits.empty()) return std::nullopt;
    // An E or e followed by digits shifts the scale. Without digits, the letter stays unread for
    // the next factor. Reading stops once the exponent reaches 100000.
    if (i_ < s_.size() && (s_[i_] == 'E' || s_[i_] == 'e')) {
      std::size_t j = i_ + 1;
      bool negative = false;
      if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) negative = s_[j++] == '-';
      std::size_t k = j;
      long long e = 0;
      while (k < s_.size() && s_[k] >= '0' && s_[k] <= '9' && e < 100000) e = e * 10 + (s_[k++] - '0');
      if (k > j) {
        i_ = k;
        scale += negative ? -e : e;
      }
    }
    // Leading zeros are stripped, but one digit is always kept: "007" becomes "7" and "000"
    // becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // More than 80 digits and scale together are read as a double with the budget flag set.
    if (digits.size() + std::llabs(scale) > 80) {
      double v = std::stod(digits) * std::pow(10.0, static_cast<double>(scale));
      if (!std::isfinite(v)) return std::nullopt;
      return Number(FromApprox(v, true));
    }
    numeric q(digits.c_str());
    q *= GiNaC::pow(numeric(10), numeric(scale));
    // A typed literal of 12 or more digits is taken as a rounded computed value. Unrounded may
    // recover its exact form; otherwise it stays an approximation. Values read from a parameter's
    // shown text keep their digits exactly.
    if (digits.size() >= 12 && !shown_) {
      if (std::optional<Surds> exact = Unrounded(q, static_cast<long long>(digits.size()) + scale))
        return Number(FromSurds(std::move(*exact)));
      // A computed value cut to 15 digits (a sine, a constructed point):
      // its digits are not exact, whatever they look like.
      return Number::Approximate(q.to_double());
    }
    return Number(FromSurds(q.is_zero() ? Surds{} : Surds{{numeric(1), q}}));
  }

  // The program writes computed definitions with 15 significant digits
  // ("3,66666666666667" for 11/3, "1,4142135623731" for sqrt(2)). Such a
  // decimal stands for the simple fraction or root whose 15-digit form it is,
  // when there is one: rounding it again gives exactly the same text.
  static std::optional<Surds> Unrounded(const numeric& d, long long integerDigits) {
    if (d.is_zero()) return std::nullopt;
    // A few units of the fifteenth significant digit: the evaluation rounds
    // every intermediate step to 15 digits ("-2*sqrt(3)" is 2 times a rounded root).
    numeric half = numeric(4) * GiNaC::pow(numeric(10), numeric(integerDigits - 15));
    numeric a = GiNaC::abs(d);
    numeric lo = a - half, hi = a + half;
    if (lo <= 0) return std::nullopt;
    int sign = d < 0 ? -1 : 1;
    // A fraction with a small denominator within the interval: continued fraction of the decimal.
    auto smallFraction = [](const numeric& from, const numeric& to) -> std::optional<numeric> {
      numeric x = (from + to) / 2;
      numeric h0(0), h1(1), k0(1), k1(0);
      numeric rest = x;
      for (int i = 0; i < 40; ++i) {
        numeric whole = GiNaC::iquo(rest.numer(), rest.denom());  // rest > 0
        numeric h2 = whole * h1 + h0, k2 = whole * k1 + k0;
        if (k2 > 10000) return std::nullopt;
        numeric c = h2 / k2;
        if (c >= from && c <= to) return c;
        h0 = h1;
        h1 = h2;
        k0 = k1;
        k1 = k2;
        numeric frac = rest - whole;
        if (frac.is_zero()) return std::nullopt;
        rest = 1 / frac;
      }
      return std::nullopt;
    };
    if (std::optional<numeric> f = smallFraction(lo, hi)) return Surds{{numeric(1), sign * *f}};
    // A root: its square is a small fraction in the squared interval.
    if (std::optional<numeric> f = smallFraction(lo * lo, hi * hi)) {
      std::optional<Surds> root = RootOfRational(*f);
      // A root that comes out rational is left to the first search, so only results with a real
      // root are accepted.
      if (root && !root->empty() && root->front().radicand != 1) {
        for (Term& t : *root) t.coefficient *= sign;
        return root;
      }
    }
    return std::nullopt;
  }

  // s_ refers to the caller's text, which must outlive the parser.
  const std::string& s_;
  const ParameterText& parameter_;
  std::size_t i_ = 0;
  int depth_ = 0;
  bool shown_ = false;  // a parameter's value as its window shows it: exact as written
};

}  // namespace

std::optional<Number> Parse(const std::string& text, const ParameterText& parameter) {
  try {
    // Any std::exception thrown while parsing becomes an empty result, so callers see a single
    // failure path.
    return Parser(text, parameter).Run();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- integer vectors -------------------------------------------------------------

Number IntegerScale(const std::vector<Number>& v) {
  // All entries rational multiples of one root √s: divide by √s first.
  numeric radicand(0);
  // The scale is computed only when every entry is exact and every nonzero entry is a rational
  // multiple of one common root. Any other entry leaves the scale at 1.
  for (const Number& x : v) {
    if (!x.IsExact() || x.rep_->nested || x.rep_->surds.size() > 1) return Number(1);
    if (x.rep_->surds.empty()) continue;
    const numeric& r = x.rep_->surds[0].radicand;
    if (radicand != 0 && r != radicand) return Number(1);
    radicand = r;
  }
  // An empty vector, or one without nonzero entries, keeps the scale at 1.
  if (radicand == 0) return Number(1);
  // The lcm of the denominators clears the fractions, and the gcd of the cleared numerators
  // removes common factors. For (1/2, 3/4, 0): lcm 4, numerators 2 and 3, gcd 1, scale 4, result
  // (2, 3, 0).
  numeric lcm(1), gcd(0);
  for (const Number& x : v)
    if (!x.rep_->surds.empty()) lcm = GiNaC::lcm(lcm, x.rep_->surds[0].coefficient.denom());
  for (const Number& x : v)
    if (!x.rep_->surds.empty()) gcd = GiNaC::gcd(gcd, (x.rep_->surds[0].coefficient * lcm).numer());
  if (gcd.is_zero()) return Number(1);
  Number scale = Number(FromSurds({{numeric(1), lcm / gcd}}));
  // A common root is divided out as well: (√2, 2√2) gets the scale 1/√2 and becomes (1, 2).
  if (radicand != 1) scale = scale / Number(FromSurds({{radicand, numeric(1)}}));
  return scale;
}

std::vector<Number> SmallestIntegerVector(const std::vector<Number>& v) {
  Number k = IntegerScale(v);
  std::vector<Number> out;
  for (const Number& x : v) out.push_back(x * k);
  return out;
}

}  // namespace geomira::exact

// CLN allocates a few bytes of its start-up tables that it never frees; a
// leak check of any program using exact numbers would report them.
extern "C" const char* __lsan_default_suppressions();
// LeakSanitizer reads this string at start-up, and each line names one leak pattern to suppress.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcln.so\n"; }
