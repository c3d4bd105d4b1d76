#include "construct/recompute.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory_resource>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "construct/constructions.h"
#include "construct/locus.h"
#include "analysis/intersect_objects.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "model/kinds.h"
#include "model/realise.h"

namespace geomira {
namespace {

using geo::Real;

// The coordinates as definition texts, written over the old ones: a slider
// step rewrites thousands of them.
void WriteTexts(Texts3& texts, Vector3 v) {
  AssignNumberText(texts[0], v.x);
  AssignNumberText(texts[1], v.y);
  AssignNumberText(texts[2], v.z);
}

// ---- parents ----

TObject* Parent(RecomputeWalk& walk, const TObject& object, int index) {
  if (index < 0 || index >= static_cast<int>(object.Parents.size())) return nullptr;
  return walk.Resolve(object.Parents[static_cast<std::size_t>(index)]);
}

// The parent, when it exists and has a result.
template <typename T, typename Cast>
T* UsableParent(RecomputeWalk& walk, const TObject& object, int index, Cast cast) {
  TObject* parent = Parent(walk, object, index);
  T* typed = cast(parent);
  if (!typed || walk.WithoutResult(*typed)) return nullptr;
  return typed;
}

TPunkt* PointParent(RecomputeWalk& walk, const TObject& object, int index) {
  return UsableParent<TPunkt>(walk, object, index, [](TObject* o) { return AsPoint(o); });
}

// Rounding noise aside, the value is 1.
bool CosineIsOne(Vector3 a, Vector3 b) {
  Real cosine = geo::XDot(a, b) / std::sqrt(geo::XDot(a, a) * geo::XDot(b, b));
  return geo::WithinZero(std::fabs(cosine) - 1, geo::kParallelTolerance);
}

// The operands of an intersection in parent order: the first two, or the
// first three when the third resolves; every further entry as well (the
// command stores all intersected objects as parents).
std::vector<const TObject*> IntersectionOperands(RecomputeWalk& walk, const TObject& object) {
  std::vector<const TObject*> operands{Parent(walk, object, 0), Parent(walk, object, 1)};
  int count = ParentCount(&object);
  if (count > 2 && Parent(walk, object, 2)) {
    for (int i = 2; i < count; ++i) operands.push_back(Parent(walk, object, i));
  }
  return operands;
}

bool AnyWithoutResult(const RecomputeWalk& walk, const std::vector<const TObject*>& objects) {
  for (const TObject* o : objects)
    if (o && walk.WithoutResult(*o)) return true;
  return false;
}

// An auxiliary segment that stands for two intersection points is always
// hidden, so its visibility does not tell whether the intersection exists.
bool PointPairWithoutResult(RecomputeWalk& walk, const TStrecke& segment) {
  if (segment.Mark != kMarkKeptHidden || segment.CreationMode != kModeIntersection) return false;
  std::vector<const TObject*> operands = IntersectionOperands(walk, segment);
  return AnyWithoutResult(walk, operands) || IntersectObjectShapes(operands).empty();
}

std::optional<ObjectKind> KindOfResult(geo::Kind kind) {
  switch (kind) {
    case geo::Kind::Point: return ObjectKind::Point;
    case geo::Kind::Segment: return ObjectKind::Segment;
    case geo::Kind::Line: return ObjectKind::Line;
    case geo::Kind::Plane: return ObjectKind::Plane;
    case geo::Kind::Circle: return ObjectKind::Circle;
    case geo::Kind::Sphere: return ObjectKind::Sphere;
    default: return std::nullopt;
  }
}

// ---- the modes ----

void RecomputeSegment2P(RecomputeWalk& walk, TObject& object) {
  Workspace& ws = walk.ws;
  TStrecke* segment = AsSegment(&object);
  TPunkt* a = PointParent(walk, object, 0);
  TPunkt* b = PointParent(walk, object, 1);
  if (!segment) return;
  if (!a || !b) return HideObject(walk.ws, object);
  geo::Meet made = SegmentThrough(a->Coords, b->Coords);
  if (made.empty()) return HideObject(walk.ws, object);
  const auto& s = std::get<geo::Segment>(made.shape);
  ShowObject(walk.ws, object);
  WriteTexts(segment->Punkt1, s.start);
  WriteTexts(segment->Punkt2, s.end);
  SetStrecke(ws, *segment, s.start, s.end);
}

void RecomputeLine2P(RecomputeWalk& walk, TObject& object) {
  Workspace& ws = walk.ws;
  TGerade* line = AsLine(&object);
  TPunkt* a = PointParent(walk, object, 0);
  TPunkt* b = PointParent(walk, object, 1);
  if (!line) return;
  if (!a || !b) return HideObject(walk.ws, object);
  geo::Meet made = LineThrough(a->Coords, b->Coords);
  if (made.empty()) return HideObject(walk.ws, object);
  const auto& g = std::get<geo::Line>(made.shape);
  ShowObject(walk.ws, object);
  WriteTexts(line->Aufpunkt, g.base);
  WriteTexts(line->Richtung, g.defined);
  SetGerade(ws, *line, g.base, g.defined);
}

// The plane a mode gave, or hidden for no result.
void PlaceConstructedPlane(RecomputeWalk& walk, TEbene& plane, const geo::Meet& made) {
  Workspace& ws = walk.ws;
  if (made.empty()) return HideObject(walk.ws, plane);
  const auto& e = std::get<geo::Plane>(made.shape);
  const Vector3 A = e.point, n = e.defined;
  ShowObject(walk.ws, plane);
  WriteTexts(plane.Aufpunkt, A);
  WriteTexts(plane.Normale, n);
  // Summed in scene order, as the plane's constant has always been.
  AssignNumberText(plane.Konstante, -(static_cast<Real>(A.y) * n.y + static_cast<Real>(A.z) * n.z +
                                      static_cast<Real>(A.x) * n.x));
  SetEbene(ws, plane, A, n);
  CentrePlane(ws, plane);
}

void RecomputePlane3P(RecomputeWalk& walk, TObject& object) {
  TEbene* plane = AsPlane(&object);
  TPunkt* a = PointParent(walk, object, 0);
  TPunkt* b = PointParent(walk, object, 1);
  TPunkt* c = PointParent(walk, object, 2);
  if (!plane) return;
  if (!a || !b || !c) return HideObject(walk.ws, object);
  PlaceConstructedPlane(walk, *plane, PlaneThrough(a->Coords, b->Coords, c->Coords));
}

void RecomputePlanePL(RecomputeWalk& walk, TObject& object) {
  TEbene* plane = AsPlane(&object);
  TPunkt* p = PointParent(walk, object, 0);
  TGerade* g = UsableParent<TGerade>(walk, object, 1, [](TObject* o) { return AsLine(o); });
  if (!plane) return;
  if (!p || !g) return HideObject(walk.ws, object);
  // The line as drawn: its centre and unit direction.
  PlaceConstructedPlane(walk, *plane,
                        PlaneThroughPointAndLine(p->Coords, g->Anchor, g->Axis));
}

void WriteResult(RecomputeWalk& walk, TObject& object, const geo::Meet& result);
TObject* Replace(RecomputeWalk& walk, TObject& old, const geo::Meet& result);

TObject* RecomputeIntersection(RecomputeWalk& walk, TObject& object) {
  walk.SetKindMismatch(&object, false);
  std::vector<const TObject*> operands = IntersectionOperands(walk, object);
  geo::Meet result;
  if (!AnyWithoutResult(walk, operands)) result = IntersectObjectShapes(operands);
  if (result.empty()) {
    HideObject(walk.ws, object);
    return &object;
  }
  std::optional<ObjectKind> kind = KindOfResult(result.kind());
  if (kind && *kind != object.Type() && *kind != ObjectKind::Plane && *kind != ObjectKind::Sphere &&
      walk.Sampling()) {
    // Sampling makes no objects: the construction has no result of its kind
    // until the document is restored.
    HideObject(walk.ws, object);
    walk.SetKindMismatch(&object, true);
    return &object;
  }
  ShowObject(walk.ws, object);
  // A plane or a sphere cannot stand in for a point, segment, line or circle.
  if (!kind || *kind == ObjectKind::Plane || *kind == ObjectKind::Sphere) return &object;
  TObject* current = &object;
  if (*kind != object.Type()) current = Replace(walk, object, result);
  WriteResult(walk, *current, result);
  return current;
}

// Placeholder geometry of a replacement; the result is written right after.
TObject& NewPlaceholder(RecomputeWalk& walk, ObjectKind kind) {
  Workspace& ws = walk.ws;
  switch (kind) {
    case ObjectKind::Point: return NewPoint(ws, 0, 0, 0);
    case ObjectKind::Segment: return NewSegment(ws, 0, 0, 0, 1, 0, 0);
    case ObjectKind::Line: return NewLine(ws, 0, 0, 0, 1, 0, 0);
    default: return NewCircle(ws, 0, 0, 0, 0, 1, 0, 1);
  }
}

TObject* Replace(RecomputeWalk& walk, TObject& old, const geo::Meet& result) {
  Workspace& ws = walk.ws;
  TObject& replacement = NewPlaceholder(walk, *KindOfResult(result.kind()));
  replacement.Mark = result.pointPair ? kMarkPointPair : kMarkNormal;
  TransferIdentity(ws, replacement, old);
  TreeNode* newNode = ws.tree().NodeOf(&replacement);
  // Loci are listed below their traced object's node: keep them listed.
  if (TreeNode* oldNode = ws.tree().NodeOf(&old); oldNode && newNode) {
    for (int i = oldNode->ChildCount() - 1; i >= 0; --i) {
      TreeNode& child = oldNode->Child(i);
      if (child.Object && child.Object->Type() == ObjectKind::Locus) ws.tree().MoveNode(&child, *newNode);
    }
  }
  walk.Replaced(&old, &replacement);
  ws.DestroyObject(&old);
  if (ws.frontend()) ws.frontend()->ClearHighlights();
  if (newNode) ws.tree().SetText(newNode, replacement.Name);
  return &replacement;
}

void WriteResult(RecomputeWalk& walk, TObject& object, const geo::Meet& result) {
  Workspace& ws = walk.ws;
  if (auto* point = AsPoint(&object)) {
    Vector3 at = std::get<geo::Point>(result.shape).at;
    WriteTexts(point->Position, at);
    SetKugel(ws, *point, at, kPointRadius);
  } else if (auto* segment = AsSegment(&object)) {
    const auto& s = std::get<geo::Segment>(result.shape);
    WriteTexts(segment->Punkt1, s.start);
    WriteTexts(segment->Punkt2, s.end);
    SetStrecke(ws, *segment, s.start, s.end);
    if (segment->Mark == kMarkPointPair) {
      CreateEndPoints(ws, *segment);
      ws.tree().DeleteNode(ws.tree().NodeOf(segment));
      HideObject(walk.ws, *segment);
      segment->Mark = kMarkKeptHidden;
    }
  } else if (auto* line = AsLine(&object)) {
    const auto& g = std::get<geo::Line>(result.shape);
    Vector3 direction = geo::XLength(g.defined) > 0 ? g.defined : g.dir;
    WriteTexts(line->Aufpunkt, g.base);
    WriteTexts(line->Richtung, direction);
    SetGerade(ws, *line, g.base, direction);
  } else if (auto* circle = AsCircle(&object)) {
    const auto& k = std::get<geo::Circle>(result.shape);
    WriteTexts(circle->Position, k.centre);
    WriteTexts(circle->Direction, k.normal);
    AssignNumberText(circle->Radius, k.radius);
    SetKreis(ws, *circle, k.centre, k.radius, k.normal);
  }
}

void RecomputeNormal(RecomputeWalk& walk, TObject& object) {
  Workspace& ws = walk.ws;
  TGerade* line = AsLine(&object);
  if (!line) return;
  TPunkt* p = PointParent(walk, object, 0);
  TObject* g = Parent(walk, object, 1);
  if (!p || !g || walk.WithoutResult(*g)) return HideObject(walk.ws, object);
  ScratchLine normal;
  if (g->Type() == ObjectKind::Line || g->Type() == ObjectKind::Segment) {
    // In scene order, as the drawn carrier was always read here.
    Vector3 w = MathToScene(CarrierPoint(*g)) - MathToScene(p->Coords);
    Vector3 u = MathToScene(CarrierAxis(*g));
    if (geo::XLength(w) == 0 || CosineIsOne(w, u)) return HideObject(walk.ws, object);
    if (auto* segment = AsSegment(g)) {
      // Both differences and the direction in math order: the foot of the
      // perpendicular lies outside when both ends are on the same side.
      Vector3 um = SceneToMath(u);
      Real d1 = geo::XDot(p->Coords - segment->StartPoint, um);
      Real d2 = geo::XDot(p->Coords - segment->EndPoint, um);
      if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) {
        HideObject(walk.ws, object);
        return;
      }
    }
    NormalLineToLine(normal, *p, *g);
  } else if (auto* plane = AsPlane(g)) {
    NormalLineToPlane(normal, *p, *plane);
  } else {
    return HideObject(walk.ws, object);
  }
  ShowObject(walk.ws, object);
  WriteTexts(line->Aufpunkt, normal.BasePoint);
  WriteTexts(line->Richtung, normal.DirVector);
  SetGerade(ws, *line, normal.BasePoint, normal.DirVector);
  return;
}

void RecomputeTrace(RecomputeWalk& walk, TObject& object) {
  Workspace& ws = walk.ws;
  TGerade* line = AsLine(&object);
  if (!line) return;
  TEbene* plane = UsableParent<TEbene>(walk, object, 0, [](TObject* o) { return AsPlane(o); });
  if (!plane) return HideObject(walk.ws, object);
  ShowObject(walk.ws, object);
  // The zero component of the current direction tells which trace this is
  // (the last zero one, in scene order x, y, z = X2, X3, X1): the trace in
  // the X1-X3, X1-X2 or X2-X3 plane.
  const Vector3 u = line->Axis;
  int from = -1, to = -1;
  if (u.y == 0) from = 0, to = 2;
  if (u.z == 0) from = 0, to = 1;
  if (u.x == 0) from = 1, to = 2;
  if (from < 0) return;
  // An infinite intercept (plane parallel to an axis) or a plane through the
  // origin leaves no trace line.
  const geo::Meet trace = TraceLine(plane->Intercepts, from, to);
  if (trace.empty()) return HideObject(walk.ws, object);
  const geo::Line& t = std::get<geo::Line>(trace.shape);
  SetGerade(ws, *line, t.base, t.defined);
}

void RecomputeEndPoint(RecomputeWalk& walk, TObject& object, bool start) {
  Workspace& ws = walk.ws;
  TPunkt* point = AsPoint(&object);
  if (!point) return;
  TStrecke* segment = UsableParent<TStrecke>(walk, object, 0, [](TObject* o) { return AsSegment(o); });
  if (!segment || PointPairWithoutResult(walk, *segment)) return HideObject(walk.ws, object);
  ShowObject(walk.ws, object);
  point->Coords = std::get<geo::Point>(EndPointOf(segment->StartPoint, segment->EndPoint, start).shape).at;
  SetKugel(ws, *point, point->Coords, kPointRadius);
}

// Each creation mode with its recomputation from the parents' current values
// (the value functions of constructions.h do the geometry). The result is the
// object itself, or the object that replaced it (an intersection whose result
// changed kind).
struct ModeStep {
  const char* mode;
  TObject* (*recompute)(RecomputeWalk& walk, TObject& object, const std::string& changed);
};

template <void (*step)(RecomputeWalk&, TObject&)>
TObject* InPlace(RecomputeWalk& walk, TObject& object, const std::string&) {
  step(walk, object);
  return &object;
}

const ModeStep kModeSteps[] = {
    {kModeSegment2P, InPlace<RecomputeSegment2P>},
    {kModeLine2P, InPlace<RecomputeLine2P>},
    {kModePlane3P, InPlace<RecomputePlane3P>},
    {kModePlanePL, InPlace<RecomputePlanePL>},
    {kModeIntersection, [](RecomputeWalk& walk, TObject& object, const std::string&) {
       return RecomputeIntersection(walk, object);
     }},
    {kModeNormal, InPlace<RecomputeNormal>},
    {kModeTrace, InPlace<RecomputeTrace>},
    {kModeStartPoint, [](RecomputeWalk& walk, TObject& object, const std::string&) {
       RecomputeEndPoint(walk, object, true);
       return &object;
     }},
    {kModeEndPoint, [](RecomputeWalk& walk, TObject& object, const std::string&) {
       RecomputeEndPoint(walk, object, false);
       return &object;
     }},
    {kModeLocus, [](RecomputeWalk& walk, TObject& object, const std::string& changed) {
       // Not while its own parameter is being varied: that would recurse.
       if (auto* locus = AsLocus(&object); locus && locus->Parameter != changed) ResampleLocus(walk, *locus);
       return &object;
     }},
};

TObject* RecomputeOwn(RecomputeWalk& walk, TObject& object, const std::string& changed) {
  for (const ModeStep& step : kModeSteps)
    if (object.CreationMode == step.mode) return step.recompute(walk, object, changed);
  return &object;
}

// ---- parameter changes ----

// The objects a parameter change evaluates again: those whose definition
// texts use the parameter.
bool TextsUse(const TObject& object, const std::string& name) {
  return AnyTextOf(object, TextUse::Definition, [&](const std::string& text) { return UsesParameter(text, name); });
}

// Evaluates every text first, so that a failure leaves the fields as they were.
void Reevaluate(Workspace& ws, TObject& object) {
  const KindTraits& traits = Traits(object.Type());
  if (!traits.placeDefinition) return;
  const std::vector<std::string> texts = TextsOf(object, TextUse::Definition);
  std::vector<float> values;
  values.reserve(texts.size());
  for (const std::string& text : texts)
    values.push_back(EvaluateExpression(text, ws.vars()));
  if (traits.placeDefinition(ws, object, values))
    ShowObject(ws, object);
  else
    HideObject(ws, object);
}

}  // namespace

// ---- public ----

void ShowObject(Workspace& ws, TObject& object) {
  if (object.Mark != kMarkKeptHidden) object.Visible = true;
  ws.document().Changed(object, Change::Show);
}

void HideObject(Workspace& ws, TObject& object) {
  object.Visible = false;
  ws.document().Changed(object, Change::Show);
}

bool HasNoResult(const TObject& object) { return !object.Visible && object.Mark != kMarkKeptHidden; }

RecomputeWalk::RecomputeWalk(Workspace& workspace) : ws(workspace), announce_{workspace}, hold_(workspace) {}

RecomputeWalk::Announce::Announce(Workspace& workspace) : ws(workspace) { ws.sync().BeginBatch(); }

// The drawing follows all at once, then the view is told.
RecomputeWalk::Announce::~Announce() {
  ws.sync().EndBatch();
  try {
    if (ws.frontend()) ws.frontend()->SceneChanged();
  } catch (...) {
    // A view that cannot be told to redraw redraws with its next frame.
  }
}

TObject* RecomputeWalk::Resolve(const std::string& name) const {
  return name.empty() ? nullptr : FindObject(name, ws.document());
}

TObject* RecomputeWalk::Current(TObject* object) const {
  // A replacement may itself be replaced later in the walk.
  for (auto hit = replaced_.find(object); hit != replaced_.end(); hit = replaced_.find(object)) object = hit->second;
  return object;
}

void RecomputeWalk::Replaced(TObject* old, TObject* replacement) {
  replaced_[old] = replacement;
  kindMismatch_.erase(old);
}

bool RecomputeWalk::IsSampling(const TObject* locus) const {
  return std::find(sampling_.begin(), sampling_.end(), locus) != sampling_.end();
}

RecomputeWalk::SamplingScope::SamplingScope(RecomputeWalk& walk, const TObject* locus) : walk_(walk) {
  walk_.sampling_.push_back(locus);
  ++walk_.samplingDepth_;
}

RecomputeWalk::SamplingScope::~SamplingScope() {
  walk_.sampling_.pop_back();
  --walk_.samplingDepth_;
}

bool RecomputeWalk::WithoutResult(const TObject& object) const {
  return HasNoResult(object) || (!kindMismatch_.empty() && kindMismatch_.count(&object) > 0);
}

void RecomputeWalk::SetKindMismatch(const TObject* object, bool mismatch) {
  if (mismatch)
    kindMismatch_.insert(object);
  else if (!kindMismatch_.empty())
    kindMismatch_.erase(object);
}

std::vector<TObject*> RecomputeWalk::UsersOf(const std::string& parameter) const {
  std::vector<TObject*> users;
  for (const KindTraits& traits : AllKinds()) {
    const ObjectKind kind = traits.kind;
    if (!traits.placeDefinition) continue;  // loci are resampled, not evaluated
    for (TObject* object : ws.document().ObjectsOf(kind))
      if (TextsUse(*object, parameter)) users.push_back(object);
  }
  return users;
}

std::vector<RecomputeStep> RecomputeWalk::Order(const std::vector<TObject*>& starts, bool reevaluateStarts,
                                                const TObject* towards) {
  // The objects reached, numbered in the order they are first met depth
  // first (starts in order, children in list order), with their links. A
  // slider step walks the whole scene: the bookkeeping comes from one pool
  // that is released at once.
  std::pmr::monotonic_buffer_resource pool;
  std::vector<RecomputeStep> found;
  std::pmr::vector<std::pmr::vector<int>> children(&pool);
  std::vector<int> parentsWaiting;
  std::pmr::unordered_map<const TObject*, int> number(&pool);
  auto meet = [&](TObject* object) {
    auto [it, added] = number.emplace(object, static_cast<int>(found.size()));
    if (added) {
      found.push_back({object});
      children.emplace_back();
      parentsWaiting.push_back(0);
    }
    return std::pair{it->second, added};
  };
  struct Frame {
    int node;
    std::size_t next;
  };
  std::vector<Frame> stack;
  for (TObject* start : starts) {
    if (!start) continue;
    auto [root, added] = meet(start);
    RecomputeStep& step = found[static_cast<std::size_t>(root)];
    (reevaluateStarts ? step.reevaluate : step.rebuild) = true;
    if (!added) continue;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      const TObject* object = found[static_cast<std::size_t>(frame.node)].object;
      if (frame.next >= object->Children.size()) {
        stack.pop_back();
        continue;
      }
      const std::string& name = object->Children[frame.next++];
      TObject* child = Resolve(name);
      if (!child) continue;
      const int from = frame.node;
      auto [to, fresh] = meet(child);
      children[static_cast<std::size_t>(from)].push_back(to);
      ++parentsWaiting[static_cast<std::size_t>(to)];
      found[static_cast<std::size_t>(to)].rebuild = true;
      if (fresh) stack.push_back({to, 0});  // `frame` may dangle from here on
    }
  }

  // Only what leads to the target: walk the links backwards from it.
  std::vector<char> keep(found.size(), towards ? 0 : 1);
  if (towards) {
    auto target = number.find(towards);
    if (target == number.end()) return {};
    std::vector<std::vector<int>> parents(found.size());
    for (std::size_t from = 0; from < found.size(); ++from)
      for (int to : children[from]) parents[static_cast<std::size_t>(to)].push_back(static_cast<int>(from));
    std::vector<int> todo{target->second};
    keep[static_cast<std::size_t>(target->second)] = 1;
    while (!todo.empty()) {
      int node = todo.back();
      todo.pop_back();
      for (int parent : parents[static_cast<std::size_t>(node)])
        if (!keep[static_cast<std::size_t>(parent)] &&
            found[static_cast<std::size_t>(parent)].object->Type() != ObjectKind::Locus) {
          keep[static_cast<std::size_t>(parent)] = 1;
          todo.push_back(parent);
        }
    }
  }

  // Dependency order: an object is ready when all of its parents among the
  // found ones are done; of the ready ones the first met goes first, so a
  // tree keeps the depth-first order. Where names lead round in a circle no
  // object is ready: the first met of the rest goes on.
  std::vector<RecomputeStep> order;
  order.reserve(found.size());
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (parentsWaiting[i] == 0) ready.push(static_cast<int>(i));
  std::vector<char> done(found.size(), 0);
  std::size_t firstLeft = 0;
  for (std::size_t left = found.size(); left > 0;) {
    int node;
    if (!ready.empty()) {
      node = ready.top();
      ready.pop();
      if (done[static_cast<std::size_t>(node)]) continue;  // went on ahead of a circle
    } else {
      while (done[firstLeft]) ++firstLeft;
      node = static_cast<int>(firstLeft);
    }
    done[static_cast<std::size_t>(node)] = 1;
    --left;
    if (keep[static_cast<std::size_t>(node)]) order.push_back(found[static_cast<std::size_t>(node)]);
    for (int child : children[static_cast<std::size_t>(node)])
      if (--parentsWaiting[static_cast<std::size_t>(child)] == 0 && !done[static_cast<std::size_t>(child)])
        ready.push(child);
  }
  return order;
}

void RecomputeWalk::Run(std::vector<RecomputeStep>& steps, const std::string& changedParameter) {
  for (RecomputeStep& step : steps) {
    TObject* object = Current(step.object);
    step.object = object;
    if (step.reevaluate) {
      try {
        Reevaluate(ws, *object);
      } catch (const std::exception&) {
        HideObject(ws, *object);
      }
    }
    if (step.rebuild) step.object = RecomputeOwn(*this, *object, changedParameter);
  }
}

TObject* Recompute(Workspace& ws, TObject* object, const std::string& changedParameter) {
  if (!object) return object;
  RecomputeWalk walk(ws);
  std::vector<RecomputeStep> steps = walk.Order({object}, false);
  walk.Run(steps, changedParameter);
  return walk.Current(object);
}

void RecomputeChildren(Workspace& ws, TObject* object, const std::string& changedParameter) {
  if (!object) return;
  RecomputeWalk walk(ws);
  std::vector<TObject*> children;
  for (const std::string& name : object->Children)
    if (TObject* child = walk.Resolve(name)) children.push_back(child);
  std::vector<RecomputeStep> steps = walk.Order(children, false);
  walk.Run(steps, changedParameter);
}

void ParameterChanged(Workspace& ws, const std::string& parameter) {
  ++ws.vars().Recomputations;
  ws.vars().LastRecomputed = parameter;
  RecomputeWalk walk(ws);
  std::vector<RecomputeStep> steps = walk.Order(walk.UsersOf(parameter), true);
  walk.Run(steps, parameter);
}

void TransferIdentity(Workspace& ws, TObject& newObject, TObject& oldObject) {
  Vector4 colour = oldObject.Front;
  newObject.Front = colour;
  newObject.Back = colour;
  if (auto* point = AsPoint(&newObject)) point->LabelFront = colour;
  ws.document().Changed(newObject, Change::Paint);
  Rename(&newObject, oldObject.Name, ws.document());
  for (const std::string& child : oldObject.Children) newObject.Children.push_back(child);
  for (const std::string& parent : oldObject.Parents) newObject.Parents.push_back(parent);
  newObject.CreationMode = oldObject.CreationMode;
}

}  // namespace geomira
