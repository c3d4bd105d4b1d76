#pragma once
// Moving the camera and the coordinate system: mouse, wheel, arrow keys,
// rotation buttons with inertia, camera fields, standard and axis views.
// Free of Qt so the constants can be tested directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "io/settings.h"
#include "model/workspace.h"
#include "ui/fixed_scene.h"

namespace geomira::ui {

enum class RotationAxis { X1 = 0, X2 = 1, X3 = 2 };

class Navigator {
 public:
  Navigator(Workspace& ws, FixedScene& fixed, TSetting& settings);

  // Hooks into the main window.
  std::function<void()> applySettings;            // ApplySettings
  std::function<void(float k)> compensateSizes;   // CompensateSizes(k), object and view part

  // Move camera and target together along the picture's right and up vectors.
  void Pan(float h, float v);
  // Turn every point's label towards the viewer.
  void FaceLabels();

  // Mouse in the view, positions in pixels.
  void MousePress(int x, int y);
  void MouseMove(int x, int y, bool left, bool right, bool middle, bool shift);
  // A wheel turn of `delta` (120 a notch).
  void Wheel(int delta, bool shift);
  // Held arrow keys for a frame of `dt` seconds.
  void ArrowKeys(bool left, bool right, bool up, bool down, double dt);

  // Rotation buttons: `positive` is the "+" button of the axis. Times in ms.
  void RotationPressed(RotationAxis axis, bool positive);
  void RotationReleased(RotationAxis axis, bool positive, std::int64_t nowMs);
  float RotationSpeed(RotationAxis axis) const;

  // The camera picture: +1 (left button), -1 (right button) or 0.
  int rollDirection = 0;
  // Per frame: the camera picture's roll.
  void FrameRoll();

  // Camera fields: the camera position in the frame of the coordinate system,
  // as X1, X2, X3, and the zoom.
  std::array<std::string, 3> PositionTexts() const;
  std::string ZoomText() const;
  // A position field was edited: false when the texts are not numbers.
  bool SetPositionFromTexts(const std::string& x1, const std::string& x2, const std::string& x3);
  // The zoom field was edited; returns the text the field should show (the
  // value clamped to 0..100), or nullopt-like empty for unreadable text.
  std::string SetZoomFromText(const std::string& text);
  void ZoomStep(float delta);  // the "+" and "-" buttons
  // "Darstellungsart": returns the caption beside the button.
  std::string ToggleProjection();
  std::string ProjectionCaption() const;

  void StandardView();
  // "In X1-Richtung schauen" ... (axis 0, 1, 2).
  void LookAlong(int axis);

  int lastX = 0, lastY = 0;

 private:
  Workspace& ws_;
  FixedScene& fixed_;
  TSetting& settings_;
  std::array<std::int64_t, 6> lastRelease_{};  // per button
};

// Degrees of orbit for a drag of `pixels` with the mouse sensitivity.
inline float OrbitDegrees(int pixels, int sensitivity) { return pixels * 0.1f * sensitivity; }
// The factor of one wheel turn on the camera distance (perspective).
inline float WheelDistanceFactor(int delta) { return 1 - delta / 1000.0f; }

}  // namespace geomira::ui
