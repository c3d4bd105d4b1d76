#pragma once
// The school notation of the input line, read into a statement without
// looking at any document: points "A(1|2|3)", lines and planes "X=...+r*(...)",
// coordinate and normal forms, spheres, parameters "a=2" and the construction
// words ("Schnitt(g,E)"). What a statement means for a document (names that
// exist, kinds, values) is decided when it runs (input/input_line.h).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"

namespace geomira::input {

// A place in the typed text: byte offsets [from, to) of the UTF-8 line.
struct Span {
  std::size_t from = 0, to = 0;
};

// A refused input line: the German reason and the place it points at.
class InputError : public GeomiraError {
 public:
  InputError(const std::string& message, Span span) : GeomiraError(message), span(span) {}
  Span span;
};

// Longest line the grammar reads; the expression engine gives up far earlier.
inline constexpr std::size_t kMaxInputLength = 4000;

// A vector: a sum of terms, each a literal "(a|b|c)" or the name of a point.
struct VecTerm {
  bool negative = false;
  bool literal = false;
  std::array<std::string, 3> texts;  // literal: the three coordinate texts
  std::array<Span, 3> textSpans;
  std::string name;                  // otherwise the point's name
  Span span;
};
struct VecExpr {
  std::vector<VecTerm> terms;
  Span span;
  // A single point name "A" (the line through two points needs it).
  const VecTerm* Single() const { return terms.size() == 1 && !terms[0].negative ? &terms[0] : nullptr; }
};

// An argument of a construction word: a vector, an object's name, or a number text.
struct Argument {
  enum Kind { Vector, Name, Scalar } kind = Scalar;
  VecExpr vector;    // Vector, and Name as a one-term vector
  std::string text;  // Name: the name; Scalar: the expression text
  Span span;
};

enum class StatementKind {
  Point,        // A(1|2|3), A=(1|2|3), (1|2|3)
  Parametric,   // X = P + r*u [+ s*v]: a line or a plane
  Coordinate,   // an equation in x1, x2, x3: a plane (linear) or a sphere (quadratic)
  NormalForm,   // (X-P)*n = 0
  SphereForm,   // (X-M)^2 = R
  Call,         // Word(arguments)
  Parameter,    // a = 2
};

struct Statement {
  StatementKind kind = StatementKind::Point;
  std::optional<std::string> name;  // the result's name when one was typed
  bool nameQuoted = false;          // written "..." (any name, no word reserved)
  Span nameSpan;
  Span whole;
  // Point, Parametric (base), NormalForm (P), SphereForm (M).
  VecExpr base;
  // Parametric: the directions with their parameter letters; NormalForm: the normal.
  std::vector<VecExpr> directions;
  std::vector<std::string> letters;
  // Coordinate: "(left)-(right)" with the coordinates as "{1}", "{2}", "{3}".
  std::string equation;
  // SphereForm: the radius text (from "R" or "r^2"); Parameter: the value text.
  std::string text;
  Span textSpan;
  // Call.
  std::string word;  // the construction word as the menus write it
  Span wordSpan;
  std::vector<Argument> arguments;
};

// Reads one input line. Throws InputError (a German message and the place).
Statement Parse(const std::string& line);

// The construction words in their written form ("Schnitt", "Lotfußpunkt", ...).
const std::vector<std::string>& ConstructionWords();
// The word as the menus write it, for a typed one in any case; empty if none.
std::string ConstructionWord(const std::string& typed);

// A name can be written as typed (else it is quoted "...").
bool IsPlainName(const std::string& name);
// The typed name problems of the grammar: a construction word or a coordinate.
std::string ReservedNameProblem(const std::string& name);

// Replaces "{1}", "{2}", "{3}" of an equation template by the texts.
std::string Substitute(const std::string& equation, const std::array<std::string, 3>& values);

}  // namespace geomira::input
