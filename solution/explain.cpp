#include "solution/explain.h"

namespace geomira::solution {

Worked Explain(const Workspace& ws, Question q, const TObject* a, const TObject* b) {
  (void)ws;
  (void)q;
  (void)b;
  Worked w;
  if (a == nullptr) {
    w.error = "Es ist kein Objekt gewählt.";
    return w;
  }
  w.error = "Für diese Objekte gibt es noch keinen Lösungsweg.";
  return w;
}

}  // namespace geomira::solution
