#pragma once
// The fixed part of the view: camera target, the coordinate-system group with
// axes, arrow heads, axis names, grids, tick labels and coordinate planes.
// Plain scene-graph code without Qt, so its rules can be tested on their own.
#include <functional>
#include <string>
#include <vector>

#include "model/workspace.h"
#include "scene/scene.h"

namespace geomira::ui {

struct FixedScene {
  SceneNode* targetCube = nullptr;
  SceneNode* dummyCube = nullptr;  // "DummyCube1": the coordinate system
  SceneNode* koordinates = nullptr;
  SceneNode* axes[3] = {};    // x1, x2, x3
  SceneNode* cones[3] = {};   // arrow heads
  SceneNode* names[3] = {};   // axis names
  SceneNode* grid = nullptr;
  SceneNode* grids[3] = {};   // X1X2Grid, X1X3Grid, X2X3Grid
  SceneNode* ticks = nullptr;
  SceneNode* tickGroups[3] = {};  // X1Ticks, X2Ticks, X3Ticks
  SceneNode* objects = nullptr;   // the document's "Objects"
  SceneNode* koordPlanes = nullptr;
  SceneNode* planes[3] = {};  // X1X2Plane, X1X3Plane, X2X3Plane
};

// The start orientation of the coordinate system (scene order).
inline constexpr Vector3 kStartDirection{-0.5f, -0.29619813f, 0.81379771f};
inline constexpr Vector3 kStartUp{0, 0.93969262f, 0.34202012f};

// Adds axes, grids, ticks and coordinate planes to the coordinate-system node
// `dummyCube` (which already holds the document's `objects`) and sets up the
// camera looking at `targetCube`.
FixedScene BuildFixedScene(Scene& scene, SceneNode& targetCube, SceneNode& dummyCube, SceneNode& objects);

// Sets direction and up exactly (they must be perpendicular).
void Orient(SceneNode& node, Vector3 direction, Vector3 up);

// The tick labels of one axis for a step and a scale k: lo..hi with
// lo = round(-5 / (step·k)), hi = round(5 / (step·k)), ties to even.
struct TickLabel {
  float position;    // along the axis, scene units: k·step·j
  std::string text;  // step·j with "%.5g" and the decimal comma
};
std::vector<TickLabel> TickLabels(float step, float k);

// Brings the three tick groups to the labels of TickLabels, reusing the nodes
// already there, and turns every label towards the camera.
void RebuildTicks(FixedScene& fixed, const Camera& camera, float step, float k);

// The grids and tick labels for a step and a scale k (grid lines step·k scene
// units apart) and the tube of every circle of the document (0.02 · step).
void CompensateView(FixedScene& fixed, Workspace& ws, float step, float k);

// Turns a label-like node towards the camera: direction := camera position minus
// the node's absolute position, in its parent's frame; up := (0, 1, 0).
void FaceCamera(SceneNode& node, const Camera& camera);

}  // namespace geomira::ui
