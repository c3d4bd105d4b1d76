/*
 * Paints a title picture into an image once, at construction, and shows it in a frameless,
 * always-on-top splash window above two centred lines of text. The picture is a gradient
 * background with a tilted square, three arrowed and labelled axes, a radially shaded disc and one
 * straight line, all sized from the image's smaller side. A progress bar fills the window's bottom
 * nine pixels, and setProgress repaints it at once.
 */
#include "ui/splash_screen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QRadialGradient>
#include <QScreen>

#include "ui/gradient.h"

namespace geomira::ui {

QImage MakeTitlePicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  PaintGradient(p, image.rect(), QColor(20, 30, 90), QColor(150, 190, 240), GradientDirection::FromTopLeft);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF o(width * 0.45, height * 0.6);
  // For the 421 by 372 picture, s is 372 * 0.32 = 119.04, and the origin lies at (189.45, 223.2).
  const double s = std::min(width, height) * 0.32;
  // The X1-X2 plane as a tilted square.
  QPolygonF plane({o + QPointF(-1.2 * s, 0.35 * s), o + QPointF(-0.2 * s, -0.35 * s),
                   o + QPointF(1.2 * s, -0.35 * s), o + QPointF(0.2 * s, 0.35 * s)});
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  p.setBrush(QColor(210, 210, 210, 90));
  p.drawPolygon(plane);
  // Each axis runs from 0.9 d behind the origin to d ahead of it. The arrowhead's tip lies 14
  // pixels beyond the end along the unit direction u, and its base is 12 pixels wide along the
  // unit normal n. The label sits 22 pixels beyond the end. d is never zero in the three calls, so
  // the divisions are defined.
  auto axis = [&](QPointF d, QColor c, const QString& name) {
    p.setPen(QPen(c, 3));
    p.drawLine(o - d * 0.9, o + d);
    p.setBrush(c);
    QPointF n(-d.y(), d.x());
    n /= std::hypot(n.x(), n.y());
    QPointF u = d / std::hypot(d.x(), d.y());
    p.drawPolygon(QPolygonF({o + d + u * 14, o + d + n * 6, o + d - n * 6}));
    QFont f("DejaVu Sans");
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(o + d + u * 22 + QPointF(-8, 6), name);
  };
  axis(QPointF(-0.55 * s, 0.45 * s), QColor(0, 127, 255), "x1");
  axis(QPointF(1.1 * s, 0), QColor(0, 220, 0), "x2");
  axis(QPointF(0, -1.1 * s), QColor(230, 0, 0), "x3");
  // The gradient's centre is offset from the disc's centre, so the bright stop falls off the
  // middle of the disc.
  QRadialGradient g(o + QPointF(0.45 * s, -0.75 * s), 0.45 * s);
  g.setColorAt(0, QColor(255, 255, 200));
  g.setColorAt(1, QColor(200, 120, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(o + QPointF(0.55 * s, -0.6 * s), 0.3 * s, 0.3 * s);
  p.setPen(QPen(QColor(255, 255, 0), 2.5));
  p.drawLine(o + QPointF(-1.3 * s, -0.9 * s), o + QPointF(1.3 * s, 0.2 * s));
  return image;
}

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(MakeTitlePicture(421, 372)),
      progressBar_(new QProgressBar(this)) {
  setObjectName("SplashScreen");
  setFixedSize(428, 435);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setGeometry(0, height() - 9, width(), 9);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TSplashScreen::setProgress(int value) {
  progressBar_->setValue(value);
  // repaint() paints synchronously, so each value shows even when no events are handled between
  // calls.
  progressBar_->repaint();
}

int TSplashScreen::progress() const { return progressBar_->value(); }

void TSplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 128));
  // (428 - 421) / 2 = 3 in integer division centres the picture. It spans y 4 to 376, above the
  // text rows at 380 and 402 and the bar at 426.
  p.drawImage((width() - picture_.width()) / 2, 4, picture_);
  QFont font("Monotype Corsiva");
  font.setStyleHint(QFont::Cursive);
  font.setPixelSize(21);
  font.setBold(true);
  font.setItalic(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 380, width(), 24), Qt::AlignCenter, "Willkommen bei Geomira");
  p.drawText(QRect(0, 402, width(), 24), Qt::AlignCenter, QString::fromUtf8("Die Lernumgebung für Raumgeometrie"));
}

}  // namespace geomira::ui
