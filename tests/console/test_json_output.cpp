/*
 * Tests the JSON helpers directly, without running console commands. Floats are written in their
 * shortest form, and infinities and NaN become quoted strings. A locus that has no tree node is
 * still written in full, both on its own and inside the workspace list. A name with invalid UTF-8
 * must not make the output throw.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "console/json_output.h"
#include "model/document.h"

namespace geomira::console {
namespace {

using nlohmann::json;

TEST(JsonOutput, NumbersShortestAndNonFiniteAsStrings) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // 2.0f keeps its ".0" so the number still reads as a float, and 1e20f switches to exponent form.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"}, {2.0f, "2.0"}, {-0.8f, "-0.8"}, {1e20f, "1e+20"},
      {inf, "\"INF\""}, {-inf, "\"-INF\""}, {std::numeric_limits<float>::quiet_NaN(), "\"NAN\""}};
  for (const auto& [value, text] : cases) EXPECT_EQ(JsonLine(NumberJson(value)), text) << value;
}

// An object without a tree node (a locus adopted without one, like a hidden
// auxiliary object) is listed with node null, its line colour and its values.
TEST(JsonOutput, LocusWithoutNode) {
  Workspace ws(nullptr, {});
  auto owned = MakeObject(ObjectKind::Locus);
  // Adopt returns the base type, so the static_cast relies on MakeObject(Locus) having built a
  // TOrtsLinie.
  auto& locus = static_cast<TOrtsLinie&>(ws.document().Adopt(std::move(owned)));
  ws.document().SetName(locus, "OL1");
  locus.TracedPoint = "P1";
  locus.Parameter = "a";
  locus.StartValue = -1;
  locus.EndValue = 2.5f;
  locus.Steps = 3;
  // Path is written under the key "Nodes"; the other fields keep their own names in "values".
  locus.Path = {{1, 2, 3}};
  locus.SetColour({1, 0, 0, 1});
  locus.Parents = {"P1"};

  json object = json::parse(JsonLine(ObjectJson(ws, locus)));
  EXPECT_EQ(object["kind"], "Ortslinie");
  EXPECT_TRUE(object["node"].is_null());
  EXPECT_EQ(object["color"], json::parse("[1.0,0.0,0.0,1.0]"));
  // A locus writes no entries under "texts".
  EXPECT_EQ(object["texts"], json::object());
  EXPECT_EQ(object["values"], json::parse(R"({"TracedPoint":"P1","Parameter":"a","StartValue":-1.0,
      "EndValue":2.5,"Steps":3,"Nodes":[[1.0,2.0,3.0]]})"));
  EXPECT_EQ(object["parents"], json::parse(R"(["P1"])"));

  json whole = json::parse(JsonLine(WorkspaceJson(ws)));
  ASSERT_EQ(whole["objects"].size(), 1u);
  EXPECT_EQ(whole["objects"][0]["name"], "OL1");
}

TEST(JsonOutput, BrokenUtf8NeverStopsTheOutput) {
  Workspace ws(nullptr, {});
  TObject& point = ws.document().Create(ObjectKind::Point);
  // The byte 0xFF never appears in valid UTF-8, yet the test requires JsonLine to finish without
  // throwing.
  ws.document().SetName(point, "P\xFF");
  EXPECT_NO_THROW(JsonLine(WorkspaceJson(ws)));
}

}  // namespace
}  // namespace geomira::console
