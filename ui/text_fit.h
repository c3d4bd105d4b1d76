#pragma once
// Windows laid out by coordinates keep their designed places, but their texts
// must not be cut at the font the program runs with (a desktop's default
// font is often wider than the one the design was drawn at, and scaling
// changes hinting). FitTexts widens a label, check box, radio or push button
// whose text needs more room into the free space beside it; when that is not
// enough, every child's place and size and the window's are scaled by one
// factor, so the design's proportions stay. At a font where everything fits,
// nothing moves.
class QWidget;

namespace geomira::ui {

// Call after the window's children are placed and their texts set (again
// after texts change); widgets placed by a layout are left to it.
void FitTexts(QWidget* window);

}  // namespace geomira::ui
