#pragma once
// Locus lines: the path a point traces while one parameter runs through a
// range, sampled at evenly spaced values and joined into a polyline.
#include <optional>
#include <string>
#include <vector>

#include "model/objects.h"
#include "model/workspace.h"

namespace geomira {

class RecomputeWalk;

// Sampling refuses more steps than this: every step recomputes the document.
inline constexpr int kMaxLocusSteps = 100000;

// What the locus tool shows when it opens.
struct LocusToolState {
  std::string pointName;                // the traced point
  std::string proposedName;             // "OL" + the smallest free number
  Vector4 colour;                       // preselected, alpha 1
  std::vector<std::string> parameters;  // those the point depends on, in table order
};

// The locus button: exactly one point must be selected. Returns nothing when
// the tool does not open (or closes at once because the point depends on no
// parameter); the message has then been shown.
std::optional<LocusToolState> OpenLocusTool(Workspace& ws);

// What "Zeichnen" came to, for the tool window: drawn (the tool closes) or
// refused with a message (the tool stays open).
enum class LocusStatus { Drawn, Refused };

// "Zeichnen" with the texts of the tool's fields. Returns true when the locus
// was created (the tool closes), false when a message was shown and the tool
// stays open.
bool DrawLocus(Workspace& ws, const std::string& pointName, const std::string& parameter,
               const std::string& minText, const std::string& maxText, const std::string& accuracyText,
               const std::string& name, Vector4 colour);

// Creates and samples a locus of the point; records its creation when asked.
TOrtsLinie& CreateLocus(Workspace& ws, const std::string& name, Vector4 colour, TPunkt& point,
                        const std::string& parameter, float endValue, float startValue, int steps, bool record);

// Samples the locus again, rebuilding its node list as creation does (samples
// where the point has no result add no node). The second form runs inside a
// recomputation that is under way.
void ResampleLocus(Workspace& ws, TOrtsLinie& locus);
void ResampleLocus(RecomputeWalk& walk, TOrtsLinie& locus);

// The parameter value of sample k (0..steps) in single precision.
float LocusSampleValue(float startValue, float endValue, int steps, int k);

}  // namespace geomira
