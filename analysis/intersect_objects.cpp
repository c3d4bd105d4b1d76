#include "analysis/intersect_objects.h"

#include "analysis/intersections.h"
#include "analysis/object_shapes.h"

namespace geomira {

IntersectionResult IntersectObjects(const std::vector<TObject*>& operands) {
  std::vector<geo::Shape> shapes;
  shapes.reserve(operands.size());
  for (const TObject* object : operands) shapes.push_back(IntersectionShapeOf(object));
  geo::Meet meet = geo::IntersectShapes(shapes);
  IntersectionResult result;
  if (meet.empty()) return result;
  if (meet.operand >= 0) {
    result.operand = operands[meet.operand];
  } else {
    result.created = MakeResultObject(meet.shape, meet.pointPair);
  }
  return result;
}

}  // namespace geomira
