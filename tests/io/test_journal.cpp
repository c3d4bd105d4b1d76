// The crash journal under hostile conditions: a full disk, a folder that
// cannot be written or is not the user's own, no home folder, planted and
// oversized journals.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history/execute.h"
#include "io/journal.h"
#include "io/scene_file.h"
#include "model/document.h"
#include "tests/history/history_fixture.h"

namespace geomira {
namespace {

using testing::PointRecord;
using testing::RecordingFrontend;

namespace fs = std::filesystem;

class JournalFiles : public testing::HistoryTest {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("geomira_journal_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The user makes a point; the journal follows, as after every command.
  void MakePoint(Journal& journal, int i) {
    ws.actions().Strings.resize(static_cast<std::size_t>(ws.actions().Cursor));
    ws.actions().Strings.push_back(PointRecord("P" + std::to_string(i), std::to_string(i), "0", "0"));
    RedoAction(ws);
    journal.Sync(ws);
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const auto& m : frontend.messages)
      if (m.kind == MessageKind::Warning) texts.push_back(m.text);
    return texts;
  }
  // Restores what a killed program left in `state` into a fresh workspace.
  std::vector<std::string> Restored(const fs::path& state, RecordingFrontend& fe) {
    Workspace again{&fe, {}};
    EXPECT_TRUE(OfferRecovery(again, state));
    std::vector<std::string> names;
    for (TObject* object : again.document().AllObjects()) names.push_back(object->Name);
    return names;
  }
};

// The file size limit stands for a full disk: writes beyond it fail.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit old_{};
  void (*signal_)(int);
};

TEST_F(JournalFiles, WhatAFullDiskHeldBackIsWrittenLaterAndTheUserIsToldOnce) {
  const fs::path state = dir / "state";
  std::vector<std::string> made;
  {
    Journal journal(state);
    MakePoint(journal, 0);
    ASSERT_FALSE(journal.File().empty());
    const auto size = fs::file_size(journal.File());
    {
      FileSizeLimit full(size + 150);
      for (int i = 1; i < 30; ++i) MakePoint(journal, i);
    }
    // Said once, not once per command.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("nicht geschützt"), std::string::npos) << Warnings()[0];
    // The disk has room again: the next command writes everything.
    for (int i = 30; i < 33; ++i) MakePoint(journal, i);
    for (TObject* object : ws.document().AllObjects()) made.push_back(object->Name);
    // A kill: the journal stays behind.
  }
  RecordingFrontend fe;
  EXPECT_EQ(Restored(state, fe), made);
  for (const auto& m : fe.messages) EXPECT_NE(m.kind, MessageKind::Warning) << m.text;
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(JournalFiles, AFolderThatCannotBeWrittenIsSaidOnce) {
  std::ofstream(dir / "datei") << "x";
  const fs::path cases[] = {dir / "datei" / "geomira", dir / "datei"};
  for (const fs::path& state : cases) {
    SCOPED_TRACE(state.string());
    frontend.messages.clear();
    Journal journal(state);
    for (int i = 0; i < 3; ++i) MakePoint(journal, i);
    EXPECT_TRUE(journal.File().empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Wiederherstellungsdatei"), std::string::npos);
    ClearScene(ws);
  }
}

class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(JournalFiles, WithoutAHomeThereIsNoJournalAndTheUserIsTold) {
  {
    Environment noState("XDG_STATE_HOME", nullptr);
    Environment noHome("HOME", nullptr);
    EXPECT_TRUE(JournalDirectory().empty());
    Environment relativeHome("HOME", "tmp");
    EXPECT_TRUE(JournalDirectory().empty());
  }
  {
    Environment state("XDG_STATE_HOME", "/var/lib/x");
    EXPECT_EQ(JournalDirectory(), fs::path("/var/lib/x/geomira"));
  }
  Journal journal{fs::path()};
  for (int i = 0; i < 3; ++i) MakePoint(journal, i);
  EXPECT_TRUE(journal.File().empty());
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("HOME"), std::string::npos);
  RecordingFrontend fe;
  Workspace other{&fe, {}};
  EXPECT_FALSE(OfferRecovery(other, fs::path()));
}

// A journal is offered only from a folder of the user's own and only when
// the user owns it; anything else may have been planted by another user.
TEST_F(JournalFiles, PlantedJournalsAreNeverOffered) {
  const fs::path state = dir / "state";
  {
    Journal journal(state);
    for (int i = 0; i < 2; ++i) MakePoint(journal, i);
    ASSERT_FALSE(journal.File().empty());
  }
  ASSERT_EQ(FindLeftJournals(state).size(), 1u);
  const fs::path file = FindLeftJournals(state)[0].file;
  EXPECT_EQ(fs::status(state).permissions() & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);

  // A folder others may write in.
  fs::permissions(state, fs::perms::all);
  EXPECT_TRUE(FindLeftJournals(state).empty());
  RecordingFrontend fe;
  Workspace other{&fe, {}};
  EXPECT_FALSE(OfferRecovery(other, state));
  EXPECT_TRUE(fe.messages.empty());
  EXPECT_TRUE(fs::exists(file));
  // A folder an older version made open to the user's group still offers
  // the user's own journals.
  fs::permissions(state, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                             fs::perms::others_exec);
  EXPECT_EQ(FindLeftJournals(state).size(), 1u);
  fs::permissions(state, fs::perms::owner_all);

  // A journal of another user (only root can make one here).
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file.c_str(), 4242, 4242), 0);
    EXPECT_TRUE(FindLeftJournals(state).empty());
    EXPECT_FALSE(OfferRecovery(other, state));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_THROW(RestoreJournal(other, file), FileError);
    EXPECT_TRUE(other.document().AllObjects().empty());
    // Nor a folder of another user.
    ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(state.c_str(), 4242, 4242), 0);
    EXPECT_TRUE(FindLeftJournals(state).empty());
    EXPECT_FALSE(JournalDirectoryProblem(state, true).empty());
  }
}

TEST_F(JournalFiles, AnOversizedJournalIsNamedKeptAndNotRead) {
  const fs::path state = dir / "state";
  ASSERT_TRUE(JournalDirectoryProblem(state, true).empty());
  const fs::path big = state / "journal-1-abcdef";
  std::ofstream(big) << "GEOMIRA-JOURNAL 1\nready\n";
  fs::resize_file(big, kMaxJournalBytes + 1);  // sparse: no disk needed
  const std::vector<LeftJournal> left = FindLeftJournals(state);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].tooLarge);
  RecordingFrontend fe;
  Workspace other{&fe, {}};
  EXPECT_FALSE(OfferRecovery(other, state));
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_NE(fe.messages[0].text.find("größer als 64 MB"), std::string::npos) << fe.messages[0].text;
  EXPECT_TRUE(fs::exists(big));
  EXPECT_THROW(RestoreJournal(other, big), FileError);
}

}  // namespace
}  // namespace geomira
