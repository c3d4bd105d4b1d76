/*
 * Simplifies expression text by cutting it into numbered three-address steps, evaluating each step
 * to a polynomial in one letter whose coefficients are themselves texts, and writing the last step
 * back as text. ParseToTriads normalises signs, marks letters as «[x]», makes implicit products
 * explicit and resolves parentheses innermost first, with TriadBuilder turning each plain piece
 * into steps. StepValues evaluates the steps in order, and Renderer with Cleanup writes the
 * result. Coefficient arithmetic that is not purely numeric calls SimplifyText again, and all such
 * calls share one thread-local budget of work, nesting depth and a cache, owned by the outermost
 * CallScope. SimplifyExpression runs one or two passes and maps failures to "INF" or "NAN".
 */
#include "expr/simplifier.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>
#include <unordered_map>

#include "expr/number_parse.h"
#include "expr/number_text.h"
#include "expr/polynomial.h"

namespace geomira {

// The index of each word is its placeholder number, so "?0" stands for "E" and "?3" for "sqrt";
// Tokenize compares the words in exactly this case.
const std::array<std::string, 6> ReservedWords = {"E", "INF", "NAN", "sqrt", "sin", "cos"};

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// Matches are found left to right and skipped whole, so they never overlap: «SinSIN» with "sin"
// and "?4" gives «?4?4».
std::string ReplaceAllIgnoreCase(const std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    bool match = i + from.size() <= s.size();
    for (std::size_t k = 0; match && k < from.size(); ++k) match = Lower(s[i + k]) == Lower(from[k]);
    if (match) {
      out += to;
      i += from.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

namespace {

constexpr long double Pi = 3.1415926535897932385L;

// Raised inside; SimplifyExpression turns it into "INF" or "NAN".
struct Failure : std::exception {
  explicit Failure(bool notANumber = false) : nan(notANumber) {}
  const char* what() const noexcept override { return nan ? "NAN" : "INF"; }
  // True for a not-a-number result; false for overflow, for every limit and for malformed text.
  bool nan;
};

// Work of one top-level call, so that explosive texts end instead of hanging.
struct Budget {
  // Set while an outermost call owns the budget; CallScope reads it to tell nested calls from new
  // ones.
  bool active = false;
  // Depth of SimplifyText calls running inside one another, capped by MaxNesting.
  int nesting = 0;
  // Units charged so far in this top-level call; past MaxWork the call fails.
  std::int64_t work = 0;
  // Coefficient texts repeat a lot while polynomials are multiplied; the
  // simplification is a pure function of the text, so one call remembers them.
  std::unordered_map<std::string, std::string> known;
  // Bytes of all keys and values held in known, kept within kMaxKnownBytes.
  std::size_t knownBytes = 0;
};
constexpr std::size_t kMaxKnownBytes = 4 << 20;
// Per thread, so simplifications on different threads never share work counts or the cache.
thread_local Budget budget;
thread_local std::int64_t lastWork = 0;

// One call from outside owns the budget; calls made inside it share it.
class CallScope {
 public:
  // Only a scope opened while no budget is active becomes owner and starts a fresh budget; scopes
  // opened by nested calls, such as AddPolynomials inside MultiplyPolynomials, leave it alone and
  // share its limits and cache.
  CallScope() : owner_(!budget.active) {
    if (owner_) {
      budget = Budget{};
      budget.active = true;
    }
  }
  // Also runs during unwinding, so after a Failure lastWork is still recorded and the budget
  // cleared for the next call.
  ~CallScope() {
    if (owner_) {
      lastWork = budget.work;
      budget = Budget{};
    }
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  bool owner_;
};

void Charge(std::size_t units) {
  budget.work += static_cast<std::int64_t>(units);
  // One limit for the whole top-level call: units charged by nested simplifications count against
  // it too.
  if (budget.work > SimplifierLimits::MaxWork) throw Failure();
}

struct NestingGuard {
  NestingGuard() {
    // The count is undone before throwing because the destructor does not run when the constructor
    // throws.
    if (++budget.nesting > SimplifierLimits::MaxNesting) {
      --budget.nesting;
      throw Failure();
    }
  }
  ~NestingGuard() { --budget.nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNum(std::string_view text) {
  // Charged even for empty text: one unit plus one per 16 characters.
  Charge(1 + text.size() / 16);
  return !text.empty() && ParseNumberText(text, nullptr);
}

long double Num(std::string_view text) {
  Charge(6);  // reading extended precision is among the dearest steps
  long double v = 0;
  // Empty or non-number text fails as "INF" instead of reading as zero.
  if (text.empty() || !ParseNumberText(text, &v)) throw Failure();
  return v;
}

// A computed number as coefficient text; non-finite results end the simplification.
std::string NumText(long double v) {
  Charge(8);
  // NaN fails as "NAN" and an infinity as "INF", so coefficients made here are always finite
  // number text.
  if (std::isnan(v)) throw Failure(true);
  if (std::isinf(v)) throw Failure();
  return NumberText(v);
}

bool IsWhole(long double v) { return std::isfinite(v) && std::floor(v) == v; }

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

std::string SimplifyText(const std::string& text);

bool IsOperatorToken(const std::string& t) {
  return t == "+" || t == "-" || t == "*" || t == "/" || t == "^" || t == "(" || t == ")";
}

// Steps are numbered from 1 in the text: the step at index 0 is «{1}».
std::string StepRef(std::size_t number) { return "{" + std::to_string(number) + "}"; }

// ---------------------------------------------------------------------------
// Coefficient arithmetic: numbers numerically, anything else as simplified text.

std::string Paren(const std::string& c) { return "(" + c + ")"; }

// AddC("2", "3") gives "5"; AddC("a", "1") simplifies «(a)+1» again, one of the ways SimplifyText
// calls nest.
std::string AddC(const std::string& c, const std::string& n) {
  if (IsNum(c) && IsNum(n)) return NumText(Num(c) + Num(n));
  return SimplifyText(Paren(c) + "+" + n);
}
std::string SubC(const std::string& c, const std::string& n) {
  if (IsNum(c) && IsNum(n)) return NumText(Num(c) - Num(n));
  return SimplifyText(Paren(c) + "-" + n);
}
std::string MulC(const std::string& c, const std::string& n) {
  if (IsNum(c) && IsNum(n)) return NumText(Num(c) * Num(n));
  return SimplifyText(Paren(c) + "*" + n);
}
std::string DivC(const std::string& c, const std::string& n) {
  if (IsNum(c) && IsNum(n)) return NumText(Num(c) / Num(n));
  return SimplifyText(Paren(c) + "/" + n);
}
// Numbers are negated as numbers; texts of one or two characters take a bare minus («a» to «-a»),
// longer ones are wrapped («a+b» to «-(a+b)»).
std::string NegC(const std::string& c) {
  if (IsNum(c)) return NumText(-Num(c));
  if (c.size() < 3) return "-" + c;
  return "-(" + c + ")";
}

// Constant means non-empty with every coefficient above degree 0 exactly the text "0"; an empty
// polynomial is not constant.
bool IsConstant(const TPolynom& p) {
  if (p.Coefficients.empty()) return false;
  for (std::size_t k = 1; k < p.Coefficients.size(); ++k)
    if (p.Coefficients[k] != "0") return false;
  return true;
}

void CheckDegree(const TPolynom& p) {
  // More than MaxDegree + 1 coefficients, a power above 200, fails.
  if (p.Coefficients.size() > SimplifierLimits::MaxDegree + 1) throw Failure();
}

TPolynom Constant(const std::string& letter, const std::string& c0) { return {letter, {c0}}; }
// Empty coefficients mean the step has no polynomial; Renderer then writes that step from its own
// operands.
TPolynom None() { return {}; }

TPolynom Negated(TPolynom p) {
  for (auto& c : p.Coefficients) c = NegC(c);
  return p;
}

// sin and cos take degrees: sin(30) computes sin(30/180*Pi), about one half. Any name other than
// sqrt and sin is treated as cos.
long double ApplyFunction(const std::string& fn, long double n) {
  if (fn == "sqrt") return std::sqrt(n);
  if (fn == "sin") return std::sin(n / 180 * Pi);
  return std::cos(n / 180 * Pi);
}

bool IsFunction(const std::string& op) { return op == "sqrt" || op == "sin" || op == "cos"; }

// Example at index 2: «{2}» gives 1, while «{3}», the step itself, fails. A value beyond 8000
// fails at once, before the digits can overflow.
std::size_t StepIndex(const std::string& operand, std::size_t current) {
  // "{n}" refers to an earlier step; anything else in braces is malformed.
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < operand.size(); ++i) {
    if (!IsDigit(operand[i])) throw Failure();
    n = n * 10 + static_cast<std::size_t>(operand[i] - '0');
    if (n > SimplifierLimits::MaxSteps * 2) throw Failure();
  }
  if (n < 1 || n > current) throw Failure();
  return n - 1;
}

// The polynomials of all steps, in order; each step only refers to earlier ones.
class StepValues {
 public:
  // All steps are evaluated here, each seeing only earlier values; the reserve keeps push_back
  // from reallocating. The triads are held by reference and must outlive this object.
  explicit StepValues(const TTriadArray& triads) : triads_(triads) {
    values_.reserve(triads.size());
    for (std::size_t i = 0; i < triads.size(); ++i) values_.push_back(Evaluate(i));
  }
  const TPolynom& operator[](std::size_t i) const { return values_[i]; }

 private:
  const TPolynom& Ref(const std::string& operand, std::size_t current) const {
    return values_[StepIndex(operand, current)];
  }
  TPolynom Evaluate(std::size_t index) const;
  TPolynom Power(const TPolynom& p, long double n) const;

  const TTriadArray& triads_;
  std::vector<TPolynom> values_;
};

// A constant base is raised directly, numerically or as text «(c)^n». A real polynomial needs a
// whole exponent: n <= 0 gives no polynomial, a fraction fails, and degree times n above 200
// fails; otherwise n-1 multiplications, so (x+1)^2 becomes {1,2,1}.
TPolynom StepValues::Power(const TPolynom& p, long double n) const {
  if (IsConstant(p)) {
    const std::string& c0 = p.Coefficients[0];
    if (IsNum(c0)) return Constant(p.Variable, NumText(std::pow(Num(c0), n)));
    return Constant(p.Variable, SimplifyText(Paren(c0) + "^" + NumberText(n)));
  }
  if (n <= 0) return None();
  if (!IsWhole(n)) throw Failure();
  long double degree = static_cast<long double>(p.Coefficients.size() - 1);
  if (degree * n > SimplifierLimits::MaxDegree) throw Failure();
  TPolynom result = p;
  for (long double k = 1; k < n; ++k) result = MultiplyPolynomials(result, p);
  return result;
}

TPolynom StepValues::Evaluate(std::size_t index) const {
  Charge(1);
  const TTriad& t = triads_[index];
  const std::string& op = t.Operation;
  const std::string& k1 = t.Kind1;
  const std::string& k2 = t.Kind2;

  // Functions use only the second operand: a number is computed, a step still holding its letter
  // gives no polynomial, and a constant with a text coefficient is rewritten as function text and
  // simplified again.
  if (IsFunction(op)) {
    if (k2 == "number") return Constant("", NumText(ApplyFunction(op, Num(t.Operand2))));
    if (k2 != "triad") return None();
    const TPolynom& b = Ref(t.Operand2, index);
    if (!IsConstant(b)) return None();
    const std::string& c0 = b.Coefficients[0];
    if (IsNum(c0)) return Constant(b.Variable, NumText(ApplyFunction(op, Num(c0))));
    // The argument stays in degrees: the text is read again by this simplifier.
    return Constant(b.Variable, SimplifyText(op + "(" + c0 + ")"));
  }
  if (k1 == "error" || k2 == "error") return None();
  // Only the first character selects the arithmetic; ApplyOperator treats anything but + - * / as
  // a power.
  const char o = op.empty() ? '?' : op[0];

  if (k1 == "number" && k2 == "number") {
    return Constant("", NumText(ApplyOperator(o, Num(t.Operand1), Num(t.Operand2))));
  }
  if (k1 == "variable" && k2 == "number") {
    // A variable operand has the form «[x]», so its letter is at index 1.
    std::string x(1, t.Operand1[1]);
    std::string n = NumText(Num(t.Operand2));
    // x+n is {n,1}, x-n is {-n,1}, x*n is {0,n} and x/n is {0,1/n}, all polynomials in x.
    switch (o) {
      case '+': return {x, {n, "1"}};
      case '-': return {x, {NegC(n), "1"}};
      case '*': return {x, {"0", n}};
      case '/': return {x, {"0", NumText(1 / Num(n))}};
      default: {
        long double e = Num(n);
        // Only whole exponents from 0 to 200 pass: [a]^3 gives {0,0,0,1}, while [a]^0,5 fails.
        if (e < 0 || !IsWhole(e) || e > SimplifierLimits::MaxDegree) throw Failure();
        TPolynom p{x, std::vector<std::string>(static_cast<std::size_t>(e) + 1, "0")};
        p.Coefficients.back() = "1";
        return p;
      }
    }
  }
  if (k1 == "number" && k2 == "variable") {
    std::string x(1, t.Operand2[1]);
    std::string n = NumText(Num(t.Operand1));
    // n+x, n*x and n-x become polynomials in x; n/x and n^x give none.
    switch (o) {
      case '+': return {x, {n, "1"}};
      case '*': return {x, {"0", n}};
      case '-': return {x, {n, "-1"}};
      default: return None();
    }
  }
  if (k1 == "variable" && k2 == "variable") {
    std::string x(1, t.Operand1[1]);
    std::string y(1, t.Operand2[1]);
    // Same letter: a-a is the constant 0, a/a the constant 1, a^a gives none.
    if (x == y) {
      switch (o) {
        case '+': return {x, {"0", "2"}};
        case '-': return {x, {"0"}};
        case '*': return {x, {"0", "0", "1"}};
        case '/': return {x, {"1"}};
        default: return None();
      }
    }
    // Different letters give a polynomial in the second letter whose constant is the first as
    // text: a+b is {a,1} in b, a*b is {0,a} in b.
    switch (o) {
      case '+': return {y, {x, "1"}};
      case '-': return {y, {x, "-1"}};
      case '*': return {y, {"0", x}};
      default: return None();
    }
  }
  if (k1 == "triad" && k2 == "number") {
    TPolynom p = Ref(t.Operand1, index);
    if (p.Coefficients.empty()) return None();
    std::string n = NumText(Num(t.Operand2));
    // Plus and minus change only the constant term, times and divide every coefficient; anything
    // else is a power.
    switch (o) {
      case '+': p.Coefficients[0] = AddC(p.Coefficients[0], n); return p;
      case '-': p.Coefficients[0] = SubC(p.Coefficients[0], n); return p;
      case '*': for (auto& c : p.Coefficients) c = MulC(c, n); return p;
      case '/': for (auto& c : p.Coefficients) c = DivC(c, n); return p;
      default: return Power(p, Num(n));
    }
  }
  if (k1 == "number" && k2 == "triad") {
    TPolynom p = Ref(t.Operand2, index);
    if (p.Coefficients.empty()) return None();
    std::string n = NumText(Num(t.Operand1));
    switch (o) {
      case '+': p.Coefficients[0] = AddC(p.Coefficients[0], n); return p;
      case '*': for (auto& c : p.Coefficients) c = MulC(c, n); return p;
      // n minus a polynomial is its negation plus n: 2-(x+1) turns {1,1} into {-1,-1}, then into
      // {1,-1}.
      case '-':
        p = Negated(std::move(p));
        p.Coefficients[0] = AddC(p.Coefficients[0], n);
        return p;
      default: {
        // Divide and power work only on a constant, with n on the left: 2^(3) gives 8.
        if (!IsConstant(p)) return None();
        const std::string& c0 = p.Coefficients[0];
        if (IsNum(c0)) return Constant(p.Variable, NumText(ApplyOperator(o, Num(n), Num(c0))));
        return Constant(p.Variable, SimplifyText(n + op + "(" + c0 + ")"));
      }
    }
  }
  // Joins p with letter x; p takes the letter when it already has it or is constant. Plus or minus
  // then adds 1 or -1 to the x coefficient, while for a different letter the sum goes into the
  // constant term as text. Times shifts every coefficient up one degree, or for a different letter
  // multiplies each non-zero one by x as text; other operations give none.
  auto withVariable = [&](TPolynom p, const std::string& x, char operation) -> TPolynom {
    if (p.Coefficients.empty()) return None();
    bool sameLetter = p.Variable == x || IsConstant(p);
    if (operation == '+' || operation == '-') {
      std::string one = operation == '+' ? "1" : "-1";
      if (sameLetter) {
        p.Variable = x;
        if (p.Coefficients.size() < 2) p.Coefficients.resize(2, "0");
        p.Coefficients[1] = AddC(p.Coefficients[1], one);
        return p;
      }
      p.Coefficients[0] = SimplifyText(p.Coefficients[0] + std::string(1, operation) + x);
      return p;
    }
    if (operation == '*') {
      if (sameLetter) {
        p.Variable = x;
        p.Coefficients.insert(p.Coefficients.begin(), "0");
        CheckDegree(p);
        return p;
      }
      for (auto& c : p.Coefficients)
        if (c != "0") c = SimplifyText(Paren(c) + "*" + x);
      return p;
    }
    return None();
  };
  if (k1 == "triad" && k2 == "variable") {
    return withVariable(Ref(t.Operand1, index), std::string(1, t.Operand2[1]), o);
  }
  if (k1 == "variable" && k2 == "triad") {
    const TPolynom& p = Ref(t.Operand2, index);
    std::string x(1, t.Operand1[1]);
    // x-p is evaluated as (-p)+x.
    if (o == '-') {
      if (p.Coefficients.empty()) return None();
      return withVariable(Negated(p), x, '+');
    }
    if (o == '+' || o == '*') return withVariable(p, x, o);
    return None();
  }
  if (k1 == "triad" && k2 == "triad") {
    const TPolynom& a = Ref(t.Operand1, index);
    const TPolynom& b = Ref(t.Operand2, index);
    if (a.Coefficients.empty() || b.Coefficients.empty()) return None();
    // Divide and power combine only two constants; the result keeps the first one's letter if set,
    // else the second one's.
    switch (o) {
      case '+': return AddPolynomials(a, b);
      case '-': return AddPolynomials(a, Negated(b));
      case '*': return MultiplyPolynomials(a, b);
      default: {
        if (!IsConstant(a) || !IsConstant(b)) return None();
        std::string letter = a.Variable.empty() ? b.Variable : a.Variable;
        const std::string& a0 = a.Coefficients[0];
        const std::string& b0 = b.Coefficients[0];
        if (IsNum(a0) && IsNum(b0)) return Constant(letter, NumText(ApplyOperator(o, Num(a0), Num(b0))));
        return Constant(letter, SimplifyText(Paren(a0) + op + Paren(b0)));
      }
    }
  }
  return None();
}

// ---------------------------------------------------------------------------
// Rendering.

bool OnlyLettersDigitsCommas(std::string_view t) {
  for (char c : t)
    if (!IsLetter(c) && !IsDigit(c) && c != ',') return false;
  return !t.empty();
}

// A "+" or "-" outside parentheses (and not the sign of an exponent).
bool HasOuterSum(std::string_view t) {
  // A sign right after "E" is an exponent sign: «(a-b)» and «1E-5» have no outer sum, «a+(b)» has
  // one.
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && (c == '+' || c == '-') && !(i > 0 && t[i - 1] == 'E')) return true;
  }
  return false;
}

// Writes degrees from highest down to 1, then the constant term, skipping zero coefficients and
// dropping a leading "+". Example {1,-2,3} in x: «+3x^2», «-2x», «+1», giving «3x^2-2x+1». The
// coefficients must not be empty.
std::string PolynomialText(const TPolynom& p) {
  const auto& cs = p.Coefficients;
  const std::string& v = p.Variable;
  std::string out;
  for (std::size_t k = cs.size() - 1; k >= 1; --k) {
    const std::string& c = cs[k];
    if (c == "0") continue;
    std::string vk = k == 1 ? v : v + "^" + std::to_string(k);
    bool number = IsNum(c);
    // Positive numbers and all texts get a plus: "1" as the bare power, short or plain ones
    // written in front of it, longer ones in parentheses.
    if (!number || Num(c) > 0) {
      if (c == "1") {
        out += "+" + vk;
      } else if (c.size() <= 2 || (number && IsNum(std::string_view(c).substr(1)))) {
        out += "+" + c + vk;
      } else if (c[0] == '-') {
        std::string_view t = std::string_view(c).substr(1);
        if (OnlyLettersDigitsCommas(t)) {
          out += "-" + std::string(t) + vk;
        } else if (HasOuterSum(t)) {
          out += "+(" + c + ")" + vk;
        } else {
          out += "-(" + std::string(t) + ")" + vk;
        }
      } else {
        out += "+(" + c + ")" + vk;
      }
    } else {
      // Negative numbers carry their own sign; -1 leaves just the minus.
      out += c == "-1" ? "-" + vk : c + vk;
    }
  }
  const std::string& c0 = cs[0];
  if (IsNum(c0)) {
    long double v0 = Num(c0);
    if (v0 > 0) out += "+" + c0;
    if (v0 < 0) out += c0;
  } else {
    out += "+" + c0;
  }
  if (out.empty()) return "0";
  // A lone coefficient is returned as it is, text included.
  if (cs.size() == 1) return c0;
  if (out[0] == '+') out.erase(0, 1);
  return out;
}

class Renderer {
 public:
  Renderer(const TTriadArray& triads, const StepValues& values) : triads_(triads), values_(values) {}

  // A step with a polynomial is written from it; otherwise from its operands, each referenced step
  // recursively and in parentheses. Depth beyond 800 fails, so long chains of references cannot
  // exhaust the stack.
  std::string Text(std::size_t index, int depth = 0) const {
    if (depth > SimplifierLimits::MaxParenthesisDepth * 4) throw Failure();
    const TPolynom& p = values_[index];
    if (!p.Coefficients.empty()) return PolynomialText(p);
    const TTriad& t = triads_[index];
    Charge(1);
    auto operand = [&](const std::string& text, const std::string& kind) {
      if (kind == "triad") return "(" + Text(StepIndex(text, index), depth + 1) + ")";
      return text;
    };
    if (IsFunction(t.Operation)) {
      std::string arg = operand(t.Operand2, t.Kind2);
      // A plain argument gets its parentheses here; a step reference already has them.
      if (t.Kind2 != "triad") arg = "(" + arg + ")";
      return t.Operation + arg;
    }
    return operand(t.Operand1, t.Kind1) + t.Operation + operand(t.Operand2, t.Kind2);
  }

 private:
  const TTriadArray& triads_;
  const StepValues& values_;
};

// Drops redundant parentheses, then the brackets around letters, then writes «+-» as «-»: «[a]+-2»
// becomes «a-2».
std::string Cleanup(std::string text) {
  text = RemoveRedundantParentheses(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '[' && c != ']') out += c;
  return ReplaceAll(out, "+-", "-");
}

// One round: parse, evaluate every step, write the last. ParseToTriads always yields at least one
// step, so the index is valid.
std::string Pass(const std::string& text) {
  if (text.size() > SimplifierLimits::MaxTextLength) throw Failure();
  TTriadArray triads = ParseToTriads(text);
  StepValues values(triads);
  return Cleanup(Renderer(triads, values).Text(triads.size() - 1));
}

// Simplification inside simplification: failures travel as exceptions.
std::string SimplifyText(const std::string& text) {
  // The cache is consulted before nesting is counted, so a repeated text costs no pass and no
  // depth. Its key is the exact text, and it lives only as long as the owning CallScope.
  Charge(1 + text.size() / 4);
  if (text.empty()) return text;
  if (IsNum(text)) return text;
  if (auto it = budget.known.find(text); it != budget.known.end()) {
    Charge(1);
    return it->second;
  }
  NestingGuard guard;
  std::string result = Pass(text);
  // A second pass runs only when the first did not reach a number, since the rendered text can
  // often be reduced further.
  if (!IsNum(result)) result = Pass(result);
  if (result.find("INF") != std::string::npos) throw Failure();
  if (result.find("NAN") != std::string::npos) throw Failure(true);
  // Bounded, so that a text near the limits does not hold on to much memory.
  if (budget.knownBytes + text.size() + result.size() <= kMaxKnownBytes) {
    budget.knownBytes += text.size() + result.size();
    budget.known.emplace(text, result);
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------

std::int64_t LastSimplifyWork() { return lastWork; }

std::string OperandKind(const std::string& text) {
  // «{12}» is a triad, «[a]» a variable, «-1,5E-3» a number; anything else, an upper-case letter
  // in brackets included, is an error. A triad text may contain E, which StepIndex rejects later.
  if (text.empty()) return "error";
  if (text.front() == '{' && text.size() >= 3) {
    if (text.back() != '}') return "error";
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
      if (!IsDigit(text[i]) && text[i] != 'E') return "error";
    return "triad";
  }
  if (text.size() == 3 && text[0] == '[' && text[2] == ']' && text[1] >= 'a' && text[1] <= 'z') return "variable";
  for (char c : text)
    if (c != ',' && c != '-' && c != 'E' && !IsDigit(c)) return "error";
  return "number";
}

// Number runs take digits, commas, E and a minus right after E, and letter runs stop before E, so
// «2E-3» is one token. Reserved words in exact case stay whole; other letter runs split into
// single letters («ab» to «a», «b»). Bracket and brace groups are taken whole with nesting;
// anything else is one character.
std::vector<std::string> Tokenize(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    char c = text[i];
    std::size_t j = i + 1;
    if (c == ',' || IsDigit(c) || c == 'E') {
      while (j < n && (text[j] == ',' || IsDigit(text[j]) || text[j] == 'E' || (text[j] == '-' && text[j - 1] == 'E'))) ++j;
      tokens.push_back(text.substr(i, j - i));
    } else if (IsLetter(c)) {
      while (j < n && IsLetter(text[j]) && text[j] != 'E') ++j;
      std::string word = text.substr(i, j - i);
      bool reserved = false;
      for (const auto& w : ReservedWords) reserved = reserved || word == w;
      if (reserved) {
        tokens.push_back(word);
      } else {
        for (char letter : word) tokens.emplace_back(1, letter);
      }
    } else if (c == '[' || c == '{') {
      char close = c == '[' ? ']' : '}';
      int depth = 1;
      while (j < n && depth > 0) {
        if (text[j] == c) ++depth;
        if (text[j] == close) --depth;
        ++j;
      }
      tokens.push_back(text.substr(i, j - i));
    } else {
      tokens.emplace_back(1, c);
    }
    i = j;
  }
  return tokens;
}

namespace {

// Builds the steps of one parenthesis-free text.
class TriadBuilder {
 public:
  // Spaces are removed, and a provisional step «0 + text» is stored so that a text without any
  // operator still leaves one step; the first real step overwrites it.
  TriadBuilder(const std::string& text, TTriadArray& triads) : triads_(triads) {
    std::string t;
    for (char c : text)
      if (c != ' ') t += c;
    Charge(2 * t.size());
    tokens_ = Tokenize(t);
    triads_.push_back({"0", "number", t, OperandKind(t), "+"});
    provisional_ = true;
  }

  // Example «2+3*4» in an empty array: the * pass adds {1} = 3*4, leaving «2 + {1}»; the + pass
  // adds {2} = 2+{1}; the last token is {2}, so no extra step follows.
  void Run() {
    // Each pass reduces its operators from left to right, so every step sees
    // the results of those before it, as a repeated leftmost search would.
    for (const char* fn : {"cos", "sin", "sqrt"}) FunctionPass(fn);
    // Power and plus/minus start at position 1, so a sign opening the text is never taken as a
    // binary operator.
    OperatorPass([](const std::string& t) { return t == "^"; }, 1, false);
    OperatorPass([](const std::string& t) { return t == "*" || t == "/"; }, 0, true);
    OperatorPass([](const std::string& t) { return t == "+" || t == "-"; }, 1, false);

    if (tokens_.size() == 2 && tokens_[0] == "-") {
      const std::string& x = Operand(tokens_[1]);
      tokens_ = {Add({"0", "number", x, OperandKind(x), "-"})};
    }
    if (tokens_.size() != 1) throw Failure();  // malformed, such as «2sin(30)»
    // A step that is still provisional already holds the whole text; otherwise a final «0 + token»
    // step makes the last step the result.
    if (!provisional_ && tokens_[0] != StepRef(triads_.size())) {
      const std::string& x = tokens_[0];
      Add({"0", "number", x, OperandKind(x), "+"});
    }
  }

 private:
  static constexpr std::size_t npos = std::string::npos;

  static const std::string& Operand(const std::string& token) {
    // An operator where an operand belongs, as the "*" in «2^*3», fails.
    if (IsOperatorToken(token)) throw Failure();
    return token;
  }

  // Replaces the provisional step or appends, failing beyond 4000 steps, and returns the reference
  // of the step just stored.
  std::string Add(const TTriad& triad) {
    Charge(1);
    if (provisional_) {
      triads_.back() = triad;
      provisional_ = false;
    } else {
      if (triads_.size() >= SimplifierLimits::MaxSteps) throw Failure();
      triads_.push_back(triad);
    }
    return StepRef(triads_.size());
  }

  // A sign in front of an operand: a number keeps it, anything else is
  // negated by a step of its own, so that no reference hides behind a sign.
  std::string Signed(const std::string& sign, const std::string& token) {
    // «-2» stays a number, while «-[a]» becomes a step 0-[a].
    Operand(token);
    if (sign == "+") return token;
    if (OperandKind(token) == "number") return "-" + token;
    return Add({"0", "number", token, OperandKind(token), "-"});
  }

  // The argument is the next token, or "-" joined with the one after it.
  void FunctionPass(const std::string& fn) {
    std::vector<std::string> out;
    out.reserve(tokens_.size());
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i] != fn) {
        out.push_back(std::move(tokens_[i]));
        continue;
      }
      if (i + 1 >= tokens_.size()) throw Failure();
      std::string arg = tokens_[++i];
      if (arg == "-") {
        if (++i >= tokens_.size()) throw Failure();
        arg = Signed("-", tokens_[i]);
      } else {
        Operand(arg);
      }
      // A function step keeps only its argument; its first operand is empty, of kind "error".
      out.push_back(Add({"", "error", arg, OperandKind(arg), fn}));
    }
    tokens_ = std::move(out);
  }

  // Operators at a position of at least `from` in the reduced sequence become
  // steps. The right operand takes a "+" or "-" in front of it; for "*" and "/"
  // a "-" that opens the text belongs to the left factor («-2*3»); for "+" and
  // "-" a sign that opens the text belongs to the first term.
  template <typename IsOperator>
  void OperatorPass(IsOperator isOperator, std::size_t from, bool productSign) {
    std::vector<std::string> out;
    out.reserve(tokens_.size());
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (!isOperator(tokens_[i]) || out.size() < from) {
        out.push_back(std::move(tokens_[i]));
        continue;
      }
      const std::string op = tokens_[i];
      if (out.empty() || i + 1 >= tokens_.size()) throw Failure();
      std::size_t first = out.size() - 1;
      std::string left = Operand(out[first]);
      if (productSign) {
        // Example «-2*3»: out holds «-», «2», so the minus is consumed and the step is -2*3, a
        // number times a number.
        if (first >= 1 && out[first - 1] == "-" && (first == 1 || out[first - 2] == "(")) {
          --first;
          left = Signed("-", left);
        }
      } else if (op == "+" || op == "-") {
        if (first == 1 && (out[0] == "+" || out[0] == "-")) {
          first = 0;
          left = Signed(out[0], left);
        }
      }
      std::string right = tokens_[++i];
      if (right == "+" || right == "-") {
        if (++i >= tokens_.size()) throw Failure();
        right = Signed(right, tokens_[i]);
      } else {
        Operand(right);
      }
      std::string ref = Add({left, OperandKind(left), right, OperandKind(right), op});
      // The left operand and any sign taken with it are dropped before the reference replaces
      // them.
      out.resize(first);
      out.push_back(std::move(ref));
    }
    tokens_ = std::move(out);
  }

  TTriadArray& triads_;
  std::vector<std::string> tokens_;
  bool provisional_ = false;
};

int MaxParenthesisDepth(const std::string& s) {
  int depth = 0, deepest = 0;
  for (char c : s) {
    if (c == '(') deepest = std::max(deepest, ++depth);
    if (c == ')') --depth;
  }
  return deepest;
}

}  // namespace

void BuildTriads(const std::string& text, TTriadArray& triads) {
  // Its own scope, so a direct call gets a fresh budget while a nested one shares the caller's.
  CallScope scope;
  TriadBuilder builder(text, triads);
  builder.Run();
}

// Normalises the text, then cuts out parentheses innermost first, each group becoming steps with a
// «{n}» reference in its place; the remaining text becomes the last steps.
TTriadArray ParseToTriads(const std::string& text) {
  CallScope scope;
  if (text.size() > SimplifierLimits::MaxTextLength) throw Failure();
  if (MaxParenthesisDepth(text) > SimplifierLimits::MaxParenthesisDepth) throw Failure();
  // Reading a text costs several passes over it; the charge follows that.
  Charge(4 * text.size());
  // "?" only ever stands for a placeholder below; typed by the user it is no
  // function name in disguise.
  if (text.find('?') != std::string::npos) throw Failure();
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // «1E+3» is number text as much as «1E3»; the tokens know only the latter.
    bool exponentPlus = text[i] == '+' && i >= 2 && (text[i - 1] == 'E' || text[i - 1] == 'e') &&
                        (IsDigit(text[i - 2]) || text[i - 2] == ',') && i + 1 < text.size() && IsDigit(text[i + 1]);
    if (!exponentPlus) s += text[i];
  }
  // One sweep each, in this order: «2--3» becomes «2+3», «2+-3» becomes «2-3», and «---» becomes
  // «+-», then «-».
  s = ReplaceAll(s, "--", "+");
  s = ReplaceAll(s, "-+", "-");
  s = ReplaceAll(s, "+-", "-");
  s = ReplaceAll(s, "++", "+");
  // Reserved words are hidden while letters get brackets, so «sin» is not turned into three
  // variables.
  for (std::size_t i = 0; i < ReservedWords.size(); ++i)
    s = ReplaceAllIgnoreCase(s, ReservedWords[i], "?" + std::to_string(i));
  {
    std::string wrapped;
    wrapped.reserve(s.size() * 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      // A letter already inside «[x]» is not wrapped again.
      bool enclosed = i > 0 && s[i - 1] == '[' && i + 1 < s.size() && s[i + 1] == ']';
      if (IsLetter(c) && !enclosed) {
        wrapped += '[';
        wrapped += c;
        wrapped += ']';
      } else {
        wrapped += c;
      }
    }
    s = std::move(wrapped);
  }
  // Adjacent letters and groups mean multiplication: «[a][b]» becomes «[a]*[b]», «)(» becomes
  // «)*(».
  s = ReplaceAll(s, "][", "]*[");
  s = ReplaceAll(s, ")[", ")*[");
  s = ReplaceAll(s, ")(", ")*(");
  s = ReplaceAll(s, "](", "]*(");
  // «2*-a» becomes «2*(0-a)»; not before "^", where «2*-a^2» must stay -2a^2.
  for (std::size_t p = s.find("*-["); p != std::string::npos; p = s.find("*-[", p + 1)) {
    std::size_t close = s.find(']', p + 2);
    if (close == std::string::npos) break;
    if (close + 1 < s.size() && s[close + 1] == '^') continue;
    s.replace(p + 1, close - p, "(0-" + s.substr(p + 2, close - p - 1) + ")");
  }
  for (std::size_t i = 0; i < ReservedWords.size(); ++i) s = ReplaceAll(s, "?" + std::to_string(i), ReservedWords[i]);
  {
    std::string out;
    out.reserve(s.size() * 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
      out += s[i];
      // A digit beside a letter also multiplies: «2[a]» becomes «2*[a]».
      if (i + 1 < s.size() && ((IsDigit(s[i]) && s[i + 1] == '[') || (s[i] == ']' && IsDigit(s[i + 1])))) out += '*';
    }
    s = std::move(out);
  }

  TTriadArray triads;
  // The last "(" has no "(" after it, so it and the next ")" enclose a group without parentheses.
  // Example «2(a+1)»: a "*" is inserted, «[a]+1» becomes steps, and «2*{n}» remains.
  for (std::size_t p = s.rfind('('); p != std::string::npos; p = s.rfind('(')) {
    Charge(s.size() / 2 + 1);
    if (p > 0 && (s[p - 1] == ')' || IsDigit(s[p - 1]))) s.insert(p++, "*");
    std::size_t q = s.find(')', p);
    // An unmatched "(" fails.
    if (q == std::string::npos) throw Failure();
    if (q + 1 < s.size() && (s[q + 1] == '(' || IsDigit(s[q + 1]))) s.insert(q + 1, "*");
    std::string inner = s.substr(p + 1, q - p - 1);
    // A leading minus gets a 0 in front, so «(-3)» is built as 0-3.
    if (!inner.empty() && inner[0] == '+') inner.erase(0, 1);
    else if (!inner.empty() && inner[0] == '-') inner.insert(0, "0");
    BuildTriads(inner, triads);
    s.replace(p, q - p + 1, StepRef(triads.size()));
  }
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  else if (!s.empty() && s[0] == '-') s.insert(0, "0");
  BuildTriads(s, triads);
  return triads;
}

TPolynom EvaluateTriad(const TTriadArray& triads, std::size_t index) {
  CallScope scope;
  // Only the steps up to index are evaluated, since each refers only to earlier ones; index must
  // be below the size.
  TTriadArray prefix(triads.begin(), triads.begin() + static_cast<std::ptrdiff_t>(index) + 1);
  StepValues values(prefix);
  return values[index];
}

TPolynom AddPolynomials(const TPolynom& a, const TPolynom& b) {
  CallScope scope;
  const auto& ac = a.Coefficients;
  const auto& bc = b.Coefficients;
  // With different letters, all of a goes into b's constant as text: a = x+1 and b = y give the
  // constant «0+1*x^0+1*x^1», simplified.
  if (!ac.empty() && !bc.empty() && !a.Variable.empty() && !b.Variable.empty() && a.Variable != b.Variable) {
    // A is folded into B's constant as text.
    TPolynom result = b;
    std::string text = bc[0];
    for (std::size_t k = 0; k < ac.size(); ++k) {
      if (ac[k] == "0") continue;
      std::string ak = IsNum(ac[k]) ? ac[k] : Paren(ac[k]);
      text += "+" + ak + "*" + a.Variable + "^" + std::to_string(k);
    }
    result.Coefficients[0] = SimplifyText(text);
    return result;
  }
  TPolynom result;
  result.Variable = a.Variable.empty() ? b.Variable : a.Variable;
  const auto& longer = ac.size() > bc.size() ? ac : bc;
  const auto& shorter = ac.size() > bc.size() ? bc : ac;
  result.Coefficients = longer;
  // Same letter or a constant: coefficient by coefficient over the shorter length, the longer
  // one's higher terms kept. Numbers add numerically, a zero passes the other through, a number
  // and a single letter are joined as text, and anything else is simplified as a sum.
  for (std::size_t k = 0; k < shorter.size(); ++k) {
    Charge(1);
    const std::string& x = longer[k];
    const std::string& y = shorter[k];
    bool xNum = IsNum(x), yNum = IsNum(y);
    std::string& r = result.Coefficients[k];
    if (xNum && yNum) {
      r = NumText(Num(x) + Num(y));
    } else if (x == "0") {
      r = y;
    } else if (y == "0") {
      r = x;
    } else if ((xNum && y.size() == 1 && IsLetter(y[0])) || (yNum && x.size() == 1 && IsLetter(x[0]))) {
      r = x + "+" + y;
    } else {
      std::string px = !xNum && x.size() >= 3 ? Paren(x) : x;
      std::string py = !yNum && y.size() >= 3 ? Paren(y) : y;
      r = SimplifyText(px + "+" + py);
    }
  }
  return result;
}

TPolynom MultiplyPolynomials(const TPolynom& a, const TPolynom& b) {
  CallScope scope;
  const auto& ac = a.Coefficients;
  const auto& bc = b.Coefficients;
  // Coefficient counts summing above 202 mean a degree above 200 and fail at once.
  if (ac.size() + bc.size() > SimplifierLimits::MaxDegree + 2) throw Failure();
  TPolynom result;
  result.Variable = b.Variable.empty() ? a.Variable : b.Variable;
  bool mixed = !ac.empty() && !bc.empty() && !a.Variable.empty() && !b.Variable.empty() && a.Variable != b.Variable;
  // Each non-zero coefficient of b, and always its constant, is spread over a into a partial
  // polynomial t that is added to the result. (x+1)*(x+1): t is {1,1}, then {0,1,1}, giving
  // {1,2,1}.
  for (std::size_t i = 0; i < bc.size(); ++i) {
    const std::string& bi = bc[i];
    if (i > 0 && bi == "0") continue;
    TPolynom t;
    t.Variable = result.Variable;
    t.Coefficients.assign(mixed ? i + 1 : i + ac.size(), "0");
    std::string y = IsNum(bi) || bi.size() < 3 ? bi : Paren(bi);
    for (std::size_t j = 0; j < ac.size(); ++j) {
      Charge(1);
      const std::string& aj = ac[j];
      std::string x;
      if (mixed && j > 0) {
        x = "((" + aj + ")*" + a.Variable + "^" + std::to_string(j) + ")";
      } else {
        x = IsNum(aj) || aj.size() < 3 ? aj : Paren(aj);
      }
      // With different letters every product lands at b's degree, with a's letter written out as
      // «((aj)*x^j)» for j above 0.
      if (mixed) {
        if (aj == "0" || bi == "0") continue;
        t.Coefficients[i] = SimplifyText(t.Coefficients[i] + "+" + x + "*" + y);
      } else if (IsNum(x) && IsNum(y)) {
        t.Coefficients[i + j] = NumText(Num(x) * Num(y));
      } else {
        t.Coefficients[i + j] = SimplifyText(x + "*" + y);
      }
    }
    result = AddPolynomials(result, t);
  }
  return result;
}

std::string RenderTriad(const TTriadArray& triads, std::size_t index) {
  CallScope scope;
  // All steps are evaluated, then only step index is written.
  StepValues values(triads);
  return Cleanup(Renderer(triads, values).Text(index));
}

std::string RemoveRedundantParentheses(const std::string& text) {
  std::string s = text;
  // From the last "(" to the first: a pair goes when preceded by the start, "(" or "+" and
  // followed by the end, ")", "+" or "-". «a+(b-c)» becomes «a+b-c»; «a-(b-c)» and «(a)*b» keep
  // theirs; an unmatched "(" is skipped.
  for (std::size_t p = s.size(); p-- > 0;) {
    if (s[p] != '(') continue;
    int depth = 0;
    std::size_t q = p;
    for (; q < s.size(); ++q) {
      if (s[q] == '(') ++depth;
      if (s[q] == ')' && --depth == 0) break;
    }
    if (q >= s.size()) continue;
    bool openOk = p == 0 || s[p - 1] == '(' || s[p - 1] == '+';
    bool closeOk = q + 1 == s.size() || s[q + 1] == ')' || s[q + 1] == '+' || s[q + 1] == '-';
    if (openOk && closeOk) {
      s.erase(q, 1);
      s.erase(p, 1);
    }
  }
  return s;
}

// Empty and number text come back unchanged. Otherwise one or two passes run; a result holding INF
// or NAN collapses to that word, a Failure maps by its flag, and any other std::exception gives
// "INF".
std::string SimplifyExpression(const std::string& text) {
  if (text.empty()) return text;
  if (IsNumberText(text)) return text;
  CallScope scope;
  std::string result;
  try {
    result = Pass(text);
    if (!IsNumberText(result)) result = Pass(result);
    if (result.find("INF") != std::string::npos) result = "INF";
    else if (result.find("NAN") != std::string::npos) result = "NAN";
  } catch (const Failure& failure) {
    result = failure.nan ? "NAN" : "INF";
  } catch (const std::exception&) {
    result = "INF";
  }
  return result;
}

}  // namespace geomira
