/*
 * Turns expression text into numbers. Check scans a copy in which reserved words and allowed
 * symbols are blanked: leftover letters are registered as parameters in the table and any other
 * character throws. The text route substitutes parameter values as parenthesised number text, lets
 * SimplifyExpression reduce it and reads the number back, while EvaluateExpression passes the text
 * to the compiled route. Definition text, three- and four-part vectors and coordinate display text
 * are built on these calls.
 */
#include "expr/evaluate.h"

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "expr/compiled.h"
#include "expr/expression_check.h"
#include "expr/number_text.h"
#include "expr/polynomial.h"
#include "expr/simplifier.h"

namespace geomira {

namespace {

bool IsAllowedSymbol(char c) {
  switch (c) {
    case '(': case ')': case '*': case '+': case ',': case '-': case '/': case '^':
      return true;
    default:
      return c >= '0' && c <= '9';
  }
}

}  // namespace

std::string CheckCopy(const std::string& text) {
  std::string s = text;
  // Each reserved word becomes four spaces whatever its length, so positions in the copy need not
  // match the text. Since "E" comes first and matches any case, every e or E is blanked and never
  // becomes a parameter.
  for (const auto& word : ReservedWords) s = ReplaceAllIgnoreCase(s, word, "    ");
  for (char& c : s)
    if (IsAllowedSymbol(c)) c = ' ';
  return s;
}

std::string CharacterAt(const std::string& s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte fixes the length: 0xF0 and up four bytes, 0xE0 three, 0xC0 two, else one. Only
  // continuation bytes (top bits 10) inside the string are taken, so a cut-off sequence yields
  // fewer bytes; i must be below s.size().
  std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  std::size_t end = i + 1;
  while (end < s.size() && end < i + length && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return s.substr(i, end - i);
}

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }


std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

void Check(const std::string& text, TVarsArray& table) {
  std::string s = CheckCopy(text);
  // Single characters already named in the table are blanked first, so only unknown letters and
  // forbidden characters remain.
  for (char& c : s)
    if (c != ' ' && FindVariable(std::string(1, c), table) >= 0) c = ' ';
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == ' ') continue;
    if (IsLetter(c)) {
      EnsureVariable(std::string(1, c), table);
    } else {
      throw InvalidArgumentError("Das Zeichen " + CharacterAt(s, i) + " ist nicht einem Ausdruck erlaubt!");
    }
  }
}

// Example with a=2, b=3: «ab+sin(a)» becomes «ab+?4(a)», so the function's letters stay out of the
// way, then «a*b+?4(a)», «(2)*(3)+?4((2))» and finally «(2)*(3)+sin((2))».
std::string Substituted(const std::string& text, const TVarsArray& table) {
  std::string s = text;
  for (std::size_t i = 0; i < ReservedWords.size(); ++i)
    s = ReplaceAllIgnoreCase(s, ReservedWords[i], "?" + std::to_string(i));
  // Runs from the end so an inserted "*" never shifts a position still to be visited.
  for (std::size_t i = s.size(); i-- > 1;)
    if (IsLetter(s[i]) && IsLetter(s[i - 1])) s.insert(i, "*");
  for (const auto& variable : table) {
    if (variable.Name.empty()) continue;
    const std::string value = "(" + NumberText(static_cast<long double>(variable.Value)) + ")";
    std::string out;
    out.reserve(s.size());
    const std::string& name = variable.Name;
    std::size_t i = 0;
    while (i < s.size()) {
      if (s.compare(i, name.size(), name) == 0 && (i == 0 || !IsLetter(s[i - 1])) &&
          (i + name.size() >= s.size() || !IsLetter(s[i + name.size()]))) {
        out += value;
        i += name.size();
      } else {
        out += s[i++];
      }
    }
    s = std::move(out);
  }
  // With six words every index is one digit, so no placeholder is the prefix of another; each word
  // comes back in its listed case, so a lower-case e returns as E.
  for (std::size_t i = 0; i < ReservedWords.size(); ++i)
    s = ReplaceAll(s, "?" + std::to_string(i), ReservedWords[i]);
  return s;
}

}  // namespace

// NAN, INF and -INF are recognised only as the whole text. Otherwise Check may add parameters to
// the table, and ReadNumber throws ConversionError when the simplifier leaves anything but number
// text, its "INF" and "NAN" included.
float EvaluateExpressionText(const std::string& text, TVarsArray& table) {
  if (text == "NAN") return std::numeric_limits<float>::quiet_NaN();
  if (text == "INF") return std::numeric_limits<float>::infinity();
  if (text == "-INF") return -std::numeric_limits<float>::infinity();
  Check(text, table);
  const std::string simplified = SimplifyExpression(Substituted(text, table));
  return static_cast<float>(ReadNumber(simplified));
}

float EvaluateExpression(const std::string& text, TVarsArray& table) { return EvaluateCompiled(text, table); }

std::string DefinitionText(const std::string& text, const TVarsArray& table) {
  std::string simplified = SimplifyExpression(text);
  // The simplified text stands unless the simplifier answered "INF" or "NAN" to a text that was
  // not already that word.
  if ((simplified != "INF" && simplified != "NAN") || simplified == text) return simplified;
  TVarsArray scratch = table;  // tells no front end
  try {
    EvaluateExpression(text, scratch);
  } catch (const GeomiraError&) {
    return simplified;  // no value either: the text of the failure, as before
  }
  return text;
}

Vector3 EvaluateTriple(const std::string& x, const std::string& y, const std::string& z, TVarsArray& table) {
  Vector3 v;
  v.x = EvaluateExpression(x, table);
  v.y = EvaluateExpression(y, table);
  v.z = EvaluateExpression(z, table);
  return v;
}

// Splits at the first three semicolons; the rest, further semicolons included, is the fourth
// piece. «1;2» leaves the middle two pieces empty and «2» as the fourth.
Vector4 ParseVector4Text(const std::string& text, TVarsArray& table) {
  std::string rest = text;
  std::string pieces[4];
  for (int i = 0; i < 3; ++i) {
    std::size_t p = rest.find(';');
    if (p == std::string::npos) continue;  // the piece stays empty and fails below
    pieces[i] = rest.substr(0, p);
    rest.erase(0, p + 1);
  }
  pieces[3] = rest;
  Vector4 v;
  for (int i = 0; i < 4; ++i) v[i] = EvaluateExpression(pieces[i], table);
  return v;
}

std::string Vector4Text(Vector4 v) {
  return FixedText(v.x, 9) + ";" + FixedText(v.y, 9) + ";" + FixedText(v.z, 9) + ";" + FixedText(v.w, 9);
}

std::string CoordinateDisplayText(const std::string& expression, TVarsArray& table) {
  if (expression.empty()) return "";
  // Numeric means only digits, commas, minus signs and E or e; only an upper-case E triggers the
  // zeroing below.
  bool numeric = expression.find_first_not_of(",-0123456789Ee") == std::string::npos;
  float value = EvaluateExpression(expression, table);
  // Number text is written with an exponent below 1E-4 (a rounding residue
  // such as «1,2E-8», shown as zero) and from 1E15 on: a large coordinate
  // keeps its value and is shown in that same notation.
  const bool large = std::fabs(value) >= 1e15f;
  if (numeric && expression.find('E') != std::string::npos && !large) value = 0.0f;
  std::string exact = ExactNumberText(value);
  // A comma means no fraction or root form was found and the exact text fell back to number text;
  // a large value then keeps number notation and any other gets three decimals.
  if (exact.find(',') != std::string::npos) return large ? NumberText(value) : FixedText(value, 3);
  return exact;
}

bool UsesParameter(const std::string& expression, const std::string& name) {
  return !name.empty() && expression.find(name) != std::string::npos;
}

}  // namespace geomira
