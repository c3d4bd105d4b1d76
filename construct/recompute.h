#pragma once
// How constructed objects follow their parents. A constructed object keeps its
// creation mode and its parents' names; Recompute rebuilds it from them and
// then its dependants, ParameterChanged re-evaluates every object whose texts
// use a parameter and then recomputes their dependants. Dependants are
// recomputed in dependency order, each once, after all of its parents. An
// object whose construction has no result is hidden until it has one again.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// One step of a recomputation: an object, whether its texts are evaluated
// again (it uses the changed parameter) and whether it is rebuilt from its
// creation mode (a parent of it changed).
struct RecomputeStep {
  TObject* object;
  bool reevaluate = false;
  bool rebuild = false;
};

// The state of one recomputation, passed by reference to everything it runs
// (locus sampling included): the objects replaced on the way, the loci being
// sampled, and the held description of the properties pane. Names resolve
// through the document's index. When the walk ends (also with an error) the
// held description is written and then the frontend is told once that the
// scene changed.
class RecomputeWalk {
 public:
  explicit RecomputeWalk(Workspace& ws);
  RecomputeWalk(const RecomputeWalk&) = delete;
  RecomputeWalk& operator=(const RecomputeWalk&) = delete;

  Workspace& ws;

  // The object that bears the name now (FindObject's first hit).
  TObject* Resolve(const std::string& name) const;

  // What stands for the object now: its replacement when an intersection
  // changed kind during the walk, else the object itself.
  TObject* Current(TObject* object) const;
  void Replaced(TObject* old, TObject* replacement);

  // Objects reached from the starts through the children lists, in
  // dependency order: every object after all of its parents among them, each
  // once; where names lead round in a circle, in the order first met.
  // `reevaluate` starts have their texts evaluated, the others and every
  // object reached through a children list are rebuilt from their mode.
  // With `towards`, only the objects that lead to it (and itself) are kept,
  // loci left out: what a locus's traced point depends on.
  std::vector<RecomputeStep> Order(const std::vector<TObject*>& starts, bool reevaluateStarts,
                                   const TObject* towards = nullptr);
  // The objects whose texts use the parameter (points, segments, lines,
  // planes, circles, spheres in group order).
  std::vector<TObject*> UsersOf(const std::string& parameter) const;
  // Runs the steps in order.
  void Run(std::vector<RecomputeStep>& steps, const std::string& changedParameter);

  // While sampling, nothing is recorded and no object is made: an
  // intersection whose result changed kind has no result instead of being
  // replaced.
  bool Sampling() const { return samplingDepth_ > 0; }
  // The loci being sampled: a name list that leads back to one of them must
  // not start its sampling again.
  bool IsSampling(const TObject* locus) const;
  class SamplingScope {
   public:
    SamplingScope(RecomputeWalk& walk, const TObject* locus);
    ~SamplingScope();
    SamplingScope(const SamplingScope&) = delete;
    SamplingScope& operator=(const SamplingScope&) = delete;

   private:
    RecomputeWalk& walk_;
  };

  // No result: hidden by a recomputation, or (while sampling) of another kind
  // than its construction now gives.
  bool WithoutResult(const TObject& object) const;
  void SetKindMismatch(const TObject* object, bool mismatch);

 private:
  // Gathers the drawing's changes while the walk runs; when it goes, writes
  // them and tells the frontend SceneChanged. Declared before hold_, so it
  // goes after the description.
  struct Announce {
    explicit Announce(Workspace& workspace);
    ~Announce();
    Announce(const Announce&) = delete;
    Announce& operator=(const Announce&) = delete;
    Workspace& ws;
  } announce_;
  DescriptionHold hold_;
  std::unordered_map<const TObject*, TObject*> replaced_;
  std::vector<const TObject*> sampling_;
  int samplingDepth_ = 0;
  std::unordered_set<const TObject*> kindMismatch_;
};

// Rebuilds the object from its creation mode, then its dependants. The
// changed parameter's name only matters for loci. An intersection whose result
// changed kind is replaced by an object of the new kind (same name, colour,
// links and mode): the returned pointer is the object that now stands for it
// (the argument is then destroyed). Null in, null out.
TObject* Recompute(Workspace& ws, TObject* object, const std::string& changedParameter);

// Recomputes the object's dependants: every child that resolves and, in
// dependency order, everything that depends on them.
void RecomputeChildren(Workspace& ws, TObject* object, const std::string& changedParameter);

// After a parameter's value changed: re-evaluates the texts of every object
// that uses the name (points, segments, lines, planes, circles, spheres) and
// recomputes their dependants.
void ParameterChanged(Workspace& ws, const std::string& parameter);

// Gives a replacement object the old one's colour, name, children, parents
// and creation mode.
void TransferIdentity(Workspace& ws, TObject& newObject, TObject& oldObject);

// "Show": visible unless the object is kept hidden (mark -2).
void ShowObject(Workspace& ws, TObject& object);
// "Hide": invisible; the mark stays.
void HideObject(Workspace& ws, TObject& object);

// True when the object's construction currently has no result: hidden by a
// recomputation rather than by the user. Dependants of such an object are
// hidden as well.
bool HasNoResult(const TObject& object);

}  // namespace geomira
