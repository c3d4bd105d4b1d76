/*
 * Advances per-frame animation. Advance adds to the time, applies inertia and handlers down the
 * node tree, then calls the camera handler and the listeners, all with the same event. Listener
 * ids come from a counter that starts at 1 and only grows.
 */
#include "scene/frame_clock.h"

#include <algorithm>

namespace geomira {
namespace {

void ProgressNode(SceneNode& node, const ProgressEvent& event) {
  if (node.hasInertia) ApplyInertia(node, event.deltaTime);
  if (node.onProgress) {
    // A copy, so a handler may replace itself.
    auto handler = node.onProgress;
    handler(node, event);
  }
  // Re-read the count: handlers may rebuild children (tick labels).
  for (int i = 0; i < node.ChildCount(); ++i) ProgressNode(node.Child(i), event);
}

}  // namespace

void ApplyInertia(SceneNode& node, double deltaSeconds) {
  // Each step turns the frame the next step uses, so turn, roll and pitch in another order gives a
  // different pose.
  node.Turn(static_cast<float>(node.inertia.turnSpeed * deltaSeconds));
  node.Roll(static_cast<float>(node.inertia.rollSpeed * deltaSeconds));
  node.Pitch(static_cast<float>(node.inertia.pitchSpeed * deltaSeconds));
}

void FrameClock::Advance(double deltaSeconds, SceneNode* root, Camera* camera) {
  time_ += deltaSeconds;
  ProgressEvent event{deltaSeconds, time_};
  if (root) ProgressNode(*root, event);
  if (camera && camera->onProgress) {
    auto handler = camera->onProgress;
    handler(*camera, event);
  }
  // The loop runs on a copy, so a listener may add or remove listeners; any change takes effect
  // from the next frame.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(event);
}

int FrameClock::AddListener(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void FrameClock::RemoveListener(int id) {
  // An unknown id removes nothing.
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace geomira
