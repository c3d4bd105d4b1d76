// Exact numbers: reading definition texts and writing school notation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exact/number.h"

namespace geomira::exact {
namespace {

// Read parses a definition text with a letter resolver: 'a' stands for the text "0,5", 'b' for a
// fifteen-digit decimal, and any other letter gives nullopt. A failed parse records a test failure
// but still returns a default Number, so the row loop goes on and reports every other row too.
Number Read(const std::string& text) {
  std::optional<Number> n = Parse(text, [](char letter) -> std::optional<std::string> {
    if (letter == 'a') return std::string("0,5");
    if (letter == 'b') return std::string("0,100000001490116");  // a parameter at 0.1f, as its window shows it
    return std::nullopt;
  });
  EXPECT_TRUE(n.has_value()) << text;
  return n.value_or(Number());
}

// Each row pairs a definition text with its expected school notation (comma decimals, √, the
// Unicode minus sign) and its LaTeX text.
struct Row {
  const char* text;
  const char* school;
  const char* latex;
};

// The rows cover roots pulled apart (sqrt(18) = √9·√2 = 3√2), rationalized denominators, rational
// powers, letters resolved by Read (2*a+1 with a = 0,5 gives 2), and values that have no exact
// form, which are written with "≈" and three decimals, as sin(30) is.
TEST(ExactNumber, SchoolNotationOfDefinitionTexts) {
  const Row rows[] = {
      {"39/sqrt(115)", "39/115·√115", "\\frac{39}{115}\\sqrt{115}"},
      {"(5/3)*sqrt(6)", "5/3·√6", "\\frac{5}{3}\\sqrt{6}"},
      {"sqrt(18)", "3√2", "3\\sqrt{2}"},
      {"(1/21)*sqrt(273)", "√273/21", "\\frac{\\sqrt{273}}{21}"},
      {"-sqrt(8)/4", "−√2/2", "-\\frac{\\sqrt{2}}{2}"},
      {"1,5", "3/2", "\\frac{3}{2}"},
      {"-2/4", "−1/2", "-\\frac{1}{2}"},
      {"0,125E1", "5/4", "\\frac{5}{4}"},
      {"2^10", "1024", "1024"},
      {"4^(1/2)", "2", "2"},
      {"8^(-1/2)", "√2/4", "\\frac{\\sqrt{2}}{4}"},
      {"sqrt(2)*sqrt(6)", "2√3", "2\\sqrt{3}"},
      {"1/(1+sqrt(2))", "−1 + √2", "-1+\\sqrt{2}"},
      {"sqrt(3+2*sqrt(2))", "1 + √2", "1+\\sqrt{2}"},
      {"1/(sqrt(2)+sqrt(3)+sqrt(5))", "√2/4 + √3/6 − √30/12", "\\frac{\\sqrt{2}}{4}+\\frac{\\sqrt{3}}{6}-\\frac{\\sqrt{30}}{12}"},
      {"2*a+1", "2", "2"},
      {"sin(30)", "≈ 0,500", "\\approx 0{,}500"},
      // Computed definitions are written with 15 digits; a simple fraction or
      // root behind them is found again, other long decimals are not exact.
      {"0,0757575757575758", "5/66", "\\frac{5}{66}"},
      {"-0,333333333333333", "−1/3", "-\\frac{1}{3}"},
      {"1,4142135623731", "√2", "\\sqrt{2}"},
      {"-2,44948974278318", "−√6", "-\\sqrt{6}"},
      {"0,0174524064372835", "≈ 0,017", "\\approx 0{,}017"},
      {"0,333", "333/1000", "\\frac{333}{1000}"},
      {"3b", "75000001117587/250000000000000", "\\frac{75000001117587}{250000000000000}"},
      {"-cos(0)*3,5", "≈ −3,500", "\\approx -3{,}500"},
      {"0", "0", "0"},
  };
  // Both notations are checked for each row, and the row text is streamed into the message so a
  // failure names its input.
  for (const Row& r : rows) {
    Number n = Read(r.text);
    EXPECT_EQ(n.Text(), r.school) << r.text;
    EXPECT_EQ(n.Latex(), r.latex) << r.text;
  }
}

// Equalities are checked by subtracting and testing IsZero, not by comparing texts, so they hold
// whatever form the sum takes inside; √(1/2) − √2/2 must cancel to exactly zero.
TEST(ExactNumber, ArithmeticStaysExactAndCanonical) {
  Number r2 = Sqrt(Number(2)), r3 = Sqrt(Number(3));
  EXPECT_TRUE((r2 * r3 - Sqrt(Number(6))).IsZero());
  EXPECT_TRUE((Sqrt(Number::Fraction(1, 2)) - r2 / Number(2)).IsZero());
  // Multiplying by (√3 − √2) turns the denominator into 3 − 2 = 1, so the result is −√2 + √3.
  EXPECT_EQ((Number(1) / (r2 + r3)).Text(), "−√2 + √3");
  // √(3 + √2) has no simpler form, so the nested root stays, with the root term written first.
  EXPECT_EQ(Sqrt(Number(3) + r2).Text(), "√(√2 + 3)");
  EXPECT_TRUE((Sqrt(Number(3) + r2) * Sqrt(Number(3) + r2) - (Number(3) + r2)).IsZero());
  EXPECT_EQ(Abs(Number(-3) + r2).Text(), "3 − √2");
  EXPECT_TRUE(Number::Fraction(4, 2).IsInteger());
  EXPECT_FALSE(r2.IsRational());
  EXPECT_EQ((r2 - Number(2)).Sign(), -1);
  EXPECT_DOUBLE_EQ((Number(39) / Sqrt(Number(115))).Value(), 39 / std::sqrt(115.0));
}

// {1/2, −2/3, 0} is multiplied by 6 to give {3, −4, 0}; {4, 8, −10} is divided by 2 to give {2, 4,
// −5}; a common √66 with denominator 66 is removed entirely, leaving 5 −4 5.
TEST(ExactNumber, SmallestIntegerVectors) {
  auto texts = [](const std::vector<Number>& v) {
    std::string out;
    for (const Number& x : SmallestIntegerVector(v)) out += x.Text() + " ";
    return out;
  };
  Number r66 = Sqrt(Number(66));
  EXPECT_EQ(texts({Number::Fraction(5, 66) * r66, Number::Fraction(-4, 66) * r66, Number::Fraction(5, 66) * r66}),
            "5 −4 5 ");
  EXPECT_EQ(texts({Number::Fraction(1, 2), Number::Fraction(-2, 3), Number(0)}), "3 −4 0 ");
  EXPECT_EQ(texts({Number(4), Number(8), Number(-10)}), "2 4 −5 ");
  EXPECT_EQ(texts({Number(1), Sqrt(Number(2)), Number(0)}), "1 √2 0 ");  // no common root: unchanged
  EXPECT_EQ(texts({Number(0), Number(0), Number(0)}), "0 0 0 ");
}

// With a null resolver no letter can be resolved, so "b" and "ab" fail as well. The other texts
// are empty, divide by zero, take a negative root, leave brackets or operators unbalanced, or hold
// a second comma or an exponent out of range.
TEST(ExactNumber, UnreadableTextsGiveNothing) {
  const char* bad[] = {"", "1/0", "sqrt(-1)", "b", "ab", "1 +", "(1", "1)", "INF", "NAN", "2^(1/3)^", "sqrt 2", "1,2,3",
                       "1E999999"};
  for (const char* text : bad) EXPECT_FALSE(Parse(text, nullptr).has_value()) << text;
}

// 100000 nested brackets must give nullopt rather than a value.
TEST(ExactNumber, DeepAndHugeTextsEndWithoutExactValue) {
  std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_FALSE(Parse(deep, nullptr).has_value());
  // A huge number exceeds the work budget: a decimal, said so.
  std::optional<Number> huge = Parse("123456789^30", nullptr);
  ASSERT_TRUE(huge.has_value());
  EXPECT_FALSE(huge->IsExact());
  EXPECT_TRUE(huge->BudgetExceeded());
  EXPECT_EQ(huge->Text().rfind("≈", 0), 0u);
  // Many roots in one sum: beyond the budget, never a wrong exact value.
  std::string sum = "0";
  for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61}) sum += "+sqrt(" + std::to_string(p) + ")";
  std::optional<Number> many = Parse("1/(" + sum + ")", nullptr);
  ASSERT_TRUE(many.has_value());
  EXPECT_FALSE(many->IsExact());
  double expected = 0;
  for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61}) expected += std::sqrt(p);
  EXPECT_NEAR(many->Value(), 1 / expected, 1e-12);
}

}  // namespace
}  // namespace geomira::exact
