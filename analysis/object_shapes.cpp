#include "analysis/object_shapes.h"

namespace geomira {

namespace {

geo::Segment SegmentOf(const TStrecke& s) { return geo::Segment::Between(s.StartPoint, s.EndPoint); }

geo::Circle CircleOf(const TKreis& k) { return {k.CentreValue(), geo::XUnit(k.NormalValue()), k.RadiusValue()}; }

geo::Sphere SphereOf(const TKugel& k) { return {k.Centre, k.RadiusValue()}; }

}  // namespace

geo::Shape IntersectionShapeOf(const TObject* object) {
  if (!object) return {};
  switch (object->Type()) {
    case ObjectKind::Point: return geo::Point{AsPoint(object)->Coords};
    case ObjectKind::Segment: return SegmentOf(*AsSegment(object));
    case ObjectKind::Line: {
      const TGerade& g = *AsLine(object);
      return geo::Line{SceneToMath(g.GetPosition()), geo::XUnit(SceneToMath(g.GetUp())), g.DirVector};
    }
    case ObjectKind::Plane: {
      const TEbene& e = *AsPlane(object);
      return geo::Plane{SceneToMath(e.GetPosition()), geo::XUnit(SceneToMath(e.GetDirection())), e.NormalVector};
    }
    case ObjectKind::Circle: return CircleOf(*AsCircle(object));
    case ObjectKind::Sphere: return SphereOf(*AsSphere(object));
    case ObjectKind::Locus: return geo::Locus{};
  }
  return {};
}

geo::Shape MeasurementShapeOf(const TObject* object) {
  if (!object) return {};
  switch (object->Type()) {
    case ObjectKind::Line: {
      const TGerade& g = *AsLine(object);
      return geo::Line::Through(g.BasePoint, g.DirVector);
    }
    case ObjectKind::Plane: {
      const TEbene& e = *AsPlane(object);
      return geo::Plane::Through(e.PlanePoint, e.NormalVector);
    }
    default: return IntersectionShapeOf(object);
  }
}

std::unique_ptr<TObject> MakeResultObject(const geo::Shape& shape, bool pointPair) {
  switch (geo::KindOf(shape)) {
    case geo::Kind::Point: {
      auto object = MakeObject(ObjectKind::Point);
      TPunkt& p = *AsPoint(object.get());
      p.Coords = std::get<geo::Point>(shape).at;
      p.SetPosition(MathToScene(p.Coords));
      return object;
    }
    case geo::Kind::Segment: {
      const geo::Segment& s = std::get<geo::Segment>(shape);
      auto object = MakeObject(ObjectKind::Segment);
      TStrecke& seg = *AsSegment(object.get());
      seg.StartPoint = s.start;
      seg.EndPoint = s.end;
      seg.SetPosition(MathToScene(s.mid));
      seg.SetUp(MathToScene(s.dir));
      seg.cylinder.height = s.length;
      if (pointPair) seg.Mark = kMarkPointPair;
      return object;
    }
    case geo::Kind::Line: {
      const geo::Line& g = std::get<geo::Line>(shape);
      auto object = MakeObject(ObjectKind::Line);
      TGerade& line = *AsLine(object.get());
      line.BasePoint = g.base;
      line.DirVector = g.defined;
      line.SetPosition(MathToScene(g.base));
      line.SetUp(MathToScene(g.dir));
      return object;
    }
    case geo::Kind::Circle: {
      const geo::Circle& c = std::get<geo::Circle>(shape);
      auto object = MakeObject(ObjectKind::Circle);
      TKreis& k = *AsCircle(object.get());
      k.SetPosition(MathToScene(c.centre));
      k.SetDirection(MathToScene(c.normal));
      k.torus.majorRadius = c.radius;
      return object;
    }
    default: return nullptr;
  }
}

}  // namespace geomira
