#pragma once
// The geometry of a document object as a value type, and back: the bridge
// between the objects and the pure routines of intersections and measurements.
#include <memory>

#include "analysis/geometry.h"
#include "model/objects.h"

namespace geomira {

// The geometry as intersections read it: a line through its drawn point (the
// point nearest the origin) with its unit direction, a plane through its drawn
// point with its unit normal (Anchor and Axis of each), a circle from its
// centre, unit normal and radius. No object: nothing.
geo::Shape IntersectionShapeOf(const TObject* object);

// The geometry as measurements read it: a line through its base point with
// its direction as defined, a plane through its plane point with its normal as
// defined, segments by their end points.
geo::Shape MeasurementShapeOf(const TObject* object);

// A new object (in no document, without name, parents or tree node) carrying
// a point, segment, line or circle: a point's Coords and position; a segment's
// end points, midpoint, axis and length, and Mark -1 for a point pair; a
// line's position (base point), up vector (unit direction), BasePoint and
// DirVector (as computed); a circle's centre, normal and radius. Null for
// nothing and for kinds an intersection never makes.
std::unique_ptr<TObject> MakeResultObject(const geo::Shape& shape, bool pointPair);

}  // namespace geomira
