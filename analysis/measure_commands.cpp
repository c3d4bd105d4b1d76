/*
 * Implements the two measuring commands on the tree selection. A selection that is not exactly two
 * objects is answered with an information message. Otherwise the first and second selected objects
 * are turned into shapes, and the distance or angle sentence is shown; the workspace's describer
 * may reword that sentence. A pair that is not measured shows no message at all.
 */
#include "analysis/measure_commands.h"

#include <optional>
#include <string>
#include <utility>

#include "analysis/measurements.h"
#include "analysis/object_shapes.h"

namespace geomira {

namespace {

const char kPlainCaption[] = "Geomira";
const char kInformationCaption[] = "Information";

void Measure(Workspace& ws, geo::Measure what) {
  const std::vector<TreeNode*>& selection = ws.tree().Selection();
  if (std::optional<std::string> problem = geo::SelectionProblem(selection.size(), what)) {
    ws.Message(MessageKind::Information, kPlainCaption, *problem);
    return;
  }
  // SelectionProblem returns nothing only for exactly two objects, so both indexes here exist.
  geo::Shape first = MeasurementShapeOf(selection[0]->Object);
  geo::Shape second = MeasurementShapeOf(selection[1]->Object);
  std::optional<std::string> message =
      what == geo::Measure::Distance ? geo::DistanceMessage(first, second) : geo::AngleMessage(first, second);
  // Another notation (the school notation setting) may word the sentence.
  const TObject *a = selection[0]->Object, *b = selection[1]->Object;
  // Rewording is tried only when there is a sentence and both nodes carry objects; a null answer
  // from the describer keeps the computed sentence.
  if (message && a && b && ws.describer())
    if (std::optional<std::string> worded = ws.describer()->MeasurementSentence(ws, *a, *b, what == geo::Measure::Angle))
      message = std::move(worded);
  if (message) ws.Message(MessageKind::Information, kInformationCaption, *message);
}

}  // namespace

void MeasureDistance(Workspace& ws) { Measure(ws, geo::Measure::Distance); }

void MeasureAngle(Workspace& ws) { Measure(ws, geo::Measure::Angle); }

}  // namespace geomira
