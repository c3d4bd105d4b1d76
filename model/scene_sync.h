#pragma once
// The synchronisation with the scene. Objects keep their values in plain
// fields and the core reads only those; this step writes each object's scene
// node from them (place, axes, shape sizes, a locus's polyline, a plane's
// intercept markers), and it owns what only the drawing knows: which objects
// glow as highlighted and how drawn sizes follow the view scale. The
// renderer, picking and vector export read the nodes.
//
// Only what a change touched is written: the realisers place the object they
// realised, so a parameter change over a large scene costs as many node
// updates as objects it moved.
#include <vector>

#include "model/objects.h"

namespace geomira {

class Workspace;

class SceneSync {
 public:
  explicit SceneSync(Workspace& ws) : ws_(ws) {}
  SceneSync(const SceneSync&) = delete;
  SceneSync& operator=(const SceneSync&) = delete;

  // Writes the object's drawn place and shape from its values.
  void Place(TObject& object);
  // The node is drawn exactly when the object is visible.
  void Show(TObject& object);

  // ---- highlighting ----
  // Exactly these objects glow (the old set stops glowing first). Lines and
  // segments also grow a little, so that they stand out from what they lie on.
  void Highlight(const std::vector<TObject*>& objects);
  // Stops the glow of every highlighted object that still exists.
  void ClearHighlights();
  const std::vector<TObject*>& Highlighted() const { return highlighted_; }
  // An object leaves the document: it is no longer highlighted.
  void Forget(const TObject* object);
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

  // ---- from the drawing back to the document ----
  // The object a picked node shows (null: a label, a fixed node, a template).
  const TObject* ObjectOf(const SceneNode* node) const;

 private:
  void PlaceMarkers(TEbene& plane);
  void ResetGlow(TObject& object);

  Workspace& ws_;
  std::vector<TObject*> highlighted_;
};

}  // namespace geomira
