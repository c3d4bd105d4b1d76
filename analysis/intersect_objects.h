#pragma once
// IntersectObjects: the common part of document objects.
#include <memory>
#include <vector>

#include "analysis/intersections.h"
#include "model/objects.h"

namespace geomira {

// Nothing, one of the operands unchanged (the caller must not change or free
// it), or a new object that is in no document: the caller copies what it needs
// and lets it go.
struct IntersectionResult {
  TObject* operand = nullptr;
  std::unique_ptr<TObject> created;

  const TObject* Object() const { return operand ? operand : created.get(); }
  bool Empty() const { return Object() == nullptr; }
  // A segment that stands for its two end points (Mark -1).
  bool IsPointPair() const { return created && created->Mark == kMarkPointPair; }
};

// The common part of the operands, in selection order (or the order of a
// constructed object's Parents). Null entries (names that no longer resolve)
// and loci meet nothing.
IntersectionResult IntersectObjects(const std::vector<TObject*>& operands);

// The same common part as numbers only, without making a result object: for
// recomputation, which reads the values straight from it.
geo::Meet IntersectObjectShapes(const std::vector<const TObject*>& operands);

}  // namespace geomira
