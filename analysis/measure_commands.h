#pragma once
// "Abstand bestimmen" and "Winkel bestimmen" on the tree selection.
#include "model/workspace.h"

namespace geomira {

// Checks that exactly two objects are selected and shows the distance (or the
// sentence that replaces it) between the first and the second selected.
// Changes nothing.
void MeasureDistance(Workspace& ws);

// The same for the angle.
void MeasureAngle(Workspace& ws);

}  // namespace geomira
