/*
 * Tests the start-up helpers. ParseCommandLine turns arguments into a test flag, a file and its
 * kind. The other helpers ask about, check and register the two Geomira file types for one user
 * under a set of desktop directories. The FileTypesTest fixture points the data, config and system
 * data directories into a temporary folder for this process. SetUp empties that folder and
 * TearDown removes it, so registration writes only there. A type counts as registered either by
 * the user's files or by a package under a system data directory.
 */
#include "io/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace geomira {
namespace {

namespace fs = std::filesystem;

// Only the exact lowercase "-acttest" sets the test flag, and the next argument is then the file.
// A ".gmd" ending in any letter case marks a scene. Everything else is a script, even "md" or
// "-ACTTEST".
TEST(CommandLineTest, Table) {
  struct Row {
    std::vector<std::string> args;
    bool actTest;
    std::string file;
    StartFileKind kind;
  } rows[] = {
      {{}, false, "", StartFileKind::None},
      {{"scene.gmd"}, false, "scene.gmd", StartFileKind::Scene},
      {{"SCENE.GMD"}, false, "SCENE.GMD", StartFileKind::Scene},
      {{"a.GmD"}, false, "a.GmD", StartFileKind::Scene},
      {{"scene.txt"}, false, "scene.txt", StartFileKind::Script},
      {{"bau.gms"}, false, "bau.gms", StartFileKind::Script},
      {{"-acttest"}, true, "", StartFileKind::None},
      {{"-acttest", "x.gmd"}, true, "x.gmd", StartFileKind::Scene},
      {{"-ACTTEST"}, false, "-ACTTEST", StartFileKind::Script},  // other case: a file name
      {{"md"}, false, "md", StartFileKind::Script},
  };
  for (const Row& r : rows) {
    const CommandLine line = ParseCommandLine(r.args);
    EXPECT_EQ(line.actTest, r.actTest);
    EXPECT_EQ(line.file, r.file);
    EXPECT_EQ(line.kind, r.kind);
  }
}

class FileTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. remove_all first clears what an earlier
    // run may have left.
    root_ = fs::temp_directory_path() / ("geomira_types_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    dirs_.dataHome = root_ / "data";
    dirs_.configHome = root_ / "config";
    dirs_.dataDirs = {root_ / "system"};
  }
  void TearDown() override { fs::remove_all(root_); }
  // Reads a whole file into one string so the tests can search its text.
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root_;
  DesktopDirectories dirs_;
};

// Each type has its own question. Registering .gmd leaves .gms unregistered, so the two are asked
// about and registered separately.
TEST_F(FileTypesTest, QuestionsAndRegistrationPerUser) {
  const auto& types = GeomiraFileTypes();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(RegistrationQuestion(types[0]), "Wollen Sie in Zukunft .gmd Dateien mit Geomira \xC3\xB6" "ffnen");
  EXPECT_EQ(RegistrationQuestion(types[1]), "Wollen Sie in Zukunft .gms Dateien mit Geomira \xC3\xB6" "ffnen");
  EXPECT_FALSE(FileTypeRegistered(types[0], dirs_));

  // An existing list keeps its other lines.
  fs::create_directories(dirs_.configHome);
  // An existing list with an unrelated default shows that registration merges into the file
  // instead of replacing it.
  std::ofstream(dirs_.configHome / "mimeapps.list") << "[Default Applications]\ntext/plain=editor.desktop;\n";
  // The program path contains a space, so the desktop entry must quote it in its Exec line.
  ASSERT_TRUE(RegisterFileType(types[0], "/opt/geo mira/geomira", dirs_));
  EXPECT_TRUE(FileTypeRegistered(types[0], dirs_));
  EXPECT_FALSE(FileTypeRegistered(types[1], dirs_));  // a No to .gmd still asks for .gms
  ASSERT_TRUE(RegisterFileType(types[1], "/opt/geo mira/geomira", dirs_));
  // Registering the same type a second time must not add a second association line.
  ASSERT_TRUE(RegisterFileType(types[1], "/opt/geo mira/geomira", dirs_));  // twice: one entry

  const std::string package = Read(dirs_.dataHome / "mime" / "packages" / "geomira-gmd.xml");
  EXPECT_NE(package.find("type=\"application/x-geomira-scene\""), std::string::npos);
  EXPECT_NE(package.find("pattern=\"*.gmd\""), std::string::npos);
  EXPECT_NE(package.find("Geomira - Datei"), std::string::npos);
  const std::string desktop = Read(dirs_.dataHome / "applications" / "geomira.desktop");
  EXPECT_NE(desktop.find("Exec=\"/opt/geo mira/geomira\" %f"), std::string::npos);
  EXPECT_NE(desktop.find("MimeType=application/x-geomira-scene;application/x-geomira-script;"), std::string::npos);
  const std::string list = Read(dirs_.configHome / "mimeapps.list");
  EXPECT_NE(list.find("text/plain=editor.desktop;"), std::string::npos);
  EXPECT_NE(list.find("application/x-geomira-scene=geomira.desktop;"), std::string::npos);
  // find and rfind give the same position only when the entry occurs exactly once.
  EXPECT_EQ(list.find("application/x-geomira-script=geomira.desktop;"),
            list.rfind("application/x-geomira-script=geomira.desktop;"));
}

// A package file under the system data directory makes every type count as registered, whatever
// the file contains.
TEST_F(FileTypesTest, SystemWideInstallCountsAsRegistered) {
  fs::create_directories(root_ / "system" / "mime" / "packages");
  std::ofstream(root_ / "system" / "mime" / "packages" / "geomira.xml") << "<mime-info/>";
  for (const FileType& t : GeomiraFileTypes()) EXPECT_TRUE(FileTypeRegistered(t, dirs_));
}

// A regular file stands where the directories must be created. Creation fails there, and
// RegisterFileType reports false instead of throwing.
TEST_F(FileTypesTest, UnwritablePlaceFailsQuietly) {
  fs::create_directories(root_);
  std::ofstream(root_ / "file") << "x";
  dirs_.dataHome = root_ / "file" / "data";
  dirs_.configHome = root_ / "file" / "config";
  EXPECT_FALSE(RegisterFileType(GeomiraFileTypes()[0], "/usr/bin/geomira", dirs_));
}

}  // namespace
}  // namespace geomira
