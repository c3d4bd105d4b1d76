/*
 * Builds one table of per-kind traits and answers lookups over it. The table holds words, text and
 * value fields, drawing callbacks, creators and placers. MakeTable fills one KindTraits per kind,
 * then derives each kind's recordValues from its record fields, and AllKinds builds the table once
 * on first call. Each text field carries a function pointer that casts the TObject to its concrete
 * kind and returns its first text, so TextsOf, SetTexts, AnyTextOf and CopyTexts walk any kind's
 * texts through index lists. The plane helpers rebuild texts that follow from others: the point
 * from the normal and constant, or the constant from the point and normal.
 */
#include "model/kinds.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/simplifier.h"
#include "model/realise.h"

namespace geomira {
namespace {

// ---- field access ----

template <class T, Texts3 T::*member>
std::string* Triple(TObject& object) {
  // Returns a pointer to the first of the three contiguous strings; callers read `count` (3) of
  // them. The static_cast is unchecked, so the object must really be a T; the table pairs each
  // accessor with its own kind.
  return (static_cast<T&>(object).*member).data();
}

template <class T, std::string T::*member>
std::string* Single(TObject& object) {
  // The address of the one string; its field's count is 1.
  return &(static_cast<T&>(object).*member);
}

template <class T, Vector3 T::*member>
void ReadVector(const TObject& object, float* out) {
  // `out` must hold three floats; the unchecked cast has the same precondition as in Triple.
  const Vector3& v = static_cast<const T&>(object).*member;
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

template <class T>
std::unique_ptr<TObject> Make() {
  return std::make_unique<T>();
}

// Indexing is unchecked, so `v` must hold at least i + 3 numbers.
Vector3 At(const std::vector<float>& v, std::size_t i) { return {v[i], v[i + 1], v[i + 2]}; }

// ---- planes: texts that follow from others ----

// The plane's point texts, rebuilt from the normal and constant texts.
Texts3 PlanePointTexts(const Texts3& n, const std::string& d, const TVarsArray& vars) {
  Texts3 texts;
  // Each coordinate is -n_i·d/|n|², the same point as PlanePoint. Example: n = (0,0,2), d = -4
  // gives "-(2)*(-4)/((0)^2+(0)^2+(2)^2)" = 2, so the point is (0,0,2), and 2·2 - 4 = 0.
  for (std::size_t i = 0; i < 3; ++i)
    texts[i] = DefinitionText("-(" + n[i] + ")*(" + d + ")/((" + n[0] + ")^2+(" + n[1] + ")^2+(" + n[2] + ")^2" + ")",
                              vars);
  return texts;
}

// The creation dialogs and the scene loader write a plane's constant as
// "-((p1)*(n1)+(p2)*(n2)+(p3)*(n3))" from the point the user gave. Reading
// the point back gives a replayed plane the same point texts as the one
// recorded, instead of the foot point. The point is taken only when it lies
// on the plane (a typed constant may look alike by chance).
std::optional<Texts3> PointOfConstant(const std::string& d, Vector3 n, float dValue, TVarsArray& vars) {
  // The shortest accepted text is "-(" plus one character plus ")". Anything not starting with
  // "-(" and ending with ")" is not a recorded point constant.
  if (d.size() < 4 || d.compare(0, 2, "-(") != 0 || d.back() != ')') return std::nullopt;
  // Strips the outer "-(" and ")": "-((1)*(0)+(2)*(0)+(3)*(1))" leaves "(1)*(0)+(2)*(0)+(3)*(1)".
  const std::string body = d.substr(2, d.size() - 3);
  // Splits "(x)*(y)+(x)*(y)+(x)*(y)" at the top level.
  std::vector<std::string> pieces;
  // `pieces` receives six factor texts. Even indices 0, 2 and 4 are the point's coordinates, and
  // the odd ones are normal texts that are parsed but not used.
  std::size_t at = 0;
  for (int term = 0; term < 3; ++term) {
    for (int factor = 0; factor < 2; ++factor) {
      if (at >= body.size() || body[at] != '(') return std::nullopt;
      // Counting depth keeps nested parentheses inside one factor, so "((a+b))" yields the single
      // piece "(a+b)".
      int depth = 0;
      std::size_t start = at;
      for (; at < body.size(); ++at) {
        if (body[at] == '(') ++depth;
        if (body[at] == ')' && --depth == 0) break;
      }
      // No closing parenthesis matched the opening one.
      if (at >= body.size()) return std::nullopt;
      pieces.push_back(body.substr(start + 1, at - start - 1));
      ++at;
      // After a term's first factor there must be a '*'. The at++ inside the condition consumes
      // it.
      if (factor == 0 && (at >= body.size() || body[at++] != '*')) return std::nullopt;
    }
    // Terms are joined by '+'. None may follow the third term.
    if (term < 2 && (at >= body.size() || body[at++] != '+')) return std::nullopt;
  }
  // Trailing text after the third term means the constant was typed in some other form.
  if (at != body.size()) return std::nullopt;
  try {
    // Evaluation errors surface as GeomiraError and make the text unusable as a point (caught
    // below).
    Vector3 p = EvaluateTriple(pieces[0], pieces[2], pieces[4], vars);
    // The tolerance grows with the magnitudes involved and never drops below 1e-5. Example: n =
    // (0,0,1), d = -3, p = (0,0,3) gives scale = max(1, 3, 3) = 3, a bound of 3e-5 and a residual
    // of 0, so the point is accepted.
    const float scale = std::max({1.0f, std::fabs(dValue), Length(n) * Length(p)});
    // Written as a negated <= so that a NaN residual also rejects the point.
    if (!(std::fabs(Dot(n, p) + dValue) <= 1e-5f * scale)) return std::nullopt;
  } catch (const GeomiraError&) {
    return std::nullopt;
  }
  // The simplified point texts become the plane's Aufpunkt.
  return Texts3{SimplifyExpression(pieces[0]), SimplifyExpression(pieces[2]), SimplifyExpression(pieces[4])};
}

// The plane's point -(d/|n|²)·n in math order.
Vector3 PlanePoint(Vector3 n, float d) { return n * (-d / Dot(n, n)); }

// ---- the table ----

const std::vector<int>& Uses(const KindTraits& t, TextUse use) {
  // Maps a use to its index list into `fields`. The return after the switch is reached only for a
  // value outside the enum.
  switch (use) {
    case TextUse::Record: return t.recordFields;
    case TextUse::Definition: return t.definitionFields;
    case TextUse::Parameter: return t.parameterFields;
  }
  return t.recordFields;
}

// Sums the field counts. For a plane's record fields {1, 2} (Normale, Konstante) the result is 3 +
// 1 = 4.
int CountOf(const KindTraits& t, TextUse use) {
  int count = 0;
  for (int f : Uses(t, use)) count += t.fields[static_cast<std::size_t>(f)].count;
  return count;
}


// Kinds are pushed in the order point, segment, line, plane, circle, sphere, locus. The first
// entry, point, is what Traits falls back to.
std::vector<KindTraits> MakeTable() {
  std::vector<KindTraits> table;

  {
    // Value-initialised, so everything a kind does not set keeps its default: null callbacks,
    // editRadius -1, an empty editEvaluation.
    KindTraits t{};
    t.kind = ObjectKind::Point;
    t.className = "TPunkt";
    t.groupText = "Punkte";
    t.kindWord = "Punkt";
    t.prefix = "P";
    t.imageIndex = 1;
    t.sceneGroup = "Points";
    t.sceneOrder = 0;
    t.lookupOrder = 0;
    t.editCaption = "Punkt-Eigenschaften";
    t.deleteEntry = "Punkt löschen";
    t.newEntry = "Neuen Punkt erstellen";
    t.deleteAllEntry = "Alle Punkte löschen";
    t.consoleCommand = "point";
    t.consoleFields = "X1 X2 X3";
    t.fields = {{"Position", 3, Triple<TPunkt, &TPunkt::Position>}};
    // A point uses its one Position triple for records, files and the parameter test alike.
    t.recordFields = t.definitionFields = t.parameterFields = {0};
    t.values = {{"Coords", 3, ReadVector<TPunkt, &TPunkt::Coords>}};
    // Record texts X1 X2 X3 are evaluated in their own order.
    t.recordEvaluation = {0, 1, 2};
    t.make = Make<TPunkt>;
    t.nodeKind = NodeKind::Sphere;
    t.prepareTemplate = [](SceneNode& node) { node.sphere.radius = kPointRadius; };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      node.SetPosition(MathToScene(static_cast<const TPunkt&>(o).Coords));
      node.sphere.radius = kPointRadius;
    };
    // The label: a text child beside the point.
    t.dress = [](SceneNode& node) {
      SceneNode& label = node.AddNewChild(NodeKind::Text3D);
      label.SetScale(kLabelScale);
      label.text.extrusion = kLabelExtrusion;
      label.SetPosition(kLabelOffset);
    };
    // Scaling the whole node by 1/k keeps the point's drawn size fixed as the view scale changes.
    // The label, if any, is then turned toward the camera.
    t.compensateSize = [](Workspace& ws, TObject& object, SceneNode& node, float k) {
      node.SetScale(1 / k);
      if (SceneNode* label = ws.sync().LabelOf(static_cast<TPunkt&>(object))) {
        // Face the camera: the line of sight, in the frame the label sits in.
        Vector3 toCamera = ws.scene().camera.position - node.AbsolutePosition();
        // The label is a child of the node, so the world-space line of sight is turned into the
        // node's local frame before it becomes the label's direction.
        label->SetDirection(node.AbsoluteToLocalVector(toCamera));
        label->SetUp({0, 1, 0});
      }
    };
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& { return NewPoint(ws, v[0], v[1], v[2]); };
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) {
      // A point is drawn as a sphere of kPointRadius at the record's three numbers.
      SetKugel(ws, o, At(v, 0), kPointRadius);
    };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      SetKugel(ws, o, At(v, 0), kPointRadius);
      // A point always has something to draw.
      return true;
    };
    table.push_back(std::move(t));
  }

  {
    KindTraits t{};
    t.kind = ObjectKind::Segment;
    t.className = "TStrecke";
    t.groupText = "Strecken";
    t.kindWord = "Strecke";
    t.prefix = "s";
    t.imageIndex = 5;
    t.sceneGroup = "Strecken";
    t.sceneOrder = 2;
    t.lookupOrder = 2;
    t.editCaption = "Strecke-Eigenschaften";
    t.deleteEntry = "Strecke löschen";
    t.newEntry = "Neue Strecke erstellen";
    t.deleteAllEntry = "Alle Strecken löschen";
    t.consoleCommand = "segment";
    t.consoleFields = "A1 A2 A3 B1 B2 B3";
    t.fields = {{"Punkt1", 3, Triple<TStrecke, &TStrecke::Punkt1>}, {"Punkt2", 3, Triple<TStrecke, &TStrecke::Punkt2>}};
    // Record texts are A1 A2 A3 B1 B2 B3, the two end points in order.
    t.recordFields = t.definitionFields = t.parameterFields = {0, 1};
    t.values = {{"StartPoint", 3, ReadVector<TStrecke, &TStrecke::StartPoint>},
                {"EndPoint", 3, ReadVector<TStrecke, &TStrecke::EndPoint>}};
    t.recordEvaluation = {0, 1, 2, 3, 4, 5};
    t.make = Make<TStrecke>;
    t.nodeKind = NodeKind::Cylinder;
    t.prepareTemplate = [](SceneNode& node) { node.material.blending = true; };
    t.dress = [](SceneNode& node) { node.cylinder.topRadius = node.cylinder.bottomRadius = kSegmentRadius; };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& segment = static_cast<const TStrecke&>(o);
      // The cylinder is centred on the segment's middle, turned along its axis with FollowUp, and
      // made as tall as its span.
      node.SetPosition(MathToScene(segment.Middle));
      FollowUp(node, segment.Axis);
      node.cylinder.height = segment.Span;
    };
    t.compensateSize = [](Workspace&, TObject&, SceneNode& node, float k) {
      // Only the radii are divided by k. Scaling the node would also scale the height, which must
      // stay equal to Span.
      node.cylinder.topRadius = node.cylinder.bottomRadius = kSegmentRadius / k;
    };
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& {
      return NewSegment(ws, v[0], v[1], v[2], v[3], v[4], v[5]);
    };
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) {
      // v[0..2] is the start point and v[3..5] the end point.
      SetStrecke(ws, static_cast<TStrecke&>(o), At(v, 0), At(v, 3));
    };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      SetStrecke(ws, static_cast<TStrecke&>(o), At(v, 0), At(v, 3));
      return true;
    };
    table.push_back(std::move(t));
  }

  {
    KindTraits t{};
    t.kind = ObjectKind::Line;
    t.className = "TGerade";
    t.groupText = "Geraden";
    t.kindWord = "Gerade";
    t.prefix = "g";
    t.imageIndex = 2;
    t.sceneGroup = "Lines";
    t.sceneOrder = 1;
    t.lookupOrder = 1;
    t.editCaption = "Gerade-Eigenschaften";
    t.deleteEntry = "Gerade löschen";
    t.newEntry = "Neue Gerade erstellen";
    t.deleteAllEntry = "Alle Geraden löschen";
    t.consoleCommand = "line";
    t.consoleFields = "P1 P2 P3 R1 R2 R3";
    t.fields = {{"Aufpunkt", 3, Triple<TGerade, &TGerade::Aufpunkt>},
                {"Richtung", 3, Triple<TGerade, &TGerade::Richtung>}};
    t.recordFields = t.definitionFields = t.parameterFields = {0, 1};
    t.values = {{"BasePoint", 3, ReadVector<TGerade, &TGerade::BasePoint>},
                {"DirVector", 3, ReadVector<TGerade, &TGerade::DirVector>}};
    t.recordEvaluation = {0, 1, 2, 3, 4, 5};
    t.make = Make<TGerade>;
    t.nodeKind = NodeKind::Cylinder;
    t.dress = [](SceneNode& node) {
      node.cylinder.topRadius = node.cylinder.bottomRadius = kLineRadius;
      // A line is drawn as a cylinder of fixed length kLineLength through its anchor.
      node.cylinder.height = kLineLength;
    };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& line = static_cast<const TGerade&>(o);
      node.SetPosition(MathToScene(line.Anchor));
      FollowUp(node, line.Axis);
    };
    // The whole node is scaled, so the line's drawn length also shrinks as k grows.
    t.compensateSize = [](Workspace&, TObject&, SceneNode& node, float k) { node.SetScale(1 / k); };
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& {
      return NewLine(ws, v[0], v[1], v[2], v[3], v[4], v[5]);
    };
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) {
      // v[0..2] is the base point and v[3..5] the direction.
      SetGerade(ws, static_cast<TGerade&>(o), At(v, 0), At(v, 3));
    };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      SetGerade(ws, static_cast<TGerade&>(o), At(v, 0), At(v, 3));
      return true;
    };
    table.push_back(std::move(t));
  }

  {
    KindTraits t{};
    t.kind = ObjectKind::Plane;
    t.className = "TEbene";
    t.groupText = "Ebenen";
    t.kindWord = "Ebene";
    t.prefix = "E";
    t.imageIndex = 3;
    t.sceneGroup = "Planes";
    t.sceneOrder = 6;
    t.lookupOrder = 3;
    t.editCaption = "Ebene-Eigenschaften";
    t.deleteEntry = "Ebene löschen";
    t.newEntry = "Neue Ebene erstellen";
    t.deleteAllEntry = "Alle Ebenen löschen";
    t.consoleCommand = "plane";
    t.consoleFields = "n1 n2 n3 d";
    // n1 x1 + n2 x2 + n3 x3 + Konstante = 0; Aufpunkt is the foot of the
    // perpendicular from the origin (or the point the user gave).
    t.fields = {{"Aufpunkt", 3, Triple<TEbene, &TEbene::Aufpunkt>},
                {"Normale", 3, Triple<TEbene, &TEbene::Normale>},
                {"Konstante", 1, Single<TEbene, &TEbene::Konstante>, /*storedAsTyped=*/true}};
    // Records keep the coordinate equation, files point and normal. The
    // dialogs build Aufpunkt and Konstante from the normal's texts, so the
    // parameter test need not search Normale.
    t.recordFields = {1, 2};
    // Files and re-evaluation use Aufpunkt then Normale, six texts. The record uses Normale then
    // Konstante, four texts (n1 n2 n3 d).
    t.definitionFields = {0, 1};
    // The parameter test looks at Aufpunkt and Konstante.
    t.parameterFields = {0, 2};
    t.values = {{"NormalVector", 3, ReadVector<TEbene, &TEbene::NormalVector>},
                {"PlanePoint", 3, ReadVector<TEbene, &TEbene::PlanePoint>},
                {"Intercepts", 3, ReadVector<TEbene, &TEbene::Intercepts>}};
    // Indices into the record texts n1 n2 n3 d: the constant (index 3) is evaluated before the
    // normal.
    t.recordEvaluation = {3, 0, 1, 2};
    t.editShowsSimplified = true;
    t.fileKeepsAlpha = true;
    t.make = Make<TEbene>;
    t.nodeKind = NodeKind::Plane;
    t.prepareTemplate = [](SceneNode& node) {
      node.plane.width = 11;
      node.plane.height = 11;
      node.material.blending = true;
    };
    t.dress = [](SceneNode& node) { node.material.culling = FaceCulling::None; };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& plane = static_cast<const TEbene&>(o);
      node.SetPosition(MathToScene(plane.Anchor));
      FollowDirection(node, plane.Axis);
    };
    t.compensateSize = [](Workspace& ws, TObject& object, SceneNode& node, float k) {
      // The plane's side shrinks with k, and so do its marker spheres. Null markers and markers
      // without a scene node are skipped.
      node.plane.width = node.plane.height = kPlaneSide / k;
      for (TPunkt* marker : static_cast<TEbene&>(object).Markers)
        if (SceneNode* markerNode = marker ? ws.sync().NodeOf(*marker) : nullptr)
          markerNode->sphere.radius = kMarkerRadius / k;
    };
    // From the record numbers n1, n2, n3, d.
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& { return NewPlane(ws, v[0], v[1], v[2], v[3]); };
    t.createFromDefinition = [](Workspace& ws, const std::vector<float>& v) -> TObject& {
      // From the definition numbers: Aufpunkt in v[0..2], Normale in v[3..5].
      return NewPlanePointNormal(ws, v[0], v[1], v[2], v[3], v[4], v[5]);
    };
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) {
      Vector3 n = At(v, 0);
      // Places the plane through the foot point -d/|n|²·n. Example: n = (0,0,2), d = -4 gives
      // factor 4/4 = 1 and point (0,0,2).
      SetEbene(ws, static_cast<TEbene&>(o), PlanePoint(n, v[3]), n);
    };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      auto& plane = static_cast<TEbene&>(o);
      // Definition numbers come point first, then normal, matching definitionFields {0, 1}.
      SetEbene(ws, plane, At(v, 0), At(v, 3));
      CentrePlane(ws, plane);
      return true;
    };
    t.completeRecordTexts = [](TObject& o, const RecordValues& v, TVarsArray& vars) {
      auto& plane = static_cast<TEbene&>(o);
      // v[0..2] is the evaluated normal and v[3] the evaluated constant. The point parsed from the
      // constant text is preferred; the foot-point texts are the fallback.
      if (std::optional<Texts3> point = PointOfConstant(plane.Konstante, At(v, 0), v[3], vars))
        plane.Aufpunkt = *point;
      else
        plane.Aufpunkt = PlanePointTexts(plane.Normale, plane.Konstante, vars);
    };
    // The file keeps point and normal only; the constant follows from them
    // as in the point-normal form of the plane dialog, so that the plane's
    // records (deletion, edit) carry a d that replays.
    t.completeFileTexts = [](TObject& o) {
      auto& plane = static_cast<TEbene&>(o);
      // Overwrites any stored constant, so it always agrees with the point and normal just read.
      plane.Konstante = PlaneConstantText(plane.Aufpunkt, plane.Normale);
    };
    table.push_back(std::move(t));
  }

  {
    KindTraits t{};
    t.kind = ObjectKind::Circle;
    t.className = "TKreis";
    t.groupText = "Kreise";
    t.kindWord = "Kreis";
    t.prefix = "k";
    t.imageIndex = 6;
    t.sceneGroup = "Circles";
    t.sceneOrder = 3;
    t.lookupOrder = 4;
    t.editCaption = "Kreis-Eigenschaften";
    t.deleteEntry = "Kreis löschen";
    t.newEntry = "Neuen Kreis erstellen";
    t.deleteAllEntry = "Alle Kreise löschen";
    t.consoleCommand = "circle";
    t.consoleFields = "M1 M2 M3 n1 n2 n3 r";
    t.fields = {{"Position", 3, Triple<TKreis, &TKreis::Position>},
                {"Direction", 3, Triple<TKreis, &TKreis::Direction>},
                {"Radius", 1, Single<TKreis, &TKreis::Radius>, /*storedAsTyped=*/true}};
    // Record texts are M1 M2 M3 n1 n2 n3 r, seven in all.
    t.recordFields = t.definitionFields = t.parameterFields = {0, 1, 2};
    t.values = {{"Centre", 3, [](const TObject& o, float* out) {
                   Vector3 c = static_cast<const TKreis&>(o).CentreValue();
                   out[0] = c.x, out[1] = c.y, out[2] = c.z;
                 }},
                {"Normal", 3, [](const TObject& o, float* out) {
                   Vector3 n = static_cast<const TKreis&>(o).NormalValue();
                   out[0] = n.x, out[1] = n.y, out[2] = n.z;
                 }},
                {"Radius", 1, [](const TObject& o, float* out) { *out = static_cast<const TKreis&>(o).RadiusValue(); }}};
    // The radius (record index 6) is evaluated after the centre and before the normal.
    t.recordEvaluation = {0, 1, 2, 6, 3, 4, 5};
    // Index of r among the seven record texts.
    t.editRadius = 6;
    t.editShowsSimplified = true;
    t.make = Make<TKreis>;
    t.nodeKind = NodeKind::Torus;
    t.prepareTemplate = [](SceneNode&) {};
    t.dress = [](SceneNode& node) {
      node.material.culling = FaceCulling::None;
      node.torus.rings = kCircleRings;
      node.torus.sides = kCircleSides;
    };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& circle = static_cast<const TKreis&>(o);
      node.SetPosition(MathToScene(circle.Centre));
      FollowDirection(node, circle.Axis);
      // The torus's major radius is the circle's radius. The tube thickness is a drawing constant.
      node.torus.majorRadius = circle.RadiusNumber;
      node.torus.minorRadius = kCircleTube;
    };
    // Only the tube thins with k; the ring itself keeps the circle's true radius.
    t.compensateSize = [](Workspace&, TObject&, SceneNode& node, float k) { node.torus.minorRadius = kCircleTube / k; };
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& {
      return NewCircle(ws, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    };
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) {
      // SetKreis takes centre, radius, normal, so v[6] is passed before the normal in v[3..5].
      SetKreis(ws, static_cast<TKreis&>(o), At(v, 0), v[6], At(v, 3));
    };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      // A zero, negative or NaN radius places nothing and reports false.
      if (!(v[6] > 0)) return false;
      SetKreis(ws, static_cast<TKreis&>(o), At(v, 0), v[6], At(v, 3));
      return true;
    };
    table.push_back(std::move(t));
  }

  {
    KindTraits t{};
    t.kind = ObjectKind::Sphere;
    t.className = "TKugel";
    t.groupText = "Kugeln";
    t.kindWord = "Kugel";
    t.prefix = "K";
    t.imageIndex = 4;
    t.sceneGroup = "Spheres";
    t.sceneOrder = 5;
    t.lookupOrder = 5;
    t.editCaption = "Kugel-Eigenschaften";
    t.deleteEntry = "Kugel löschen";
    t.newEntry = "Neue Kugel hinzufügen";
    t.deleteAllEntry = "Alle Kugeln löschen";
    t.consoleCommand = "sphere";
    t.consoleFields = "M1 M2 M3 r";
    // A sphere's radius field has no storedAsTyped flag, unlike the circle's.
    t.fields = {{"Position", 3, Triple<TKugel, &TKugel::Position>}, {"Radius", 1, Single<TKugel, &TKugel::Radius>}};
    t.recordFields = t.definitionFields = t.parameterFields = {0, 1};
    t.values = {{"Centre", 3, ReadVector<TKugel, &TKugel::Centre>},
                {"Radius", 1, [](const TObject& o, float* out) { *out = static_cast<const TKugel&>(o).RadiusValue(); }}};
    // Record texts are M1 M2 M3 r; the radius (index 3) is evaluated first.
    t.recordEvaluation = {3, 0, 1, 2};
    // Index of r among the four record texts.
    t.editRadius = 3;
    t.editShowsSimplified = true;
    t.fileKeepsAlpha = true;
    t.make = Make<TKugel>;
    t.nodeKind = NodeKind::Sphere;
    t.prepareTemplate = [](SceneNode& node) {
      node.material.blending = true;
      node.sphere.slices = 50;
      node.sphere.stacks = 50;
    };
    // Without a compensateSize callback a sphere keeps its sizes at every view scale.
    t.dress = [](SceneNode& node) { node.material.culling = FaceCulling::Back; };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& sphere = static_cast<const TKugel&>(o);
      node.SetPosition(MathToScene(sphere.Centre));
      node.sphere.radius = sphere.RadiusNumber;
    };
    t.create = [](Workspace& ws, const RecordValues& v) -> TObject& { return NewSphere(ws, v[0], v[1], v[2], v[3]); };
    // v[0..2] is the centre and v[3] the radius.
    t.place = [](Workspace& ws, TObject& o, const RecordValues& v) { SetKugel(ws, o, At(v, 0), v[3]); };
    t.placeDefinition = [](Workspace& ws, TObject& o, const std::vector<float>& v) {
      SetKugel(ws, o, At(v, 0), v[3]);
      return true;
    };
    table.push_back(std::move(t));
  }

  {
    // A locus has no definition texts: its record carries the traced point,
    // the parameter, end and start value and the steps, and it is made by
    // the locus tool (construct/locus.h), never from a file.
    KindTraits t{};
    t.kind = ObjectKind::Locus;
    t.className = "TOrtsLinie";
    // Empty words mark a kind with no tree group, edit dialog, menu entries or console command.
    t.groupText = "";
    t.kindWord = "Ortslinie";
    t.prefix = "OL";
    t.imageIndex = 7;
    t.sceneGroup = "OrtsLinien";
    t.sceneOrder = 4;
    t.lookupOrder = 6;
    t.editCaption = "";
    t.deleteEntry = "";
    t.newEntry = "";
    t.deleteAllEntry = "";
    t.consoleCommand = "";
    t.consoleFields = "";
    // Set by hand because the locus has no record fields; the loop at the end of MakeTable leaves
    // it unchanged.
    t.recordValues = 5;
    t.make = Make<TOrtsLinie>;
    t.nodeKind = NodeKind::Polyline;
    t.prepareTemplate = [](SceneNode&) {};
    t.dress = [](SceneNode& node) {
      node.polyline.lineWidth = 2;
      node.polyline.nodeAspect = NodeAspect::Invisible;
      node.polyline.spline = SplineMode::Lines;
    };
    t.placeNode = [](const TObject& o, SceneNode& node) {
      const auto& path = static_cast<const TOrtsLinie&>(o).Path;
      std::vector<Vector3> nodes;
      nodes.reserve(path.size());
      for (Vector3 p : path) nodes.push_back(MathToScene(p));
      node.polyline.nodes = std::move(nodes);
    };
    t.ownRecordValues = [](const TObject& o) {
      const auto& locus = static_cast<const TOrtsLinie&>(o);
      // Five strings, matching recordValues: traced point, parameter, end value, start value,
      // steps. The end value comes before the start value.
      return std::vector<std::string>{locus.TracedPoint, locus.Parameter, NumberText(locus.EndValue),
                                      NumberText(locus.StartValue), std::to_string(locus.Steps)};
    };
    t.usesParameter = [](const TObject& o, const std::string& name) {
      // An exact name comparison against the one parameter the locus runs over.
      return static_cast<const TOrtsLinie&>(o).Parameter == name;
    };
    table.push_back(std::move(t));
  }

  // Derives each text-based kind's record length. Example: a circle gives 3 + 3 + 1 = 7, a plane 3
  // + 1 = 4.
  for (KindTraits& t : table)
    if (!t.recordFields.empty()) t.recordValues = CountOf(t, TextUse::Record);
  return table;
}

}  // namespace

// A function-local static: built on the first call, with initialisation guarded by the language,
// and alive for the rest of the program. The returned span stays valid that long.
std::span<const KindTraits> AllKinds() {
  static const std::vector<KindTraits> table = MakeTable();
  return table;
}

namespace {

// std::sort is not stable, so kinds with equal order values would come out in unspecified order.
// Here both order columns are distinct. Example: sceneOrder yields point, line, segment, circle,
// locus, sphere, plane.
std::vector<ObjectKind> KindsBy(int KindTraits::*order) {
  std::vector<const KindTraits*> kinds;
  for (const KindTraits& t : AllKinds()) kinds.push_back(&t);
  std::sort(kinds.begin(), kinds.end(), [order](const KindTraits* a, const KindTraits* b) { return a->*order < b->*order; });
  std::vector<ObjectKind> result;
  for (const KindTraits* t : kinds) result.push_back(t->kind);
  return result;
}

}  // namespace

std::span<const ObjectKind> KindsInSceneOrder() {
  // Cached like the table itself.
  static const std::vector<ObjectKind> kinds = KindsBy(&KindTraits::sceneOrder);
  return kinds;
}

std::span<const ObjectKind> KindsInLookupOrder() {
  static const std::vector<ObjectKind> kinds = KindsBy(&KindTraits::lookupOrder);
  return kinds;
}

// A linear search. An unknown kind gets the first entry (point) instead of an error.
const KindTraits& Traits(ObjectKind kind) {
  for (const KindTraits& t : AllKinds())
    if (t.kind == kind) return t;
  return AllKinds().front();
}

// Exact, case-sensitive comparison with kindWord.
std::optional<ObjectKind> KindFromWord(const std::string& kindWord) {
  for (const KindTraits& t : AllKinds())
    if (kindWord == t.kindWord) return t.kind;
  return std::nullopt;
}

std::optional<ObjectKind> KindFromImageIndex(int imageIndex) {
  for (const KindTraits& t : AllKinds())
    if (imageIndex == t.imageIndex) return t.kind;
  return std::nullopt;
}

// The pointers point into the static table and stay valid for the program's lifetime.
std::vector<const TextField*> FieldsOf(ObjectKind kind, TextUse use) {
  const KindTraits& t = Traits(kind);
  std::vector<const TextField*> fields;
  for (int f : Uses(t, use)) fields.push_back(&t.fields[static_cast<std::size_t>(f)]);
  return fields;
}

int TextCount(ObjectKind kind, TextUse use) { return CountOf(Traits(kind), use); }

std::vector<std::string> TextsOf(const TObject& object, TextUse use) {
  std::vector<std::string> texts;
  // The accessors give write access; reading through them changes nothing.
  TObject& o = const_cast<TObject&>(object);
  for (const TextField* field : FieldsOf(object.Type(), use)) {
    // `first` points at `count` contiguous strings, all copied in field order.
    const std::string* first = field->first(o);
    texts.insert(texts.end(), first, first + field->count);
  }
  return texts;
}

// Stops at the first text for which `visit` returns true; later texts are not visited.
bool AnyTextOf(const TObject& object, TextUse use, const std::function<bool(const std::string&)>& visit) {
  const KindTraits& t = Traits(object.Type());
  TObject& o = const_cast<TObject&>(object);  // as in TextsOf
  for (int f : Uses(t, use)) {
    const TextField& field = t.fields[static_cast<std::size_t>(f)];
    const std::string* first = field.first(o);
    for (int i = 0; i < field.count; ++i)
      if (visit(first[i])) return true;
  }
  return false;
}

std::vector<std::string> RecordValuesOf(const TObject& object) {
  const auto own = Traits(object.Type()).ownRecordValues;
  // A kind with its own record values (a locus) supplies them. All others use their record texts.
  return own ? own(object) : TextsOf(object, TextUse::Record);
}

// `at` is taken by value, so the caller's index does not move. texts.at throws std::out_of_range
// when too few texts remain, after the texts before it have already been written. Example: a
// plane's Record use from {"0","0","1","-3"} writes Normale then Konstante.
void SetTexts(TObject& object, TextUse use, const std::vector<std::string>& texts, std::size_t at) {
  for (const TextField* field : FieldsOf(object.Type(), use)) {
    std::string* first = field->first(object);
    for (int i = 0; i < field->count; ++i) first[i] = texts.at(at++);
  }
}

void CopyTexts(const TObject& from, TObject& to) {
  // Objects of different kinds are left unchanged without error.
  if (from.Type() != to.Type()) return;
  TObject& source = const_cast<TObject&>(from);
  // Copies every field, not just those of one use.
  for (const TextField& field : Traits(from.Type()).fields)
    std::copy_n(field.first(source), field.count, field.first(to));
}

std::vector<float> ValuesOf(const TObject& object) {
  std::vector<float> values;
  for (const ValueField& field : Traits(object.Type()).values) {
    // Three floats suffice because every value field's count is 3 or 1. A circle gives 7 numbers:
    // centre, normal, radius.
    float v[3];
    field.read(object, v);
    values.insert(values.end(), v, v + field.count);
  }
  return values;
}

std::string PlaneConstantText(const Texts3& point, const Texts3& normal) {
  // Each text is parenthesised so that a sum inside it keeps its meaning under * and +. The result
  // has exactly the shape PointOfConstant parses. Example: point (1,2,3) and normal (0,0,1) give
  // "-((1)*(0)+(2)*(0)+(3)*(1))".
  auto paren = [](const std::string& text) { return "(" + text + ")"; };
  return "-(" + paren(point[0]) + "*" + paren(normal[0]) + "+" + paren(point[1]) + "*" + paren(normal[1]) + "+" +
         paren(point[2]) + "*" + paren(normal[2]) + ")";
}

}  // namespace geomira
