#pragma once
// Crash recovery. While the document holds changes that are not saved, a
// journal in the user's state directory keeps what is needed to build it
// again: the scene the action list starts from, then every change of the
// list (records added, undo and redo as cursor moves) and of the parameter
// values, written as they happen. Replaying a record gives some objects
// another form than the command that made them (texts "3/2" against "1,5",
// a colour read back from nine decimals, a trace line from the other
// intercept), so the journal also writes each object's exact state when it
// changes, and restoring puts it back after the replay. A save or a new scene removes it; after a
// crash or a kill the next start finds it and offers to restore it.
//
// Several running copies keep separate journals ("journal-PID-XXXXXX"); each
// holds a lock on its own file while it runs, so a journal whose lock is
// free belongs to a process that is gone, whatever became of its number.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/workspace.h"

namespace geomira {

inline constexpr const char* kRecoveryQuestion =
    "Geomira wurde nicht ordnungsgemäß beendet. Die ungespeicherten Änderungen können wiederhergestellt "
    "werden. Wiederherstellen? (Nein verwirft sie.)";

// $XDG_STATE_HOME/geomira, else ~/.local/state/geomira; empty (no journal)
// without either, rather than a folder that others share.
std::filesystem::path JournalDirectory();
// Journals beyond this size are neither read nor offered.
inline constexpr std::uintmax_t kMaxJournalBytes = 64u << 20;
// Empty when `directory` may hold journals: it exists or was made (for this
// user only), is a real folder, belongs to this user and no one else may
// write in it. Else the German reason.
std::string JournalDirectoryProblem(const std::filesystem::path& directory, bool create);

class Journal {
 public:
  explicit Journal(std::filesystem::path directory = JournalDirectory());
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Brings the journal in line with the workspace. Called after every
  // command (and by a timer in the window); cheap when nothing changed.
  // Writing errors never stop the work: what could not be written is kept
  // and written when it can be, and the user is told once (through the
  // workspace's front end) that the work is unprotected meanwhile.
  void Sync(const Workspace& ws);
  // A normal end: the journal goes when nothing unsaved is left. Returns
  // whether it was removed (or there was none).
  bool Close(const Workspace& ws);

  // The journal file while there is one.
  std::filesystem::path File() const { return active_ ? file_ : std::filesystem::path(); }

 private:
  void Restart(const Workspace& ws);
  void Append(const std::string& line);
  void Flush();
  bool Open();
  void Remove();
  // Says once, until the journal works again, that the work is unprotected.
  void Warn(const std::string& why);

  Frontend* frontend_ = nullptr;  // of the workspace at the last sync
  bool warned_ = false;

  std::filesystem::path directory_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool active_ = false;
  bool started_ = false;
  // What the journal has said so far, and the state it describes.
  std::vector<std::string> log_;
  std::string pending_;  // appended lines not yet written
  std::string scratch_;  // an object's state, while it is compared
  std::uint64_t generation_ = 0;
  std::uint64_t revision_ = 0;
  std::uint64_t recomputations_ = 0;  // of the parameter table, at the last sync
  std::vector<std::string> strings_;
  int cursor_ = 0;
  std::vector<std::pair<std::string, float>> vars_;
  std::string documentFile_;
  std::unordered_map<std::string, std::string> states_;  // last state written, by object name
  std::uint64_t changesSeen_ = 0;                        // the document's change clock at the last sync
  std::size_t restartSize_ = 0;                          // lines right after the last restart
};

// A journal left by a process that is gone.
struct LeftJournal {
  std::filesystem::path file;
  long pid = 0;
  std::string documentFile;  // the file the document came from, if any
  std::time_t time = 0;      // last change
  bool tooLarge = false;     // beyond kMaxJournalBytes: not read
};
std::vector<LeftJournal> FindLeftJournals(const std::filesystem::path& directory = JournalDirectory());

// Builds the journal's document in `ws`, which must be empty (a fresh
// workspace or one just cleared): the starting scene, then every change in
// order, with the undo history. The workspace counts as unsaved. A change
// that cannot be made again is skipped; the number of such is returned.
// FileError when the file is no journal, is not the user's own or is larger
// than kMaxJournalBytes. Read line by line.
int RestoreJournal(Workspace& ws, const std::filesystem::path& file);
void DiscardJournal(const std::filesystem::path& file);

// At start: when journals of gone processes exist, asks kRecoveryQuestion
// (Yes/No) for the newest (one too large is named, kept and not offered); Yes restores it into `ws`, No discards it. The
// journal is removed either way (the restored document has its own journal
// from then on). Returns whether a document was restored.
bool OfferRecovery(Workspace& ws, const std::filesystem::path& directory = JournalDirectory());

}  // namespace geomira
