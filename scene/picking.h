#pragma once
// Which drawn shapes a ray from the viewer meets. The view turns a mouse
// position into a ray (absolute scene coordinates); this finds the visible
// nodes of a subtree along it, nearest first.
//
// Thin things (points, segments, lines, circles, polylines) are hard to hit
// exactly, so a ray that passes within a tolerance of them counts; the
// tolerance is given in world units and grows with the distance along the ray
// (a few pixels are more world units far away in a perspective view).
#include <vector>

#include "base/vectors.h"
#include "scene/node.h"

namespace geomira {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // need not be unit length; distances are measured along its unit
};

// The slack at distance t along the ray: base + perDistance · t (world units).
struct PickTolerance {
  float base = 0;
  float perDistance = 0;
  float At(float t) const { return base + perDistance * (t > 0 ? t : 0); }
};

struct PickHit {
  const SceneNode* node = nullptr;
  // Distance along the ray at which the node is met. A thin thing hit within
  // the tolerance counts from the front of its slack, so a point or a line
  // lying in a plane comes before the plane.
  float distance = 0;
};

// Every visible node below `root` (root included) whose shape the ray meets:
// spheres, cylinders, planes (their rectangle), tori (the ring) and
// polylines. Invisible nodes hide their children; particle templates (child
// 0 of a particle group) are never hit; texts, cones and grids are not
// picked. Sorted nearest first.
std::vector<PickHit> PickNodes(const SceneNode& root, const Ray& ray, PickTolerance tolerance);

// The distance along the ray to the node's shape alone (children not
// looked at), or a negative value when the ray misses it.
float PickDistance(const SceneNode& node, const Ray& ray, PickTolerance tolerance);

}  // namespace geomira
