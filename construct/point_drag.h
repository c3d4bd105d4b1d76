#pragma once
// Dragging a free point with the mouse in the 3D view. The view turns the
// mouse into a ray; this finds where the ray puts the point (in the plane
// through it parallel to the picture, or along one coordinate axis), writes
// the point's texts as numbers and lets the dependants follow, without
// recording anything until the drag ends: then the whole drag is one
// "ChangeObject", the record the edit dialog makes for the same change.
#include <memory>
#include <optional>
#include <string>

#include "model/objects.h"
#include "model/workspace.h"
#include "scene/picking.h"

namespace geomira {

// The status bar's hint over a point that can be dragged, and over one that cannot.
inline constexpr const char* kDragPointHint =
    "Punkt ziehen: in der Bildebene verschieben, mit gedrückter Umschalttaste entlang einer Achse";
inline constexpr const char* kFixedPointHint =
    "Dieser Punkt hängt von anderen Objekten oder Variablen ab und kann nicht gezogen werden";

// A point of the document typed in as numbers: no construction, and no text
// that uses a parameter (its slider moves it instead). Plane markers and
// points made by constructions are not free.
bool IsFreePoint(const Workspace& ws, const TObject& object);

// The nearest point of the document the ray meets: a point on a line or in
// a plane is taken before them, as the one the mouse wants to drag.
TPunkt* PickPoint(const Workspace& ws, const Ray& ray, PickTolerance tolerance);

// Where a ray meets the plane through `through` with the normal `normal`;
// none when the ray runs parallel to it.
std::optional<Vector3> RayOnPlane(const Ray& ray, Vector3 through, Vector3 normal);
// The point of the line through `through` along `axis` that comes nearest to
// the ray; none when the ray runs along the line.
std::optional<Vector3> RayOnAxis(const Ray& ray, Vector3 through, Vector3 axis);
// The coordinate axis (0, 1, 2 for X1, X2, X3) that a movement follows most.
int AxisOfMovement(Vector3 movement);
// A dragged coordinate as the point keeps it: two decimals, the shortest text.
std::string DragText(float value);

class PointDrag {
 public:
  // Starts dragging the free point (checked by the caller with IsFreePoint)
  // that the mouse grabbed along `pressRay`.
  PointDrag(Workspace& ws, TPunkt& point, const Ray& pressRay);
  ~PointDrag();
  PointDrag(const PointDrag&) = delete;
  PointDrag& operator=(const PointDrag&) = delete;

  // The mouse ray (absolute scene coordinates) puts the point: in the plane
  // through its start parallel to the picture, or (`alongAxis`) on the axis
  // parallel through its start that the movement so far follows most. The
  // texts are written, the point placed and its dependants recomputed;
  // nothing is recorded. False when the point is gone (deleted meanwhile).
  bool Move(const Ray& ray, bool alongAxis);
  // Ends the drag: one "ChangeObject" when the point moved, and the point is
  // described. Returns whether anything was recorded.
  bool Finish();
  // Puts the point back where it was and ends the drag; nothing recorded.
  void Cancel();

  bool Moved() const { return moved_; }
  const std::string& Name() const { return name_; }

 private:
  TPunkt* Point() const;
  void Place(const std::vector<std::string>& texts);

  Workspace& ws_;
  std::string name_;
  const TPunkt* point_;
  std::unique_ptr<TObject> old_;
  // In the objects' own frame (math order): the point at the start, the
  // picture's normal, and the press ray, which grabbed the point off its centre.
  Vector3 start_;
  Vector3 normal_;
  Ray press_;
  int axis_ = -1;        // the axis chosen for this drag, once chosen
  bool moved_ = false;
  bool done_ = false;
};

}  // namespace geomira
