/*
 * Converts document objects to shapes, intersects them with geo::IntersectShapes and turns the
 * result back into one of the operands or a newly made object.
 */
#include "analysis/intersect_objects.h"

#include "analysis/intersections.h"
#include "analysis/object_shapes.h"

namespace geomira {

geo::Meet IntersectObjectShapes(const std::vector<const TObject*>& operands) {
  std::vector<geo::Shape> shapes;
  shapes.reserve(operands.size());
  for (const TObject* object : operands) shapes.push_back(IntersectionShapeOf(object));
  return geo::IntersectShapes(shapes);
}

IntersectionResult IntersectObjects(const std::vector<TObject*>& operands) {
  geo::Meet meet = IntersectObjectShapes(std::vector<const TObject*>(operands.begin(), operands.end()));
  IntersectionResult result;
  if (meet.empty()) return result;
  // A non-negative index names the operand that is the whole common part, counted in the order of
  // operands.
  if (meet.operand >= 0) {
    result.operand = operands[meet.operand];
  } else {
    result.created = MakeResultObject(meet.shape, meet.pointPair);
  }
  return result;
}

}  // namespace geomira
