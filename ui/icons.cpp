/*
 * Draws each tool icon with QPainter on a transparent 32 by 32 canvas in fixed coordinates, then
 * scales the finished pixmap to the requested size. Dot and PlaneShape are shared pieces: red dots
 * mark points, and a slanted quadrilateral with a translucent fill is used as the plane in several
 * icons. MakeToolIcon wraps the pixmap that MakeToolPixmap gives when called without a size.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace geomira::ui {

namespace {

// Draws a filled disc with no outline. It leaves the pen off and the brush set to `color`, so
// later drawing must set its own pen and brush.
void Dot(QPainter& p, QPointF c, QColor color, double r = 3) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(c, r, r);
}

// Corners (4,22), (14,8), (29,8) and (19,22) form a parallelogram leaning right. Its outline is
// the fill darkened by a factor of 1.6, and the fills passed in have alpha 200, so the plane is
// partly see-through.
void PlaneShape(QPainter& p, QColor fill) {
  QPolygonF quad({{4, 22}, {14, 8}, {29, 8}, {19, 22}});
  p.setPen(QPen(fill.darker(160), 1.5));
  p.setBrush(fill);
  p.drawPolygon(quad);
}

}  // namespace

QPixmap MakeToolPixmap(ToolIcon kind, int size) {
  // Always drawn at 32 by 32 whatever `size` is, because every coordinate below assumes that
  // canvas.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor red(200, 0, 0), blue(0, 70, 200), green(0, 140, 0), dark(40, 40, 40);
  switch (kind) {
    case ToolIcon::Point:
      p.setPen(QPen(dark, 1));
      p.drawLine(8, 16, 24, 16);
      p.drawLine(16, 8, 16, 24);
      Dot(p, {16, 16}, red, 4.5);
      break;
    case ToolIcon::Segment:
      p.setPen(QPen(blue, 3));
      p.drawLine(6, 24, 26, 8);
      Dot(p, {6, 24}, red);
      Dot(p, {26, 8}, red);
      break;
    case ToolIcon::Line:
      p.setPen(QPen(blue, 3));
      p.drawLine(2, 28, 30, 4);
      break;
    case ToolIcon::Plane:
      PlaneShape(p, QColor(120, 170, 230, 200));
      break;
    case ToolIcon::Circle:
      p.setPen(QPen(blue, 3));
      p.setBrush(Qt::NoBrush);
      // Radii 12 and 8 give a flattened ellipse rather than a round circle.
      p.drawEllipse(QPointF(16, 16), 12, 8);
      break;
    case ToolIcon::Sphere: {
      // The white centre sits up and left of the disc's centre (16,16) and fades to blue over
      // radius 16, which shades the disc like a ball.
      QRadialGradient g(QPointF(12, 11), 16);
      g.setColorAt(0, Qt::white);
      g.setColorAt(1, blue);
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawEllipse(QPointF(16, 16), 13, 13);
      break;
    }
    case ToolIcon::Normal:
      PlaneShape(p, QColor(150, 200, 150, 200));
      p.setPen(QPen(red, 2.5));
      p.drawLine(16, 16, 16, 2);
      Dot(p, {16, 3}, red);
      break;
    case ToolIcon::Intersect:
      p.setPen(QPen(blue, 3));
      p.drawLine(4, 26, 28, 6);
      p.setPen(QPen(green, 3));
      p.drawLine(4, 6, 28, 26);
      Dot(p, {16, 16}, red, 4);
      break;
    case ToolIcon::LineFromPoints:
      p.setPen(QPen(blue, 2.5));
      p.drawLine(2, 28, 30, 4);
      Dot(p, {9, 22}, red);
      Dot(p, {23, 10}, red);
      break;
    case ToolIcon::SegmentFromPoints:
      p.setPen(QPen(blue, 2.5));
      p.drawLine(7, 23, 25, 9);
      Dot(p, {7, 23}, red);
      Dot(p, {25, 9}, red);
      break;
    case ToolIcon::PlaneFromPoints:
      PlaneShape(p, QColor(230, 200, 120, 200));
      Dot(p, {10, 19}, red);
      Dot(p, {17, 11}, red);
      Dot(p, {23, 17}, red);
      break;
    case ToolIcon::PlaneFromPointAndLine:
      PlaneShape(p, QColor(230, 200, 120, 200));
      p.setPen(QPen(blue, 2.5));
      p.drawLine(8, 20, 26, 10);
      Dot(p, {13, 11}, red);
      break;
    case ToolIcon::Distance:
      p.setPen(QPen(dark, 2));
      p.drawLine(5, 16, 27, 16);
      p.drawLine(5, 10, 5, 22);
      p.drawLine(27, 10, 27, 22);
      p.drawLine(5, 16, 10, 12);
      p.drawLine(5, 16, 10, 20);
      p.drawLine(27, 16, 22, 12);
      p.drawLine(27, 16, 22, 20);
      break;
    case ToolIcon::Angle:
      p.setPen(QPen(dark, 2.5));
      p.drawLine(4, 27, 28, 27);
      p.drawLine(4, 27, 24, 6);
      p.setPen(QPen(red, 2));
      // Angles are in sixteenths of a degree, so this arc spans 0 to 48 degrees counter-clockwise.
      // Its rect is centred on (4,27), the corner where both arms meet, with radius 12. The
      // slanted arm rises at about 46 degrees, so the arc spans the angle between the arms.
      p.drawArc(QRectF(-8, 15, 24, 24), 0, 48 * 16);
      break;
    case ToolIcon::Locus: {
      QPainterPath path(QPointF(3, 24));
      path.cubicTo(10, 0, 20, 34, 29, 8);
      p.setPen(QPen(green, 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      Dot(p, {16, 17}, red);
      break;
    }
    case ToolIcon::HideLeftPanel:
    case ToolIcon::HideRightPanel: {
      const bool left = kind == ToolIcon::HideLeftPanel;
      p.setPen(QPen(dark, 1.5));
      // These two fills have the same values as kMoneyGreen and kGreen in gradient.h, written out
      // here.
      p.setBrush(QColor(192, 220, 192));
      p.drawRect(3, 5, 26, 22);
      p.setBrush(QColor(0, 128, 0));
      // The dark band sits on the side named by the icon: x 3 to 11 for the left panel, 21 to 29
      // for the right.
      p.drawRect(left ? 3 : 21, 5, 8, 22);
      p.setPen(QPen(dark, 2));
      // Left variant: vertex at x = 20 with arms back to 15, a chevron pointing right. Right
      // variant: vertex at 12 with arms to 17, a chevron pointing left.
      const int x = left ? 20 : 12, d = left ? -5 : 5;
      p.drawLine(x, 16, x + d, 11);
      p.drawLine(x, 16, x + d, 21);
      break;
    }
    case ToolIcon::Camera:
      p.setPen(QPen(dark, 1.5));
      p.setBrush(QColor(90, 90, 90));
      p.drawRoundedRect(QRectF(3, 10, 20, 14), 2, 2);
      p.drawPolygon(QPolygonF({{23, 14}, {30, 10}, {30, 24}, {23, 20}}));
      p.setBrush(QColor(160, 200, 255));
      p.drawEllipse(QPointF(13, 17), 4, 4);
      break;
  }
  p.end();
  // Scaling happens only when another size is asked for; the square source keeps the result size
  // by size, so a request for 24 shrinks everything by 0.75.
  return size == 32 ? pixmap : pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon MakeToolIcon(ToolIcon kind) { return QIcon(MakeToolPixmap(kind)); }

}  // namespace geomira::ui
