// The simplifier must keep the value of what it simplifies. Random school-like
// expressions are simplified, and both texts are evaluated by a small reference
// evaluator that shares nothing with the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "expr/evaluate.h"
#include "expr/simplifier.h"
#include "expr/variables.h"

namespace geomira {
namespace {

// Recursive descent over the expression grammar: "+" "-" < "*" "/" and
// juxtaposition < unary sign < "^" (left to right, signed exponent) < atoms;
// sqrt, sin and cos (degrees); decimal comma; exponent "E".
class Reference {
 public:
  // Only references to the text and to the values are kept, so both must outlive the object;
  // ReferenceValue keeps them alive for its one call.
  Reference(const std::string& text, const std::map<char, double>& values) : s_(text), values_(values) {}

  // Reads the whole text as one sum. It throws if any checked step was non-finite, or if text is
  // left unread, such as a stray ")".
  double Value() {
    double v = Sum();
    if (!finite_) throw std::runtime_error("no finite value on the way");
    if (i_ != s_.size()) throw std::runtime_error("trailing text");
    return v;
  }

 private:
  // Returns '\0' past the end, which matches no rule, so every loop stops there.
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  // The comma counts as a digit, so a decimal-comma number is read as one run.
  static bool IsDigit(char c) { return (c >= '0' && c <= '9') || c == ','; }

  double Sum() {
    double v = Term();
    for (;;) {
      if (Peek() == '+') {
        ++i_;
        v += Term();
      } else if (Peek() == '-') {
        ++i_;
        v -= Term();
      } else {
        return v;
      }
    }
  }
  // A "(", a letter or a digit right after a factor is juxtaposition and is multiplied in at power
  // level, so 2a^2 is 2·a². A sign cannot start a juxtaposed factor, but "*" and "/" are followed
  // by Unary, so 2*-a is allowed.
  double Term() {
    double v = Unary();
    for (;;) {
      char c = Peek();
      if (c == '*') {
        ++i_;
        v *= Unary();
      } else if (c == '/') {
        ++i_;
        // Check marks 1/0 as non-finite, and parsing carries on so that Value can report it at the
        // end.
        v = Check(v / Unary());
      } else if (c == '(' || IsLetter(c) || IsDigit(c)) {
        v *= Power();
      } else {
        return v;
      }
    }
  }
  // Signs stack and bind looser than "^", so -2^2 is -(2^2) = -4, as the simplifier tests expect.
  double Unary() {
    if (Peek() == '-') {
      ++i_;
      return -Unary();
    }
    if (Peek() == '+') {
      ++i_;
      return Unary();
    }
    return Power();
  }
  // Powers fold left to right: 2^3^2 = (2^3)^2 = 64. The exponent may carry its own signs but is a
  // single atom, so 2^-1 is 0,5 and in 2^a+1 only a is the exponent.
  double Power() {
    double v = Atom();
    while (Peek() == '^') {
      ++i_;
      double sign = 1;
      while (Peek() == '-' || Peek() == '+') sign *= s_[i_++] == '-' ? -1 : 1;
      v = Check(std::pow(v, sign * Atom()));
    }
    return v;
  }
  // Reads a parenthesised sum, a number, a function call or one letter.
  double Atom() {
    char c = Peek();
    if (c == '(') {
      ++i_;
      double v = Sum();
      if (Peek() != ')') throw std::runtime_error("missing )");
      ++i_;
      return v;
    }
    // Commas become points so the number suits the classic locale the stream is set to.
    if (IsDigit(c)) {
      std::string number;
      while (IsDigit(Peek())) number += s_[i_++] == ',' ? '.' : s_[i_ - 1];
      // Only an upper-case E starts an exponent, with an optional minus. The generator never
      // writes one, so this path serves simplified outputs in E notation.
      if (Peek() == 'E') {
        number += s_[i_++];
        if (Peek() == '-') number += s_[i_++];
        while (IsDigit(Peek())) number += s_[i_++];
      }
      std::istringstream in(number);
      in.imbue(std::locale::classic());
      double v = 0;
      in >> v;
      return v;
    }
    // Function names are tried before single letters, so "cos" is not read as c·o·s. The argument
    // is one atom, usually a parenthesis. sin and cos convert from degrees, so sin(30) is 0,5.
    for (const char* fn : {"sqrt", "sin", "cos"}) {
      std::string name(fn);
      if (s_.compare(i_, name.size(), name) == 0) {
        i_ += name.size();
        double x = Atom();
        if (name == "sqrt") return Check(std::sqrt(x));
        double radians = x / 180 * 3.14159265358979323846;
        return name == "sin" ? std::sin(radians) : std::cos(radians);
      }
    }
    // Any letter, upper case included, must have a value in the map; otherwise the text is
    // rejected by throwing.
    if (IsLetter(c)) {
      ++i_;
      auto it = values_.find(c);
      if (it == values_.end()) throw std::runtime_error("unknown letter");
      return it->second;
    }
    throw std::runtime_error("unexpected character");
  }

  // A school text has no value when any part of it has none (1/0, sqrt(-1)).
  double Check(double v) {
    if (!std::isfinite(v)) finite_ = false;
    return v;
  }

  // References, not copies.
  const std::string& s_;
  const std::map<char, double>& values_;
  // Read position, advanced by each rule as it consumes characters.
  std::size_t i_ = 0;
  // Cleared by the first checked step that is non-finite, and never set again.
  bool finite_ = true;
};

// Evaluates one text, throwing std::runtime_error when it does not parse or a checked step has no
// finite value.
double ReferenceValue(const std::string& text, const std::map<char, double>& values) {
  return Reference(text, values).Value();
}

// Random school-like texts. Precedence levels: 0 sum, 1 product, 2 signed,
// 3 power, 4 atom; a child of lower level than needed gets parentheses.
class Generator {
 public:
  // Seeded, so each run builds the same texts. letters must not be empty, since leaves and letter
  // exponents index it.
  explicit Generator(unsigned seed, const std::string& letters) : random_(seed), letters_(letters) {}

  // Starts at depth 4, so a tree has at most four levels of operators above its leaves.
  std::string Text() { return Node(4).text; }

 private:
  struct Piece {
    std::string text;
    int level;
  };

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  // Parenthesises a child that binds looser than its slot needs. The right side of "-" needs level
  // 1, so a-(b+c) keeps its parentheses while a-b*c needs none.
  static std::string Wrap(const Piece& p, int level) { return p.level < level ? "(" + p.text + ")" : p.text; }

  // Half the leaves are letters. The rest are drawn from eleven fixed numbers, including
  // decimal-comma ones and zero, so divisions by zero can arise.
  Piece Leaf() {
    if (Chance(0.5)) return {std::string(1, letters_[static_cast<std::size_t>(Pick(static_cast<int>(letters_.size())))]), 4};
    static const char* numbers[] = {"1", "2", "3", "4", "5", "7", "10", "0,5", "1,5", "2,25", "0"};
    return {numbers[Pick(11)], 4};
  }

  // At each depth a node ends as a leaf one time in five. Otherwise one of eleven equal branches
  // is taken: two each for sum, difference and product; one each for division, power,
  // juxtaposition and negation; and one for a function call.
  Piece Node(int depth) {
    if (depth == 0 || Chance(0.2)) return Leaf();
    Piece a = Node(depth - 1);
    switch (Pick(11)) {
      case 0:
      case 1: {
        Piece b = Node(depth - 1);
        return {Wrap(a, 0) + "+" + Wrap(b, 1), 0};
      }
      case 2:
      case 3: {
        Piece b = Node(depth - 1);
        return {Wrap(a, 0) + "-" + Wrap(b, 1), 0};
      }
      case 4:
      case 5: {
        Piece b = Node(depth - 1);
        return {Wrap(a, 1) + "*" + Wrap(b, 2), 1};
      }
      case 6: {
        Piece b = Node(depth - 1);
        // Half the divisors are swapped for a whole number from 1 to 4, so many divisions stay
        // defined.
        if (Chance(0.5)) b = {std::to_string(1 + Pick(4)), 4};
        return {Wrap(a, 1) + "/" + Wrap(b, 2), 1};
      }
      case 7: {
        // Mostly small whole exponents, now and then a negative or a letter one.
        std::string exponent = std::to_string(Pick(4));
        if (Chance(0.15)) exponent = "-" + std::to_string(1 + Pick(2));
        if (Chance(0.1)) exponent = std::string(1, letters_[0]);
        // The base is wrapped unless it is an atom. The exponent is a bare number, a minus and a
        // number, or the first letter.
        return {Wrap(a, 4) + "^" + exponent, 3};
      }
      case 8: {
        // Juxtaposition: only where it cannot glue two numbers together.
        Piece b = Node(depth - 1);
        std::string left = Wrap(a, 1);
        std::string right = Wrap(b, 3);
        char l = left.back();
        char r = right.front();
        // Gluing is allowed only when the right side starts with "(" or a lower-case letter and
        // the left ends in ")", a digit or a lower-case letter. A right side starting with a digit
        // would merge into the number on the left.
        bool ok = (r == '(' || (r >= 'a' && r <= 'z')) && (l == ')' || (l >= '0' && l <= '9') || (l >= 'a' && l <= 'z'));
        // «2sin(30)» is malformed by design: a function is never a juxtaposed factor.
        bool function = right.rfind("sqrt", 0) == 0 || right.rfind("sin", 0) == 0 || right.rfind("cos", 0) == 0;
        // Otherwise the whole right side is parenthesised, so it still juxtaposes as one factor.
        if (!ok || function) right = "(" + b.text + ")";
        return {left + right, 1};
      }
      case 9:
        // Anything looser than a signed term is wrapped, so -(a*b) keeps its parentheses while
        // -a^2 needs none.
        return {"-" + Wrap(a, 2), 2};
      default:
        // The argument sits in the call's own parentheses, so the node counts as an atom. sqrt
        // takes half the calls, sin and cos a quarter each.
        return {(Chance(0.5) ? "sqrt(" : Chance(0.5) ? "sin(" : "cos(") + a.text + ")", 4};
    }
  }

  std::mt19937 random_;
  std::string letters_;
};

// Relative tolerance of 1e-6, with an absolute floor near zero: 1 and 1,000001 still agree. A NaN
// on either side makes the comparison false.
bool Close(double x, double y) {
  return std::fabs(x - y) <= 1e-6 * (1 + std::max(std::fabs(x), std::fabs(y)));
}

struct Divergence {
  std::string input, simplified;
  double expected, got;
};

// Each text the simplifier does not reject is tried with up to three value sets, each letter drawn
// from ±[0.3, 3). A trial is skipped when the original text has no finite value or exceeds 1e6. A
// simplified text that fails to parse counts as NaN and so diverges. The first divergence ends a
// text's trials. checked counts compared trials, and failed counts rejected texts.
std::vector<Divergence> CheckRandomTexts(unsigned seed, int count, const std::string& letters, int* checked, int* failed) {
  *failed = 0;
  Generator generator(seed, letters);
  // A second random source, seeded from the same seed, draws the letter values apart from the
  // texts.
  std::mt19937 random(seed * 7 + 1);
  std::uniform_real_distribution<double> value(0.3, 3.0);
  std::vector<Divergence> divergences;
  *checked = 0;
  for (int n = 0; n < count; ++n) {
    std::string text = generator.Text();
    std::string simplified = SimplifyExpression(text);
    if (simplified == "INF" || simplified == "NAN") {
      ++*failed;
      continue;
    }
    for (int trial = 0; trial < 3; ++trial) {
      std::map<char, double> values;
      for (char c : letters) values[c] = (random() % 2 ? -1 : 1) * value(random);
      double expected = 0, got = 0;
      try {
        expected = ReferenceValue(text, values);
      } catch (const std::exception&) {
        continue;
      }
      if (!std::isfinite(expected) || std::fabs(expected) > 1e6) continue;
      try {
        got = ReferenceValue(simplified, values);
      } catch (const std::exception&) {
        got = NAN;
      }
      ++*checked;
      if (!Close(expected, got)) {
        divergences.push_back({text, simplified, expected, got});
        break;
      }
    }
  }
  return divergences;
}

std::string Report(const std::vector<Divergence>& divergences) {
  std::ostringstream out;
  // At most 15 divergences are printed, to keep the failure message readable.
  for (std::size_t i = 0; i < divergences.size() && i < 15; ++i) {
    const auto& d = divergences[i];
    out << "\n  " << d.input << "  =>  " << d.simplified << "   (" << d.expected << " vs " << d.got << ")";
  }
  return out.str();
}

// 4000 texts with three trials each allow at most 12000 checks. More than 8000 checks and fewer
// than 400 rejected texts are required, so the property cannot be met by failing often.
TEST(ValueProperty, SimplifyingKeepsTheValueInTwoLetters) {
  int checked = 0, failed = 0;
  auto divergences = CheckRandomTexts(1, 4000, "ab", &checked, &failed);
  EXPECT_GT(checked, 8000);
  EXPECT_LT(failed, 400);
  std::cout << "checked " << checked << ", INF/NAN " << failed << "\n";
  EXPECT_TRUE(divergences.empty()) << divergences.size() << " divergences:" << Report(divergences);
}

// Upper-case A is passed through by the simplifier as text, so this run also checks that such
// parts keep their value.
TEST(ValueProperty, SimplifyingKeepsTheValueInThreeLettersAndUpperCase) {
  int checked = 0, failed = 0;
  auto divergences = CheckRandomTexts(2, 3000, "abcA", &checked, &failed);
  EXPECT_GT(checked, 6000);
  EXPECT_LT(failed, 300);
  std::cout << "checked " << checked << ", INF/NAN " << failed << "\n";
  EXPECT_TRUE(divergences.empty()) << divergences.size() << " divergences:" << Report(divergences);
}

// Evaluation substitutes the values and lets the simplifier compute; it must
// agree with the reference wherever the text has a finite value.
TEST(ValueProperty, EvaluationMatchesTheReference) {
  // The variable table is filled through SetVariable, and the reference reads its values back from
  // the table, so both sides see the same float-rounded numbers. b is drawn positive only.
  Generator generator(3, "ab");
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(0.3, 3.0);
  int checked = 0;
  std::vector<Divergence> divergences;
  for (int n = 0; n < 2000; ++n) {
    std::string text = generator.Text();
    TVarsArray table;
    SetVariable("a", table, static_cast<float>((random() % 2 ? -1 : 1) * value(random)));
    SetVariable("b", table, static_cast<float>(value(random)));
    std::map<char, double> values{{'a', table[0].Value}, {'b', table[1].Value}};
    double expected = 0;
    try {
      expected = ReferenceValue(text, values);
    } catch (const std::exception&) {
      continue;
    }
    if (!std::isfinite(expected) || std::fabs(expected) > 1e6) continue;
    double got = NAN;
    try {
      // If EvaluateExpression throws, got stays NaN, which fails the tolerance test below and is
      // recorded.
      got = EvaluateExpression(text, table);
    } catch (const std::exception&) {
    }
    ++checked;
    // The test is a negated <=, so a NaN result counts as a divergence.
    if (!(std::fabs(got - expected) <= 1e-5 * (1 + std::fabs(expected)))) divergences.push_back({text, "", expected, got});
  }
  // At least 1500 of the 2000 texts must have a finite reference value and be compared.
  EXPECT_GT(checked, 1500);
  EXPECT_TRUE(divergences.empty()) << divergences.size() << " divergences:" << Report(divergences);
}

}  // namespace
}  // namespace geomira
