// The history and the whole-document commands under the situations of a
// real session: records of loaded, renamed and hidden objects undo and redo;
// a record that cannot run leaves cursor and document alone; "Ja" to the
// question whether to save first saves; a script saved after a scene was
// opened gives the same document; and the crash journal gives back the
// document of the last completed command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "console/json_output.h"
#include "construct/creation.h"
#include "io/journal.h"
#include "tests/support/console_dialogue.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::ConsoleSession;
using Lines = std::vector<std::string>;

class RobustConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_robust_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

json Object(const json& workspace, const std::string& name) {
  for (const json& object : workspace["objects"])
    if (object["name"] == name) return object;
  return json();
}

Lines Names(const json& workspace) {
  Lines names;
  for (const json& object : workspace["objects"]) names.push_back(object["name"]);
  return names;
}

// What restoring must give back: everything but the selection (a replay
// selects what it makes, as the creators do).
json Document(json workspace) {
  workspace.erase("selection");
  workspace.erase("modified");
  return workspace;
}

// ---------------------------------------------------------------- step 1 --

TEST_F(RobustConsole, RecordsOfLoadedRenamedAndHiddenObjectsUndoAndRedo) {
  struct Case {
    const char* what;
    Lines make;         // typed before saving
    std::string name;   // the object deleted after loading
    Lines afterLoad;    // done to it after loading, before the deletion
  };
  const std::vector<Case> cases = {
      {"plane", {"plane E 1 2 3 4"}, "E", {}},
      {"point", {"point P 1 a 3"}, "P", {}},
      {"segment", {"segment s 0 0 0 1 2 3"}, "s", {}},
      {"line", {"line g 1 2 3 0 0 1"}, "g", {}},
      {"circle", {"circle k 1 2 3 0 0 1 2"}, "k", {}},
      {"sphere", {"sphere K 1 2 3 b"}, "K", {}},
      {"renamed plane", {"plane E 0 0 1 -2"}, "F", {"select E", "rename F"}},
      {"hidden point", {"point P 1 1 1"}, "P", {"select P", "toggle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = File("szene.gmd");
    Lines commands = c.make;
    commands.insert(commands.end(), {"save " + file, "new", "load " + file});
    commands.insert(commands.end(), c.afterLoad.begin(), c.afterLoad.end());
    commands.insert(commands.end(),
                    {"json", "select " + c.name, "delete", "json", "undo", "json", "redo", "json", "undo", "json"});
    ConsoleSession run(commands);
    EXPECT_EQ(run.status, 0) << run.err.str();
    for (const std::string& line : run.Dialogue()) EXPECT_EQ(line.rfind("message:", 0), std::string::npos) << line;
    std::vector<json> j = run.Jsons();
    ASSERT_EQ(j.size(), 5u);
    json before = Object(j[0], c.name);
    ASSERT_FALSE(before.is_null());
    EXPECT_TRUE(Object(j[1], c.name).is_null());
    EXPECT_TRUE(Object(j[3], c.name).is_null());
    for (int k : {2, 4}) {
      json back = Object(j[static_cast<std::size_t>(k)], c.name);
      ASSERT_FALSE(back.is_null()) << k;
      EXPECT_EQ(back["values"], before["values"]);
      EXPECT_EQ(back["texts"]["Normale"], before["texts"]["Normale"]);
    }
    EXPECT_EQ(j[2]["history"]["cursor"], j[1]["history"]["cursor"].get<int>() - 1);
  }
}

TEST_F(RobustConsole, ALoadedPlaneKeepsItsConstant) {
  const std::string file = File("e.gmd");
  ConsoleSession run({"plane E 1 2 3 4", "save " + file, "new", "load " + file, "json"});
  json plane = Object(run.LastJson(), "E");
  EXPECT_FALSE(plane["texts"]["Konstante"].get<std::string>().empty());
}

TEST_F(RobustConsole, ARecordThatCannotRunLeavesCursorAndDocumentAlone) {
  const std::string colour = "1,000000000;0,000000000;0,000000000;1,000000000";
  const std::string script = File("s.gms");
  std::ofstream(script, std::ios::binary) << "Create|Punkt|-1|0|P|1|2|3|" << colour << "||\r\n"
                                          << "Delete|Punkt|-1|0|P|1|2|3|rot||\r\n";
  ConsoleSession run({"load " + script, "json", "undo", "json", "undo", "json", "redo", "json"});
  std::vector<json> j = run.Jsons();
  ASSERT_EQ(j.size(), 4u);
  EXPECT_EQ(j[0]["history"]["cursor"], 2);
  for (int k : {1, 2, 3}) EXPECT_EQ(Document(j[static_cast<std::size_t>(k)]), Document(j[0])) << k;
  Lines dialogue = run.Dialogue();
  ASSERT_EQ(dialogue.size(), 2u) << run.out.str();
  for (const std::string& line : dialogue) {
    EXPECT_NE(line.find("Delete Punkt P"), std::string::npos) << line;
    EXPECT_NE(line.find("kann nicht rückgängig gemacht werden"), std::string::npos) << line;
  }
}

TEST_F(RobustConsole, AMacroFailingHalfWayIsRunBack) {
  const std::string colour = "0,000000000;0,000000000;1,000000000;1,000000000";
  const std::string script = File("m.gms");
  std::ofstream(script, std::ios::binary) << "Create Macro Begin|Punkt|-1|0|A|0|0|0|" << colour << "||\r\n"
                                          << "Create Macro End|Punkt|-1|0|B|1+|0|0|" << colour << "||\r\n";
  ConsoleSession run({"load " + script, "json", "redo", "json"});
  for (const json& j : run.Jsons()) {
    EXPECT_TRUE(j["objects"].empty());
    EXPECT_EQ(j["history"]["cursor"], 0);
  }
  // The macro that could not run to its end is named by its first line.
  ASSERT_FALSE(run.Dialogue().empty());
  EXPECT_NE(run.Dialogue()[0].find("Zeile 1"), std::string::npos) << run.Dialogue()[0];
}

// ---------------------------------------------------------------- step 2 --

TEST_F(RobustConsole, YesToSaveFirstSavesOrKeepsEverything) {
  const std::string keep = File("keep.gmd"), script = File("leer.gms");
  std::ofstream(script, std::ios::binary) << "";
  struct Case {
    const char* what;
    Lines commands;
    Lines objectsAfter;      // in the session
    Lines savedObjects;      // in keep.gmd afterwards
    std::string message;     // part of a message, if any
  };
  const std::vector<Case> cases = {
      {"yes, then load a script",
       {"point P 1 2 3", "save " + keep, "point Q 4 5 6", "yes", "load " + script}, {}, {"P", "Q"}, ""},
      {"yes, then new", {"point P 1 2 3", "save " + keep, "point Q 4 5 6", "yes", "new"}, {}, {"P", "Q"}, ""},
      {"no, then load", {"point P 1 2 3", "save " + keep, "point Q 4 5 6", "no", "load " + script}, {}, {"P"}, ""},
      {"cancel", {"point P 1 2 3", "save " + keep, "point Q 4 5 6", "cancel", "load " + script}, {"P", "Q"}, {"P"},
       ""},
      {"yes without a file", {"point P 1 2 3", "yes", "new"}, {"P"}, {}, "keinen Dateinamen"},
      {"yes without a file, script", {"point P 1 2 3", "yes", "load " + script}, {"P"}, {}, "keinen Dateinamen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(keep);
    Lines commands = c.commands;
    commands.push_back("json");
    ConsoleSession run(commands);
    EXPECT_EQ(Names(run.LastJson()), c.objectsAfter);
    if (!c.message.empty()) {
      bool found = false;
      for (const std::string& line : run.Dialogue()) found = found || line.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << run.out.str();
    }
    if (c.savedObjects.empty()) continue;
    ConsoleSession saved({"load " + keep, "json"});
    EXPECT_EQ(Names(saved.LastJson()), c.savedObjects);
  }
}

TEST_F(RobustConsole, AFailingSaveKeepsTheScene) {
  const std::string keep = File("keep.gmd");
  ConsoleSession run({"point P 1 2 3", "save " + keep, "point Q 4 5 6"});
  fs::permissions(keep, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  run.Run({"yes", "new", "json"});
  EXPECT_EQ(Names(run.LastJson()), (Lines{"P", "Q"}));
  bool refused = false;
  for (const std::string& line : run.Dialogue()) refused = refused || line.find("schreibgeschützt") != std::string::npos;
  EXPECT_TRUE(refused) << run.out.str();
}

// Texts reach the files whole: a typed expression too long for a line of a
// file is refused when it is made or edited; the longest allowed texts, seven
// of them in one record, are saved and open again.
TEST_F(RobustConsole, TextsAFileCouldNotHoldAreRefusedWhenMade) {
  auto longText = [](int value, std::size_t length) { return std::string(length - 1, '0') + std::to_string(value); };
  std::string circle = "circle k";
  for (int v : {1, 0, 0, 0, 0, 1, 2}) circle += " " + longText(v, kMaxTextLength);
  const std::string scene = File("lang.gmd"), script = File("lang.gms");
  ConsoleSession run({circle, "point P " + longText(1, 10010) + " 0 0", "point Q 1 2 3",
                      "edit Q " + longText(4, 10010) + " 5 6", "save " + scene, "save-script " + script, "json"});
  const json made = run.LastJson();
  EXPECT_EQ(Names(made), (Lines{"Q", "k"}));
  EXPECT_EQ(Object(made, "Q")["values"], Object(ConsoleSession({"point Q 1 2 3", "json"}).LastJson(), "Q")["values"]);
  int refusals = 0;
  for (const std::string& line : run.Dialogue()) refusals += line.find(kTextLengthMessage) != std::string::npos;
  EXPECT_EQ(refusals, 2) << run.out.str();
  for (const std::string& file : {scene, script}) {
    SCOPED_TRACE(file);
    ConsoleSession opened({"load " + file, "json"});
    const json again = opened.LastJson();
    EXPECT_EQ(Names(again), (Lines{"Q", "k"})) << opened.out.str();
    EXPECT_EQ(Object(again, "k")["values"], Object(made, "k")["values"]);
  }
}

// ---------------------------------------------------------------- step 6 --

TEST_F(RobustConsole, AScriptSavedAfterOpeningASceneGivesTheSameDocument) {
  const std::string scene = File("ab.gmd"), script = File("ab.gms");
  ConsoleSession run({"point A 1 0 0", "point B 0 2 0", "plane E 0 0 1 -1", "save " + scene, "new", "load " + scene,
                      "select A B", "join-segment", "json", "save-script " + script, "json"});
  std::vector<json> j = run.Jsons();
  ASSERT_EQ(j.size(), 2u);
  // The list in memory stays as it was.
  EXPECT_EQ(j[1]["history"], j[0]["history"]);
  ConsoleSession opened({"load " + script, "json"});
  json again = opened.LastJson();
  ASSERT_EQ(Names(again), Names(j[0]));
  for (const std::string& name : Names(j[0])) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Object(again, name)["values"], Object(j[0], name)["values"]);
    EXPECT_EQ(Object(again, name)["parents"], Object(j[0], name)["parents"]);
  }
  EXPECT_EQ(again["history"]["records"].size(), 4u);  // A, B, E, then the segment
}

// ---------------------------------------------------------------- step 7 --

class JournalTest : public RobustConsole {
 protected:
  fs::path State() const { return dir / "state"; }
  // A console that keeps a journal in the test's state directory.
  std::unique_ptr<Journal> Attach(ConsoleSession& session) {
    auto journal = std::make_unique<Journal>(State());
    Journal* j = journal.get();
    session.console.afterCommand = [j](console::Console& c) { j->Sync(c.ws()); };
    return journal;
  }
};

TEST_F(JournalTest, AKilledSessionComesBackWithItsHistory) {
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"point P a 0 0", "point Q 0 1 0", "select P Q", "join-segment", "set a 3", "plane E 0 0 1 -2",
             "select E", "rename F", "undo", "circle k 0 0 0 0 0 1 2", "select k", "delete", "undo", "json"});
  ASSERT_FALSE(journal->File().empty());
  EXPECT_TRUE(fs::exists(journal->File()));
  // A kill: the journal stays behind, its lock goes with the process.
  journal.reset();
  first.console.afterCommand = nullptr;

  ConsoleSession second;
  EXPECT_TRUE(OfferRecovery(second.console.ws(), State()));
  second.Run({"json"});
  ASSERT_EQ(second.Dialogue().size(), 1u) << second.out.str();
  EXPECT_NE(second.Dialogue()[0].find("Wiederherstellen?"), std::string::npos);
  EXPECT_EQ(Document(second.LastJson()), Document(first.LastJson()));
  EXPECT_TRUE(second.console.ws().Modified());
  // Undo goes on where the first session stood.
  second.Run({"undo-all", "json"});
  EXPECT_TRUE(second.LastJson()["objects"].empty());
  EXPECT_TRUE(FindLeftJournals(State()).empty());
}

TEST_F(JournalTest, ASessionStartedFromASceneComesBack) {
  const std::string scene = File("s.gmd");
  ConsoleSession make({"point A 1 0 0", "point B 0 1 0", "save " + scene});
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"load " + scene, "select A B", "join-line", "json"});
  journal.reset();
  ConsoleSession second;
  EXPECT_TRUE(OfferRecovery(second.console.ws(), State()));
  second.Run({"json"});
  EXPECT_EQ(Document(second.LastJson()), Document(first.LastJson()));
}

// Replaying a record gives some objects another form than the command that
// made them: a line through two points keeps the exact texts its command
// wrote, the trace lines their command's base points and the marker colour
// unrounded, and a plane through a point stays uncentred until its
// parameter is set, even to the value it had.
TEST_F(JournalTest, ObjectsComeBackInTheFormTheirCommandsGaveThem) {
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"point P -1 1 1,5", "point Q 1 3 1,5", "select Q P", "join-line", "plane E 1 0 1 -2", "select E",
             "traces", "plane-normal F 1 2 a 0 0 1", "set a 1", "json"});
  journal.reset();
  ConsoleSession second;
  EXPECT_TRUE(OfferRecovery(second.console.ws(), State()));
  second.Run({"json"});
  EXPECT_EQ(Document(second.LastJson()), Document(first.LastJson()));
  // Undo and redo go on from there.
  second.Run({"undo", "redo", "json"});
  EXPECT_EQ(second.LastJson()["history"], first.LastJson()["history"]);
}

// A state line puts the object back as it was, and the drawing shows it.
TEST_F(JournalTest, ARestoredColourIsDrawn) {
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"point P 1 2 3", "json"});
  const fs::path file = journal->File();
  journal.reset();
  {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << "V P\tPunkt\t0.25\t0.5\t0.75\t1\t1\t2\t3\n";
  }
  ConsoleSession second;
  EXPECT_TRUE(OfferRecovery(second.console.ws(), State()));
  const Workspace& restored = second.console.ws();
  const TObject* p = FindObject("P", restored.document());
  ASSERT_NE(p, nullptr);
  const Vector4 colour{0.25f, 0.5f, 0.75f, 1};
  EXPECT_EQ(p->Front, colour);
  EXPECT_EQ(Drawn(restored, *p).material.frontDiffuse, colour);
}

// The journal escapes backslashes in every line it writes: a name that
// looks like an escape comes back as it was.
TEST_F(JournalTest, NamesWithBackslashesComeBack) {
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"point A\\B 1 2 3", "point C\\\\n 1 a 3", "point D\\t 0 0 a", "set a 2", "json"});
  journal.reset();
  ConsoleSession second;
  EXPECT_TRUE(OfferRecovery(second.console.ws(), State()));
  second.Run({"json"});
  EXPECT_EQ(Document(second.LastJson()), Document(first.LastJson()));
  EXPECT_EQ(Names(second.LastJson()), (Lines{"A\\B", "C\\\\n", "D\\t"}));
}

TEST_F(JournalTest, SavingRemovesTheJournalAndNoIsDiscarding) {
  ConsoleSession first;
  std::unique_ptr<Journal> journal = Attach(first);
  first.Run({"point P 1 2 3"});
  const fs::path file = journal->File();
  EXPECT_TRUE(fs::exists(file));
  first.Run({"save " + File("p.gmd")});
  EXPECT_TRUE(journal->File().empty());
  EXPECT_FALSE(fs::exists(file));
  first.Run({"point Q 1 1 1"});
  EXPECT_FALSE(journal->File().empty());
  journal.reset();

  ConsoleSession second;
  second.console.frontend().answers.push_back(Answer::No);
  EXPECT_FALSE(OfferRecovery(second.console.ws(), State()));
  EXPECT_TRUE(FindLeftJournals(State()).empty());
  EXPECT_TRUE(fs::is_empty(State()));
}

TEST_F(JournalTest, RunningCopiesKeepSeparateJournalsThatAreNotOffered) {
  ConsoleSession a, b;
  std::unique_ptr<Journal> ja = Attach(a), jb = Attach(b);
  a.Run({"point P 1 2 3"});
  b.Run({"point Q 3 2 1"});
  EXPECT_NE(ja->File(), jb->File());
  EXPECT_TRUE(FindLeftJournals(State()).empty());  // both still running
  jb.reset();                                       // b is killed
  std::vector<LeftJournal> left = FindLeftJournals(State());
  ASSERT_EQ(left.size(), 1u);
  ConsoleSession c;
  ASSERT_TRUE(OfferRecovery(c.console.ws(), State()));
  c.Run({"json"});
  EXPECT_EQ(Names(c.LastJson()), Lines{"Q"});
  EXPECT_TRUE(fs::exists(ja->File()));
  ja->Close(a.console.ws());
  EXPECT_TRUE(fs::is_empty(State()));
}

}  // namespace
}  // namespace geomira
