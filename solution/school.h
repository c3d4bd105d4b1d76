#pragma once
// School notation for the properties pane and the measurement sentences, for
// the "Schulschreibweise" setting: exact values with √, · and fractions (a
// value without exact form "≈" with three decimals), a plane's coordinate
// equation, whole-number circle normals, and intercepts that do not exist in
// words. With the setting off the program's own texts stand unchanged.
#include <optional>
#include <string>
#include <vector>

#include "expr/variables.h"
#include "model/objects.h"

namespace geomira {
class Describer;
class Workspace;
}

namespace geomira::solution {

// The properties lines of the object in school notation, in the order of the
// program's own description; empty for a kind without one (a locus).
std::vector<std::string> SchoolDescription(const Workspace& ws, const TObject& object);
std::vector<std::string> SchoolDescription(const TVarsArray& vars, const TObject& object);

// "Der Abstand ist 39/115·√115 (≈ 3,637)" where the program says "Der Abstand
// ist 3,63676881790161 (~ 3,637)"; the program's sentence where it states a
// position or there is no exact value; nothing for a pair not measured.
std::optional<std::string> SchoolDistanceMessage(const Workspace& ws, const TObject& first, const TObject& second);

// "Der Winkel beträgt 45°" for an exact angle, else the program's sentence.
std::optional<std::string> SchoolAngleMessage(const Workspace& ws, const TObject& first, const TObject& second);

// The describer of the setting: the properties lines by SchoolDescription,
// the measurement sentences by SchoolDistanceMessage and SchoolAngleMessage.
const Describer* SchoolDescriber();

// Switches the workspace's properties lines and measurement sentences to
// school notation or back to the program's own texts; the object shown is
// described again.
void UseSchoolNotation(Workspace& ws, bool on);

}  // namespace geomira::solution
