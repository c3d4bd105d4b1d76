// The inner steps of the simplifier, where their rules carry the design.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "expr/polynomial.h"

namespace geomira {

// Lets gtest print a TPolynom in failure messages as its variable and then its coefficient texts
// in stored order. It sits directly in geomira, outside the unnamed namespace, so
// argument-dependent lookup finds it for TPolynom.
void PrintTo(const TPolynom& p, std::ostream* os) {
  *os << p.Variable << ":[";
  for (const auto& c : p.Coefficients) *os << " " << c;
  *os << " ]";
}

namespace {

using Tokens = std::vector<std::string>;

// Numbers with a decimal comma and a signed exponent, bracketed variables (nesting included) and
// braced step references each stay one token. Other runs of letters split into single letters, so
// sqrtx is not a function name.
TEST(Steps, Tokenize) {
  const std::pair<const char*, Tokens> cases[] = {
      {"2,5E-3*[a]", {"2,5E-3", "*", "[a]"}},
      {"12-3", {"12", "-", "3"}},
      {"sqrt{12}+[b]", {"sqrt", "{12}", "+", "[b]"}},
      {"2sin{1}", {"2", "sin", "{1}"}},
      {"INF-NAN", {"INF", "-", "NAN"}},
      {"abc", {"a", "b", "c"}},
      {"sqrtx", {"s", "q", "r", "t", "x"}},
      {"[[a]]({1})", {"[[a]]", "(", "{1}", ")"}},
  };
  for (const auto& [text, tokens] : cases) EXPECT_EQ(Tokenize(text), tokens) << text;
}

// Only braces around digits make a triad reference, and only a single lower-case letter in
// brackets makes a variable. A sign, a decimal comma and an exponent still give a number, and E on
// its own counts as a number.
TEST(Steps, OperandKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "error"},      {"{12}", "triad"},    {"{1a}", "error"},  {"{}", "error"},
      {"[a]", "variable"}, {"[A]", "error"},    {"[ab]", "error"},  {"-2,5E-3", "number"},
      {"E", "number"},    {"sqrt", "error"},    {"INF", "error"},
  };
  for (const auto& [text, kind] : cases) EXPECT_EQ(OperandKind(text), kind) << text;
}

// Each triad holds left operand, its kind, right operand, its kind and operator. The parenthesis
// is reduced first, then the power refers to it as {1}, and the juxtaposed 2 becomes an explicit
// product. References count from 1.
TEST(Steps, ParseToTriadsCutsInnermostParenthesesFirst) {
  const TTriadArray expected = {
      {"[a]", "variable", "1", "number", "+"},
      {"{1}", "triad", "2", "number", "^"},
      {"2", "number", "{2}", "triad", "*"},
  };
  EXPECT_EQ(ParseToTriads("2(a+1)^2"), expected);
}

// The minus after "*" becomes its own triad, 0 minus the result of the parenthesis.
TEST(Steps, ASignInFrontOfAStepBecomesANegationStep) {
  const TTriadArray expected = {
      {"[a]", "variable", "1", "number", "+"},
      {"0", "number", "{1}", "triad", "-"},
      {"2", "number", "{2}", "triad", "*"},
  };
  EXPECT_EQ(ParseToTriads("2*-(a+1)"), expected);
}

// A text with no operator still yields one triad, so later steps always have a last triad to
// evaluate.
TEST(Steps, SingleOperandIsZeroPlusIt) {
  const TTriadArray expected = {{"0", "number", "[a]", "variable", "+"}};
  EXPECT_EQ(ParseToTriads("a"), expected);
}

// EvaluateTriad takes a 0-based index, while references inside triads are 1-based. The product is
// a polynomial in b with both coefficients a+1, lowest power first, which RenderTriad writes as
// (a+1)b+a+1.
TEST(Steps, EvaluateAndRender) {
  const TTriadArray triads = ParseToTriads("(a+1)*(b+1)");
  EXPECT_EQ(EvaluateTriad(triads, 0), (TPolynom{"b", {"1", "1"}}));  // the last "(" comes first
  EXPECT_EQ(EvaluateTriad(triads, 1), (TPolynom{"a", {"1", "1"}}));
  EXPECT_EQ(EvaluateTriad(triads, 2), (TPolynom{"b", {"a+1", "a+1"}}));
  EXPECT_EQ(RenderTriad(triads, 2), "(a+1)b+a+1");
}

// Coefficients are texts, lowest power first, and zero coefficients are kept. A polynomial with an
// empty variable is a constant and adds into the constant coefficient. Multiplying by a polynomial
// in another letter puts the whole first polynomial into each coefficient: (a+1)·2b gives 0 +
// (2a+2)b.
TEST(Steps, Polynomials) {
  const TPolynom a{"a", {"1", "1"}};
  EXPECT_EQ(AddPolynomials(a, {"a", {"-1", "-1", "2"}}), (TPolynom{"a", {"0", "0", "2"}}));
  EXPECT_EQ(AddPolynomials(a, {"", {"5"}}), (TPolynom{"a", {"6", "1"}}));
  EXPECT_EQ(MultiplyPolynomials(a, a), (TPolynom{"a", {"1", "2", "1"}}));
  EXPECT_EQ(MultiplyPolynomials(a, {"b", {"0", "2"}}), (TPolynom{"b", {"0", "2a+2"}}));
}

// Parentheses are removed only where the meaning survives. They stay after a minus, around an
// exponent, and around the number factor in (2)*sqrt(2).
TEST(Steps, RemoveRedundantParentheses) {
  const std::pair<const char*, const char*> cases[] = {
      {"(a+b)-c", "a+b-c"},
      {"a-(b+c)", "a-(b+c)"},
      {"(2)*sqrt(2)", "(2)*sqrt(2)"},
      {"((a))", "a"},
      {"c+(a*b)", "c+a*b"},
      {"2^(a+b)", "2^(a+b)"},
  };
  for (const auto& [text, result] : cases) EXPECT_EQ(RemoveRedundantParentheses(text), result) << text;
}

// Parsing each malformed text and rendering its last triad must throw some std::exception.
// SimplifyExpression reports texts of this kind as "INF".
TEST(Steps, MalformedTextsThrowInside) {
  for (const char* text : {"2+", "(2", "2sin(30)", "*3", "{5}+1"}) {
    EXPECT_THROW(
        {
          TTriadArray triads = ParseToTriads(text);
          RenderTriad(triads, triads.size() - 1);
        },
        std::exception)
        << text;
  }
}

}  // namespace
}  // namespace geomira
