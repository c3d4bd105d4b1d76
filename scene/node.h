#pragma once
// The retained scene-graph model: plain data and maths, no drawing. A renderer
// walks the tree from a root, switches on Kind() and reads the shape fields of
// that kind together with AbsoluteMatrix() and the material.
//
// Vectors here are in scene order (x, y, z) = (X2, X3, X1).
// Local frame of a node: x = right = up x direction, y = up, z = direction.
// Shapes use it so: a cylinder's axis is its up vector (y), a plane's normal
// its direction (z, width along x, height along y), a torus ring lies in the
// x-y plane around its direction, a cone points along its up vector.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/vectors.h"
#include "scene/matrix.h"

namespace geomira {

enum class NodeKind {
  Group,          // no shape of its own
  ParticleGroup,  // a group whose child 0 is the template of its particles
  Sphere,
  Cylinder,
  Plane,
  Torus,
  Polyline,
  Grid,    // XYZ line grid
  Text3D,  // extruded text
  Cone,
};

enum class FaceCulling { None, Back };

struct Material {
  Vector4 frontDiffuse{0.8f, 0.8f, 0.8f, 1};
  Vector4 frontEmission{0, 0, 0, 1};
  Vector4 backDiffuse{0.8f, 0.8f, 0.8f, 1};
  Vector4 backEmission{0, 0, 0, 1};
  bool blending = false;  // transparent (alpha) blending
  FaceCulling culling = FaceCulling::None;
};

struct SphereShape {
  float radius = 0.5f;
  int slices = 16, stacks = 16;
};
struct CylinderShape {
  float topRadius = 0.5f, bottomRadius = 0.5f, height = 1;
};
struct ConeShape {
  float bottomRadius = 0.5f, height = 1;
  int slices = 16;
};
struct PlaneShape {
  float width = 1, height = 1;
};
struct TorusShape {
  float majorRadius = 0.4f, minorRadius = 0.1f;
  int rings = 25, sides = 15;
};
enum class NodeAspect { Invisible, Axes, Cube };
enum class SplineMode { Lines, Cubic };
struct PolylineShape {
  std::vector<Vector3> nodes;
  float lineWidth = 1;
  Vector4 lineColor{1, 1, 1, 1};
  NodeAspect nodeAspect = NodeAspect::Invisible;
  SplineMode spline = SplineMode::Lines;
};
struct GridSampling {
  float min = -1, max = 1, step = 0.1f;
};
struct GridShape {
  GridSampling x, y, z;  // a zero step on an axis makes the grid flat in it
  Vector4 lineColor{1, 1, 1, 1};
};
// The grid's lines in its own coordinates: along each sampled axis, one line
// at every multiple of the step of the other axes, so the lines meet the tick
// labels. An axis with more than maxSamples multiples keeps only its minimum.
struct GridLine {
  Vector3 from, to;
};
std::vector<GridLine> GridLines(const GridShape& grid, int maxSamples);
struct TextShape {
  std::string text;
  float extrusion = 0;
  std::string font = "Arial";
};

// Rotation speeds in degrees per second, applied every frame (no damping).
struct Inertia {
  float turnSpeed = 0;   // about the node's up vector
  float rollSpeed = 0;   // about its direction
  float pitchSpeed = 0;  // about its right vector
};

struct ProgressEvent {
  double deltaTime = 0;  // seconds since the last frame
  double newTime = 0;    // seconds since the clock started
};

class SceneNode {
 public:
  explicit SceneNode(NodeKind kind, std::string name = {});
  virtual ~SceneNode();
  SceneNode& operator=(const SceneNode&) = delete;

  // A deep copy with all settings and children; the copy has no parent.
  virtual std::unique_ptr<SceneNode> Clone() const;

  NodeKind Kind() const { return kind_; }

  // ---- plain settings ----
  std::string name;  // for the fixed nodes ("Objects", "DummyCube1", ...)
  bool visible = true;
  Material material;
  SphereShape sphere;
  CylinderShape cylinder;
  ConeShape cone;
  PlaneShape plane;
  TorusShape torus;
  PolylineShape polyline;
  GridShape grid;
  TextShape text;
  // A group that draws its children farthest from the camera first.
  bool drawChildrenFarthestFirst = false;
  // Behaviour advanced by the frame clock, when enabled.
  bool hasInertia = false;
  Inertia inertia;
  // The node's own progress handler (called once per frame, after its inertia).
  std::function<void(SceneNode&, const ProgressEvent&)> onProgress;

  // ---- transform (local, relative to the parent) ----
  Vector3 GetPosition() const { return position_; }
  void SetPosition(Vector3 p) { position_ = p; }
  // Direction and up are unit length and perpendicular. Setting one stores it
  // normalised and makes the other perpendicular; a zero vector is ignored.
  Vector3 GetDirection() const { return direction_; }
  void SetDirection(Vector3 d);
  Vector3 GetUp() const { return up_; }
  void SetUp(Vector3 u);
  // The same for a vector that is already unit length: stored as given, so
  // that a node set from a normalised value has the axes it had when it was
  // set from the raw vector.
  void SetUnitDirection(Vector3 d);
  void SetUnitUp(Vector3 u);
  Vector3 Right() const { return Cross(up_, direction_); }
  Vector3 GetScale() const { return scale_; }
  void SetScale(Vector3 s) { scale_ = s; }
  void SetScale(float s) { scale_ = {s, s, s}; }

  // Rotations of the node's own frame, in degrees.
  void Turn(float degrees);   // about up
  void Roll(float degrees);   // about direction
  void Pitch(float degrees);  // about right
  // Rotates direction and up about an axis given in the parent's frame.
  void RotateAbout(Vector3 axis, float degrees);

  Matrix4 LocalMatrix() const;
  // Parent chain up to the root.
  Matrix4 AbsoluteMatrix() const;
  // The matrix from this node's frame into the frame of `ancestor` (an
  // ancestor of it, or nullptr for the root's parent = absolute).
  Matrix4 MatrixRelativeTo(const SceneNode* ancestor) const;
  Vector3 AbsolutePosition() const;
  Vector3 LocalToAbsolute(Vector3 point) const;
  Vector3 AbsoluteToLocal(Vector3 point) const;
  Vector3 LocalToAbsoluteVector(Vector3 v) const;
  Vector3 AbsoluteToLocalVector(Vector3 v) const;

  // ---- children, by index in insertion order ----
  SceneNode* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneNode& Child(int index) const;  // throws std::out_of_range
  int IndexOf(const SceneNode* child) const;  // -1 if not a child
  SceneNode& AddChild(std::unique_ptr<SceneNode> child);
  SceneNode& InsertChild(int index, std::unique_ptr<SceneNode> child);
  SceneNode& AddNewChild(NodeKind kind, std::string name = {});
  // Takes the child out of the tree and hands it over (nullptr if not a child).
  std::unique_ptr<SceneNode> TakeChild(const SceneNode* child);
  void DeleteChild(int index);
  void DeleteChildren();
  // The first descendant (depth first, in child order) with this name.
  SceneNode* FindChild(const std::string& name) const;

  // ---- particle groups ----
  // Appends a copy of the template (child 0) with all its settings.
  // Throws GeomiraError when the node is not a particle group with a template.
  SceneNode& CreateParticle();
  // Removes one particle (never the template).
  void KillParticle(SceneNode* particle);

 protected:
  // Deep copy for Clone(): children are cloned, the parent is not.
  SceneNode(const SceneNode& other);

 private:
  NodeKind kind_;
  Vector3 position_{0, 0, 0};
  Vector3 direction_{0, 0, 1};
  Vector3 up_{0, 1, 0};
  Vector3 scale_{1, 1, 1};
  SceneNode* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneNode>> children_;
};

}  // namespace geomira
