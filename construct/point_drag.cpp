/*
 * Drags one free point by rewriting its texts as numbers. The constructor snapshots the point's
 * name, colours and texts in `old_`, and the viewing direction as the drag plane's normal, both in
 * the objects' frame. Each `Move` turns the mouse ray into target coordinates and hands the texts
 * to `Place`, which evaluates them, places the point and recomputes its dependants. `Finish`
 * records one change from `old_` to the point, and `Cancel` places `old_`'s texts again. Every
 * step first asks `Point()`, which yields null after `Finish` or `Cancel`, or once the name finds
 * another object.
 */
#include "construct/point_drag.h"

#include <cmath>
#include <exception>

#include "construct/parameter_windows.h"
#include "construct/recompute.h"
#include "expr/evaluate.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/kinds.h"

namespace geomira {
namespace {

// Rays and directions in double: a nearly grazing ray divides small by small.
struct D3 {
  double x, y, z;
};
D3 ToD(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 ToF(D3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Add(D3 a, D3 b, double s) { return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A ray of the scene in the objects' own frame, math order.
Ray ToMath(const Workspace& ws, const Ray& ray) {
  const SceneNode& objects = ws.sync().Objects();
  // The origin is converted as a point and the direction as a vector, so the frame's offset moves
  // only the origin.
  return {SceneToMath(objects.AbsoluteToLocal(ray.origin)), SceneToMath(objects.AbsoluteToLocalVector(ray.direction))};
}

Vector3 UnitAxis(int axis) {
  Vector3 e{0, 0, 0};
  e[axis] = 1;
  return e;
}

}  // namespace

bool IsFreePoint(const Workspace& ws, const TObject& object) {
  // Free means no construction, no parents and a node at the tree's first level.
  if (object.Type() != ObjectKind::Point || !object.CreationMode.empty() || !object.Parents.empty()) return false;
  const TreeNode* node = ws.tree().NodeOf(&object);
  if (!node || node->Level() != 1) return false;
  // A text that names a parameter makes one in an empty table.
  return !AnyTextOf(object, TextUse::Definition, [](const std::string& text) {
    // The scratch table starts empty, so any entry after evaluation means the text named a
    // parameter. A throw or a non-finite value also counts, so such a point is not free.
    TVarsArray scratch;
    try {
      if (!std::isfinite(EvaluateExpression(text, scratch))) return true;
    } catch (const std::exception&) {
      return true;
    }
    return !scratch.empty();
  });
}

TPunkt* PickPoint(const Workspace& ws, const Ray& ray, PickTolerance tolerance) {
  // The first hit whose object is a point with an object on its tree node wins.
  for (const PickHit& hit : PickNodes(ws.sync().Objects(), ray, tolerance)) {
    const TObject* object = ws.sync().ObjectOf(hit.node);
    if (!object || object->Type() != ObjectKind::Point) continue;
    const TreeNode* node = ws.tree().NodeOf(object);
    if (node && node->Object) return AsPoint(node->Object);
  }
  return nullptr;
}

std::optional<Vector3> RayOnPlane(const Ray& ray, Vector3 through, Vector3 normal) {
  const D3 o = ToD(ray.origin), d = ToD(ray.direction), n = ToD(normal);
  const double along = Dot(d, n);
  const double scale = std::sqrt(Dot(d, d) * Dot(n, n));
  // This is a relative test: |d·n| below 1e-9·|d|·|n| means the ray is nearly parallel. A zero
  // direction or normal also gives none. Otherwise t = ((through−o)·n)/(d·n).
  if (!(scale > 0) || std::abs(along) < 1e-9 * scale) return std::nullopt;
  const Vector3 hit = ToF(Add(o, d, Dot(Sub(ToD(through), o), n) / along));
  if (!Finite(hit)) return std::nullopt;
  return hit;
}

std::optional<Vector3> RayOnAxis(const Ray& ray, Vector3 through, Vector3 axis) {
  // The nearest points of two lines: through + s·axis and origin + t·direction.
  const D3 a = ToD(axis), d = ToD(ray.direction), w = Sub(ToD(through), ToD(ray.origin));
  const double aa = Dot(a, a), ad = Dot(a, d), dd = Dot(d, d), aw = Dot(a, w), dw = Dot(d, w);
  // The denominator is |a|²|d|²−(a·d)², which is |a|²|d|²·sin² of their angle. Setting both lines'
  // connecting vector perpendicular to a and d gives s = (ad·dw − dd·aw)/denominator.
  const double denominator = aa * dd - ad * ad;
  if (!(aa > 0 && dd > 0) || denominator < 1e-9 * aa * dd) return std::nullopt;
  const Vector3 hit = ToF(Add(ToD(through), a, (ad * dw - dd * aw) / denominator));
  if (!Finite(hit)) return std::nullopt;
  return hit;
}

int AxisOfMovement(Vector3 movement) {
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(movement[i]) > std::abs(movement[axis])) axis = i;
  return axis;
}

std::string DragText(float value) {
  // For example, 1.234 gives 123.4, then 123, then 1.23. −0.004 rounds to −0, which compares equal
  // to 0 and is written as 0.
  const double rounded = std::nearbyint(static_cast<double>(value) * 100) / 100;
  // No "-0" when a small negative value rounds to zero.
  return ShortestText(rounded == 0 ? 0.0f : static_cast<float>(rounded));
}

// ---------------------------------------------------------------- drag ----

PointDrag::PointDrag(Workspace& ws, TPunkt& point, const Ray& pressRay)
    : ws_(ws), name_(point.Name), point_(&point), start_(point.Coords), press_(ToMath(ws, pressRay)) {
  // `old_` is what untouched coordinates, `Cancel` and the recorded change all go back to.
  old_ = MakeObject(ObjectKind::Point);
  old_->Name = point.Name;
  old_->Front = point.Front;
  old_->Back = point.Back;
  CopyTexts(point, *old_);
  const Camera& camera = ws.scene().camera;
  // The camera's line of sight, moved into the objects' frame, makes the drag plane parallel to
  // the picture.
  normal_ = SceneToMath(ws.sync().Objects().AbsoluteToLocalVector(camera.TargetPosition() - camera.position));
}

PointDrag::~PointDrag() = default;

TPunkt* PointDrag::Point() const {
  // The point may have gone while the mouse was held (an undo by key).
  TObject* found = FindObject(name_, ws_.document());
  // Comparing pointers catches another object that took the name.
  return found == point_ && !done_ ? AsPoint(found) : nullptr;
}

void PointDrag::Place(const std::vector<std::string>& texts) {
  TPunkt* point = Point();
  if (!point) return;
  TVarsArray scratch;
  RecordValues values;
  for (const std::string& text : texts) values.push_back(EvaluateExpression(text, scratch));
  Traits(ObjectKind::Point).place(ws_, *point, values);
  SetTexts(*point, TextUse::Record, texts);
  // An empty changed parameter lets each dependent locus with a parameter resample.
  RecomputeChildren(ws_, point, "");
}

bool PointDrag::Move(const Ray& ray, bool alongAxis) {
  if (!Point()) return false;
  const Ray r = ToMath(ws_, ray);
  // The grip is found again from the press ray each time. Adding now−grip to the start keeps the
  // point's offset from where the mouse grabbed it.
  const std::optional<Vector3> grip = RayOnPlane(press_, start_, normal_);
  const std::optional<Vector3> now = RayOnPlane(r, start_, normal_);
  if (!grip || !now) return true;  // a grazing ray: the point stays for this move
  Vector3 target = start_ + (*now - *grip);
  if (alongAxis) {
    // The axis is the one the movement follows most once it is clear.
    if (axis_ < 0) {
      const Vector3 movement = *now - *grip;
      // With no movement yet no axis is chosen and the point stays.
      if (Length(movement) == 0) return true;
      axis_ = AxisOfMovement(movement);
    }
    const Vector3 e = UnitAxis(axis_);
    const std::optional<Vector3> from = RayOnAxis(press_, start_, e), to = RayOnAxis(r, start_, e);
    if (!from || !to) return true;
    target = start_ + e * ((*to)[axis_] - (*from)[axis_]);
  } else {
    // Letting go of the axis mode resets the choice, so the next axis drag picks a new one.
    axis_ = -1;
  }
  // A coordinate the drag leaves alone keeps its text as typed.
  std::vector<std::string> texts = TextsOf(*old_, TextUse::Record);
  for (int i = 0; i < 3; ++i)
    if (target[i] != start_[i]) texts[static_cast<std::size_t>(i)] = DragText(target[i]);
  // Unchanged texts skip placing and recomputing, and leave `moved_` as it was.
  if (texts == TextsOf(*Point(), TextUse::Record)) return true;
  Place(texts);
  moved_ = true;
  return true;
}

bool PointDrag::Finish() {
  TPunkt* point = Point();
  // Set before the early return so that later calls find no point.
  done_ = true;
  if (!point || !moved_) return false;
  RecordChange(ws_, *point, *old_, "ChangeObject");
  try {
    ws_.Describe(*point);
  } catch (const std::exception&) {
    // Moved and recorded; only the description failed.
  }
  return true;
}

void PointDrag::Cancel() {
  if (Point() && moved_) Place(TextsOf(*old_, TextUse::Record));
  done_ = true;
  moved_ = false;
}

}  // namespace geomira
