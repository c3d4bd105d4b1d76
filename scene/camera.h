#pragma once
// The camera model: it looks at a target node from an absolute position.
#include <functional>

#include "scene/node.h"

namespace geomira {

enum class CameraStyle { Perspective, Orthogonal };

class Camera {
 public:
  SceneNode* target = nullptr;   // looked at; the origin when none
  Vector3 position{0, 0, 10};    // absolute, scene order
  Vector3 up{0, 1, 0};           // absolute; kept unit length
  CameraStyle style = CameraStyle::Perspective;
  float sceneScale = 1;          // zoom factor
  float focalLength = 50;
  float depthOfView = 1000;
  std::function<void(Camera&, const ProgressEvent&)> onProgress;

  Vector3 TargetPosition() const;
  // Unit vector from the camera to its target.
  Vector3 ViewDirection() const;
  // Unit right vector of the picture (view direction x up).
  Vector3 RightVector() const;

  // Moves around the target: pitch about the picture's right axis, turn about
  // the camera's up axis; the distance to the target is kept. The pitch stops
  // just short of looking straight along up or down.
  void MoveAroundTarget(float pitchDegrees, float turnDegrees);
  // Rotates `node` as the user sees it: pitch about the picture's horizontal
  // axis, turn about its vertical axis, roll about the line of sight.
  void RotateObject(SceneNode& node, float pitchDegrees, float turnDegrees, float rollDegrees) const;
  // Turns the camera's up vector about the line of sight.
  void Roll(float degrees);

  // Absolute -> eye coordinates (OpenGL look-at).
  Matrix4 ViewMatrix() const;
};

}  // namespace geomira
