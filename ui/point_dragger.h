#pragma once
// The view's side of dragging a free point: which point the mouse is over,
// the cursor and status hint for it, and the drag itself (construct/point_drag.h)
// from press to release. The view asks it first about every left press.
#include <QObject>
#include <QPointF>
#include <memory>

#include "construct/point_drag.h"
#include "model/workspace.h"

namespace geomira::ui {

class View3D;

class PointDragger : public QObject {
  Q_OBJECT
 public:
  PointDragger(Workspace& ws, View3D& view, QObject* parent = nullptr);
  ~PointDragger() override;

  // A left press at `pos` (widget pixels): true when it grabbed a free point.
  bool Press(QPointF pos);
  // The mouse moved with the left button held, past the click's slack.
  void Move(QPointF pos, bool alongAxis);
  // The left button came up: true when a drag moved the point (then it is
  // recorded, and the release is no click).
  bool Release();
  // Escape or a lost grab: the point goes back, nothing recorded.
  void Cancel();
  bool Grabbed() const { return drag_ != nullptr; }
  // The mouse hovers at `pos` without a button: cursor and hint follow.
  void Hover(QPointF pos);

 signals:
  // The drag ended and was recorded.
  void documentChanged();
  // The status bar's hint for what is under the mouse (empty: nothing to say).
  void hint(const QString& text);

 private:
  TPunkt* PointAt(QPointF pos) const;
  Ray RayAt(QPointF pos) const;

  Workspace& ws_;
  View3D& view_;
  std::unique_ptr<PointDrag> drag_;
  int hovering_ = 0;  // 0 nothing, 1 a free point, 2 a point that cannot move
};

}  // namespace geomira::ui
