/*
 * Keeps scene nodes in step with document objects. Attach builds an Objects group holding one
 * group per kind. ObjectAdded gives each object a node and records the object and node in two
 * maps, one for each direction. Mark gathers changes as a pending list of per-object Place, Paint
 * and Show bits. These are written at once unless a batch is open, in which case EndBatch writes
 * them. Every outside read of a node goes through NodeOf, which flushes first. Highlight adds
 * emission and thickens lines and segments, and ClearHighlights undoes both.
 */
#include "model/scene_sync.h"

#include "model/kinds.h"
#include "model/realise.h"
#include "model/workspace.h"

namespace geomira {
namespace {

void SetEmission(SceneNode& node, Vector4 emission) {
  node.material.frontEmission = node.material.backEmission = emission;
}

bool IsStraight(const TObject& o) { return o.Type() == ObjectKind::Line || o.Type() == ObjectKind::Segment; }

// A highlighted line or segment is drawn this much thicker.
constexpr float kGlowGrowth = 0.001f;

// The mask ObjectAdded uses to write a fresh node completely.
constexpr unsigned kAllChanges =
    static_cast<unsigned>(Change::Place) | static_cast<unsigned>(Change::Paint) | static_cast<unsigned>(Change::Show);

// A point's label is its node's only child.
SceneNode* LabelNode(SceneNode& pointNode) { return pointNode.ChildCount() > 0 ? &pointNode.Child(0) : nullptr; }

}  // namespace

void FollowUp(SceneNode& node, Vector3 unit) {
  // The node is set only when the scene-order vector differs, so an unchanged unit leaves it
  // untouched.
  if (const Vector3 up = MathToScene(unit); node.GetUp() != up) node.SetUnitUp(up);
}
void FollowDirection(SceneNode& node, Vector3 unit) {
  if (const Vector3 d = MathToScene(unit); node.GetDirection() != d) node.SetUnitDirection(d);
}

// ---- the groups ----

void SceneSync::Attach(SceneNode& holder) {
  objects_ = &holder.AddNewChild(NodeKind::Group, "Objects");
  // Kinds with a prepareTemplate get a particle group whose first child is a hidden template.
  // Other kinds get a plain group. groups_ is indexed by the kind's enum value.
  for (ObjectKind kind : KindsInSceneOrder()) {
    const KindTraits& traits = Traits(kind);
    const bool particles = traits.prepareTemplate != nullptr;
    SceneNode& group =
        objects_->AddNewChild(particles ? NodeKind::ParticleGroup : NodeKind::Group, traits.sceneGroup);
    if (particles) {
      SceneNode& templ = group.AddNewChild(traits.nodeKind);
      templ.visible = false;  // never shown
      traits.prepareTemplate(templ);
    }
    groups_[static_cast<int>(kind)] = &group;
  }
  // Plane nodes are drawn farthest first.
  Group(ObjectKind::Plane).drawChildrenFarthestFirst = true;
}

SceneNode* SceneSync::Template(ObjectKind kind) const {
  if (!Traits(kind).prepareTemplate) return nullptr;
  // The template is child 0, because Attach adds it before any object node.
  return &Group(kind).Child(0);
}

// ---- objects and their nodes ----

SceneNode* SceneSync::FindNode(const TObject& object) const {
  // Looks up without flushing. Internal callers use this so gathered changes stay gathered.
  auto at = nodes_.find(&object);
  return at == nodes_.end() ? nullptr : at->second;
}

// A node read from outside shows what its object's values say now.
SceneNode* SceneSync::NodeOf(const TObject& object) const {
  // The const_cast is needed because flushing changes the pending state even though NodeOf is
  // const.
  const_cast<SceneSync*>(this)->Flush();
  return FindNode(object);
}

SceneNode* SceneSync::LabelOf(const TPunkt& point) const {
  SceneNode* node = NodeOf(point);
  return node ? LabelNode(*node) : nullptr;  // a marker's node has no children
}

const TObject* SceneSync::ObjectOf(const SceneNode* node) const {
  auto at = objectOf_.find(node);
  return at == objectOf_.end() ? nullptr : at->second;
}

void SceneSync::Enter(TObject& object, SceneNode& node) {
  nodes_[&object] = &node;
  objectOf_[&node] = &object;
}

void SceneSync::Leave(const TObject& object) {
  // The pending slot is nulled rather than erased, so the indices pendingAt_ holds for other
  // objects stay valid. Flush skips null slots.
  if (auto at = pendingAt_.find(&object); at != pendingAt_.end()) {
    pending_[at->second].first = nullptr;
    pendingAt_.erase(at);
  }
  if (auto at = nodes_.find(&object); at != nodes_.end()) {
    objectOf_.erase(at->second);
    nodes_.erase(at);
  }
  // The object is dropped from highlighted_ so ClearHighlights never reaches it.
  std::erase(highlighted_, &object);
}

// A new object gets a node in its kind's group (a copy of the template, or a
// fresh node), the drawing constants of its kind, and everything its values say.
void SceneSync::ObjectAdded(TObject& object) {
  // Objects added before Attach get no node.
  if (!objects_) return;
  const KindTraits& traits = Traits(object.Type());
  SceneNode& group = Group(object.Type());
  SceneNode& node = traits.prepareTemplate ? group.CreateParticle() : group.AddNewChild(traits.nodeKind);
  Enter(object, node);
  if (traits.dress) traits.dress(node);
  // A new node is written with every change at once rather than gathered, and is then sized for
  // the current k.
  Write(object, node, kAllChanges);
  CompensateSize(object, ws_.k());
}

void SceneSync::ObjectRemoved(TObject& object) {
  // The node is found before Leave, because Leave erases the map entry that finds it.
  SceneNode* node = FindNode(object);
  // Marker nodes are children of the plane's node, so the markers' map entries are removed along
  // with the plane's.
  if (auto* plane = AsPlane(&object))
    for (TPunkt* marker : plane->Markers)
      if (marker) Leave(*marker);
  Leave(object);
  if (node && node->Parent()) node->Parent()->DeleteChild(node->Parent()->IndexOf(node));
}

void SceneSync::ObjectRenamed(TObject& object) {
  // Only point labels change here, and they take LabelText rather than Name, so SetLabel must run
  // before this call.
  if (auto* point = AsPoint(&object))
    if (SceneNode* node = FindNode(*point))
      if (SceneNode* label = LabelNode(*node)) label->text.text = point->LabelText;
}

SceneNode& SceneSync::MarkerNode(SceneNode& planeNode, TPunkt& marker) {
  // A marker's sphere node is created as a child of the plane's node the first time it is needed,
  // then reused.
  if (SceneNode* node = FindNode(marker)) return *node;
  SceneNode& node = planeNode.AddNewChild(NodeKind::Sphere);
  Enter(marker, node);
  return node;
}

// ---- gathering and writing changes ----

void SceneSync::ObjectChanged(TObject& object, Change change) { Mark(object, change); }

void SceneSync::Mark(TObject& object, Change change) {
  // An object of no document (a scratch result, an edit's old state) has no
  // drawing.
  if (!FindNode(object)) return;
  // Repeated marks of one object share one slot and OR their bits. Example: Place then Paint
  // become a single Write with both bits.
  auto [at, fresh] = pendingAt_.try_emplace(&object, pending_.size());
  if (fresh) pending_.emplace_back(&object, 0u);
  pending_[at->second].second |= static_cast<unsigned>(change);
  // With no batch open, each mark is written immediately.
  if (batches_ == 0) Flush();
}

void SceneSync::EndBatch() {
  // Only the end of the outermost batch flushes. An EndBatch with no batch open is ignored.
  if (batches_ > 0 && --batches_ == 0) Flush();
}

void SceneSync::Flush() {
  if (pending_.empty()) return;
  // Taken first: what the writing reads (a label, a marker) finds nothing
  // gathered.
  std::vector<std::pair<TObject*, unsigned>> writing;
  writing.swap(pending_);
  pendingAt_.clear();
  for (const auto& [object, changes] : writing)
    if (object)
      if (SceneNode* node = FindNode(*object)) Write(*object, *node, changes);
  writing.clear();
  // The old storage is handed back only if nothing was gathered during the writes.
  if (pending_.empty()) pending_.swap(writing);  // keeps the storage for the next batch
}

void SceneSync::Write(TObject& object, SceneNode& node, unsigned changes) {
  // Counts every node write, whichever changes it carries.
  ++nodeWrites_;
  if (changes & static_cast<unsigned>(Change::Place)) WritePlace(object, node);
  if (changes & static_cast<unsigned>(Change::Paint)) WritePaint(object, node);
  if (changes & static_cast<unsigned>(Change::Show)) node.visible = object.Visible;
}

void SceneSync::WritePlace(TObject& object, SceneNode& node) {
  Traits(object.Type()).placeNode(object, node);
  // The markers are placed after the plane's node, because their positions are computed relative
  // to its matrix.
  if (auto* plane = AsPlane(&object)) PlaceMarkers(*plane, node);
}

void SceneSync::WritePaint(TObject& object, SceneNode& node) {
  node.material.frontDiffuse = object.Front;
  node.material.backDiffuse = object.Back;
  if (auto* point = AsPoint(&object))
    if (SceneNode* label = LabelNode(node)) {
      label->material.frontDiffuse = point->LabelFront;
      label->material.backDiffuse = point->LabelBack;
      label->text.text = point->LabelText;
    }
  if (auto* plane = AsPlane(&object))
    for (TPunkt* marker : plane->Markers)
      if (marker) {
        // Painting can create a marker's node before its first placement.
        SceneNode& markerNode = MarkerNode(node, *marker);
        markerNode.material.frontDiffuse = marker->Front;
        markerNode.material.backDiffuse = marker->Back;
      }
  if (auto* locus = AsLocus(&object)) node.polyline.lineColor = locus->LineColour;
}

// The markers are children of the plane: the intercept points go from the
// frame that holds the scaled Objects group into the plane's frame.
void SceneSync::PlaceMarkers(TEbene& plane, SceneNode& node) {
  const SceneNode* holder = objects_->Parent();
  // The inverse of the plane node's matrix relative to the holder maps points from the holder's
  // frame into the plane's frame. Marker coordinates are converted to scene order and scaled by k
  // before that mapping.
  Matrix4 toPlane = AffineInverse(node.MatrixRelativeTo(holder));
  for (TPunkt* marker : plane.Markers) {
    if (!marker) continue;
    SceneNode& markerNode = MarkerNode(node, *marker);
    markerNode.SetPosition(TransformPoint(toPlane, MathToScene(marker->Coords) * ws_.k()));
    // The marker radius is reset to kPointRadius on every placement.
    markerNode.sphere.radius = kPointRadius;
  }
}

// ---- highlighting ----

void SceneSync::ResetGlow(TObject& o, SceneNode& node) {
  if (IsStraight(o)) {
    // This subtracts exactly what Highlight added. Emission returns to black on the node and on
    // its first child, if any.
    node.cylinder.topRadius -= kGlowGrowth;
    node.cylinder.bottomRadius -= kGlowGrowth;
  }
  SetEmission(node, {0, 0, 0, 1});
  if (node.ChildCount() > 0) SetEmission(node.Child(0), {0, 0, 0, 1});
}

void SceneSync::Highlight(const std::vector<TObject*>& objects) {
  // Flushes first, so the nodes read below already show the current values before the glow is
  // added.
  ClearHighlights();  // writes what is gathered
  for (TObject* o : objects) {
    SceneNode* node = o ? NodeOf(*o) : nullptr;
    if (!node) continue;
    SetEmission(*node, {1, 1, 1, 1});
    // Only a point's first child, its label, glows with it. For other kinds only the node itself
    // is lit.
    if (o->Type() == ObjectKind::Point && node->ChildCount() > 0) SetEmission(node->Child(0), {1, 1, 1, 1});
    if (IsStraight(*o)) {
      node->cylinder.topRadius += kGlowGrowth;
      node->cylinder.bottomRadius += kGlowGrowth;
    }
  }
  // The list is kept as given, nulls and nodeless objects included. ClearHighlights skips those.
  highlighted_ = objects;
}

void SceneSync::ClearHighlights() {
  Flush();
  // Objects deleted meanwhile have left the map with their node.
  for (TObject* o : highlighted_)
    if (SceneNode* node = o ? NodeOf(*o) : nullptr) ResetGlow(*o, *node);
  highlighted_.clear();
}

void SceneSync::DimFront(TObject& object) {
  // Only the front emission is cleared. NodeOf flushes before the write.
  if (SceneNode* node = NodeOf(object)) node->material.frontEmission = {0, 0, 0, 1};  // writes what is gathered
}

// ---- sizes ----

void SceneSync::CompensateSize(TObject& object, float k) {
  // Flushes first so the size compensation is applied after any pending placement rather than
  // overwritten by it.
  Flush();
  if (const auto compensate = Traits(object.Type()).compensateSize)
    if (SceneNode* node = NodeOf(object)) compensate(ws_, object, *node, k);
}

void SceneSync::CompensateSizes(float k) {
  Flush();
  // Only kinds with a compensateSize hook are visited, each over all of that kind's objects in the
  // document.
  for (const KindTraits& kind : AllKinds())
    if (kind.compensateSize)
      for (TObject* o : ws_.document().ObjectsOf(kind.kind))
        if (SceneNode* node = NodeOf(*o)) kind.compensateSize(ws_, *o, *node, k);
  if (ws_.frontend()) ws_.frontend()->CompensateViewSizes(k);
}

void SceneSync::SetCircleTubes(float radius) {
  Flush();
  for (TObject* circle : ws_.document().ObjectsOf(ObjectKind::Circle))
    if (SceneNode* node = NodeOf(*circle)) node->torus.minorRadius = radius;
}

void SceneSync::FaceLabels(Vector3 toCamera) {
  // A zero-length or NaN vector fails the > 0 test, so labels keep their last facing.
  if (!(Length(toCamera) > 0)) return;
  Flush();
  for (TObject* object : ws_.document().ObjectsOf(ObjectKind::Point)) {
    SceneNode* label = LabelOf(static_cast<TPunkt&>(*object));
    if (!label) continue;
    label->SetDirection(toCamera);
    label->SetUp({0, 1, 0});
  }
}

}  // namespace geomira
