/*
 * Connects the Qt-free typesetter to Qt. QtFontMetrics answers the layout's width, ascent and
 * descent questions from cached QFonts. PaintBox draws a finished Box, and WorkedView keeps one
 * laid-out page of a worked solution. The view lays out again only when its width changes:
 * laidOutWidth_ guards this, and SetWorked resets it to -1. heightForWidth answers other widths
 * with a throwaway layout, so the kept page stays the one that is painted. Sizes, hints and
 * painting all add kMargin on every side of the page.
 */
#include "ui/formula_view.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace geomira::ui {

namespace {

// Blank pixels on each side of the page; layouts are given the widget width minus twice this.
constexpr int kMargin = 8;

}  // namespace

QtFontMetrics::QtFontMetrics(QString family) : family_(std::move(family)) {
  // A serif face reads like a book; fall back to the system's default.
  if (family_.isEmpty()) {
    const QStringList families = QFontDatabase::families();
    // The first of these families that the font database knows wins; if none is found, family_
    // stays empty and Font leaves Qt's default family in place.
    for (const char* wanted : {"DejaVu Serif", "Liberation Serif", "Noto Serif", "Times New Roman"})
      if (families.contains(wanted)) {
        family_ = wanted;
        break;
      }
  }
}

QFont QtFontMetrics::Font(double size, bool italic, bool bold) const {
  // Rounded to whole pixels and never below 4, so sizes 15.6 and 16.4 both map to key 16 and share
  // one cached font.
  const int px = std::max(4, int(std::lround(size)));
  const auto key = std::make_tuple(px, italic, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  QFont f;
  if (!family_.isEmpty()) f.setFamily(family_);
  f.setPixelSize(px);
  f.setItalic(italic);
  f.setBold(bold);
  f.setKerning(true);
  // fonts_ is mutable so const metric queries can fill it; entries are never removed.
  fonts_.emplace(key, f);
  return f;
}

double QtFontMetrics::Width(const std::string& utf8, double size, bool italic, bool bold) const {
  const QFontMetricsF fm(Font(size, italic, bold));
  double w = fm.horizontalAdvance(QString::fromStdString(utf8));
  // An italic letter leans past its advance; a little room keeps it off the
  // next sign.
  if (italic) w += 0.06 * size;
  return w;
}

// Both use the upright regular face whatever the glyph's style; the ascent is scaled, so a
// reported ascent of 20 gives 16.4.
double QtFontMetrics::Ascent(double size) const { return QFontMetricsF(Font(size, false, false)).ascent() * 0.82; }
double QtFontMetrics::Descent(double size) const { return QFontMetricsF(Font(size, false, false)).descent(); }

void PaintBox(QPainter& painter, const formula::Box& box, QPointF origin, const QtFontMetrics& metrics,
              const QColor& colour) {
  // save and restore keep the caller's pen, font and render hints unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(colour);
  for (const formula::Glyph& g : box.glyphs) {
    painter.setFont(metrics.Font(g.size, g.italic, g.bold));
    // A glyph's (x, y) is its baseline start, which is the point drawText expects.
    painter.drawText(QPointF(origin.x() + g.x, origin.y() + g.y), QString::fromStdString(g.text));
  }
  for (const formula::Stroke& s : box.strokes) {
    // A polyline needs at least two points (four numbers); the loop condition below also ignores a
    // trailing odd number.
    if (s.points.size() < 4) continue;
    QPen pen(colour, s.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    QPainterPath path(QPointF(origin.x() + s.points[0], origin.y() + s.points[1]));
    for (std::size_t i = 2; i + 1 < s.points.size(); i += 2)
      path.lineTo(origin.x() + s.points[i], origin.y() + s.points[i + 1]);
    painter.drawPath(path);
    painter.setPen(colour);
  }
  painter.restore();
}

WorkedView::WorkedView(QWidget* parent) : QWidget(parent) {
  setObjectName("WorkedView");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Lets layouts ask heightForWidth, so the view gets the height its page needs at the width
  // offered.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void WorkedView::SetWorked(const solution::Worked& worked) {
  worked_ = worked;
  // -1 matches no real width (Relayout uses at least 120), so the next Relayout always lays out.
  laidOutWidth_ = -1;
  Relayout();
  updateGeometry();
  update();
}

void WorkedView::Relayout() {
  // Never narrower than 120: a widget 50 wide is laid out as 120, giving the page 104 after the
  // margins.
  const int w = std::max(120, width());
  if (w == laidOutWidth_) return;
  laidOutWidth_ = w;
  page_ = formula::LayoutWorked(worked_, size_, w - 2 * kMargin, metrics_);
}

int WorkedView::heightForWidth(int width) const {
  // Reuses the kept page only when asked about exactly the width it was laid out for; for example,
  // width 400 means a page 384 wide.
  if (width == laidOutWidth_) return int(std::ceil(page_.Height())) + 2 * kMargin;
  const formula::Box page = formula::LayoutWorked(worked_, size_, std::max(120, width) - 2 * kMargin, metrics_);
  return int(std::ceil(page.Height())) + 2 * kMargin;
}

QSize WorkedView::sizeHint() const {
  return QSize(int(std::ceil(page_.width)) + 2 * kMargin, int(std::ceil(page_.Height())) + 2 * kMargin);
}

void WorkedView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Heights are compared after rounding up; only a changed height calls updateGeometry, so the
  // parent layout asks heightForWidth again.
  const int before = int(std::ceil(page_.Height()));
  Relayout();
  if (int(std::ceil(page_.Height())) != before) updateGeometry();
}

void WorkedView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The page's origin is its top left corner, so placing it at (kMargin, kMargin) leaves the
  // margin above and to the left.
  PaintBox(painter, page_, QPointF(kMargin, kMargin), metrics_, Qt::black);
}

}  // namespace geomira::ui
