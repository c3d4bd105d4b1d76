#pragma once
// The synchronisation with the scene. Objects are plain data and the core
// reads only their values; this step owns the drawing of them. It builds the
// "Objects" group with one group per kind, makes a scene node for every
// object that enters the document (told by the document) and deletes it when
// the object leaves, and writes each node from its object's values (place,
// axes, shape sizes, colours, a point's label, a locus's polyline, a plane's
// intercept markers). It also owns what only the drawing knows: which objects
// glow as highlighted and how drawn sizes follow the view scale. The
// renderer, picking and vector export read the nodes.
//
// Only what a change touched is written: the realisers place the object they
// realised, so a parameter change over a large scene costs as many node
// updates as objects it moved.
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "model/objects.h"
#include "scene/node.h"

namespace geomira {

class Workspace;

// A node's axis follows a unit value (math order) only when the value moved:
// setting one axis turns the other a little, and an unchanged value (a zero
// vector given, or a line placed again after centring) leaves the node as it was.
void FollowUp(SceneNode& node, Vector3 unit);
void FollowDirection(SceneNode& node, Vector3 unit);

class SceneSync : public DocumentObserver {
 public:
  explicit SceneSync(Workspace& ws) : ws_(ws) {}
  SceneSync(const SceneSync&) = delete;
  SceneSync& operator=(const SceneSync&) = delete;

  // Appends the "Objects" group to `holder` (the coordinate-system node):
  // seven groups in this order: Points, Lines, Strecken, Circles, OrtsLinien,
  // Spheres, Planes. Every group but Lines is a particle group whose child 0
  // is the hidden template node of its kind; planes are drawn farthest first.
  // The holder owns the nodes and must outlive the synchronisation.
  void Attach(SceneNode& holder);
  SceneNode& Objects() const { return *objects_; }
  SceneNode& Group(ObjectKind kind) const { return *groups_[static_cast<int>(kind)]; }
  // The template node of a kind's group (null for lines).
  SceneNode* Template(ObjectKind kind) const;

  // ---- objects and their nodes ----
  // The node that draws the object (a plane's marker included); null for an
  // object of no document (a scratch result, an edit's old state).
  SceneNode* NodeOf(const TObject& object) const;
  // A point's label node (null: no node, or a marker, which has no label).
  SceneNode* LabelOf(const TPunkt& point) const;
  // The object a node draws (null: a label, a fixed node, a template).
  const TObject* ObjectOf(const SceneNode* node) const;

  // The document's side: a node is made, deleted, relabelled.
  void ObjectAdded(TObject& object) override;
  void ObjectRemoved(TObject& object) override;
  void ObjectRenamed(TObject& object) override;

  // ---- writing nodes from values ----
  // Writes the object's drawn place and shape from its values.
  void Place(TObject& object);
  // The node is drawn exactly when the object is visible.
  void Show(TObject& object);
  // The node's colours (a point's label and its text, a plane's markers, a
  // locus's line) from the object's.
  void Paint(TObject& object);

  // ---- highlighting ----
  // Exactly these objects glow (the old set stops glowing first). Lines and
  // segments also grow a little, so that they stand out from what they lie on.
  void Highlight(const std::vector<TObject*>& objects);
  // Stops the glow of every highlighted object that still exists.
  void ClearHighlights();
  const std::vector<TObject*>& Highlighted() const { return highlighted_; }
  // An edited line, segment or plane loses its front glow (it stays listed,
  // so the next highlighting resets it as usual).
  void DimFront(TObject& object);

  // ---- size compensation ----
  // Drawn sizes independent of the view scale k: every object, then the view
  // part (grids, ticks, fields, circle tubes) through the frontend.
  void CompensateSizes(float k);
  // The object part for one object (labels face the camera as it is now).
  void CompensateSize(TObject& object, float k);
  // The view part's share in the objects: circle tubes of this radius.
  void SetCircleTubes(float radius);
  // Turns every point's label to face along `toCamera`, given in the frame
  // of the coordinate system (the node that holds the Objects group).
  void FaceLabels(Vector3 toCamera);

 private:
  void Enter(TObject& object, SceneNode& node);
  // An object leaves the document: its node is no longer its, and it is no
  // longer highlighted.
  void Leave(const TObject& object);
  SceneNode& MarkerNode(SceneNode& planeNode, TPunkt& marker);
  void PlaceMarkers(TEbene& plane, SceneNode& node);
  void ResetGlow(TObject& object, SceneNode& node);

  Workspace& ws_;
  SceneNode* objects_ = nullptr;
  SceneNode* groups_[7] = {};
  std::unordered_map<const TObject*, SceneNode*> nodes_;
  std::unordered_map<const SceneNode*, TObject*> objectOf_;
  std::vector<TObject*> highlighted_;
};

}  // namespace geomira
