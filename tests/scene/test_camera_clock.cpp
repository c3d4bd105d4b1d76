#include <gtest/gtest.h>

#include "scene/scene.h"

namespace geomira {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Camera, OrbitKeepsTheDistanceToTheTarget) {
  Scene scene;
  SceneNode& target = scene.root.AddNewChild(NodeKind::Group);
  target.SetPosition({1, 0, 0});
  scene.camera.target = &target;
  scene.camera.position = {1, 0, 10};

  scene.camera.MoveAroundTarget(0, 90);
  EXPECT_NEAR(Length(scene.camera.position - Vector3{1, 0, 0}), 10.0f, 1e-4f);
  EXPECT_NEAR(scene.camera.position.y, 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(scene.camera.position.x - 1), 10.0f, 1e-4f);

  // Pitching stops short of the pole instead of flipping over.
  scene.camera.MoveAroundTarget(-400, 0);
  Vector3 toCamera = Normalized(scene.camera.position - Vector3{1, 0, 0});
  EXPECT_LT(Dot(toCamera, {0, 1, 0}), 1.0f);
  EXPECT_GT(Dot(toCamera, {0, 1, 0}), 0.99f);
  EXPECT_NEAR(Length(scene.camera.position - Vector3{1, 0, 0}), 10.0f, 1e-3f);
}

TEST(Camera, RollTurnsUpAboutTheLineOfSight) {
  Camera camera;
  camera.Roll(90);
  EXPECT_NEAR(std::fabs(camera.up.x), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(camera.up, camera.ViewDirection()), 0.0f, 1e-5f);
}

TEST(Camera, RotateObjectUsesThePicturesAxes) {
  Scene scene;
  SceneNode& node = scene.root.AddNewChild(NodeKind::Group);
  // Turn as seen from a camera on +z looking at the origin: about the picture's
  // vertical (absolute y); the up vector stays.
  scene.camera.RotateObject(node, 0, 90, 0);
  ExpectNear(node.GetUp(), {0, 1, 0});
  EXPECT_NEAR(std::fabs(node.GetDirection().x), 1.0f, 1e-5f);
  // Roll about the line of sight (absolute z) turns up into the x axis.
  SceneNode& other = scene.root.AddNewChild(NodeKind::Group);
  scene.camera.RotateObject(other, 0, 0, 90);
  ExpectNear(other.GetDirection(), {0, 0, 1});
  EXPECT_NEAR(std::fabs(other.GetUp().x), 1.0f, 1e-5f);
}

TEST(Camera, ViewMatrixPutsTheTargetOnTheAxis) {
  Camera camera;
  camera.position = {3, 4, 12};
  Vector3 eye = TransformPoint(camera.ViewMatrix(), {0, 0, 0});
  ExpectNear(eye, {0, 0, -13});
}

TEST(FrameClock, OneProgressEventPerFrameForNodesCameraAndListeners) {
  Scene scene;
  SceneNode& cube = scene.root.AddNewChild(NodeKind::Group, "DummyCube1");
  cube.hasInertia = true;
  cube.inertia.turnSpeed = 90;
  int nodeEvents = 0, cameraEvents = 0, clockEvents = 0;
  double lastDelta = 0, lastTime = 0;
  cube.onProgress = [&](SceneNode&, const ProgressEvent& e) {
    ++nodeEvents;
    lastDelta = e.deltaTime;
  };
  scene.camera.onProgress = [&](Camera&, const ProgressEvent&) { ++cameraEvents; };
  int id = scene.clock.AddListener([&](const ProgressEvent& e) {
    ++clockEvents;
    lastTime = e.newTime;
  });

  scene.Advance(0.5);
  scene.Advance(0.5);
  EXPECT_EQ(nodeEvents, 2);
  EXPECT_EQ(cameraEvents, 2);
  EXPECT_EQ(clockEvents, 2);
  EXPECT_DOUBLE_EQ(lastDelta, 0.5);
  EXPECT_DOUBLE_EQ(lastTime, 1.0);
  // 90 degrees per second for one second: direction turned from z to +-x.
  EXPECT_NEAR(std::fabs(cube.GetDirection().x), 1.0f, 1e-4f);
  ExpectNear(cube.GetUp(), {0, 1, 0});

  scene.clock.RemoveListener(id);
  scene.Advance(0.1);
  EXPECT_EQ(clockEvents, 2);
}

}  // namespace
}  // namespace geomira
