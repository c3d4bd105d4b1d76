/*
 * Builds the fixed part of the 3D view under the coordinate-system node and keeps its grids and
 * tick labels in step with a grid step and a scale k. BuildFixedScene puts a "Koordinates" group
 * (axes, arrow cones, axis names) and a "Grid" group (three grids and three tick particle groups)
 * ahead of the document's objects node, appends the "KoordPlanes" group after it, and aims the
 * camera. The FixedScene it returns holds raw pointers into that tree. RebuildTicks and
 * CompensateView later work through those pointers, so they must not be called once those nodes
 * are gone.
 */
#include "ui/fixed_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "io/settings.h"

namespace geomira::ui {

namespace {

// Both faces get the same colour and blending is on, so colours with alpha below 1 come out
// translucent.
SceneNode& AddText(SceneNode& parent, const std::string& text, Vector3 position, Vector4 color, float scale) {
  SceneNode& node = parent.AddNewChild(NodeKind::Text3D, text);
  node.text.text = text;
  node.text.extrusion = 0.1f;
  node.text.font = "Arial";
  node.SetPosition(position);
  node.SetScale(scale);
  node.material.frontDiffuse = node.material.backDiffuse = color;
  node.material.blending = true;
  return node;
}

// A used axis samples -5..5 in steps of 1; an unused one gets {0, 0, 0}, which CompensateView
// later recognises by step 0 and min == max and leaves alone.
SceneNode& AddGrid(SceneNode& parent, const std::string& name, bool x, bool y, bool z) {
  SceneNode& node = parent.AddNewChild(NodeKind::Grid, name);
  auto sampling = [](bool used) { return used ? GridSampling{-5, 5, 1} : GridSampling{0, 0, 0}; };
  node.grid.x = sampling(x);
  node.grid.y = sampling(y);
  node.grid.z = sampling(z);
  node.grid.lineColor = {1, 1, 1, 0.5f};
  node.material.blending = true;
  return node;
}

// 10 by 10 so the plane covers the -5..5 extent of the axes and grids.
SceneNode& AddPlane(SceneNode& parent, const std::string& name, Vector3 normal, Vector3 up) {
  SceneNode& node = parent.AddNewChild(NodeKind::Plane, name);
  node.plane.width = node.plane.height = 10;
  Orient(node, normal, up);
  node.material.frontDiffuse = node.material.backDiffuse = {0.8f, 0.8f, 0.8f, 0.5f};
  node.material.blending = true;
  return node;
}

}  // namespace

void Orient(SceneNode& node, Vector3 direction, Vector3 up) {
  node.SetDirection(direction);
  node.SetUp(up);
}

// `dummyCube` must already contain `objects`; the planes are appended at the end of its children.
FixedScene BuildFixedScene(Scene& scene, SceneNode& targetCube, SceneNode& dummyCube, SceneNode& objects) {
  FixedScene f;
  f.targetCube = &targetCube;
  f.dummyCube = &dummyCube;
  f.objects = &objects;
  Orient(*f.dummyCube, kStartDirection, kStartUp);
  f.dummyCube->hasInertia = true;

  // Axes and grids go before the document's "Objects", the planes after it.
  const int objectsIndex = std::max(0, f.dummyCube->IndexOf(&objects));
  f.koordinates = &f.dummyCube->InsertChild(objectsIndex, std::make_unique<SceneNode>(NodeKind::Group, "Koordinates"));
  // X1 runs along scene z, X2 along x and X3 along y, which is why X1X2Grid samples scene x and z.
  const Vector3 sceneAxis[3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};  // X1, X2, X3 in scene order
  const char* axisNames[3] = {"x1", "x2", "x3"};
  const Vector4 axisColors[3] = {{0, 0.498f, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
  const Vector4 coneColors[3] = {{0, 0.612f, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
  const Vector4 nameColors[3] = {{0, 0.482f, 1, 0.627f}, {0, 1, 0, 0.722f}, {1, 0, 0, 0.77f}};
  const Vector3 namePositions[3] = {{0, 0, 5.6f}, {5.1f, 0, 0}, {-0.2f, 5.1f, 0}};
  for (int i = 0; i < 3; ++i) {
    SceneNode& axis = f.koordinates->AddNewChild(NodeKind::Polyline, axisNames[i]);
    axis.polyline.nodes = {sceneAxis[i] * -5.0f, sceneAxis[i] * 5.0f};
    axis.polyline.lineWidth = 2;
    axis.polyline.lineColor = axisColors[i];
    axis.polyline.nodeAspect = NodeAspect::Invisible;
    f.axes[i] = &axis;
  }
  for (int i = 0; i < 3; ++i) {
    SceneNode& cone = f.koordinates->AddNewChild(NodeKind::Cone, "Cone" + std::to_string(i + 1));
    cone.cone.bottomRadius = 0.5f;
    cone.cone.height = 1;
    cone.SetScale(0.2f);
    // Each cone sits at the axis tip (+5) pointing along the axis; scale 0.2 makes it 0.1 wide at
    // the base and 0.2 high.
    cone.SetPosition(sceneAxis[i] * 5.0f);
    cone.SetUp(sceneAxis[i]);
    cone.material.frontDiffuse = cone.material.backDiffuse = coneColors[i];
    f.cones[i] = &cone;
  }
  for (int i = 0; i < 3; ++i) f.names[i] = &AddText(*f.koordinates, axisNames[i], namePositions[i], nameColors[i], 0.5f);

  // Koordinates now sits at objectsIndex, so objectsIndex + 1 puts Grid right after it, still
  // before Objects.
  f.grid = &f.dummyCube->InsertChild(objectsIndex + 1, std::make_unique<SceneNode>(NodeKind::Group, "Grid"));
  f.grids[0] = &AddGrid(*f.grid, "X1X2Grid", true, false, true);
  f.grids[1] = &AddGrid(*f.grid, "X1X3Grid", false, true, true);
  f.grids[2] = &AddGrid(*f.grid, "X2X3Grid", true, true, false);
  // Only the X1X2 grid and plane start visible.
  f.grids[1]->visible = false;
  f.grids[2]->visible = false;
  f.ticks = &f.grid->AddNewChild(NodeKind::Group, "Ticks");
  const char* tickNames[3] = {"X1Ticks", "X2Ticks", "X3Ticks"};
  for (int i = 0; i < 3; ++i) {
    SceneNode& group = f.ticks->AddNewChild(NodeKind::ParticleGroup, tickNames[i]);
    // Child 0 of each particle group is this template; RebuildTicks relies on that and keeps the
    // labels from child 1 on.
    SceneNode& templ = AddText(group, "", {0, 0, 0}, {1, 1, 1, 1}, 1.0f / 3);
    templ.material.frontEmission = templ.material.backEmission = {1, 1, 1, 1};
    templ.text.extrusion = 0;
    f.tickGroups[i] = &group;
  }

  f.koordPlanes = &f.dummyCube->AddNewChild(NodeKind::Group, "KoordPlanes");
  // The planes are half transparent, so farthest-first drawing lets them blend over each other.
  f.koordPlanes->drawChildrenFarthestFirst = true;
  f.planes[0] = &AddPlane(*f.koordPlanes, "X1X2Plane", {0, 1, 0}, {0, 0, 1});
  f.planes[1] = &AddPlane(*f.koordPlanes, "X1X3Plane", {1, 0, 0}, {0, 1, 0});
  f.planes[2] = &AddPlane(*f.koordPlanes, "X2X3Plane", {0, 0, 1}, {0, 1, 0});
  f.planes[1]->visible = false;
  f.planes[2]->visible = false;

  scene.camera.target = f.targetCube;
  scene.camera.position = {0, 0, 10};
  scene.camera.up = {0, 1, 0};
  scene.camera.depthOfView = 1000;
  scene.camera.focalLength = 50;
  scene.camera.sceneScale = 1.1f;
  return f;
}

// Example: step 0.5, k 2 gives c = 1, j from -5 to 5, eleven labels at -5..5 scene units reading
// -2,5..2,5.
std::vector<TickLabel> TickLabels(float step, float k) {
  std::vector<TickLabel> labels;
  const double c = static_cast<double>(step) * k;
  // `!(c > 0)` also rejects NaN, so zero, negative and non-finite scales give no labels.
  if (!(c > 0) || !std::isfinite(c)) return labels;
  const double lo = std::nearbyint(-5 / c), hi = std::nearbyint(5 / c);
  // The step limit keeps this near 150 per axis; the cap guards against a
  // scale that slipped past it.
  if (hi - lo > 10000) return labels;
  for (double j = lo; j <= hi; ++j) {
    labels.push_back({static_cast<float>(k * step * j), GeneralText(static_cast<double>(step) * j, 5)});
  }
  return labels;
}

// A node exactly at the camera position keeps its direction; up is set either way.
void FaceCamera(SceneNode& node, const Camera& camera) {
  Vector3 toCamera = camera.position - node.AbsolutePosition();
  Vector3 local = node.Parent() ? node.Parent()->AbsoluteToLocalVector(toCamera) : toCamera;
  if (Length(local) > 0) node.SetDirection(local);
  node.SetUp({0, 1, 0});
}

// Each group is grown or shrunk to one template plus `count` labels, deleting from the end, so
// existing label nodes are reused in order.
void RebuildTicks(FixedScene& fixed, const Camera& camera, float step, float k) {
  const std::vector<TickLabel> labels = TickLabels(step, k);
  const int count = static_cast<int>(labels.size());
  const Vector3 sceneAxis[3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  for (int g = 0; g < 3; ++g) {
    SceneNode& group = *fixed.tickGroups[g];
    while (group.ChildCount() - 1 < count) group.CreateParticle();
    while (group.ChildCount() - 1 > count) group.DeleteChild(group.ChildCount() - 1);
    for (int i = 0; i < count; ++i) {
      SceneNode& label = group.Child(i + 1);
      label.SetPosition(sceneAxis[g] * labels[static_cast<std::size_t>(i)].position);
      // The text is only written when it differs.
      if (label.text.text != labels[static_cast<std::size_t>(i)].text) label.text.text = labels[static_cast<std::size_t>(i)].text;
      FaceCamera(label, camera);
      label.SetScale(1.0f / 3);
    }
  }
}

void CompensateView(FixedScene& fixed, Workspace& ws, float step, float k) {
  for (SceneNode* grid : fixed.grids) {
    for (GridSampling* s : {&grid->grid.x, &grid->grid.y, &grid->grid.z})
      if (s->step != 0 || s->min != s->max) s->step = step * k;
  }
  RebuildTicks(fixed, ws.scene().camera, step, k);
  ws.sync().SetCircleTubes(0.02f * step);
}

}  // namespace geomira::ui
