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
// The drawing follows the document by itself: writers only tell the document
// what they changed (TDocument::Changed), and the synchronisation writes the
// nodes of the changed objects. Within a batch (a command or a walk over the
// dependants, see SceneBatch) it gathers the changes and writes each node
// once when the batch ends, where the walk tells the front end SceneChanged;
// outside any batch it writes at once. So a parameter change over a large
// scene costs as many node updates as objects it moved. Values are in math
// order everywhere else; only here are they turned into scene order.
//
// Everything else that writes or reads a node here (sizes, highlighting, the
// lookups) writes the gathered changes first, so every node sees its writes
// in the order they were made.
#include <cstdint>
#include <unordered_map>
#include <utility>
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
  void ObjectChanged(TObject& object, Change change) override;

  // ---- batches ----
  // Changes made while a batch is open are written when the outermost one
  // ends (Flush). Use SceneBatch.
  void BeginBatch() { ++batches_; }
  void EndBatch();
  // Writes every gathered change now.
  void Flush();
  // Nodes written from values since the synchronisation was made (a figure
  // for the benchmarks).
  std::uint64_t NodeWrites() const { return nodeWrites_; }

  // ---- writing nodes from values ----
  // The same as TDocument::Changed for the object: its drawn place and shape
  // follow its values, its node is drawn exactly when it is visible, its
  // colours (a point's label and its text, a plane's markers, a locus's line)
  // follow the object's.
  void Place(TObject& object) { Mark(object, Change::Place); }
  void Show(TObject& object) { Mark(object, Change::Show); }
  void Paint(TObject& object) { Mark(object, Change::Paint); }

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
  void Mark(TObject& object, Change change);
  void Write(TObject& object, SceneNode& node, unsigned changes);
  void WritePlace(TObject& object, SceneNode& node);
  void WritePaint(TObject& object, SceneNode& node);
  // The node without writing what is gathered.
  SceneNode* FindNode(const TObject& object) const;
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
  int batches_ = 0;
  // The changes not yet written: each object once, in the order of its first
  // change, with what changed.
  std::vector<std::pair<TObject*, unsigned>> pending_;
  std::unordered_map<const TObject*, std::size_t> pendingAt_;
  std::uint64_t nodeWrites_ = 0;
};

// Gathers the drawing's changes while it lives (the outermost one when they
// nest) and writes them when it goes.
class SceneBatch {
 public:
  explicit SceneBatch(SceneSync& sync) : sync_(sync) { sync_.BeginBatch(); }
  ~SceneBatch() { sync_.EndBatch(); }
  SceneBatch(const SceneBatch&) = delete;
  SceneBatch& operator=(const SceneBatch&) = delete;

 private:
  SceneSync& sync_;
};

}  // namespace geomira
