/*
 * Places label boxes in two passes: first every label without an axis group at its anchor, then
 * the tick labels, each pushed off its axis along the normal and dropped if its slightly enlarged
 * box overlaps any box already taken. Each group's axis direction comes from the anchors of its
 * first and last valid labels. Because tick labels are placed last, they always give way to object
 * labels and axis names.
 */
#include "ui/label_layout.h"

#include <QHash>
#include <cmath>

namespace geomira::ui {

std::vector<std::optional<QRectF>> LayoutLabels(const std::vector<LabelRequest>& labels, QSizeF picture) {
  std::vector<std::optional<QRectF>> boxes(labels.size());
  // The screen direction of each axis, from its first to its last label; an
  // axis shorter than a few pixels is seen end-on.
  QHash<int, std::pair<std::size_t, std::size_t>> range;
  // range keeps the index of each group's first valid label and, updated on every later one, its
  // last.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].group < 0 || !labels[i].valid) continue;
    auto r = range.find(labels[i].group);
    if (r == range.end()) {
      range.insert(labels[i].group, {i, i});
    } else {
      r->second = i;
    }
  }
  QHash<int, QPointF> direction;
  for (auto r = range.begin(); r != range.end(); ++r) {
    const QPointF d = labels[r->second].anchor - labels[r->first].anchor;
    const double length = std::hypot(d.x(), d.y());
    // Under 24 pixels the direction is null, and that axis shows no tick labels.
    direction.insert(r.key(), length < 24 ? QPointF() : d / length);
  }

  const QRectF view(QPointF(0, 0), picture);
  std::vector<QRectF> taken;
  auto place = [&](std::size_t i) {
    const LabelRequest& l = labels[i];
    if (!l.valid) return;
    QRectF box;
    if (l.group >= 0) {
      const QPointF axis = direction.value(l.group);
      if (axis.isNull()) return;
      // The normal is flipped to point down for a lying axis and right for a standing one, since y
      // grows downwards.
      QPointF n(-axis.y(), axis.x());
      const bool lying = std::abs(axis.x()) >= std::abs(axis.y());
      if ((lying && n.y() < 0) || (!lying && n.x() < 0)) n = -n;
      // Distance from the anchor to the box centre: half the box's extent along the normal plus a
      // 3-pixel gap; a 20×10 box beside a horizontal axis, n=(0,1), gets 5+3=8.
      const double reach = std::abs(n.x()) * l.ink.width() / 2 + std::abs(n.y()) * l.ink.height() / 2 + 3;
      const QPointF centre = l.anchor + n * reach;
      box = QRectF(centre - QPointF(l.ink.width() / 2, l.ink.height() / 2), l.ink);
    } else {
      box = QRectF(l.anchor - QPointF(0, l.baseline), l.ink);
    }
    // Boxes entirely outside the picture are dropped.
    if (!box.intersects(view)) return;
    // Only tick labels give way; the others are placed even when they overlap, but still count as
    // taken.
    if (l.group >= 0) {
      const QRectF guard = box.adjusted(-1, -1, 1, 1);
      for (const QRectF& t : taken)
        if (guard.intersects(t)) return;
    }
    taken.push_back(box);
    boxes[i] = box;
  };
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].group < 0) place(i);
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].group >= 0) place(i);
  return boxes;
}

}  // namespace geomira::ui
