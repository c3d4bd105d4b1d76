#pragma once
// Two-colour blends that paint the backgrounds and title boxes of the windows.
#include <QColor>
#include <QRect>

class QPainter;

namespace geomira::ui {

enum class GradientDirection { Vertical, Horizontal, FromTopLeft, FromBottomRight };

// (1 - t)·a + t·b channel by channel, each channel rounded to a whole number.
QColor BlendColor(const QColor& a, const QColor& b, double t);

// Fills `rect` with the blend from `a` to `b`: row by row (vertical), column by
// column (horizontal) or along a diagonal starting in the named corner.
void PaintGradient(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b,
                   GradientDirection direction);

// The colours used throughout the windows.
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kGreen{0, 128, 0};

}  // namespace geomira::ui
