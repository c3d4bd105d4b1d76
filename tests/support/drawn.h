#pragma once
// The scene node that draws an object, for tests that look at the drawing.
#include <stdexcept>

#include "model/workspace.h"

namespace geomira {

inline SceneNode& Drawn(const Workspace& ws, const TObject& object) {
  SceneNode* node = ws.sync().NodeOf(object);
  if (!node) throw std::logic_error("the object has no node: " + object.Name);
  return *node;
}

inline SceneNode& DrawnLabel(const Workspace& ws, const TPunkt& point) {
  SceneNode* label = ws.sync().LabelOf(point);
  if (!label) throw std::logic_error("the point has no label: " + point.Name);
  return *label;
}

}  // namespace geomira
