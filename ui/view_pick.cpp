/*
 * Unprojects a view pixel into a world ray by inverting projection times view and mapping the
 * pixel at the near and far clip depths; the pick tolerance compares that ray with the one
 * `pixels` to its right.
 */
#include "ui/view_pick.h"

#include <QMatrix4x4>
#include <QVector3D>
#include <algorithm>

#include "ui/renderer.h"

namespace geomira::ui {
namespace {

QMatrix4x4 ToQ(const Matrix4& m) {
  QMatrix4x4 q;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) q(r, c) = m.At(r, c);
  return q;
}

Vector3 ToV(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

Ray PixelRay(const Camera& camera, int width, int height, QPointF pos) {
  // Clamped so an empty view divides by one, not zero.
  width = std::max(width, 1);
  height = std::max(height, 1);
  bool invertible = false;
  const QMatrix4x4 inverse = (ProjectionMatrix(camera, width, height) * ToQ(camera.ViewMatrix())).inverted(&invertible);
  if (!invertible) return {};
  // Pixel to clip coordinates, y flipped: in an 800×600 view, (0, 0) gives (-1, 1) and (400, 300)
  // gives (0, 0).
  const float x = float(2 * pos.x() / width - 1), y = float(1 - 2 * pos.y() / height);
  const QVector3D nearPoint = inverse.map(QVector3D(x, y, -1));
  const QVector3D farPoint = inverse.map(QVector3D(x, y, 1));
  return {ToV(nearPoint), ToV(farPoint - nearPoint)};
}

PickTolerance PixelTolerance(const Camera& camera, int width, int height, QPointF pos, float pixels) {
  const Ray a = PixelRay(camera, width, height, pos);
  const Ray b = PixelRay(camera, width, height, pos + QPointF(pixels, 0));
  PickTolerance tolerance;
  tolerance.base = Length(b.origin - a.origin);
  // Unit directions differ by about the angle between the two rays, which makes the tolerance grow
  // with distance; a zero-length direction leaves perDistance unset here.
  if (Length(a.direction) > 0 && Length(b.direction) > 0)
    tolerance.perDistance = Length(Normalized(b.direction) - Normalized(a.direction));
  return tolerance;
}

}  // namespace geomira::ui
