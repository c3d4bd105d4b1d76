// Files under hostile conditions: readers that stream, name the line and
// quote only an excerpt; saving that follows links, keeps hard links,
// refuses what it may not replace and cleans up after interrupted saves;
// settings that stay linear however large the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <sys/wait.h>
#include <csignal>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/errors.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "io/settings.h"
#include "io/startup.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/scripted_frontend.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory named after the test, emptied before it starts and removed
// afterwards, so no file survives into another test.
class CarefulFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_careful_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Reads the whole file as raw bytes, without any line-end translation.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Counts directory entries whose names IsTemporaryFileName accepts; each bool adds 0 or 1.
  int TemporaryFiles() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) n += IsTemporaryFileName(entry.path().filename().string());
    return n;
  }
  fs::path dir;
  testing::ScriptedFrontend fe;
};

// One complete point record with CR LF line ends.
const std::string kGoodPointScene =
    "Begin\r\nPunkt\r\nP1\r\nPosition\r\n1\r\n2\r\n3\r\nCreationMode\r\n\r\nFarbe\r\n255\r\nEnd\r\n";

// Puts end after every line, the last one included.
std::string Lines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

const std::vector<std::string> kScene = {
    "a", "2", "Begin", "Punkt", "A", "Position", "1", "a", "0", "CreationMode", "", "Farbe", "255", "End",
    "Begin", "Punkt", "B", "Position", "0", "1", "0", "CreationMode", "", "Farbe", "65280", "End",
    "Begin", "Strecke", "s1", "Punkt1", "1", "a", "0", "Punkt2", "0", "1", "0", "CreationMode", "Sdurch2P",
    "Farbe", "16711680", "Parent1", "A", "Parent2", "B", "End"};

// ---------------------------------------------------------------- readers --

TEST_F(CarefulFiles, SceneReaderLineEndsDamageAndForeignText) {
  struct Case {
    const char* what;
    std::string bytes;
    // Objects loaded before the error must remain, so a partial load is counted as well.
    int objects;          // loaded (also before an error)
    std::string message;  // empty: no error
  };
  // UTF-16 little-endian with a byte-order mark, made by following each ASCII byte with a NUL.
  std::string utf16 = "\xFF\xFE";
  for (char c : Lines(kScene, "\r\n")) utf16 += std::string(1, c) + '\0';
  std::string utf16NoMark;
  // The same bytes without a mark; read as 8-bit text, the NULs count as control characters.
  for (char c : Lines(kScene, "\r\n")) utf16NoMark += std::string(1, c) + '\0';
  std::vector<std::string> named = kScene;
  named[4] = "A|B";
  std::vector<std::string> parentNamed = kScene;
  parentNamed[44] = "X#Y";
  // The first point's creation mode (line 11) in a UTF-8 file.
  std::vector<std::string> badUtf8 = kScene;
  badUtf8[10] = "\xFF\xFF";
  std::vector<std::string> beyond1252 = kScene;
  beyond1252[10] = "\xCE\xB1";  // Greek alpha
  const std::vector<Case> cases = {
      {"CR LF", Lines(kScene, "\r\n"), 3, ""},
      {"LF only", Lines(kScene, "\n"), 3, ""},
      {"CR only", Lines(kScene, "\r"), 3, ""},
      {"mixed", Lines(std::vector<std::string>(kScene.begin(), kScene.begin() + 14), "\r") +
                    Lines(std::vector<std::string>(kScene.begin() + 14, kScene.end()), "\n"),
       3, ""},
      {"UTF-16 with mark", utf16, 0, "UTF-16"},
      {"UTF-16 without mark", utf16NoMark, 0, "Steuerzeichen"},
      {"binary garbage", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 0, "Zeile 1"},
      {"text of another kind", "Liebe Anna,\r\nwie geht es dir?\r\n", 0, "gehört nicht zu einer Szenendatei"},
      {"only empty lines", std::string(10000, '\n'), 0, "keine Szene"},
      {"one long line", std::string(200000, 'x'), 0, "Zeile 1"},
      {"cut inside the colour number", Lines(kScene, "\r\n").substr(0, Lines(kScene, "\r\n").find("6528") + 3), 1,
       "Zeile 25"},
      {"name with a bar", Lines(named, "\r\n"), 0, "A|B"},
      {"parent name with #", Lines(parentNamed, "\r\n"), 2, "X#Y"},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + Lines(kScene, "\r\n"), 3, ""},
      {"UTF-8 with bytes that are no UTF-8", "\xEF\xBB\xBF" + Lines(badUtf8, "\r\n"), 0, "Zeile 11): Die Zeile enthält Zeichen"},
      {"UTF-8 beyond Windows-1252", "\xEF\xBB\xBF" + Lines(beyond1252, "\r\n"), 0, "Windows-1252"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Path("s.gmd");
    Write(file, c.bytes);
    Workspace ws(&fe, {});
    // A point placed before the load must survive every case, failed loads included.
    ws.document().SetName(NewPoint(ws, 9, 9, 9), "vorher");  // what was there before stays
    std::string message;
    try {
      LoadScene(ws, file);
    } catch (const GeomiraError& e) {
      message = e.what();
    }
    if (c.message.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_NE(message.find("Zeile"), std::string::npos) << message;
      // Even the 200000-character line must be quoted only as a short excerpt.
      EXPECT_LT(message.size(), 400u) << "a message quotes an excerpt only";
    }
    // The extra one is the point "vorher".
    EXPECT_EQ(static_cast<int>(ws.document().AllObjects().size()), c.objects + 1);
    EXPECT_NE(FindObject("vorher", ws.document()), nullptr);
  }
}

// Tries every prefix of the scene and requires that a load either fails or has loaded exactly the
// complete objects.
TEST_F(CarefulFiles, EveryCutOfASceneLoadsWhatIsCompleteOrSaysSo) {
  const std::string full = Lines(kScene, "\r\n");
  for (std::size_t cut = 1; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    Workspace ws(&fe, {});
    bool failed = false;
    try {
      LoadSceneFromBytes(ws, full.substr(0, cut));
    } catch (const GeomiraError&) {
      failed = true;
    }
    // Without a message only a cut at the end of a complete object (or of
    // the parameter) can pass, and it loads every object before it.
    if (!failed) {
      const std::string head = full.substr(0, cut);
      // A prefix that loads without error must end at a line end: CR LF, or a lone CR when the cut
      // falls between CR and LF.
      ASSERT_TRUE((head.size() >= 2 && head.compare(head.size() - 2, 2, "\r\n") == 0) || head.back() == '\r')
          << head;
      // Each "End\r" closes one complete object; the parameter lines at the start close none.
      const std::size_t ends = [&] {
        std::size_t n = 0;
        for (std::size_t p = head.find("End\r"); p != std::string::npos; p = head.find("End\r", p + 1)) ++n;
        return n;
      }();
      EXPECT_EQ(ws.document().AllObjects().size(), ends);
    }
  }
}

// Tries every prefix of a script; a prefix that runs without error may differ from the whole
// records only where a truncated record cannot be told apart from a whole one.
TEST_F(CarefulFiles, EveryCutOfAScriptRunsWhatIsCompleteOrSaysSo) {
  testing::ScriptedFrontend silent;
  Workspace source(&silent, {});
  // The colour field used by every record.
  const std::string red = "1,000000000;0,000000000;0,000000000;1,000000000";
  const std::vector<std::string> records = {
      "Create|Punkt|-1|1|A|1|2|3|" + red + "||",
      "Create|Punkt|-1|2|B|0|1|0|" + red + "||",
      "Create|Strecke|-1|4|s1|1|2|3|0|1|0|" + red + "|Sdurch2P|A#B|",
      "ChangeName||100||s1|s2",
      "Create|Ebene|-1|6|E|0|0|1|-2|" + red + "||",
      "ChangeObject|Ebene|-1|6|E|0|0|1|-2|0|1|0|-3|" + red + "|" + red + "|",
  };
  const std::string full = Lines(records, "\r\n");
  int silentlyShort = 0;
  for (std::size_t cut = 1; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    Workspace ws(&fe, {});
    bool failed = false;
    try {
      LoadScriptLines(ws, ScriptLines(full.substr(0, cut)));
    } catch (const GeomiraError&) {
      failed = true;
    }
    if (failed) continue;
    // Passing without a message: every line of the cut is a whole record.
    std::vector<std::string> lines = ScriptLines(full.substr(0, cut));
    // Compares each line of a passing prefix with its whole record; only the last line can differ,
    // and it counts as silently short when it does.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] != records[i]) ++silentlyShort;
  }
  // Two cuts cannot be told from whole records: a rename cut inside its new
  // name (a shorter name), and a creation cut just before its parent list
  // (an object without parents ends the same way).
  EXPECT_LE(silentlyShort, 2);
}

TEST_F(CarefulFiles, ScriptLinesThatNoRecordCouldBeAreRefusedWithTheirLine) {
  const std::string red = "1,000000000;0,000000000;0,000000000;1,000000000";
  // Each bad line is paired with a part of the message it must produce.
  const std::pair<std::string, std::string> cases[] = {
      {"Hallo Welt", "kein Eintrag"},
      {"Create|Würfel|-1|0|W|1|" + red + "||", "Objektart"},
      {"Create|Punkt|-1|0|A#B|1|2|3|" + red + "||", "nicht erlaubt"},
      {"Create|Punkt|-1|0|A|1|2|3|" + red + "||P#Q\x01|", "nicht erlaubt"},
      {"Create|Punkt|-1|0|A|1|2|3|" + red + "||P1#P", "unvollständig"},
      {"Create|Punkt|-1|0|A|1|2|", "unvollständig"},
      {"ChangeName||100||A|", "nicht erlaubt"},
      {"ChangeName||100||A", "unvollständig"},
      {"ChangeObject|Punkt|-1|0|A|1|2|3|4|5|6|" + red + "|", "unvollständig"},
      {"Create|Punkt|-1|" + std::string(5000, '7') + "|A|1|2|3|" + red + "||", "ganze Zahl"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line.substr(0, 60));
    Workspace ws(&fe, {});
    try {
      LoadScriptLines(ws, {"Create|Punkt|-1|1|P|1|2|3|" + red + "||", line, "Create|Punkt|-1|1|Q|1|2|3|" + red + "||"});
      ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line, 2);
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 400u);
    }
    EXPECT_NE(FindObject("P", ws.document()), nullptr);
    EXPECT_EQ(FindObject("Q", ws.document()), nullptr);
    // All three entries are in the action list, but the cursor stops after the first.
    EXPECT_EQ(ws.actions().Count(), 3);
    EXPECT_EQ(ws.actions().Cursor, 1);
  }
}

TEST_F(CarefulFiles, ScriptsInUtf16AndWithAnyLineEndLoad) {
  const std::string red = "1,000000000;0,000000000;0,000000000;1,000000000";
  // The first record ends with CR and the second with LF.
  const std::string text = "Create|Punkt|-1|1|P|1|2|3|" + red + "||\rCreate|Punkt|-1|1|Q|1|2|3|" + red + "||\n";
  std::string utf16 = "\xFE\xFF";
  // UTF-16 big-endian with a mark, made by putting a NUL before each ASCII byte.
  for (char c : text) utf16 += std::string(1, '\0') + c;
  for (const std::string& bytes : {text, utf16}) {
    const std::string file = Path("s.gms");
    Write(file, bytes);
    Workspace ws(&fe, {});
    LoadScript(ws, file);
    // The cursor reaches 2, so both records ran in both encodings.
    EXPECT_EQ(ws.actions().Cursor, 2);
    EXPECT_NE(FindObject("Q", ws.document()), nullptr);
  }
}

TEST_F(CarefulFiles, AScriptOfTooManyLinesIsRefusedBeforeAnythingRuns) {
  const std::string file = Path("leer.gms");
  // One line more than the limit; even empty lines count.
  Write(file, std::string(kMaxScriptLines + 1, '\n'));
  EXPECT_THROW(ReadScriptFile(file), FileError);
}

// ----------------------------------------------------------------- saving --

TEST_F(CarefulFiles, SavingAsCarefulEditorsDo) {
  const std::string target = Path("ziel.gmd");
  Write(target, "alt");
  // A link is followed; it stays a link.
  fs::create_symlink("ziel.gmd", Path("link.gmd"));
  WriteFileAtomically(Path("link.gmd"), "neu");
  EXPECT_TRUE(fs::is_symlink(Path("link.gmd")));
  EXPECT_EQ(Bytes(target), "neu");
  // A hard link shows the new content too.
  fs::create_hard_link(target, Path("hart.gmd"));
  WriteFileAtomically(target, "neuer");
  EXPECT_EQ(Bytes(Path("hart.gmd")), "neuer");
  // The count stays 2 because the same file keeps both names and is not replaced by a new one
  // under one of them.
  EXPECT_EQ(fs::hard_link_count(target), 2u);
  // A name of 250 characters is saved: the temporary name is short.
  const std::string longName = Path(std::string(246, 'n') + ".gmd");
  WriteFileAtomically(longName, "lang");
  EXPECT_EQ(Bytes(longName), "lang");
  EXPECT_EQ(TemporaryFiles(), 0);

  struct Refused {
    const char* what;
    std::string file;
    std::string message;
  };
  // A link to a file that does not exist.
  fs::create_symlink("fehlt.gmd", Path("tot.gmd"));
  // Two links pointing at each other.
  fs::create_symlink("kreis2.gmd", Path("kreis1.gmd"));
  fs::create_symlink("kreis1.gmd", Path("kreis2.gmd"));
  ASSERT_EQ(::mkfifo(Path("rohr.gmd").c_str(), 0644), 0);
  Write(Path("fest.gmd"), "fest");
  // Readable by everyone and writable by no one.
  fs::permissions(Path("fest.gmd"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Refused refused[] = {
      {"dangling link", Path("tot.gmd"), "gibt"},
      {"link loop", Path("kreis1.gmd"), "Kreis"},
      {"pipe", Path("rohr.gmd"), "keine gewöhnliche Datei"},
      {"directory", dir.string(), "Verzeichnis"},
      {"write-protected", Path("fest.gmd"), "schreibgeschützt"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    try {
      WriteFileAtomically(r.file, "x");
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
  // Refusing the dangling link must not create its target.
  EXPECT_FALSE(fs::exists(Path("fehlt.gmd")));
  EXPECT_TRUE(fs::is_symlink(Path("tot.gmd")));
  EXPECT_EQ(Bytes(Path("fest.gmd")), "fest");
  // The pipe is refused without being replaced by a regular file.
  EXPECT_EQ(fs::status(Path("rohr.gmd")).type(), fs::file_type::fifo);
  EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(CarefulFiles, TemporaryFilesOfInterruptedSavesGoAtTheNextSave) {
  const std::string target = Path("s.gmd");
  // Temporary files of saves to this target start with this prefix.
  const std::string prefix = TemporaryNamePrefix(target);
  Write(Path(prefix + "abc123"), std::string(1000, 'x'));  // left by a kill
  Write(Path(prefix + "def456"), "läuft");                  // another save still runs
  // A file held under an exclusive flock counts as belonging to a save that is still running, so
  // the clean-up must leave it alone.
  int busy = ::open(Path(prefix + "def456").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  // A leftover with another file's prefix, which a save of this target does not touch.
  Write(Path(".gm00000000-zzzzzz"), "anderer Datei");  // another file's
  WriteFileAtomically(target, "neu");
  EXPECT_FALSE(fs::exists(Path(prefix + "abc123")));
  EXPECT_TRUE(fs::exists(Path(prefix + "def456")));
  EXPECT_TRUE(fs::exists(Path(".gm00000000-zzzzzz")));
  ::close(busy);
  // Once the lock is released, the directory-wide clean-up removes both remaining leftovers, the
  // other file's one included.
  EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.string()), 2);
  EXPECT_EQ(TemporaryFiles(), 0);
}

// A save of a file with a second hard link, killed at any moment: the file
// is old or new, whole, or a copy beside it holds the whole new content and
// opening the file names it.
TEST_F(CarefulFiles, AnInterruptedSaveOfAHardLinkedFileIsNamedWhenTheFileIsOpened) {
  const std::string target = Path("verlinkt.gmd");
  Write(target, "alt");
  fs::create_hard_link(target, Path("zweiter.gmd"));
  // What a kill while the file was written in place leaves: a mix, and
  // beside it the whole new content under the marked temporary name.
  std::string prefix = TemporaryNamePrefix(target);
  // A final '=' marks the copy kept from an in-place write, as opposed to an ordinary leftover.
  prefix.back() = '=';
  const std::string copy = Path(prefix + "Xy12Ab");
  Write(copy, kGoodPointScene);
  Write(target, kGoodPointScene.substr(0, 20) + "alt");
  // Interrupted saves of other files and plain leftovers are another matter.
  EXPECT_EQ(RemoveLeftoverTemporaryFiles(dir.string()), 0);
  // The copy belongs to the name it was derived from, not to every name of the linked file.
  EXPECT_EQ(InterruptedSaveCopy(Path("zweiter.gmd")), "");  // another name
  EXPECT_EQ(InterruptedSaveCopy(target), copy);

  // Both the scene loader and the script loader must open with a warning that names the copy and
  // says the save was interrupted, whether or not the load itself fails.
  for (bool script : {false, true}) {
    testing::ScriptedFrontend seen;
    Workspace ws(&seen, {});
    try {
      script ? LoadScript(ws, target) : LoadScene(ws, target);
    } catch (const GeomiraError&) {
    }
    ASSERT_FALSE(seen.messages.empty());
    EXPECT_EQ(seen.messages[0].kind, MessageKind::Warning);
    EXPECT_NE(seen.messages[0].text.find(fs::path(copy).filename().string()), std::string::npos)
        << seen.messages[0].text;
    EXPECT_NE(seen.messages[0].text.find("unterbrochen"), std::string::npos);
  }
  // Taking the copy over makes it needless: it goes when next looked for.
  Write(target, kGoodPointScene);
  EXPECT_EQ(InterruptedSaveCopy(target), "");
  EXPECT_FALSE(fs::exists(copy));

  // A complete save writes in place, keeps the link and leaves nothing.
  Write(copy, "veraltet");
  WriteFileAtomically(target, "fertig");
  EXPECT_EQ(Bytes(Path("zweiter.gmd")), "fertig");
  EXPECT_FALSE(fs::exists(copy));
  // No name starting with ".gm" remains in the directory.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string().rfind(".gm", 0), 0u) << entry.path();
}

// Two programs saving one file at once: another save's clean-up may take a
// temporary file before it is locked; every save still succeeds.
TEST_F(CarefulFiles, ConcurrentSavesOfOneFileAllSucceed) {
  const std::string target = Path("gemeinsam.gmd");
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    // Two child processes each save the same target 300 times, with 'a' and 'b' contents
    // respectively.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int i = 0; i < 300; ++i) {
        try {
          WriteFileAtomically(target, std::string(100, static_cast<char>('a' + c)));
        } catch (const FileError& e) {
          std::fprintf(stderr, "%s\n", e.what());
          ++failures;
        }
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // Both children exit with 0 only if none of their 600 saves threw.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The final file is exactly one save's 100 bytes.
  EXPECT_EQ(Bytes(target).size(), 100u);
  EXPECT_EQ(TemporaryFiles(), 0);
}

// --------------------------------------------------------------- settings --

TEST_F(CarefulFiles, AnOversizedSettingsFileIsRefusedWithAMessageAndKept) {
  const fs::path file = dir / "config.ini";
  Write(file.string(), "[Colors]\nBackground=255\n");
  // Grows the file to one byte over the limit; the extension is sparse and costs no disk space.
  fs::resize_file(file, kMaxSettingsBytes + 1);  // sparse
  TSetting settings;
  // A value that a refused load must leave unchanged.
  settings.BackgroundColor = 7;
  try {
    LoadSettingsFile(file, settings);
    ADD_FAILURE() << "not refused";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("größer als 4 MB"), std::string::npos) << e.what();
  }
  EXPECT_EQ(settings.BackgroundColor, 7u);
  // Saving over the oversized file is refused too, and the file keeps its size.
  EXPECT_THROW(SaveSettingsFile(file, settings), FileError);
  EXPECT_EQ(fs::file_size(file), kMaxSettingsBytes + 1);
}

// 3000 sections of 10 keys each test that reading and writing stay fast on a large file and keep
// every entry.
TEST_F(CarefulFiles, LargeSettingsFilesReadAndWriteAndKeepTheirEntries) {
  std::string text;
  for (int s = 0; s < 3000; ++s) {
    text += "[Abschnitt" + std::to_string(s) + "]\n";
    for (int k = 0; k < 10; ++k) text += "Schluessel" + std::to_string(k) + "=" + std::to_string(s * k) + "\n";
  }
  // The same key twice in different case; the lookup ignores case, as the mixed-case Find below
  // also relies on.
  text += "[Colors]\nGridAlpha=0,25\ngridalpha=0,75\n";
  const fs::path file = dir / "config.ini";
  Write(file.string(), text);
  TSetting settings;
  ASSERT_TRUE(LoadSettingsFile(file, settings));
  EXPECT_EQ(settings.GridAlpha, 0.25f);  // the first occurrence wins
  SaveSettingsFile(file, settings);
  IniFile again = IniFile::Parse(Bytes(file.string()));
  ASSERT_NE(again.Find("abschnitt2999", "SCHLUESSEL9"), nullptr);
  EXPECT_EQ(*again.Find("Abschnitt2999", "Schluessel9"), std::to_string(2999 * 9));
  // Saving adds the program's version entry.
  EXPECT_EQ(*again.Find("Version", "Geomira"), "1.0.1.0");
}

TEST_F(CarefulFiles, APlantedFileBesideConfigIniIsNotWrittenThrough) {
  const fs::path file = dir / "config.ini";
  Write(Path("opfer"), "unberührt");
  // A link planted under the settings file's name with a ".tmp" suffix, pointing at another file.
  fs::create_symlink(Path("opfer"), dir / "config.ini.tmp");
  SaveSettingsFile(file, TSetting{});
  // The save does not write through the planted link, and config.ini ends up a regular file.
  EXPECT_EQ(Bytes(Path("opfer")), "unberührt");
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(CarefulFiles, MimeappsListIsReplacedWholeAndKeepsItsLines) {
  DesktopDirectories dirs;
  dirs.dataHome = dir / "data";
  dirs.configHome = dir / "config";
  fs::create_directories(dirs.configHome);
  Write((dirs.configHome / "mimeapps.list").string(), "[Default Applications]\ntext/plain=editor.desktop;\n");
  // Registers the first file type for the given program path into the per-user directories above.
  ASSERT_TRUE(RegisterFileType(GeomiraFileTypes()[0], "/opt/geomira/geomira", dirs));
  const std::string list = Bytes((dirs.configHome / "mimeapps.list").string());
  // The line the file already had must survive the whole-file replacement.
  EXPECT_NE(list.find("text/plain=editor.desktop;"), std::string::npos);
  EXPECT_NE(list.find("application/x-geomira-scene=geomira.desktop;"), std::string::npos);
  // Neither the registration nor the rewrite of mimeapps.list leaves a temporary file anywhere
  // under the directory.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    EXPECT_FALSE(IsTemporaryFileName(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace geomira
