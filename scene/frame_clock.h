#pragma once
// The frame clock: one progress event per drawn frame. The GUI calls Advance
// from its timer; tests call it directly with chosen times.
#include <functional>
#include <vector>

#include "scene/camera.h"
#include "scene/node.h"

namespace geomira {

class FrameClock {
 public:
  using Listener = std::function<void(const ProgressEvent&)>;

  // Raises one frame: first the behaviours and progress handlers of every node
  // below `root` (depth first), then the camera's handler, then the clock's
  // own listeners. `root` and `camera` may be null.
  void Advance(double deltaSeconds, SceneNode* root, Camera* camera);

  int AddListener(Listener listener);
  void RemoveListener(int id);
  double CurrentTime() const { return time_; }

 private:
  double time_ = 0;
  int nextId_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
};

// One frame of a node's inertia: turn, roll, pitch by speed x seconds.
void ApplyInertia(SceneNode& node, double deltaSeconds);

}  // namespace geomira
