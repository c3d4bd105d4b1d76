/*
 * Keeps each node's orthonormal frame of direction and up, chains local matrices up to the root,
 * and owns its children through unique_ptr with a back pointer to the parent. It also clones
 * particle templates and lists grid lines. The setters keep direction and up perpendicular and of
 * unit length, so Right() is unit as well and LocalMatrix scales only by scale_.
 */
#include "scene/node.h"

#include <cmath>
#include <stdexcept>

#include "base/errors.h"

namespace geomira {
namespace {

// Fallback when the requested axis is parallel to the kept one: any vector
// perpendicular to it.
Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 c = Cross(v, {1, 0, 0});
  // When v lies near the x axis, the cross with x is too short to normalise, so the y axis is used
  // instead.
  if (Length(c) < 1e-5f) c = Cross(v, {0, 1, 0});
  return Normalized(c);
}

}  // namespace

SceneNode::SceneNode(NodeKind kind, std::string nodeName) : name(std::move(nodeName)), kind_(kind) {}

SceneNode::~SceneNode() = default;

SceneNode::SceneNode(const SceneNode& other)
    : name(other.name),
      visible(other.visible),
      material(other.material),
      sphere(other.sphere),
      cylinder(other.cylinder),
      cone(other.cone),
      plane(other.plane),
      torus(other.torus),
      polyline(other.polyline),
      grid(other.grid),
      text(other.text),
      drawChildrenFarthestFirst(other.drawChildrenFarthestFirst),
      hasInertia(other.hasInertia),
      inertia(other.inertia),
      onProgress(other.onProgress),
      kind_(other.kind_),
      position_(other.position_),
      direction_(other.direction_),
      up_(other.up_),
      scale_(other.scale_) {
  // AddChild points each cloned child at this copy, while the copy's own parent_ stays null.
  for (const auto& child : other.children_) AddChild(child->Clone());
}

std::unique_ptr<SceneNode> SceneNode::Clone() const { return std::unique_ptr<SceneNode>(new SceneNode(*this)); }

void SceneNode::SetDirection(Vector3 d) {
  float len = Length(d);
  if (len == 0) return;
  SetUnitDirection(d / len);
}

void SceneNode::SetUnitDirection(Vector3 d) {
  direction_ = d;
  // Direction is kept and up rebuilt. Example: up (0,1,0) and direction (0,0.6,0.8) give right
  // (0.8,0,0), and direction x right normalised gives up (0,0.8,-0.6).
  Vector3 right = Cross(up_, direction_);
  if (!(Length(right) >= 1e-5f)) right = AnyPerpendicular(direction_);
  up_ = Normalized(Cross(direction_, right));
}

void SceneNode::SetUp(Vector3 u) {
  float len = Length(u);
  if (len == 0) return;
  SetUnitUp(u / len);
}

void SceneNode::SetUnitUp(Vector3 u) {
  up_ = u;
  Vector3 right = Cross(up_, direction_);
  if (!(Length(right) >= 1e-5f)) right = AnyPerpendicular(up_);
  // Here up is kept and direction rebuilt. Right is normalised first because it is short when up
  // and direction are nearly parallel.
  direction_ = Normalized(Cross(Normalized(right), up_));
}

void SceneNode::Turn(float degrees) { direction_ = Normalized(RotateAround(direction_, up_, degrees)); }

void SceneNode::Roll(float degrees) { up_ = Normalized(RotateAround(up_, direction_, degrees)); }

void SceneNode::Pitch(float degrees) {
  // Right is read once, before either vector turns, so both rotate about the same axis; it stays
  // the same afterwards because it is the axis.
  Vector3 right = Right();
  direction_ = Normalized(RotateAround(direction_, right, degrees));
  up_ = Normalized(RotateAround(up_, right, degrees));
}

void SceneNode::RotateAbout(Vector3 axis, float degrees) {
  direction_ = Normalized(RotateAround(direction_, axis, degrees));
  up_ = Normalized(RotateAround(up_, axis, degrees));
}

Matrix4 SceneNode::LocalMatrix() const {
  // Scale acts along the node's own axes before the rotation and the translation: each axis column
  // is multiplied by its scale component.
  return Matrix4::FromAxes(Right() * scale_.x, up_ * scale_.y, direction_ * scale_.z, position_);
}

Matrix4 SceneNode::MatrixRelativeTo(const SceneNode* ancestor) const {
  Matrix4 m = LocalMatrix();
  // Each parent's matrix goes on the left, so the innermost transform applies first. The walk
  // stops below `ancestor`, leaving out its matrix. With nullptr, or a node that is not an
  // ancestor, it runs up to the root.
  for (const SceneNode* p = parent_; p != nullptr && p != ancestor; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Matrix4 SceneNode::AbsoluteMatrix() const { return MatrixRelativeTo(nullptr); }

Vector3 SceneNode::AbsolutePosition() const { return LocalToAbsolute({0, 0, 0}); }

Vector3 SceneNode::LocalToAbsolute(Vector3 point) const { return TransformPoint(AbsoluteMatrix(), point); }

Vector3 SceneNode::AbsoluteToLocal(Vector3 point) const {
  return TransformPoint(AffineInverse(AbsoluteMatrix()), point);
}

Vector3 SceneNode::LocalToAbsoluteVector(Vector3 v) const { return TransformVector(AbsoluteMatrix(), v); }

Vector3 SceneNode::AbsoluteToLocalVector(Vector3 v) const {
  // The whole chain is rebuilt and inverted on every call.
  return TransformVector(AffineInverse(AbsoluteMatrix()), v);
}

SceneNode& SceneNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) throw std::out_of_range("SceneNode::Child");
  return *children_[static_cast<std::size_t>(index)];
}

int SceneNode::IndexOf(const SceneNode* child) const {
  // From the end: the newest nodes are the ones most often taken out again
  // (undo, a chain deleted from its far end).
  for (std::size_t i = children_.size(); i-- > 0;)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

SceneNode& SceneNode::AddChild(std::unique_ptr<SceneNode> child) { return InsertChild(ChildCount(), std::move(child)); }

SceneNode& SceneNode::InsertChild(int index, std::unique_ptr<SceneNode> child) {
  if (index < 0 || index > ChildCount()) throw std::out_of_range("SceneNode::InsertChild");
  child->parent_ = this;
  // The inserted node is returned through the iterator because the argument has been moved from.
  auto it = children_.insert(children_.begin() + index, std::move(child));
  return **it;
}

SceneNode& SceneNode::AddNewChild(NodeKind kind, std::string childName) {
  return AddChild(std::make_unique<SceneNode>(kind, std::move(childName)));
}

std::unique_ptr<SceneNode> SceneNode::TakeChild(const SceneNode* child) {
  int i = IndexOf(child);
  // When the node is not a child, nothing changes and the caller gets null.
  if (i < 0) return nullptr;
  auto owned = std::move(children_[static_cast<std::size_t>(i)]);
  children_.erase(children_.begin() + i);
  // Clearing the parent makes the node a root, so its absolute matrix no longer includes this
  // node's frame.
  owned->parent_ = nullptr;
  return owned;
}

void SceneNode::DeleteChild(int index) {
  if (index < 0 || index >= ChildCount()) throw std::out_of_range("SceneNode::DeleteChild");
  // Destroys the child and its whole subtree; raw pointers to any of them become invalid.
  children_.erase(children_.begin() + index);
}

void SceneNode::DeleteChildren() { children_.clear(); }

SceneNode* SceneNode::FindChild(const std::string& childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    // Depth first: a child's whole subtree is searched before its next sibling.
    if (SceneNode* found = c->FindChild(childName)) return found;
  }
  return nullptr;
}

SceneNode& SceneNode::CreateParticle() {
  if (kind_ != NodeKind::ParticleGroup || children_.empty())
    throw GeomiraError("Die Partikelgruppe hat keine Vorlage.");
  // Particles are clones of child 0 added at the end, so they sit at indices 1 and up.
  return AddChild(children_.front()->Clone());
}

void SceneNode::KillParticle(SceneNode* particle) {
  int i = IndexOf(particle);
  // Index 0 is the template and -1 means not a child; both are ignored.
  if (i <= 0) return;
  DeleteChild(i);
}

namespace {
std::vector<float> GridSamples(const GridSampling& a, int maxSamples) {
  // A step that is not positive, or a max below the min, gives only the minimum.
  if (!(a.step > 0) || !(a.max >= a.min)) return {a.min};
  // The 1e-6 slack keeps multiples that land on min or max despite rounding. Example: min -1, max
  // 1 and step 0.5 give first -2 and last 2, so the samples are -1, -0.5, 0, 0.5 and 1.
  const double first = std::ceil(a.min / a.step - 1e-6), last = std::floor(a.max / a.step + 1e-6);
  // last - first is one less than the count, so exactly maxSamples + 1 samples still pass.
  if (last - first > maxSamples) return {a.min};
  std::vector<float> v;
  for (double k = first; k <= last; ++k) v.push_back(float(k * a.step));
  return v;
}
}  // namespace

std::vector<GridLine> GridLines(const GridShape& grid, int maxSamples) {
  const GridSampling* s[3] = {&grid.x, &grid.y, &grid.z};
  std::vector<GridLine> lines;
  for (int along = 0; along < 3; ++along) {
    // An axis with a zero step gets no lines along it, but its minimum still places the lines
    // along the other axes.
    if (!(s[along]->step > 0)) continue;
    const int o1 = (along + 1) % 3, o2 = (along + 2) % 3;
    for (float u : GridSamples(*s[o1], maxSamples))
      for (float v : GridSamples(*s[o2], maxSamples)) {
        GridLine line;
        line.from[along] = s[along]->min;
        line.to[along] = s[along]->max;
        // Example: x and y sampled at -1, 0 and 1 with a zero z step give 3 lines along x (z gives
        // only its minimum), 3 along y, and none along z.
        line.from[o1] = line.to[o1] = u;
        line.from[o2] = line.to[o2] = v;
        lines.push_back(line);
      }
  }
  return lines;
}

}  // namespace geomira
