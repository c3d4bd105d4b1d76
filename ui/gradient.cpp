/*
 * Blends two colours channel by channel and fills a rectangle with the blend. Vertical and
 * horizontal gradients are painted as one-pixel strips. The diagonal ones fill a QImage pixel by
 * pixel and draw it once.
 */
#include "ui/gradient.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace geomira::ui {

QColor BlendColor(const QColor& a, const QColor& b, double t) {
  // t is not clamped: a t outside 0..1 extrapolates, and the clamp keeps each channel in 0..255.
  // Alpha is not carried over, so the result is opaque.
  auto channel = [t](int x, int y) {
    return std::clamp(static_cast<int>(std::lround((1 - t) * x + t * y)), 0, 255);
  };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

void PaintGradient(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b,
                   GradientDirection direction) {
  const int w = rect.width(), h = rect.height();
  if (w <= 0 || h <= 0) return;
  switch (direction) {
    case GradientDirection::Vertical:
      for (int y = 0; y < h; ++y)
        painter.fillRect(rect.x(), rect.y() + y, w, 1, BlendColor(a, b, double(y) / h));
      return;
    case GradientDirection::Horizontal:
      for (int x = 0; x < w; ++x)
        painter.fillRect(rect.x() + x, rect.y(), 1, h, BlendColor(a, b, double(x) / w));
      return;
    case GradientDirection::FromTopLeft:
    case GradientDirection::FromBottomRight: {
      QImage image(w, h, QImage::Format_RGB32);
      const bool topLeft = direction == GradientDirection::FromTopLeft;
      for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
          // The two fractions sum to 1 on the anti-diagonal, and min caps anything past it. For
          // FromTopLeft the centre pixel of the rect already has t = 1, so the far half is plain
          // b.
          double t = topLeft ? double(x) / w + double(y) / h : (1 - double(x) / w) + (1 - double(y) / h);
          line[x] = BlendColor(a, b, std::min(1.0, t)).rgb();
        }
      }
      painter.drawImage(rect.topLeft(), image);
      return;
    }
  }
}

}  // namespace geomira::ui
