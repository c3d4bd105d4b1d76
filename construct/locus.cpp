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

void Message(Workspace& ws, const std::string& text) { ws.Message(MessageKind::Information, kProgramCaption, text); }

// Runs the samples: for each value the parameter is set, what the point
// depends on follows, and the point's position is appended when it has one.
// Only the objects between the parameter and the point are recomputed, and
// the sampling makes no object and no record. The parameter gets its old
// value back afterwards and those objects follow it again, also when
// something fails on the way. `point` is the traced point, afterwards the
// object that stands for it.
void Sample(RecomputeWalk& walk, TOrtsLinie& locus, TObject*& point) {
  Workspace& ws = walk.ws;
  const std::string parameter = locus.Parameter;
  int index = FindVariable(parameter, ws.vars());
  if (index < 0) return;
  const float remembered = ws.vars()[static_cast<std::size_t>(index)].Value;
  std::vector<RecomputeStep> plan = walk.Order(walk.UsersOf(parameter), true, point);
  auto restore = [&] {
    SetVariable(parameter, ws.vars(), remembered);
    walk.Run(plan, parameter);
    point = walk.Current(point);
  };
  std::vector<Vector3> nodes;
  nodes.reserve(static_cast<std::size_t>(locus.Steps) + 1);
  try {
    WorkReport work(ws.frontend(), "Ortslinie wird berechnet", static_cast<long long>(locus.Steps) + 1);
    RecomputeWalk::SamplingScope sampling(walk, &locus);
    for (int k = 0; k <= locus.Steps; ++k) {
      SetVariable(parameter, ws.vars(), LocusSampleValue(locus.StartValue, locus.EndValue, locus.Steps, k));
      walk.Run(plan, parameter);
      if (TPunkt* p = AsPoint(walk.Current(point)); p && p->Visible)
        nodes.push_back(p->Coords);
      work.Progress(k + 1);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  locus.Path = std::move(nodes);
  ws.document().Changed(locus, Change::Place);
}

}  // namespace

float LocusSampleValue(float startValue, float endValue, int steps, int k) {
  const float step = (endValue - startValue) / static_cast<float>(steps);
  const float offset = static_cast<float>(k) * step;
  return offset + startValue;
}

std::optional<LocusToolState> OpenLocusTool(Workspace& ws) {
  TObject* object = ws.tree().SelectionCount() == 1 ? SelectedObject(ws, 0) : nullptr;
  TPunkt* point = AsPoint(object);
  if (!point) {
    Message(ws, kSelectPoint);
    return std::nullopt;
  }
  LocusToolState state;
  state.pointName = point->Name;
  state.proposedName = FreeName("OL", ws.document());
  // Each channel 16·r with r a whole number from 0 to 14.
  Vector4 dice = ws.RandomColour(1);
  for (int i = 0; i < 3; ++i) state.colour[i] = 16.0f * std::min(14, static_cast<int>(dice[i] * 15)) / 255.0f;
  state.colour.w = 1;
  for (const TVariable& v : ws.vars())
    if (DependsOnParameter(point, v.Name, ws.document())) state.parameters.push_back(v.Name);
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
  if (ObjectExists(name, ws.document())) {
    Message(ws, kNameTaken);
    return false;
  }
  try {
    float minimum = static_cast<float>(ReadNumber(minText));
    float maximum = static_cast<float>(ReadNumber(maxText));
    TPunkt* point = FindPoint(pointName, ws.document());
    TVariable* variable = FindParameter(parameter, ws.vars());
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !point || !variable || name.empty() ||
        !DependsOnParameter(point, parameter, ws.document()))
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
  auto& locus = static_cast<TOrtsLinie&>(ws.document().Adopt(MakeObject(ObjectKind::Locus)));
  locus.LineColour = colour;
  ws.document().Changed(locus, Change::Paint);
  ws.document().SetName(locus, name);
  locus.TracedPoint = point.Name;
  locus.Parameter = parameter;
  locus.Steps = std::max(1, steps);
  locus.EndValue = endValue;
  locus.StartValue = startValue;
  locus.CreationMode = kModeLocus;

  // Listed below its point's node (that node, not the first one bearing the
  // point's name, which may belong to another object of the same name).
  TreeNode* pointNode = ws.tree().NodeOf(&point);
  if (!pointNode) pointNode = FindTreeNode(point.Name, ws.tree());
  if (pointNode) ws.tree().Select(&ws.tree().AddChild(*pointNode, name, Traits(ObjectKind::Locus).imageIndex, &locus));

  const std::string pointName = point.Name;
  TObject* traced = &point;
  try {
    RecomputeWalk walk(ws);
    Sample(walk, locus, traced);
  } catch (...) {
    ws.DestroyObject(&locus);
    throw;
  }
  AddParent(&locus, pointName);
  AddChild(traced, locus.Name);
  if (record) RecordCreation(ws, locus, "Create", true);
  return locus;
}

void ResampleLocus(Workspace& ws, TOrtsLinie& locus) {
  RecomputeWalk walk(ws);
  ResampleLocus(walk, locus);
}

void ResampleLocus(RecomputeWalk& walk, TOrtsLinie& locus) {
  if (walk.IsSampling(&locus)) return;
  Workspace& ws = walk.ws;
  TPunkt* point = FindPoint(locus.TracedPoint, ws.document());
  if (!point) {
    // Renaming the point updates the locus's parent entry, not TracedPoint.
    point = AsPoint(ParentAt(&locus, 0, ws.document()));
    if (point) locus.TracedPoint = point->Name;
  }
  if (!point) {
    HideObject(ws, locus);
    return;
  }
  TObject* traced = point;
  Sample(walk, locus, traced);
  ShowObject(ws, locus);
}

}  // namespace geomira
