#pragma once
// One scene: the node tree, the camera that views it and the frame clock.
#include "scene/camera.h"
#include "scene/frame_clock.h"
#include "scene/node.h"

namespace geomira {

struct Scene {
  SceneNode root{NodeKind::Group, "Scene"};
  Camera camera;
  FrameClock clock;

  void Advance(double deltaSeconds) { clock.Advance(deltaSeconds, &root, &camera); }
};

}  // namespace geomira
