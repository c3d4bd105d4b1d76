/*
 * Checks the text evaluator of expressions: comma decimals, implicit multiplication, sin and cos
 * of degree arguments, results rounded to single precision, unknown letters added as parameters
 * with value 1 and reported to the frontend, and error messages for characters the grammar does
 * not allow. Further tests cover the four-component and triple helpers, the coordinate display
 * text and the parameter table with its lookup. The Evaluation fixture sends every call through
 * one table that is wired to a recording frontend.
 */
#include "expr/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/errors.h"
#include "expr/variables.h"

namespace geomira {
namespace {

// Each ParameterCreated notice is kept as "name=value", with std::to_string's six decimals, so
// tests compare against texts like "k=1.000000".
class RecordingFrontend : public SilentFrontend {
 public:
  void ParameterCreated(const std::string& name, float value) override { created.push_back(name + "=" + std::to_string(value)); }
  std::vector<std::string> created;
};

// The table is built with a pointer to port, which points to frontend; members start in
// declaration order, so both exist before the table is constructed.
class Evaluation : public ::testing::Test {
 protected:
  float Eval(const std::string& text) { return EvaluateExpression(text, table); }
  RecordingFrontend frontend;
  Frontend* port = &frontend;
  TVarsArray table{&port};
};

// INF, -INF and NAN are accepted as whole texts and create no parameter; lowercase inf and nan
// fail, as ConversionErrors shows.
TEST_F(Evaluation, SpecialTextsNeedNoCheck) {
  EXPECT_EQ(Eval("INF"), INFINITY);
  EXPECT_EQ(Eval("-INF"), -INFINITY);
  EXPECT_TRUE(std::isnan(Eval("NAN")));
  EXPECT_TRUE(table.empty());
}

// With a = 3 and b = 5, juxtaposition multiplies ("ab" = 15, "(a+1)(b-1)" = 4·4 = 16), the minus
// sign applies after the power ("-a^2" = −9), and a power may take a negative exponent (2^-3 =
// 0.125).
TEST_F(Evaluation, Values) {
  SetVariable("a", table, 3);
  SetVariable("b", table, 5);
  const std::pair<const char*, float> cases[] = {
      {"1,5*2", 3}, {"sin(30)", 0.5f}, {"cos(60)", 0.5f}, {"sqrt(16)", 4}, {"2^3", 8},
      {"2a", 6},    {"ab", 15},        {"2E3", 2000},     {"1/3", 1.0f / 3}, {"-a^2", -9},
      {"2*-a", -6}, {"a*-b", -15},     {"2/-a", -2.0f / 3}, {"2^-a", 0.125f}, {"(a+1)(b-1)", 16},
      {"sqrt(a*a+b*b-9)", 5},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(Eval(text), value) << text;
}

// 1/3 rounded to a single is 0.333333343. With a = 0.1f, the product a*10 taken at a wider
// precision is 1.00000001490116…, and the expected value is that product rounded to a single.
TEST_F(Evaluation, ResultIsRoundedToSinglePrecision) {
  EXPECT_EQ(Eval("1/3"), 0.333333343f);
  SetVariable("a", table, 0.1f);
  EXPECT_EQ(Eval("a*10"), 1.00000001490116f);
}

// k is appended with value 1 and reported once; "k+2" then finds the existing k, so no second
// notice appears.
TEST_F(Evaluation, UnknownLetterBecomesParameterWithValueOne) {
  EXPECT_EQ(Eval("2*k+1"), 3);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].Name, "k");
  EXPECT_EQ(table[0].Value, 1);
  EXPECT_EQ(frontend.created, std::vector<std::string>{"k=1.000000"});
  Eval("k+2");
  EXPECT_EQ(frontend.created.size(), 1u);
}

// An e after digits is read as an exponent, so 2e3 is 2000 and no parameter e is created.
TEST_F(Evaluation, ExponentLetterNeverBecomesParameter) {
  EXPECT_EQ(Eval("2e3"), 2000);
  EXPECT_TRUE(table.empty());
}

// a and A are separate entries, so "aA" is 2·10 = 20.
TEST_F(Evaluation, ParametersAreCaseSensitive) {
  SetVariable("a", table, 2);
  SetVariable("A", table, 10);
  EXPECT_EQ(Eval("a+A"), 12);
  EXPECT_EQ(Eval("aA"), 20);
}

// The message names the offending character. The table stays empty because in each text no letter
// comes before that character; the next test shows what happens when one does.
TEST_F(Evaluation, BadCharacterFailsWithGermanMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.5*2", "Das Zeichen . ist nicht einem Ausdruck erlaubt!"},
      {"7#", "Das Zeichen # ist nicht einem Ausdruck erlaubt!"},
      {"[a]", "Das Zeichen [ ist nicht einem Ausdruck erlaubt!"},
      {"2ä", "Das Zeichen ä ist nicht einem Ausdruck erlaubt!"},
  };
  for (const auto& [text, message] : cases) {
    try {
      Eval(text);
      ADD_FAILURE() << text;
    } catch (const InvalidArgumentError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  EXPECT_TRUE(table.empty());
}

// Evaluation stops at #: x and y were created before it, z after it never is, so the table has two
// entries with y last.
TEST_F(Evaluation, LettersLeftOfABadCharacterStayCreated) {
  EXPECT_THROW(Eval("x+y#z"), InvalidArgumentError);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].Name, "y");
}

// Empty text, division by zero, the root of a negative, a digit directly before a function, a
// trailing operator and lowercase inf or nan raise ConversionError, not InvalidArgumentError.
TEST_F(Evaluation, ConversionErrors) {
  for (const char* text : {"", "1/0", "sqrt(-1)", "2sin(30)", "2+", "inf", "nan"}) EXPECT_THROW(Eval(text), ConversionError) << text;
}

// Components are separated by ';' and written with nine decimals and a comma; texts with fewer
// than four components are rejected.
TEST(Vector4, TextRoundTrip) {
  TVarsArray table;
  EXPECT_EQ(ParseVector4Text("1;2;3;4", table), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(Vector4Text({1, 0.5f, -2, 0}), "1,000000000;0,500000000;-2,000000000;0,000000000");
  Vector4 v{0.25f, -1.5f, 3, 1};
  EXPECT_EQ(ParseVector4Text(Vector4Text(v), table), v);
  EXPECT_THROW(ParseVector4Text("1;2;3", table), ConversionError);
  EXPECT_THROW(ParseVector4Text("1;2", table), ConversionError);
}

// The three texts share one table and are evaluated left to right: x and y are created with 1, so
// y+1 is 2. When the second text fails, z is never reached and the table keeps two entries.
TEST(Triple, EvaluatesInOrderAndPropagatesErrors) {
  TVarsArray table;
  EXPECT_EQ(EvaluateTriple("1", "x", "y+1", table), (Vector3{1, 1, 2}));
  EXPECT_EQ(table.size(), 2u);
  EXPECT_THROW(EvaluateTriple("1", "1/0", "z", table), ConversionError);
  EXPECT_EQ(table.size(), 2u);
}

// A value is shown as a fraction or root when one fits (0,1234567 as 10/81 = 0.1234567901…),
// otherwise with three decimals; 1,2E-8 shows as 0, and large values keep the exponent form of
// their single value, so 2E20 shows as 2,00000004008175E20.
TEST(CoordinateDisplay, Examples) {
  TVarsArray table;
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"0,5", "1/2"},
      {"sqrt(8)", "(2)*sqrt(2)"},
      {"12345,678", "12345,678"},
      {"3,1415927", "3,142"},
      {"0,1234567", "10/81"},
      {"1,2E-8", "0"},
      {"-1", "-1"},
      // Large values keep their value (the exponent notation of number text).
      {"2E20", "2,00000004008175E20"},
      {"-1E38", "-9,99999968028569E37"},
      {"2*10^20", "2,00000004008175E20"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(CoordinateDisplayText(text, table), shown) << text;
  EXPECT_THROW(CoordinateDisplayText("1/0", table), ConversionError);
}

// SetVariable overwrites an existing name instead of appending, so setting a twice leaves two
// entries. EnsureVariable keeps an existing value and appends a missing name with value 1.
TEST(Parameters, TableOperations) {
  TVarsArray table;
  EXPECT_EQ(FindVariable("a", table), -1);
  SetVariable("a", table, 2);
  SetVariable("b", table, 3);
  SetVariable("a", table, 4);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(FindVariable("a", table), 0);
  EXPECT_EQ(table[0].Value, 4);
  EXPECT_EQ(FindVariable("A", table), -1);
  EnsureVariable("a", table);
  EXPECT_EQ(table[0].Value, 4);
  EnsureVariable("c", table);  // without a frontend nothing is told
  EXPECT_EQ(table[2].Value, 1);
}

// The lookup is hashed; whatever happens to the table, it finds the first
// entry of the name, or none.
TEST(Parameters, LookupFollowsEveryChangeOfTheTable) {
  // The table is changed directly with push_back, clear, assignment and erase rather than through
  // SetVariable; after each change FindVariable must report the current index, for example erasing
  // x moves q from 1 to 0.
  TVarsArray table;
  for (int i = 0; i < 1000; ++i) table.push_back({"p" + std::to_string(i), static_cast<float>(i)});
  EXPECT_EQ(FindVariable("p999", table), 999);
  table.push_back({"p5", 0});  // a second entry of a name: the first counts
  table.push_back({"q", 0});
  EXPECT_EQ(FindVariable("p5", table), 5);
  EXPECT_EQ(FindVariable("q", table), 1001);
  table.clear();
  EXPECT_EQ(FindVariable("p5", table), -1);
  table.push_back({"q", 0});
  EXPECT_EQ(FindVariable("q", table), 0);
  TVarsArray other;
  other.push_back({"x", 1});
  other.push_back({"q", 2});
  table = other;
  EXPECT_EQ(FindVariable("q", table), 1);
  EXPECT_EQ(FindVariable("x", table), 0);
  table.erase(table.begin());
  EXPECT_EQ(FindVariable("q", table), 0);
  EXPECT_EQ(FindVariable("x", table), -1);
}

// The name is matched anywhere in the text, so "sqrt(2)" counts as using s; an empty name never
// matches.
TEST(Parameters, UsesParameterIsAPlainSubstringTest) {
  EXPECT_TRUE(UsesParameter("2a+1", "a"));
  EXPECT_FALSE(UsesParameter("2a+1", "A"));
  EXPECT_TRUE(UsesParameter("sqrt(2)", "s"));
  EXPECT_FALSE(UsesParameter("1", ""));
}

}  // namespace
}  // namespace geomira
