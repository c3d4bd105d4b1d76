#pragma once
// Where the 3D view draws a place of the Objects group (math order), in
// widget pixels: for tests that point the mouse at an object.
#include <QMatrix4x4>
#include <QPointF>
#include <QVector4D>

#include "model/workspace.h"
#include "ui/renderer.h"
#include "ui/view_3d.h"

namespace geomira::ui {

inline QPointF ViewPixel(const Workspace& ws, const View3D& view, Vector3 math) {
  const Vector3 abs = ws.sync().Objects().LocalToAbsolute(MathToScene(math));
  QMatrix4x4 viewMatrix;
  const Matrix4 m = ws.scene().camera.ViewMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) viewMatrix(r, c) = m.At(r, c);
  const QVector4D clip =
      ProjectionMatrix(ws.scene().camera, view.width(), view.height()) * viewMatrix * QVector4D(abs.x, abs.y, abs.z, 1);
  const float x = clip.x() / clip.w(), y = clip.y() / clip.w();
  return {(x + 1) / 2 * view.width(), (1 - y) / 2 * view.height()};
}

}  // namespace geomira::ui
