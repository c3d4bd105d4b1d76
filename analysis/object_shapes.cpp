/*
 * Converts document objects into geo::Shape values and converts intersection results back into new
 * objects. Reading looks up the object's kind in a small table. Each entry has an intersection
 * reader and an optional measurement reader. A null measurement reader means the intersection
 * reader is used for measurements too. Lines and planes are the only kinds read differently for
 * the two purposes. MakeResultObject goes the other way and fills a fresh object of the matching
 * kind from a shape.
 */
#include "analysis/object_shapes.h"

namespace geomira {

namespace {

geo::Segment SegmentOf(const TStrecke& s) { return geo::Segment::Between(s.StartPoint, s.EndPoint); }

geo::Circle CircleOf(const TKreis& k) { return {k.CentreValue(), geo::XUnit(k.NormalValue()), k.RadiusValue()}; }

geo::Sphere SphereOf(const TKugel& k) { return {k.Centre, k.RadiusValue()}; }

// The geometry of each kind: as intersections read it, and as measurements
// read it where that differs (null: the same).
struct KindShape {
  ObjectKind kind;
  geo::Shape (*intersection)(const TObject& object);
  geo::Shape (*measurement)(const TObject& object);
};

// Only the seven listed kinds have a shape. ShapeOf scans this list in order and returns the first
// entry whose kind matches.
const KindShape kShapes[] = {
    {ObjectKind::Point, [](const TObject& o) -> geo::Shape { return geo::Point{AsPoint(&o)->Coords}; }, nullptr},
    {ObjectKind::Segment, [](const TObject& o) -> geo::Shape { return SegmentOf(*AsSegment(&o)); }, nullptr},
    {ObjectKind::Line,
     [](const TObject& o) -> geo::Shape {
       // Intersections use the drawn position (Anchor, Axis) together with DirVector; measurements
       // below use BasePoint instead.
       const TGerade& g = *AsLine(&o);
       return geo::Line{g.Anchor, geo::XUnit(g.Axis), g.DirVector};
     },
     [](const TObject& o) -> geo::Shape {
       const TGerade& g = *AsLine(&o);
       return geo::Line::Through(g.BasePoint, g.DirVector);
     }},
    {ObjectKind::Plane,
     [](const TObject& o) -> geo::Shape {
       const TEbene& e = *AsPlane(&o);
       return geo::Plane{e.Anchor, geo::XUnit(e.Axis), e.NormalVector};
     },
     [](const TObject& o) -> geo::Shape {
       const TEbene& e = *AsPlane(&o);
       return geo::Plane::Through(e.PlanePoint, e.NormalVector);
     }},
    {ObjectKind::Circle, [](const TObject& o) -> geo::Shape { return CircleOf(*AsCircle(&o)); }, nullptr},
    {ObjectKind::Sphere, [](const TObject& o) -> geo::Shape { return SphereOf(*AsSphere(&o)); }, nullptr},
    {ObjectKind::Locus, [](const TObject&) -> geo::Shape { return geo::Locus{}; }, nullptr},
};

// A null object, or a kind missing from kShapes, yields null.
const KindShape* ShapeOf(const TObject* object) {
  if (!object) return nullptr;
  for (const KindShape& entry : kShapes)
    if (entry.kind == object->Type()) return &entry;
  return nullptr;
}

}  // namespace

geo::Shape IntersectionShapeOf(const TObject* object) {
  const KindShape* entry = ShapeOf(object);
  // Without an entry the result is a default-constructed Shape, so callers get "nothing" rather
  // than a crash.
  return entry ? entry->intersection(*object) : geo::Shape{};
}

geo::Shape MeasurementShapeOf(const TObject* object) {
  const KindShape* entry = ShapeOf(object);
  if (!entry) return {};
  // An entry with a null measurement reader falls back to its intersection reader.
  return entry->measurement ? entry->measurement(*object) : entry->intersection(*object);
}

std::unique_ptr<TObject> MakeResultObject(const geo::Shape& shape, bool pointPair) {
  // Only points, segments, lines and circles are built. Every other shape kind, including the
  // empty one, reaches default and returns null.
  switch (geo::KindOf(shape)) {
    case geo::Kind::Point: {
      auto object = MakeObject(ObjectKind::Point);
      TPunkt& p = *AsPoint(object.get());
      p.Coords = std::get<geo::Point>(shape).at;
      return object;
    }
    case geo::Kind::Segment: {
      const geo::Segment& s = std::get<geo::Segment>(shape);
      auto object = MakeObject(ObjectKind::Segment);
      TStrecke& seg = *AsSegment(object.get());
      seg.StartPoint = s.start;
      seg.EndPoint = s.end;
      seg.Middle = s.mid;
      SetUnit(seg.Axis, s.dir);
      seg.Span = s.length;
      // Mark is touched only for a point pair; otherwise it keeps whatever MakeObject gave it.
      if (pointPair) seg.Mark = kMarkPointPair;
      return object;
    }
    case geo::Kind::Line: {
      const geo::Line& g = std::get<geo::Line>(shape);
      auto object = MakeObject(ObjectKind::Line);
      TGerade& line = *AsLine(object.get());
      line.BasePoint = g.base;
      line.DirVector = g.defined;
      // The drawn position is the same base point, so Anchor and BasePoint agree on a fresh line.
      line.Anchor = g.base;
      SetUnit(line.Axis, g.dir);
      return object;
    }
    case geo::Kind::Circle: {
      const geo::Circle& c = std::get<geo::Circle>(shape);
      auto object = MakeObject(ObjectKind::Circle);
      TKreis& k = *AsCircle(object.get());
      k.Centre = c.centre;
      SetUnit(k.Axis, c.normal);
      k.RadiusNumber = c.radius;
      return object;
    }
    default: return nullptr;
  }
}

}  // namespace geomira
