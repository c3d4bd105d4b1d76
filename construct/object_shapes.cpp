/*
 * Maps each object, in list order, to its intersection shape and intersects all the shapes in one
 * call.
 */
#include "construct/object_shapes.h"

#include "analysis/object_shapes.h"

namespace geomira::construct {

geo::Meet IntersectObjectList(const std::vector<const TObject*>& objects) {
  std::vector<geo::Shape> shapes;
  shapes.reserve(objects.size());
  for (const TObject* o : objects) shapes.push_back(IntersectionShapeOf(o));
  return geo::IntersectShapes(shapes);
}

}  // namespace geomira::construct
