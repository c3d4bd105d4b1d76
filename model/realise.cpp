/*
 * Turns numbers into placed objects in two layers. Realisers write an object's numeric fields,
 * mark it Change::Place through the document, then Describe it. Creators Create the object in the
 * document and give it a random colour (a Paint change) and exact-form definition texts. They then
 * add a tree node that also sets the name, select it, size it for the current scale k and finally
 * call the realiser. NewPoint alone sizes after placing.
 */
#include "model/realise.h"

#include <cmath>

#include "expr/simplifier.h"
#include "model/kinds.h"

namespace geomira {
namespace {

// Each float becomes its exact-form text. Definition texts therefore reproduce the numbers the
// object is realised with.
Texts3 ExactTexts(float a, float b, float c) { return {ExactNumberText(a), ExactNumberText(b), ExactNumberText(c)}; }

// Steps 5 and 6 of every creator: the tree node under the kind's group,
// selected, and the object named after it.
TreeNode& AddTreeNode(Workspace& ws, TObject& object) {
  ObjectKind kind = object.Type();
  const KindTraits& info = Traits(kind);
  // The provisional name is the kind's prefix followed by the document's CountOf for that kind.
  std::string provisional = info.prefix + std::to_string(ws.document().CountOf(kind));
  TreeNode& node = ws.tree().AddChild(*ws.tree().GroupNode(kind), provisional, info.imageIndex, &object);
  // The object is named from node.Text rather than from provisional, so the document name matches
  // whatever the tree node actually holds.
  ws.document().SetName(object, node.Text);
  return node;
}

// A new object is sized for the current scale; the others already are. The
// view part follows as after every change of the scene.
void CompensateNewObject(Workspace& ws, TObject& object) {
  // Only the new object is resized. The frontend is then told to resize its own view parts for the
  // same k.
  ws.sync().CompensateSize(object, ws.k());
  if (ws.frontend()) ws.frontend()->CompensateViewSizes(ws.k());
}

}  // namespace

// ---- realisers ----

// Each realiser stores the values, marks the object placed (its drawing
// follows when the synchronisation writes it), then describes the object.

void SetKugel(Workspace& ws, TObject& object, Vector3 centre, float radius) {
  // For a point only Coords is stored and radius is ignored. Kinds other than point and sphere
  // fall through both branches and nothing happens.
  if (auto* point = AsPoint(&object)) {
    point->Coords = centre;
    ws.document().Changed(*point, Change::Place);
    ws.Describe(*point);
  } else if (auto* sphere = AsSphere(&object)) {
    sphere->Centre = centre;
    sphere->RadiusNumber = radius;
    ws.document().Changed(*sphere, Change::Place);
    ws.Describe(*sphere);
  }
}

void SetStrecke(Workspace& ws, TStrecke& segment, Vector3 start, Vector3 end) {
  // Example: start (0, 0, 0) and end (2, 0, 0) give Middle (1, 0, 0), Axis (1, 0, 0) and Span 2. A
  // zero-length segment gets Span 0 and keeps its previous Axis, because SetUnit skips zero
  // vectors.
  segment.Middle = (start + end) * 0.5f;
  SetUnit(segment.Axis, end - start);
  segment.Span = SceneOrderLength(end - start);
  segment.StartPoint = start;
  segment.EndPoint = end;
  ws.document().Changed(segment, Change::Place);
  ws.Describe(segment);
}

// Described before it is centred; marked before that too, so that a
// description that fails leaves the drawing with the values stored.
void SetGerade(Workspace& ws, TGerade& line, Vector3 point, Vector3 direction) {
  // Anchor starts at the given point and is moved by CentreLine. BasePoint and DirVector keep the
  // values as given.
  line.Anchor = point;
  SetUnit(line.Axis, direction);
  line.BasePoint = point;
  line.DirVector = direction;
  ws.document().Changed(line, Change::Place);
  ws.Describe(line);
  CentreLine(line);
  // The second Change::Place records the centred Anchor that CentreLine just wrote.
  ws.document().Changed(line, Change::Place);
}

// Removes the component of Anchor along the unit Axis. Example: Anchor (1, 2, 0) and Axis (1, 0,
// 0) give a dot of 1, so Anchor becomes (0, 2, 0).
void CentreLine(TGerade& line) { line.Anchor = line.Anchor - line.Axis * SceneOrderDot(line.Anchor, line.Axis); }

void SetEbene(Workspace& ws, TEbene& plane, Vector3 point, Vector3 normal) {
  plane.Anchor = point;
  SetUnit(plane.Axis, normal);
  plane.PlanePoint = point;
  plane.NormalVector = normal;
  // Division by a zero component is no error: the plane is parallel to that
  // axis and the intercept is infinite (or NaN).
  float c = SceneOrderDot(normal, point);
  for (int i = 0; i < 3; ++i) plane.Intercepts[i] = c / plane.NormalVector[i];
  // Only markers that exist are moved. Each is put on its own axis at that axis's intercept, so
  // marker i is placed from component i alone.
  for (int i = 0; i < 3; ++i)
    if (TPunkt* marker = plane.Markers[static_cast<std::size_t>(i)]) {
      Vector3 onAxis;
      onAxis[i] = plane.Intercepts[i];
      marker->Coords = onAxis;
    }
  ws.document().Changed(plane, Change::Place);
  ws.Describe(plane);
}

void CentrePlane(Workspace& ws, TEbene& plane) {
  // With unit normal n, the foot is n·(p·n)/(n·n). Example: Anchor (3, 4, 5) and Axis (0, 0, 1)
  // give (0, 0, 5). SetEbene then recomputes the intercepts and markers from that foot.
  const Vector3 p = plane.Anchor, n = plane.Axis;
  SetEbene(ws, plane, n * (SceneOrderDot(p, n) / SceneOrderDot(n, n)), n);
}

void SetKreis(Workspace& ws, TKreis& circle, Vector3 centre, float radius, Vector3 normal) {
  // The radius is stored without any check. A zero normal leaves the previous Axis.
  circle.Centre = centre;
  SetUnit(circle.Axis, normal);
  circle.RadiusNumber = radius;
  ws.document().Changed(circle, Change::Place);
  ws.Describe(circle);
}

// ---- creators ----

TPunkt& NewPoint(Workspace& ws, float x1, float x2, float x3) {
  auto& point = static_cast<TPunkt&>(ws.document().Create(ObjectKind::Point));
  // The label keeps the random colour's red, green and blue but takes kLabelAlpha as its alpha.
  Vector4 colour = ws.RandomColour(1.0f);
  point.SetColour(colour);
  point.LabelFront = {colour.x, colour.y, colour.z, kLabelAlpha};
  point.Position = ExactTexts(x1, x2, x3);
  TreeNode& node = AddTreeNode(ws, point);
  // The label can only be set after AddTreeNode, because that call is what gives the point its
  // Name.
  point.SetLabel(point.Name);
  ws.document().Changed(point, Change::Paint);
  ws.tree().Select(&node);
  // kPointRadius is passed for form only: SetKugel ignores the radius for points.
  SetKugel(ws, point, {x1, x2, x3}, kPointRadius);
  // After placing: the label faces the camera from where the point is.
  CompensateNewObject(ws, point);
  return point;
}

TStrecke& NewSegment(Workspace& ws, float a1, float a2, float a3, float b1, float b2, float b3) {
  // Unlike NewPoint, the segment is sized before it is realised.
  auto& segment = static_cast<TStrecke&>(ws.document().Create(ObjectKind::Segment));
  segment.SetColour(ws.RandomColour(1.0f));
  ws.document().Changed(segment, Change::Paint);
  Vector3 a{a1, a2, a3}, b{b1, b2, b3};
  segment.Punkt1 = ExactTexts(a1, a2, a3);
  segment.Punkt2 = ExactTexts(b1, b2, b3);
  ws.tree().Select(&AddTreeNode(ws, segment));
  CompensateNewObject(ws, segment);
  SetStrecke(ws, segment, a, b);
  return segment;
}

TGerade& NewLine(Workspace& ws, float p1, float p2, float p3, float r1, float r2, float r3) {
  auto& line = static_cast<TGerade&>(ws.document().Create(ObjectKind::Line));
  line.SetColour(ws.RandomColour(1.0f));
  ws.document().Changed(line, Change::Paint);
  line.Aufpunkt = ExactTexts(p1, p2, p3);
  line.Richtung = ExactTexts(r1, r2, r3);
  ws.tree().Select(&AddTreeNode(ws, line));
  CompensateNewObject(ws, line);
  SetGerade(ws, line, {p1, p2, p3}, {r1, r2, r3});
  return line;
}

TEbene& NewPlane(Workspace& ws, float n1, float n2, float n3, float d) {
  auto& plane = static_cast<TEbene&>(ws.document().Create(ObjectKind::Plane));
  Vector4 colour = ws.RandomColour(0.8f);
  plane.SetColour(colour);
  plane.MakeMarkers();
  // Markers get the complement of the plane's red, green and blue with alpha 1. Example: plane
  // colour (0.2, 0.5, 0.9) gives markers (0.8, 0.5, 0.1, 1).
  for (TPunkt* marker : plane.Markers) marker->Front = {1 - colour.x, 1 - colour.y, 1 - colour.z, 1};
  ws.document().Changed(plane, Change::Paint);
  // The foot of the perpendicular from the origin, each component rounded
  // to six decimals (ties to even) before its exact form is taken.
  long double nn = (long double)n1 * n1 + (long double)n2 * n2 + (long double)n3 * n3;
  Vector3 n{n1, n2, n3}, foot;
  for (int i = 0; i < 3; ++i) {
    long double f = -(long double)d * n[i] / nn;
    // Example: 0.33333334 becomes 0.333333 after scaling by a million, rounding and scaling back.
    foot[i] = static_cast<float>(std::nearbyint(f * 1000000.0L) / 1000000.0L);
  }
  plane.Aufpunkt = ExactTexts(foot.x, foot.y, foot.z);
  plane.Normale = ExactTexts(n1, n2, n3);
  plane.Konstante = ExactNumberText(d);
  TreeNode& node = AddTreeNode(ws, plane);
  // The three markers get child tree nodes SX1 to SX3 under the plane's node, using the point
  // image.
  for (int i = 0; i < 3; ++i)
    ws.tree().AddChild(node, "SX" + std::to_string(i + 1), Traits(ObjectKind::Point).imageIndex,
                     plane.Markers[static_cast<std::size_t>(i)]);
  ws.tree().Select(&node);
  CompensateNewObject(ws, plane);
  // The normal is passed unnormalised, so NormalVector and Intercepts keep the given scale while
  // Axis becomes unit.
  SetEbene(ws, plane, foot, n);
  return plane;
}

TEbene& NewPlaneParametric(Workspace& ws, float a1, float a2, float a3, float u1, float u2, float u3, float v1,
                           float v2, float v3) {
  // The normal is u × v, and d = -a·n places point a on the plane. Example: u = (1, 0, 0), v = (0,
  // 1, 0) and a = (0, 0, 3) give n = (0, 0, 1) and d = -3.
  Vector3 n = Cross({u1, u2, u3}, {v1, v2, v3});
  return NewPlane(ws, n.x, n.y, n.z, -Dot({a1, a2, a3}, n));
}

TEbene& NewPlanePointNormal(Workspace& ws, float p1, float p2, float p3, float n1, float n2, float n3) {
  // d = -n·p makes the given point satisfy n·x + d = 0.
  return NewPlane(ws, n1, n2, n3, -Dot({n1, n2, n3}, {p1, p2, p3}));
}

TKreis& NewCircle(Workspace& ws, float c1, float c2, float c3, float n1, float n2, float n3, float r) {
  auto& circle = static_cast<TKreis&>(ws.document().Create(ObjectKind::Circle));
  circle.SetColour(ws.RandomColour(0.8f));
  ws.document().Changed(circle, Change::Paint);
  circle.Position = ExactTexts(c1, c2, c3);
  circle.Direction = ExactTexts(n1, n2, n3);
  circle.Radius = ExactNumberText(r);
  ws.tree().Select(&AddTreeNode(ws, circle));
  CompensateNewObject(ws, circle);
  SetKreis(ws, circle, {c1, c2, c3}, r, {n1, n2, n3});
  return circle;
}

TKugel& NewSphere(Workspace& ws, float c1, float c2, float c3, float r) {
  auto& sphere = static_cast<TKugel&>(ws.document().Create(ObjectKind::Sphere));
  sphere.SetColour(ws.RandomColour(0.8f));
  ws.document().Changed(sphere, Change::Paint);
  sphere.Position = ExactTexts(c1, c2, c3);
  sphere.Radius = ExactNumberText(r);
  ws.tree().Select(&AddTreeNode(ws, sphere));
  CompensateNewObject(ws, sphere);
  SetKugel(ws, sphere, {c1, c2, c3}, r);
  return sphere;
}

TPunkt& NewConstructedPoint(Workspace& ws, const std::string& parent1, const std::string& parent2,
                            const std::string& mode, const std::string& parent3, float x1, float x2, float x3) {
  // The point is fully created, realised and selected before its parents and creation mode are
  // recorded.
  TPunkt& point = NewPoint(ws, x1, x2, x3);
  AddParent(&point, parent1);
  AddParent(&point, parent2);
  AddParent(&point, parent3);
  SetCreationMode(&point, mode);
  return point;
}

TStrecke& NewConstructedSegment(Workspace& ws, const std::string& parent1, const std::string& parent2,
                                const std::string& mode, float a1, float a2, float a3, float b1, float b2, float b3) {
  TStrecke& segment = NewSegment(ws, a1, a2, a3, b1, b2, b3);
  AddParent(&segment, parent1);
  AddParent(&segment, parent2);
  SetCreationMode(&segment, mode);
  return segment;
}

TGerade& NewConstructedLine(Workspace& ws, const std::string& parent1, const std::string& parent2,
                            const std::string& mode, float p1, float p2, float p3, float r1, float r2, float r3) {
  TGerade& line = NewLine(ws, p1, p2, p3, r1, r2, r3);
  AddParent(&line, parent1);
  AddParent(&line, parent2);
  SetCreationMode(&line, mode);
  return line;
}

// ---- sizes ----

void CompensateSize(Workspace& ws, TObject& object, float k) { ws.sync().CompensateSize(object, k); }

// The sync's CompensateSizes also tells the frontend, so this wrapper adds no step of its own.
void CompensateSizes(Workspace& ws, float k) { ws.sync().CompensateSizes(k); }

}  // namespace geomira
