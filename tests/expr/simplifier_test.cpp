/*
 * Pins the text-to-text behaviour of SimplifyExpression with tables of inputs and exact expected
 * outputs: worked examples, signs, failures that end as "INF" or "NAN", case rules, and the size
 * limits that turn explosive work into "INF". It also checks ExactNumberText, FindFraction and
 * SplitSquareFactor from the polynomial header. Results use a decimal comma, and the order of
 * terms is part of each expectation, so "a-b" must come back as "-b+a".
 */
#include "expr/simplifier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "expr/polynomial.h"

namespace geomira {
namespace {

// One table row: the text given to SimplifyExpression and the exact text it must return, both as
// borrowed string literals.
struct TextCase {
  const char* input;
  const char* expected;
};

// The worked examples, exactly as the user sees them.
TEST(SimplifyExpression, WorkedExamples) {
  // Division by a number is folded in (a/2 is 0,5a) but division by a letter is kept (2/a). Unary
  // minus binds looser than "^", so -2^2 is -4. Power chains are read left to right, so 2^3^2 is
  // 8^2 = 64. sin takes degrees, and the empty text stays empty. A fractional power of a letter,
  // a^0,5, must fail as "INF".
  const TextCase cases[] = {
      {"2*a+1", "2a+1"},
      {"a+a", "2a"},
      {"a*a", "a^2"},
      {"3*a-a", "2a"},
      {"a-a", "0"},
      {"a/2", "0,5a"},
      {"2/a", "2/a"},
      {"(a+1)^2", "a^2+2a+1"},
      {"(a+1)*(a-1)", "a^2-1"},
      {"a*b", "ab"},
      {"2*a*b", "2ab"},
      {"2a+3b", "2a+3b"},
      {"a-b", "-b+a"},
      {"a-(b+c)", "-c-b+a"},
      {"(a+b)^2", "a^2+2ba+b^2"},
      {"(a+1)/2", "0,5a+0,5"},
      {"2/(a+1)", "2/(a+1)"},
      {"2*-a", "-2a"},
      {"0,5*a+0,5*a", "a"},
      {"-2^2", "-4"},
      {"(-2)^2", "4"},
      {"2^-1", "0,5"},
      {"2*3+4", "10"},
      {"sqrt(2)", "1,4142135623731"},
      {"sin(30)", "0,5"},
      {"1/3", "0,333333333333333"},
      {"sqrt(a)", "sqrt(a)"},
      {"2^a", "2^a"},
      {"a^0,5", "INF"},
      {"12-3", "9"},
      {"-5", "-5"},
      {"2,5E-3", "2,5E-3"},
      {"2^3^2", "64"},
      {"", ""},
  };
  // The input is streamed after the comparison, so a failing row is reported with the text that
  // produced it.
  for (const auto& c : cases) EXPECT_EQ(SimplifyExpression(c.input), c.expected) << c.input;
}

// Texts that the literal reading of the rules got wrong; each keeps its value now.
TEST(SimplifyExpression, MendedSumsAndProducts) {
  // A product of two sums in different letters stays ordered in the first letter, with the other
  // sum as its coefficient: (a+1)*(b+1) becomes (b+1)a+b+1, that is a·(b+1) plus b+1. 3^2^3^2^3 is
  // read left to right as 3^36, so it stays finite and is written in E notation.
  const TextCase cases[] = {
      {"(a+1)*(b+1)", "(b+1)a+b+1"},
      {"(a+1)(b)", "ba+b"},
      {"(a-1)(b-1)", "(b-1)a-b+1"},
      {"2*-(a+1)", "-2a-2"},
      {"(a+b+1)*c", "ca+cb+c"},
      {"(a-b)-b*a", "(-b+1)a-b"},
      {"2+(a-b)-2*sqrt(2)+b*a", "(b+1)a-b-0,8284271247462"},
      {"3^2^3^2^3", "1,50094635296999E17"},
      {"2^2+12^2", "148"},
      {"(a+b)(a-b)", "a^2-b^2"},
      {"(a-b)^2", "a^2-2ba+b^2"},
  };
  for (const auto& c : cases) EXPECT_EQ(SimplifyExpression(c.input), c.expected) << c.input;
}

// A sign right after an operator applies to the following number or parenthesis: 2/-(4) is -0,5,
// 2^-(1) is 2^-1 = 0,5, and a double minus cancels, so 2--3 is 5.
TEST(SimplifyExpression, SignsAfterOperatorsBeforeParentheses) {
  const TextCase cases[] = {
      {"2*-(3)", "-6"},
      {"2/-(4)", "-0,5"},
      {"2^-(1)", "0,5"},
      {"-(3)*2", "-6"},
      {"2--3", "5"},
      {"2+-3", "-1"},
      {"2*+3", "6"},
      {"-(a+1)", "-a-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(SimplifyExpression(c.input), c.expected) << c.input;
}

// Each row must fail as a whole rather than give a partial result. The rows cover division by
// zero, a missing operand or parenthesis, a function written directly after a number, a point used
// as the decimal separator, repeated commas, and a braced step reference typed by hand. NAN stays
// apart from INF: sqrt(-1) and anything with NAN give "NAN".
TEST(SimplifyExpression, FailuresEndAsInfOrNan) {
  const TextCase cases[] = {
      {"1/0", "INF"},       {"sqrt(-1)", "NAN"}, {"2sin(30)", "INF"}, {"()", "INF"},  {"sqrt", "INF"},
      {"2+", "INF"},        {"*2", "INF"},       {"(2", "INF"},       {"2)", "INF"},  {"1.5", "INF"},
      {"1,2,3+1", "INF"},   {"INF+1", "INF"},    {"NAN*2", "NAN"},    {"{7}+1", "INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(SimplifyExpression(c.input), c.expected) << c.input;
}

// Upper-case letters are not collected as variables but pass through as text. A product around one
// stays grouped from the left, so 2*A*3 does not turn into 6A.
TEST(SimplifyExpression, UpperCaseParametersPassThroughAsText) {
  EXPECT_EQ(SimplifyExpression("A+1"), "A+1");
  EXPECT_EQ(SimplifyExpression("2*A*3"), "(2*A)*3");
}

// Function names and the exponent letter match in any case, so SQRT, Sin and the lower-case e in
// 2e3 are all recognised.
TEST(SimplifyExpression, ReservedWordsIgnoreCase) {
  EXPECT_EQ(SimplifyExpression("SQRT(16)"), "4");
  EXPECT_EQ(SimplifyExpression("Sin(30)"), "0,5");
  EXPECT_EQ(SimplifyExpression("2e3+1"), "2001");
}

// The letters of a product end in one fixed order, so b*a*c becomes acb. Stacked signs collapse:
// -(-(a)) is a, and a-(0-3) is a+3.
TEST(SimplifyExpression, SecondPassSettlesLetterOrderAndSigns) {
  const TextCase cases[] = {
      {"b*a*c", "acb"},
      {"a-(0-3)", "a+3"},
      {"-(-(a))", "a"},
      {"0-a--3", "-a+3"},
  };
  for (const auto& c : cases) EXPECT_EQ(SimplifyExpression(c.input), c.expected) << c.input;
}

// After a number, "E+" followed by digits is an exponent, not a sum. 2E+3 on its own is left as
// written, but 2E+3+1 is evaluated to 2001. Without a leading number, E+3 fails.
TEST(SimplifyExpression, ExponentsWithPlusSignAreNumbers) {
  EXPECT_EQ(SimplifyExpression("2E+3"), "2E+3");
  EXPECT_EQ(SimplifyExpression("2E+3+1"), "2001");
  EXPECT_EQ(SimplifyExpression("1,5e+2*a"), "150a");
  EXPECT_EQ(SimplifyExpression("E+3"), "INF");
}

// A "?" is never read as a function or an operator, so both texts fail.
TEST(SimplifyExpression, TypedPlaceholdersAreNoFunctions) {
  EXPECT_EQ(SimplifyExpression("?3(4)"), "INF");
  EXPECT_EQ(SimplifyExpression("a?0"), "INF");
}

TEST(SimplifyExpression, SymbolicFunctionArgumentsStayInDegrees) {
  // The argument is written back as it was, so a later reading in degrees keeps the value.
  EXPECT_EQ(SimplifyExpression("sin(b+a-a)"), "sin(b)");
  // 2*b-b collapses to b inside the call, and the call stays symbolic because b has no value.
  EXPECT_EQ(SimplifyExpression("cos(2*b-b)"), "cos(b)");
}

// Gives n copies of s back to back; an n of zero or less gives the empty text.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Work that would explode ends as "INF"; texts of school size stay untouched by the limits.
TEST(SimplifierLimits, ExplosiveTextsEndAsInf) {
  // Each row stresses one limit: a large or non-integer power of a sum or letter, many-term powers
  // and products, thousands of parentheses, hundreds of nested functions, long power or division
  // chains, thousands of terms or signs, and hundreds of juxtaposed sums. Every row must give
  // "INF".
  const std::string cases[] = {
      "(a+1)^201",
      "(a+1)^100000",
      "(a+1)^1E300",
      "a^201",
      "a^1E300",
      "(a+b)^200",
      "(a+b+c+d+f)^3",
      "(a-b)(b-c)(c-d)(d-f)",
      "(((a-b)^3aa-b)^3a)^6",
      Repeat("(", 5000) + "1" + Repeat(")", 5000),
      Repeat("sqrt(", 300) + "a" + Repeat(")", 300),
      "2" + Repeat("^2", 2000),
      "9^9^9^9^9",
      "a" + Repeat("/b", 2000),
      Repeat("1+", 5001) + "1",
      Repeat("-", 5000) + "1",
      Repeat("(a+b)", 300),
  };
  // Only the first 40 characters go into the failure message, since some rows are thousands of
  // characters long.
  for (const auto& text : cases) EXPECT_EQ(SimplifyExpression(text), "INF") << text.substr(0, 40);
}

TEST(SimplifierLimits, SchoolSizedTextsAreNotAffected) {
  // These sit just inside the limits: 150 parentheses, 3000 terms, and a 50th power whose leading
  // coefficients are the binomial 1, 50 and 1225. (a+b)^2^2^2 is read as (a+b)^8. 9^9^9^9 is read
  // left to right as 9^729, about 4,39E695, far beyond double range, yet it must come out as
  // number text; one more ^9 gives INF.
  EXPECT_EQ(SimplifyExpression(Repeat("(", 150) + "a+1" + Repeat(")", 150)), "a+1");
  EXPECT_EQ(SimplifyExpression("1" + Repeat("+a", 3000)), "3000a+1");
  EXPECT_EQ(SimplifyExpression("(a+1)^50").substr(0, 18), "a^50+50a^49+1225a^");
  EXPECT_EQ(SimplifyExpression("(a+b)^2^2^2").substr(0, 16), "a^8+8ba^7+b^8+8a");
  EXPECT_NE(SimplifyExpression("(a+b+c)^5"), "INF");
  EXPECT_NE(SimplifyExpression("(a-b)(b-c)(c-d)"), "INF");
  EXPECT_NE(SimplifyExpression("(2a+3b-c)^3*(a-b)"), "INF");
  EXPECT_EQ(SimplifyExpression("9^9^9^9"), "4,39328503696466E695");
}

TEST(SimplifierLimits, DeepStructuralTextsDoNotExhaustTheStack) {
  // 190 nested sqrt calls around a letter cannot be simplified. They must come back unchanged
  // without the recursion running out of stack.
  const std::string nested = Repeat("sqrt(", 190) + "a" + Repeat(")", 190);
  EXPECT_EQ(SimplifyExpression(nested), nested);
  // A chain of 150 letter powers stays symbolic and is written parenthesised from the left,
  // ((…(2^a)^a…)^a. A chain of 700 hits a limit and gives INF.
  const std::string chain = SimplifyExpression("2" + Repeat("^a", 150));
  EXPECT_EQ(chain.substr(0, 4), "((((");
  EXPECT_EQ(chain.substr(chain.size() - 4), "a)^a");
  EXPECT_EQ(SimplifyExpression("2" + Repeat("^a", 700)), "INF");
}

// A float is written as a fraction, a multiple of a square root, or a decimal. sqrt(8) becomes
// (2)*sqrt(2) through its square factor, and tiny values become "0". When no form is found, the
// float's own rounded value is written, as 3,14159274101257 for pi. 0.1234567 must give 10/81, so
// the fraction search accepts a match within float precision.
TEST(ExactNumberText, Examples) {
  const std::pair<float, const char*> cases[] = {
      {0.5f, "1/2"},
      {1.25f, "5/4"},
      {std::sqrt(8.0f), "(2)*sqrt(2)"},
      {std::sqrt(2.0f), "sqrt(2)"},
      {-std::sqrt(2.0f), "-sqrt(2)"},
      {std::sqrt(0.5f), "(1/2)*sqrt(2)"},
      {std::sqrt(3.0f) / 2, "(1/2)*sqrt(3)"},
      {-0.5f, "-1/2"},
      {0.00000005f, "0"},
      {3.14159265f, "3,14159274101257"},
      {0.1234567f, "10/81"},
      {3.0f, "3"},
      {-5000000.0f, "-5000000"},
      {-1e30f, "-1,00000001504747E30"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(ExactNumberText(x), text) << x;
}

// Infinities and NaN come out as the same texts the simplifier uses for failures, with a sign for
// negative infinity.
TEST(ExactNumberText, NonFiniteValuesAreWrittenAsNumberText) {
  EXPECT_EQ(ExactNumberText(INFINITY), "INF");
  EXPECT_EQ(ExactNumberText(-INFINITY), "-INF");
  EXPECT_EQ(ExactNumberText(NAN), "NAN");
}

// FindFraction returns numerator and denominator for a value it matches, and nothing for pi at
// float precision or for 2000000. SplitSquareFactor gives k and m with |n| = k*k*m: 72 = 6*6*2.
// For negative n the sign goes on k, so -12 gives -2 and 3. A square-free 7 gives 1 and 7.
TEST(Fractions, FindFractionAndSplitSquareFactor) {
  EXPECT_EQ(FindFraction(0.75L), std::make_pair(std::int64_t{3}, std::int64_t{4}));
  EXPECT_FALSE(FindFraction(3.14159274101257L).has_value());
  EXPECT_FALSE(FindFraction(2000000.0L).has_value());
  EXPECT_EQ(SplitSquareFactor(72), std::make_pair(std::int64_t{6}, std::int64_t{2}));
  EXPECT_EQ(SplitSquareFactor(-12), std::make_pair(std::int64_t{-2}, std::int64_t{3}));
  EXPECT_EQ(SplitSquareFactor(7), std::make_pair(std::int64_t{1}, std::int64_t{7}));
}

}  // namespace
}  // namespace geomira
