/*
 * Turns workspace state into ordered JSON. NumberJson is where every float is written, ObjectJson
 * builds one object from its kind's field tables plus the locus data, and WorkspaceJson combines
 * parameters, objects, tree, selection and action list. WorkspaceJson walks the tree once to give
 * each object its node index and then calls the two-argument ObjectJson. The workspace overload
 * looks up the node for a single object instead. JsonLine prints any of these as one compact line.
 */
#include "console/json_output.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "model/kinds.h"

namespace geomira::console {
namespace {

using json = nlohmann::ordered_json;

// Each component goes through NumberJson, so coordinates that are not finite become strings inside
// the array.
json Vector(Vector3 v) { return json::array({NumberJson(v.x), NumberJson(v.y), NumberJson(v.z)}); }

json Texts(const Texts3& t) { return json::array({t[0], t[1], t[2]}); }

// Recursive: the node's text, its image index as "kind", and its children in child order, each
// built the same way.
json TreeNodeJson(const TreeNode& node) {
  json children = json::array();
  for (int i = 0; i < node.ChildCount(); ++i) children.push_back(TreeNodeJson(node.Child(i)));
  return {{"text", node.Text}, {"kind", node.ImageIndex}, {"children", std::move(children)}};
}

}  // namespace

json NumberJson(float value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // The shortest text that reads back as this float, so 0.1f shows as 0.1.
  char buffer[64];
  // to_chars without a precision writes the shortest form that reads back as the same float. The
  // terminator is put at the returned end pointer for strtod.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  // The text is read back as a double so that the JSON holds a number. For example, 0.1f gives the
  // text "0.1" and the double 0.1, rather than the float widened to 0.100000001490116.
  return std::strtod(buffer, nullptr);
}

json ObjectJson(const Workspace& ws, const TObject& object) {
  const TreeNode* node = ws.tree().NodeOf(&object);
  // An object without a tree node gets -1, which the other overload writes as null.
  return ObjectJson(object, node ? ws.tree().AbsoluteIndex(node) : -1);
}

json ObjectJson(const TObject& object, int nodeIndex) {
  json texts = json::object();
  json values = json::object();
  // The kind's traits decide the output: their text fields fill "texts" and their value fields
  // fill "values", each under the field's name.
  const KindTraits& kind = Traits(object.Type());
  // Every definition field by its name: a triple as an array, a single text as it is.
  TObject& fields = const_cast<TObject&>(object);
  // field.first is called on the non-const alias made above and gives a pointer to the first of
  // the field's strings.
  for (const TextField& field : kind.fields) {
    const std::string* first = field.first(fields);
    texts[field.name] = field.count == 3 ? Texts({first[0], first[1], first[2]}) : json(first[0]);
  }
  for (const ValueField& field : kind.values) {
    float v[3];
    // For a one-value field, only v[0] is then used.
    field.read(object, v);
    values[field.name] = field.count == 3 ? Vector({v[0], v[1], v[2]}) : NumberJson(v[0]);
  }
  // A locus also gets its traced point, parameter, range and step count, and its computed path as
  // an array of coordinate triples.
  if (const TOrtsLinie* l = AsLocus(&object)) {
    values["TracedPoint"] = l->TracedPoint;
    values["Parameter"] = l->Parameter;
    values["StartValue"] = NumberJson(l->StartValue);
    values["EndValue"] = NumberJson(l->EndValue);
    values["Steps"] = l->Steps;
    json nodes = json::array();
    for (Vector3 n : l->Path) nodes.push_back(Vector(n));
    values["Nodes"] = std::move(nodes);
  }
  Vector4 c = object.Colour();
  return {{"kind", kind.kindWord},
          {"name", object.Name},
          {"visible", object.Visible},
          {"mark", NumberJson(object.Mark)},
          {"creationMode", object.CreationMode},
          {"parents", object.Parents},
          {"children", object.Children},
          {"color", json::array({NumberJson(c.x), NumberJson(c.y), NumberJson(c.z), NumberJson(c.w)})},
          {"node", nodeIndex >= 0 ? json(nodeIndex) : json(nullptr)},
          {"texts", std::move(texts)},
          {"values", std::move(values)}};
}

json WorkspaceJson(const Workspace& ws) {
  json parameters = json::array();
  for (const TVariable& v : ws.vars()) parameters.push_back({{"name", v.Name}, {"value", NumberJson(v.Value)}});
  // Each object's first node in tree order, found in one walk.
  std::unordered_map<const TObject*, int> nodeIndex;
  int index = 0;
  for (const TreeNode* node : ws.tree().AllNodes()) {
    // emplace keeps the first index when an object appears under several nodes, so later nodes
    // never overwrite it.
    if (node->Object) nodeIndex.emplace(node->Object, index);
    // The counter advances for every node, including nodes that have no object.
    ++index;
  }
  json objects = json::array();
  // Objects come in the document's order. An object that no node shows gets -1.
  for (const TObject* object : ws.document().AllObjects()) {
    auto it = nodeIndex.find(object);
    objects.push_back(ObjectJson(*object, it == nodeIndex.end() ? -1 : it->second));
  }
  json tree = json::array();
  for (int i = 0; i < ws.tree().TopCount(); ++i) tree.push_back(TreeNodeJson(ws.tree().Top(i)));
  json selection = json::array();
  for (const TreeNode* node : ws.tree().Selection()) selection.push_back(node->Text);
  // The cursor and the record strings of the action list, as they are stored.
  json history = {{"cursor", ws.actions().Cursor}, {"records", ws.actions().Strings}};
  return {{"parameters", std::move(parameters)},
          {"objects", std::move(objects)},
          {"tree", std::move(tree)},
          {"selection", std::move(selection)},
          {"history", std::move(history)},
          {"modified", ws.Modified()},
          {"file", ws.documentFile()}};
}

// An indent of -1 writes no line breaks. The replace handler substitutes invalid UTF-8 instead of
// throwing.
std::string JsonLine(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace geomira::console
