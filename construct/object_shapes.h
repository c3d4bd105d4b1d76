#pragma once
// The intersection of an ordered list of document objects on their value
// types, without making result objects: recomputation reads the numbers
// straight from the result.
#include <vector>

#include "analysis/intersections.h"
#include "model/objects.h"

namespace geomira::construct {

// The common part of the objects in list order (missing ones meet nothing).
geo::Meet IntersectObjectList(const std::vector<const TObject*>& objects);

}  // namespace geomira::construct
