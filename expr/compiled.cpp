#include "expr/compiled.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/expression_check.h"
#include "expr/number_parse.h"
#include "expr/number_text.h"
#include "expr/polynomial.h"

// Why the step program computes what the text route computes.
//
// The text route writes each parameter as "(" + NumberText(value) + ")" and
// simplifies. After substitution the text holds no letters but the reserved
// words, so every step of the simplifier is a constant: the operation is done
// in extended precision on the operands' values and the result written with
// NumberText, that is rounded to 15 significant digits, and read back by the
// next step. The steps do not depend on the values: a value's parentheses are
// always innermost, "(v)" becomes the one step 0+v and "(-v)" the one step
// 0-v, both worth v rounded to 15 digits. So the compiler substitutes place
// holders, lets the simplifier's own parser build the steps, and keeps them as
// operations on numbers, with each intermediate rounded to 15 digits exactly
// as writing and reading the number text would.

namespace geomira {

namespace {

constexpr long double Pi = 3.1415926535897932385L;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

thread_local CompiledExpressionStats stats;

// ---------------------------------------------------------------------------
// Rounding to 15 significant digits.

// Powers of ten up to 10^27 are exact in extended precision (5^27 < 2^64).
constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                  1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int kMaxPow = 26;
static_assert(std::numeric_limits<long double>::digits == 64, "extended precision is the x87 80-bit format");
constexpr long double kTwo63 = 0x1p63L;

long double SlowRound(long double x) {
  ++stats.slowRoundings;
  long double v = 0;
  ParseNumberText(NumberText(x), &v);
  return v;
}

long double Scaled(long double a, int k) { return k >= 0 ? a * kPow10[k] : a / kPow10[-k]; }

}  // namespace

long double RoundToNumberText(long double x) {
  if (x == 0) return 0.0L;  // "0": a negative zero reads back positive
  const long double a = std::fabs(x);
  // Whole numbers of up to 15 digits are their own text.
  if (a < 1e15L && (a + kTwo63) - kTwo63 == a) return x;
  // a = m * 10^(d-14) with 10^14 <= m < 10^15; the decimal exponent d is
  // estimated from the binary one and corrected by one where needed.
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &a, sizeof bytes);
  const int binary = (((bytes[9] & 0x7F) << 8) | bytes[8]) - 16383;
  const int estimate = (binary * 1233) >> 12;  // floor(binary * log10(2)) in this range
  int k = 14 - estimate;
  if (k < -kMaxPow || k > kMaxPow) return SlowRound(x);
  long double s = Scaled(a, k);
  if (s >= 1e15L) {
    if (--k < -kMaxPow) return SlowRound(x);
    s = Scaled(a, k);
  }
  if (s < 1e14L || s >= 1e15L) return SlowRound(x);
  // One rounding made s; its error is below 2^-15, so unless the digit after
  // the fifteenth is within a thousandth of a tie, s rounds the way the exact
  // value does. Ties and near ties write the number out.
  const long double m = (s + kTwo63) - kTwo63;
  const long double rest = s - m;
  if (rest > 0.499L || rest < -0.499L) return SlowRound(x);
  // m and the power of ten are exact, so one division or multiplication gives
  // the nearest extended value to the decimal, as reading the text does.
  const long double v = k >= 0 ? m / kPow10[k] : m * kPow10[-k];
  return x < 0 ? -v : v;
}

namespace {

// ---------------------------------------------------------------------------
// The program.

enum class Code : std::uint8_t { Param, Constant, Fail, Binary, Function };

struct Operand {
  int step = -1;         // the value of an earlier step, or
  long double value = 0; // this number
};

struct Step {
  Code code = Code::Constant;
  char op = '+';      // + - * / ^, or q (sqrt), s (sin), c (cos)
  bool nan = false;   // Fail: "NAN" rather than "INF"
  int slot = 0;       // Param
  long double value = 0;  // Constant
  Operand a, b;
};

struct Slot {
  char letter = 0;
  bool cached = false;
  std::uint32_t bits = 0;  // the single value last rounded
  long double value = 0;
};

enum class Kind : std::uint8_t { CheckFails, ConstantValue, ConstantError, Steps, TextRoute };

struct Program {
  Kind kind = Kind::TextRoute;
  std::string letters;  // new parameters are made in this order (scan order of the checks)
  std::string message;  // of CheckFails and ConstantError
  float constant = 0;
  std::vector<Step> steps;
  std::vector<Slot> slots;  // one per letter, same order
  signed char slotOf[128];
};

// A step failed the way the simplifier fails: "INF", or "NAN".
struct StepFailure {
  bool nan;
};

bool ApplyNumberFailure(long double r, bool& nan) {
  if (std::isnan(r)) {
    nan = true;
    return true;
  }
  if (std::isinf(r)) {
    nan = false;
    return true;
  }
  return false;
}

long double ApplyOperator(char op, long double x, long double y) {
  switch (op) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    case '/': return x / y;
    default: return std::pow(x, y);
  }
}

long double ApplyFunction(char fn, long double x) {
  if (fn == 'q') return std::sqrt(x);
  if (fn == 's') return std::sin(x / 180 * Pi);
  return std::cos(x / 180 * Pi);
}

// NumText of the simplifier: a computed number as text, read back.
long double Rounded(long double r) {
  bool nan = false;
  if (ApplyNumberFailure(r, nan)) throw StepFailure{nan};
  return RoundToNumberText(r);
}

// ---------------------------------------------------------------------------
// Compiling.

// A place holder per parameter: a number text unlikely to be typed; a text
// that holds one anyway stays on the text route (see below).
std::string Marker(std::size_t slot) { return "8,7654321" + std::to_string(100000 + slot); }
// As long as the longest value text of a single float, for the work estimate.
const char* const kLongestValue = "-1,17549435082229E-38";

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

// The text as the text route substitutes it, each letter written as "(" +
// value(slot) + ")". Every letter that is left after the reserved words is a
// parameter by the time the text route substitutes.
template <typename Value>
std::string Substituted(const std::string& text, const Program& p, Value value, std::size_t* occurrences) {
  std::string s = text;
  for (std::size_t i = 0; i < ReservedWords.size(); ++i)
    s = ReplaceAllIgnoreCase(s, ReservedWords[i], "?" + std::to_string(i));
  for (std::size_t i = s.size(); i-- > 1;)
    if (IsLetter(s[i]) && IsLetter(s[i - 1])) s.insert(i, "*");
  std::string out;
  out.reserve(s.size() * 4);
  for (char c : s) {
    if (IsLetter(c)) {
      out += "(" + value(static_cast<std::size_t>(p.slotOf[static_cast<unsigned char>(c)])) + ")";
      ++*occurrences;
    } else {
      out += c;
    }
  }
  for (std::size_t i = 0; i < ReservedWords.size(); ++i) out = ReplaceAll(out, "?" + std::to_string(i), ReservedWords[i]);
  return out;
}

bool ReadLiteral(const std::string& text, long double* value) {
  return !text.empty() && ParseNumberText(text, value);
}

// The index of "{n}" as the simplifier reads it, or -1 when it would fail.
int StepIndex(const std::string& operand, std::size_t current) {
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < operand.size(); ++i) {
    if (operand[i] < '0' || operand[i] > '9') return -1;
    n = n * 10 + static_cast<std::size_t>(operand[i] - '0');
    if (n > SimplifierLimits::MaxSteps * 2) return -1;
  }
  if (n < 1 || n > current) return -1;
  return static_cast<int>(n - 1);
}

Step Failing(bool nan) {
  Step s;
  s.code = Code::Fail;
  s.nan = nan;
  return s;
}

Step ConstantStep(long double v) {
  Step s;
  s.code = Code::Constant;
  s.value = v;
  return s;
}

// A number operand next to a step: written with NumText before use.
bool RoundedLiteral(const std::string& text, long double* value) {
  long double v = 0;
  if (!ReadLiteral(text, &v) || !std::isfinite(v)) return false;
  *value = RoundToNumberText(v);
  return true;
}

bool BuildSteps(const TTriadArray& triads, const std::vector<std::string>& markers, std::size_t occurrences,
                Program& p) {
  std::size_t markerSteps = 0;
  for (std::size_t i = 0; i < triads.size(); ++i) {
    const TTriad& t = triads[i];
    const std::string& op = t.Operation;
    Step step;
    bool isMarker = false;
    if (t.Operand1 == "0" && t.Kind1 == "number" && t.Kind2 == "number" && op == "+") {
      for (std::size_t s = 0; s < markers.size(); ++s) {
        if (t.Operand2 == markers[s]) {
          step.code = Code::Param;
          step.slot = static_cast<int>(s);
          isMarker = true;
          ++markerSteps;
        }
      }
    }
    if (isMarker) {
      p.steps.push_back(step);
      continue;
    }
    if (op == "sqrt" || op == "sin" || op == "cos") {
      const char fn = op == "sqrt" ? 'q' : op == "sin" ? 's' : 'c';
      if (t.Kind2 == "number") {
        long double x = 0;
        if (!ReadLiteral(t.Operand2, &x)) {
          p.steps.push_back(Failing(false));
          continue;
        }
        long double r = ApplyFunction(fn, x);
        bool nan = false;
        p.steps.push_back(ApplyNumberFailure(r, nan) ? Failing(nan) : ConstantStep(RoundToNumberText(r)));
        continue;
      }
      if (t.Kind2 != "triad") return false;
      step.code = Code::Function;
      step.op = fn;
      step.a.step = StepIndex(t.Operand2, i);
      if (step.a.step < 0) return false;
      p.steps.push_back(step);
      continue;
    }
    const bool n1 = t.Kind1 == "number", n2 = t.Kind2 == "number";
    const bool s1 = t.Kind1 == "triad", s2 = t.Kind2 == "triad";
    if (!(n1 || s1) || !(n2 || s2) || op.empty()) return false;
    const char o = op[0];
    if (n1 && n2) {
      long double x = 0, y = 0;
      if (!ReadLiteral(t.Operand1, &x) || !ReadLiteral(t.Operand2, &y)) {
        p.steps.push_back(Failing(false));
        continue;
      }
      long double r = ApplyOperator(o, x, y);
      bool nan = false;
      p.steps.push_back(ApplyNumberFailure(r, nan) ? Failing(nan) : ConstantStep(RoundToNumberText(r)));
      continue;
    }
    step.code = Code::Binary;
    step.op = o;
    if (s1) {
      step.a.step = StepIndex(t.Operand1, i);
      if (step.a.step < 0) return false;
    } else if (!RoundedLiteral(t.Operand1, &step.a.value)) {
      p.steps.push_back(Failing(false));
      continue;
    }
    if (s2) {
      step.b.step = StepIndex(t.Operand2, i);
      if (step.b.step < 0) return false;
    } else if (!RoundedLiteral(t.Operand2, &step.b.value)) {
      p.steps.push_back(Failing(false));
      continue;
    }
    p.steps.push_back(step);
  }
  // Every parameter must be found exactly where its value stands, and no
  // number of the text may pass for a place holder.
  return markerSteps == occurrences && !p.steps.empty();
}

void TextRoute(Program& p, TextRouteReason reason) {
  p.kind = Kind::TextRoute;
  p.steps.clear();
  ++stats.textRouteTexts[static_cast<std::size_t>(reason)];
}

Program Compile(const std::string& text) {
  ++stats.compiled;
  Program p;
  std::memset(p.slotOf, -1, sizeof p.slotOf);
  // The checks: letters in scan order, up to the first character not allowed.
  const std::string scratch = CheckCopy(text);
  for (std::size_t i = 0; i < scratch.size(); ++i) {
    const char c = scratch[i];
    if (c == ' ') continue;
    if (!IsLetter(c)) {
      p.kind = Kind::CheckFails;
      p.message = "Das Zeichen " + CharacterAt(scratch, i) + " ist nicht einem Ausdruck erlaubt!";
      break;
    }
    if (p.slotOf[static_cast<unsigned char>(c)] < 0) {
      p.slotOf[static_cast<unsigned char>(c)] = static_cast<signed char>(p.letters.size());
      p.letters += c;
    }
  }
  if (p.kind == Kind::CheckFails) return p;

  if (p.letters.empty()) {
    // No parameter: the value is a constant of the text.
    try {
      TVarsArray none;
      p.constant = EvaluateExpressionText(text, none);
      p.kind = Kind::ConstantValue;
    } catch (const ConversionError& e) {
      p.kind = Kind::ConstantError;
      p.message = e.what();
    } catch (const std::exception&) {
      TextRoute(p, TextRouteReason::Malformed);
    }
    return p;
  }

  for (char c : p.letters) p.slots.push_back(Slot{c, false, 0, 0});
  std::vector<std::string> markers;
  for (std::size_t s = 0; s < p.letters.size(); ++s) markers.push_back(Marker(s));
  std::size_t occurrences = 0, longOccurrences = 0;
  const std::string marked = Substituted(text, p, [&](std::size_t s) { return markers[s]; }, &occurrences);
  const std::string longest =
      Substituted(text, p, [](std::size_t) { return std::string(kLongestValue); }, &longOccurrences);

  // The longest values must stay inside every limit of the simplifier, so no
  // value can make it give up where the program would not.
  if (longest.size() > SimplifierLimits::MaxTextLength) {
    TextRoute(p, TextRouteReason::Limits);
    return p;
  }
  TTriadArray triads;
  try {
    triads = ParseToTriads(marked);
  } catch (const std::exception&) {
    TextRoute(p, TextRouteReason::Malformed);
    return p;
  }
  std::int64_t work = 0;
  try {
    TTriadArray longTriads = ParseToTriads(longest);
    work = LastSimplifyWork();
    if (longTriads.size() != triads.size()) work = SimplifierLimits::MaxWork;
  } catch (const std::exception&) {
    work = SimplifierLimits::MaxWork;
  }
  // Evaluating and writing one numeric step costs the simplifier at most
  // about fifty units; the bound is generous.
  work += 64 * static_cast<std::int64_t>(triads.size() + 1);
  if (work >= SimplifierLimits::MaxWork) {
    TextRoute(p, TextRouteReason::Limits);
    return p;
  }
  if (!BuildSteps(triads, markers, occurrences, p)) {
    // A step that is not a number, or a number that looks like a place holder.
    bool collision = false;
    for (const TTriad& t : triads)
      for (const std::string& m : markers)
        collision = collision || t.Operand1.find(m) != std::string::npos;
    std::size_t found = 0;
    for (const TTriad& t : triads)
      for (const std::string& m : markers) found += t.Operand2 == m ? 1 : 0;
    TextRoute(p, collision || found != occurrences ? TextRouteReason::Marker : TextRouteReason::Symbolic);
    return p;
  }
  p.kind = Kind::Steps;
  return p;
}

// ---------------------------------------------------------------------------
// The cache.

struct Cache {
  std::unordered_map<std::string, Program> programs;
  int depth = 0;  // evaluations under way; the frontend may evaluate while told of a parameter
};
thread_local Cache cache;
constexpr std::size_t kMaxPrograms = 8192;

class DepthGuard {
 public:
  DepthGuard() { ++cache.depth; }
  ~DepthGuard() { --cache.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

Program& Lookup(const std::string& text) {
  auto it = cache.programs.find(text);
  if (it != cache.programs.end()) return it->second;
  if (cache.depth == 1 && cache.programs.size() >= kMaxPrograms) cache.programs.clear();
  return cache.programs.emplace(text, Compile(text)).first->second;
}

float Run(Program& p, const TVarsArray& table, const int* index) {
  // Each value as the text route writes and reads it; most evaluations see
  // the value of the last one.
  for (std::size_t s = 0; s < p.slots.size(); ++s) {
    Slot& slot = p.slots[s];
    const float v = table[static_cast<std::size_t>(index[s])].Value;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!slot.cached || slot.bits != bits) {
      slot.value = RoundToNumberText(static_cast<long double>(v));
      slot.bits = bits;
      slot.cached = true;
    }
  }
  constexpr std::size_t kLocal = 64;
  long double local[kLocal];
  std::vector<long double> heap;
  long double* values = local;
  if (p.steps.size() > kLocal) {
    heap.resize(p.steps.size());
    values = heap.data();
  }
  try {
    for (std::size_t i = 0; i < p.steps.size(); ++i) {
      const Step& st = p.steps[i];
      switch (st.code) {
        case Code::Param:
          values[i] = p.slots[static_cast<std::size_t>(st.slot)].value;
          break;
        case Code::Constant:
          values[i] = st.value;
          break;
        case Code::Fail:
          throw StepFailure{st.nan};
        case Code::Binary: {
          const long double x = st.a.step >= 0 ? values[st.a.step] : st.a.value;
          const long double y = st.b.step >= 0 ? values[st.b.step] : st.b.value;
          values[i] = Rounded(ApplyOperator(st.op, x, y));
          break;
        }
        case Code::Function:
          values[i] = Rounded(ApplyFunction(st.op, values[st.a.step]));
          break;
      }
    }
  } catch (const StepFailure& failure) {
    ReadNumber(failure.nan ? "NAN" : "INF");  // throws the text route's error
  }
  return static_cast<float>(values[p.steps.size() - 1]);
}

}  // namespace

const CompiledExpressionStats& CompiledStats() { return stats; }

void ResetCompiledExpressions() {
  if (cache.depth == 0) cache.programs.clear();
  stats = CompiledExpressionStats{};
}

float EvaluateCompiled(const std::string& text, TVarsArray& table) {
  DepthGuard guard;
  Program& p = Lookup(text);
  ++stats.evaluations;
  // The compiled checks hold for a table of one-letter names. Other names
  // (only a damaged file makes them) take part in the text route's checks and
  // substitution, and so does "E", which number texts contain.
  constexpr int kMaxSlots = 64;
  int index[kMaxSlots];
  const std::size_t slots = p.letters.size();
  for (std::size_t s = 0; s < slots; ++s) index[s] = -1;
  bool missing = false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& name = table[i].Name;
    if (name.size() != 1) {
      if (name.empty()) continue;
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    }
    const char c = name[0];
    if (!IsLetter(c) || c == 'E') {
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    }
    const int s = p.slotOf[static_cast<unsigned char>(c)];
    if (s >= 0 && index[s] < 0) index[s] = static_cast<int>(i);
  }
  for (std::size_t s = 0; s < slots; ++s) missing = missing || index[s] < 0;
  if (missing) {
    // New parameters in the order the checks meet them, each told to the frontend.
    for (char c : p.letters) EnsureVariable(std::string(1, c), table);
    for (std::size_t s = 0; s < slots; ++s)
      if (index[s] < 0) index[s] = FindVariable(std::string(1, p.letters[s]), table);
  }
  switch (p.kind) {
    case Kind::CheckFails:
      throw InvalidArgumentError(p.message);
    case Kind::ConstantValue:
      return p.constant;
    case Kind::ConstantError:
      throw ConversionError(p.message);
    case Kind::TextRoute:
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    case Kind::Steps:
      break;
  }
  for (std::size_t s = 0; s < slots; ++s) {
    if (!std::isfinite(table[static_cast<std::size_t>(index[s])].Value)) {
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    }
  }
  return Run(p, table, index);
}

}  // namespace geomira
