// Scene files: the exact bytes, the round trip, the reading rules and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/errors.h"
#include "expr/evaluate.h"
#include "io/scene_file.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/scripted_frontend.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;

std::string Crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class SceneFileTest : public ::testing::Test {
 protected:
  testing::ScriptedFrontend fe;
  Workspace ws{&fe, {}};
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_scene_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  static std::string Bytes(const std::string& path) { return ReadFileBytes(path); }

  template <class T>
  T& Named(T& object, const std::string& name) {
    object.Name = name;
    ws.tree.SetText(ws.tree.NodeOf(&object), name);
    if (TPunkt* p = AsPoint(&object); p && p->Label) p->Label->text.text = name;
    return object;
  }
};

TEST_F(SceneFileTest, ExampleSceneIsWrittenByteForByte) {
  SetVariable("a", ws.vars, 2);
  TPunkt& p = Named(NewPoint(ws, 1, 2, 0), "P1");
  p.Position = {"1", "a", "0"};
  p.SetColour({0, 0, 1, 1});
  SaveScene(ws, PathOf("example.gmd"));
  EXPECT_EQ(Bytes(PathOf("example.gmd")),
            Crlf({"a", "2", "Begin", "Punkt", "P1", "Position", "1", "a", "0", "CreationMode", "", "Farbe",
                  "1694433280", "End"}));
}

TEST_F(SceneFileTest, EmptySceneIsAnEmptyFileAndLoadsAsNothing) {
  SaveScene(ws, PathOf("empty.gmd"));
  EXPECT_EQ(fs::file_size(PathOf("empty.gmd")), 0u);
  Workspace other(&fe, {});
  LoadScene(other, PathOf("empty.gmd"));
  EXPECT_TRUE(other.document.AllObjects().empty());
  EXPECT_TRUE(other.vars.empty());
}

}  // namespace
}  // namespace geomira
