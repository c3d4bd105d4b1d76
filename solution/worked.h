#pragma once
// A worked solution ("Lösungsweg") as data: the core builds it once, and the
// window typesets it, the console prints it and the printer lays it out.
// Every formula comes in two spellings: plain text in school notation
// (Unicode √, ·, −, fractions with "/") and a LaTeX fragment restricted to
// the subset the window typesets: \frac{}{}, \sqrt{}, \cdot, \pmatrix-style
// column vectors written \begin{pmatrix}a\\b\\c\end{pmatrix}, ^{}, _{},
// \left( \right), \approx, \perp, \parallel, \quad, \text{}, and & as the
// alignment mark of an equation (one per line, before the relation).
#include <string>
#include <vector>

namespace geomira::solution {

struct Formula {
  std::string text;   // "2x₁ + x₂ + 2x₃ = 6" in school notation
  std::string latex;  // "2x_1+x_2+2x_3&=6"
};

struct Step {
  std::string caption;           // German sentence introducing the step
  std::vector<Formula> lines;    // aligned lines of one calculation
};

struct Result {
  std::string name;              // "S", "d", "α", "E" ...
  std::string exact;             // school notation; "≈ 3,637" when no exact form
  std::string latex;
  std::vector<double> value;     // one number, or x1, x2, x3 of a point
};

// A helper the view draws while the solution is shown (not a document object).
struct Helper {
  enum class Kind { Point, Segment, Line, Arc, Circle };
  Kind kind = Kind::Point;
  std::string label;
  // Math order (x1, x2, x3). Point: a. Segment: a to b. Line: a with
  // direction b. Arc: centre a, from direction b to direction c, radius r.
  // Circle: centre a, normal b, radius r.
  double a[3] = {0, 0, 0};
  double b[3] = {0, 0, 0};
  double c[3] = {0, 0, 0};
  double r = 0;
};

struct Worked {
  std::string title;             // "Schnitt von g und E"
  std::vector<Step> steps;
  std::vector<Result> results;
  std::string position;          // special position sentence, or empty
  std::vector<Helper> helpers;
  // Set instead of steps when no solution can be given (an object without a
  // value, a degenerate operand): a German sentence.
  std::string error;
};

// What is asked of one or two objects.
enum class Question { Intersect, Distance, Angle, Forms };

}  // namespace geomira::solution
