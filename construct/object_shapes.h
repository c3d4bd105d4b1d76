#pragma once
// The geometry of document objects as the value types of analysis/, and the
// intersection of an ordered list of objects.
#include <vector>

#include "analysis/geometry.h"
#include "analysis/intersections.h"
#include "model/objects.h"

namespace geomira::construct {

// Math order. Nothing for no object.
geo::Shape ShapeOfObject(const TObject* object);

// The common part of the objects in list order (missing ones meet nothing).
geo::Meet IntersectObjectList(const std::vector<const TObject*>& objects);

}  // namespace geomira::construct
