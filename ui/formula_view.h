#pragma once
// The Qt side of the formula typesetter: font metrics from QFontMetricsF,
// painting the laid-out boxes with QPainter, and a widget that shows a whole
// worked solution at its width.
#include <QColor>
#include <QFont>
#include <QWidget>
#include <map>
#include <tuple>

#include "solution/worked.h"
#include "ui/formula_layout.h"

class QPainter;

namespace geomira::ui {

// Metrics of one font family at pixel sizes (rounded to whole pixels, which
// is what QFont holds); printing scales the painter instead of the font.
class QtFontMetrics : public formula::FontMetrics {
 public:
  explicit QtFontMetrics(QString family = {});
  double Width(const std::string& utf8, double size, bool italic, bool bold) const override;
  double Ascent(double size) const override;
  double Descent(double size) const override;
  QFont Font(double size, bool italic, bool bold) const;

 private:
  QString family_;
  mutable std::map<std::tuple<int, bool, bool>, QFont> fonts_;
};

// Draws the glyphs and strokes of `box` with its origin at `origin`.
void PaintBox(QPainter& painter, const formula::Box& box, QPointF origin, const QtFontMetrics& metrics,
              const QColor& colour);

class WorkedView : public QWidget {
  Q_OBJECT
 public:
  explicit WorkedView(QWidget* parent = nullptr);

  void SetWorked(const solution::Worked& worked);
  const solution::Worked& worked() const { return worked_; }
  // The laid-out page at the current width (for tests and printing).
  const formula::Box& page() const { return page_; }
  const QtFontMetrics& metrics() const { return metrics_; }
  double baseSize() const { return size_; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();

  solution::Worked worked_;
  QtFontMetrics metrics_;
  formula::Box page_;
  double size_ = 16;
  int laidOutWidth_ = -1;
};

}  // namespace geomira::ui
