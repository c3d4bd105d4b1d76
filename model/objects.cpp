#include "model/objects.h"

#include "model/kinds.h"

namespace geomira {
namespace {

template <class T, class Source>
T* As(Source* object, ObjectKind kind) {
  return object && object->Type() == kind ? static_cast<T*>(object) : nullptr;
}

}  // namespace

TObject::~TObject() = default;

TPunkt::TPunkt(const TPunkt& other) : TObject(other), Position(other.Position), Coords(other.Coords) {
  // The label is the copied child at the same index.
  if (int i = other.IndexOf(other.Label); i >= 0) Label = &Child(i);
}

std::unique_ptr<SceneNode> TPunkt::Clone() const { return std::unique_ptr<SceneNode>(new TPunkt(*this)); }

void TPunkt::SetColour(Vector4 colour) {
  material.frontDiffuse = colour;
  if (Label) Label->material.frontDiffuse = colour;
}

void TPunkt::SetLabel(const std::string& name) {
  if (Label) Label->text.text = name;
}

std::unique_ptr<SceneNode> TStrecke::Clone() const { return std::unique_ptr<SceneNode>(new TStrecke(*this)); }

std::unique_ptr<SceneNode> TGerade::Clone() const { return std::unique_ptr<SceneNode>(new TGerade(*this)); }

TEbene::TEbene(const TEbene& other)
    : TObject(other),
      Aufpunkt(other.Aufpunkt),
      Normale(other.Normale),
      Konstante(other.Konstante),
      NormalVector(other.NormalVector),
      PlanePoint(other.PlanePoint),
      Intercepts(other.Intercepts),
      Anchor(other.Anchor),
      Axis(other.Axis) {
  for (std::size_t i = 0; i < Markers.size(); ++i)
    if (int at = other.IndexOf(other.Markers[i]); at >= 0) Markers[i] = static_cast<TPunkt*>(&Child(at));
}

std::unique_ptr<SceneNode> TEbene::Clone() const { return std::unique_ptr<SceneNode>(new TEbene(*this)); }

void TEbene::SetColour(Vector4 colour) {
  material.frontDiffuse = colour;
  material.backDiffuse = colour;
}

std::unique_ptr<SceneNode> TKreis::Clone() const { return std::unique_ptr<SceneNode>(new TKreis(*this)); }

std::unique_ptr<SceneNode> TKugel::Clone() const { return std::unique_ptr<SceneNode>(new TKugel(*this)); }

std::unique_ptr<SceneNode> TOrtsLinie::Clone() const { return std::unique_ptr<SceneNode>(new TOrtsLinie(*this)); }

void SetUnit(Vector3& unit, Vector3 v) {
  const Vector3 s = MathToScene(v);
  const float length = Length(s);
  if (length == 0) return;
  unit = SceneToMath(s / length);
}

Vector3 CarrierPoint(const TObject& o) {
  if (const TGerade* line = AsLine(&o)) return line->Anchor;
  if (const TStrecke* segment = AsSegment(&o)) return segment->Middle;
  return {};
}

Vector3 CarrierAxis(const TObject& o) {
  if (const TGerade* line = AsLine(&o)) return line->Axis;
  if (const TStrecke* segment = AsSegment(&o)) return segment->Axis;
  return {};
}

std::unique_ptr<TObject> MakeObject(ObjectKind kind) { return Traits(kind).make(); }

TPunkt* AsPoint(TObject* o) { return As<TPunkt>(o, ObjectKind::Point); }
TStrecke* AsSegment(TObject* o) { return As<TStrecke>(o, ObjectKind::Segment); }
TGerade* AsLine(TObject* o) { return As<TGerade>(o, ObjectKind::Line); }
TEbene* AsPlane(TObject* o) { return As<TEbene>(o, ObjectKind::Plane); }
TKreis* AsCircle(TObject* o) { return As<TKreis>(o, ObjectKind::Circle); }
TKugel* AsSphere(TObject* o) { return As<TKugel>(o, ObjectKind::Sphere); }
TOrtsLinie* AsLocus(TObject* o) { return As<TOrtsLinie>(o, ObjectKind::Locus); }
const TPunkt* AsPoint(const TObject* o) { return As<const TPunkt>(o, ObjectKind::Point); }
const TStrecke* AsSegment(const TObject* o) { return As<const TStrecke>(o, ObjectKind::Segment); }
const TGerade* AsLine(const TObject* o) { return As<const TGerade>(o, ObjectKind::Line); }
const TEbene* AsPlane(const TObject* o) { return As<const TEbene>(o, ObjectKind::Plane); }
const TKreis* AsCircle(const TObject* o) { return As<const TKreis>(o, ObjectKind::Circle); }
const TKugel* AsSphere(const TObject* o) { return As<const TKugel>(o, ObjectKind::Sphere); }
const TOrtsLinie* AsLocus(const TObject* o) { return As<const TOrtsLinie>(o, ObjectKind::Locus); }

}  // namespace geomira
