#include "expr/compiled.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "expr/powers_of_five.h"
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
__extension__ typedef unsigned __int128 U128;
static_assert(std::numeric_limits<long double>::digits == 64, "extended precision is the x87 80-bit format");
constexpr long double kTwo63 = 0x1p63L;

long double SlowRound(long double x) {
  ++stats.slowRoundings;
  long double v = 0;
  ParseNumberText(NumberText(x), &v);
  return v;
}


}  // namespace

namespace {

// The exact way: a = M * 2^(binary-63) with the 64-bit significand M, and
// a * 10^k = M * 5^k * 2^(binary - 63 + k) in 128 bits, rounded half to even.
long double ExactRound(long double x) {
  const long double a = std::fabs(x);
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &a, sizeof bytes);
  const int binary = (((bytes[9] & 0x7F) << 8) | bytes[8]) - 16383;
  std::uint64_t significand;
  std::memcpy(&significand, bytes, sizeof significand);
  int k = 14 - ((binary * 1233) >> 12);  // 14 - floor(binary * log10(2)) in this range
  if (a < 1e15L && k >= 0 && k <= kMaxPow) {
    for (int attempt = 0; attempt < 2; ++attempt, --k) {
      if (k < 0) break;
      const U128 product = static_cast<U128>(significand) * kPow5[k];
      const int shift = 63 - binary - k;
      if (shift <= 0 || shift >= 127) break;
      std::uint64_t m = static_cast<std::uint64_t>(product >> shift);
      if (m >= 1000000000000000ULL) continue;  // one digit too many: k - 1
      if (m < 100000000000000ULL) break;
      const U128 rest = product & ((static_cast<U128>(1) << shift) - 1);
      const U128 half = static_cast<U128>(1) << (shift - 1);
      if (rest == 0) return x;  // x is that decimal already
      if (rest > half || (rest == half && (m & 1))) ++m;
      const long double v = static_cast<long double>(static_cast<std::int64_t>(m)) / kPow10[k];
      return x < 0 ? -v : v;
    }
  }
  return SlowRound(x);
}

}  // namespace

long double RoundToNumberText(long double x) {
  if (x == 0) return 0.0L;  // "0": a negative zero reads back positive
  const long double a = std::fabs(x);
  if (!(a < 1e15L && a >= 1e-12L)) return ExactRound(x);
  // Whole numbers of up to 15 digits are their own text.
  if ((a + kTwo63) - kTwo63 == a) return x;
  // Written with 15 digits, a is m * 10^-k with 10^14 <= m <= 10^15 and m
  // the exact a * 10^k rounded half to even. The decimal exponent comes from
  // the binary one, corrected by one where needed.
  int binary;
  {
    const double d = static_cast<double>(a);
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    binary = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  }
  int k = 14 - ((binary * 1233) >> 12);  // 14 - floor(binary * log10(2)) in this range
  long double s = a * kPow10[k];
  if (s >= 1e15L) s = a * kPow10[--k];
  // One rounding made s; its error is at most 2^-15, so unless the digit
  // after the fifteenth is that close to a tie, s rounds the way the exact
  // value does. Ties and near ties take the exact way.
  const long double m = (s + kTwo63) - kTwo63;
  const long double rest = s - m;
  if (!(rest < 0.4999L && rest > -0.4999L) || s < 1e14L) return ExactRound(x);
  // m and the power of ten are exact, so one division gives the nearest
  // extended value to the decimal, as reading the text does.
  const long double v = m / kPow10[k];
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
  std::uint32_t bits = 0;       // the value of the last evaluation
  bool valueValid = false;      // value is the single valueBits rounded to 15 digits
  std::uint32_t valueBits = 0;
  long double value = 0;
};

enum class Kind : std::uint8_t { CheckFails, ConstantValue, ConstantError, Steps, TextRoute };

// What runs: the steps that depend on a parameter, constants folded.
enum class OpCode : std::uint8_t { Add, Sub, Mul, Div, Pow, Square, Sqrt, Sin, Cos, Fail, FailNan };

struct Op {
  OpCode code;
  std::uint16_t a, b, result;  // registers
};

struct Program {
  Kind kind = Kind::TextRoute;
  std::string letters;  // new parameters are made in this order (scan order of the checks)
  std::string message;  // of CheckFails and ConstantError
  float constant = 0;
  std::vector<Slot> slots;  // one per letter, same order; register s holds slot s
  std::vector<Op> ops;
  std::vector<long double> registers;  // slots, then constants, then results
  // The same registers in double precision with a bound of their distance
  // from the extended values above (see Estimate).
  std::vector<double> estimate, bound;
  std::uint16_t result = 0;
  bool estimable = true;   // the constants fit double precision
  bool lastValid = false;  // lastResult belongs to the slots' values
  float lastResult = 0;
  // By the one character of a parameter's name: its slot, kUnused for a
  // letter the text does not use, kForeign for a name the compiled checks do
  // not cover (see EvaluateCompiled).
  signed char slotOf[256];
};

constexpr signed char kUnused = -1;
constexpr signed char kForeign = -2;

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

// "?0" to "?5", the reserved words' place while letters are looked at.
std::string Placeholder(std::size_t i) { return std::string{'?', static_cast<char>('0' + i)}; }

// The text as the text route substitutes it, each letter written as "(" +
// value(slot) + ")". Every letter that is left after the reserved words is a
// parameter by the time the text route substitutes.
template <typename Value>
std::string Substituted(const std::string& text, const Program& p, Value value, std::size_t* occurrences) {
  std::string s = text;
  for (std::size_t i = 0; i < ReservedWords.size(); ++i)
    s = ReplaceAllIgnoreCase(s, ReservedWords[i], Placeholder(i));
  for (std::size_t i = s.size(); i-- > 1;)
    if (IsLetter(s[i]) && IsLetter(s[i - 1])) s.insert(i, 1, '*');
  std::string out;
  out.reserve(s.size() * 4);
  for (char c : s) {
    if (IsLetter(c)) {
      out += '(';
      out += value(static_cast<std::size_t>(p.slotOf[static_cast<unsigned char>(c)]));
      out += ')';
      ++*occurrences;
    } else {
      out += c;
    }
  }
  for (std::size_t i = 0; i < ReservedWords.size(); ++i) out = ReplaceAll(out, Placeholder(i), ReservedWords[i]);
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
                std::vector<Step>& steps) {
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
      steps.push_back(step);
      continue;
    }
    if (op == "sqrt" || op == "sin" || op == "cos") {
      const char fn = op == "sqrt" ? 'q' : op == "sin" ? 's' : 'c';
      if (t.Kind2 == "number") {
        long double x = 0;
        if (!ReadLiteral(t.Operand2, &x)) {
          steps.push_back(Failing(false));
          continue;
        }
        long double r = ApplyFunction(fn, x);
        bool nan = false;
        steps.push_back(ApplyNumberFailure(r, nan) ? Failing(nan) : ConstantStep(RoundToNumberText(r)));
        continue;
      }
      if (t.Kind2 != "triad") return false;
      step.code = Code::Function;
      step.op = fn;
      step.a.step = StepIndex(t.Operand2, i);
      if (step.a.step < 0) return false;
      steps.push_back(step);
      continue;
    }
    const bool n1 = t.Kind1 == "number", n2 = t.Kind2 == "number";
    const bool s1 = t.Kind1 == "triad", s2 = t.Kind2 == "triad";
    if (!(n1 || s1) || !(n2 || s2) || op.empty()) return false;
    const char o = op[0];
    if (n1 && n2) {
      long double x = 0, y = 0;
      if (!ReadLiteral(t.Operand1, &x) || !ReadLiteral(t.Operand2, &y)) {
        steps.push_back(Failing(false));
        continue;
      }
      long double r = ApplyOperator(o, x, y);
      bool nan = false;
      steps.push_back(ApplyNumberFailure(r, nan) ? Failing(nan) : ConstantStep(RoundToNumberText(r)));
      continue;
    }
    step.code = Code::Binary;
    step.op = o;
    if (s1) {
      step.a.step = StepIndex(t.Operand1, i);
      if (step.a.step < 0) return false;
    } else if (!RoundedLiteral(t.Operand1, &step.a.value)) {
      steps.push_back(Failing(false));
      continue;
    }
    if (s2) {
      step.b.step = StepIndex(t.Operand2, i);
      if (step.b.step < 0) return false;
    } else if (!RoundedLiteral(t.Operand2, &step.b.value)) {
      steps.push_back(Failing(false));
      continue;
    }
    steps.push_back(step);
  }
  // Every parameter must be found exactly where its value stands, and no
  // number of the text may pass for a place holder.
  return markerSteps == occurrences && !steps.empty();
}

void Finish(Program& p);

// Folds the steps without a parameter and keeps the others as operations on
// registers. Nothing after a step that always fails can run.
bool Lower(const std::vector<Step>& steps, Program& p) {
  constexpr std::size_t kMaxRegisters = 60000;
  p.registers.assign(p.slots.size(), 0.0L);
  std::vector<int> reg(steps.size(), -1);
  std::vector<bool> known(steps.size(), false);
  auto constant = [&](long double v) {
    p.registers.push_back(v);
    return static_cast<int>(p.registers.size() - 1);
  };
  auto fail = [&](bool nan) { p.ops.push_back({nan ? OpCode::FailNan : OpCode::Fail, 0, 0, 0}); };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (p.registers.size() > kMaxRegisters) return false;
    const Step& st = steps[i];
    switch (st.code) {
      case Code::Param:
        reg[i] = st.slot;
        continue;
      case Code::Constant:
        reg[i] = constant(st.value);
        known[i] = true;
        continue;
      case Code::Fail:
        fail(st.nan);
        p.result = 0;
        Finish(p);
        return true;
      case Code::Binary:
      case Code::Function:
        break;
    }
    const bool function = st.code == Code::Function;
    const bool knownA = st.a.step < 0 || known[static_cast<std::size_t>(st.a.step)];
    const bool knownB = function || st.b.step < 0 || known[static_cast<std::size_t>(st.b.step)];
    const int ra = st.a.step >= 0 ? reg[static_cast<std::size_t>(st.a.step)] : constant(st.a.value);
    const int rb = function ? 0 : st.b.step >= 0 ? reg[static_cast<std::size_t>(st.b.step)] : constant(st.b.value);
    if (knownA && knownB) {
      const long double x = p.registers[static_cast<std::size_t>(ra)];
      const long double r = function ? ApplyFunction(st.op, x) : ApplyOperator(st.op, x, p.registers[static_cast<std::size_t>(rb)]);
      bool nan = false;
      if (ApplyNumberFailure(r, nan)) {
        fail(nan);
        p.result = 0;
        Finish(p);
        return true;
      }
      reg[i] = constant(RoundToNumberText(r));
      known[i] = true;
      continue;
    }
    OpCode code;
    switch (st.op) {
      case '+': code = OpCode::Add; break;
      case '-': code = OpCode::Sub; break;
      case '*': code = OpCode::Mul; break;
      case '/': code = OpCode::Div; break;
      case 'q': code = OpCode::Sqrt; break;
      case 's': code = OpCode::Sin; break;
      case 'c': code = OpCode::Cos; break;
      default: code = OpCode::Pow; break;
    }
    // powl squares by one multiplication (a test holds it to that).
    if (code == OpCode::Pow && knownB && p.registers[static_cast<std::size_t>(rb)] == 2) code = OpCode::Square;
    const int out = constant(0);
    p.ops.push_back({code, static_cast<std::uint16_t>(ra), static_cast<std::uint16_t>(rb), static_cast<std::uint16_t>(out)});
    reg[i] = out;
  }
  p.result = static_cast<std::uint16_t>(reg.back());
  Finish(p);
  return true;
}

// The double registers, from the extended ones.
void Finish(Program& p) {
  p.estimate.resize(p.registers.size());
  p.bound.resize(p.registers.size());
  for (std::size_t i = 0; i < p.registers.size(); ++i) {
    const long double c = p.registers[i];
    const double d = static_cast<double>(c);
    p.estimate[i] = d;
    p.bound[i] = static_cast<long double>(d) == c ? 0.0 : std::fabs(d) * 1.2e-16;
    // Beyond double's range of full precision the bound would not hold.
    const long double size = std::fabs(c);
    if (c != 0 && (size < 1e-150L || size > 1e300L)) p.estimable = false;
  }
}

void TextRoute(Program& p, TextRouteReason reason) {
  p.kind = Kind::TextRoute;
  p.ops.clear();
  p.registers.clear();
  ++stats.textRouteTexts[static_cast<std::size_t>(reason)];
}

Program Compile(const std::string& text) {
  ++stats.compiled;
  Program p;
  for (int c = 0; c < 256; ++c) p.slotOf[c] = IsLetter(static_cast<char>(c)) && c != 'E' ? kUnused : kForeign;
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
    if (p.slotOf[static_cast<unsigned char>(c)] == kUnused) {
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

  for (char c : p.letters) p.slots.push_back(Slot{c, 0, false, 0, 0});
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
  std::vector<Step> steps;
  if (!BuildSteps(triads, markers, occurrences, steps)) {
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
  if (!Lower(steps, p)) {
    TextRoute(p, TextRouteReason::Limits);
    return p;
  }
  p.kind = Kind::Steps;
  return p;
}

// ---------------------------------------------------------------------------
// The cache.

// Texts to programs: open addressing over a power of two, so a look-up is a
// short hash and one comparison of the text.
struct Entry {
  std::uint64_t hash = 0;
  std::string text;
  std::unique_ptr<Program> program;
};

struct Cache {
  std::vector<Entry> entries;
  std::size_t count = 0;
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

// Eight bytes at a time; coordinate texts are short. The last piece is read
// in fixed-size loads that may overlap bytes already hashed.
std::uint64_t Hash(const std::string& text) {
  auto mix = [](std::uint64_t h, std::uint64_t chunk) {
    h = (h ^ chunk) * 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 32);
  };
  auto load = [](const char* p, auto bytes) {
    decltype(bytes) v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<std::uint64_t>(v);
  };
  const char* data = text.data();
  std::size_t n = text.size();
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ n;
  for (; n > 8; data += 8, n -= 8) h = mix(h, load(data, std::uint64_t{}));
  if (n == 8) return mix(h, load(data, std::uint64_t{}));
  if (n >= 4) return mix(h, load(data, std::uint32_t{}) | load(data + n - 4, std::uint32_t{}) << 32);
  if (n > 0) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(data[i])); };
    return mix(h, byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
  }
  return h;
}

void Grow(std::size_t size) {
  std::vector<Entry> old = std::move(cache.entries);
  cache.entries = std::vector<Entry>(size);
  const std::size_t mask = size - 1;
  for (Entry& e : old) {
    if (!e.program) continue;
    std::size_t i = e.hash & mask;
    while (cache.entries[i].program) i = (i + 1) & mask;
    cache.entries[i] = std::move(e);
  }
}

Program& Lookup(const std::string& text) {
  const std::uint64_t h = Hash(text);
  if (!cache.entries.empty()) {
    const std::size_t mask = cache.entries.size() - 1;
    for (std::size_t i = h & mask; cache.entries[i].program; i = (i + 1) & mask) {
      const Entry& e = cache.entries[i];
      if (e.hash == h && e.text == text) return *e.program;
    }
  }
  if (cache.depth == 1 && cache.count >= kMaxPrograms) {
    cache.entries.clear();
    cache.count = 0;
  }
  if (cache.entries.empty()) {
    Grow(64);
  } else if (2 * (cache.count + 1) > cache.entries.size()) {
    Grow(2 * cache.entries.size());
  }
  auto program = std::make_unique<Program>(Compile(text));
  const std::size_t mask = cache.entries.size() - 1;
  std::size_t i = h & mask;
  while (cache.entries[i].program) i = (i + 1) & mask;
  cache.entries[i] = Entry{h, text, std::move(program)};
  ++cache.count;
  return *cache.entries[i].program;
}

// The fast way, most of the time: the program run in double precision,
// without rounding to 15 digits, with a bound for each register of its
// distance from the value the exact way (and the text route) would have.
// Rounding to 15 digits moves a value by at most 5e-15 of it, an operation
// in double by 1.2e-16, in extended precision by 5.5e-20; the bounds add
// these to the propagated bounds of the operands, generously. When every
// value the bounds allow rounds to the same single, that single is the
// text route's result. Otherwise (near the middle between two singles, a
// divisor or root argument that might be zero, powers other than squares,
// values near the ends of the range) the exact way decides.
constexpr double kStepError = 6e-15;   // 15 digits, extended and double operations
constexpr double kSlack = 1 + 1e-13;   // the bounds' own rounding
constexpr double kPiDegrees = 3.14159265358979323846 / 180;

bool Estimate(Program& p, float* result) {
  if (!p.estimable) return false;
  double* v = p.estimate.data();
  double* e = p.bound.data();
  for (const Op& op : p.ops) {
    const double x = v[op.a], ex = e[op.a];
    double r, er;
    switch (op.code) {
      case OpCode::Add:
        r = x + v[op.b];
        er = ex + e[op.b];
        break;
      case OpCode::Sub:
        r = x - v[op.b];
        er = ex + e[op.b];
        break;
      case OpCode::Mul: {
        const double y = v[op.b], ey = e[op.b];
        r = x * y;
        er = std::fabs(x) * ey + std::fabs(y) * ex + ex * ey;
        break;
      }
      case OpCode::Div: {
        const double y = v[op.b], ey = e[op.b];
        const double margin = (std::fabs(y) - ey * kSlack) / kSlack;
        if (!(margin > 0)) return false;  // the divisor might be zero
        r = x / y;
        er = (std::fabs(x) * ey + std::fabs(y) * ex) / (std::fabs(y) * margin);
        break;
      }
      case OpCode::Square:
        r = x * x;
        er = 2 * std::fabs(x) * ex + ex * ex;
        break;
      case OpCode::Sqrt: {
        if (x == 0 && ex == 0) {
          r = 0;
          er = 0;
          break;
        }
        const double low = (x - ex * kSlack) / kSlack;
        if (!(low > 0)) return false;
        r = std::sqrt(x);
        er = ex / (std::sqrt(low) + r);
        break;
      }
      case OpCode::Sin:
      case OpCode::Cos: {
        // Both functions change by at most the change of their argument;
        // the arguments differ by the bound and by pi and the divisions.
        const double argument = x * kPiDegrees;
        r = op.code == OpCode::Sin ? std::sin(argument) : std::cos(argument);
        er = ex * kPiDegrees + std::fabs(argument) * 1e-15 + std::fabs(r) * 2.3e-16;
        break;
      }
      default:
        return false;  // other powers, and steps that fail, go the exact way
    }
    er *= kSlack;
    er += (std::fabs(r) + er) * kStepError;
    const double size = std::fabs(r);
    if (!(size + er < 1e300) || (size < 1e-150 && r != 0)) return false;
    v[op.result] = r;
    e[op.result] = er;
  }
  const double r = v[p.result];
  const double er = e[p.result] * kSlack + std::fabs(r) * 2.3e-16;
  const float low = static_cast<float>(r - er), high = static_cast<float>(r + er);
  std::uint32_t lowBits, highBits;
  std::memcpy(&lowBits, &low, sizeof lowBits);
  std::memcpy(&highBits, &high, sizeof highBits);
  if (lowBits != highBits) return false;
  *result = low;
  return true;
}

// False when a value is not finite: the text route writes "INF" or "NAN".
bool Run(Program& p, const TVarsArray& table, const int* index, float* out) {
  long double* r = p.registers.data();
  // A program keeps its last values and result: the value is a function of
  // the values alone.
  bool changed = !p.lastValid;
  for (std::size_t s = 0; s < p.slots.size(); ++s) {
    Slot& slot = p.slots[s];
    const float v = table[static_cast<std::size_t>(index[s])].Value;
    if (!std::isfinite(v)) {
      p.lastValid = false;
      return false;
    }
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (slot.bits != bits) {
      slot.bits = bits;
      changed = true;
    }
    p.estimate[s] = v;
    p.bound[s] = std::fabs(static_cast<double>(v)) * 5.1e-15;  // the value written with 15 digits
  }
  if (!changed) {
    *out = p.lastResult;
    return true;
  }
  p.lastValid = false;
  float quick = 0;
  if (Estimate(p, &quick)) {
    ++stats.estimated;
    p.lastResult = quick;
    p.lastValid = true;
    *out = quick;
    return true;
  }
  // Each value as the text route writes and reads it.
  for (std::size_t s = 0; s < p.slots.size(); ++s) {
    Slot& slot = p.slots[s];
    if (!slot.valueValid || slot.valueBits != slot.bits) {
      float v;
      std::memcpy(&v, &slot.bits, sizeof v);
      slot.value = RoundToNumberText(static_cast<long double>(v));
      slot.valueBits = slot.bits;
      slot.valueValid = true;
    }
    r[s] = slot.value;
  }
  try {
    for (const Op& op : p.ops) {
      const long double x = r[op.a];
      long double v = 0;
      switch (op.code) {
        case OpCode::Add: v = x + r[op.b]; break;
        case OpCode::Sub: v = x - r[op.b]; break;
        case OpCode::Mul: v = x * r[op.b]; break;
        case OpCode::Div: v = x / r[op.b]; break;
        case OpCode::Pow: v = std::pow(x, r[op.b]); break;
        case OpCode::Square: v = x * x; break;
        case OpCode::Sqrt: v = std::sqrt(x); break;
        case OpCode::Sin: v = std::sin(x / 180 * Pi); break;
        case OpCode::Cos: v = std::cos(x / 180 * Pi); break;
        case OpCode::Fail: throw StepFailure{false};
        case OpCode::FailNan: throw StepFailure{true};
      }
      r[op.result] = Rounded(v);
    }
  } catch (const StepFailure& failure) {
    ReadNumber(failure.nan ? "NAN" : "INF");  // throws the text route's error
  }
  p.lastResult = static_cast<float>(r[p.result]);
  p.lastValid = true;
  *out = p.lastResult;
  return true;
}

}  // namespace

const CompiledExpressionStats& CompiledStats() { return stats; }

void ResetCompiledExpressions() {
  if (cache.depth == 0) {
    cache.entries.clear();
    cache.count = 0;
  }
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
  std::size_t found = 0;
  std::uint64_t seen = 0;  // bit s: index[s] is set
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& name = table[i].Name;
    if (name.size() != 1) {
      if (name.empty()) continue;
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    }
    const int s = p.slotOf[static_cast<unsigned char>(name[0])];
    if (s == kForeign) {
      ++stats.textRouteEvaluations;
      return EvaluateExpressionText(text, table);
    }
    if (s >= 0 && !(seen >> s & 1)) {
      seen |= std::uint64_t{1} << s;
      index[s] = static_cast<int>(i);
      ++found;
    }
  }
  if (found < slots) {
    // New parameters in the order the checks meet them, each told to the frontend.
    for (char c : p.letters) EnsureVariable(std::string(1, c), table);
    for (std::size_t s = 0; s < slots; ++s)
      if (!(seen >> s & 1)) index[s] = FindVariable(std::string(1, p.letters[s]), table);
  }
  switch (p.kind) {
    [[likely]] case Kind::Steps: {
      float value = 0;
      if (Run(p, table, index, &value)) return value;
      break;  // not finite: the text route writes "INF" or "NAN"
    }
    case Kind::CheckFails:
      throw InvalidArgumentError(p.message);
    case Kind::ConstantValue:
      return p.constant;
    case Kind::ConstantError:
      throw ConversionError(p.message);
    case Kind::TextRoute:
      break;
  }
  ++stats.textRouteEvaluations;
  return EvaluateExpressionText(text, table);
}

}  // namespace geomira
