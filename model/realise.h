#pragma once
// Turning numbers into drawn objects. The realisers store an existing
// object's numeric fields, mark it placed (its scene node follows, see
// SceneSync) and describe it in the properties lines. Everything here is in
// math order (X1, X2, X3). The creators make a new object from numbers,
// give it a random colour, exact-form definition texts, a tree node under a
// provisional name (selected), and realise it. Callers rename at once.
#include <string>

#include "model/kinds.h"
#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

// ---- fixed sizes ----
inline constexpr float kPointRadius = 0.05f;
inline constexpr float kSegmentRadius = 0.02f;
inline constexpr float kLineRadius = 0.02f;
inline constexpr float kLineLength = 14;
inline constexpr float kCircleTube = 0.02f;
inline constexpr int kCircleRings = 100;
inline constexpr int kCircleSides = 25;
inline constexpr float kMarkerRadius = 0.05f;
inline constexpr float kPlaneSide = 14;
inline constexpr float kLabelScale = 0.3f;
inline constexpr float kLabelExtrusion = 0.08f;
inline constexpr float kLabelAlpha = 0.8f;
inline const Vector3 kLabelOffset{0.1f, -0.3f, 0};

// ---- realisers ----
// Point: radius is always 0.05 whatever is passed. Sphere: the given radius.
void SetKugel(Workspace& ws, TObject& object, Vector3 centre, float radius);
void SetStrecke(Workspace& ws, TStrecke& segment, Vector3 start, Vector3 end);
void SetGerade(Workspace& ws, TGerade& line, Vector3 point, Vector3 direction);
void SetEbene(Workspace& ws, TEbene& plane, Vector3 point, Vector3 normal);
void SetKreis(Workspace& ws, TKreis& circle, Vector3 centre, float radius, Vector3 normal);
// Moves the line's drawn point (Anchor) to its point nearest the origin; the
// caller marks the line placed.
void CentreLine(TGerade& line);
// Moves the plane's point to the foot of the perpendicular from the origin
// and makes its normal unit length (through SetEbene).
void CentrePlane(Workspace& ws, TEbene& plane);

// ---- creators; the new object is returned and selected ----
TPunkt& NewPoint(Workspace& ws, float x1, float x2, float x3);
TStrecke& NewSegment(Workspace& ws, float a1, float a2, float a3, float b1, float b2, float b3);
TGerade& NewLine(Workspace& ws, float p1, float p2, float p3, float r1, float r2, float r3);
// The plane n1 x1 + n2 x2 + n3 x3 + d = 0.
TEbene& NewPlane(Workspace& ws, float n1, float n2, float n3, float d);
TEbene& NewPlaneParametric(Workspace& ws, float a1, float a2, float a3, float u1, float u2, float u3,
                           float v1, float v2, float v3);
TEbene& NewPlanePointNormal(Workspace& ws, float p1, float p2, float p3, float n1, float n2, float n3);
TKreis& NewCircle(Workspace& ws, float c1, float c2, float c3, float n1, float n2, float n3, float r);
TKugel& NewSphere(Workspace& ws, float c1, float c2, float c3, float r);
// NewPoint, then Parents := parent1, parent2, parent3 (empty names included)
// and CreationMode := mode. The parents' Children are not touched.
TPunkt& NewConstructedPoint(Workspace& ws, const std::string& parent1, const std::string& parent2,
                            const std::string& mode, const std::string& parent3, float x1, float x2, float x3);
TStrecke& NewConstructedSegment(Workspace& ws, const std::string& parent1, const std::string& parent2,
                                const std::string& mode, float a1, float a2, float a3, float b1, float b2,
                                float b3);
TGerade& NewConstructedLine(Workspace& ws, const std::string& parent1, const std::string& parent2,
                            const std::string& mode, float p1, float p2, float p3, float r1, float r2, float r3);

// Keeps drawn sizes independent of the view scale k (the object part), then
// tells the frontend (CompensateViewSizes); see SceneSync::CompensateSizes.
// The creators size only their new object.
void CompensateSizes(Workspace& ws, float k);
// The object part for one object (labels face the camera as it is now).
void CompensateSize(Workspace& ws, TObject& object, float k);

}  // namespace geomira
