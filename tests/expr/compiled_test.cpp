// The compiled route must give what the text route gives, bit for bit: the
// same single value, the same error with the same message, the same new
// parameters in the same order, told to the frontend the same way.
#include "expr/compiled.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/variables.h"

namespace geomira {
namespace {

class RecordingFrontend : public SilentFrontend {
 public:
  void ParameterCreated(const std::string& name, float value) override {
    created.push_back(name + "=" + std::to_string(value));
  }
  std::vector<std::string> created;
};

// Everything one evaluation leaves behind.
struct Outcome {
  std::string result;  // value bits, or error kind and message
  std::vector<std::string> table;
  std::vector<std::string> created;
  bool operator==(const Outcome&) const = default;
};

std::string Bits(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  if (std::isnan(v)) return "nan";
  return std::to_string(bits) + " (" + NumberText(v) + ")";
}

template <typename Evaluate>
Outcome Run(Evaluate evaluate, const std::string& text, const TVarsArray& start) {
  RecordingFrontend frontend;
  Frontend* port = &frontend;
  TVarsArray table{&port};
  table = start;
  Outcome out;
  try {
    out.result = Bits(evaluate(text, table));
  } catch (const InvalidArgumentError& e) {
    out.result = std::string("InvalidArgument: ") + e.what();
  } catch (const ConversionError& e) {
    out.result = std::string("Conversion: ") + e.what();
  }
  for (const auto& v : table) out.table.push_back(v.Name + "=" + Bits(v.Value));
  out.created = frontend.created;
  return out;
}

void ExpectSame(const std::string& text, const TVarsArray& table) {
  Outcome text_route = Run(EvaluateExpressionText, text, table);
  Outcome compiled = Run(EvaluateExpression, text, table);
  EXPECT_EQ(compiled.result, text_route.result) << "«" << text << "»";
  EXPECT_EQ(compiled.table, text_route.table) << "«" << text << "»";
  EXPECT_EQ(compiled.created, text_route.created) << "«" << text << "»";
  // A second evaluation runs the cached program.
  Outcome again = Run(EvaluateExpression, text, table);
  EXPECT_EQ(again, compiled) << "«" << text << "»";
}

TVarsArray Table(std::initializer_list<std::pair<const char*, float>> values) {
  TVarsArray table;
  for (const auto& [name, value] : values) SetVariable(name, table, value);
  return table;
}

TEST(RoundToNumberText, IsNumberTextReadBack) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<long double> mantissa(1.0L, 10.0L);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int i = 0; i < 200000; ++i) {
    long double x = mantissa(random) * std::pow(10.0L, exponent(random));
    if (i % 2) x = -x;
    if (i % 7 == 0) x = std::nearbyint(x);
    if (i % 11 == 0 && std::fabs(x) < 1e38L) x = static_cast<float>(x);
    EXPECT_EQ(RoundToNumberText(x), ReadNumber(NumberText(x))) << NumberText(x);
  }
  // Ties of the sixteenth digit, both directions of rounding to even.
  for (long double x : {123456789012345.5L, 123456789012344.5L, 1.234567890123445L * 1024, 0.5L, 2.5E-7L,
                        999999999999999.5L, 1e15L, 1e-13L, 1e27L, 1e40L, 4e-4000L, 1e4900L}) {
    EXPECT_EQ(RoundToNumberText(x), ReadNumber(NumberText(x))) << NumberText(x);
    EXPECT_EQ(RoundToNumberText(-x), ReadNumber(NumberText(-x))) << NumberText(-x);
  }
  EXPECT_FALSE(std::signbit(RoundToNumberText(-0.0L)));
}

// The program squares by one multiplication where the simplifier calls pow.
TEST(RoundToNumberText, PowerTwoIsOneMultiplication) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<long double> mantissa(-10.0L, 10.0L);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 200000; ++i) {
    long double x = mantissa(random) * std::pow(10.0L, exponent(random));
    if (i % 3 == 0) x = RoundToNumberText(mantissa(random));
    long double square = x * x;
    EXPECT_EQ(std::pow(x, 2.0L), square) << NumberText(x);
  }
}

// Texts of the tests of both routes, the edge cases of the grammar, and texts
// whose steps are not numbers, against values that are whole, decimal,
// negative, tiny, huge and zero.
const char* const kTexts[] = {
    "1,5*2", "sin(30)", "cos(60)", "sqrt(16)", "2^3", "2a", "ab", "2E3", "1/3", "-a^2", "2*-a", "a*-b",
    "2/-a", "2^-a", "(a+1)(b-1)", "sqrt(a*a+b*b-9)", "a*10", "2*k+1", "k+2", "2e3", "a+A", "aA", "1.5*2",
    "7#", "[a]", "2ä", "x+y#z", "", "1/0", "sqrt(-1)", "2sin(30)", "2+", "inf", "nan", "-inf", "Inf",
    "a^0,5", "2^a", "sqrt(a)", "sin(a)", "cos(a*b)", "sqrt(a-b)", "(a-a)", "1/(a-a)", "a/0", "0/0*a",
    "1E300^a", "a^1000", "a^-1000", "(a+b)^2", "(a+1)^3-(a+b)", "-(a)", "--a", "+-a", "a--b", "a+-b",
    "2(a)", "(a)2", "(a)(b)", "a(b+1)", "2*-a^2", "sin30*a", "sqrt a", "sqrt-a", "sqrt(sin(a))", "asin(30)",
    "sina", "sine", "cosa", "aE3", "2Ea", "Ea", "e", "E", "a,5", "a,,5", "1,2,3+a", "2E-a", "2E+3*a",
    "1E+3+a", "12-3", "-5", "2,5E-3", "a b", " a ", "a\t", "3,5", "-2,25", "2a+1", "sqrt(2)*b", "(a+1)^2",
    "(2)*(9)/((2)^2+(-1)^2+(a)^2)", "(a+b+c+d)^3", "a/b/c", "a^b^2", "2^3^a", "((((a))))", "(a", "a)",
    "0,1+0,2*a", "a+0,1", "a*0,3", "a/3", "1/a", "a*a*a*a*a*a*a*a", "123456789012345678*a", "a*1E-30",
    "a*1E4000", "0*1E5000+a", "1E5000-1E5000+a", "8,7654321100000", "(8,7654321100000)+a",
    "(8,7654321100000)*a", "a+8,7654321100001", "Z+z", "xyz", "XYZ-xyz", "sqrt(a)^2", "sin(a)^2+cos(a)^2",
    // constants beyond double's range: a tiny negative sum is a negative zero single
    "b+0,1*-1E20^-45+0", "a*1E-200*1E-200", "a-1E-400", "a+1E400/1E399", "1E-300*a*1E-300",
    "sin(a)+sin(180)", "cos(90)*a", "sqrt(a*a)-a", "(a+b)/(a-b)", "a/(b-b+0)", "a^3", "a^-2",
};

TEST(CompiledExpressions, SameAsTextRoute) {
  const std::vector<std::pair<float, float>> values = {
      {3, 5},        {1, 1},           {0.1f, -0.2f},   {-2.5f, 7},      {1e-5f, 3e20f},   {0, -0.0f},
      {-0.0f, 0},    {123456.789f, 2}, {1.17549435e-38f, -1e-45f}, {3.4028235e38f, -3.4028235e38f},
      {1.0f / 3, 0.7f}, {-90, 45},     {16777217.0f, 0.333333343f},
  };
  for (const auto& [a, b] : values) {
    TVarsArray table = Table({{"a", a}, {"b", b}, {"A", 10}});
    for (const char* text : kTexts) ExpectSame(text, table);
  }
  TVarsArray empty;
  for (const char* text : kTexts) ExpectSame(text, empty);
}

// Names that only a damaged file gives take part in the text route's checks
// and substitution; such a table is evaluated on the text route.
TEST(CompiledExpressions, UnusualTablesTakeTheTextRoute) {
  const std::vector<TVarsArray> tables = {
      Table({{"#", 2}, {"a", 3}}), Table({{"E", 2}, {"a", 1e-5f}}), Table({{"ab", 2}, {"a", 3}}),
      Table({{"2", 7}, {"a", 3}}), Table({{"a", INFINITY}}),           Table({{"a", NAN}, {"b", 1}}),
      Table({{"", 4}, {"a", 0.5f}}),
  };
  for (const TVarsArray& table : tables)
    for (const char* text : {"2a+1", "7#", "ab", "2E3*a", "a+b", "2*2", "a2", "b#"}) ExpectSame(text, table);
}

TEST(CompiledExpressions, CompiledOnceAndRunWithoutText) {
  ResetCompiledExpressions();
  TVarsArray table = Table({{"a", 1.5f}});
  for (int i = 0; i < 100; ++i) {
    SetVariable("a", table, static_cast<float>(i) / 7);
    EXPECT_EQ(EvaluateExpression("(2)*(9)/((2)^2+(-1)^2+(a)^2)", table),
              EvaluateExpressionText("(2)*(9)/((2)^2+(-1)^2+(a)^2)", table));
  }
  EXPECT_EQ(CompiledStats().compiled, 1u);
  EXPECT_EQ(CompiledStats().evaluations, 100u);
  EXPECT_EQ(CompiledStats().textRouteEvaluations, 0u);
}

TEST(CompiledExpressions, NewParametersInOrderOfTheText) {
  RecordingFrontend frontend;
  Frontend* port = &frontend;
  TVarsArray table{&port};
  SetVariable("y", table, 2);
  EXPECT_EQ(EvaluateExpression("z*y+x", table), 3);
  EXPECT_EQ(frontend.created, (std::vector<std::string>{"z=1.000000", "x=1.000000"}));
  EXPECT_THROW(EvaluateExpression("w+v#u", table), InvalidArgumentError);
  EXPECT_EQ(table.back().Name, "v");
  EXPECT_EQ(table.size(), 5u);
}

// Random texts of the grammar, including broken ones, against random values.
TEST(CompiledExpressions, RandomTextsSameAsTextRoute) {
  std::mt19937 random(7);
  const std::vector<std::string> atoms = {"a", "b", "c", "A", "2", "0", "1,5", "0,1", "3E2", "1E-3", "10",
                                          "sqrt(", "sin(", "cos(", "E", "7"};
  const std::vector<std::string> glue = {"+", "-", "*", "/", "^", "(", ")", "", "-", "*-", "^-", "+("};
  const std::vector<float> values = {1, -1, 0.5f, 2.5f, -0.1f, 1e-4f, 12345.6f, 0, 1e10f, -3};
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    int length = 1 + static_cast<int>(random() % 9);
    for (int i = 0; i < length; ++i) {
      text += atoms[random() % atoms.size()];
      if (i + 1 < length) text += glue[random() % glue.size()];
    }
    TVarsArray table = Table({{"a", values[random() % values.size()]}, {"b", values[random() % values.size()]}});
    if (random() % 2) SetVariable("c", table, values[random() % values.size()]);
    ExpectSame(text, table);
  }
}

}  // namespace
}  // namespace geomira
