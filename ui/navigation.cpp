/*
 * Turns mouse, wheel, key and button input into changes of the workspace scene's camera, the
 * target cube, the dummy cube that carries the coordinate system, and Scale and Step in the shared
 * settings. Orbiting and dollying call FaceLabels afterwards, and orbiting and panning rebuild the
 * tick marks. The rotation buttons only set inertia speeds on the dummy cube, which RotationSpeed
 * reads back. The two hooks to the main window are optional, and each call checks them first. The
 * camera fields convert between text and positions in the dummy cube's local frame.
 */
#include "ui/navigation.h"

#include <cmath>

namespace geomira::ui {

namespace {
// Gives one slot in 0..5 for each button: X1 "+" is 0, X1 "-" is 1, and X3 "-" is 5.
int ButtonIndex(RotationAxis axis, bool positive) { return static_cast<int>(axis) * 2 + (positive ? 0 : 1); }
}  // namespace

Navigator::Navigator(Workspace& ws, FixedScene& fixed, TSetting& settings)
    : ws_(ws), fixed_(fixed), settings_(settings) {}

// h moves along the picture's right vector and v along its up vector. u is recomputed as r × f, so
// it is perpendicular to the view even when camera.up is not.
void Navigator::Pan(float h, float v) {
  Camera& camera = ws_.scene().camera;
  const Vector3 f = Normalized(camera.TargetPosition() - camera.position);
  const Vector3 r = Normalized(Cross(f, camera.up));
  const Vector3 u = Cross(r, f);
  const Vector3 move = r * h + u * v;
  // A move with any non-finite component leaves both the camera and the target where they are.
  if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) return;
  fixed_.targetCube->SetPosition(fixed_.targetCube->GetPosition() + move);
  camera.position = camera.position + move;
}

void Navigator::FaceLabels() {
  const Camera& camera = ws_.scene().camera;
  const Vector3 toCamera = camera.position - camera.TargetPosition();
  // The vector from the target to the camera is put into the dummy cube's local frame before the
  // labels are turned.
  ws_.sync().FaceLabels(fixed_.dummyCube->AbsoluteToLocalVector(toCamera));
}

void Navigator::MousePress(int x, int y) {
  lastX = x;
  lastY = y;
}

void Navigator::MouseMove(int x, int y, bool left, bool right, bool middle, bool shift) {
  // The deltas are last minus current, so dragging right gives a negative dx and dragging down a
  // negative dy.
  const int dx = lastX - x, dy = lastY - y;
  lastX = x;
  lastY = y;
  const float ms = static_cast<float>(settings_.MouseSensitivity);
  Camera& camera = ws_.scene().camera;
  // Both buttons dolly by scaling the position about the origin. With sensitivity 5, dragging 10
  // px down gives dy = -10 and a factor of 1 + 10/50 = 1.2, so the camera moves away.
  if (left && right) {
    camera.position = camera.position * (1 - dy / (ms * 10));
    FaceLabels();
  } else if (left && shift) {
    // Shift with the left button turns the coordinate system (the dummy cube) instead of orbiting
    // the camera, by 0.01·ms per pixel on each axis.
    camera.RotateObject(*fixed_.dummyCube, dy * 0.1f * ms * 0.1f, dx * 0.1f * ms * 0.1f, 0);
  } else if (left) {
    // With sensitivity 5, a 10 px drag orbits 10·0.1·5 = 5 degrees.
    camera.MoveAroundTarget(OrbitDegrees(dy, settings_.MouseSensitivity), OrbitDegrees(dx, settings_.MouseSensitivity));
    RebuildTicks(fixed_, camera, settings_.Step, settings_.Scale);
    FaceLabels();
  }
  // The middle button is checked separately, so it can pan together with any of the cases above.
  // With sensitivity 5, 100 px gives 1 unit, and the scene follows the mouse.
  if (middle) {
    Pan(ms * 0.002f * dx, -ms * 0.002f * dy);
    RebuildTicks(fixed_, camera, settings_.Step, settings_.Scale);
  }
}

void Navigator::Wheel(int delta, bool shift) {
  Camera& camera = ws_.scene().camera;
  // Shift with the wheel doubles or halves Scale once per event, whatever the size of delta, and
  // Step stays its reciprocal: a Scale of 1 becomes 2 with Step 0.5.
  if (shift) {
    if (delta == 0) return;
    settings_.Scale = delta > 0 ? settings_.Scale * 2 : settings_.Scale / 2;
    settings_.Step = 1 / settings_.Scale;
    if (applySettings) applySettings();
    return;
  }
  // One notch (120) moves a perspective camera to 0.88 of its distance, or multiplies an
  // orthogonal sceneScale by 1.12.
  if (camera.style == CameraStyle::Perspective) {
    camera.position = camera.position * WheelDistanceFactor(delta);
  } else {
    camera.sceneScale *= 1 + delta / 1000.0f;
  }
  FaceLabels();
}

void Navigator::ArrowKeys(bool left, bool right, bool up, bool down, double dt) {
  // The speed is 5 units a second, so a 0.02 s frame pans 0.1. Opposite keys cancel each other.
  const float d = static_cast<float>(5 * dt);
  if (left) Pan(-d, 0);
  if (right) Pan(d, 0);
  if (up) Pan(0, d);
  if (down) Pan(0, -d);
}

void Navigator::RotationPressed(RotationAxis axis, bool positive) {
  Inertia& inertia = fixed_.dummyCube->inertia;
  // Positive speed is 100 and negative speed is -100; X1 drives roll, X2 pitch and X3 turn.
  const float speed = positive ? 0.1f * 1000 : -0.1f * 1000;
  switch (axis) {
    case RotationAxis::X1: inertia.rollSpeed = speed; break;
    case RotationAxis::X2: inertia.pitchSpeed = speed; break;
    case RotationAxis::X3: inertia.turnSpeed = speed; break;
  }
}

void Navigator::RotationReleased(RotationAxis axis, bool positive, std::int64_t nowMs) {
  auto& last = lastRelease_[static_cast<std::size_t>(ButtonIndex(axis, positive))];
  // A release within 200 ms of the same button's previous release counts as a double click. Every
  // slot starts at 0, so the first release never counts as one.
  const bool doubleClick = nowMs - last < 200;
  last = nowMs;
  if (doubleClick) return;  // keeps turning until a button of the axis is clicked again
  Inertia& inertia = fixed_.dummyCube->inertia;
  switch (axis) {
    case RotationAxis::X1: inertia.rollSpeed = 0; break;
    case RotationAxis::X2: inertia.pitchSpeed = 0; break;
    case RotationAxis::X3: inertia.turnSpeed = 0; break;
  }
}

float Navigator::RotationSpeed(RotationAxis axis) const {
  const Inertia& inertia = fixed_.dummyCube->inertia;
  switch (axis) {
    case RotationAxis::X1: return inertia.rollSpeed;
    case RotationAxis::X2: return inertia.pitchSpeed;
    case RotationAxis::X3: return inertia.turnSpeed;
  }
  return 0;
}

void Navigator::FrameRoll() {
  // While a roll button is held, each frame rolls the camera 0.4 in the chosen direction.
  if (rollDirection != 0) ws_.scene().camera.Roll(0.1f * 4 * static_cast<float>(rollDirection));
}

std::array<std::string, 3> Navigator::PositionTexts() const {
  const Vector3 p = fixed_.dummyCube->AbsoluteToLocal(ws_.scene().camera.position);
  // The fields map X1 to local z, X2 to local x and X3 to local y; SetPositionFromTexts uses the
  // same mapping in reverse.
  return {GeneralText(p.z, 2), GeneralText(p.x, 2), GeneralText(p.y, 2)};
}

std::string Navigator::ZoomText() const { return GeneralText(ws_.scene().camera.sceneScale, 3); }

bool Navigator::SetPositionFromTexts(const std::string& x1, const std::string& x2, const std::string& x3) {
  double a = 0, b = 0, c = 0;
  if (!ParseDecimal(x1, a) || !ParseDecimal(x2, b) || !ParseDecimal(x3, c)) return false;
  const Vector3 local{static_cast<float>(b), static_cast<float>(c), static_cast<float>(a)};
  ws_.scene().camera.position = fixed_.dummyCube->LocalToAbsolute(local);
  return true;
}

std::string Navigator::SetZoomFromText(const std::string& text) {
  double v = 0;
  // Unreadable text returns an empty string and leaves the camera unchanged.
  if (!ParseDecimal(text, v)) return {};
  std::string shown = text;
  // The user's own text is kept unless the value was clamped, in which case the field shows "0" or
  // "100".
  if (v < 0) {
    v = 0;
    shown = "0";
  } else if (v > 100) {
    v = 100;
    shown = "100";
  }
  ws_.scene().camera.sceneScale = static_cast<float>(v);
  return shown;
}

void Navigator::ZoomStep(float delta) { ws_.scene().camera.sceneScale += delta; }

std::string Navigator::ToggleProjection() {
  Camera& camera = ws_.scene().camera;
  if (camera.style == CameraStyle::Perspective) {
    camera.style = CameraStyle::Orthogonal;
    // The factor of 10 means that toggling twice restores sceneScale. StandardView's 1.1 against
    // 0.11 and LookAlong's 1.5 against 0.15 follow the same ratio.
    camera.sceneScale /= 10;
  } else {
    camera.style = CameraStyle::Perspective;
    camera.sceneScale *= 10;
  }
  return ProjectionCaption();
}

std::string Navigator::ProjectionCaption() const {
  return ws_.scene().camera.style == CameraStyle::Perspective ? "perspektivisch" : "orthogonal";
}

void Navigator::StandardView() {
  Camera& camera = ws_.scene().camera;
  camera.position = {0, 0, 10};
  camera.up = {0, 1, 0};
  camera.sceneScale = camera.style == CameraStyle::Perspective ? 1.1f : 0.11f;
  fixed_.targetCube->SetPosition({0, 0, 0});
  Orient(*fixed_.dummyCube, kStartDirection, kStartUp);
  // Writing the ratio 1 : 1 into the scale fields sets Scale and Step to 1.
  settings_.Scale = 1;
  settings_.Step = 1;
  if (compensateSizes) compensateSizes(1);
}

void Navigator::LookAlong(int axis) {
  // Axis 0 looks along +z, axis 1 along -x, and axis 2 along +y with z as up; any other axis does
  // nothing.
  static const Vector3 directions[3] = {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}};
  static const Vector3 ups[3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}};
  if (axis < 0 || axis > 2) return;
  Camera& camera = ws_.scene().camera;
  camera.position = {0, 0, 10};
  camera.sceneScale = camera.style == CameraStyle::Perspective ? 1.5f : 0.15f;
  fixed_.targetCube->SetPosition({0, 0, 0});
  Orient(*fixed_.dummyCube, directions[axis], ups[axis]);
  settings_.Scale = 1;
  settings_.Step = 1;
  if (compensateSizes) compensateSizes(1);
}

}  // namespace geomira::ui
