/*
 * Parses one input line into a Statement. The Parser first copies the line into s_ with the
 * typographic signs made plain, and map_ keeps each normalised byte's offset in the original, so
 * every error span and every quote made by Text point into the text as typed. Run reads an
 * optional head (a name before ':' or '=', or a whole point "A(1|2|3)"). ReadBody then picks an
 * equation form (parametric, normal or sphere, coordinate), a construction call, a point
 * expression or a parameter. Each failure throws InputError with a span. Substitute later fills
 * the "{n}" slots that ReadCoordinateEquation writes.
 */
#include "input/grammar.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace geomira::input {
namespace {

const char* const kQuoteOpen = "\xE2\x80\x9E";   // „
const char* const kQuoteClose = "\xE2\x80\x9C";  // “
// Bounds the recursion of ReadVecTerm through nested brackets; ScanExpression has its own limit of
// 200 for brackets inside coordinates and arguments.
constexpr int kMaxDepth = 40;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Every byte from 0x80 up counts, continuation bytes included, so a name runs through whole
// multi-byte characters. Digits and the apostrophe may follow the first character but never start
// a name, so "P'" is one name.
bool IsNameStart(unsigned char c) { return IsAsciiLetter(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c) || c == '\''; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only blanks are cut; an all-blank text gives "".
std::string Trim(const std::string& text) {
  std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  std::size_t b = text.find_last_not_of(' ');
  return text.substr(a, b - a + 1);
}

// A short quote of the text for messages, cut at a character boundary.
std::string Quote(const std::string& text) {
  // Example: a 50-byte text is cut at byte 40; if that byte is a UTF-8 continuation byte, cut
  // moves back to its lead byte so no character is split, and a marker is appended.
  constexpr std::size_t kLimit = 40;
  std::string shown = text;
  if (shown.size() > kLimit) {
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "\xE2\x80\xA6";
  }
  return kQuoteOpen + shown + kQuoteClose;
}

// Exact case: "X" is reserved as well as "x", but "Y" and "Z" are not.
bool IsCoordinateWord(const std::string& word) {
  return word == "x1" || word == "x2" || word == "x3" || word == "x" || word == "y" || word == "z" || word == "X";
}

class Parser {
 public:
  // original_ is a reference, so the line must outlive the Parser; Parse keeps it alive for the
  // whole Run. Normalise runs here and may already throw.
  explicit Parser(const std::string& line) : original_(line) { Normalise(); }

  Statement Run() {
    Statement st;
    st.whole = {0, original_.size()};
    Skip();
    if (AtEnd()) Fail("Die Eingabe ist leer.", 0, s_.size());
    ReadHead(st);
    // ReadHead has consumed the whole line as a named point and checked that nothing follows.
    if (pointDone_) return st;
    Skip();
    // A head with nothing after it, e.g. "g:" or "a =", ends here with the head quoted.
    if (AtEnd()) Fail("Nach " + Quote(Text(0, pos_)) + " fehlt, was entstehen soll.", 0, pos_);
    ReadBody(st);
    return st;
  }

 private:
  // ---- the text: typographic signs become the plain ones, offsets kept ----
  void Normalise() {
    const std::string& in = original_;
    // The limit is checked on the raw bytes; the span runs from the limit to the end of the line.
    if (in.size() > kMaxInputLength)
      throw InputError("Die Eingabe ist zu lang (höchstens " + std::to_string(kMaxInputLength) + " Zeichen).",
                       {kMaxInputLength, in.size()});
    struct Replacement {
      const char* from;
      const char* to;
    };
    // On a match every output byte is mapped to the offset where the replaced sequence starts, so
    // a span never points into the middle of it. A tab becomes a blank, which is why Trim and Skip
    // only need blanks.
    static const Replacement replacements[] = {
        {"\xC2\xB7", "*"},      {"\xE2\x8B\x85", "*"},  {"\xE2\x88\x92", "-"},  {"\xC2\xB2", "^2"},
        {"\xC2\xB3", "^3"},     {"\xE2\x80\x9E", "\""}, {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""},
        {"\t", " "},
    };
    for (std::size_t i = 0; i < in.size();) {
      bool replaced = false;
      for (const Replacement& r : replacements) {
        std::string from = r.from;
        if (in.compare(i, from.size(), from) == 0) {
          for (const char* c = r.to; *c; ++c) Put(*c, i);
          i += from.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
      const unsigned char c = static_cast<unsigned char>(in[i]);
      // Tabs were replaced above, so every other control byte is refused.
      if (c < 0x20 || c == 0x7F) throw InputError("Die Eingabe enthält ein Steuerzeichen.", {i, i + 1});
      // Length from the UTF-8 lead byte: 1 for ASCII, 2, 3 or 4 for the lead patterns, 0 for
      // anything else. The next line also refuses 0x80 to 0xC1, lone continuation bytes and
      // overlong two-byte leads, and a character cut off by the end of the line.
      std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      bool valid = length > 0 && i + length <= in.size() && !(c >= 0x80 && c < 0xC2);
      for (std::size_t k = 1; valid && k < length; ++k)
        valid = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
      if (!valid) throw InputError("Die Eingabe enthält ein ungültiges Zeichen (kein UTF-8).", {i, i + 1});
      for (std::size_t k = 0; k < length; ++k) Put(in[i + k], i);
      i += length;
    }
    // Sentinel: map_ holds one entry more than s_, so the end offset s_.size() maps to the
    // original length.
    map_.push_back(in.size());
  }
  void Put(char c, std::size_t at) {
    s_ += c;
    map_.push_back(at);
  }

  // ---- cursor ----
  bool AtEnd() const { return pos_ >= s_.size(); }
  // Returns 0 beyond the end; 0 never equals a tested character, so callers can peek without an
  // end check.
  unsigned char Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? static_cast<unsigned char>(s_[pos_ + ahead]) : 0;
  }
  void Skip() {
    while (!AtEnd() && s_[pos_] == ' ') ++pos_;
  }
  // Offsets beyond the end stand for the end.
  Span SpanOf(std::size_t a, std::size_t b) const {
    a = std::min(a, s_.size());
    b = std::min(std::max(a, b), s_.size());
    return {map_[a], map_[b]};
  }
  // The original text between two normalised offsets.
  std::string Text(std::size_t a, std::size_t b) const {
    Span span = SpanOf(a, b);
    return original_.substr(span.from, span.to - span.from);
  }
  [[noreturn]] void Fail(const std::string& message, std::size_t a, std::size_t b) const {
    throw InputError(message, SpanOf(a, std::min(b, s_.size())));
  }
  [[noreturn]] void Unexpected(std::size_t at) const {
    // Widens the span over the continuation bytes so the message quotes the whole character.
    std::size_t end = at + 1;
    while (end < s_.size() && (static_cast<unsigned char>(s_[end]) & 0xC0) == 0x80) ++end;
    Fail("Unerwartetes Zeichen " + Quote(Text(at, end)) + " in " + Quote(Text(0, s_.size())) + ".", at, end);
  }
  // On a mismatch the span runs from `from` to the offending character, or to the end when the
  // text ran out.
  void Expect(char c, const std::string& message, std::size_t from) {
    Skip();
    if (Peek() != static_cast<unsigned char>(c)) Fail(message, from, AtEnd() ? s_.size() : pos_ + 1);
    ++pos_;
  }

  // ---- names ----
  bool AtName() const { return IsNameStart(Peek()) || Peek() == '"'; }
  // A plain or quoted name; `quoted` tells which.
  std::string ReadName(Span& span, bool* quoted = nullptr) {
    const std::size_t a = pos_;
    // Inside quotes anything but '"' is kept as it is, blanks included; only an all-blank name is
    // refused. The span covers both quotes.
    if (Peek() == '"') {
      ++pos_;
      const std::size_t start = pos_;
      while (!AtEnd() && Peek() != '"') ++pos_;
      if (AtEnd()) Fail("Nach " + Quote(Text(a, pos_)) + " fehlt das schließende Anführungszeichen.", a, pos_);
      std::string name = s_.substr(start, pos_ - start);
      ++pos_;
      span = SpanOf(a, pos_);
      if (Trim(name).empty()) Fail("Ein Name in Anführungszeichen darf nicht leer sein.", a, pos_);
      if (quoted) *quoted = true;
      return name;
    }
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    span = SpanOf(a, pos_);
    if (quoted) *quoted = false;
    return s_.substr(a, pos_ - a);
  }

  // The offset of the first '=' outside brackets from `from`, or npos.
  std::size_t TopLevelEquals(std::size_t from) const {
    // Quoted parts are skipped, and an unclosed quote gives npos. Because the test is depth <= 0,
    // an '=' after a stray ')' still counts as top level.
    int depth = 0;
    for (std::size_t i = from; i < s_.size(); ++i) {
      char c = s_[i];
      if (c == '"') {
        std::size_t close = s_.find('"', i + 1);
        if (close == std::string::npos) return std::string::npos;
        i = close;
      } else if (c == '(') ++depth;
      else if (c == ')') --depth;
      else if (c == '=' && depth <= 0) return i;
    }
    return std::string::npos;
  }

  // ---- the head: a name before ':', '=' or a point's '(' ----
  void ReadHead(Statement& st) {
    // Reads one name ahead and either keeps it as the statement's name or rewinds to `a`, leaving
    // the line to ReadBody.
    const std::size_t a = pos_;
    if (!AtName()) return;
    Span span;
    bool quoted = false;
    std::string id = ReadName(span, &quoted);
    Skip();
    const unsigned char next = Peek();
    // Only unquoted names are checked against the command words and coordinate words, so a quoted
    // name may be spelt like either.
    auto take = [&] {
      st.name = id;
      st.nameQuoted = quoted;
      st.nameSpan = span;
      if (!quoted)
        if (std::string problem = ReservedNameProblem(id); !problem.empty()) throw InputError(problem, span);
    };
    // An unquoted coordinate word before '=' is not a name: in "x1 = 3" or "X = A + r*(1|0|0)" it
    // is the left side of an equation, so the head rewinds.
    if (next == ':' || (next == '=' && (quoted || !IsCoordinateWord(id)))) {
      take();
      separator_ = static_cast<char>(next);
      ++pos_;
      return;
    }
    // A command word used as a point, e.g. "Gerade(1|2|3)", gets the reserved-name message instead
    // of being read as a call.
    if (next == '(' && !quoted && !ConstructionWord(id).empty() && LiteralAhead(pos_))
      throw InputError(ReservedNameProblem(id), span);
    // An unquoted non-command word before '(' can only be a point: "A(1|2|3)" is taken, "f(2)" is
    // an unknown command.
    if (next == '(' && (quoted || ConstructionWord(id).empty())) {
      // "A(1|2|3)": the brackets must hold coordinates.
      if (!LiteralAhead(pos_)) {
        if (quoted) Fail("Nach dem Namen " + Quote(id) + " fehlen die Koordinaten „(a|b|c)“.", a, pos_ + 1);
        throw InputError("Unbekannter Befehl " + Quote(id) + ".", span);
      }
      take();
      st.kind = StatementKind::Point;
      st.base = ReadVecExpr(0, false);
      Skip();
      if (!AtEnd()) Unexpected(pos_);
      pointDone_ = true;
      return;
    }
    if (quoted) Fail("Nach dem Namen " + Quote(id) + " fehlt „:“, „=“ oder „(“.", pos_, pos_ + 1);
    // No head: "Schnitt(g,E)" or "2x1+x2=6" is read again from its start by ReadBody.
    pos_ = a;
  }

  // The bracket at `at` holds a coordinate literal: a '|' before its ')'.
  bool LiteralAhead(std::size_t at) const {
    // Only a '|' at the bracket's own level counts: for "((1|2|3))" the outer bracket gives false,
    // and ReadVecTerm then reads it as a bracketed sum whose inner bracket is the literal.
    if (at >= s_.size() || s_[at] != '(') return false;
    int depth = 0;
    for (std::size_t i = at + 1; i < s_.size(); ++i) {
      char c = s_[i];
      if (c == '(') ++depth;
      else if (c == ')') {
        if (depth == 0) return false;
        --depth;
      } else if (c == '|' && depth == 0) return true;
    }
    return false;
  }

  // Every bracket closed, every closing one opened: else the place of the first fault.
  void CheckBrackets(std::size_t from) const {
    // An unclosed quote stops the check; otherwise the first ')' without an opening bracket is
    // reported, or else the earliest '(' still open at the end.
    std::vector<std::size_t> open;
    for (std::size_t i = from; i < s_.size(); ++i) {
      if (s_[i] == '"') {
        std::size_t close = s_.find('"', i + 1);
        if (close == std::string::npos) return;
        i = close;
      } else if (s_[i] == '(') {
        open.push_back(i);
      } else if (s_[i] == ')') {
        if (open.empty()) Fail("Zu dieser „)“ fehlt die „(“.", i, i + 1);
        open.pop_back();
      }
    }
    if (!open.empty())
      Fail("Nach " + Quote(Text(open.front(), s_.size())) + " fehlt „)“.", open.front(), s_.size());
  }

  // ---- the body ----
  void ReadBody(Statement& st) {
    // The order decides: any top-level '=' makes an equation, then an unquoted name before '('
    // makes a call, then a '|' makes a point expression, and a named rest makes a parameter.
    const std::size_t bodyStart = pos_;
    CheckBrackets(bodyStart);
    const std::size_t equals = TopLevelEquals(pos_);
    if (equals != std::string::npos) return ReadEquation(st, bodyStart, equals);
    if (AtName()) {
      const std::size_t a = pos_;
      Span span;
      bool quoted = false;
      std::string id = ReadName(span, &quoted);
      Skip();
      if (!quoted && Peek() == '(') {
        std::string word = ConstructionWord(id);
        if (word.empty()) throw InputError("Unbekannter Befehl " + Quote(id) + ".", span);
        st.kind = StatementKind::Call;
        st.word = word;
        st.wordSpan = span;
        ReadArguments(st);
        return;
      }
      // Not a call, so the name is read again as part of a vector or parameter text.
      pos_ = a;
    }
    // After ':' only an equation or a call is accepted.
    if (separator_ == ':')
      Fail("Nach " + Quote(Text(0, bodyStart)) + " wird eine Gleichung erwartet, z. B. „E: 2x1+x2+2x3=6“.", bodyStart,
           s_.size());
    // A '|' anywhere in the body makes it a point expression, e.g. "P = A + (1|0|0)" or an unnamed
    // "(1|2|3)".
    const bool hasBar = s_.find('|', bodyStart) != std::string::npos;
    if (hasBar || !st.name) {
      if (!hasBar && AtName()) {
        Span span;
        std::string id = ReadName(span);
        throw InputError("Mit " + Quote(id) + " allein entsteht nichts: Geben Sie z. B. „" + id +
                             "(1|2|3)“ oder „Schnitt(g,E)“ ein.",
                         span);
      }
      if (!hasBar) Fail("Die Eingabe " + Quote(Text(0, s_.size())) + " ist kein Objekt.", bodyStart, s_.size());
      st.kind = StatementKind::Point;
      st.base = ReadVecExpr(0, false);
      Skip();
      if (!AtEnd()) Unexpected(pos_);
      return;
    }
    // "a = 2": a parameter, one letter.
    const std::string& name = *st.name;
    if (name.size() != 1 || !IsAsciiLetter(static_cast<unsigned char>(name[0])) || st.nameQuoted)
      throw InputError("Ein Parameter hat einen Buchstaben als Namen, nicht " + Quote(name) + ".", st.nameSpan);
    if (name == "E")
      throw InputError("„E“ ist in Ausdrücken die Zehnerpotenz und kann kein Parameter sein.", st.nameSpan);
    st.kind = StatementKind::Parameter;
    st.text = Trim(s_.substr(bodyStart));
    st.textSpan = SpanOf(bodyStart, s_.size());
    pos_ = s_.size();
  }

  void ReadEquation(Statement& st, std::size_t start, std::size_t equals) {
    // The second '=' is found again to place the error span on it.
    if (TopLevelEquals(equals + 1) != std::string::npos) {
      std::size_t second = TopLevelEquals(equals + 1);
      Fail("Eine Gleichung hat nur ein Gleichheitszeichen.", second, second + 1);
    }
    const std::string left = Trim(s_.substr(start, equals - start));
    if (left.empty()) Fail("Vor dem Gleichheitszeichen fehlt die linke Seite.", start, equals + 1);
    if (Trim(s_.substr(equals + 1)).empty())
      Fail("Nach dem Gleichheitszeichen fehlt die rechte Seite.", equals, s_.size());
    // Both "X=" and "x=" start a line or plane in parameter form.
    if (left == "X" || left == "x") {
      pos_ = equals + 1;
      return ReadParametric(st);
    }
    // The vector forms are tried first; a left side that does not start with "(X-" falls through
    // to the coordinate equation.
    if (ReadVectorForm(st, start, equals)) return;
    ReadCoordinateEquation(st, start, equals);
  }

  // X = P + r*u [+ s*v]
  void ReadParametric(Statement& st) {
    // The base is read with stopAtParameter, so in "(1|2|3)+r*(1|0|0)" it ends before "+r".
    st.kind = StatementKind::Parametric;
    st.base = ReadVecExpr(0, true);
    for (;;) {
      Skip();
      if (AtEnd()) break;
      const std::size_t at = pos_;
      const unsigned char sign = Peek();
      if (sign != '+' && sign != '-') Unexpected(pos_);
      ++pos_;
      Skip();
      if (!AtName() || Peek() == '"')
        Fail("Nach " + Quote(Text(0, pos_)) + " wird ein Parameter wie „r*(1|0|0)“ erwartet.", at, pos_ + 1);
      Span letterSpan;
      std::string letter = ReadName(letterSpan);
      Skip();
      // The '*' is optional: "r(1|0|0)" reads the same as "r*(1|0|0)".
      if (Peek() == '*') ++pos_;
      Skip();
      VecExpr direction = ReadVecTerm(0);
      // A '-' flips every term of the direction, e.g. "-s*(A+B)" gives the terms -A and -B.
      if (sign == '-')
        for (VecTerm& t : direction.terms) t.negative = !t.negative;
      for (const std::string& other : st.letters)
        if (other == letter) throw InputError("Der Parameter " + Quote(letter) + " kommt zweimal vor.", letterSpan);
      st.letters.push_back(letter);
      st.directions.push_back(std::move(direction));
    }
    // One direction gives a line, two a plane; none or more than two are refused after the whole
    // line is read.
    if (st.directions.empty())
      Fail("Es fehlt der Richtungsvektor, z. B. „X=(1|2|3)+r*(1|0|0)“.", 0, s_.size());
    if (st.directions.size() > 2) Fail("Eine Ebene hat nur zwei Richtungsvektoren.", 0, s_.size());
  }

  // (X-P)*n = 0 and (X-M)^2 = R; false when the left side is not of this shape.
  bool ReadVectorForm(Statement& st, std::size_t start, std::size_t equals) {
    // Returns false without an error while the shape "(X-" is not yet certain; once it is, every
    // fault throws.
    pos_ = start;
    Skip();
    if (Peek() != '(') return false;
    ++pos_;
    Skip();
    const unsigned char x = Peek();
    // "(Xa…" starts with a longer name, so it is not this form.
    if ((x != 'X' && x != 'x') || IsNameChar(Peek(1))) return false;
    ++pos_;
    Skip();
    if (Peek() != '-') return false;
    ++pos_;
    Skip();
    // Lower-case x is the first coordinate too: "(x-1)^2" is not a vector.
    if (x == 'x' && !LiteralAhead(pos_)) return false;
    const std::size_t open = start;
    // Depth 1 because the reading is already inside the opening bracket.
    st.base = ReadVecExpr(1, false);
    Expect(')', "Nach " + Quote(Text(open, pos_)) + " fehlt „)“.", open);
    Skip();
    if (Peek() == '^') {
      ++pos_;
      Skip();
      // Exactly "^2": "^3" and "^21" are refused.
      if (Peek() != '2' || IsDigit(Peek(1))) Fail("Eine Kugel wird mit „^2“ geschrieben.", pos_, pos_ + 1);
      ++pos_;
      Skip();
      if (pos_ != equals) Unexpected(pos_);
      st.kind = StatementKind::SphereForm;
      // Example: "(X-M)^2=9" gives the text "sqrt(9)", "(X-M)^2=r^2" gives "r".
      st.text = SquareRootText(Trim(s_.substr(equals + 1)));
      st.textSpan = SpanOf(equals + 1, s_.size());
      return true;
    }
    if (Peek() != '*') Fail("Nach " + Quote(Text(open, pos_)) + " fehlt „*“ oder „^2“.", pos_, pos_ + 1);
    ++pos_;
    VecExpr normal = ReadVecExpr(0, false);
    Skip();
    if (pos_ != equals) Unexpected(pos_);
    const std::string right = Trim(s_.substr(equals + 1));
    // Only the literal texts "0" and "0,0" are accepted; "0.0" or "00" fail.
    if (right != "0" && right != "0,0")
      Fail("Die Normalenform endet auf „= 0“.", equals + 1, s_.size());
    st.kind = StatementKind::NormalForm;
    st.directions.push_back(std::move(normal));
    pos_ = s_.size();
    return true;
  }

  // The radius for "= R": "t" when R is "t^2", else "sqrt(R)".
  static std::string SquareRootText(const std::string& right) {
    // Examples: "(2+1)^2" gives "2+1"; "3^2" gives "3" and "2,5^2" gives "2,5", since digits are
    // name characters and commas are allowed; "(1)+(2)^2" fails both tests and gives
    // "sqrt((1)+(2)^2)".
    if (right.size() > 2 && right.compare(right.size() - 2, 2, "^2") == 0) {
      std::string base = Trim(right.substr(0, right.size() - 2));
      bool atom = !base.empty();
      if (atom && base.front() == '(' && base.back() == ')') {
        int depth = 0;
        for (std::size_t i = 0; i < base.size() && atom; ++i) {
          if (base[i] == '(') ++depth;
          // The first bracket must close at the very end, else "(a)+(b)" would count as one
          // bracketed atom.
          if (base[i] == ')' && --depth == 0 && i + 1 != base.size()) atom = false;
        }
        if (atom) return base.substr(1, base.size() - 2);
      }
      for (char c : base)
        if (!IsNameChar(static_cast<unsigned char>(c)) && c != ',') atom = false;
      if (atom) return base;
    }
    return "sqrt(" + right + ")";
  }

  // An equation in x1, x2, x3 (x, y, z): the template "(left)-(right)".
  void ReadCoordinateEquation(Statement& st, std::size_t start, std::size_t equals) {
    // Any '|' from the body start on is refused, since vectors belong to the parametric form.
    if (std::size_t bar = s_.find('|', start); bar != std::string::npos)
      Fail("Eine Koordinatengleichung enthält keine Vektoren „(a|b|c)“; schreiben Sie „X=…“ für eine Gerade.", bar,
           bar + 1);
    std::string out = "(";
    bool any = false;
    int depth = 0;
    // Example: "2x1+x2=6" becomes "(2*{1}+{2})-(6)". Other letters are copied one at a time, and
    // '*' is only added around a coordinate slot.
    for (std::size_t i = start; i < s_.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(s_[i]);
      if (i == equals) {
        if (depth != 0) Fail("Vor dem Gleichheitszeichen fehlt „)“.", start, equals);
        out += ")-(";
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && --depth < 0) Fail("Zu dieser „)“ fehlt die „(“.", i, i + 1);
      if (c == '"') Unexpected(i);
      if (!IsNameStart(c)) {
        out += static_cast<char>(c);
        continue;
      }
      std::size_t end = i;
      while (end < s_.size() && IsNameChar(static_cast<unsigned char>(s_[end]))) ++end;
      const std::string word = s_.substr(i, end - i);
      // These function names are copied whole so their letters x, y or z are not read as
      // coordinates.
      if (word == "sqrt" || word == "sin" || word == "cos") {
        out += word;
        i = end - 1;
        continue;
      }
      // One letter at a time: "2ax1" is 2 times a times x1.
      int coordinate = 0;
      std::size_t length = 1;
      // "x1" is only a coordinate when no further digit follows; "x12" takes the plain x and
      // becomes "{1}*12".
      if (c == 'x' && i + 1 < s_.size() && s_[i + 1] >= '1' && s_[i + 1] <= '3' &&
          !(i + 2 < s_.size() && IsDigit(static_cast<unsigned char>(s_[i + 2])))) {
        coordinate = s_[i + 1] - '0';
        length = 2;
      } else if (c == 'x' || c == 'y' || c == 'z') {
        coordinate = c - 'x' + 1;
      } else if (c >= 0x80 || c == '_') {
        Fail("Unbekanntes Wort " + Quote(word) + " in der Gleichung.", i, end);
      }
      if (coordinate == 0) {
        out += static_cast<char>(c);
        continue;
      }
      any = true;
      // out starts with "(", so it is never empty here.
      const char before = out.back();
      if (IsDigit(static_cast<unsigned char>(before)) || IsNameChar(static_cast<unsigned char>(before)) ||
          before == ')' || before == '}')
        out += '*';
      out += "{" + std::to_string(coordinate) + "}";
      // A '*' also goes after the slot when a name, '(' or digit follows, e.g. "x1(2)" gives
      // "{1}*(2)".
      const std::size_t after = i + length;
      if (after < s_.size() && (IsNameStart(static_cast<unsigned char>(s_[after])) || s_[after] == '(' ||
                                IsDigit(static_cast<unsigned char>(s_[after]))))
        out += '*';
      i = after - 1;
    }
    if (depth != 0) Fail("Nach " + Quote(Text(start, s_.size())) + " fehlt „)“.", start, s_.size());
    out += ")";
    if (!any)
      Fail("Die Gleichung enthält keine Koordinate x1, x2 oder x3 (oder x, y, z).", start, s_.size());
    st.kind = StatementKind::Coordinate;
    st.equation = out;
    st.textSpan = SpanOf(start, s_.size());
    pos_ = s_.size();
  }

  // ---- vectors ----
  // A sum of vector terms. With `stopAtParameter`, a '+'/'-' followed by a
  // parameter letter and '*' or '(' ends it (the direction terms follow).
  VecExpr ReadVecExpr(int depth, bool stopAtParameter) {
    // A leading sign applies to the first term. Append flattens bracketed sums, so "A-(B+C)"
    // yields the terms A, -B and -C in one list.
    VecExpr e;
    const std::size_t a = pos_;
    Skip();
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
      negative = Peek() == '-';
      ++pos_;
    }
    Append(e, ReadVecTerm(depth), negative);
    for (;;) {
      Skip();
      const unsigned char sign = Peek();
      if (sign != '+' && sign != '-') break;
      // With stopAtParameter, "+ r*(…)" or "- s(…)" is left for ReadParametric; a plain "+ B"
      // still continues the sum.
      if (stopAtParameter && ParameterTermAhead(pos_ + 1)) break;
      ++pos_;
      Append(e, ReadVecTerm(depth), sign == '-');
    }
    e.span = SpanOf(a, pos_);
    return e;
  }

  // True for "r*", "r(" and " s *"; false when the name is followed by anything else or by the
  // end.
  bool ParameterTermAhead(std::size_t at) const {
    while (at < s_.size() && s_[at] == ' ') ++at;
    if (at >= s_.size() || !IsNameStart(static_cast<unsigned char>(s_[at]))) return false;
    while (at < s_.size() && IsNameChar(static_cast<unsigned char>(s_[at]))) ++at;
    while (at < s_.size() && s_[at] == ' ') ++at;
    return at < s_.size() && (s_[at] == '*' || s_[at] == '(');
  }

  static void Append(VecExpr& e, VecExpr part, bool negative) {
    for (VecTerm& t : part.terms) {
      if (negative) t.negative = !t.negative;
      e.terms.push_back(std::move(t));
    }
  }

  // "(a|b|c)", "(sum)" or a point's name.
  VecExpr ReadVecTerm(int depth) {
    if (depth > kMaxDepth) Fail("Die Klammern sind zu tief verschachtelt.", pos_, pos_ + 1);
    Skip();
    VecExpr e;
    const std::size_t open = pos_;
    if (Peek() == '(') {
      // A bracket without its own top-level '|' holds a sum and is read one level deeper.
      if (!LiteralAhead(pos_)) {
        ++pos_;
        e = ReadVecExpr(depth + 1, false);
        Expect(')', "Nach " + Quote(Text(open, pos_)) + " fehlt „)“.", open);
        e.span = SpanOf(open, pos_);
        return e;
      }
      ++pos_;
      VecTerm t;
      t.literal = true;
      for (int i = 0; i < 3; ++i) {
        const std::size_t a = pos_;
        // Each coordinate ends at a top-level '|' or at the literal's closing ')'; brackets
        // inside, as in "(sqrt(2)|1|0)", are skipped by ScanExpression's depth count.
        const std::size_t b = ScanExpression(a, "|");
        pos_ = b;
        std::string text = Trim(s_.substr(a, b - a));
        if (text.empty()) Fail("In " + Quote(Text(open, b + 1)) + " fehlt eine Koordinate.", a, b + 1);
        t.texts[static_cast<std::size_t>(i)] = text;
        t.textSpans[static_cast<std::size_t>(i)] = SpanOf(a, b);
        if (AtEnd())
          Fail("Nach " + Quote(Text(open, pos_)) + (i < 2 ? " fehlt „|“ oder „)“." : " fehlt „)“."), open, pos_);
        // "(1|2)" fails here after its second coordinate, "(1|2|3|4)" after its third.
        if (i < 2 && Peek() == ')')
          Fail("Ein Punkt braucht drei Koordinaten: " + Quote(Text(open, pos_ + 1)) + ".", open, pos_ + 1);
        if (i == 2 && Peek() == '|')
          Fail("Ein Punkt hat nur drei Koordinaten: " + Quote(Text(open, pos_ + 1)) + ".", open, pos_ + 1);
        // Consumes the '|' after the first two coordinates and the closing ')' after the third.
        ++pos_;
      }
      t.span = SpanOf(open, pos_);
      e.terms.push_back(std::move(t));
      e.span = SpanOf(open, pos_);
      return e;
    }
    if (AtName()) {
      VecTerm t;
      t.name = ReadName(t.span);
      e.terms.push_back(std::move(t));
      e.span = e.terms.back().span;
      return e;
    }
    if (AtEnd()) Fail("Nach " + Quote(Text(0, pos_)) + " fehlt ein Vektor „(a|b|c)“ oder ein Punkt.", open, pos_);
    // Fail does not return, so no value is needed after it.
    Fail("Hier wird ein Vektor „(a|b|c)“ oder ein Punktname erwartet, nicht " + Quote(Text(pos_, pos_ + 1)) + ".",
         pos_, pos_ + 1);
  }

  // The end of an expression from `a`: a stop character, a ')' or the end of
  // the text outside brackets. In `argument` mode a ',' ends it too, unless it
  // stands between two digits (a decimal comma).
  std::size_t ScanExpression(std::size_t a, const char* stops, bool argument = false) const {
    // A ')' at depth 0 ends the scan and is left to the caller as the enclosing bracket. In
    // argument mode "2,5" stays one number, while "1, 2" ends at the comma.
    int depth = 0;
    for (std::size_t i = a; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == '(') {
        if (++depth > 200) Fail("Die Klammern sind zu tief verschachtelt.", i, i + 1);
      } else if (c == ')') {
        if (depth == 0) return i;
        --depth;
      } else if (depth == 0) {
        for (const char* s = stops; *s; ++s)
          if (c == *s) return i;
        if (argument && c == ',' &&
            !(i > a && IsDigit(static_cast<unsigned char>(s_[i - 1])) && i + 1 < s_.size() &&
              IsDigit(static_cast<unsigned char>(s_[i + 1]))))
          return i;
      }
    }
    return s_.size();
  }

  // ---- construction words ----
  void ReadArguments(Statement& st) {
    // Both ',' and ';' separate arguments; "()" gives none, and nothing may follow the closing
    // bracket.
    const std::size_t open = pos_;
    ++pos_;  // '('
    Skip();
    if (Peek() == ')') {
      ++pos_;
    } else {
      for (;;) {
        st.arguments.push_back(ReadArgument());
        Skip();
        if (Peek() == ')') {
          ++pos_;
          break;
        }
        if (Peek() == ';' || Peek() == ',') {
          ++pos_;
          continue;
        }
        if (AtEnd()) Fail("Nach " + Quote(Text(open, pos_)) + " fehlt „)“.", open, pos_);
        Unexpected(pos_);
      }
    }
    Skip();
    if (!AtEnd()) Unexpected(pos_);
  }

  Argument ReadArgument() {
    Skip();
    Argument arg;
    const std::size_t a = pos_;
    // Only an argument that starts with a coordinate literal becomes a Vector, read as a whole
    // sum.
    if (Peek() == '(' && LiteralAhead(pos_)) {
      arg.kind = Argument::Vector;
      arg.vector = ReadVecExpr(0, false);
      arg.span = arg.vector.span;
      return arg;
    }
    if (AtName()) {
      Span span;
      std::string name = ReadName(span);
      Skip();
      // A lone name is kept both as text and as a one-term vector for callers that need a point.
      if (Peek() == ',' || Peek() == ';' || Peek() == ')') {
        arg.kind = Argument::Name;
        arg.text = name;
        arg.span = span;
        VecTerm t;
        t.name = name;
        t.span = span;
        arg.vector.terms.push_back(t);
        arg.vector.span = span;
        return arg;
      }
      // Anything else, including a sum that starts with a name, is kept as scalar text up to the
      // next separator.
      pos_ = a;
    }
    const std::size_t b = ScanExpression(a, ";", true);
    pos_ = b;
    arg.kind = Argument::Scalar;
    arg.text = Trim(s_.substr(a, b - a));
    arg.span = SpanOf(a, b);
    // An empty argument, e.g. in "Schnitt(g,,E)", fails; at the end of the line the missing ')' is
    // named instead.
    if (arg.text.empty()) {
      if (AtEnd()) Fail("Nach " + Quote(Text(0, pos_)) + " fehlt „)“.", 0, pos_);
      Fail("Hier fehlt ein Argument.", a, b + 1);
    }
    return arg;
  }

  const std::string& original_;
  // Normalised text; every offset the parser uses indexes this, never original_.
  std::string s_;
  // One original offset per byte of s_, plus the end sentinel added by Normalise.
  std::vector<std::size_t> map_;
  std::size_t pos_ = 0;
  // The head's ':' or '=', set by ReadHead; 0 without a head.
  char separator_ = 0;
  // Set when ReadHead has read a whole point, so Run skips the body.
  bool pointDone_ = false;
};

}  // namespace

// Builds a fresh Parser per line; the line only has to live for this call.
Statement Parse(const std::string& line) { return Parser(line).Run(); }

const std::vector<std::string>& ConstructionWords() {
  static const std::vector<std::string> words = {
      "Schnitt", "Abstand", "Winkel", "Lot", "Lotfußpunkt", "Spurpunkte", "Spurgeraden",
      "Endpunkte", "Gerade", "Strecke", "Ebene", "Kugel", "Kreis"};
  return words;
}

std::string ConstructionWord(const std::string& typed) {
  // Case is ignored byte by byte, and an "ss" spelling of the one word with the sharp s is
  // accepted too; the result is the spelling from the list, or "" when nothing matches.
  std::string lower = Lower(typed);
  if (lower == "lotfusspunkt") return "Lotfußpunkt";
  for (const std::string& word : ConstructionWords())
    if (Lower(word) == lower || (word == "Lotfußpunkt" && lower == "lotfu\xC3\x9F" "punkt")) return word;
  return "";
}

bool IsPlainName(const std::string& name) {
  // A plain name needs no quotes: name characters only, none of the sequences Normalise would
  // rewrite, and no reserved word.
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  // Typographic signs would be read as operators.
  for (const char* sign : {"\xC2\xB7", "\xE2\x8B\x85", "\xE2\x88\x92", "\xC2\xB2", "\xC2\xB3", "\xE2\x80\x9E",
                           "\xE2\x80\x9C", "\xE2\x80\x9D"})
    if (name.find(sign) != std::string::npos) return false;
  return ReservedNameProblem(name).empty();
}

std::string ReservedNameProblem(const std::string& name) {
  // Command words are matched case-insensitively, so "schnitt" is reserved too. An empty result
  // means the name is allowed.
  if (!ConstructionWord(name).empty())
    return Quote(name) + " ist ein Befehlswort und kann kein Name sein.";
  if (IsCoordinateWord(name)) return Quote(name) + " steht für eine Koordinate und kann kein Name sein.";
  return "";
}

std::string Substitute(const std::string& equation, const std::array<std::string, 3>& values) {
  std::string out;
  out.reserve(equation.size() + 16);
  // Each "{d}" becomes "(values[d-1])"; with ReadCoordinateEquation's slots d is 1 to 3. Example:
  // "(2*{1}+{2})-(6)" with values 1, 2, 0 gives "(2*(1)+(2))-(6)".
  for (std::size_t i = 0; i < equation.size(); ++i) {
    if (equation[i] == '{' && i + 2 < equation.size() && equation[i + 2] == '}') {
      out += "(" + values[static_cast<std::size_t>(equation[i + 1] - '1')] + ")";
      i += 2;
    } else {
      out += equation[i];
    }
  }
  return out;
}

}  // namespace geomira::input
