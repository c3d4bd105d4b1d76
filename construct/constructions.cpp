/*
 * Builds new objects from the tree selection: segment and line through two points, planes through
 * three points or through a point and a line, the intersection of the selection, the normal from a
 * point, the trace lines of a plane, and the end points of a segment. Each tool checks the
 * selection and reports a German message when it does not fit. It then computes the shape with the
 * geometric helpers defined further down, which return an empty Meet for degenerate input, creates
 * the object, and names it after the selected node texts. Finally it links parents and children by
 * name and records the creation in the action list. The button functions only add a
 * selection-count check before calling a tool.
 */
#include "construct/constructions.h"

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/intersect_objects.h"
#include "construct/creation.h"
#include "construct/recompute.h"
#include "expr/number_text.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/realise.h"

namespace geomira {
namespace {

using geo::Real;

// Texts shown as information messages under the program's caption whenever a tool cannot run.
constexpr const char* kTwoPoints = "Wählen Sie bitte zwei Punkte aus";
constexpr const char* kSegmentIdentical = "Die Strecke kann nicht gezeichnet werden (Punkte sind identisch)";
constexpr const char* kLineIdentical = "Die Gerade ist nicht eindeutig (Punkte sind identisch)";
constexpr const char* kPointAndLine = "Wählen Sie bitte einen Punkt und eine Gerade aus";
constexpr const char* kPointOnLinePlane = "Die Ebene ist nicht eindeutig (Punkt liegt auf der Geraden)";
constexpr const char* kThreePoints = "Wählen Sie bitte drei Punkte aus";
constexpr const char* kCollinear = "Die Ebene ist nicht eindeutig (Punkte liegen auf einer Geraden)";
constexpr const char* kNoIntersection = "Keine Schnittmenge vorhanden";
constexpr const char* kIntersectNothing = "Markieren Sie bitte erst die Objekte, die Sie schneiden wollen";
constexpr const char* kIntersectOne = "Markieren Sie bitte mindestens zwei Objekte, die Sie schneiden wollen";
constexpr const char* kNormalSelection = "Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus";
constexpr const char* kNormalOnLine =
    "Der Punkt liegt auf der Geraden, deswegen kann keine eindeutige Normale konstruiert werden";
constexpr const char* kNormalOnSegment =
    "Der Punkt liegt auf der Strecke, deswegen kann keine eindeutige Normale konstruiert werden";
constexpr const char* kNormalMissesSegment = "Die Normale schneidet die Strecke nicht";
constexpr const char* kOriginPlane = "Keine Spurgeraden vorhanden, da diese Ebene eine Ursprungsebene ist";
constexpr const char* kFirstTwoPoints = "Wählen Sie bitte zuerst zwei Punkte aus";
constexpr const char* kFirstThreePoints = "Wählen Sie bitte zuerst drei Punkte aus";
constexpr const char* kFirstPointAndLine = "Wählen Sie bitte zuerst einen Punkt und eine Gerade aus";
// The tree offers these two commands only on planes and segments; the console
// can run them on anything.
constexpr const char* kSelectPlane = "Wählen Sie bitte zuerst eine Ebene aus";
constexpr const char* kSelectSegment = "Wählen Sie bitte zuerst eine Strecke aus";

void Message(Workspace& ws, const std::string& text) { ws.Message(MessageKind::Information, kProgramCaption, text); }

// The text of the selection's node at that position. Callers keep the index within the selection.
std::string NodeText(const Workspace& ws, int selectionIndex) {
  return ws.tree().Selection()[static_cast<std::size_t>(selectionIndex)]->Text;
}

// Sets node text and Name together.
void Rename(Workspace& ws, TObject& object, const std::string& name) {
  // The document's rename comes first, then the node text when the object has a node.
  geomira::Rename(&object, name, ws.document());
  if (TreeNode* node = ws.tree().NodeOf(&object)) ws.tree().SetText(node, name);
}

// Links by the child's current Name, so each tool renames the new object before linking it.
void AddAsChild(TObject& parent, const TObject& child) { AddChild(&parent, child.Name); }

// The first `count` selected objects when all are points (and exist).
bool SelectedPoints(const Workspace& ws, int count, std::vector<TPunkt*>& points) {
  // Fails when fewer nodes than count are selected. Selected nodes beyond count are ignored.
  if (ws.tree().SelectionCount() < count) return false;
  for (int i = 0; i < count; ++i) {
    TPunkt* p = AsPoint(SelectedObject(ws, i));
    if (!p) return false;
    points.push_back(p);
  }
  return true;
}

// Each coordinate as number text, used as the typed fields of a constructed line.
Texts3 TextsOf(Vector3 v) { return {NumberText(v.x), NumberText(v.y), NumberText(v.z)}; }

// The first free "Sg"+n / "P"+n.
std::string UniqueName(const Workspace& ws, const std::string& stem) { return FreeName(stem, ws.document()); }

}  // namespace

TObject* SelectedObject(const Workspace& ws, int selectionIndex) {
  // An index out of range, a group node without an object, and an object no longer in the document
  // all give nullptr.
  if (selectionIndex < 0 || selectionIndex >= ws.tree().SelectionCount()) return nullptr;
  TObject* object = ws.tree().Selection()[static_cast<std::size_t>(selectionIndex)]->Object;
  if (!object || !ws.document().Contains(object)) return nullptr;
  return object;
}

// ---- segment, line, planes ----

void StreckeDurch2Punkte(Workspace& ws) {
  std::vector<TPunkt*> p;
  if (!SelectedPoints(ws, 2, p)) return Message(ws, kTwoPoints);
  // SegmentThrough is empty only when the two points are exactly the same.
  geo::Meet made = SegmentThrough(p[0]->Coords, p[1]->Coords);
  if (made.empty()) return Message(ws, kSegmentIdentical);
  const auto& s = std::get<geo::Segment>(made.shape);
  Vector3 a = s.start, b = s.end;
  std::string s1 = NodeText(ws, 0), s2 = NodeText(ws, 1);
  TStrecke& segment = NewSegment(ws, a.x, a.y, a.z, b.x, b.y, b.z);
  // The name is the segment's default name followed by the two node texts in selection order,
  // passed through FittingName.
  Rename(ws, segment, FittingName(segment.Name + " (" + s1 + ", " + s2 + ")"));
  segment.CreationMode = kModeSegment2P;
  AddParent(&segment, p[0]->Name);
  AddParent(&segment, p[1]->Name);
  AddAsChild(*p[0], segment);
  AddAsChild(*p[1], segment);
  RecordCreation(ws, segment, "Create", true);
}

void GeradeDurch2Punkte(Workspace& ws) {
  std::vector<TPunkt*> p;
  if (!SelectedPoints(ws, 2, p)) return Message(ws, kTwoPoints);
  geo::Meet made = LineThrough(p[0]->Coords, p[1]->Coords);
  if (made.empty()) return Message(ws, kLineIdentical);
  const auto& g = std::get<geo::Line>(made.shape);
  Vector3 a = g.base, d = g.defined;
  std::string s1 = NodeText(ws, 0), s2 = NodeText(ws, 1);
  TGerade& line = NewLine(ws, a.x, a.y, a.z, d.x, d.y, d.z);
  // Unlike the segment, the line's name lists the second node text first.
  Rename(ws, line, FittingName(line.Name + " (" + s2 + ", " + s1 + ")"));
  line.CreationMode = kModeLine2P;
  AddParent(&line, p[0]->Name);
  AddParent(&line, p[1]->Name);
  AddAsChild(*p[0], line);
  AddAsChild(*p[1], line);
  RecordCreation(ws, line, "Create", true);
}

void EbeneDurch3Punkte(Workspace& ws) {
  std::vector<TPunkt*> p;
  if (!SelectedPoints(ws, 3, p)) return Message(ws, kThreePoints);
  geo::Meet made = PlaneThrough(p[0]->Coords, p[1]->Coords, p[2]->Coords);
  // Stricter than the mode: a normal that small would not survive rounding.
  if (made.empty() || !(geo::XLength(std::get<geo::Plane>(made.shape).defined) > 1e-7L))
    return Message(ws, kCollinear);
  const auto& e = std::get<geo::Plane>(made.shape);
  Vector3 a = e.point, n = e.defined;
  std::string s1 = NodeText(ws, 0), s2 = NodeText(ws, 1), s3 = NodeText(ws, 2);
  // The plane is stored as normal and constant, with the constant -a·n so that n·x plus it is zero
  // at the first point.
  TEbene& plane = NewPlane(ws, n.x, n.y, n.z, -Dot(a, n));
  // The names list the third node first, then the first and the second.
  Rename(ws, plane, FittingName(plane.Name + " (" + s3 + ", " + s1 + ", " + s2 + ")"));
  plane.CreationMode = kModePlane3P;
  for (TPunkt* point : p) AddParent(&plane, point->Name);
  for (TPunkt* point : p) AddAsChild(*point, plane);
  RecordCreation(ws, plane, "Create", true);
}

void EbeneDurchPunktGerade(Workspace& ws) {
  TObject* first = SelectedObject(ws, 0);
  TObject* second = SelectedObject(ws, 1);
  // The point and the line may be selected in either order. When both objects qualify, the first
  // selected object wins.
  TPunkt* point = AsPoint(first) ? AsPoint(first) : AsPoint(second);
  TGerade* line = AsLine(first) ? AsLine(first) : AsLine(second);
  // Checked after the lookups, which give nullptr for missing entries, so fewer than two selected
  // nodes are refused here.
  if (ws.tree().SelectionCount() < 2 || !point || !line) return Message(ws, kPointAndLine);
  // w runs from the line's base point to the chosen point.
  Vector3 q = line->BasePoint, d = line->DirVector, w = point->Coords - q;
  geo::Meet made = PlaneThroughPointAndLine(point->Coords, q, d);
  // |cos| exactly 1 or undefined (P = Q) as well as a normal that comes out zero.
  Real cosine = geo::XDot(d, w) / std::sqrt(geo::XDot(d, d) * geo::XDot(w, w));
  // For example, d = (1,0,0) and w = (2,0,0) give the cosine 2/sqrt(1·4) = 1, so the plane is
  // refused.
  if (std::isnan(cosine) || std::fabs(cosine) == 1 || made.empty()) return Message(ws, kPointOnLinePlane);
  // The plane's constant from the line's point, as the parametric form has it.
  Vector3 n = std::get<geo::Plane>(made.shape).defined;
  std::string s1 = NodeText(ws, 0), s2 = NodeText(ws, 1);
  TEbene& plane = NewPlane(ws, n.x, n.y, n.z, -Dot(q, n));
  Rename(ws, plane, FittingName(plane.Name + " (" + s2 + ", " + s1 + ")"));
  plane.CreationMode = kModePlanePL;
  AddParent(&plane, point->Name);
  AddParent(&plane, line->Name);
  AddAsChild(*point, plane);
  AddAsChild(*line, plane);
  RecordCreation(ws, plane, "Create", true);
}

// ---- intersection ----

void Objekteschneiden(Workspace& ws) {
  const int count = ws.tree().SelectionCount();
  // One object is its own intersection: nothing to construct.
  if (count == 0) return Message(ws, kIntersectNothing);
  if (count == 1) return Message(ws, kIntersectOne);
  std::string name = "S(";
  std::vector<TObject*> objects;
  std::vector<const TObject*> operands;
  for (int i = 0; i < count; ++i) {
    // The name joins the node texts with ";". For example, nodes A and g give "S(A;g)" before
    // FittingName.
    name += (i ? ";" : "") + NodeText(ws, i);
    objects.push_back(SelectedObject(ws, i));
    operands.push_back(objects.back());
  }
  name = FittingName(name + ")");
  // All selected objects are intersected together.
  geo::Meet result = IntersectObjectShapes(operands);
  if (result.empty()) return Message(ws, kNoIntersection);
  // A plane or a sphere has no object kind that stands for an intersection:
  // nothing is created, and no parent gets a child name that names nothing.
  const geo::Kind kind = result.kind();
  if (kind != geo::Kind::Point && kind != geo::Kind::Segment && kind != geo::Kind::Line && kind != geo::Kind::Circle)
    return;
  // Each operand gets the fitting name as a child before the new object exists. The new object is
  // renamed to that same name below, so the links resolve.
  for (TObject* o : objects) AddChild(o, name);
  // Every intersected object is a parent, so that recomputation intersects
  // the same objects (a point keeps three entries at least).
  auto addFurtherParents = [&](TObject& made, std::size_t from) {
    for (std::size_t i = from; i < objects.size(); ++i) AddParent(&made, objects[i]->Name);
  };
  switch (kind) {
    case geo::Kind::Point: {
      Vector3 at = std::get<geo::Point>(result.shape).at;
      TPunkt& point = NewConstructedPoint(ws, "", "", kModeIntersection, "", at.x, at.y, at.z);
      // The first three intersected objects fill the point's existing parent entries.
      // addFurtherParents then appends any objects from the fourth on.
      for (std::size_t i = 0; i < objects.size() && i < 3; ++i) point.Parents[i] = objects[i]->Name;
      addFurtherParents(point, 3);
      Rename(ws, point, name);
      RecordCreation(ws, point, "Create", true);
      break;
    }
    case geo::Kind::Segment: {
      const auto& s = std::get<geo::Segment>(result.shape);
      // The first two objects become parents at creation, and any further ones are added from the
      // third on.
      TStrecke& segment = NewConstructedSegment(ws, objects[0]->Name, objects[1]->Name, kModeIntersection, s.start.x,
                                                s.start.y, s.start.z, s.end.x, s.end.y, s.end.z);
      addFurtherParents(segment, 2);
      Rename(ws, segment, name);
      // A result that is not a point pair is a plain segment and is recorded as such.
      if (!result.pointPair) {
        RecordCreation(ws, segment, "Create", true);
        break;
      }
      // Two points: the hidden segment opens the macro, its end points follow,
      // and the start point's record becomes a plain creation inside it.
      segment.Mark = kMarkPointPair;
      RecordCreation(ws, segment, "Create Macro Begin", false);
      CreateEndPoints(ws, segment);
      // Count() - 2 is the start point's record, because CreateEndPoints appends two records, the
      // start's before the end's.
      DemoteMacroBegin(ws.actions(), ws.actions().Count() - 2);
      // The segment loses its tree node and is hidden, so only the two points show. Its Mark
      // changes from the point-pair value used while creating to the kept-hidden value.
      ws.tree().DeleteNode(ws.tree().NodeOf(&segment));
      HideObject(ws, segment);
      segment.Mark = kMarkKeptHidden;
      break;
    }
    case geo::Kind::Line: {
      const auto& g = std::get<geo::Line>(result.shape);
      // When the defined direction has zero length, the unit direction is used instead.
      Vector3 d = geo::XLength(g.defined) > 0 ? g.defined : g.dir;
      TGerade& line = NewConstructedLine(ws, objects[0]->Name, objects[1]->Name, kModeIntersection, g.base.x,
                                         g.base.y, g.base.z, d.x, d.y, d.z);
      addFurtherParents(line, 2);
      Rename(ws, line, name);
      RecordCreation(ws, line, "Create", true);
      break;
    }
    default: {
      const auto& k = std::get<geo::Circle>(result.shape);
      // A circle takes all intersected objects as parents after creation, since none are passed to
      // NewCircle.
      TKreis& circle = NewCircle(ws, k.centre.x, k.centre.y, k.centre.z, k.normal.x, k.normal.y, k.normal.z, k.radius);
      for (TObject* o : objects) AddParent(&circle, o->Name);
      circle.CreationMode = kModeIntersection;
      Rename(ws, circle, name);
      RecordCreation(ws, circle, "Create", true);
      break;
    }
  }
}

// The same count checks that Objekteschneiden makes itself.
void IntersectButton(Workspace& ws) {
  if (ws.tree().SelectionCount() == 0) return Message(ws, kIntersectNothing);
  if (ws.tree().SelectionCount() == 1) return Message(ws, kIntersectOne);
  Objekteschneiden(ws);
}

void SegmentButton(Workspace& ws) {
  if (ws.tree().SelectionCount() < 2) return Message(ws, kFirstTwoPoints);
  StreckeDurch2Punkte(ws);
}

void LineButton(Workspace& ws) {
  if (ws.tree().SelectionCount() < 2) return Message(ws, kFirstTwoPoints);
  GeradeDurch2Punkte(ws);
}

void Plane3PButton(Workspace& ws) {
  if (ws.tree().SelectionCount() < 3) return Message(ws, kFirstThreePoints);
  EbeneDurch3Punkte(ws);
}

void PlanePointLineButton(Workspace& ws) {
  if (ws.tree().SelectionCount() < 2) return Message(ws, kFirstPointAndLine);
  EbeneDurchPunktGerade(ws);
}

// ---- normal ----

void NormalLineToLine(ScratchLine& result, const TPunkt& point, const TObject& lineOrSegment) {
  Vector3 q, d;
  if (const TGerade* g = AsLine(&lineOrSegment)) {
    q = g->BasePoint;
    d = g->DirVector;
  } else {
    // A segment supplies the base point and axis of its carrier line.
    q = CarrierPoint(lineOrSegment);
    d = CarrierAxis(lineOrSegment);
  }
  // The normal runs from the point to its foot on the line, as NormalToLine builds it.
  const geo::Meet made = NormalToLine(point.Coords, q, d);
  const auto& normal = std::get<geo::Line>(made.shape);
  result.BasePoint = normal.base;
  result.DirVector = normal.defined;
}

void NormalLineToPlane(ScratchLine& result, const TPunkt& point, const TEbene& plane) {
  // The plane's normal vector becomes the direction through the point.
  const geo::Meet made = NormalToPlane(point.Coords, plane.NormalVector);
  const auto& normal = std::get<geo::Line>(made.shape);
  result.BasePoint = normal.base;
  result.DirVector = normal.defined;
}

// ---- the creation modes as values ----

namespace {

geo::Meet Made(geo::Shape shape) {
  geo::Meet meet;
  meet.shape = std::move(shape);
  return meet;
}

// A line or plane keeps its direction as defined; the unit one is not read.
geo::Meet LineFrom(Vector3 base, Vector3 direction) { return Made(geo::Line{base, geo::XUnit(direction), direction}); }

}  // namespace

geo::Meet SegmentThrough(Vector3 a, Vector3 b) {
  // Only exactly equal points are refused; there is no tolerance.
  if (geo::XLength(a - b) == 0) return {};
  return Made(geo::Segment::Between(a, b));
}

geo::Meet LineThrough(Vector3 a, Vector3 b) {
  if (geo::XLength(b - a) == 0) return {};
  return LineFrom(a, b - a);
}

geo::Meet PlaneThrough(Vector3 a, Vector3 b, Vector3 c) {
  // Collinear points give a zero cross product. For example, (0,0,0), (1,0,0) and (2,0,0) give b-a
  // = (1,0,0) and c-a = (2,0,0), which are parallel.
  Vector3 n = Cross(b - a, c - a);
  if (geo::XLength(n) == 0) return {};
  return Made(geo::Plane{a, geo::XUnit(n), n});
}

geo::Meet PlaneThroughPointAndLine(Vector3 p, Vector3 q, Vector3 u) {
  // The normal is (q-p)×u. It is zero when p lies on the line or u is zero.
  Vector3 n = Cross(q - p, u);
  if (geo::XLength(n) == 0) return {};
  return Made(geo::Plane{p, geo::XUnit(n), n});
}

geo::Meet NormalToLine(Vector3 p, Vector3 q, Vector3 d) {
  // t projects p-q onto d, and the foot is q + t·d. For example, p = (0,1,0), q = (0,0,0) and d =
  // (1,0,0) give t = 0, the foot at the origin, and the direction (0,-1,0). A point on the line
  // gives a zero direction, which MakeNormalClick refuses beforehand.
  Real t = geo::XDot(p - q, d) / geo::XDot(d, d);
  Vector3 foot = geo::XAxpy(q, t, d);
  return LineFrom(p, foot - p);
}

geo::Meet NormalToPlane(Vector3 p, Vector3 n) { return LineFrom(p, n); }

// Builds the line from the first axis's intercept toward the second axis's intercept. For example,
// intercepts 2 on the first axis and 3 on the second, going from 0 to 1, give the point component
// 2 and the direction components -2 and 3, which reach 3 on the second axis. A direction length
// that is infinite, NaN or zero, or a point that is not finite, gives an empty result.
geo::Meet TraceLine(Vector3 intercepts, int from, int to) {
  Vector3 point, direction;
  point[from] = intercepts[from];
  direction[from] = -intercepts[from];
  direction[to] = intercepts[to];
  const Real length = geo::XLength(direction);
  if (!std::isfinite(length) || length == 0 || !geo::IsFinite(point)) return {};
  return LineFrom(point, direction);
}

// One of the two given points, chosen by first.
geo::Meet EndPointOf(Vector3 start, Vector3 end, bool first) { return Made(geo::Point{first ? start : end}); }

void MakeNormalClick(Workspace& ws) {
  TObject* first = SelectedObject(ws, 0);
  TObject* second = SelectedObject(ws, 1);
  // Normals can be dropped onto lines, planes and segments.
  auto isTarget = [](const TObject* o) {
    return o && (o->Type() == ObjectKind::Line || o->Type() == ObjectKind::Plane || o->Type() == ObjectKind::Segment);
  };
  TPunkt* point = nullptr;
  TObject* g = nullptr;
  int pointIndex = 0, targetIndex = 1;
  // The point and the target may be selected in either order. pointIndex and targetIndex keep the
  // order of the node texts in the name.
  if (AsPoint(first) && isTarget(second)) {
    point = AsPoint(first);
    g = second;
  } else if (isTarget(first) && AsPoint(second)) {
    point = AsPoint(second);
    g = first;
    pointIndex = 1;
    targetIndex = 0;
  }
  // Exactly two selected nodes are needed. A third node is refused, not ignored.
  if (ws.tree().SelectionCount() != 2 || !point || !g) return Message(ws, kNormalSelection);

  ScratchLine normal;
  if (g->Type() == ObjectKind::Plane) {
    NormalLineToPlane(normal, *point, *AsPlane(g));
  } else {
    // In scene order, as the drawn carrier was always read here.
    const Vector3 at = MathToScene(point->Coords);
    Vector3 w = at - MathToScene(CarrierPoint(*g));
    Vector3 u = MathToScene(CarrierAxis(*g));
    // A point whose |w × u| is at or below kTouchTolerance lies on the carrier, so there is no
    // unique normal.
    if (geo::XLength(geo::XCross(w, u)) <= geo::kTouchTolerance)
      return Message(ws, g->Type() == ObjectKind::Line ? kNormalOnLine : kNormalOnSegment);
    if (const TStrecke* s = AsSegment(g)) {
      // d1 and d2 project the point's offsets from each end onto the axis. The same sign means the
      // foot lies beyond one end; for example, d1 = 2 and d2 = 1 are refused. A zero value counts
      // as a hit at an end.
      Real d1 = geo::XDot(at - MathToScene(s->StartPoint), u);
      Real d2 = geo::XDot(at - MathToScene(s->EndPoint), u);
      if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) return Message(ws, kNormalMissesSegment);
    }
    NormalLineToLine(normal, *point, *g);
  }
  const std::string name = FittingName("n(" + NodeText(ws, pointIndex) + ";" + NodeText(ws, targetIndex) + ")");
  Vector3 b = normal.BasePoint, d = normal.DirVector;
  TGerade& line = NewConstructedLine(ws, point->Name, g->Name, kModeNormal, b.x, b.y, b.z, d.x, d.y, d.z);
  // The base point and direction are also stored as typed number texts.
  line.Aufpunkt = TextsOf(b);
  line.Richtung = TextsOf(d);
  Rename(ws, line, name);
  RecordCreation(ws, line, "Create", true);
  AddAsChild(*point, line);
  AddAsChild(*g, line);
  // The new line alone is highlighted: it is the selected node.
  if (ws.frontend()) ws.frontend()->ClearHighlights();
}

// ---- trace lines ----

void Spurgeraden(Workspace& ws) {
  TEbene* plane = AsPlane(SelectedObject(ws, 0));
  if (!plane) return Message(ws, kSelectPlane);
  const float s1 = plane->Intercepts.x, s2 = plane->Intercepts.y, s3 = plane->Intercepts.z;
  auto nonZeroNumber = [](float s) { return !std::isnan(s) && s != 0; };
  // Refused only when no intercept is a nonzero number, with NaN counting like zero.
  if (!nonZeroNumber(s1) && !nonZeroNumber(s2) && !nonZeroNumber(s3)) return Message(ws, kOriginPlane);
  // The first marker's front colour when the plane has one; otherwise the plane's colour inverted,
  // fully opaque.
  const Vector4 markerColour =
      plane->Markers[0] ? plane->Markers[0]->Front
                        : Vector4{1 - plane->Colour().x, 1 - plane->Colour().y, 1 - plane->Colour().z, 1};
  // In the X1-X2, X2-X3 and X3-X1 planes, each from the first axis's intercept.
  const int axes[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  const std::string planeName = plane->Name;
  for (const auto& pair : axes) {
    const geo::Meet trace = TraceLine(plane->Intercepts, pair[0], pair[1]);
    // A pair whose trace is degenerate is skipped, so a plane can get fewer than three lines.
    if (trace.empty()) continue;
    const geo::Line& t = std::get<geo::Line>(trace.shape);
    TGerade& line = NewConstructedLine(ws, planeName, "", kModeTrace, t.base.x, t.base.y, t.base.z, t.defined.x,
                                       t.defined.y, t.defined.z);
    // Each line takes the first free "Sg" name, looked up again after the previous line was
    // created, so the names differ.
    Rename(ws, line, UniqueName(ws, "Sg"));
    // The colour before the record, so that undo and replay bring it back.
    line.Front = markerColour;
    ws.document().Changed(line, Change::Paint);
    RecordCreation(ws, line, "Create", true);
    AddAsChild(*plane, line);
  }
}

// ---- end points ----

void CreateEndPoints(Workspace& ws, TStrecke& segment) {
  // Both points take the segment's colour. The name is copied because creating points can change
  // the document.
  const Vector4 colour = segment.Colour();
  const std::string segmentName = segment.Name;
  struct End {
    const char* mode;
    bool first;
    const char* record;
  };
  // The start point's record opens a macro and the end point's record closes it, so the pair is
  // bracketed.
  const End ends[2] = {{kModeStartPoint, true, "Create Macro Begin"}, {kModeEndPoint, false, "Create Macro End"}};
  for (const End& e : ends) {
    // Looked up again for each end after the previous point exists, so the two names differ.
    const std::string name = UniqueName(ws, "P");
    Vector3 at = std::get<geo::Point>(EndPointOf(segment.StartPoint, segment.EndPoint, e.first).shape).at;
    TPunkt& point = NewConstructedPoint(ws, segmentName, "", e.mode, "", at.x, at.y, at.z);
    Rename(ws, point, name);
    AddChild(&segment, name);
    point.SetColour(colour);
    ws.document().Changed(point, Change::Paint);
    RecordCreation(ws, point, e.record, true);
  }
}

void Endpunktezeichnen(Workspace& ws) {
  TStrecke* segment = AsSegment(SelectedObject(ws, 0));
  if (!segment) return Message(ws, kSelectSegment);
  CreateEndPoints(ws, *segment);
}

}  // namespace geomira
