#include "construct/object_shapes.h"

namespace geomira::construct {

geo::Shape ShapeOfObject(const TObject* object) {
  if (!object) return std::monostate{};
  // Positions, directions and normals come from the scene node, which keeps
  // directions at unit length; the defined vectors stay as the user gave them.
  Vector3 position = SceneToMath(object->GetPosition());
  switch (object->Type()) {
    case ObjectKind::Point: return geo::Point{AsPoint(object)->Coords};
    case ObjectKind::Segment: {
      const TStrecke* s = AsSegment(object);
      return geo::Segment::Between(s->StartPoint, s->EndPoint);
    }
    case ObjectKind::Line:
      return geo::Line{position, SceneToMath(object->GetUp()), AsLine(object)->DirVector};
    case ObjectKind::Plane:
      return geo::Plane{position, SceneToMath(object->GetDirection()), AsPlane(object)->NormalVector};
    case ObjectKind::Circle: {
      const TKreis* k = AsCircle(object);
      return geo::Circle{k->CentreValue(), k->NormalValue(), k->RadiusValue()};
    }
    case ObjectKind::Sphere: return geo::Sphere{position, AsSphere(object)->RadiusValue()};
    case ObjectKind::Locus: return geo::Locus{};
  }
  return std::monostate{};
}

geo::Meet IntersectObjectList(const std::vector<const TObject*>& objects) {
  std::vector<geo::Shape> shapes;
  shapes.reserve(objects.size());
  for (const TObject* o : objects) shapes.push_back(ShapeOfObject(o));
  return geo::IntersectShapes(shapes);
}

}  // namespace geomira::construct
