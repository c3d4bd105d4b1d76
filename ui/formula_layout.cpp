/*
 * Sets a subset of LaTeX math and plain text as positioned glyphs and strokes in Box values,
 * measured through a FontMetrics; y grows downward, with the baseline at 0 and ascent above it.
 * Setter is a recursive-descent reader with one cursor over a string view: Row collects atoms
 * until a stop token, NextAtom and Command build single atoms (fractions, roots, fences, matrices,
 * accents), Scripts attaches sub- and superscripts, and Join adds TeX-style spacing by atom class.
 * Layout sets one formula, LayoutAligned stacks several lines aligned at their first top-level
 * "&", LayoutParagraph word-wraps plain text, and LayoutWorked stacks a worked solution into one
 * page from those pieces. Input is clipped to kMaxLength bytes, and nesting beyond kMaxDepth falls
 * back to raw text.
 */
#include "ui/formula_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace geomira::ui::formula {

namespace {

// Formulas are short; anything longer or deeper is set as plain text rather
// than risking the stack or the user's patience.
constexpr std::size_t kMaxLength = 20000;
// Compared against the depth Row receives; each braced group or argument adds one.
constexpr int kMaxDepth = 40;

// The classes that decide the spacing between neighbours, as in TeX.
enum class Cls { Ord, Bin, Rel, Open, Close, Punct, Op };

// Join may still turn a Bin atom into Ord, so the class is kept apart from the set box.
struct Atom {
  Box box;
  Cls cls = Cls::Ord;
};

// Lowercase Greek is italic, capitals and signs upright.
struct Symbol {
  const char* text;
  Cls cls;
  bool italic;
};

// Built once on first use; keys are command names without the backslash, and aliases such as "le"
// and "leq" share one sign.
const std::unordered_map<std::string_view, Symbol>& Symbols() {
  static const std::unordered_map<std::string_view, Symbol> table = {
      {"cdot", {"·", Cls::Bin, false}},      {"times", {"×", Cls::Bin, false}},
      {"pm", {"±", Cls::Bin, false}},        {"mp", {"∓", Cls::Bin, false}},
      {"approx", {"≈", Cls::Rel, false}},    {"perp", {"⊥", Cls::Rel, false}},
      {"parallel", {"∥", Cls::Rel, false}},  {"nparallel", {"∦", Cls::Rel, false}},
      {"leq", {"≤", Cls::Rel, false}},       {"le", {"≤", Cls::Rel, false}},
      {"geq", {"≥", Cls::Rel, false}},       {"ge", {"≥", Cls::Rel, false}},
      {"neq", {"≠", Cls::Rel, false}},       {"ne", {"≠", Cls::Rel, false}},
      {"in", {"∈", Cls::Rel, false}},        {"notin", {"∉", Cls::Rel, false}},
      {"Rightarrow", {"⇒", Cls::Rel, false}}, {"Leftrightarrow", {"⇔", Cls::Rel, false}},
      {"implies", {"⇒", Cls::Rel, false}},   {"iff", {"⇔", Cls::Rel, false}},
      {"rightarrow", {"→", Cls::Rel, false}}, {"to", {"→", Cls::Rel, false}},
      {"mapsto", {"↦", Cls::Rel, false}},    {"equiv", {"≡", Cls::Rel, false}},
      {"sim", {"∼", Cls::Rel, false}},       {"mid", {"|", Cls::Rel, false}},
      {"colon", {":", Cls::Punct, false}},   {"cap", {"∩", Cls::Bin, false}},
      {"cup", {"∪", Cls::Bin, false}},       {"emptyset", {"∅", Cls::Ord, false}},
      {"varnothing", {"∅", Cls::Ord, false}}, {"infty", {"∞", Cls::Ord, false}},
      {"circ", {"∘", Cls::Bin, false}},      {"degree", {"°", Cls::Ord, false}},
      {"dots", {"…", Cls::Ord, false}},      {"ldots", {"…", Cls::Ord, false}},
      {"cdots", {"⋯", Cls::Ord, false}},     {"vert", {"|", Cls::Ord, false}},
      {"lvert", {"|", Cls::Open, false}},    {"rvert", {"|", Cls::Close, false}},
      {"Vert", {"‖", Cls::Ord, false}},      {"angle", {"∠", Cls::Ord, false}},
      {"triangle", {"△", Cls::Ord, false}},  {"checkmark", {"✓", Cls::Ord, false}},
      {"alpha", {"α", Cls::Ord, true}},      {"beta", {"β", Cls::Ord, true}},
      {"gamma", {"γ", Cls::Ord, true}},      {"delta", {"δ", Cls::Ord, true}},
      {"epsilon", {"ε", Cls::Ord, true}},    {"varepsilon", {"ε", Cls::Ord, true}},
      {"lambda", {"λ", Cls::Ord, true}},     {"mu", {"μ", Cls::Ord, true}},
      {"pi", {"π", Cls::Ord, true}},         {"rho", {"ρ", Cls::Ord, true}},
      {"sigma", {"σ", Cls::Ord, true}},      {"tau", {"τ", Cls::Ord, true}},
      {"varphi", {"φ", Cls::Ord, true}},     {"phi", {"φ", Cls::Ord, true}},
      {"theta", {"θ", Cls::Ord, true}},      {"omega", {"ω", Cls::Ord, true}},
      {"Delta", {"Δ", Cls::Ord, false}},     {"Gamma", {"Γ", Cls::Ord, false}},
      {"Omega", {"Ω", Cls::Ord, false}},     {"Lambda", {"Λ", Cls::Ord, false}},
      {"Pi", {"Π", Cls::Ord, false}},        {"Sigma", {"Σ", Cls::Ord, false}},
      {"Phi", {"Φ", Cls::Ord, false}},
  };
  return table;
}

// These are set upright as Op atoms, so SpaceBetween adds a thin space before a following ordinary
// atom or opening bracket: "\sin x".
bool IsFunctionName(std::string_view name) {
  static const std::string_view names[] = {"sin", "cos", "tan", "arcsin", "arccos", "arctan", "ln",
                                           "log", "exp", "det", "min", "max", "sgn"};
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Ignored: they change the style TeX chooses, which this setter fixes.
bool IsStyleCommand(std::string_view name) {
  return name == "displaystyle" || name == "textstyle" || name == "limits" || name == "nolimits" ||
         name == "left." || name == "big" || name == "Big" || name == "bigl" || name == "bigr" || name == "Bigl" ||
         name == "Bigr";
}

// The spaces between neighbours, in em.
double SpaceBetween(Cls left, Cls right) {
  // Spaces in em that Join multiplies by size, e.g. "a=b" puts 0.2778 em on both sides of "=", a
  // sign between two relations gets none, "a+b" gets 0.2222 em, and a comma is followed by 0.1667
  // em.
  if (right == Cls::Rel || left == Cls::Rel) return (left == Cls::Rel && right == Cls::Rel) ? 0 : 0.2778;
  if (right == Cls::Bin || left == Cls::Bin) return 0.2222;
  if (left == Cls::Punct) return 0.1667;
  if (left == Cls::Op && (right == Cls::Ord || right == Cls::Open)) return 0.1667;
  return 0;
}

// The byte count of a UTF-8 character from its lead byte; any unrecognised byte counts as one, so
// the cursor always advances.
std::size_t CodePointLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;  // a stray continuation byte stands for itself
}

// The view and the metrics are only referenced, so the text and metrics must outlive the Setter.
class Setter {
 public:
  Setter(std::string_view text, const FontMetrics& m) : s_(text), m_(m) {}

  // The math axis sits a quarter of the size above the baseline; fractions, fences and matrices
  // centre on it.
  double Axis(double size) const { return 0.25 * size; }
  // Rule thickness: size 17 gives 1, and anything below about 10.2 gives the floor of 0.6.
  double Rule(double size) const { return std::max(0.6, size / 17); }

  // Ascent and descent are the font's full ones even for an empty text, so an empty text box still
  // has line height but no glyph.
  Box TextBox(const std::string& text, double size, bool italic, bool bold = false) const {
    Box b;
    b.width = m_.Width(text, size, italic, bold);
    b.ascent = m_.Ascent(size);
    b.descent = m_.Descent(size);
    if (!text.empty()) b.glyphs.push_back({0, 0, size, italic, bold, text});
    return b;
  }

  // No height; the width may be negative (\!).
  static Box Space(double width) {
    Box b;
    b.width = width;
    return b;
  }

  // Reads a row of atoms up to a closing brace, "&", "\\", "\right", "\end"
  // or the end (none of them consumed).
  Box Row(double size, int depth) {
    std::vector<Atom> atoms;
    // The raw text runs up to the unmatched "}" (left unconsumed), keeps inner braces and
    // backslashes, and becomes one upright glyph.
    if (depth > kMaxDepth) {
      // Too deep: the rest of the group as it is written.
      std::string rest;
      int level = 0;
      while (pos_ < s_.size() && !(s_[pos_] == '}' && level == 0)) {
        if (s_[pos_] == '{') ++level;
        if (s_[pos_] == '}') --level;
        rest += s_[pos_++];
      }
      return TextBox(rest, size, false);
    }
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '}' || c == '&') break;
      // Other commands are atoms; only "\\", \right and \end end a row here.
      if (c == '\\' && (Peek("\\\\") || PeekCommand("right") || PeekCommand("end"))) break;
      if (c == '^' || c == '_') {
        // A script with nothing before it ("^2" at the start) hangs on an empty ordinary atom.
        if (atoms.empty()) atoms.push_back({Box{}, Cls::Ord});
        Scripts(atoms.back(), size, depth);
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
        continue;
      }
      // No atom for style commands or a stray \right; the cursor has still moved past them.
      if (std::optional<Atom> a = NextAtom(size, depth)) atoms.push_back(std::move(*a));
    }
    return Join(atoms, size);
  }

  // Lines of a formula, each split at its first top-level "&".
  struct SplitLine {
    Box left, right;
    bool marked = false;
  };
  // Only the first "&" splits: in "a &= b & c" the left side is "a" and the right side is "= b"
  // with "c" appended directly.
  SplitLine Line(double size) {
    SplitLine line;
    line.left = Row(size, 0);
    while (pos_ < s_.size()) {
      if (s_[pos_] == '&') {
        ++pos_;
        Box more = Row(size, 0);
        if (!line.marked) {
          line.right = std::move(more);
          line.marked = true;
        } else {
          Append(line.right, more);
        }
      } else {
        // A stray closing brace, "\\", "\right" or "\end" at the top: set
        // what it says and go on, so that nothing is lost or loops.
        std::string stray;
        // "\\" reads as the name "\" and is shown as a space; \right or \end shows its name, and a
        // stray "}" shows itself.
        if (s_[pos_] == '\\') {
          ++pos_;
          stray = ReadCommandName();
        } else {
          stray = std::string(1, s_[pos_++]);
        }
        Box text = TextBox(stray == "\\" ? " " : stray, size, false);
        Append(line.marked ? line.right : line.left, text);
        Box more = Row(size, 0);
        Append(line.marked ? line.right : line.left, more);
      }
    }
    return line;
  }

  // `more` goes on the same baseline right after the current width; the width adds up and ascent
  // and descent take the larger of the two.
  static void Append(Box& row, const Box& more) {
    row.Put(more, row.width, 0);
    row.width += more.width;
    row.ascent = std::max(row.ascent, more.ascent);
    row.descent = std::max(row.descent, more.descent);
  }

 private:
  bool Peek(std::string_view what) const { return s_.substr(pos_, what.size()) == what; }
  // The name must not run on into letters, so "\rightarrow" is not taken for "\right".
  bool PeekCommand(std::string_view name) const {
    if (!Peek("\\") || s_.substr(pos_ + 1, name.size()) != name) return false;
    const std::size_t after = pos_ + 1 + name.size();
    return after >= s_.size() || !std::isalpha(static_cast<unsigned char>(s_[after]));
  }

  // After a backslash: a run of letters, or one other character.
  std::string ReadCommandName() {
    std::string name;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) name += s_[pos_++];
    if (name.empty() && pos_ < s_.size()) {
      const std::size_t n = CodePointLength(static_cast<unsigned char>(s_[pos_]));
      name = std::string(s_.substr(pos_, n));
      pos_ += n;
    }
    return name;
  }

  void SkipSpaces() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }

  // A braced group's raw text (braces balanced), or one character.
  std::string RawArgument() {
    SkipSpaces();
    if (pos_ >= s_.size()) return {};
    if (s_[pos_] != '{') {
      const std::size_t n = CodePointLength(static_cast<unsigned char>(s_[pos_]));
      std::string one(s_.substr(pos_, n));
      pos_ += n;
      return one;
    }
    ++pos_;
    std::string text;
    int level = 0;
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '\\' && pos_ < s_.size()) {
        // Escaped characters of text mode.
        const char e = s_[pos_];
        if (e == '{' || e == '}' || e == '%' || e == '&' || e == '#' || e == '_' || e == '$') {
          text += e;
          ++pos_;
          continue;
        }
      }
      if (c == '{') ++level;
      if (c == '}') {
        if (level == 0) break;
        --level;
      }
      text += c;
    }
    return text;
  }

  // A braced group set as a row, or the next single atom.
  Box Argument(double size, int depth) {
    SkipSpaces();
    if (pos_ < s_.size() && s_[pos_] == '{') {
      ++pos_;
      Box b = Row(size, depth + 1);
      CloseGroup();
      return b;
    }
    if (pos_ >= s_.size()) return Box{};
    if (std::optional<Atom> a = NextAtom(size, depth + 1)) return std::move(a->box);
    return Box{};
  }

  void CloseGroup() {
    // Everything a row stops at but the closing brace is left for the
    // caller's caller; a missing brace simply ends the group.
    if (pos_ < s_.size() && s_[pos_] == '}') ++pos_;
  }

  // The class of the previous atom decides the space before each one; starting with Open turns a
  // leading "+" or "−" into a sign.
  Box Join(std::vector<Atom>& atoms, double size) {
    Box row;
    Cls prev = Cls::Open;
    bool first = true;
    for (Atom& a : atoms) {
      // A binary sign at the start or after another operator is a sign.
      if (a.cls == Cls::Bin && (first || prev == Cls::Bin || prev == Cls::Rel || prev == Cls::Open ||
                                prev == Cls::Punct))
        a.cls = Cls::Ord;
      // A relation opening a row follows the alignment mark ("&="): it keeps
      // the space before it.
      if (!first || a.cls == Cls::Rel) row.width += SpaceBetween(first ? Cls::Ord : prev, a.cls) * size;
      Append(row, a.box);
      prev = a.cls;
      first = false;
    }
    // A bare relation keeps its space after it too.
    if (atoms.size() == 1 && atoms[0].cls == Cls::Rel) row.width += SpaceBetween(Cls::Rel, Cls::Ord) * size;
    return row;
  }

  // Expects the cursor inside the text; every branch consumes at least one byte.
  std::optional<Atom> NextAtom(double size, int depth) {
    const char c = s_[pos_];
    if (c == '{') {
      ++pos_;
      Atom a{Row(size, depth + 1), Cls::Ord};
      CloseGroup();
      return a;
    }
    if (c == '\\') {
      ++pos_;
      return Command(ReadCommandName(), size, depth);
    }
    // Plain characters: a run of digits (with decimal commas and points)
    // stays together; letters are variables.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      std::string run;
      while (pos_ < s_.size()) {
        const char d = s_[pos_];
        const bool digit = std::isdigit(static_cast<unsigned char>(d));
        // A comma or point joins the number only before another digit: "3,5" is one atom, but in
        // "3, x" the comma is punctuation.
        const bool separator = (d == ',' || d == '.') && pos_ + 1 < s_.size() &&
                               std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]));
        if (!digit && !separator) break;
        run += d;
        ++pos_;
      }
      return Atom{TextBox(run, size, false), Cls::Ord};
    }
    const std::size_t n = CodePointLength(static_cast<unsigned char>(c));
    std::string ch(s_.substr(pos_, n));
    pos_ += n;
    // Hyphen and "*" are set as the minus sign and the centred dot.
    if (ch == "-" || ch == "−") return Atom{TextBox("−", size, false), Cls::Bin};
    if (ch == "+" || ch == "·" || ch == "×" || ch == "±" || ch == "*")
      return Atom{TextBox(ch == "*" ? "·" : ch, size, false), Cls::Bin};
    if (ch == "=" || ch == "<" || ch == ">" || ch == "≈" || ch == "≤" || ch == "≥" || ch == "≠" || ch == "⇒" ||
        ch == "⇔" || ch == "∈" || ch == "⊥" || ch == "∥" || ch == "→" || ch == ":")
      return Atom{TextBox(ch, size, false), Cls::Rel};
    // As in TeX a bar is ordinary (|u|·|n|); a point's separator is "\mid".
    if (ch == "|") return Atom{TextBox("|", size, false), Cls::Ord};
    if (ch == "(" || ch == "[") return Atom{TextBox(ch, size, false), Cls::Open};
    if (ch == ")" || ch == "]") return Atom{TextBox(ch, size, false), Cls::Close};
    if (ch == "," || ch == ";") return Atom{TextBox(ch, size, false), Cls::Punct};
    // A non-breaking space of 0.33 em.
    if (ch == "~") return Atom{Space(0.33 * size), Cls::Ord};
    if (ch == "'") return Atom{TextBox("′", size, false), Cls::Ord};
    // Letters are ASCII letters and every multibyte character; only ASCII letters and two-byte
    // characters with those two lead bytes are set in italic.
    const bool letter = std::isalpha(static_cast<unsigned char>(c)) || n > 1;
    // Unicode letters other than Greek (subscript digits, symbols) stay upright.
    const bool greek = n == 2 && (static_cast<unsigned char>(c) == 0xCE || static_cast<unsigned char>(c) == 0xCF);
    return Atom{TextBox(ch, size, letter && (n == 1 || greek)), Cls::Ord};
  }

  std::optional<Atom> Command(const std::string& name, double size, int depth) {
    if (name == "frac" || name == "dfrac" || name == "tfrac") {
      Box num = Argument(size, depth);
      Box den = Argument(size, depth);
      return Atom{Fraction(num, den, size), Cls::Ord};
    }
    if (name == "sqrt") {
      Box index;
      bool hasIndex = false;
      SkipSpaces();
      // The index runs to the first "]" without nesting and is set by its own Setter at 0.6 of the
      // size.
      if (pos_ < s_.size() && s_[pos_] == '[') {
        ++pos_;
        std::string raw;
        while (pos_ < s_.size() && s_[pos_] != ']') raw += s_[pos_++];
        if (pos_ < s_.size()) ++pos_;
        Setter inner(raw, m_);
        index = inner.Row(size * 0.6, depth + 1);
        hasIndex = true;
      }
      Box radicand = Argument(size, depth);
      return Atom{Root(radicand, hasIndex ? &index : nullptr, size), Cls::Ord};
    }
    if (name == "begin") {
      const std::string env = RawArgument();
      return Atom{Environment(env, size, depth), Cls::Ord};
    }
    if (name == "left") {
      const std::string open = Delimiter();
      // The inner row stops at \right; without one the closing side is "." (none) and whatever
      // stopped the row is left for the caller.
      Box inner = Row(size, depth + 1);
      std::string close = ".";
      if (PeekCommand("right")) {
        // Skips the six characters of "\right".
        pos_ += 6;
        close = Delimiter();
      }
      return Atom{Fence(inner, open, close, size), Cls::Ord};
    }
    if (name == "right") return std::nullopt;  // handled by \left; a stray one is dropped
    // The argument is set as one glyph without math parsing; only \operatorname gets the Op class
    // and its spacing.
    if (name == "text" || name == "textrm" || name == "mathrm" || name == "operatorname" || name == "textit" ||
        name == "mathbf" || name == "textbf" || name == "mbox") {
      const std::string raw = RawArgument();
      const bool bold = name == "mathbf" || name == "textbf";
      const bool italic = name == "textit";
      return Atom{TextBox(raw, size, italic, bold), name == "operatorname" ? Cls::Op : Cls::Ord};
    }
    if (name == "vec" || name == "overrightarrow" || name == "overline") {
      Box base = Argument(size, depth);
      return Atom{Over(base, name != "overline", size), Cls::Ord};
    }
    if (name == "quad") return Atom{Space(size), Cls::Ord};
    if (name == "qquad") return Atom{Space(2 * size), Cls::Ord};
    // TeX's thin, medium and thick spaces: 1/6, 2/9 and 5/18 em; \! takes 1/6 em back.
    if (name == ",") return Atom{Space(0.1667 * size), Cls::Ord};
    if (name == ":" || name == ">") return Atom{Space(0.2222 * size), Cls::Ord};
    if (name == ";") return Atom{Space(0.2778 * size), Cls::Ord};
    if (name == "!") return Atom{Space(-0.1667 * size), Cls::Ord};
    if (name == " " || name == "enspace") return Atom{Space(name == " " ? 0.33 * size : 0.5 * size), Cls::Ord};
    // Escaped braces count as brackets for spacing; the other escapes are ordinary.
    if (name == "{" || name == "}" || name == "%" || name == "#" || name == "&" || name == "_" || name == "$")
      return Atom{TextBox(name, size, false), name == "{" ? Cls::Open : name == "}" ? Cls::Close : Cls::Ord};
    if (name == "|") return Atom{TextBox("‖", size, false), Cls::Ord};
    if (IsStyleCommand(name)) return std::nullopt;
    if (IsFunctionName(name)) return Atom{TextBox(name, size, false), Cls::Op};
    const auto& symbols = Symbols();
    if (auto it = symbols.find(name); it != symbols.end())
      return Atom{TextBox(it->second.text, size, it->second.italic), it->second.cls};
    // Unknown: its name as written, so nothing silently disappears.
    return Atom{TextBox(name, size, false), Cls::Ord};
  }

  // Returns the glyph to draw or "." for none, including an unknown command or the end of the
  // text; a plain character is read as one UTF-8 character.
  std::string Delimiter() {
    SkipSpaces();
    if (pos_ >= s_.size()) return ".";
    if (s_[pos_] == '\\') {
      ++pos_;
      const std::string name = ReadCommandName();
      if (name == "{" || name == "lbrace") return "{";
      if (name == "}" || name == "rbrace") return "}";
      if (name == "|" || name == "Vert") return "‖";
      if (name == "lvert" || name == "rvert" || name == "vert") return "|";
      if (name == "langle") return "⟨";
      if (name == "rangle") return "⟩";
      return ".";
    }
    const std::size_t n = CodePointLength(static_cast<unsigned char>(s_[pos_]));
    std::string d(s_.substr(pos_, n));
    pos_ += n;
    return d;
  }

  // Takes at most one "^" and one "_", in either order, at 0.7 of the size but never below 6: size
  // 12 sets scripts at 8.4, size 8 at 6.
  void Scripts(Atom& base, double size, int depth) {
    Box sup, sub;
    bool hasSup = false, hasSub = false;
    const double small = std::max(size * 0.7, 6.0);
    for (int round = 0; round < 2 && pos_ < s_.size(); ++round) {
      const char c = s_[pos_];
      if (c != '^' && c != '_') break;
      ++pos_;
      SkipSpaces();
      // A degree sign is set as the sign, not as a raised circle.
      if (c == '^' && (Peek("{\\circ}") || PeekCommand("circ"))) {
        // Skips "{\circ}" (7 characters) or "\circ" (5); the sign widens the base itself and still
        // uses up one of the two rounds.
        pos_ += Peek("{") ? 7 : 5;
        Append(base.box, TextBox("°", size, false));
        continue;
      }
      Box b = Argument(small, depth);
      if (c == '^') {
        sup = std::move(b);
        hasSup = true;
      } else {
        sub = std::move(b);
        hasSub = true;
      }
    }
    Box& B = base.box;
    const double x = B.width + 0.03 * size;
    // Superscripts rise at least 0.42 size, more for tall bases: size 10 and base ascent 8 give
    // max(4.2, 3.5) = 4.2.
    double supShift = std::max(0.42 * size, B.ascent - 0.45 * size);
    double subShift = std::max(0.2 * size, B.descent - 0.1 * size);
    if (hasSup && hasSub) {
      // Keep the two apart.
      const double gap = (supShift - sup.descent) - (sub.ascent - subShift);
      if (gap < 0.1 * size) subShift += 0.1 * size - gap;
    }
    double w = 0;
    if (hasSup) {
      B.Put(sup, x, -supShift);
      B.ascent = std::max(B.ascent, supShift + sup.ascent);
      w = std::max(w, sup.width);
    }
    if (hasSub) {
      B.Put(sub, x, subShift);
      B.descent = std::max(B.descent, subShift + sub.descent);
      w = std::max(w, sub.width);
    }
    // The base's width only changes when a script was placed.
    if (hasSup || hasSub) B.width = x + w + 0.03 * size;
  }

  // The numerator's baseline is set so its descent clears the bar by `gap`; at size 10 the bar
  // lies 2.5 above the baseline, 0.6 thick.
  Box Fraction(const Box& num, const Box& den, double size) {
    const double axis = Axis(size), rule = Rule(size), gap = 0.14 * size, pad = 0.12 * size;
    Box f;
    f.width = std::max(num.width, den.width) + 2 * pad;
    const double numBase = -(axis + rule / 2 + gap + num.descent);
    const double denBase = -axis + rule / 2 + gap + den.ascent;
    f.Put(num, (f.width - num.width) / 2, numBase);
    f.Put(den, (f.width - den.width) / 2, denBase);
    // The bar is drawn at the axis and stops half a pad short of each edge.
    f.strokes.push_back({{pad * 0.5, -axis, f.width - pad * 0.5, -axis}, rule});
    f.ascent = -numBase + num.ascent;
    // Clamped at 0 so a high fraction never reports a negative descent.
    f.descent = std::max(0.0, denBase + den.descent);
    return f;
  }

  // The sign widens with the height h by up to 0.15 size; a wide index pushes everything right by
  // its width minus 0.25 size, so size 10 and index width 4 give a lead of 1.5.
  Box Root(const Box& radicand, const Box* index, double size) {
    const double rule = Rule(size), gap = 0.12 * size;
    const double ascent = std::max(radicand.ascent, m_.Ascent(size) * 0.8);
    const double descent = std::max(radicand.descent, m_.Descent(size) * 0.5);
    const double top = -(ascent + gap);
    const double bottom = descent;
    const double h = bottom - top;
    const double sign = 0.55 * size + std::min(0.15 * size, 0.04 * h);
    const double lead = index ? std::max(0.0, index->width - 0.25 * size) : 0;
    Box r;
    r.Put(radicand, lead + sign + 0.08 * size, 0);
    // One polyline: the small tick, the down stroke to the baseline, the long up stroke and the
    // bar over the radicand.
    r.strokes.push_back({{lead + 0.02 * size, bottom - 0.42 * h, lead + 0.14 * size, bottom - 0.5 * h,
                          lead + 0.3 * size, bottom, lead + sign, top,
                          lead + sign + 0.08 * size + radicand.width + 0.06 * size, top},
                         rule});
    if (index) r.Put(*index, 0, bottom - 0.55 * h - index->descent);
    r.width = lead + sign + 0.08 * size + radicand.width + 0.14 * size;
    r.ascent = -top + rule;
    r.descent = descent + rule / 2;
    if (index) r.ascent = std::max(r.ascent, -(bottom - 0.55 * h - index->descent) + index->ascent);
    return r;
  }

  Box Over(const Box& base, bool arrow, double size) {
    const double rule = Rule(size);
    Box b;
    b.Put(base, 0, 0);
    // At least half an em wide, so a narrow base like "v" still gets a visible arrow.
    b.width = std::max(base.width, 0.5 * size);
    const double y = -(base.ascent + 0.12 * size);
    b.strokes.push_back({{0.05 * size, y, b.width - 0.02 * size, y}, rule});
    if (arrow) {
      const double tip = b.width - 0.02 * size, head = 0.16 * size;
      // A chevron at the right end of the line.
      b.strokes.push_back({{tip - head, y - head * 0.6, tip, y, tip - head, y + head * 0.6}, rule});
    }
    b.ascent = -y + 0.15 * size;
    b.descent = base.descent;
    return b;
  }

  // A delimiter of height ascent + descent around the axis, drawn as a
  // stroke when the font's own glyph would be too small.
  Box DelimiterBox(const std::string& d, double ascent, double descent, bool left, double size) {
    if (d == "." || d.empty()) return Space(0.05 * size);
    const double glyphHeight = m_.Ascent(size) + m_.Descent(size);
    // Up to 15 % taller than the font's own line, the glyph is used with the requested ascent and
    // descent.
    if (ascent + descent <= glyphHeight * 1.15) {
      Box g = TextBox(d, size, false);
      g.ascent = std::max(g.ascent, ascent);
      g.descent = std::max(g.descent, descent);
      return g;
    }
    const double w = 0.4 * size, rule = Rule(size) * 1.1;
    const double top = -ascent, bottom = descent;
    Box b;
    b.width = w;
    b.ascent = ascent;
    b.descent = descent;
    std::vector<double> pts;
    const bool round = d == "(" || d == ")" || d == "{" || d == "}" || d == "⟨" || d == "⟩";
    const bool open = d == "(" || d == "[" || d == "{" || d == "⟨" || (d == "|" ? left : d == "‖" ? left : false);
    if (round) {
      // 17 points on a parabola: at the ends x is 0.78 w from the outside edge, in the middle 0.28
      // w, mirrored for closing sides; braces and angles use the same curve.
      for (int i = 0; i <= 16; ++i) {
        const double u = -1 + i / 8.0;
        const double bulge = 1 - u * u;
        const double fx = 0.78 - 0.5 * bulge;  // 0 at the outside edge
        const double x = open ? fx * w : (1 - fx) * w;
        pts.push_back(x);
        pts.push_back(top + (bottom - top) * (u + 1) / 2);
      }
    } else if (d == "[" || d == "]") {
      const double inner = open ? 0.75 * w : 0.25 * w, outer = open ? 0.3 * w : 0.7 * w;
      pts = {inner, top, outer, top, outer, bottom, inner, bottom};
    } else {
      pts = {w / 2, top, w / 2, bottom};
      if (d == "‖") {
        b.strokes.push_back({{w / 2 - 0.08 * size, top, w / 2 - 0.08 * size, bottom}, rule});
        pts = {w / 2 + 0.08 * size, top, w / 2 + 0.08 * size, bottom};
      }
    }
    b.strokes.push_back({pts, rule});
    return b;
  }

  Box Fence(const Box& inner, const std::string& open, const std::string& close, double size) {
    // Symmetric about the axis, as TeX's delimiters are.
    const double axis = Axis(size);
    // Half the height around the axis, enough for the taller side plus 0.08 size: at size 10,
    // inner ascent 10 and descent 2 give half 8.3, so each delimiter has ascent 10.8 and descent
    // 5.8.
    const double half = std::max(inner.ascent - axis, inner.descent + axis) + 0.08 * size;
    Box l = DelimiterBox(open, half + axis, half - axis, true, size);
    Box r = DelimiterBox(close, half + axis, half - axis, false, size);
    Box f;
    Append(f, l);
    Append(f, Space(0.06 * size));
    Append(f, inner);
    Append(f, Space(0.06 * size));
    Append(f, r);
    return f;
  }

  Box Environment(const std::string& env, double size, int depth) {
    // Cells by rows; "&" between columns, "\\" between rows.
    std::vector<std::vector<Box>> rows(1);
    // A missing \end leaves the matrix open to the end of the text.
    for (;;) {
      rows.back().push_back(Row(size, depth + 1));
      if (pos_ >= s_.size()) break;
      if (s_[pos_] == '&') {
        ++pos_;
        continue;
      }
      if (Peek("\\\\")) {
        pos_ += 2;
        rows.emplace_back();
        continue;
      }
      if (PeekCommand("end")) {
        pos_ += 4;
        RawArgument();
        break;
      }
      // A stray brace or "\right" inside the matrix: step over it.
      ++pos_;
    }
    // A trailing "\\" leaves an empty last row.
    if (rows.size() > 1 && rows.back().size() == 1 && rows.back()[0].width == 0 && rows.back()[0].glyphs.empty())
      rows.pop_back();
    // Rows may have fewer cells; their missing columns stay empty.
    std::size_t columns = 0;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    std::vector<double> colWidth(columns, 0);
    for (const auto& row : rows)
      for (std::size_t c = 0; c < row.size(); ++c) colWidth[c] = std::max(colWidth[c], row[c].width);
    const double rowGap = 0.22 * size, colGap = 0.8 * size;
    // Each row is at least almost a line high, so empty cells still take room.
    const double minAscent = m_.Ascent(size) * 0.85, minDescent = m_.Descent(size);
    Box grid;
    double y = 0;
    for (const auto& row : rows) {
      double a = minAscent, d = minDescent;
      for (const Box& cell : row) {
        a = std::max(a, cell.ascent);
        d = std::max(d, cell.descent);
      }
      const double base = y + a;
      double x = 0;
      for (std::size_t c = 0; c < columns; ++c) {
        // Cells are centred in their column; columns are 0.8 size apart, rows 0.22 size.
        if (c < row.size()) grid.Put(row[c], x + (colWidth[c] - row[c].width) / 2, base);
        x += colWidth[c] + colGap;
      }
      grid.width = std::max(0.0, x - colGap);
      y = base + d + rowGap;
    }
    const double height = std::max(0.0, y - rowGap);
    // Centred on the axis.
    const double axis = Axis(size);
    Box centred;
    centred.Put(grid, 0, -axis - height / 2);
    centred.width = grid.width;
    centred.ascent = axis + height / 2;
    centred.descent = height / 2 - axis;
    // pmatrix gets parentheses, bmatrix brackets, vmatrix bars; any other environment gets no
    // delimiters.
    std::string open = "(", close = ")";
    if (env == "bmatrix") open = "[", close = "]";
    else if (env == "vmatrix") open = close = "|";
    else if (env != "pmatrix") open = close = ".";
    return Fence(centred, open, close, size);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  const FontMetrics& m_;
};

// A view of the caller's string, cut after kMaxLength bytes; it must not outlive `text`.
std::string_view Clip(const std::string& text) {
  return std::string_view(text).substr(0, kMaxLength);
}

}  // namespace

// Copies other's glyphs and strokes shifted by (dx, dy); stroke points are x, y pairs. Width,
// ascent and descent are left to the caller.
void Box::Put(const Box& other, double dx, double dy) {
  for (Glyph g : other.glyphs) {
    g.x += dx;
    g.y += dy;
    glyphs.push_back(std::move(g));
  }
  for (Stroke s : other.strokes) {
    for (std::size_t i = 0; i + 1 < s.points.size(); i += 2) {
      s.points[i] += dx;
      s.points[i + 1] += dy;
    }
    strokes.push_back(std::move(s));
  }
}

// The "&" part is appended directly after the left part, so the mark leaves no gap.
Box Layout(const std::string& latex, double size, const FontMetrics& metrics) {
  Setter setter(Clip(latex), metrics);
  auto line = setter.Line(size);
  if (line.marked) Setter::Append(line.left, line.right);
  return line.left;
}

// When any line has a mark, markX is the widest left part and every left part ends there, so all
// right parts start at the same x; an unmarked line counts wholly as left and ends at markX too.
Aligned LayoutAligned(const std::vector<std::string>& lines, double size, double lineGap, const FontMetrics& metrics) {
  struct Split {
    Box left, right;
    bool marked;
  };
  std::vector<Split> split;
  bool anyMark = false;
  for (const std::string& l : lines) {
    Setter setter(Clip(l), metrics);
    auto line = setter.Line(size);
    anyMark = anyMark || line.marked;
    split.push_back({std::move(line.left), std::move(line.right), line.marked});
  }
  Aligned a;
  for (const Split& s : split) a.markX = std::max(a.markX, anyMark ? s.left.width : 0.0);
  double y = 0;
  for (std::size_t i = 0; i < split.size(); ++i) {
    const Split& s = split[i];
    // Every line is at least as tall as the font's line.
    const double ascent = std::max({s.left.ascent, s.right.ascent, metrics.Ascent(size)});
    const double descent = std::max({s.left.descent, s.right.descent, metrics.Descent(size)});
    if (i > 0) y += lineGap;
    const double base = y + ascent;
    const double leftX = anyMark ? a.markX - s.left.width : 0;
    a.box.Put(s.left, leftX, base);
    a.box.Put(s.right, leftX + s.left.width, base);
    a.box.width = std::max(a.box.width, leftX + s.left.width + s.right.width);
    a.baselines.push_back(base);
    y = base + descent;
  }
  // Only the descent is set: the distance from the top to the last line's bottom.
  a.box.descent = y;
  return a;
}

// Greedy word wrap: runs of spaces fold into one, "\n" breaks, and a word wider than `width` still
// gets a line of its own.
Box LayoutParagraph(const std::string& text, double size, bool bold, double width, const FontMetrics& metrics) {
  Box p;
  const double space = metrics.Width(" ", size, false, bold);
  std::string line;
  double lineWidth = 0;
  double y = 0;
  auto flush = [&] {
    // An empty line only adds height after something was placed or at the very top, so of several
    // leading "\n" only the first counts.
    if (!p.glyphs.empty() || !line.empty() || y == 0) {
      y += metrics.Ascent(size);
      if (!line.empty()) p.glyphs.push_back({0, y, size, false, bold, line});
      p.width = std::max(p.width, lineWidth);
      // Lines are ascent + descent + 0.15 size apart; glyph y is the baseline.
      y += metrics.Descent(size) + 0.15 * size;
    }
    line.clear();
    lineWidth = 0;
  };
  const std::string clipped(Clip(text));
  std::size_t i = 0;
  while (i < clipped.size()) {
    if (clipped[i] == '\n') {
      flush();
      ++i;
      continue;
    }
    if (clipped[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < clipped.size() && clipped[j] != ' ' && clipped[j] != '\n') ++j;
    const std::string word = clipped.substr(i, j - i);
    const double w = metrics.Width(word, size, false, bold);
    if (!line.empty() && lineWidth + space + w > width) flush();
    if (!line.empty()) {
      line += ' ';
      lineWidth += space;
    }
    line += word;
    lineWidth += w;
    i = j;
  }
  // An empty text still yields one empty line of height.
  if (!line.empty() || p.glyphs.empty()) flush();
  // The last line's extra 0.15 size is taken back.
  p.descent = std::max(0.0, y - 0.15 * size);
  return p;
}

namespace {

// Name "d" with LaTeX "5" gives "d = 5", with "\approx 2,3" gives "d \approx 2,3".
std::string ResultLatex(const solution::Result& r) {
  std::string latex = r.latex.empty() ? r.exact : r.latex;
  // A result that names itself ("S(1 | 2 | 3)", its LaTeX "\\text{S}…") is
  // not named twice.
  if (r.name.empty() || latex.rfind(r.name, 0) == 0 || r.exact.rfind(r.name, 0) == 0) return latex;
  const bool approx = latex.rfind("\\approx", 0) == 0 || latex.rfind("≈", 0) == 0;
  return r.name + (approx ? " " : " = ") + latex;
}

}  // namespace

// y is the running top edge of the next block; each block is placed at y and y then grows by its
// Height().
Box LayoutWorked(const solution::Worked& worked, double size, double width, const FontMetrics& metrics) {
  Box page;
  double y = 0;
  const double gap = 0.6 * size, indent = 1.2 * size;
  auto add = [&](const Box& b, double x) {
    page.Put(b, x, y);
    page.width = std::max(page.width, x + b.width);
    y += b.Height();
  };
  if (!worked.title.empty()) {
    add(LayoutParagraph(worked.title, size * 1.15, true, width, metrics), 0);
    y += gap;
  }
  // With an error only the title and the error are laid out.
  if (!worked.error.empty()) {
    add(LayoutParagraph(worked.error, size, false, width, metrics), 0);
    page.descent = y;
    return page;
  }
  for (const solution::Step& step : worked.steps) {
    if (!step.caption.empty()) add(LayoutParagraph(step.caption, size, false, width, metrics), 0);
    if (!step.lines.empty()) {
      y += 0.35 * size;
      std::vector<std::string> lines;
      // LaTeX is preferred; the plain text stands in for a formula without it.
      for (const solution::Formula& f : step.lines) lines.push_back(f.latex.empty() ? f.text : f.latex);
      Aligned a = LayoutAligned(lines, size, 0.45 * size, metrics);
      add(a.box, indent);
    }
    y += gap;
  }
  if (!worked.position.empty()) {
    add(LayoutParagraph(worked.position, size, true, width, metrics), 0);
    y += gap;
  }
  if (!worked.results.empty()) {
    add(LayoutParagraph("Ergebnis:", size, true, width, metrics), 0);
    y += 0.35 * size;
    std::vector<std::string> lines;
    for (const solution::Result& r : worked.results) lines.push_back(ResultLatex(r));
    add(LayoutAligned(lines, size, 0.45 * size, metrics).box, indent);
  }
  page.descent = y;
  return page;
}

}  // namespace geomira::ui::formula
