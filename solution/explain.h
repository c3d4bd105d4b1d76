#pragma once
// Worked solutions for the objects of a workspace: the steps a school book
// takes for an intersection, a distance, an angle or the forms of one object.
#include "model/objects.h"
#include "solution/worked.h"

namespace geomira {
class Workspace;
}

namespace geomira::solution {

// The worked solution of `q` for `a` and `b` (b is null for Forms). Never
// throws: a question that cannot be answered comes back with `error` set.
Worked Explain(const Workspace& ws, Question q, const TObject* a, const TObject* b);

}  // namespace geomira::solution
