#include "construct/recompute.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <unordered_map>
#include <vector>

#include "construct/constructions.h"
#include "construct/locus.h"
#include "analysis/intersect_objects.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "model/realise.h"

namespace geomira {
namespace {

using geo::Real;

// The objects being recomputed in the current walk, outermost first. A name
// list that leads back to one of them (possible only with shared names) would
// recurse for ever, so such a child is skipped.
thread_local std::vector<const TObject*> tPath;

// Counts objects destroyed by replacement, so that a walk over a snapshot of
// a group knows when it must check that an entry still lives.
thread_local unsigned long tDestroyed = 0;

// While a walk runs, names are resolved through an index built from the
// document (the same first hit as FindObject: kinds in search order, lower
// index first). Every change of names or objects made during a walk comes
// from a replacement or from end points made for a point pair, and both drop
// the index; it is rebuilt on the next lookup. A short walk scans instead:
// the index pays off only after a few lookups.
constexpr int kScansBeforeIndex = 8;

struct NameIndex {
  std::unordered_map<std::string, TObject*> byName;
  bool valid = false;
  int scans = 0;
};
thread_local NameIndex* tIndex = nullptr;

// The index lives for the outermost walk only, so that nothing that changes
// the document between two walks can leave it stale.
struct WalkIndex {
  WalkIndex() : owner(tIndex == nullptr) {
    if (owner) tIndex = &index;
  }
  ~WalkIndex() {
    if (owner) tIndex = nullptr;
  }
  WalkIndex(const WalkIndex&) = delete;
  WalkIndex& operator=(const WalkIndex&) = delete;
  bool owner;
  NameIndex index;
};

void BuildIndex(const TDocument& doc, NameIndex& index) {
  index.byName.clear();
  for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Line, ObjectKind::Segment, ObjectKind::Plane,
                          ObjectKind::Circle, ObjectKind::Sphere, ObjectKind::Locus}) {
    SceneNode& group = doc.Group(kind);
    for (int i = TDocument::FirstUserIndex(kind); i < group.ChildCount(); ++i)
      if (auto* object = dynamic_cast<TObject*>(&group.Child(i))) index.byName.emplace(object->Name, object);
  }
  index.valid = true;
}

void NamesChanged() {
  if (tIndex) tIndex->valid = false;
}

TObject* Resolve(const Workspace& ws, const std::string& name) {
  if (name.empty()) return nullptr;
  if (!tIndex || (!tIndex->valid && ++tIndex->scans <= kScansBeforeIndex)) return FindObject(name, ws.document);
  if (!tIndex->valid) BuildIndex(ws.document, *tIndex);
  auto hit = tIndex->byName.find(name);
  return hit == tIndex->byName.end() ? nullptr : hit->second;
}

struct PathEntry {
  explicit PathEntry(const TObject* object) : index(tPath.size()) { tPath.push_back(object); }
  ~PathEntry() { tPath.resize(index); }
  void Replace(const TObject* object) { tPath[index] = object; }
  std::size_t index;
};

bool OnPath(const TObject* object) { return std::find(tPath.begin(), tPath.end(), object) != tPath.end(); }

// A walk that starts afresh (a parameter change, also one made while a locus
// is being sampled) has its own path.
struct FreshPath {
  FreshPath() : saved(std::move(tPath)) { tPath.clear(); }
  ~FreshPath() { tPath = std::move(saved); }
  std::vector<const TObject*> saved;
};

Texts3 TextsOf(Vector3 v) { return {NumberText(v.x), NumberText(v.y), NumberText(v.z)}; }

bool IsLive(const Workspace& ws, const TObject* object, ObjectKind kind) {
  return ws.document.Group(kind).IndexOf(object) >= 0;
}

// ---- deferred descriptions ----

thread_local int tDeferDepth = 0;
thread_local const TObject* tLastDescribed = nullptr;
thread_local ObjectKind tLastKind = ObjectKind::Point;

// Passes everything on except the properties lines, which are shown once at
// the end of the walk.
class QuietProperties : public Frontend {
 public:
  explicit QuietProperties(Frontend* inner) : inner_(inner) {}
  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override {
    if (inner_) inner_->ShowMessage(kind, caption, text);
  }
  Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override {
    return inner_ ? inner_->Ask(caption, text, withCancel) : Answer::Yes;
  }
  void ParameterCreated(const std::string& name, float value) override {
    if (inner_) inner_->ParameterCreated(name, value);
  }
  void ClearHighlights() override {
    if (inner_) inner_->ClearHighlights();
  }
  void SceneChanged() override {
    if (inner_) inner_->SceneChanged();
  }
  void WorkStarted(const std::string& caption, long long total) override {
    if (inner_) inner_->WorkStarted(caption, total);
  }
  void WorkProgressed(long long done) override {
    if (inner_) inner_->WorkProgressed(done);
  }
  void WorkFinished() override {
    if (inner_) inner_->WorkFinished();
  }

 private:
  Frontend* inner_;
};

// ---- parents ----

TObject* Parent(Workspace& ws, const TObject& object, int index) {
  if (index < 0 || index >= static_cast<int>(object.Parents.size())) return nullptr;
  return Resolve(ws, object.Parents[static_cast<std::size_t>(index)]);
}

// The parent, when it exists and has a result.
template <typename T, typename Cast>
T* UsableParent(Workspace& ws, const TObject& object, int index, Cast cast) {
  TObject* parent = Parent(ws, object, index);
  T* typed = cast(parent);
  if (!typed || HasNoResult(*typed)) return nullptr;
  return typed;
}

TPunkt* PointParent(Workspace& ws, const TObject& object, int index) {
  return UsableParent<TPunkt>(ws, object, index, [](TObject* o) { return AsPoint(o); });
}

// Rounding noise aside, the value is 1.
bool CosineIsOne(Vector3 a, Vector3 b) {
  Real cosine = geo::XDot(a, b) / std::sqrt(geo::XDot(a, a) * geo::XDot(b, b));
  return geo::WithinZero(std::fabs(cosine) - 1, geo::kParallelTolerance);
}

// The operands of an intersection in parent order: the first two, or the
// first three when the third resolves; every further entry as well (the
// command stores all intersected objects as parents).
std::vector<const TObject*> IntersectionOperands(Workspace& ws, const TObject& object) {
  std::vector<const TObject*> operands{Parent(ws, object, 0), Parent(ws, object, 1)};
  int count = ParentCount(&object);
  if (count > 2 && Parent(ws, object, 2)) {
    for (int i = 2; i < count; ++i) operands.push_back(Parent(ws, object, i));
  }
  return operands;
}

bool AnyWithoutResult(const std::vector<const TObject*>& objects) {
  for (const TObject* o : objects)
    if (o && HasNoResult(*o)) return true;
  return false;
}

// An auxiliary segment that stands for two intersection points is always
// hidden, so its visibility does not tell whether the intersection exists.
bool PointPairWithoutResult(Workspace& ws, const TStrecke& segment) {
  if (segment.Mark != kMarkKeptHidden || segment.CreationMode != kModeIntersection) return false;
  std::vector<const TObject*> operands = IntersectionOperands(ws, segment);
  return AnyWithoutResult(operands) || IntersectObjectShapes(operands).empty();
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

struct Outcome {
  TObject* object;            // the object that now stands for the recomputed one
  bool childrenDone = false;  // the mode already walked the children
};

void RecomputeSegment2P(Workspace& ws, TObject& object) {
  TStrecke* segment = AsSegment(&object);
  TPunkt* a = PointParent(ws, object, 0);
  TPunkt* b = PointParent(ws, object, 1);
  if (!segment) return;
  if (!a || !b) return HideObject(object);
  Vector3 A = a->GetPosition(), B = b->GetPosition();
  if (geo::XLength(A - B) == 0) return HideObject(object);
  ShowObject(object);
  segment->Punkt1 = TextsOf(a->Coords);
  segment->Punkt2 = TextsOf(b->Coords);
  SetStrecke(ws, *segment, A, B);
}

void RecomputeLine2P(Workspace& ws, TObject& object) {
  TGerade* line = AsLine(&object);
  TPunkt* a = PointParent(ws, object, 0);
  TPunkt* b = PointParent(ws, object, 1);
  if (!line) return;
  if (!a || !b) return HideObject(object);
  Vector3 A = a->GetPosition(), B = b->GetPosition();
  if (geo::XLength(A - B) == 0) return HideObject(object);
  ShowObject(object);
  line->Aufpunkt = TextsOf(a->Coords);
  line->Richtung = TextsOf(b->Coords - a->Coords);
  SetGerade(ws, *line, A, B - A);
}

// A plane through A with normal n (scene order); hidden when n is zero.
void PlaceConstructedPlane(Workspace& ws, TEbene& plane, Vector3 A, Vector3 n) {
  if (geo::XLength(n) == 0) return HideObject(plane);
  ShowObject(plane);
  plane.Aufpunkt = TextsOf(SceneToMath(A));
  plane.Normale = TextsOf(SceneToMath(n));
  plane.Konstante = NumberText(-geo::XDot(A, n));
  SetEbene(ws, plane, A, n);
  CentrePlane(ws, plane);
}

void RecomputePlane3P(Workspace& ws, TObject& object) {
  TEbene* plane = AsPlane(&object);
  TPunkt* a = PointParent(ws, object, 0);
  TPunkt* b = PointParent(ws, object, 1);
  TPunkt* c = PointParent(ws, object, 2);
  if (!plane) return;
  if (!a || !b || !c) return HideObject(object);
  Vector3 A = a->GetPosition();
  PlaceConstructedPlane(ws, *plane, A, Cross(b->GetPosition() - A, c->GetPosition() - A));
}

void RecomputePlanePL(Workspace& ws, TObject& object) {
  TEbene* plane = AsPlane(&object);
  TPunkt* p = PointParent(ws, object, 0);
  TGerade* g = UsableParent<TGerade>(ws, object, 1, [](TObject* o) { return AsLine(o); });
  if (!plane) return;
  if (!p || !g) return HideObject(object);
  Vector3 P = p->GetPosition();
  PlaceConstructedPlane(ws, *plane, P, Cross(g->GetPosition() - P, g->GetUp()));
}

void WriteResult(Workspace& ws, TObject& object, const geo::Meet& result);
TObject* Replace(Workspace& ws, TObject& old, const geo::Meet& result, PathEntry& entry);

Outcome RecomputeIntersection(Workspace& ws, TObject& object, PathEntry& entry) {
  std::vector<const TObject*> operands = IntersectionOperands(ws, object);
  geo::Meet result;
  if (!AnyWithoutResult(operands)) result = IntersectObjectShapes(operands);
  if (result.empty()) {
    HideObject(object);
    return {&object};
  }
  ShowObject(object);
  std::optional<ObjectKind> kind = KindOfResult(result.kind());
  // A plane or a sphere cannot stand in for a point, segment, line or circle.
  if (!kind || *kind == ObjectKind::Plane || *kind == ObjectKind::Sphere) return {&object};
  TObject* current = &object;
  if (*kind != object.Type()) current = Replace(ws, object, result, entry);
  WriteResult(ws, *current, result);
  return {current};
}

// Placeholder geometry of a replacement; the result is written right after.
TObject& NewPlaceholder(Workspace& ws, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Point: return NewPoint(ws, 0, 0, 0);
    case ObjectKind::Segment: return NewSegment(ws, 0, 0, 0, 1, 0, 0);
    case ObjectKind::Line: return NewLine(ws, 0, 0, 0, 1, 0, 0);
    default: return NewCircle(ws, 0, 0, 0, 0, 1, 0, 1);
  }
}

TObject* Replace(Workspace& ws, TObject& old, const geo::Meet& result, PathEntry& entry) {
  TObject& replacement = NewPlaceholder(ws, *KindOfResult(result.kind()));
  replacement.Mark = result.pointPair ? kMarkPointPair : kMarkNormal;
  TransferIdentity(ws, replacement, old);
  TreeNode* newNode = ws.tree.NodeOf(&replacement);
  // Loci are listed below their traced object's node: keep them listed.
  if (TreeNode* oldNode = ws.tree.NodeOf(&old); oldNode && newNode) {
    for (int i = oldNode->ChildCount() - 1; i >= 0; --i) {
      TreeNode& child = oldNode->Child(i);
      if (child.Object && child.Object->Type() == ObjectKind::Locus) ws.tree.MoveNode(&child, *newNode);
    }
  }
  ws.DestroyObject(&old);
  ++tDestroyed;
  NamesChanged();
  entry.Replace(&replacement);
  if (ws.frontend) ws.frontend->ClearHighlights();
  if (newNode) ws.tree.SetText(newNode, replacement.Name);
  return &replacement;
}

void WriteResult(Workspace& ws, TObject& object, const geo::Meet& result) {
  if (auto* point = AsPoint(&object)) {
    Vector3 at = std::get<geo::Point>(result.shape).at;
    point->Position = TextsOf(at);
    SetKugel(ws, *point, MathToScene(at), kPointRadius);
  } else if (auto* segment = AsSegment(&object)) {
    const auto& s = std::get<geo::Segment>(result.shape);
    segment->Punkt1 = TextsOf(s.start);
    segment->Punkt2 = TextsOf(s.end);
    SetStrecke(ws, *segment, MathToScene(s.start), MathToScene(s.end));
    if (segment->Mark == kMarkPointPair) {
      CreateEndPoints(ws, *segment);
      NamesChanged();
      ws.tree.DeleteNode(ws.tree.NodeOf(segment));
      HideObject(*segment);
      segment->Mark = kMarkKeptHidden;
    }
  } else if (auto* line = AsLine(&object)) {
    const auto& g = std::get<geo::Line>(result.shape);
    Vector3 direction = geo::XLength(g.defined) > 0 ? g.defined : g.dir;
    line->Aufpunkt = TextsOf(g.base);
    line->Richtung = TextsOf(direction);
    SetGerade(ws, *line, MathToScene(g.base), MathToScene(direction));
  } else if (auto* circle = AsCircle(&object)) {
    const auto& k = std::get<geo::Circle>(result.shape);
    circle->Position = TextsOf(k.centre);
    circle->Direction = TextsOf(k.normal);
    circle->Radius = NumberText(k.radius);
    SetKreis(ws, *circle, MathToScene(k.centre), k.radius, MathToScene(k.normal));
  }
}

Outcome RecomputeNormal(Workspace& ws, TObject& object) {
  TGerade* line = AsLine(&object);
  if (!line) return {&object};
  TPunkt* p = PointParent(ws, object, 0);
  TObject* g = Parent(ws, object, 1);
  if (!p || !g || HasNoResult(*g)) {
    HideObject(object);
    return {&object};
  }
  ScratchLine normal;
  if (g->Type() == ObjectKind::Line || g->Type() == ObjectKind::Segment) {
    Vector3 w = g->GetPosition() - p->GetPosition();
    Vector3 u = g->GetUp();
    if (geo::XLength(w) == 0 || CosineIsOne(w, u)) {
      HideObject(object);
      return {&object};
    }
    if (auto* segment = AsSegment(g)) {
      // Both differences and the direction in math order: the foot of the
      // perpendicular lies outside when both ends are on the same side.
      Vector3 um = SceneToMath(u);
      Real d1 = geo::XDot(p->Coords - segment->StartPoint, um);
      Real d2 = geo::XDot(p->Coords - segment->EndPoint, um);
      if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) {
        HideObject(object);
        RecomputeChildren(ws, &object, "");
        return {&object, true};
      }
    }
    NormalLineToLine(normal, *p, *g);
  } else if (auto* plane = AsPlane(g)) {
    NormalLineToPlane(normal, *p, *plane);
  } else {
    HideObject(object);
    return {&object};
  }
  ShowObject(object);
  line->Aufpunkt = TextsOf(normal.BasePoint);
  line->Richtung = TextsOf(normal.DirVector);
  SetGerade(ws, *line, MathToScene(normal.BasePoint), MathToScene(normal.DirVector));
  return {&object};
}

void RecomputeTrace(Workspace& ws, TObject& object) {
  TGerade* line = AsLine(&object);
  if (!line) return;
  TEbene* plane = UsableParent<TEbene>(ws, object, 0, [](TObject* o) { return AsPlane(o); });
  if (!plane) return HideObject(object);
  float s1 = plane->Intercepts.x, s2 = plane->Intercepts.y, s3 = plane->Intercepts.z;
  ShowObject(object);
  // The zero component of the current direction tells which trace this is.
  Vector3 u = line->GetUp();
  Vector3 point, direction;
  bool known = false;
  if (u.x == 0) {
    point = {s1, 0, 0};
    direction = {-s1, 0, s3};
    known = true;
  }
  if (u.y == 0) {
    point = {s1, 0, 0};
    direction = {-s1, s2, 0};
    known = true;
  }
  if (u.z == 0) {
    point = {0, s2, 0};
    direction = {0, -s2, s3};
    known = true;
  }
  if (!known) return;
  // An infinite intercept (plane parallel to an axis) or a plane through the
  // origin leaves no trace line.
  Real length = geo::XLength(direction);
  if (!std::isfinite(length) || length == 0 || !geo::IsFinite(point)) return HideObject(object);
  SetGerade(ws, *line, MathToScene(point), MathToScene(direction));
}

void RecomputeEndPoint(Workspace& ws, TObject& object, bool start) {
  TPunkt* point = AsPoint(&object);
  if (!point) return;
  TStrecke* segment = UsableParent<TStrecke>(ws, object, 0, [](TObject* o) { return AsSegment(o); });
  if (!segment || PointPairWithoutResult(ws, *segment)) return HideObject(object);
  ShowObject(object);
  point->Coords = start ? segment->StartPoint : segment->EndPoint;
  SetKugel(ws, *point, MathToScene(point->Coords), kPointRadius);
}

Outcome RecomputeOwn(Workspace& ws, TObject& object, const std::string& changed, PathEntry& entry) {
  const std::string& mode = object.CreationMode;
  if (mode == kModeSegment2P) {
    RecomputeSegment2P(ws, object);
  } else if (mode == kModeLine2P) {
    RecomputeLine2P(ws, object);
  } else if (mode == kModePlane3P) {
    RecomputePlane3P(ws, object);
  } else if (mode == kModePlanePL) {
    RecomputePlanePL(ws, object);
  } else if (mode == kModeIntersection) {
    return RecomputeIntersection(ws, object, entry);
  } else if (mode == kModeNormal) {
    return RecomputeNormal(ws, object);
  } else if (mode == kModeTrace) {
    RecomputeTrace(ws, object);
  } else if (mode == kModeStartPoint) {
    RecomputeEndPoint(ws, object, true);
  } else if (mode == kModeEndPoint) {
    RecomputeEndPoint(ws, object, false);
  } else if (mode == kModeLocus) {
    // Not while its own parameter is being varied: that would recurse.
    if (auto* locus = AsLocus(&object); locus && locus->Parameter != changed) ResampleLocus(ws, *locus);
  }
  return {&object};
}

// ---- parameter changes ----

bool AnyUses(std::initializer_list<const Texts3*> triples, const std::string& name) {
  for (const Texts3* t : triples)
    for (const std::string& text : *t)
      if (UsesParameter(text, name)) return true;
  return false;
}

bool TextsUse(const TObject& object, const std::string& name) {
  if (auto* p = AsPoint(&object)) return AnyUses({&p->Position}, name);
  if (auto* s = AsSegment(&object)) return AnyUses({&s->Punkt1, &s->Punkt2}, name);
  if (auto* g = AsLine(&object)) return AnyUses({&g->Aufpunkt, &g->Richtung}, name);
  if (auto* e = AsPlane(&object)) return AnyUses({&e->Aufpunkt, &e->Normale}, name);
  if (auto* k = AsCircle(&object)) return AnyUses({&k->Position, &k->Direction}, name) || UsesParameter(k->Radius, name);
  if (auto* K = AsSphere(&object)) return AnyUses({&K->Position}, name) || UsesParameter(K->Radius, name);
  return false;
}

Vector3 Evaluate(const Texts3& texts, TVarsArray& table) { return EvaluateTriple(texts[0], texts[1], texts[2], table); }

// Evaluates every text first, so that a failure leaves the fields as they were.
void Reevaluate(Workspace& ws, TObject& object) {
  TVarsArray& table = ws.vars;
  if (auto* p = AsPoint(&object)) {
    Vector3 at = Evaluate(p->Position, table);
    SetKugel(ws, *p, MathToScene(at), kPointRadius);
    ShowObject(object);
  } else if (auto* s = AsSegment(&object)) {
    Vector3 a = Evaluate(s->Punkt1, table), b = Evaluate(s->Punkt2, table);
    SetStrecke(ws, *s, MathToScene(a), MathToScene(b));
    ShowObject(object);
  } else if (auto* g = AsLine(&object)) {
    Vector3 q = Evaluate(g->Aufpunkt, table), r = Evaluate(g->Richtung, table);
    SetGerade(ws, *g, MathToScene(q), MathToScene(r));
    ShowObject(object);
  } else if (auto* e = AsPlane(&object)) {
    Vector3 a = Evaluate(e->Aufpunkt, table), n = Evaluate(e->Normale, table);
    SetEbene(ws, *e, MathToScene(a), MathToScene(n));
    CentrePlane(ws, *e);
    ShowObject(object);
  } else if (auto* k = AsCircle(&object)) {
    Vector3 c = Evaluate(k->Position, table), n = Evaluate(k->Direction, table);
    float r = EvaluateExpression(k->Radius, table);
    ShowObject(object);
    if (r > 0) {
      SetKreis(ws, *k, MathToScene(c), r, MathToScene(n));
    } else {
      HideObject(object);
    }
  } else if (auto* K = AsSphere(&object)) {
    Vector3 c = Evaluate(K->Position, table);
    float r = EvaluateExpression(K->Radius, table);
    SetKugel(ws, *K, MathToScene(c), r);
    ShowObject(object);
  }
}

}  // namespace

// ---- public ----

void ShowObject(TObject& object) {
  if (object.Mark != kMarkKeptHidden) object.visible = true;
}

void HideObject(TObject& object) { object.visible = false; }

bool HasNoResult(const TObject& object) { return !object.visible && object.Mark != kMarkKeptHidden; }

unsigned long ReplacementCount() { return tDestroyed; }

RecomputeScope::RecomputeScope(Workspace& ws) : ws_(ws), outermost_(tDeferDepth == 0) {
  ++tDeferDepth;
  if (!outermost_) return;
  tLastDescribed = nullptr;
  saved_ = ws.describer;
  ws.describer = [](const TObject& object, std::vector<std::string>&, TVarsArray&) {
    tLastDescribed = &object;
    tLastKind = object.Type();
  };
  // The properties pane is told once, at the end; the parameter table keeps
  // the real frontend for parameters created on first use.
  savedFrontend_ = ws.frontend;
  quiet_ = std::make_unique<QuietProperties>(ws.frontend);
  ws.frontend = quiet_.get();
}

RecomputeScope::~RecomputeScope() {
  --tDeferDepth;
  if (!outermost_) return;
  ws_.describer = saved_;
  ws_.frontend = savedFrontend_;
  if (tLastDescribed && IsLive(ws_, tLastDescribed, tLastKind)) {
    try {
      ws_.Describe(*tLastDescribed);
    } catch (const std::exception&) {
      // The lines written so far stay, as when a realiser describes.
    }
  }
  tLastDescribed = nullptr;
}

TObject* Recompute(Workspace& ws, TObject* object, const std::string& changedParameter) {
  if (!object || OnPath(object)) return object;
  RecomputeScope scope(ws);
  WalkIndex index;
  PathEntry entry(object);
  Outcome outcome = RecomputeOwn(ws, *object, changedParameter, entry);
  if (!outcome.childrenDone) RecomputeChildren(ws, outcome.object, changedParameter);
  return outcome.object;
}

void RecomputeChildren(Workspace& ws, TObject* object, const std::string& changedParameter) {
  if (!object) return;
  // A copy: recomputing a child may change the list (a locus steps out and
  // back in while it is resampled).
  const std::vector<std::string> children = object->Children;
  for (const std::string& name : children) {
    if (name.empty()) continue;
    if (TObject* child = Resolve(ws, name)) Recompute(ws, child, changedParameter);
  }
}

void ParameterChanged(Workspace& ws, const std::string& parameter) {
  RecomputeScope scope(ws);
  WalkIndex index;
  FreshPath fresh;
  for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Line, ObjectKind::Plane,
                          ObjectKind::Circle, ObjectKind::Sphere}) {
    const std::vector<TObject*> objects = ws.document.ObjectsOf(kind);
    const unsigned long destroyedBefore = tDestroyed;
    for (TObject* object : objects) {
      if (tDestroyed != destroyedBefore && !IsLive(ws, object, kind)) continue;
      if (!TextsUse(*object, parameter)) continue;
      try {
        Reevaluate(ws, *object);
      } catch (const std::exception&) {
        HideObject(*object);
      }
      RecomputeChildren(ws, object, parameter);
    }
  }
}

void TransferIdentity(Workspace& ws, TObject& newObject, TObject& oldObject) {
  Vector4 colour = oldObject.material.frontDiffuse;
  newObject.material.frontDiffuse = colour;
  newObject.material.backDiffuse = colour;
  if (auto* point = AsPoint(&newObject); point && point->Label) point->Label->material.frontDiffuse = colour;
  Rename(&newObject, oldObject.Name, ws.document);
  for (const std::string& child : oldObject.Children) newObject.Children.push_back(child);
  for (const std::string& parent : oldObject.Parents) newObject.Parents.push_back(parent);
  newObject.CreationMode = oldObject.CreationMode;
}

}  // namespace geomira
