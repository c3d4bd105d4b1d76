#include "construct/locus.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/errors.h"
#include "construct/constructions.h"
#include "construct/creation.h"
#include "construct/recompute.h"
#include "expr/number_text.h"
#include "model/action_list.h"
#include "model/document.h"

namespace geomira {
namespace {

constexpr const char* kSelectPoint = "Wählen Sie bitte erst einen Punkt aus";
constexpr const char* kNoParameter = "Sie müssen einen Punkt wählen der von mindestens einem Parameter abhängig ist";
constexpr const char* kAccuracyNotInteger = "Die Genauigkeit muss eine ganze Zahl sein";
constexpr const char* kAccuracyTooSmall = "Die Genauigkeit muss mindestens 1 betragen";
constexpr const char* kAccuracyTooLarge = "Die Genauigkeit darf höchstens 100000 betragen";
constexpr const char* kGeneralError = "Ein Fehler ist aufgetreten. Überprüfen Sie bitte ihre Angaben";
constexpr const char* kNameTaken = "Ein Objekt mit diesem Namen existiert bereits!";

// Loci being sampled right now: a name list that leads back to one of them
// must not start its sampling again.
thread_local std::vector<const TOrtsLinie*> tSampling;

struct SamplingEntry {
  explicit SamplingEntry(const TOrtsLinie* locus) { tSampling.push_back(locus); }
  ~SamplingEntry() { tSampling.pop_back(); }
};

void Message(Workspace& ws, const std::string& text) { ws.Message(MessageKind::Information, kProgramCaption, text); }

// The traced point after a recomputation: the same object while no object was
// replaced, else the point that now bears the name (or none).
struct TracedPoint {
  TracedPoint(Workspace& ws, TPunkt* point, std::string name)
      : ws(ws), point(point), name(std::move(name)), replacements(ReplacementCount()) {}
  TPunkt* Get() {
    if (ReplacementCount() != replacements) {
      replacements = ReplacementCount();
      point = FindPoint(name, ws.document);
    }
    return point;
  }
  Workspace& ws;
  TPunkt* point;
  std::string name;
  unsigned long replacements;
};

// Runs the samples: for each value the parameter is set, the document follows,
// and the point's position is appended when it has one. The parameter gets its
// old value back afterwards, also when something fails on the way.
void Sample(Workspace& ws, TOrtsLinie& locus, TracedPoint& traced) {
  const std::string parameter = locus.Parameter;
  int index = FindVariable(parameter, ws.vars);
  if (index < 0) return;
  const float remembered = ws.vars[static_cast<std::size_t>(index)].Value;
  auto restore = [&] {
    SetVariable(parameter, ws.vars, remembered);
    ParameterChanged(ws, parameter);
  };
  std::vector<Vector3> nodes;
  nodes.reserve(static_cast<std::size_t>(locus.Steps) + 1);
  try {
    WorkReport work(ws.frontend, "Ortslinie wird berechnet", static_cast<long long>(locus.Steps) + 1);
    for (int k = 0; k <= locus.Steps; ++k) {
      SetVariable(parameter, ws.vars, LocusSampleValue(locus.StartValue, locus.EndValue, locus.Steps, k));
      ParameterChanged(ws, parameter);
      if (TPunkt* p = traced.Get(); p && p->visible) nodes.push_back(p->GetPosition());
      work.Progress(k + 1);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  locus.polyline.nodes = std::move(nodes);
}

}  // namespace

float LocusSampleValue(float startValue, float endValue, int steps, int k) {
  const float step = (endValue - startValue) / static_cast<float>(steps);
  const float offset = static_cast<float>(k) * step;
  return offset + startValue;
}

std::optional<LocusToolState> OpenLocusTool(Workspace& ws) {
  TObject* object = ws.tree.SelectionCount() == 1 ? SelectedObject(ws, 0) : nullptr;
  TPunkt* point = AsPoint(object);
  if (!point) {
    Message(ws, kSelectPoint);
    return std::nullopt;
  }
  LocusToolState state;
  state.pointName = point->Name;
  state.proposedName = FreeName("OL", ws.document);
  // Each channel 16·r with r a whole number from 0 to 14.
  Vector4 dice = ws.RandomColour(1);
  for (int i = 0; i < 3; ++i) state.colour[i] = 16.0f * std::min(14, static_cast<int>(dice[i] * 15)) / 255.0f;
  state.colour.w = 1;
  for (const TVariable& v : ws.vars)
    if (DependsOnParameter(point, v.Name, ws.document)) state.parameters.push_back(v.Name);
  if (state.parameters.empty()) {
    Message(ws, kNoParameter);
    return std::nullopt;
  }
  return state;
}

bool DrawLocus(Workspace& ws, const std::string& pointName, const std::string& parameter,
               const std::string& minText, const std::string& maxText, const std::string& accuracyText,
               const std::string& name, Vector4 colour) {
  int steps = 0;
  try {
    steps = ReadInteger(accuracyText);
  } catch (const GeomiraError&) {
    Message(ws, kAccuracyNotInteger);
    return false;
  }
  if (steps < 1) {
    Message(ws, kAccuracyTooSmall);
    return false;
  }
  if (steps > kMaxLocusSteps) {
    Message(ws, kAccuracyTooLarge);
    return false;
  }
  // The name goes into records and scene files, and into the point's children.
  if (std::string problem = NameProblem(name); !problem.empty()) {
    Message(ws, problem);
    return false;
  }
  if (ObjectExists(name, ws.document)) {
    Message(ws, kNameTaken);
    return false;
  }
  try {
    float minimum = static_cast<float>(ReadNumber(minText));
    float maximum = static_cast<float>(ReadNumber(maxText));
    TPunkt* point = FindPoint(pointName, ws.document);
    TVariable* variable = FindParameter(parameter, ws.vars);
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !point || !variable || name.empty() ||
        !DependsOnParameter(point, parameter, ws.document))
      throw GeomiraError(kGeneralError);
    colour.w = 1;
    CreateLocus(ws, name, colour, *point, parameter, maximum, minimum, steps, true);
  } catch (const std::exception&) {
    Message(ws, kGeneralError);
    return false;
  }
  return true;
}

TOrtsLinie& CreateLocus(Workspace& ws, const std::string& name, Vector4 colour, TPunkt& point,
                        const std::string& parameter, float endValue, float startValue, int steps, bool record) {
  auto& locus = static_cast<TOrtsLinie&>(ws.document.Adopt(MakeObject(ObjectKind::Locus)));
  locus.polyline.lineWidth = 2;
  locus.polyline.nodeAspect = NodeAspect::Invisible;
  locus.polyline.spline = SplineMode::Lines;
  locus.polyline.lineColor = colour;
  locus.Name = name;
  locus.TracedPoint = point.Name;
  locus.Parameter = parameter;
  locus.Steps = std::max(1, steps);
  locus.EndValue = endValue;
  locus.StartValue = startValue;
  locus.CreationMode = kModeLocus;

  // Listed below its point's node (that node, not the first one bearing the
  // point's name, which may belong to another object of the same name).
  TreeNode* pointNode = ws.tree.NodeOf(&point);
  if (!pointNode) pointNode = FindTreeNode(point.Name, ws.tree);
  if (pointNode) ws.tree.Select(&ws.tree.AddChild(*pointNode, name, Info(ObjectKind::Locus).imageIndex, &locus));

  TracedPoint traced(ws, &point, point.Name);
  try {
    RecomputeScope scope(ws);
    SamplingEntry entry(&locus);
    Sample(ws, locus, traced);
  } catch (...) {
    ws.DestroyObject(&locus);
    throw;
  }
  // Only now does the locus join the point's children, so the sampling above
  // did not reach it.
  AddParent(&locus, traced.name);
  AddChild(traced.Get(), locus.Name);
  if (record) RecordCreation(ws, locus, "Create", true);
  return locus;
}

void ResampleLocus(Workspace& ws, TOrtsLinie& locus) {
  if (std::find(tSampling.begin(), tSampling.end(), &locus) != tSampling.end()) return;
  TPunkt* point = FindPoint(locus.TracedPoint, ws.document);
  if (!point) {
    // Renaming the point updates the locus's parent entry, not TracedPoint.
    point = AsPoint(ParentAt(&locus, 0, ws.document));
    if (point) locus.TracedPoint = point->Name;
  }
  if (!point) {
    HideObject(locus);
    return;
  }
  // Out of the point's children for the duration, so that the sampling does
  // not recompute the locus itself.
  RemoveChild(point, locus.Name);
  TracedPoint traced(ws, point, locus.TracedPoint);
  auto rejoin = [&] {
    if (TPunkt* p = traced.Get()) AddChild(p, locus.Name);
  };
  try {
    RecomputeScope scope(ws);
    SamplingEntry entry(&locus);
    Sample(ws, locus, traced);
  } catch (...) {
    rejoin();
    throw;
  }
  rejoin();
  ShowObject(locus);
}

}  // namespace geomira
