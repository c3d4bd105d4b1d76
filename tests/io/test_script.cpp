/*
 * Tests saving and loading construction scripts, where a script stores one action string per line
 * and loading replays each line into a workspace. The fixture gives each test its own temporary
 * directory and byte-exact read and write helpers, so line ends and encodings can be compared as
 * raw bytes. The tests cover saving after undo, replaying a rename, splitting bytes into lines,
 * stopping at a damaged line, a failed save that leaves the old file alone, choosing scene or
 * script by file ending, and loading a file at startup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history/execute.h"
#include "io/script_file.h"
#include "io/startup.h"
#include "tests/history/history_fixture.h"

namespace geomira {
namespace {

using testing::kRed;
using testing::PointRecord;
using testing::RecordingFrontend;

namespace fs = std::filesystem;

class ScriptTest : public testing::HistoryTest {
 protected:
  // Per-test directory, created in SetUp and removed with its whole contents in TearDown.
  fs::path dir;
  void SetUp() override {
    // Joining the run's random seed and the test name gives each test its own directory, and runs
    // with different seeds do not share one.
    dir = fs::temp_directory_path() /
          ("geomira_script_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Builds a path inside the test directory as a string, the form the script functions take.
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Reads the whole file in binary mode so CR, LF and single encoding bytes compare unchanged; a
  // file that cannot be opened yields an empty string.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces the file with exactly these bytes; binary mode stops line-end translation, and the
  // temporary stream is flushed and closed at the end of the statement.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(ScriptTest, AScriptSavedAfterUndoReopensAsTheSceneWasSaved) {
  Load({PointRecord("A", "1", "0", "0"), PointRecord("Bä", "2", "0", "0"), PointRecord("C", "3", "0", "0")});
  RedoAll(ws);
  const std::string whole = Path("ganz.gms");
  // Saved while all three actions are executed, so this file reloads all three points.
  SaveScript(ws, whole);
  // Two undos move the cursor from 3 to 1, so the next save writes only the first action string.
  UndoAction(ws);
  UndoAction(ws);
  // Opening a script redoes every line: the undone ones are not saved.
  const std::string file = Path("s.gms");
  SaveScript(ws, file);
  // Each saved line ends in CR LF, including the last one.
  EXPECT_EQ(Bytes(file), ws.actions().Strings[0] + "\r\n");
  // Windows-1252: "ä" is one byte.
  EXPECT_NE(Bytes(whole).find("|B\xE4|"), std::string::npos);
  // The list in memory keeps its redo steps.
  EXPECT_EQ(ws.actions().Count(), 3);

  // A separate frontend and workspace show that the file alone rebuilds the scene, with nothing
  // carried over from ws.
  RecordingFrontend other;
  Workspace fresh{&other, PropertyDescriber()};
  LoadScript(fresh, file);
  EXPECT_EQ(fresh.actions().Strings, std::vector<std::string>{ws.actions().Strings[0]});
  // Cursor 1 means the single loaded line was also executed, not just stored.
  EXPECT_EQ(fresh.actions().Cursor, 1);
  EXPECT_NE(FindObject("A", fresh.document()), nullptr);
  EXPECT_EQ(FindObject("Bä", fresh.document()), nullptr);
  EXPECT_EQ(FindObject("C", fresh.document()), nullptr);

  Workspace all{&other, PropertyDescriber()};
  LoadScript(all, whole);
  // The full file runs all three lines, and the non-ASCII name comes back from its one-byte form.
  EXPECT_EQ(all.actions().Cursor, 3);
  EXPECT_NE(FindObject("Bä", all.document()), nullptr);
  EXPECT_NE(FindObject("C", all.document()), nullptr);
}

TEST_F(ScriptTest, ARenameInAScriptIsReproduced) {
  // The second entry is a raw action string in the same pipe-separated form a script stores on
  // each line.
  Load({PointRecord("A", "1", "0", "0"), "ChangeName||100||A|B"});
  RedoAll(ws);
  const std::string file = Path("rename.gms");
  SaveScript(ws, file);
  RecordingFrontend other;
  Workspace fresh{&other, PropertyDescriber()};
  LoadScript(fresh, file);
  EXPECT_EQ(FindObject("A", fresh.document()), nullptr);
  ASSERT_NE(FindObject("B", fresh.document()), nullptr);
  // Undo after loading must restore the old name, so the replayed rename sits in the undo list
  // like any other action.
  UndoAction(fresh);
  EXPECT_NE(FindObject("A", fresh.document()), nullptr);
}

// ScriptLines turns raw file bytes into UTF-8 lines. A break is CR LF, a lone LF or a lone CR, and
// a final break adds no empty line. Tracing the mixed case: CR CR gives "a" and "", LF LF gives
// "b" and "", and CR LF CR LF gives "c" and "". Without a mark the bytes are read as Windows-1252;
// a UTF-8 mark is dropped, and the two UTF-16 marks choose the byte order.
TEST(ScriptLines, ByteOrderMarksAndTheThreeLineEnds) {
  struct Case {
    const char* why;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The UTF-16 strings are built with an explicit length so that their embedded zero bytes are
  // kept.
  const std::vector<Case> cases = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"no final break", "a\r\nb", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed, with empty lines", "a\r\rb\n\nc\r\n\r\n", {"a", "", "b", "", "c", ""}},
      {"empty file", "", {}},
      {"Windows-1252", "P\xE4|\x80\r\n", {"P\xC3\xA4|\xE2\x82\xAC"}},
      {"UTF-8 mark", "\xEF\xBB\xBFP\xC3\xA4\r\n", {"P\xC3\xA4"}},
      {"UTF-16 LE mark", std::string("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10), {"a", "\xC3\xA4"}},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0a\0\r\0\xE4", 8), {"a", "\xC3\xA4"}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case's description.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(ScriptLines(c.bytes), c.lines);
  }
}

TEST_F(ScriptTest, ADamagedScriptStopsAtTheFailingLineAndKeepsTheRest) {
  const std::string good1 = PointRecord("A", "1", "0", "0");
  const std::string good2 = PointRecord("B", "2", "0", "0");
  struct Case {
    const char* why;
    std::string bad;
    int failingLine;
  };
  const std::vector<Case> cases = {
      {"fourth field not an integer", "Create|Punkt|-1|vier|X|0|0|0|" + std::string(kRed) + "||", 3},
      {"expression that fails", PointRecord("X", "2*/3", "0", "0"), 3},
      {"colour that fails", "Create|Punkt|-1|0|X|0|0|0|rot||", 3},
      {"macro without end", PointRecord("X", "0", "0", "0", "Create Macro Begin"), 3},
      {"arbitrary bytes", std::string("\x01\xFF|\x80\0|zz", 8), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RecordingFrontend fe;
    Workspace fresh{&fe, PropertyDescriber()};
    const std::string file = Path("bad.gms");
    // Two good lines, the bad one in third place, then a repeat of the first line after it.
    const std::string bytes = good1 + "\r\n" + good2 + "\r\n" + c.bad + "\r\n" + good1 + "\r\n";
    Write(file, bytes);
    try {
      LoadScript(fresh, file);
      // Reaching this line means LoadScript accepted a damaged script without throwing.
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line, c.failingLine);
      EXPECT_EQ(std::string(error.what()).rfind("Fehler in Zeile 3 des Skripts: ", 0), 0u) << error.what();
    }
    // The lines before stay executed; the failing line and the rest stay
    // in the list behind the cursor; the file is untouched.
    EXPECT_NE(FindObject("A", fresh.document()), nullptr);
    EXPECT_NE(FindObject("B", fresh.document()), nullptr);
    // A count of 4 shows that the lines from the failure onward are stored even though they were
    // not run.
    EXPECT_EQ(fresh.actions().Count(), 4);
    EXPECT_LE(fresh.actions().Cursor, 4);
    EXPECT_EQ(Bytes(file), bytes);
  }
}

// A name Windows-1252 cannot encode makes SaveScript throw FileError and leaves the old bytes in
// place. SaveScriptCommand reports this failure as one error message and returns false; an empty
// path also returns false, but adds no message.
TEST_F(ScriptTest, SavingKeepsTheOldFileWhenTheTextDoesNotFit) {
  const std::string file = Path("alt.gms");
  Write(file, "alt\r\n");
  // A name Windows-1252 cannot hold.
  Load({PointRecord("P\xE2\x88\x9A", "1", "0", "0")});
  // Setting the cursor by hand marks the loaded action as executed without running it, so the save
  // includes that line.
  ws.actions().Cursor = 1;  // as if it had run
  EXPECT_THROW(SaveScript(ws, file), FileError);
  EXPECT_EQ(Bytes(file), "alt\r\n");
  EXPECT_FALSE(SaveScriptCommand(ws, file));
  ASSERT_EQ(frontend.messages.size(), 1u);
  EXPECT_EQ(frontend.messages[0].kind, MessageKind::Error);
  EXPECT_FALSE(SaveScriptCommand(ws, ""));
  EXPECT_EQ(frontend.messages.size(), 1u);
}

TEST_F(ScriptTest, EmptyLinesAreEntriesThatDoNothing) {
  const std::string file = Path("leer.gms");
  // A leading CR LF yields an empty first line, and LF then CR between the records yields another,
  // so four entries are expected.
  Write(file, "\r\n" + PointRecord("A", "1", "0", "0") + "\n\r" + PointRecord("B", "2", "0", "0"));
  LoadScript(ws, file);
  EXPECT_EQ(ws.actions().Strings, (std::vector<std::string>{"", PointRecord("A", "1", "0", "0"), "",
                                                          PointRecord("B", "2", "0", "0")}));
  // Cursor 4 shows the empty entries are executed as steps; only A and B make objects, and UndoAll
  // removes both.
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  UndoAll(ws);
  EXPECT_TRUE(Names().empty());
}

TEST_F(ScriptTest, AMissingFileIsAClearError) {
  // The missing file is reported as FileError before anything enters the action list.
  EXPECT_THROW(LoadScript(ws, Path("nothing.gms")), FileError);
  EXPECT_EQ(ws.actions().Count(), 0);
}

// IsSceneFileName takes ".gmd" in any letter case, and also the bare name "gmd". "md", an empty
// name and a further ending such as ".bak" all count as scripts.
TEST(ScriptFileName, TheEndingDecidesBetweenSceneAndScript) {
  struct Case {
    const char* name;
    bool scene;
  };
  for (const Case& c : {Case{"a.gmd", true}, Case{"scene.GmD", true}, Case{"x.GMD", true}, Case{"gmd", true},
                        Case{"a.gms", false}, Case{"scene.txt", false}, Case{"md", false}, Case{"", false},
                        Case{"a.gmd.bak", false}})
    EXPECT_EQ(IsSceneFileName(c.name), c.scene) << c.name;
}

TEST_F(ScriptTest, OpenTakesEveryOtherEndingForAScript) {
  const std::string file = Path("konstruktion.txt");
  Write(file, PointRecord("A", "1", "0", "0") + "\r\n");
  // An ending that is not a scene ending, such as ".txt", is opened as a script and run.
  OpenChosenFile(ws, file);
  EXPECT_NE(Find("A"), nullptr);
  EXPECT_EQ(Cursor(), 1);
}

TEST_F(ScriptTest, ACommandLineFileThatFailsIsReportedWithTheStartupMessage) {
  const std::string file = Path("start.gms");
  Write(file, PointRecord("A", "1", "0", "0") + "\n" + PointRecord("B", "?", "0", "0") + "\n");
  EXPECT_FALSE(LoadCommandLineFile(ws, file));
  ASSERT_EQ(frontend.messages.size(), 1u);
  // The complaint first, then the loader's own reason.
  EXPECT_EQ(frontend.messages[0].text.rfind(kLoadFailedMessage, 0), 0u);
  EXPECT_NE(frontend.messages[0].text.find("Zeile 2"), std::string::npos) << frontend.messages[0].text;
  EXPECT_NE(Find("A"), nullptr);
}

}  // namespace
}  // namespace geomira
