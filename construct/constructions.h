#pragma once
// The construction commands. Each acts on the tree selection (in selection
// order), checks it, computes the new object, creates it with a creator,
// names it, sets its creation mode and parents, enters it in each parent's
// children and records its creation. Refused selections and degenerate
// configurations show a message and change nothing.
#include <string>

#include "analysis/intersections.h"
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

// ---- the creation modes as values ----
// Each creation mode is one function from its parents' values (math order) to
// what it constructs, or no result (an empty Meet). The commands above make a
// new object from it, recomputation rebuilds an object from it, and replay
// recomputes what it creates. What belongs to one caller stays there: a
// command refuses a degenerate selection with its message (the plane through
// three points and the normal more strictly), recomputation hides the object.
// "Sdurch2P": the segment from a to b.
geo::Meet SegmentThrough(Vector3 a, Vector3 b);
// "Gdurch2P": the line through a with direction b - a as defined.
geo::Meet LineThrough(Vector3 a, Vector3 b);
// "Edurch3P": the plane through a with normal (b - a) x (c - a) as defined.
geo::Meet PlaneThrough(Vector3 a, Vector3 b, Vector3 c);
// "EdurchPG": the plane through p with normal (q - p) x u, for the line
// through q along u; none when p lies on the line.
geo::Meet PlaneThroughPointAndLine(Vector3 p, Vector3 q, Vector3 u);
// "Normale": the line from p to the foot of the perpendicular on the line
// through q along d, or from p along a plane's normal n.
geo::Meet NormalToLine(Vector3 p, Vector3 q, Vector3 d);
geo::Meet NormalToPlane(Vector3 p, Vector3 n);
// "Spurgerade": the trace of a plane with the intercepts s (math order) in
// the coordinate plane of the axes `from` and `to` (0, 1, 2): the line through
// the intercept on axis `from` towards the one on axis `to`. None when an
// intercept is infinite or undefined, or both are 0 (a plane through the
// origin).
geo::Meet TraceLine(Vector3 intercepts, int from, int to);
// "Anfangspunkt", "Endpunkt": an end of a segment.
geo::Meet EndPointOf(Vector3 start, Vector3 end, bool first);
// "Schnitt" is IntersectObjectShapes (analysis/intersect_objects.h).

// The document object of a selected tree node: none for group nodes and for
// the intercept markers of planes, which are not members of the document.
TObject* SelectedObject(const Workspace& ws, int selectionIndex);

}  // namespace geomira
