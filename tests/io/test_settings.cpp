/*
 * Tests the program settings: the TSetting defaults and ResetColors, the decimal-comma number
 * helpers, and the INI settings file. SaveSettingsFile writes the file and keeps entries it does
 * not own. LoadSettingsFile reads back only some keys and gives fixed values to damaged or missing
 * ones, and SettingsFilePath decides where the file lives. The fixture makes a fresh temporary
 * directory for each test and reads and writes raw bytes, so the exact file text can be compared.
 */
#include "io/settings.h"

#include "base/errors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace geomira {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name joins the process id and the test name, and is cleared first so leftovers
    // from an earlier process with the same id cannot affect the test.
    dir_ = fs::temp_directory_path() /
           ("geomira_settings_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Owner permissions are added back before removal, so remove_all is not blocked by a directory
    // whose permissions were reduced.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  // Returns the file's bytes in binary mode; Write below replaces them the same way.
  std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
  }
  fs::path dir_;
};

// ResetColors puts the four colours back to the TSetting defaults and the alphas to 0.5, 1 and
// 0.5, and leaves every other field as it was.
TEST(SettingsTest, DefaultsAndResetColors) {
  TSetting s;
  EXPECT_TRUE(s.AntiAliasing);
  EXPECT_EQ(s.BackgroundColor, 3552822u);
  EXPECT_EQ(RedOf(s.BackgroundColor), 54);
  EXPECT_EQ(s.GroundPlaneColor, 13421772u);
  EXPECT_EQ(s.MouseSensitivity, 10);
  EXPECT_TRUE(s.ShowX1X2Grid);
  EXPECT_FALSE(s.ShowX1X3Grid);

  s.BackgroundColor = 1;
  s.GridColor = 2;
  s.TicksColor = 3;
  s.GroundPlaneColor = 4;
  s.GridAlpha = s.TicksAlpha = s.GroundPlaneAlpha = 0.2f;
  s.ShowAxes = false;
  s.Step = 3;
  s.AntiAliasing = false;
  s.ResetColors();
  TSetting d;
  EXPECT_EQ(s.BackgroundColor, d.BackgroundColor);
  EXPECT_EQ(s.GridColor, d.GridColor);
  EXPECT_EQ(s.TicksColor, d.TicksColor);
  EXPECT_EQ(s.GroundPlaneColor, d.GroundPlaneColor);
  EXPECT_EQ(s.GridAlpha, 0.5f);
  EXPECT_EQ(s.TicksAlpha, 1.0f);
  EXPECT_EQ(s.GroundPlaneAlpha, 0.5f);
  // The others stay.
  EXPECT_FALSE(s.ShowAxes);
  EXPECT_EQ(s.Step, 3.0f);
  EXPECT_FALSE(s.AntiAliasing);
}

// GeneralText prints with a decimal comma and at most the given number of significant digits, and
// switches to exponent form when the integer part needs more: 123456 at 5 digits gives 1,2346e+05.
// Negative zero prints as 0.
TEST(SettingsTest, NumberFormats) {
  struct Row {
    double v;
    int digits;
    const char* text;
  } rows[] = {{0.5, 15, "0,5"},   {1, 15, "1"},          {10, 15, "10"},     {2.5, 5, "2,5"},
              {1.0 / 3, 5, "0,33333"}, {123456, 5, "1,2346e+05"}, {-0.0, 5, "0"}, {0.25, 2, "0,25"}};
  for (const Row& r : rows) EXPECT_EQ(GeneralText(r.v, r.digits), r.text) << r.v;

  struct Parse {
    const char* text;
    bool ok;
    double v;
  } parses[] = {{"0,5", true, 0.5}, {" 2 ", true, 2},  {"1.25", true, 1.25}, {"-3,5e2", true, -350},
                {"", false, 0},     {"0,", true, 0},   {",", false, 0},      {"1,2,3", false, 0},
                {"abc", false, 0},  {"1e", false, 0},  {"5x", false, 0}};
  for (const Parse& p : parses) {
    // The preset -99 forces a successful parse to overwrite v; after a failure v is not checked.
    double v = -99;
    EXPECT_EQ(ParseDecimal(p.text, v), p.ok) << p.text;
    if (p.ok) {
      EXPECT_DOUBLE_EQ(v, p.v) << p.text;
    }
  }
}

// A first save writes the five sections in fixed order with LF line ends, alphas with a decimal
// comma and a blank line after each section, and leaves no .tmp file beside it.
TEST_F(SettingsFileTest, FirstSaveWritesFiveSectionsInOrder) {
  fs::path file = dir_ / "config.ini";
  SaveSettingsFile(file, TSetting{});
  std::string text = Read(file);
  EXPECT_EQ(text,
            "[Version]\nGeomira=1.0.1.0\n\n"
            "[Display]\nAnti_Aliasing=1\n\n"
            "[Colors]\nBackground=3552822\nGrid=16777215\nTicks=16777215\nGroundPlane=13421772\n"
            "GridAlpha=0,5\nTicksAlpha=1\nGroundPlaneAlpha=0,5\n\n"
            "[Grid]\nKoordinates=1\nSchrift=1\nX1X2Plane=1\nX1X3Plane=0\nX2X3Plane=0\n"
            "X1X2Raster=1\nX1X3Raster=0\nX2X3Raster=0\n\n"
            "[Environment]\nRightPanel=1\nLeftPanel=1\nMouseSensity=10\n\n");
  EXPECT_FALSE(fs::exists(dir_ / "config.ini.tmp"));
}

// Only the Display and Colors keys are read back. Every other changed field, including the mouse
// sensitivity written under [Environment], returns at its TSetting default after loading.
TEST_F(SettingsFileTest, OnlyMarkedKeysSurviveARestart) {
  fs::path file = dir_ / "config.ini";
  TSetting before;
  before.AntiAliasing = false;
  before.BackgroundColor = 255;
  before.GridColor = 65280;
  before.TicksColor = 16711680;
  before.GroundPlaneColor = 0;
  before.GridAlpha = 0.25f;
  before.TicksAlpha = 0.75f;
  before.GroundPlaneAlpha = 0.125f;
  before.ShowX1X2Grid = false;  // the [Grid] section is not read back
  before.ShowAxes = false;
  before.MouseSensitivity = 17;
  before.Step = 2;
  before.Scale = 4;
  SaveSettingsFile(file, before);

  TSetting after;
  ASSERT_TRUE(LoadSettingsFile(file, after));
  EXPECT_FALSE(after.AntiAliasing);
  EXPECT_EQ(after.BackgroundColor, 255u);
  EXPECT_EQ(after.GridColor, 65280u);
  EXPECT_EQ(after.TicksColor, 16711680u);
  EXPECT_EQ(after.GroundPlaneColor, 0u);
  EXPECT_FLOAT_EQ(after.GridAlpha, 0.25f);
  EXPECT_FLOAT_EQ(after.TicksAlpha, 0.75f);
  EXPECT_FLOAT_EQ(after.GroundPlaneAlpha, 0.125f);
  EXPECT_TRUE(after.ShowX1X2Grid);
  EXPECT_TRUE(after.ShowAxes);
  EXPECT_EQ(after.MouseSensitivity, 10);
  EXPECT_EQ(after.Step, 1.0f);
  EXPECT_EQ(after.Scale, 1.0f);
}

TEST_F(SettingsFileTest, MissingFileReadsNothing) {
  TSetting s;
  s.GridColor = 7;
  // A missing file returns false and leaves the passed settings untouched.
  EXPECT_FALSE(LoadSettingsFile(dir_ / "config.ini", s));
  EXPECT_EQ(s.GridColor, 7u);
}

// Section and key names match in any case and with spaces around "=". The key before any section
// and the junk line are ignored. A damaged or missing colour reads as 3552822 whatever the field's
// own default, so Ticks, whose default is 16777215, also reads 3552822.
TEST_F(SettingsFileTest, DamagedOrMissingKeysGiveTheKeysDefaults) {
  fs::path file = dir_ / "config.ini";
  // Windows line ends, odd case, garbage values, a key outside any section,
  // and the three alphas missing.
  Write(file,
        "stray=1\r\n[display]\r\nANTI_ALIASING = 1\r\n[Colors]\r\nBackground=abc\r\n"
        "Grid=255\r\nTicks=12x\r\nGroundPlaneAlpha=zwei\r\n\x01\xff garbage line\r\n");
  TSetting s;
  ASSERT_TRUE(LoadSettingsFile(file, s));
  EXPECT_TRUE(s.AntiAliasing);
  EXPECT_EQ(s.BackgroundColor, 3552822u);
  EXPECT_EQ(s.GridColor, 255u);
  EXPECT_EQ(s.TicksColor, 3552822u);
  EXPECT_EQ(s.GroundPlaneColor, 3552822u);  // missing
  // A missing alpha means fully opaque.
  EXPECT_EQ(s.GridAlpha, 1.0f);
  EXPECT_EQ(s.TicksAlpha, 1.0f);
  EXPECT_EQ(s.GroundPlaneAlpha, 1.0f);

  // A file of binary junk gives the defaults of every read key.
  Write(file, std::string("\0\0\x89PNG\r\n\x1a\n[[[===]]]", 20));
  TSetting junk;
  // Any file that exists counts as read, even one with no usable key.
  ASSERT_TRUE(LoadSettingsFile(file, junk));
  // A missing Anti_Aliasing key reads as off, although TSetting defaults to on.
  EXPECT_FALSE(junk.AntiAliasing);
  EXPECT_EQ(junk.GridColor, 3552822u);
}

TEST_F(SettingsFileTest, SchoolNotationSurvivesARestart) {
  fs::path file = dir_ / "config.ini";
  // On, then off again: the key stays in the file once it was written, and
  // every save reads back as it was.
  struct Round {
    bool on;
    const char* display;
  } rounds[] = {{true, "[Display]\nAnti_Aliasing=1\nSchulschreibweise=1\n"},
                {false, "[Display]\nAnti_Aliasing=1\nSchulschreibweise=0\n"},
                {true, "[Display]\nAnti_Aliasing=1\nSchulschreibweise=1\n"}};
  for (const Round& r : rounds) {
    TSetting before;
    before.SchoolNotation = r.on;
    SaveSettingsFile(file, before);
    EXPECT_NE(Read(file).find(r.display), std::string::npos) << Read(file);
    TSetting after;
    // Each after starts with the opposite value, so the check proves the load set the field.
    after.SchoolNotation = !r.on;
    ASSERT_TRUE(LoadSettingsFile(file, after));
    EXPECT_EQ(after.SchoolNotation, r.on);
  }
  // Unreadable or missing: off, as a program without the key had it.
  for (const char* text : {"[Display]\nSchulschreibweise=ja\n", "[Display]\nAnti_Aliasing=1\n"}) {
    Write(file, text);
    TSetting s;
    s.SchoolNotation = true;
    ASSERT_TRUE(LoadSettingsFile(file, s));
    EXPECT_FALSE(s.SchoolNotation) << text;
  }
}

TEST_F(SettingsFileTest, InputTextOptionSurvivesARestartAndIsAbsentUntilUsed) {
  fs::path file = dir_ / "config.ini";
  SaveSettingsFile(file, TSetting{});
  // A default first save writes no Eingabetext key; after it is saved once as on, saving off
  // writes "=0" instead of dropping the key.
  EXPECT_EQ(Read(file).find("Eingabetext"), std::string::npos);
  for (bool on : {true, false}) {
    TSetting before;
    before.ShowInputText = on;
    SaveSettingsFile(file, before);
    EXPECT_NE(Read(file).find(on ? "Eingabetext=1" : "Eingabetext=0"), std::string::npos) << Read(file);
    TSetting after;
    after.ShowInputText = !on;
    ASSERT_TRUE(LoadSettingsFile(file, after));
    EXPECT_EQ(after.ShowInputText, on);
  }
}

TEST_F(SettingsFileTest, SavingKeepsOtherEntries) {
  fs::path file = dir_ / "config.ini";
  // An existing file with a foreign section, an owned key with an old value and an unknown key in
  // an owned section.
  Write(file, "[Mine]\nkeep=yes\n[Colors]\nGrid=1\nExtra=2\n");
  // Saving overwrites the owned Grid value, keeps the foreign and unknown entries, and keeps the
  // existing section order, so Mine stays first.
  SaveSettingsFile(file, TSetting{});
  IniFile ini = IniFile::Parse(Read(file));
  ASSERT_NE(ini.Find("Mine", "keep"), nullptr);
  EXPECT_EQ(*ini.Find("Mine", "keep"), "yes");
  EXPECT_EQ(*ini.Find("Colors", "Extra"), "2");
  EXPECT_EQ(*ini.Find("Colors", "Grid"), "16777215");
  EXPECT_EQ(ini.Sections().front().name, "Mine");
}

TEST_F(SettingsFileTest, UnwritableFileThrows) {
  // A plain file where the folder should be cannot be written into, even by root.
  Write(dir_ / "plain", "x");
  // The parent directories cannot be created through a regular file, so the save throws FileError.
  EXPECT_THROW(SaveSettingsFile(dir_ / "plain" / "config.ini", TSetting{}), FileError);
}

// SettingsFilePath returns config.ini inside the given directory when that directory is writable.
// Otherwise it uses XDG_CONFIG_HOME/geomira when the variable holds an absolute path, and falls
// back to HOME/.config/geomira when the path is relative.
TEST_F(SettingsFileTest, LocationFallsBackToTheUserConfigDirectory) {
  EXPECT_EQ(SettingsFilePath(dir_), dir_ / "config.ini");

  // A directory we cannot write to (one that does not exist serves, also for root).
  fs::path unwritable = dir_ / "not-there";
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned; it is restored
  // afterwards so later tests see the same environment.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
  EXPECT_EQ(SettingsFilePath(unwritable), dir_ / "xdg" / "geomira" / "config.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  const char* home = std::getenv("HOME");
  // The HOME fallback is checked only when HOME is set.
  if (home) {
    EXPECT_EQ(SettingsFilePath(unwritable), fs::path(home) / ".config" / "geomira" / "config.ini");
  }
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");

  // Saving there creates the folders.
  fs::path nested = dir_ / "xdg" / "geomira" / "config.ini";
  // Saving creates the missing xdg and geomira folders before writing the file.
  SaveSettingsFile(nested, TSetting{});
  EXPECT_TRUE(fs::exists(nested));
}

}  // namespace
}  // namespace geomira
