#pragma once
// The seven object kinds. Each object keeps its definition texts (math order
// X1, X2, X3), the last values computed from them, its name, family links by
// name, creation mode, mark, colour and visibility. An object is plain data:
// its scene node (a sphere, cylinder, plane, torus or polyline) belongs to the
// synchronisation with the scene (model/scene_sync.h), which makes it when the
// object enters a document and writes it from these values; it is never read
// back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/vectors.h"

namespace geomira {

enum class ObjectKind { Point, Segment, Line, Plane, Circle, Sphere, Locus };

// Three definition texts in math order.
using Texts3 = std::array<std::string, 3>;

// The mark values.
inline constexpr float kMarkNormal = 0;
inline constexpr float kMarkKeptHidden = -2;
inline constexpr float kMarkPointPair = -1;

class TObject {
 public:
  virtual ~TObject();
  TObject& operator=(const TObject&) = delete;
  virtual ObjectKind Type() const = 0;
  // A copy of every value (a plane's markers included), in no document.
  virtual std::unique_ptr<TObject> Clone() const = 0;

  std::string Name;
  std::vector<std::string> Parents;   // may hold empty entries
  std::vector<std::string> Children;
  std::string CreationMode;           // empty for typed-in objects
  float Mark = kMarkNormal;
  // Shown in the view. Hidden: the construction has no result now, or the
  // user hid it (then the mark says so). The node follows (SceneSync::Show).
  bool Visible = true;

  // The colour as painted on the front and the back of the surface; the
  // node follows (SceneSync::Paint).
  Vector4 Front{0.8f, 0.8f, 0.8f, 1};
  Vector4 Back{0.8f, 0.8f, 0.8f, 1};
  // The object's colour: the front colour (a locus: its line colour).
  virtual Vector4 Colour() const { return Front; }
  // Sets the front colour; planes also the back, points also their label.
  virtual void SetColour(Vector4 colour) { Front = colour; }
  // Sets the text of the object's label (points; other kinds have none).
  virtual void SetLabel(const std::string& name) { (void)name; }

 protected:
  TObject() = default;
  TObject(const TObject&) = default;
};

class TPunkt : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Point; }
  std::unique_ptr<TObject> Clone() const override;
  void SetColour(Vector4 colour) override;
  void SetLabel(const std::string& name) override;

  Texts3 Position;
  Vector3 Coords;
  // The label's colour, front and back (painted only where there is a label).
  Vector4 LabelFront{0.8f, 0.8f, 0.8f, 1};
  Vector4 LabelBack{0.8f, 0.8f, 0.8f, 1};
  // The text the label shows (the name, as given by SetLabel). Only points
  // of a document have a label; a plane's markers have none.
  std::string LabelText;
};

class TStrecke : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Segment; }
  std::unique_ptr<TObject> Clone() const override;

  Texts3 Punkt1, Punkt2;
  Vector3 StartPoint, EndPoint;
  // As drawn: the middle, the unit direction from start to end, the length.
  Vector3 Middle;
  Vector3 Axis{0, 0, 1};
  float Span = 1;
};

class TGerade : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Line; }
  std::unique_ptr<TObject> Clone() const override;

  Texts3 Aufpunkt, Richtung;
  Vector3 BasePoint, DirVector;
  // As drawn: the point the line is centred on (once realised, the one
  // nearest the origin) and its unit direction.
  Vector3 Anchor;
  Vector3 Axis{0, 0, 1};
};

class TEbene : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Plane; }
  std::unique_ptr<TObject> Clone() const override;
  void SetColour(Vector4 colour) override;

  Texts3 Aufpunkt, Normale;
  std::string Konstante;
  Vector3 NormalVector, PlanePoint;
  Vector3 Intercepts;  // s1, s2, s3; infinite or NaN where the normal component is 0
  // As drawn: the plane's point (once centred, the foot of the perpendicular
  // from the origin) and its unit normal.
  Vector3 Anchor;
  Vector3 Axis{1, 0, 0};
  // Intercept points SX1..SX3, owned by the plane: empty names, not in the
  // document's points. Null until the creator makes them (MakeMarkers).
  std::array<TPunkt*, 3> Markers{nullptr, nullptr, nullptr};
  // Gives the plane its three markers (kept when it has them already).
  void MakeMarkers();

  TEbene() = default;
  TEbene(const TEbene& other);

 private:
  std::array<std::unique_ptr<TPunkt>, 3> markerStore_;
};

class TKreis : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Circle; }
  std::unique_ptr<TObject> Clone() const override;

  Texts3 Position, Direction;
  std::string Radius;
  Vector3 Centre;
  Vector3 Axis{1, 0, 0};  // the unit normal
  float RadiusNumber = 0.4f;
  Vector3 CentreValue() const { return Centre; }
  Vector3 NormalValue() const { return Axis; }
  float RadiusValue() const { return RadiusNumber; }
};

class TKugel : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Sphere; }
  std::unique_ptr<TObject> Clone() const override;

  Texts3 Position;
  std::string Radius;
  Vector3 Centre;
  float RadiusNumber = 0.5f;
  float RadiusValue() const { return RadiusNumber; }
};

class TOrtsLinie : public TObject {
 public:
  ObjectKind Type() const override { return ObjectKind::Locus; }
  std::unique_ptr<TObject> Clone() const override;
  Vector4 Colour() const override { return LineColour; }
  void SetColour(Vector4 colour) override { LineColour = colour; }

  Vector4 LineColour{1, 1, 1, 1};

  std::string TracedPoint;  // name of the traced point
  std::string Parameter;    // name of the parameter table entry
  float StartValue = 0, EndValue = 0;
  std::int32_t Steps = 1;   // at least 1
  std::vector<Vector3> Path;  // the traced point's positions where it was shown
};

// Stores v / |v| into `unit`, both in math order. The length is taken in
// scene order, as the drawn node has always normalised its axes, so that the
// unit vector is the same float for float; a zero vector leaves `unit` as it is.
void SetUnit(Vector3& unit, Vector3 v);

// The drawn carrier of a line or segment (any other kind: zero vectors): the
// point it is centred on and its unit direction.
Vector3 CarrierPoint(const TObject& lineOrSegment);
Vector3 CarrierAxis(const TObject& lineOrSegment);

// A fresh object of a kind that belongs to no document (intersection results,
// the old state of an edited object, scratch lines).
std::unique_ptr<TObject> MakeObject(ObjectKind kind);

// Checked downcasts: nullptr when the object is of another kind (or null).
TPunkt* AsPoint(TObject* object);
TStrecke* AsSegment(TObject* object);
TGerade* AsLine(TObject* object);
TEbene* AsPlane(TObject* object);
TKreis* AsCircle(TObject* object);
TKugel* AsSphere(TObject* object);
TOrtsLinie* AsLocus(TObject* object);
const TPunkt* AsPoint(const TObject* object);
const TStrecke* AsSegment(const TObject* object);
const TGerade* AsLine(const TObject* object);
const TEbene* AsPlane(const TObject* object);
const TKreis* AsCircle(const TObject* object);
const TKugel* AsSphere(const TObject* object);
const TOrtsLinie* AsLocus(const TObject* object);

}  // namespace geomira
