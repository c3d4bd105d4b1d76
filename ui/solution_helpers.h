#pragma once
// The helpers of a shown worked solution (foot point, perpendicular,
// distance segment, angle arc, circle of a sphere cut) as scene nodes of the
// view. They are not document objects: they live in a group of their own
// beside "Objects", scaled like it, and are neither picked, saved nor
// recorded. Plain scene-graph code, without Qt.
#include <string>
#include <vector>

#include "model/workspace.h"
#include "scene/node.h"
#include "solution/worked.h"

namespace geomira::ui {

class SolutionHelpers {
 public:
  // Adds the group to `coordinateSystem` right after `objects`, whose scale
  // the group follows.
  SolutionHelpers(SceneNode& coordinateSystem, const SceneNode& objects, const Camera& camera);
  ~SolutionHelpers();
  SolutionHelpers(const SolutionHelpers&) = delete;
  SolutionHelpers& operator=(const SolutionHelpers&) = delete;

  // Replaces the drawn helpers; an empty list draws nothing.
  void Show(const std::vector<solution::Helper>& helpers);
  void Clear() { Show({}); }
  // Follows the scale of "Objects" and turns the labels to the camera; true
  // when anything changed. Runs every frame from the group's own handler.
  bool Follow();

  const SceneNode& group() const { return *group_; }
  const std::vector<solution::Helper>& helpers() const { return helpers_; }

 private:
  void Build();

  SceneNode& parent_;
  const SceneNode& objects_;
  const Camera& camera_;
  SceneNode* group_ = nullptr;
  std::vector<solution::Helper> helpers_;
  float builtScale_ = 0;
};

// The creation of each helper as the creation dialogs would make it: the
// kind, the name and the texts of its fields (a line as point and
// direction). An arc has no kind of object and is left out.
struct HelperCreation {
  ObjectKind kind = ObjectKind::Point;
  std::string name;  // the helper's label; empty: the usual proposal
  std::vector<std::string> fields;
};
std::vector<HelperCreation> HelperCreations(const std::vector<solution::Helper>& helpers);

}  // namespace geomira::ui
