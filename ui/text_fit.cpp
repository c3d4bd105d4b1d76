#include "ui/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace geomira::ui {
namespace {

// Placed by coordinates: not inside a layout of its parent.
bool PlacedByHand(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  return parent && !(parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0);
}

// The size the widget's text needs; empty for widgets without a text of
// their own.
QSize Need(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) return {};
    return label->sizeHint();
  }
  const auto* button = qobject_cast<const QAbstractButton*>(w);
  if (!button || button->text().isEmpty()) return {};
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return button->sizeHint();
  if (qobject_cast<const QPushButton*>(w) || (qobject_cast<const QToolButton*>(w) && button->icon().isNull())) {
    // The text and the style's margins; the style's minimum width is no cut.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return {text.width() + 2 * margin, text.height() + 2};
  }
  return {};
}

std::vector<QWidget*> TextWidgets(QWidget* window) {
  std::vector<QWidget*> widgets;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !PlacedByHand(w) || !w->testAttribute(Qt::WA_Resized)) continue;
    if (!Need(w).isEmpty()) widgets.push_back(w);
  }
  return widgets;
}

// Widens `w` into the free room beside it among its siblings (to the right
// first, then to the left) as far as its text needs.
void Widen(QWidget* w, int need) {
  const QWidget* parent = w->parentWidget();
  QRect place = w->geometry();
  int left = 0;
  int right = parent->width();
  for (const QObject* object : parent->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(object);
    if (!sibling || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(parent)) continue;
    const QRect other = sibling->geometry();
    if (other.bottom() < place.top() || other.top() > place.bottom()) continue;  // not beside it
    if (other.left() > place.right()) right = std::min(right, other.left());
    else if (other.right() < place.left()) left = std::max(left, other.right() + 1);
    else return;  // overlapping by design (a caption on a panel): leave it
  }
  const int more = need - place.width();
  const int toRight = std::min(more, right - place.right() - 1);
  const int toLeft = std::min(more - std::max(toRight, 0), place.left() - left);
  place.setRight(place.right() + std::max(toRight, 0));
  place.setLeft(place.left() - std::max(toLeft, 0));
  w->setGeometry(place);
}

// A fixed width or height stays fixed, at the new value.
void KeepFixed(QWidget* w, int width, int height) {
  if (w->minimumWidth() == w->maximumWidth()) w->setFixedWidth(width);
  if (w->minimumHeight() == w->maximumHeight()) w->setFixedHeight(height);
}

void ScaleChildren(QWidget* parent, double fx, double fy) {
  for (QObject* object : parent->children()) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w || w->isWindow() || !PlacedByHand(w)) continue;
    const QRect g = w->geometry();
    const int x = int(std::lround(g.x() * fx));
    const int y = int(std::lround(g.y() * fy));
    const int width = int(std::ceil(g.width() * fx));
    const int height = int(std::ceil(g.height() * fy));
    KeepFixed(w, width, height);
    w->setGeometry(x, y, width, height);
    ScaleChildren(w, fx, fy);
  }
}

}  // namespace

void FitTexts(QWidget* window) {
  for (QWidget* w : TextWidgets(window)) {
    const QSize need = Need(w);
    if (need.width() > w->width()) Widen(w, need.width());
  }
  double fx = 1, fy = 1;
  for (QWidget* w : TextWidgets(window)) {
    const QSize need = Need(w);
    if (w->width() > 0) fx = std::max(fx, double(need.width()) / w->width());
    if (w->height() > 0) fy = std::max(fy, double(need.height()) / w->height());
  }
  // A placed container whose layout holds texts needs its layout's minimum
  // width (heights are the design's: a layout gives way in its spacing).
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->layout() || !PlacedByHand(w) || !w->testAttribute(Qt::WA_Resized) || w->width() <= 0)
      continue;
    fx = std::max(fx, double(w->layout()->minimumSize().width()) / w->width());
  }
  if (fx == 1 && fy == 1) return;
  ScaleChildren(window, fx, fy);
  const int width = int(std::ceil(window->width() * fx));
  const int height = int(std::ceil(window->height() * fy));
  KeepFixed(window, width, height);
  window->resize(width, height);
}

}  // namespace geomira::ui
