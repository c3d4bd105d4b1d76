/*
 * Orbits, rolls and aims the camera, and rotates nodes as the viewer sees them. Every direction is
 * worked out fresh from the position and the target's current absolute position, so moving the
 * target changes the view without any update to the camera.
 */
#include "scene/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geomira {
namespace {

// RotateAbout takes its axis in the parent's frame, so an axis in absolute terms passes through
// the parent's inverse; a node without a parent is already in the absolute frame.
Vector3 ToParentFrame(const SceneNode& node, Vector3 v) {
  return node.Parent() ? node.Parent()->AbsoluteToLocalVector(v) : v;
}

}  // namespace

Vector3 Camera::TargetPosition() const { return target ? target->AbsolutePosition() : Vector3{}; }

Vector3 Camera::ViewDirection() const { return Normalized(TargetPosition() - position); }

Vector3 Camera::RightVector() const { return Normalized(Cross(ViewDirection(), up)); }

void Camera::MoveAroundTarget(float pitchDegrees, float turnDegrees) {
  Vector3 centre = TargetPosition();
  Vector3 toCamera = position - centre;
  float dist = Length(toCamera);
  // A camera sitting on its target has no direction to orbit from; the negated test also rejects
  // NaN.
  if (!(dist > 0)) return;
  Vector3 n = toCamera / dist;
  Vector3 u = Normalized(up);
  Vector3 axis = Cross(u, n);
  // Straight above or below the target, up x n vanishes, so up is crossed with x (or z, when up
  // lies along x) to get an axis that still works.
  if (Length(axis) < 1e-3f) axis = Cross(u, Length(Cross(u, {1, 0, 0})) > 1e-3f ? Vector3{1, 0, 0} : Vector3{0, 0, 1});
  // Angle between up and the target-to-camera vector: 0 = straight above.
  constexpr double kMargin = 0.025;
  double now = std::acos(std::clamp(double(Dot(u, n)), -1.0, 1.0));
  // The new angle from up is clamped to [0.025, pi - 0.025] rad. Example: an angle of 1.5 rad and
  // a pitch of +100 degrees (1.745 rad) gives 3.245 rad, which is cut to 3.117 rad.
  double pitched = std::clamp(now + pitchDegrees * std::numbers::pi / 180.0, kMargin, std::numbers::pi - kMargin);
  // Turning up about up x n by the angle from up swings it toward n, so this rebuilds the
  // direction from the angle alone.
  Vector3 dir = RotateAround(u, axis, static_cast<float>(pitched * 180.0 / std::numbers::pi));
  dir = RotateAround(dir, u, turnDegrees);
  position = centre + Normalized(dir) * dist;
}

void Camera::RotateObject(SceneNode& node, float pitchDegrees, float turnDegrees, float rollDegrees) const {
  Vector3 view = ViewDirection();
  Vector3 right = RightVector();
  Vector3 vertical = Normalized(Cross(right, view));
  node.RotateAbout(ToParentFrame(node, right), pitchDegrees);
  node.RotateAbout(ToParentFrame(node, vertical), turnDegrees);
  node.RotateAbout(ToParentFrame(node, view), rollDegrees);
}

void Camera::Roll(float degrees) { up = Normalized(RotateAround(up, ViewDirection(), degrees)); }

// The rows are the right vector, the true up and the backward axis. The last column projects the
// position onto them, which puts the eye at the origin looking down -z.
Matrix4 Camera::ViewMatrix() const {
  Vector3 f = ViewDirection();
  Vector3 s = Normalized(Cross(f, up));
  Vector3 u = Cross(s, f);
  Matrix4 m;
  for (int c = 0; c < 3; ++c) {
    m.At(0, c) = s[c];
    m.At(1, c) = u[c];
    m.At(2, c) = -f[c];
  }
  m.At(0, 3) = -Dot(s, position);
  m.At(1, 3) = -Dot(u, position);
  m.At(2, 3) = Dot(f, position);
  return m;
}

}  // namespace geomira
