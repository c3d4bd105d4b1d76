// Windows-1252 at the file boundary, line splitting, and the atomic write.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>

#include "base/errors.h"
#include "io/text_file.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;

// Each pair is checked three ways: the UTF-8 text fits Windows-1252, encodes to the given bytes,
// and decodes back to the same text. The euro sign and the typographic quotes map into the 0x80 to
// 0x9F block. A byte that block leaves unassigned maps to the control character of the same
// number.
TEST(Windows1252, CharactersAndTheirBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"P1", "P1"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},  // äöüß
      {"\xE2\x82\xAC", "\x80"},                                  // €
      {"\xC5\x92", "\x8C"},                                      // Œ
      {"\xE2\x80\x9E\xE2\x80\x9C", "\x84\x93"},                  // „“
      {"\xC2\x81", "\x81"},                                      // unassigned byte: its control character
      {"\xC3\xBF", "\xFF"},                                      // ÿ
      {"\xC2\xA0", "\xA0"},
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_TRUE(FitsWindows1252(utf8)) << utf8;
    EXPECT_EQ(ToWindows1252(utf8), bytes) << utf8;
    EXPECT_EQ(FromWindows1252(bytes), utf8) << utf8;
  }
}

// All 256 byte values decode and re-encode unchanged, so a file read and written again keeps its
// bytes, the unassigned ones included.
TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
}

// A character with no Windows-1252 byte raises FileError. The message names the character as "U+"
// plus its hex code point, which has five digits for the last case.
TEST(Windows1252, CharactersWithoutAByteAreRefusedByName) {
  const std::pair<std::string, std::string> cases[] = {
      {"P\xE2\x86\x92", "U+2192"},  // →
      {"\xCE\xB1", "U+03B1"},       // α
      {"\xF0\x9F\x98\x80", "U+1F600"},
  };
  for (const auto& [utf8, code] : cases) {
    EXPECT_FALSE(FitsWindows1252(utf8));
    try {
      ToWindows1252(utf8);
      ADD_FAILURE() << "no error for " << code;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(code), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("kann in der Datei nicht gespeichert werden"), std::string::npos);
    }
  }
  // Malformed UTF-8 is refused in the same way. The cases are a cut-off sequence, a byte that
  // cannot start a sequence, an overlong form, an encoded surrogate, and a stray continuation byte
  // after text.
  for (const char* malformed : {"\xC3", "\xFF", "\xC0\xAF", "\xED\xA0\x80", "a\x80"}) {
    EXPECT_FALSE(FitsWindows1252(malformed));
    EXPECT_THROW(ToWindows1252(malformed), FileError);
  }
}

// CR LF and LF both end a line. A last line without an ending is still kept, so "a\r\nb" gives two
// lines and "" gives none. A lone CR ends a line only when loneCr is set: "a\rb\r\n" is one line
// "a\rb" without it and "a", "b" with it. In "a\r\r\n" the first CR stays inside the line unless
// loneCr splits off an empty line after "a".
TEST(SplitLines, LineEnds) {
  struct Case {
    std::string text;
    bool loneCr;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", false, {}},
      {"a\r\nb\r\n", false, {"a", "b"}},
      {"a\r\nb", false, {"a", "b"}},
      {"a\nb\n", false, {"a", "b"}},
      {"a\r\n\r\nb\r\n", false, {"a", "", "b"}},
      {"\r\n", false, {""}},
      {"a\rb\r\n", false, {"a\rb"}},
      {"a\rb\r\n", true, {"a", "b"}},
      {"a\r", true, {"a"}},
      {"a\r\r\n", false, {"a\r"}},
      {"a\r\r\n", true, {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text, c.loneCr), c.lines) << c.text;
}

// Without a byte order mark the bytes are read as Windows-1252, so 0xE4 becomes a two-byte UTF-8
// character. A UTF-8 mark is dropped. UTF-16 little-endian and big-endian marks select those
// decodings. In the last case a surrogate pair joins into one four-byte UTF-8 character.
TEST(DecodeScriptBytes, ByteOrderMarks) {
  EXPECT_EQ(DecodeScriptBytes("P\xE4"), "P\xC3\xA4");
  EXPECT_EQ(DecodeScriptBytes("\xEF\xBB\xBFP\xC3\xA4"), "P\xC3\xA4");
  EXPECT_EQ(DecodeScriptBytes(std::string("\xFF\xFEP\0\xE4\0", 6)), "P\xC3\xA4");
  EXPECT_EQ(DecodeScriptBytes(std::string("\xFE\xFF\0P\0\xE4", 6)), "P\xC3\xA4");
  EXPECT_EQ(DecodeScriptBytes(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");
}

// Each test works in its own empty folder named after the test. FilesInDir counts the entries, so
// a test can check that no temporary file is left beside the target.
class AtomicWriteTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_write_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  int FilesInDir() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

// Every line, the empty one too, is encoded and ended with CR LF. A second write replaces the
// whole content and leaves one file.
TEST_F(AtomicWriteTest, WritesLinesWithCrLfInWindows1252) {
  std::string path = (dir / "t.gms").string();
  WriteTextLines(path, {"Gr\xC3\xBCn", "", "\xE2\x82\xAC"});
  EXPECT_EQ(ReadFileBytes(path), "Gr\xFCn\r\n\r\n\x80\r\n");
  WriteTextLines(path, {"x"});
  EXPECT_EQ(ReadFileBytes(path), "x\r\n");
  EXPECT_EQ(FilesInDir(), 1);
}

// The second line cannot be encoded, and the error is raised before the old file is replaced. Its
// content and the file count stay unchanged.
TEST_F(AtomicWriteTest, RefusedTextLeavesTheOldFile) {
  std::string path = (dir / "t.gms").string();
  WriteTextLines(path, {"alt"});
  EXPECT_THROW(WriteTextLines(path, {"neu", "\xCE\xB1"}), FileError);
  EXPECT_EQ(ReadFileBytes(path), "alt\r\n");
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(AtomicWriteTest, FailureHalfWayKeepsTheOldFile) {
  std::string path = (dir / "t.gmd").string();
  WriteFileAtomically(path, "old contents\r\n");
  // The file-size limit makes the write fail after a few bytes.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteFileAtomically(path, std::string(4096, 'x'));
  } catch (const FileError& e) {
    message = e.what();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // The message must name the failed save and give the file size as the cause.
  EXPECT_NE(message.find("kann nicht gespeichert werden"), std::string::npos) << message;
  EXPECT_NE(message.find("zu gro\xC3\x9F"), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(path), "old contents\r\n");
  EXPECT_EQ(FilesInDir(), 1);
}

// A target in a folder that does not exist, and a target that is the folder itself, both fail with
// the save message. Neither leaves any file in the folder.
TEST_F(AtomicWriteTest, UnwritablePlacesGiveGermanMessages) {
  const std::string missingDir = (dir / "fehlt" / "t.gmd").string();
  const std::string isDir = dir.string();
  for (const std::string& path : {missingDir, isDir}) {
    try {
      WriteFileAtomically(path, "x");
      ADD_FAILURE() << path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find("kann nicht gespeichert werden"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(FilesInDir(), 0);
}

// The replacement keeps the old file's mode, owner read-write and group read, instead of a new
// file's default.
TEST_F(AtomicWriteTest, ReplacingKeepsThePermissions) {
  std::string path = (dir / "t.gmd").string();
  WriteFileAtomically(path, "a");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileAtomically(path, "b");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Writing through a symlink updates the file it points to and leaves the link in place, so the
// folder holds just the link and the real file.
TEST_F(AtomicWriteTest, SavingOverALinkUpdatesItsFile) {
  std::string real = (dir / "real.gmd").string(), link = (dir / "link.gmd").string();
  WriteFileAtomically(real, "a");
  fs::create_symlink(real, link);
  WriteFileAtomically(link, "b");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(real), "b");
  EXPECT_EQ(FilesInDir(), 2);
}

}  // namespace
}  // namespace geomira
