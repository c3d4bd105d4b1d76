#pragma once
// The construction commands. Each acts on the tree selection (in selection
// order), checks it, computes the new object, creates it with a creator,
// names it, sets its creation mode and parents, enters it in each parent's
// children and records its creation. Refused selections and degenerate
// configurations show a message and change nothing.
#include <string>

#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

// The caption of the commands' message boxes.
inline constexpr const char* kProgramCaption = "Geomira";

// ---- the commands ----
void StreckeDurch2Punkte(Workspace& ws);
void GeradeDurch2Punkte(Workspace& ws);
void EbeneDurch3Punkte(Workspace& ws);
void EbeneDurchPunktGerade(Workspace& ws);
// The intersection of all selected objects.
void Objekteschneiden(Workspace& ws);
void MakeNormalClick(Workspace& ws);
void Spurgeraden(Workspace& ws);
void Endpunktezeichnen(Workspace& ws);

// The two end points of a segment ("Anfangspunkt", "Endpunkt"), recorded as
// one macro. Used by Endpunktezeichnen, the intersection and recomputation.
void CreateEndPoints(Workspace& ws, TStrecke& segment);

// ---- tool-bar wrappers: the selection-count check, then the command ----
void IntersectButton(Workspace& ws);     // "Objekte schneiden"
void SegmentButton(Workspace& ws);       // "Strecke zwischen 2 Punkten"
void LineButton(Workspace& ws);          // "Gerade aus zwei Punkten erstellen", "Gerade durch 2 Punkte"
void Plane3PButton(Workspace& ws);       // "Ebene aus drei Punkten erstellen", "Ebene durch 3 Punkte"
void PlanePointLineButton(Workspace& ws);  // "Ebene durch Punkt und Gerade"

// ---- normals ----
// Only the two numeric fields of a normal line are computed: a plain pair.
struct ScratchLine {
  Vector3 BasePoint, DirVector;  // math order
};
// The normal from the point to a line or segment: from the point to the foot
// of the perpendicular.
void NormalLineToLine(ScratchLine& result, const TPunkt& point, const TObject& lineOrSegment);
// The normal from the point to a plane: through the point along the normal.
void NormalLineToPlane(ScratchLine& result, const TPunkt& point, const TEbene& plane);

// The document object of a selected tree node: none for group nodes and for
// the intercept markers of planes, which are not members of the document.
TObject* SelectedObject(const Workspace& ws, int selectionIndex);

}  // namespace geomira
