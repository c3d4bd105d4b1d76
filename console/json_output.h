#pragma once
// The whole workspace as JSON: parameters, objects (group by group in the
// document's group order, hidden auxiliary objects included), the object
// tree, the selection (node texts in selection order), the action list,
// whether the document changed since the last save or load ("modified") and
// the file last loaded or saved ("file", empty for none).
// Numbers that are not finite are written as the strings "INF", "-INF", "NAN".
#include <nlohmann/json.hpp>

#include "model/workspace.h"

namespace geomira::console {

nlohmann::ordered_json WorkspaceJson(const Workspace& ws);
nlohmann::ordered_json ObjectJson(const Workspace& ws, const TObject& object);
// The same with the object's absolute tree index known (-1: no node).
nlohmann::ordered_json ObjectJson(const TObject& object, int nodeIndex);
// A float as JSON: its shortest decimal form, or one of the three strings.
nlohmann::ordered_json NumberJson(float value);

// One line of JSON (invalid UTF-8 replaced, so writing never fails).
std::string JsonLine(const nlohmann::ordered_json& json);

}  // namespace geomira::console
