// The example scenes of the handbook's lesson and the handbook's place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "construct/creation.h"
#include "io/examples.h"
#include "io/scene_file.h"
#include "model/document.h"
#include "model/workspace.h"
#include "tests/support/scripted_frontend.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedFrontend;

// The program directory of this build: the examples sit beside app/ in packaging/.
const fs::path kProgramDirectory = fs::path(GEOMIRA_BINARY_DIR) / "app";

// Scratch folder unique to this process, emptied before use and removed with everything in it when
// the object goes out of scope.
struct TempDir {
  TempDir() : path(fs::temp_directory_path() / ("geomira-examples-" + std::to_string(::getpid()))) {
    // Clears whatever an earlier run with the same process id left behind, so each test starts
    // from an empty folder.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// Creates any missing parent folders first; the one-line content only serves to make the file
// exist.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x\n";
}

#ifdef GEOMIRA_EXAMPLES_BUILT
TEST(Examples, EveryExampleOpensWithoutMessage) {
  const std::vector<fs::path> examples = FindExamples(kProgramDirectory);
  // Packaging is expected to hold exactly seven examples; each one is opened into a fresh
  // workspace and frontend.
  ASSERT_EQ(examples.size(), 7u);
  for (const fs::path& example : examples) {
    ScriptedFrontend fe;
    Workspace ws(&fe, nullptr);
    OpenExample(ws, example);
    EXPECT_TRUE(fe.messages.empty()) << example << ": " << (fe.messages.empty() ? "" : fe.messages[0].text);
    EXPECT_FALSE(ws.document().AllObjects().empty()) << example;
    // Not the installed file: "Speichern" asks for a name.
    EXPECT_EQ(ws.documentFile(), "") << example;
    // An example that has just been opened counts as unmodified.
    EXPECT_FALSE(ws.Modified()) << example;
  }
}

TEST(Examples, DamagedOrMissingExampleIsRefusedAndTheSceneStays) {
  TempDir dir;
  const std::vector<fs::path> examples = FindExamples(kProgramDirectory);
  ASSERT_FALSE(examples.empty());
  // Cut off in the middle, as a broken download or disk leaves it.
  const fs::path cut = dir.path / "kaputt.gmd";
  {
    std::ifstream in(examples[2], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the first half of the third example's bytes, so 1000 bytes become 500 and the scene
    // ends mid-file.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  const fs::path garbage = dir.path / "bild.gms";
  // Holds only a PNG signature under a scene-file extension, so the extension alone must not make
  // it readable.
  std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n";
  // The third path is never written, so it stands for a missing example.
  for (const fs::path& bad : {cut, garbage, dir.path / "fehlt.gmd"}) {
    ScriptedFrontend fe;
    Workspace ws(&fe, nullptr);
    OpenExample(ws, examples[0]);
    CreationInput point;
    point.name = "Z";
    point.fields = {"1", "2", "3"};
    // Adding point Z gives the open scene an unsaved change, so the test can show that a refused
    // example leaves the change in place.
    ASSERT_EQ(CreateObject(ws, point).status, CreationStatus::Created);
    const std::size_t objects = ws.document().AllObjects().size();
    ASSERT_TRUE(ws.Modified());
    OpenExample(ws, bad);
    ASSERT_EQ(fe.messages.size(), 1u) << bad;
    // rfind at position 0 checks that the message starts with this prefix; the reason after the
    // colon is not compared.
    EXPECT_EQ(fe.messages[0].text.rfind("Das Beispiel " + bad.filename().string() + " kann nicht geöffnet werden: ", 0),
              0u)
        << fe.messages[0].text;
    // Nothing asked, nothing cleared: the open scene is as it was.
    EXPECT_TRUE(fe.questions.empty()) << bad;
    EXPECT_EQ(ws.document().AllObjects().size(), objects) << bad;
    EXPECT_TRUE(ws.Modified()) << bad;
  }
}

#endif

TEST(Examples, InstalledPlacesComeBeforeTheBuildTree) {
  TempDir dir;
  const fs::path bin = dir.path / "bin";
  fs::create_directories(bin);
  // With neither packaging/ nor share/ beside bin's parent folder, no handbook and no examples are
  // found.
  EXPECT_FALSE(FindHandbook(bin));
  EXPECT_TRUE(FindExamples(bin).empty());

  Touch(dir.path / "packaging/handbuch/index.html");
  Touch(dir.path / "packaging/examples/2_b.gmd");
  EXPECT_EQ(FindHandbook(bin), dir.path / "packaging/handbuch/index.html");
  EXPECT_EQ(FindExamples(bin).size(), 1u);

  // Once share/ exists, it wins over packaging/ for both the handbook and the examples.
  Touch(dir.path / "share/doc/geomira/handbuch/index.html");
  Touch(dir.path / "share/geomira/beispiele/2_Zwei.GMD");
  Touch(dir.path / "share/geomira/beispiele/1_Eins.gms");
  // This text file is not counted, while the upper-case .GMD is; the examples come back sorted by
  // name, so "1_Eins" comes before "2_Zwei".
  Touch(dir.path / "share/geomira/beispiele/liesmich.txt");
  EXPECT_EQ(FindHandbook(bin), dir.path / "share/doc/geomira/handbuch/index.html");
  const std::vector<fs::path> examples = FindExamples(bin);
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].filename(), "1_Eins.gms");
  EXPECT_EQ(examples[1].filename(), "2_Zwei.GMD");
}

TEST(Examples, MenuTitles) {
  const std::pair<const char*, const char*> cases[] = {
      {"3_Ebenen_schneiden.gmd", "3 Ebenen schneiden"},
      {"/usr/share/geomira/beispiele/7_Ortslinie.gms", "7 Ortslinie"},
      {"Kugel.gmd", "Kugel"},
  };
  // The folder and extension are dropped and underscores become spaces, so
  // "3_Ebenen_schneiden.gmd" gives "3 Ebenen schneiden".
  for (const auto& [file, title] : cases) EXPECT_EQ(ExampleTitle(file), title);
}

}  // namespace
}  // namespace geomira
