#pragma once
// A small typesetter for the formulas of a worked solution: the LaTeX subset
// of solution/worked.h laid out as boxes (glyph runs and strokes around a
// baseline), the way a school book sets them. No Qt here: the font is asked
// through `FontMetrics`, so the screen, the printer and the tests share the
// same layout, and a painter only draws the finished items.
#include <string>
#include <vector>

#include "solution/worked.h"

namespace geomira::ui::formula {

// What the layout needs to know of the font; sizes in layout units (pixels).
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double Width(const std::string& utf8, double size, bool italic, bool bold) const = 0;
  virtual double Ascent(double size) const = 0;
  virtual double Descent(double size) const = 0;
};

// A run of text with its baseline at (x, y); y grows downwards.
struct Glyph {
  double x = 0, y = 0;
  double size = 0;
  bool italic = false;
  bool bold = false;
  std::string text;
};

// A stroked open polyline (fraction bar, root sign, bracket, arrow).
struct Stroke {
  std::vector<double> points;  // x0, y0, x1, y1, ...
  double width = 1;
};

// A laid-out piece: its origin is the left end of its baseline; it reaches
// `ascent` above and `descent` below the baseline.
struct Box {
  double width = 0, ascent = 0, descent = 0;
  std::vector<Glyph> glyphs;
  std::vector<Stroke> strokes;

  double Height() const { return ascent + descent; }
  // Copies `other` into this box with its origin at (dx, dy); the extent is
  // not changed.
  void Put(const Box& other, double dx, double dy);
};

// One formula at the base size.
Box Layout(const std::string& latex, double size, const FontMetrics& metrics);

// Lines of one calculation, aligned at their first "&" (a line without one
// is set right-aligned to the mark, as LaTeX's align does; when no line has
// a mark they are all left-aligned). `lineGap` lies between the lines.
struct Aligned {
  Box box;
  std::vector<double> baselines;  // of each line, from the top of the box
  double markX = 0;               // where the marks line up
};
Aligned LayoutAligned(const std::vector<std::string>& lines, double size, double lineGap, const FontMetrics& metrics);

// A plain paragraph broken into lines no wider than `width` at the spaces.
Box LayoutParagraph(const std::string& text, double size, bool bold, double width, const FontMetrics& metrics);

// A whole worked solution as a page of `width`: title, each step's caption
// and aligned lines, the sentence of a special position and the results.
// Its origin is the top left corner (ascent 0).
Box LayoutWorked(const solution::Worked& worked, double size, double width, const FontMetrics& metrics);

}  // namespace geomira::ui::formula
