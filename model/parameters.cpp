/*
 * Decides whether an object depends on a named parameter. The dependency can be direct, through
 * its own parameter texts or a kind-specific hook, or indirect, through any ancestor reached by
 * walking its parents depth first. A visited set makes each object be examined at most once per
 * query.
 */
#include <set>

#include "expr/evaluate.h"
#include "model/document.h"
#include "model/kinds.h"

namespace geomira {
namespace {

bool OwnTextsUse(const TObject& object, const std::string& name) {
  // Only the texts the kind reports for TextUse::Parameter are scanned. The kind's usesParameter
  // hook is consulted afterwards, and only when it exists.
  for (const std::string& text : TextsOf(object, TextUse::Parameter))
    if (UsesParameter(text, name)) return true;
  const auto usesParameter = Traits(object.Type()).usesParameter;
  return usesParameter && usesParameter(object, name);
}

// `visited` guards against parent cycles, which a damaged scene file can
// produce; construction itself never makes them.
bool Depends(const TObject* object, const std::string& name, const TDocument& doc, std::set<const TObject*>& visited) {
  // A null object, or one already in visited, yields false. A cycle therefore ends the walk, and
  // an ancestor shared by two parents is searched only once.
  if (!object || !visited.insert(object).second) return false;
  if (OwnTextsUse(*object, name)) return true;
  for (int i = 0; i < ParentCount(object); ++i)
    if (Depends(ParentAt(object, i, doc), name, doc, visited)) return true;
  return false;
}

}  // namespace

bool DependsOnParameter(const TObject* object, const std::string& name, const TDocument& doc) {
  // Each query starts with an empty visited set, so nothing carries over between calls.
  std::set<const TObject*> visited;
  return Depends(object, name, doc, visited);
}

}  // namespace geomira
