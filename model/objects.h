#pragma once
// The seven object kinds. Each object IS its scene node (a sphere, cylinder,
// plane, torus or polyline), so a renderer draws it like any other node; on
// top it keeps its definition texts (math order X1, X2, X3), the last values
// computed from them, its name, family links by name, creation mode and mark.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/vectors.h"
#include "scene/node.h"

namespace geomira {

enum class ObjectKind { Point, Segment, Line, Plane, Circle, Sphere, Locus };

// Three definition texts in math order.
using Texts3 = std::array<std::string, 3>;

// The mark values.
inline constexpr float kMarkNormal = 0;
inline constexpr float kMarkKeptHidden = -2;
inline constexpr float kMarkPointPair = -1;

class TObject : public SceneNode {
 public:
  ~TObject() override;
  virtual ObjectKind Type() const = 0;

  std::string Name;
  std::vector<std::string> Parents;   // may hold empty entries
  std::vector<std::string> Children;
  std::string CreationMode;           // empty for typed-in objects
  float Mark = kMarkNormal;

  // The object's colour: the front diffuse colour (a locus: its line colour).
  virtual Vector4 Colour() const { return material.frontDiffuse; }
  // Sets the front diffuse colour; planes also the back, points also their label.
  virtual void SetColour(Vector4 colour) { material.frontDiffuse = colour; }
  // Shows the name on the object's label (points); no other kind has one.
  virtual void SetLabel(const std::string& name) { (void)name; }

 protected:
  TObject(NodeKind nodeKind) : SceneNode(nodeKind) {}
  TObject(const TObject&) = default;
};

class TPunkt : public TObject {
 public:
  TPunkt() : TObject(NodeKind::Sphere) {}
  ObjectKind Type() const override { return ObjectKind::Point; }
  std::unique_ptr<SceneNode> Clone() const override;
  void SetColour(Vector4 colour) override;
  void SetLabel(const std::string& name) override;

  Texts3 Position;
  Vector3 Coords;
  SceneNode* Label = nullptr;  // a Text3D child showing Name; none on templates and markers

 protected:
  TPunkt(const TPunkt& other);
};

class TStrecke : public TObject {
 public:
  TStrecke() : TObject(NodeKind::Cylinder) {}
  ObjectKind Type() const override { return ObjectKind::Segment; }
  std::unique_ptr<SceneNode> Clone() const override;

  Texts3 Punkt1, Punkt2;
  Vector3 StartPoint, EndPoint;
};

class TGerade : public TObject {
 public:
  TGerade() : TObject(NodeKind::Cylinder) {}
  ObjectKind Type() const override { return ObjectKind::Line; }
  std::unique_ptr<SceneNode> Clone() const override;

  Texts3 Aufpunkt, Richtung;
  Vector3 BasePoint, DirVector;
};

class TEbene : public TObject {
 public:
  TEbene() : TObject(NodeKind::Plane) {}
  ObjectKind Type() const override { return ObjectKind::Plane; }
  std::unique_ptr<SceneNode> Clone() const override;
  void SetColour(Vector4 colour) override;

  Texts3 Aufpunkt, Normale;
  std::string Konstante;
  Vector3 NormalVector, PlanePoint;
  Vector3 Intercepts;  // s1, s2, s3; infinite or NaN where the normal component is 0
  // Intercept points SX1..SX3: point children of this node, empty names,
  // not in the Points group. Null until the creator makes them.
  std::array<TPunkt*, 3> Markers{nullptr, nullptr, nullptr};

 protected:
  TEbene(const TEbene& other);
};

class TKreis : public TObject {
 public:
  TKreis() : TObject(NodeKind::Torus) {}
  ObjectKind Type() const override { return ObjectKind::Circle; }
  std::unique_ptr<SceneNode> Clone() const override;

  Texts3 Position, Direction;
  std::string Radius;
  // Read back from the scene node, math order.
  Vector3 CentreValue() const { return SceneToMath(GetPosition()); }
  Vector3 NormalValue() const { return SceneToMath(GetDirection()); }
  float RadiusValue() const { return torus.majorRadius; }
};

class TKugel : public TObject {
 public:
  TKugel() : TObject(NodeKind::Sphere) {}
  ObjectKind Type() const override { return ObjectKind::Sphere; }
  std::unique_ptr<SceneNode> Clone() const override;

  Texts3 Position;
  std::string Radius;
  Vector3 Centre;
  float RadiusValue() const { return sphere.radius; }
};

class TOrtsLinie : public TObject {
 public:
  TOrtsLinie() : TObject(NodeKind::Polyline) {}
  ObjectKind Type() const override { return ObjectKind::Locus; }
  std::unique_ptr<SceneNode> Clone() const override;
  Vector4 Colour() const override { return polyline.lineColor; }
  void SetColour(Vector4 colour) override { polyline.lineColor = colour; }

  std::string TracedPoint;  // name of the traced point
  std::string Parameter;    // name of the parameter table entry
  float StartValue = 0, EndValue = 0;
  std::int32_t Steps = 1;   // at least 1
};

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
