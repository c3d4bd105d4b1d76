/*
 * Turns mouse events in the 3D view into point drags. Press picks a point with the same ray and
 * tolerance as a click, and starts a PointDrag only for a free point. Move feeds the drag new
 * rays, and Release or Cancel ends it, in that order. While no button is held, Hover makes the
 * cursor and the status hint follow what lies under the mouse.
 */
#include "ui/point_dragger.h"

#include "ui/view_3d.h"
#include "ui/view_pick.h"

namespace geomira::ui {

PointDragger::PointDragger(Workspace& ws, View3D& view, QObject* parent) : QObject(parent), ws_(ws), view_(view) {}

PointDragger::~PointDragger() = default;

// Widget coordinates are logical pixels, so the ray is built in device pixels: the view's size and
// the position are both multiplied by its pixel ratio.
Ray PointDragger::RayAt(QPointF pos) const {
  const qreal ratio = view_.devicePixelRatioF();
  return PixelRay(ws_.scene().camera, int(view_.width() * ratio), int(view_.height() * ratio), pos * ratio);
}

TPunkt* PointDragger::PointAt(QPointF pos) const {
  const qreal ratio = view_.devicePixelRatioF();
  const int w = int(view_.width() * ratio), h = int(view_.height() * ratio);
  const Camera& camera = ws_.scene().camera;
  // The same reach as a click's selection.
  return PickPoint(ws_, PixelRay(camera, w, h, pos * ratio), PixelTolerance(camera, w, h, pos * ratio, float(4 * ratio)));
}

bool PointDragger::Press(QPointF pos) {
  // Any earlier drag is dropped, without Finish or Cancel, before the new press is tested.
  drag_.reset();
  TPunkt* point = PointAt(pos);
  if (!point || !IsFreePoint(ws_, *point)) return false;
  drag_ = std::make_unique<PointDrag>(ws_, *point, RayAt(pos));
  view_.setCursor(Qt::ClosedHandCursor);
  return true;
}

void PointDragger::Move(QPointF pos, bool alongAxis) {
  // A move that the drag rejects ends the drag as cancelled.
  if (drag_ && !drag_->Move(RayAt(pos), alongAxis)) Cancel();
}

bool PointDragger::Release() {
  if (!drag_) return false;
  const bool recorded = drag_->Finish();
  drag_.reset();
  // The mouse is still over the point it just moved, so the open hand comes back.
  view_.setCursor(Qt::OpenHandCursor);
  if (recorded) emit documentChanged();
  return recorded;
}

void PointDragger::Cancel() {
  if (!drag_) return;
  drag_->Cancel();
  drag_.reset();
  view_.unsetCursor();
}

void PointDragger::Hover(QPointF pos) {
  const TPunkt* point = PointAt(pos);
  const int now = !point ? 0 : IsFreePoint(ws_, *point) ? 1 : 2;
  // Only a change of state updates the cursor and the hint, so moving over the same kind of spot
  // emits nothing.
  if (now == hovering_) return;
  hovering_ = now;
  if (now == 1)
    view_.setCursor(Qt::OpenHandCursor);
  else
    view_.unsetCursor();
  emit hint(now == 0 ? QString() : QString::fromUtf8(now == 1 ? kDragPointHint : kFixedPointHint));
}

}  // namespace geomira::ui
