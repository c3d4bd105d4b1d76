/*
 * Tests the console's history commands: undo and redo, the history listing with its marker, play,
 * saving as a script or as a scene and loading each back, and loading a script that holds a bad
 * record. Session wraps a Console that writes to string streams and seeds its workspace before any
 * command runs. Each Run call clears the output first and returns only that batch's lines. The
 * fixture gives every test its own temporary folder and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/console.h"

namespace geomira::console {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

struct Session {
  Session() { console.ws().Seed(3); }
  Lines Run(const Lines& commands) {
    // Clearing here makes each call return only its own batch's output; err is never cleared, so
    // it keeps every batch's errors.
    out.str("");
    // Holds the result of the last batch only; the tests read 0 as success and 1 as a refused
    // command.
    status = console.Run(commands);
    Lines lines;
    std::istringstream in(out.str());
    // getline drops the newline, and a trailing newline adds no empty last element.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  Lines Names() {
    Lines names;
    for (TObject* o : console.ws().document().AllObjects()) names.push_back(o->Name);
    return names;
  }
  std::ostringstream out, err;
  // Declared after out and err, and members are built in declaration order, so both streams exist
  // before the Console receives them.
  Console console{out, err};
  // Stays -1 until the first Run, so it matches neither 0 nor 1 before anything has run.
  int status = -1;
};

class ExecuteCommandsTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // Adding the test's name keeps tests from sharing or deleting each other's files.
    dir = fs::temp_directory_path() /
          ("geomira_execute_commands_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(ExecuteCommandsTest, UndoRedoAndTheHistoryWithItsMarker) {
  Session s;
  // Three creations give three recorded actions with the cursor at 3.
  s.Run({"point A 1 0 0", "point B 0 1 0", "point C 0 0 1"});
  struct Step {
    const char* command;
    Lines names;
    int cursor;
  };
  // The cursor counts the applied actions and always equals the number of names. An undo at 0 and
  // a redo at 3 change nothing, yet each still returns status 0.
  const Step steps[] = {
      {"undo", {"A", "B"}, 2},         {"undo", {"A"}, 1},           {"redo", {"A", "B"}, 2},
      {"undo-all", {}, 0},             {"undo", {}, 0},              {"redo-all", {"A", "B", "C"}, 3},
      {"redo", {"A", "B", "C"}, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    s.Run({step.command});
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.Names(), step.names);
    EXPECT_EQ(s.console.ws().actions().Cursor, step.cursor);
  }

  // After this undo the cursor is 2 of 3, so the history's second line carries the marker and the
  // third, undone record does not.
  s.Run({"undo"});
  Lines history = s.Run({"history"});
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].rfind("Create|Punkt|-1|", 0), 0u);
  EXPECT_EQ(history[1].substr(history[1].size() - 7), "   <===");
  EXPECT_EQ(history[2].find("<==="), std::string::npos);
  // With the cursor at 0 no record is applied, so no line may carry the marker.
  s.Run({"undo-all"});
  for (const std::string& line : s.Run({"history"})) EXPECT_EQ(line.find("<==="), std::string::npos);
}

TEST_F(ExecuteCommandsTest, PlayRunsToTheEndAndSaysSo) {
  Session s;
  // Leaves two records with the cursor at 0, so play has something to replay.
  s.Run({"point A 1 0 0", "point B 0 1 0", "undo-all"});
  Lines out = s.Run({"play"});
  ASSERT_EQ(out.size(), 3u);
  // Each replayed record is echoed with a "play: " prefix, followed by one closing message.
  EXPECT_EQ(out[0].rfind("play: Create|Punkt|-1|", 0), 0u);
  EXPECT_NE(out[0].find("|A|"), std::string::npos);
  EXPECT_NE(out[1].find("|B|"), std::string::npos);
  EXPECT_EQ(out[2], "message: Die Animation ist fertig");
  EXPECT_EQ(s.Names(), (Lines{"A", "B"}));
  // At the end already: only the message.
  EXPECT_EQ(s.Run({"play"}), (Lines{"message: Die Animation ist fertig"}));
}

TEST_F(ExecuteCommandsTest, PlayStopsAtAFailingRecord) {
  const std::string file = Path("bad.gms");
  // Binary mode writes the \r\n endings unchanged. The second record has "1+" where the first has
  // "1".
  std::ofstream(file, std::ios::binary)
      << "Create|Punkt|-1|1|A|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n"
      << "Create|Punkt|-1|2|B|1+|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n";
  Session s;
  s.Run({"load " + file, "undo-all"});
  Lines out = s.Run({"play"});
  // The output is the first record, the second, and then a message that is not the "finished" one.
  // The cursor stops at 1, so only the first record stays applied.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].rfind("message: ", 0), 0u);
  EXPECT_NE(out[2], "message: Die Animation ist fertig");
  EXPECT_EQ(s.console.ws().actions().Cursor, 1);
}

TEST_F(ExecuteCommandsTest, SaveScriptAndLoadItTellsScriptsFromScenes) {
  // The scene file has a capitalised extension, and the test expects it to load as a scene all the
  // same.
  const std::string script = Path("bau.gms"), scene = Path("szene.GMD");
  Session s;
  s.Run({"point A 1 0 0", "point B 0 1 0", "select A", "rename Q", "undo", "save-script " + script,
         "save " + scene});
  EXPECT_EQ(s.status, 0);

  Session fromScript;
  fromScript.Run({"load " + script});
  EXPECT_EQ(fromScript.status, 0);
  // The scene as it was saved: the undone rename is not in the script.
  EXPECT_EQ(fromScript.Names(), (Lines{"A", "B"}));
  // Loading the script replays its records. The rename was undone before saving, so only the two
  // creations come back.
  EXPECT_EQ(fromScript.console.ws().actions().Cursor, 2);
  EXPECT_EQ(fromScript.console.ws().actions().Count(), 2);

  Session fromScene;
  fromScene.Run({"load " + scene});
  EXPECT_EQ(fromScene.Names(), (Lines{"A", "B"}));
  // A scene restores the objects but brings no action history.
  EXPECT_EQ(fromScene.console.ws().actions().Count(), 0);

  // Loading a script into a scene with objects clears it first.
  fromScene.Run({"select A", "rename Q", "load " + script});
  EXPECT_EQ(fromScene.Names(), (Lines{"A", "B"}));

  Session missing;
  missing.Run({"load " + Path("nichts.gms")});
  // A missing file is a refusal with status 1, and the error goes to err.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.str().find("nicht gefunden"), std::string::npos);
}

TEST_F(ExecuteCommandsTest, ADamagedScriptIsShownWithItsLineAndKeepsWhatRan) {
  const std::string file = Path("kaputt.gms");
  // The second record has a word where the first and third have a number.
  std::ofstream(file, std::ios::binary)
      << "Create|Punkt|-1|1|A|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n"
      << "Create|Punkt|-1|zwei|B|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n"
      << "Create|Punkt|-1|3|C|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n";
  Session s;
  Lines out = s.Run({"load " + file});
  // The damaged record is reported as a message, not as a failed command.
  EXPECT_EQ(s.status, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rfind("message: Fehler in Zeile 2 des Skripts: ", 0), 0u) << out[0];
  EXPECT_EQ(s.Names(), (Lines{"A"}));
  // All three records are kept, but the cursor stops at 1, so nothing after the bad record was
  // applied.
  EXPECT_EQ(s.console.ws().actions().Count(), 3);
  EXPECT_EQ(s.console.ws().actions().Cursor, 1);
}

}  // namespace
}  // namespace geomira::console
