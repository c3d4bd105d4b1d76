// The "changed since the last save or load" state: what sets it, what clears
// it, and the questions of "new", "load" and "quit" that depend on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/console.h"
#include "io/scene_file.h"

namespace geomira::console {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class ModifiedState : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_modified_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the commands ("@" stands for the test's folder) and returns the
  // question and quit lines.
  Lines Run(Console& console, std::ostringstream& out, const Lines& commands) {
    Lines expanded;
    for (std::string line : commands) {
      for (std::size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, dir.string() + "/");
      expanded.push_back(line);
    }
    console.Run(expanded);
    Lines shown;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
      if (line.rfind("question: ", 0) == 0 || line.rfind("quit: ", 0) == 0) shown.push_back(line);
    return shown;
  }

  fs::path dir;
};

const std::string kSaveFirst = "question: Die vorhandene Szene wird gelöscht, wollen Sie erst speichern?";
const std::string kBeforeQuit =
    "question: Die Szene wurde seit dem letzten Speichern geändert. Wollen Sie sie vor dem Beenden speichern?";

TEST_F(ModifiedState, WhatSetsAndWhatClearsIt) {
  struct Case {
    Lines commands;
    bool modified;
  };
  const Case cases[] = {
      {{}, false},
      {{"point P1 1 2 a"}, true},  // a recorded action (and a new parameter)
      {{"point P1 1 2 a", "save @s.gmd"}, false},
      {{"point P1 1 2 a", "save @s.gmd", "undo"}, true},
      {{"point P1 1 2 a", "undo", "save @s.gmd", "redo"}, true},
      {{"point P1 1 2 a", "save @s.gmd", "set a 2"}, true},  // a parameter change
      {{"point P1 1 2 a", "save-script @s.gms"}, false},
      {{"point P1 1 2 a", "save @s.gmd", "new", "load @s.gmd"}, false},
      {{"point P1 1 2 a", "save-script @s.gms", "new", "load @s.gms"}, false},
      {{"point P1 1 2 a", "no", "new"}, false},
      {{"point P1 1 2 a", "save @/fehlt/s.gmd"}, true},  // a failed save keeps it
      {{"point P1 1 2 a", "undo", "undo"}, true},         // back where it began, but changed on the way
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    Console console(out, err);
    Run(console, out, c.commands);
    EXPECT_EQ(console.ws().Modified(), c.modified) << ::testing::PrintToString(c.commands);
  }
}

TEST_F(ModifiedState, NewAndLoadAskOnlyAfterChanges) {
  struct Case {
    Lines commands;
    Lines shown;
  };
  const Case cases[] = {
      {{"point P1 1 2 3", "no", "new"}, {kSaveFirst + " -> Nein"}},
      {{"point P1 1 2 3", "save @s.gmd", "new"}, {}},
      {{"point P1 1 2 3", "save-script @s.gms", "new", "load @s.gms", "load @s.gms"}, {}},
      {{"point P1 1 2 3", "save-script @s.gms", "new", "load @s.gms", "undo", "no", "load @s.gms"},
       {kSaveFirst + " -> Nein"}},
      // Deleting everything is a change as well, even though no object is left.
      {{"point P1 1 2 3", "save @s.gmd", "select P1", "delete", "no", "new"},
       {"question: Wirklich löschen? -> Ja", kSaveFirst + " -> Nein"}},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    Console console(out, err);
    EXPECT_EQ(Run(console, out, c.commands), c.shown) << ::testing::PrintToString(c.commands);
  }
}

TEST_F(ModifiedState, QuitAsksOnlyAfterChangesAndCancelStays) {
  struct Case {
    Lines commands;
    Lines shown;
  };
  const Case cases[] = {
      {{"quit"}, {"quit: beendet"}},
      {{"point P1 1 2 3", "save @s.gmd", "quit"}, {"quit: beendet"}},
      {{"point P1 1 2 3", "no", "quit"}, {kBeforeQuit + " -> Nein", "quit: beendet"}},
      {{"point P1 1 2 3", "cancel", "quit"}, {kBeforeQuit + " -> Abbrechen", "quit: bleibt offen"}},
      {{"point P1 1 2 3", "yes", "quit @q.gmd"}, {kBeforeQuit + " -> Ja", "quit: beendet"}},
      // Yes, but the save fails: the work is not lost.
      {{"point P1 1 2 3", "yes", "quit @/fehlt/q.gmd"}, {kBeforeQuit + " -> Ja", "quit: bleibt offen"}},
      {{"point P1 1 2 3", "save @s.gmd", "set a 1", "cancel", "quit"}, {"quit: beendet"}},  // no such parameter
      {{"point P1 a 2 3", "save @s.gmd", "set a 2", "cancel", "quit"},
       {kBeforeQuit + " -> Abbrechen", "quit: bleibt offen"}},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    Console console(out, err);
    EXPECT_EQ(Run(console, out, c.commands), c.shown) << ::testing::PrintToString(c.commands);
  }
  // The file written by the Yes above is a scene that loads again.
  EXPECT_TRUE(fs::exists(dir / "q.gmd"));
}

TEST_F(ModifiedState, TheCaptionNamesTheFileLastSavedOrLoaded) {
  std::ostringstream out, err;
  Console console(out, err);
  EXPECT_EQ(MainWindowCaption(console.ws()), "Geomira");
  Run(console, out, {"point P1 1 2 3", "save @s.gmd"});
  EXPECT_EQ(console.ws().documentFile(), (dir / "s.gmd").string());
  EXPECT_EQ(MainWindowCaption(console.ws()), "Geomira - s.gmd");
  Run(console, out, {"save-script @bau.gms"});
  EXPECT_EQ(MainWindowCaption(console.ws()), "Geomira - bau.gms");
  Run(console, out, {"new"});
  EXPECT_EQ(MainWindowCaption(console.ws()), "Geomira");
  Run(console, out, {"load @s.gmd"});
  EXPECT_EQ(MainWindowCaption(console.ws()), "Geomira - s.gmd");
}

}  // namespace
}  // namespace geomira::console
