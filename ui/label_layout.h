#pragma once
// Where the labels of the view go on the picture, shared by the drawn view and
// the vector export. Labels are upright boxes in pixels: object labels and axis
// names stand with their baseline's left end at their anchor; tick labels sit
// beside their axis (below a lying axis, right of a standing one) and give way
// to every label already placed instead of overlapping it. An axis seen end-on
// shows no tick labels.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace geomira::ui {

struct LabelRequest {
  QPointF anchor;        // pixels, x to the right, y downwards
  QSizeF ink;            // the text's box in pixels
  double baseline = 0;   // from the top of the box to the baseline
  int group = -1;        // tick labels: the index of their axis; -1 otherwise
  bool valid = true;     // false: behind the camera
};

// The box of every label that shows, in the order of the requests; labels
// outside the picture or giving way show none.
std::vector<std::optional<QRectF>> LayoutLabels(const std::vector<LabelRequest>& labels, QSizeF picture);

// The smallest size (em, in pixels) a label is drawn at, readable on a projector.
inline constexpr float kMinimumLabelPixels = 17.0f;
inline constexpr float kMinimumTickPixels = 14.0f;
inline constexpr float kMaximumLabelPixels = 72.0f;

}  // namespace geomira::ui
