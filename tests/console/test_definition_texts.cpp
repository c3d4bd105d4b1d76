// A text the simplifier gives up on but that evaluates stays the object's
// definition: it follows parameter changes and survives saving and loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/console.h"

namespace geomira::console {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// The workspaces printed by "json", in order.
std::vector<json> RunAndCollect(const Lines& commands, std::string* errors = nullptr) {
  std::ostringstream out, err;
  Console console{out, err};
  console.ws().Seed(7);
  console.Run(commands);
  if (errors) *errors = err.str();
  std::vector<json> workspaces;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') workspaces.push_back(json::parse(line));
  return workspaces;
}

json Object(const json& workspace, const std::string& name) {
  for (const json& object : workspace["objects"])
    if (object["name"] == name) return object;
  ADD_FAILURE() << "no object " << name;
  return json();
}

class DefinitionTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // One directory per process: test runs of other builds may share /tmp.
    dir = std::filesystem::temp_directory_path() /
          ("geomira_definitions_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(DefinitionTexts, TextBeyondTheSimplifiersWorkKeepsItsDefinition) {
  const std::string file = (dir / "szene.gmd").string();
  std::string errors;
  auto ws = RunAndCollect({"point P (a+b+c+d)^3 0 0", "json", "set a 2", "json", "save " + file, "new", "load " + file,
                           "json", "set a 3", "json"},
                          &errors);
  EXPECT_EQ(errors, "");
  ASSERT_EQ(ws.size(), 4u);
  const json typed = json::array({"(a+b+c+d)^3", "0", "0"});
  const float expected[] = {64, 125, 125, 216};
  for (std::size_t i = 0; i < ws.size(); ++i) {
    SCOPED_TRACE(i);
    json point = Object(ws[i], "P");
    EXPECT_EQ(point["texts"]["Position"], typed);
    EXPECT_EQ(point["values"]["Coords"][0], expected[i]);
  }
}

// Every creation that stores texts: the point's and sphere's fields, the
// direction built from two points, a rule of the simplifier (a broken power
// of a letter) as well as its work limits; simplifiable texts are still
// stored simplified, and a text without a value is still refused.
TEST_F(DefinitionTexts, EachCreationKeepsTheTextThatEvaluates) {
  struct Case {
    std::string command, name, field;
    json texts;
  };
  const Case cases[] = {
      {"point P a^0,5 2*a+1 (a+b+c+d)^3", "P", "Position", {"a^0,5", "2a+1", "(a+b+c+d)^3"}},
      {"sphere K 0 0 0 (a+b+c+d)^3", "K", "Radius", "(a+b+c+d)^3"},
      {"line-pp g 0 0 0 (a+b+c+d)^3 1 0", "g", "Richtung", {"(a+b+c+d)^3-(0)", "1", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string errors;
    auto ws = RunAndCollect({c.command, "json", "set a 2", "json"}, &errors);
    EXPECT_EQ(errors, "");
    ASSERT_EQ(ws.size(), 2u);
    EXPECT_EQ(Object(ws[0], c.name)["texts"][c.field], c.texts);
    EXPECT_EQ(Object(ws[1], c.name)["texts"][c.field], c.texts);
  }
  auto ws = RunAndCollect({"point P a^0,5 2*a+1 (a+b+c+d)^3", "set a 2", "json"});
  ASSERT_EQ(ws.size(), 1u);
  json coords = Object(ws[0], "P")["values"]["Coords"];
  EXPECT_EQ(coords[0], 1.4142135);  // the shortest text of the single nearest to sqrt(2)
  EXPECT_EQ(coords[1], 5);
  EXPECT_EQ(coords[2], 125);

  ws = RunAndCollect({"point Q 1/0 0 0", "json"});
  ASSERT_EQ(ws.size(), 1u);
  EXPECT_TRUE(ws[0]["objects"].empty());
}

}  // namespace
}  // namespace geomira::console
