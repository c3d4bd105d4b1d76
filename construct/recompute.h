#pragma once
// How constructed objects follow their parents. A constructed object keeps its
// creation mode and its parents' names; Recompute rebuilds it from them and
// walks on to its children, ParameterChanged re-evaluates every object whose
// texts use a parameter and then walks each one's children. An object whose
// construction has no result is hidden until it has one again.
#include <memory>
#include <string>

#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

// The creation modes.
inline constexpr const char* kModeSegment2P = "Sdurch2P";
inline constexpr const char* kModeLine2P = "Gdurch2P";
inline constexpr const char* kModePlane3P = "Edurch3P";
inline constexpr const char* kModePlanePL = "EdurchPG";
inline constexpr const char* kModeIntersection = "Schnitt";
inline constexpr const char* kModeNormal = "Normale";
inline constexpr const char* kModeTrace = "Spurgerade";
inline constexpr const char* kModeStartPoint = "Anfangspunkt";
inline constexpr const char* kModeEndPoint = "Endpunkt";
inline constexpr const char* kModeLocus = "Ortslinie";

// Rebuilds the object from its creation mode, then RecomputeChildren. The
// changed parameter's name only matters for loci. An intersection whose result
// changed kind is replaced by an object of the new kind (same name, colour,
// links and mode): the returned pointer is the object that now stands for it
// (the argument is then destroyed). Null in, null out.
TObject* Recompute(Workspace& ws, TObject* object, const std::string& changedParameter);

// Recomputes every child that resolves, in the order of the children list.
void RecomputeChildren(Workspace& ws, TObject* object, const std::string& changedParameter);

// After a parameter's value changed: re-evaluates the texts of every object
// that uses the name (points, segments, lines, planes, circles, spheres) and
// recomputes the children of each.
void ParameterChanged(Workspace& ws, const std::string& parameter);

// Gives a replacement object the old one's colour, name, children, parents
// and creation mode.
void TransferIdentity(Workspace& ws, TObject& newObject, TObject& oldObject);

// "Show": visible unless the object is kept hidden (mark -2).
void ShowObject(TObject& object);
// "Hide": invisible; the mark stays.
void HideObject(TObject& object);

// While it lives (the outermost one when they nest) the realisers'
// descriptions are deferred: only the last object realised is described,
// once, at the end. A walk of recomputation realises hundreds of objects and
// each realiser would otherwise rewrite the properties lines; callers that
// run many steps (replay) may hold one around all of them.
class RecomputeScope {
 public:
  explicit RecomputeScope(Workspace& ws);
  ~RecomputeScope();
  RecomputeScope(const RecomputeScope&) = delete;
  RecomputeScope& operator=(const RecomputeScope&) = delete;

 private:
  Workspace& ws_;
  bool outermost_;
  Describer saved_;
  Frontend* savedFrontend_ = nullptr;
  std::unique_ptr<Frontend> quiet_;
};

// The name callers used before the scope also took over name lookups.
using DeferredDescriptions = RecomputeScope;

// True when the object's construction currently has no result: hidden by a
// recomputation rather than by the user. Dependants of such an object are
// hidden as well.
bool HasNoResult(const TObject& object);

// Grows whenever a recomputation replaced (destroyed) an object: a caller that
// holds object pointers across a walk re-resolves them when it changed.
unsigned long ReplacementCount();

}  // namespace geomira
