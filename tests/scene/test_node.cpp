/*
 * These tests check SceneNode. Setting the direction or the up vector stores it at unit length and
 * keeps the pair perpendicular, and a zero vector is ignored. CreateParticle makes a deep copy of
 * a particle group's template child, and KillParticle removes copies but never the template. Local
 * and absolute transforms must be inverses of each other. Further tests cover children by index
 * and orientation by Turn, Roll and Pitch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "base/errors.h"
#include "scene/node.h"

namespace geomira {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// One parameter case: a named vector passed either to SetDirection or, when setsDirection is
// false, to SetUp.
struct AxisCase {
  const char* name;
  Vector3 value;
  bool setsDirection;  // else sets up
};
// Names the case in test output instead of dumping its bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class DirectionUpTest : public ::testing::TestWithParam<AxisCase> {};

// The vector that was set is kept as given, only normalized. The other vector may change, but both
// must stay unit length and perpendicular, even when the new vector is parallel or antiparallel to
// the old partner.
TEST_P(DirectionUpTest, StoresUnitLengthAndKeepsThePairPerpendicular) {
  const AxisCase& c = GetParam();
  SceneNode node(NodeKind::Cylinder);
  if (c.setsDirection)
    node.SetDirection(c.value);
  else
    node.SetUp(c.value);
  Vector3 stored = c.setsDirection ? node.GetDirection() : node.GetUp();
  EXPECT_NEAR(Length(stored), 1.0f, 1e-6f);
  ExpectNear(stored, Normalized(c.value));
  EXPECT_NEAR(Length(node.GetUp()), 1.0f, 1e-6f);
  EXPECT_NEAR(Length(node.GetDirection()), 1.0f, 1e-6f);
  EXPECT_NEAR(Dot(node.GetUp(), node.GetDirection()), 0.0f, 1e-6f);
}

// The last argument names each generated test after its case, for example
// Vectors/DirectionUpTest.UpTiny.
INSTANTIATE_TEST_SUITE_P(
    Vectors, DirectionUpTest,
    ::testing::Values(AxisCase{"DirectionAlongZ", {0, 0, 5}, true}, AxisCase{"DirectionInXY", {3, 4, 0}, true},
                      AxisCase{"DirectionParallelToUp", {0, 7, 0}, true},
                      AxisCase{"DirectionAntiparallelToUp", {0, -2, 0}, true},
                      AxisCase{"DirectionDiagonal", {1, 1, 1}, true},
                      AxisCase{"UpParallelToDirection", {0, 0, 3}, false},
                      AxisCase{"UpSkew", {2, -3, 6}, false}, AxisCase{"UpTiny", {1e-3f, 0, 0}, false}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

// Zero-length input cannot be normalized, so both setters leave the earlier direction in place and
// the pair stays perpendicular.
TEST(SceneNode, ZeroVectorLeavesDirectionAndUpAlone) {
  SceneNode node(NodeKind::Plane);
  node.SetDirection({1, 0, 0});
  node.SetDirection({0, 0, 0});
  node.SetUp({0, 0, 0});
  ExpectNear(node.GetDirection(), {1, 0, 0});
  EXPECT_NEAR(Dot(node.GetUp(), node.GetDirection()), 0.0f, 1e-6f);
}

TEST(SceneNode, NewParticleCarriesTheTemplatesSettings) {
  SceneNode group(NodeKind::ParticleGroup);
  SceneNode& tmpl = group.AddNewChild(NodeKind::Sphere);
  tmpl.sphere.radius = 0.05f;
  tmpl.sphere.slices = 50;
  tmpl.material.frontDiffuse = {0.1f, 0.2f, 0.3f, 0.8f};
  tmpl.material.blending = true;
  tmpl.material.culling = FaceCulling::Back;
  tmpl.SetScale({2, 3, 4});
  tmpl.AddNewChild(NodeKind::Text3D).text.text = "label";

  // The copy is appended after the template as the group's second child. It carries the template's
  // shape, material, scale and children, and the copied children point to the copy as their
  // parent.
  SceneNode& particle = group.CreateParticle();
  EXPECT_EQ(group.ChildCount(), 2);
  EXPECT_EQ(particle.Parent(), &group);
  EXPECT_EQ(particle.Kind(), NodeKind::Sphere);
  EXPECT_EQ(particle.sphere.radius, 0.05f);
  EXPECT_EQ(particle.sphere.slices, 50);
  EXPECT_EQ(particle.material.frontDiffuse, (Vector4{0.1f, 0.2f, 0.3f, 0.8f}));
  EXPECT_TRUE(particle.material.blending);
  EXPECT_EQ(particle.material.culling, FaceCulling::Back);
  EXPECT_EQ(particle.GetScale(), (Vector3{2, 3, 4}));
  ASSERT_EQ(particle.ChildCount(), 1);
  EXPECT_EQ(particle.Child(0).text.text, "label");
  EXPECT_EQ(particle.Child(0).Parent(), &particle);

  // The copy is independent of the template.
  particle.sphere.radius = 1;
  EXPECT_EQ(tmpl.sphere.radius, 0.05f);

  // KillParticle ignores the template, so the group still has 2 children.
  group.KillParticle(&tmpl);  // the template is never killed
  EXPECT_EQ(group.ChildCount(), 2);
  group.KillParticle(&particle);
  EXPECT_EQ(group.ChildCount(), 1);
}

// CreateParticle throws GeomiraError both for a particle group with no template child and for a
// node that is not a particle group.
TEST(SceneNode, ParticleNeedsATemplate) {
  SceneNode empty(NodeKind::ParticleGroup);
  EXPECT_THROW(empty.CreateParticle(), GeomiraError);
  SceneNode plainGroup(NodeKind::Group);
  plainGroup.AddNewChild(NodeKind::Sphere);
  EXPECT_THROW(plainGroup.CreateParticle(), GeomiraError);
}

TEST(SceneNode, LocalAndAbsoluteTransformsAreInverse) {
  SceneNode root(NodeKind::Group);
  SceneNode& parent = root.AddNewChild(NodeKind::Group);
  parent.SetPosition({1, 2, 3});
  parent.SetScale(2);
  parent.SetDirection({1, 0, 0});  // turned: local z points along absolute x
  SceneNode& child = parent.AddNewChild(NodeKind::Sphere);
  child.SetPosition({0, 0, 1});

  // Worked example: the child's local point (0,0,1) is scaled by 2 to (0,0,2), turned so that z
  // runs along absolute x to (2,0,0), then moved by (1,2,3) to (3,2,3).
  ExpectNear(child.AbsolutePosition(), {3, 2, 3});
  ExpectNear(parent.LocalToAbsolute({0, 0, 1}), {3, 2, 3});
  ExpectNear(child.AbsoluteToLocal(child.AbsolutePosition()), {0, 0, 0});

  struct Case {
    Vector3 point;
  };
  for (Case c : {Case{{0, 0, 0}}, Case{{1, -2, 5}}, Case{{-3, 0.5f, 0}}}) {
    ExpectNear(child.AbsoluteToLocal(child.LocalToAbsolute(c.point)), c.point, 1e-4f);
    ExpectNear(child.AbsoluteToLocalVector(child.LocalToAbsoluteVector(c.point)), c.point, 1e-4f);
  }
  // A vector ignores translation but not scale.
  ExpectNear(child.LocalToAbsoluteVector({0, 0, 1}), {2, 0, 0});
  // Relative to the parent only its own matrix counts.
  ExpectNear(TransformPoint(child.MatrixRelativeTo(&parent), {0, 0, 0}), {0, 0, 1});
}

TEST(SceneNode, ChildrenByIndexInInsertionOrder) {
  SceneNode group(NodeKind::Group);
  group.AddNewChild(NodeKind::Sphere, "a");
  group.AddNewChild(NodeKind::Cone, "c");
  group.InsertChild(1, std::make_unique<SceneNode>(NodeKind::Torus, "b"));
  ASSERT_EQ(group.ChildCount(), 3);
  EXPECT_EQ(group.Child(0).name, "a");
  EXPECT_EQ(group.Child(1).name, "b");
  EXPECT_EQ(group.Child(2).name, "c");
  // Child checks its index and throws std::out_of_range for the position one past the end.
  EXPECT_THROW(group.Child(3), std::out_of_range);
  // TakeChild hands ownership back and clears the parent pointer. The later children shift down,
  // so "c" moves to index 1.
  auto taken = group.TakeChild(&group.Child(1));
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Parent(), nullptr);
  EXPECT_EQ(group.IndexOf(taken.get()), -1);
  EXPECT_EQ(group.FindChild("c"), &group.Child(1));
}

TEST(SceneNode, TurnRollPitchKeepAFrame) {
  SceneNode node(NodeKind::Group);
  // A turn of 90 degrees is about the up vector, so up stays (0,1,0) while the direction swings
  // from z onto the x axis.
  node.Turn(90);
  ExpectNear(node.GetUp(), {0, 1, 0});
  EXPECT_NEAR(std::fabs(node.GetDirection().x), 1.0f, 1e-5f);
  node.Roll(30);
  node.Pitch(45);
  EXPECT_NEAR(Length(node.GetUp()), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(node.GetUp(), node.GetDirection()), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace geomira
