/*
 * Parameterised picking tests: each PickCase fills a fresh Group root through its build callback,
 * PickNodes casts the case's ray with its tolerance, and the hit names are compared in order with
 * the expected list, plus the first hit's distance when the case asks for it. Add and the shape
 * helpers create a child of a given kind at a position and fill in its shape fields, so each case
 * states only its geometry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/picking.h"

namespace geomira {
namespace {

// A scene below one root, a ray, and which named nodes it meets, in order.
struct PickCase {
  // Also used as the test name suffix, so it may hold only letters, digits and underscores and
  // must differ between cases.
  const char* label;
  std::function<void(SceneNode& root)> build;
  Ray ray;
  PickTolerance tolerance;
  // Names in the order PickNodes returns them; an empty list means no hit.
  std::vector<std::string> hits;
  float firstDistance;  // < 0: not checked
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.label; }

SceneNode& Add(SceneNode& parent, NodeKind kind, const char* name, Vector3 position) {
  SceneNode& node = parent.AddNewChild(kind, name);
  node.SetPosition(position);
  return node;
}
void Sphere(SceneNode& root, const char* name, Vector3 at, float r) { Add(root, NodeKind::Sphere, name, at).sphere.radius = r; }
// A cylinder from a to b (a segment or a line as drawn).
void Cylinder(SceneNode& root, const char* name, Vector3 a, Vector3 b, float r) {
  // The cylinder is centred between the ends with its axis along b − a: from (−1, 0, −5) to (1, 0,
  // −5) this gives centre (0, 0, −5), axis (2, 0, 0) and height 2.
  SceneNode& c = Add(root, NodeKind::Cylinder, name, (a + b) * 0.5f);
  c.SetUp(b - a);
  c.cylinder.height = Length(b - a);
  c.cylinder.topRadius = c.cylinder.bottomRadius = r;
}
void Plane(SceneNode& root, const char* name, Vector3 at, Vector3 normal, float side) {
  SceneNode& p = Add(root, NodeKind::Plane, name, at);
  // The normal goes in through SetDirection; the cases treat the square as centred on `at`, so
  // with side 2 the ray at x = 0.5 is inside and the one at x = 1.5 is outside.
  p.SetDirection(normal);
  p.plane.width = p.plane.height = side;
}
void Ring(SceneNode& root, const char* name, Vector3 at, Vector3 normal, float r) {
  SceneNode& t = Add(root, NodeKind::Torus, name, at);
  t.SetDirection(normal);
  t.torus.majorRadius = r;
  t.torus.minorRadius = 0.02f;
}

const Ray kDown{{0, 0, 0}, {0, 0, -1}};
const PickTolerance kNone{};
// kNone allows no slack at all, while kSmall allows a fixed 0.1 at any distance.
const PickTolerance kSmall{0.1f, 0};

class Picking : public ::testing::TestWithParam<PickCase> {};

TEST_P(Picking, MeetsTheNodesNearestFirst) {
  const PickCase& c = GetParam();
  SceneNode root(NodeKind::Group, "root");
  c.build(root);
  std::vector<PickHit> hits = PickNodes(root, c.ray, c.tolerance);
  std::vector<std::string> names;
  for (const PickHit& h : hits) names.push_back(h.node->name);
  EXPECT_EQ(names, c.hits);
  // A negative firstDistance skips this check; with no hits, the names comparison above has
  // already reported any mismatch.
  if (c.firstDistance >= 0 && !hits.empty()) {
    EXPECT_NEAR(hits[0].distance, c.firstDistance, 1e-4f);
  }
}

// Distances are measured along the ray in world units. In sphere_front the ray meets the surface
// at z = −4, giving 4, and sphere_unit_free_direction gives the same 4 with a direction of length
// 7. The small spheres pass 0.05 and 0.15 outside the ray against a slack of 0.1, and
// segment_beyond_its_end misses by 0.5. In plane_edge_on the ray lies inside the plane, and that
// case expects no hit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Picking,
    ::testing::Values(
        PickCase{"sphere_front", [](SceneNode& r) { Sphere(r, "K", {0, 0, -5}, 1); }, kDown, kNone, {"K"}, 4},
        PickCase{"sphere_behind", [](SceneNode& r) { Sphere(r, "K", {0, 0, 5}, 1); }, kDown, kNone, {}, -1},
        PickCase{"sphere_unit_free_direction", [](SceneNode& r) { Sphere(r, "K", {0, 0, -5}, 1); },
                 Ray{{0, 0, 0}, {0, 0, -7}}, kNone, {"K"}, 4},
        PickCase{"point_within_tolerance", [](SceneNode& r) { Sphere(r, "P", {0.1f, 0, -5}, 0.05f); }, kDown, kSmall,
                 {"P"}, -1},
        PickCase{"point_beyond_tolerance", [](SceneNode& r) { Sphere(r, "P", {0.2f, 0, -5}, 0.05f); }, kDown, kSmall,
                 {}, -1},
        // The slack grows with the distance: 0.02 per unit gives 0.2 at 10.
        PickCase{"point_far_away_perspective", [](SceneNode& r) { Sphere(r, "P", {0.2f, 0, -10}, 0.05f); }, kDown,
                 PickTolerance{0, 0.02f}, {"P"}, -1},
        PickCase{"segment_across", [](SceneNode& r) { Cylinder(r, "s", {-1, 0, -5}, {1, 0, -5}, 0.02f); },
                 Ray{{0, 0.05f, 0}, {0, 0, -1}}, kSmall, {"s"}, -1},
        PickCase{"segment_beyond_its_end", [](SceneNode& r) { Cylinder(r, "s", {-1, 0, -5}, {1, 0, -5}, 0.02f); },
                 Ray{{1.5f, 0, 0}, {0, 0, -1}}, kSmall, {}, -1},
        PickCase{"segment_end_on", [](SceneNode& r) { Cylinder(r, "s", {0, 0, -3}, {0, 0, -6}, 0.02f); }, kDown,
                 kSmall, {"s"}, -1},
        PickCase{"plane_inside", [](SceneNode& r) { Plane(r, "E", {0, 0, -5}, {0, 0, 1}, 2); },
                 Ray{{0.5f, 0.5f, 0}, {0, 0, -1}}, kNone, {"E"}, 5},
        PickCase{"plane_outside", [](SceneNode& r) { Plane(r, "E", {0, 0, -5}, {0, 0, 1}, 2); },
                 Ray{{1.5f, 0, 0}, {0, 0, -1}}, kNone, {}, -1},
        PickCase{"plane_slanted", [](SceneNode& r) { Plane(r, "E", {0, 0, -5}, {1, 0, 1}, 4); }, kDown, kNone, {"E"},
                 5},
        PickCase{"plane_edge_on", [](SceneNode& r) { Plane(r, "E", {0, 0, -5}, {1, 0, 0}, 4); }, kDown, kNone, {},
                 -1},
        PickCase{"ring_on_its_line", [](SceneNode& r) { Ring(r, "k", {0, 0, -5}, {0, 0, 1}, 1); },
                 Ray{{1, 0, 0}, {0, 0, -1}}, kSmall, {"k"}, -1},
        PickCase{"ring_centre_is_empty", [](SceneNode& r) { Ring(r, "k", {0, 0, -5}, {0, 0, 1}, 1); }, kDown, kSmall,
                 {}, -1},
        PickCase{"ring_seen_edge_on", [](SceneNode& r) { Ring(r, "k", {0, 0, -5}, {1, 0, 0}, 1); },
                 Ray{{0, 0.5f, 0}, {0, 0, -1}}, kSmall, {"k"}, -1},
        PickCase{"polyline",
                 [](SceneNode& r) {
                   SceneNode& o = Add(r, NodeKind::Polyline, "o", {0, 0, -5});
                   // The ray at (1.5, 0.5) meets the midpoint of the piece from (1, 1) to (2, 0),
                   // not a node, so the pieces between nodes are picked as well.
                   o.polyline.nodes = {{-1, -1, 0}, {1, 1, 0}, {2, 0, 0}};
                 },
                 Ray{{1.5f, 0.5f, 0}, {0, 0, -1}}, kSmall, {"o"}, -1},
        PickCase{"nearest_first",
                 [](SceneNode& r) {
                   Sphere(r, "K", {0, 0, -8}, 1);
                   // The plane at distance 3 does not hide the sphere behind it: both are
                   // reported, the sphere at 7 after the plane.
                   Plane(r, "E", {0, 0, -3}, {0, 0, 1}, 4);
                 },
                 kDown, kNone, {"E", "K"}, 3},
        // A point lying in a plane comes before it.
        PickCase{"point_in_plane",
                 [](SceneNode& r) {
                   Plane(r, "E", {0, 0, -5}, {0, 0, 1}, 4);
                   // The ray misses this sphere's surface by 0.03 and catches it only through
                   // kSmall, yet it still comes before the plane at the same depth.
                   Sphere(r, "P", {0.08f, 0, -5}, 0.05f);
                 },
                 kDown, kSmall, {"P", "E"}, -1},
        PickCase{"invisible_hides_children",
                 [](SceneNode& r) {
                   SceneNode& g = Add(r, NodeKind::Group, "g", {0, 0, 0});
                   // Only the group is hidden; its child stays visible but is still not reported.
                   g.visible = false;
                   Sphere(g, "K", {0, 0, -5}, 1);
                 },
                 kDown, kNone, {}, -1},
        PickCase{"particle_template_never",
                 [](SceneNode& r) {
                   SceneNode& g = Add(r, NodeKind::ParticleGroup, "g", {0, 0, 0});
                   // The nearer child at −5 is not reported; only K is, with its surface at −8
                   // giving distance 8.
                   Sphere(g, "template", {0, 0, -5}, 1);
                   Sphere(g, "K", {0, 0, -9}, 1);
                 },
                 kDown, kNone, {"K"}, 8},
        // The parent's scale doubles position and radius.
        PickCase{"scaled_parent",
                 [](SceneNode& r) {
                   SceneNode& g = Add(r, NodeKind::Group, "g", {0, 0, 0});
                   // Scale 2 moves K's centre to −10 and makes its radius 2, so its surface lies
                   // at −8.
                   g.SetScale(2);
                   Sphere(g, "K", {0, 0, -5}, 1);
                 },
                 kDown, kNone, {"K"}, 8},
        PickCase{"texts_cones_grids_not_picked",
                 [](SceneNode& r) {
                   // These kinds are added with default fields and must give no hit, even with
                   // kSmall.
                   Add(r, NodeKind::Text3D, "t", {0, 0, -5});
                   Add(r, NodeKind::Cone, "c", {0, 0, -5});
                   Add(r, NodeKind::Grid, "grid", {0, 0, -5});
                 },
                 kDown, kSmall, {}, -1},
        PickCase{"zero_direction", [](SceneNode& r) { Sphere(r, "K", {0, 0, 0}, 1); }, Ray{{0, 0, 0}, {0, 0, 0}},
                 kNone, {}, -1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace geomira
