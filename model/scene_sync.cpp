#include "model/scene_sync.h"

#include "model/kinds.h"
#include "model/realise.h"
#include "model/workspace.h"

namespace geomira {
namespace {

void SetEmission(SceneNode& node, Vector4 emission) {
  node.material.frontEmission = node.material.backEmission = emission;
}

// The node's axes are set only when the value moved: setting one axis turns
// the other a little, and an unchanged value (a zero vector given, or the
// line placed again after centring) leaves the node as it was.
void FollowUp(SceneNode& node, Vector3 unit) {
  if (const Vector3 up = MathToScene(unit); node.GetUp() != up) node.SetUnitUp(up);
}
void FollowDirection(SceneNode& node, Vector3 unit) {
  if (const Vector3 d = MathToScene(unit); node.GetDirection() != d) node.SetUnitDirection(d);
}

bool IsStraight(const TObject& o) { return o.Type() == ObjectKind::Line || o.Type() == ObjectKind::Segment; }

// A highlighted line or segment is drawn this much thicker.
constexpr float kGlowGrowth = 0.001f;

}  // namespace

void SceneSync::Place(TObject& object) {
  switch (object.Type()) {
    case ObjectKind::Point: {
      auto& point = static_cast<TPunkt&>(object);
      point.SetPosition(MathToScene(point.Coords));
      point.sphere.radius = kPointRadius;
      break;
    }
    case ObjectKind::Segment: {
      auto& segment = static_cast<TStrecke&>(object);
      segment.SetPosition(MathToScene(segment.Middle));
      FollowUp(segment, segment.Axis);
      segment.cylinder.height = segment.Span;
      break;
    }
    case ObjectKind::Line: {
      auto& line = static_cast<TGerade&>(object);
      line.SetPosition(MathToScene(line.Anchor));
      FollowUp(line, line.Axis);
      break;
    }
    case ObjectKind::Plane: {
      auto& plane = static_cast<TEbene&>(object);
      plane.SetPosition(MathToScene(plane.Anchor));
      FollowDirection(plane, plane.Axis);
      PlaceMarkers(plane);
      break;
    }
    case ObjectKind::Circle: {
      auto& circle = static_cast<TKreis&>(object);
      circle.SetPosition(MathToScene(circle.Centre));
      FollowDirection(circle, circle.Axis);
      circle.torus.majorRadius = circle.RadiusNumber;
      circle.torus.minorRadius = kCircleTube;
      break;
    }
    case ObjectKind::Sphere: {
      auto& sphere = static_cast<TKugel&>(object);
      sphere.SetPosition(MathToScene(sphere.Centre));
      sphere.sphere.radius = sphere.RadiusNumber;
      break;
    }
    case ObjectKind::Locus: {
      auto& locus = static_cast<TOrtsLinie&>(object);
      std::vector<Vector3> nodes;
      nodes.reserve(locus.Path.size());
      for (Vector3 p : locus.Path) nodes.push_back(MathToScene(p));
      locus.polyline.nodes = std::move(nodes);
      break;
    }
  }
}

void SceneSync::Show(TObject& object) { object.visible = object.Visible; }

void SceneSync::Paint(TObject& object) {
  object.material.frontDiffuse = object.Front;
  object.material.backDiffuse = object.Back;
  if (auto* point = AsPoint(&object); point && point->Label) {
    point->Label->material.frontDiffuse = point->LabelFront;
    point->Label->material.backDiffuse = point->LabelBack;
  }
  if (auto* plane = AsPlane(&object))
    for (TPunkt* marker : plane->Markers)
      if (marker) Paint(*marker);
  if (auto* locus = AsLocus(&object)) locus->polyline.lineColor = locus->LineColour;
}

// The markers are children of the plane: the intercept points go from the
// frame that holds the scaled Objects group into the plane's frame.
void SceneSync::PlaceMarkers(TEbene& plane) {
  const SceneNode* holder = ws_.document().Objects().Parent();
  Matrix4 toPlane = AffineInverse(plane.MatrixRelativeTo(holder));
  for (TPunkt* marker : plane.Markers) {
    if (!marker) continue;
    marker->SetPosition(TransformPoint(toPlane, MathToScene(marker->Coords) * ws_.k()));
    marker->sphere.radius = kPointRadius;
  }
}

// ---- highlighting ----

void SceneSync::ResetGlow(TObject& o) {
  if (IsStraight(o)) {
    o.cylinder.topRadius -= kGlowGrowth;
    o.cylinder.bottomRadius -= kGlowGrowth;
  }
  SetEmission(o, {0, 0, 0, 1});
  if (o.ChildCount() > 0) SetEmission(o.Child(0), {0, 0, 0, 1});
}

void SceneSync::Highlight(const std::vector<TObject*>& objects) {
  ClearHighlights();
  for (TObject* o : objects) {
    SetEmission(*o, {1, 1, 1, 1});
    if (o->Type() == ObjectKind::Point && o->ChildCount() > 0) SetEmission(o->Child(0), {1, 1, 1, 1});
    if (IsStraight(*o)) {
      o->cylinder.topRadius += kGlowGrowth;
      o->cylinder.bottomRadius += kGlowGrowth;
    }
  }
  highlighted_ = objects;
}

void SceneSync::ClearHighlights() {
  // Objects deleted meanwhile are skipped (the document knows its own).
  for (TObject* o : highlighted_)
    if (o && ws_.document().Contains(o)) ResetGlow(*o);
  highlighted_.clear();
}

void SceneSync::Forget(const TObject* object) { std::erase(highlighted_, object); }

void SceneSync::DimFront(TObject& object) { object.material.frontEmission = {0, 0, 0, 1}; }

// ---- sizes ----

void SceneSync::CompensateSize(TObject& object, float k) {
  if (const auto compensate = Traits(object.Type()).compensateSize) compensate(ws_, object, k);
}

void SceneSync::CompensateSizes(float k) {
  for (const KindTraits& kind : AllKinds())
    if (kind.compensateSize)
      for (TObject* o : ws_.document().ObjectsOf(kind.kind)) kind.compensateSize(ws_, *o, k);
  if (ws_.frontend()) ws_.frontend()->CompensateViewSizes(k);
}

void SceneSync::SetCircleTubes(float radius) {
  for (TObject* circle : ws_.document().ObjectsOf(ObjectKind::Circle)) circle->torus.minorRadius = radius;
}

void SceneSync::FaceLabels(Vector3 toCamera) {
  if (!(Length(toCamera) > 0)) return;
  for (TObject* object : ws_.document().ObjectsOf(ObjectKind::Point)) {
    auto* point = static_cast<TPunkt*>(object);
    if (!point->Label) continue;
    point->Label->SetDirection(toCamera);
    point->Label->SetUp({0, 1, 0});
  }
}

// ---- picking ----

const TObject* SceneSync::ObjectOf(const SceneNode* node) const {
  // Objects are still their own nodes; labels and other parts are not objects.
  return dynamic_cast<const TObject*>(node);
}

}  // namespace geomira
