#include <set>

#include "expr/evaluate.h"
#include "model/document.h"

namespace geomira {
namespace {

bool AnyUses(std::initializer_list<const std::string*> texts, const std::string& name) {
  for (const std::string* text : texts)
    if (UsesParameter(*text, name)) return true;
  return false;
}

bool OwnTextsUse(const TObject& object, const std::string& name) {
  if (auto* p = AsPoint(&object)) return AnyUses({&p->Position[0], &p->Position[1], &p->Position[2]}, name);
  if (auto* s = AsSegment(&object))
    return AnyUses({&s->Punkt1[0], &s->Punkt1[1], &s->Punkt1[2], &s->Punkt2[0], &s->Punkt2[1], &s->Punkt2[2]}, name);
  if (auto* g = AsLine(&object))
    return AnyUses(
        {&g->Aufpunkt[0], &g->Aufpunkt[1], &g->Aufpunkt[2], &g->Richtung[0], &g->Richtung[1], &g->Richtung[2]}, name);
  // The dialogs build a plane's Aufpunkt and Konstante from its normal texts,
  // so the Normale texts need not be searched.
  if (auto* e = AsPlane(&object))
    return AnyUses({&e->Aufpunkt[0], &e->Aufpunkt[1], &e->Aufpunkt[2], &e->Konstante}, name);
  if (auto* k = AsCircle(&object))
    return AnyUses({&k->Position[0], &k->Position[1], &k->Position[2], &k->Direction[0], &k->Direction[1],
                    &k->Direction[2], &k->Radius},
                   name);
  if (auto* K = AsSphere(&object))
    return AnyUses({&K->Position[0], &K->Position[1], &K->Position[2], &K->Radius}, name);
  if (auto* l = AsLocus(&object)) return l->Parameter == name;
  return false;
}

// `visited` guards against parent cycles, which a damaged scene file can
// produce; construction itself never makes them.
bool Depends(const TObject* object, const std::string& name, const TDocument& doc, std::set<const TObject*>& visited) {
  if (!object || !visited.insert(object).second) return false;
  if (OwnTextsUse(*object, name)) return true;
  for (int i = 0; i < ParentCount(object); ++i)
    if (Depends(ParentAt(object, i, doc), name, doc, visited)) return true;
  return false;
}

}  // namespace

bool DependsOnParameter(const TObject* object, const std::string& name, const TDocument& doc) {
  std::set<const TObject*> visited;
  return Depends(object, name, doc, visited);
}

}  // namespace geomira
