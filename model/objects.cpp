/*
 * Implements copying, colouring and labelling for the seven object kinds, plus kind-checked
 * downcasts and readers of a line's or segment's drawn carrier. Each Clone copies through the
 * kind's copy constructor. A plane's copy constructor gives the clone its own marker points. The
 * downcasts compare Type() with the expected kind and return null for null input or any other
 * kind. MakeObject leaves construction to the kind's traits factory.
 */
#include "model/objects.h"

#include "model/kinds.h"

namespace geomira {
namespace {

template <class T, class Source>
T* As(Source* object, ObjectKind kind) {
  // Null input returns null without calling Type(). A matching Type() is the only evidence that
  // the object really is a T before the static_cast.
  return object && object->Type() == kind ? static_cast<T*>(object) : nullptr;
}

}  // namespace

TObject::~TObject() = default;

std::unique_ptr<TObject> TPunkt::Clone() const { return std::make_unique<TPunkt>(*this); }

void TPunkt::SetColour(Vector4 colour) {
  // The label takes the same colour as the point. LabelBack is left untouched.
  Front = colour;
  LabelFront = colour;
}

void TPunkt::SetLabel(const std::string& name) { LabelText = name; }

std::unique_ptr<TObject> TStrecke::Clone() const { return std::make_unique<TStrecke>(*this); }

std::unique_ptr<TObject> TGerade::Clone() const { return std::make_unique<TGerade>(*this); }

// Every field except the markers is copied. The new plane's Markers start null and markerStore_
// starts empty. Copying the raw pointers would leave them pointing into the other plane's
// markerStore_, which they would outlive.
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
    if (other.Markers[i]) {
      // Each marker the source has is deep-copied into this plane's own store. Markers stays null
      // wherever the source's was null.
      markerStore_[i] = std::make_unique<TPunkt>(*other.Markers[i]);
      Markers[i] = markerStore_[i].get();
    }
}

void TEbene::MakeMarkers() {
  // Only empty slots are filled, so a second call creates nothing and keeps the existing markers
  // and their colours.
  for (std::size_t i = 0; i < Markers.size(); ++i)
    if (!Markers[i]) {
      markerStore_[i] = std::make_unique<TPunkt>();
      Markers[i] = markerStore_[i].get();
    }
}

std::unique_ptr<TObject> TEbene::Clone() const { return std::make_unique<TEbene>(*this); }

void TEbene::SetColour(Vector4 colour) {
  Front = colour;
  Back = colour;
}

std::unique_ptr<TObject> TKreis::Clone() const { return std::make_unique<TKreis>(*this); }

std::unique_ptr<TObject> TKugel::Clone() const { return std::make_unique<TKugel>(*this); }

std::unique_ptr<TObject> TOrtsLinie::Clone() const { return std::make_unique<TOrtsLinie>(*this); }

void SetUnit(Vector3& unit, Vector3 v) {
  // Example: v = (3, 0, 4) gives length 5 and unit (0.6, 0, 0.8). A zero v returns early, so a
  // default Axis stays as it was.
  const float length = SceneOrderLength(v);
  if (length == 0) return;
  unit = v / length;
}

Vector3 CarrierPoint(const TObject& o) {
  // Lines give their Anchor and segments their Middle. Every other kind falls through to a
  // value-initialised vector.
  if (const TGerade* line = AsLine(&o)) return line->Anchor;
  if (const TStrecke* segment = AsSegment(&o)) return segment->Middle;
  return {};
}

Vector3 CarrierAxis(const TObject& o) {
  if (const TGerade* line = AsLine(&o)) return line->Axis;
  if (const TStrecke* segment = AsSegment(&o)) return segment->Axis;
  return {};
}

// Creates the object through the kind's traits factory, so this stays in step with KindTraits
// rather than with a switch.
std::unique_ptr<TObject> MakeObject(ObjectKind kind) { return Traits(kind).make(); }

TPunkt* AsPoint(TObject* o) { return As<TPunkt>(o, ObjectKind::Point); }
TStrecke* AsSegment(TObject* o) { return As<TStrecke>(o, ObjectKind::Segment); }
TGerade* AsLine(TObject* o) { return As<TGerade>(o, ObjectKind::Line); }
TEbene* AsPlane(TObject* o) { return As<TEbene>(o, ObjectKind::Plane); }
TKreis* AsCircle(TObject* o) { return As<TKreis>(o, ObjectKind::Circle); }
TKugel* AsSphere(TObject* o) { return As<TKugel>(o, ObjectKind::Sphere); }
TOrtsLinie* AsLocus(TObject* o) { return As<TOrtsLinie>(o, ObjectKind::Locus); }
// The const overloads pass const T to As, so the result keeps the caller's constness.
const TPunkt* AsPoint(const TObject* o) { return As<const TPunkt>(o, ObjectKind::Point); }
const TStrecke* AsSegment(const TObject* o) { return As<const TStrecke>(o, ObjectKind::Segment); }
const TGerade* AsLine(const TObject* o) { return As<const TGerade>(o, ObjectKind::Line); }
const TEbene* AsPlane(const TObject* o) { return As<const TEbene>(o, ObjectKind::Plane); }
const TKreis* AsCircle(const TObject* o) { return As<const TKreis>(o, ObjectKind::Circle); }
const TKugel* AsSphere(const TObject* o) { return As<const TKugel>(o, ObjectKind::Sphere); }
const TOrtsLinie* AsLocus(const TObject* o) { return As<const TOrtsLinie>(o, ObjectKind::Locus); }

}  // namespace geomira
