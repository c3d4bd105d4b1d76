#include "io/journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"
#include "construct/recompute.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/text_file.h"
#include "model/document.h"
#include "model/kinds.h"
#include "model/realise.h"

namespace geomira {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMagic = "GEOMIRA-JOURNAL 1";
constexpr const char* kPrefix = "journal-";
constexpr std::size_t kCompactAfter = 200000;  // lines

// One journal line holds one text: backslash, CR and LF are escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  // Runs without a character to escape are appended whole.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* escaped = c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : nullptr;
    if (!escaped) continue;
    out.append(text, start, i - start);
    out += escaped;
    start = i + 1;
  }
  out.append(text, start);
}

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char n = text[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Exact and independent of the locale.
void AppendFloat(std::string& out, float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc())
    out += "nan";
  else
    out.append(buffer, end);
}

std::string FloatText(float value) {
  std::string out;
  AppendFloat(out, value);
  return out;
}

bool ReadFloat(std::string_view text, float& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ReadInt(std::string_view text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool SameValue(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- exact object states ----

// An object's state as one journal line body, tab-separated pieces: its
// name, kind word, colour, every definition text, and for a line its base
// point and direction (the trace lines' form). Restoring sets these back.
// Written into a buffer the caller keeps: a sync compares every object's
// state with the last one written, and most of them are unchanged.
void WriteObjectState(const TObject& object, std::string& state) {
  const KindTraits& traits = Traits(object.Type());
  state.clear();
  AppendEscaped(state, object.Name);
  state += '\t';
  state += traits.kindWord;
  const Vector4 colour = object.Colour();
  for (float c : {colour.x, colour.y, colour.z, colour.w}) {
    state += '\t';
    AppendFloat(state, c);
  }
  for (const TextField& field : traits.fields) {
    const std::string* texts = field.first(const_cast<TObject&>(object));
    for (int i = 0; i < field.count; ++i) {
      state += '\t';
      AppendEscaped(state, texts[i]);
    }
  }
  if (const TGerade* line = AsLine(&object))
    for (Vector3 v : {line->BasePoint, line->DirVector})
      for (int i = 0; i < 3; ++i) {
        state += '\t';
        AppendFloat(state, v[i]);
      }
}

std::vector<std::string> StatePieces(std::string_view body) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = body.find('\t', start);
    pieces.push_back(Unescape(body.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return pieces;
}

// Puts a state back on the object of its name; a state that does not fit
// the object (another kind, a damaged line) is left out.
void ApplyState(Workspace& ws, const std::vector<std::string>& pieces) {
  if (pieces.size() < 6) return;
  TObject* object = FindObject(pieces[0], ws.document());
  if (!object) return;
  const KindTraits& traits = Traits(object->Type());
  if (pieces[1] != traits.kindWord) return;
  std::size_t texts = 0;
  for (const TextField& field : traits.fields) texts += static_cast<std::size_t>(field.count);
  const std::size_t values = AsLine(object) ? 6 : 0;
  if (pieces.size() != 6 + texts + values) return;
  float numbers[10];
  for (std::size_t i = 0; i < 4; ++i)
    if (!ReadFloat(pieces[2 + i], numbers[i])) return;
  for (std::size_t i = 0; i < values; ++i)
    if (!ReadFloat(pieces[6 + texts + i], numbers[4 + i])) return;

  object->SetColour({numbers[0], numbers[1], numbers[2], numbers[3]});
  ws.document().Changed(*object, Change::Paint);
  std::size_t at = 6;
  for (const TextField& field : traits.fields) {
    std::string* first = field.first(*object);
    for (int i = 0; i < field.count; ++i) first[i] = pieces[at++];
  }
  if (TGerade* line = AsLine(object)) {
    const Vector3 base{numbers[4], numbers[5], numbers[6]}, direction{numbers[7], numbers[8], numbers[9]};
    if (!SameValue(base.x, line->BasePoint.x) || !SameValue(base.y, line->BasePoint.y) ||
        !SameValue(base.z, line->BasePoint.z) || !SameValue(direction.x, line->DirVector.x) ||
        !SameValue(direction.y, line->DirVector.y) || !SameValue(direction.z, line->DirVector.z))
      SetGerade(ws, *line, base, direction);
  }
}

// Calls `use(line)` for each complete line of a journal (a line cut off by a
// kill is dropped), streamed; `use` returns false to stop. FileError when the
// file cannot be read, is not the user's own or is too large.
template <class Use>
void ForEachJournalLine(const fs::path& file, Use use) {
  const std::string name = QuotedExcerpt(file.string(), 120);
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileError("Das Journal " + name + " kann nicht gelesen werden.");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    throw FileError("Das Journal " + name + " gehört nicht Ihnen und wird nicht gelesen.");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxJournalBytes) {
    ::close(fd);
    throw FileError("Das Journal " + name + " ist größer als " + std::to_string(kMaxJournalBytes >> 20) +
                    " MB und wird nicht gelesen.");
  }
  std::string buffer(1 << 16, '\0'), line;
  std::uintmax_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw FileError("Das Journal " + name + " kann nicht gelesen werden.");
    }
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    if (total > kMaxJournalBytes) {  // it grew while it was read
      ::close(fd);
      throw FileError("Das Journal " + name + " ist größer als " + std::to_string(kMaxJournalBytes >> 20) +
                      " MB und wird nicht gelesen.");
    }
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
    for (;;) {
      const std::size_t end = chunk.find('\n');
      if (end == std::string_view::npos) {
        line.append(chunk);
        break;
      }
      line.append(chunk.substr(0, end));
      chunk.remove_prefix(end + 1);
      if (!use(line)) {
        ::close(fd);
        return;
      }
      line.clear();
    }
  }
  ::close(fd);
}

std::string_view Tail(const std::string& line) {
  std::size_t space = line.find(' ');
  return space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
}

}  // namespace

fs::path JournalDirectory() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') return fs::path(state) / "geomira";
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return {};
  return fs::path(home) / ".local" / "state" / "geomira";
}

std::string JournalDirectoryProblem(const fs::path& directory, bool create) {
  if (directory.empty())
    return "Es ist kein Benutzerverzeichnis bekannt (HOME ist nicht gesetzt), also kein Ort nur für Ihre Dateien.";
  if (create) {
    std::error_code ec;
    if (directory.has_parent_path()) fs::create_directories(directory.parent_path(), ec);
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
      return "Der Ordner " + QuotedExcerpt(directory.string(), 120) + " kann nicht angelegt werden: " +
             SystemMessage(errno);
  }
  struct stat st {};
  if (::lstat(directory.c_str(), &st) != 0) return "Der Ordner " + QuotedExcerpt(directory.string(), 120) + " fehlt.";
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
    return "Der Ordner " + QuotedExcerpt(directory.string(), 120) + " gehört nicht Ihnen.";
  // Our own folder: others must not be able to plant or remove journals. A
  // folder of an older version may be open to the user's group (umask 002):
  // its journals are still offered (each must be the user's own), and the
  // folder is closed when the next journal is made.
  const mode_t open = create ? 022 : 002;
  if ((st.st_mode & open) != 0 && (!create || ::chmod(directory.c_str(), st.st_mode & 0755) != 0))
    return "In den Ordner " + QuotedExcerpt(directory.string(), 120) + " dürfen auch andere schreiben.";
  if (create && ::access(directory.c_str(), W_OK | X_OK) != 0)
    return "In den Ordner " + QuotedExcerpt(directory.string(), 120) + " kann nicht geschrieben werden: " +
           SystemMessage(errno);
  return "";
}

Journal::Journal(fs::path directory) : directory_(std::move(directory)) {}

Journal::~Journal() {
  if (fd_ >= 0) ::close(fd_);
}

void Journal::Restart(const Workspace& ws) {
  const DocumentStart& start = ws.actions().Start;
  log_.clear();
  log_.push_back(kMagic);
  log_.push_back("pid " + std::to_string(::getpid()));
  for (const std::string& line : start.scene) log_.push_back("S " + Escape(line));
  const int count = std::min(start.count, ws.actions().Count());
  strings_.assign(ws.actions().Strings.begin(), ws.actions().Strings.begin() + count);
  for (const std::string& entry : strings_) log_.push_back("B " + Escape(entry));
  cursor_ = std::clamp(start.cursor, 0, count);
  log_.push_back("b " + std::to_string(cursor_));
  log_.push_back("ready");
  vars_.clear();
  documentFile_.clear();
  states_.clear();
  generation_ = start.generation;
  started_ = true;
  pending_.clear();
  if (active_) {
    // The file starts over with the new document; Flush writes it.
    if (::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0) {
      for (const std::string& line : log_) pending_ += line + "\n";
    } else {
      Remove();  // Open starts a fresh one
    }
  }
  restartSize_ = log_.size();
}

// Lines go to the file in one write per sync (Flush): a slider step can
// change hundreds of object states.
void Journal::Append(const std::string& line) {
  log_.push_back(line);
  if (active_) pending_ += line + "\n";
}

// What cannot be written now (a full disk) stays pending and goes out at the
// next sync, right after the bytes that did: the file is always a prefix of
// the log, and a line cut off is dropped when it is read.
void Journal::Flush() {
  if (!active_) {
    pending_.clear();
    return;
  }
  std::size_t written = 0;
  while (written < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + written, pending_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      pending_.erase(0, written);
      Warn(SystemMessage(error));
      return;
    }
    written += static_cast<std::size_t>(n);
  }
  pending_.clear();
  warned_ = false;
}

bool Journal::Open() {
  if (std::string problem = JournalDirectoryProblem(directory_, true); !problem.empty()) {
    Warn(problem);
    return false;
  }
  std::string pattern = (directory_ / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    Warn(SystemMessage(errno));
    return false;
  }
  // Held while this program runs: the mark of a journal that is in use.
  ::flock(fd, LOCK_EX);
  fd_ = fd;
  file_ = name.data();
  active_ = true;
  pending_.clear();
  for (const std::string& line : log_) pending_ += line + "\n";
  Flush();
  return true;
}

void Journal::Warn(const std::string& why) {
  if (warned_) return;
  warned_ = true;
  if (frontend_)
    frontend_->ShowMessage(MessageKind::Warning, "Geomira",
                           "Die Wiederherstellungsdatei kann nicht geschrieben werden. " + why +
                               " Ungespeicherte Änderungen sind bei einem Absturz nicht geschützt, bis sie wieder "
                               "geschrieben werden kann; bitte speichern Sie Ihre Arbeit.");
}

void Journal::Remove() {
  pending_.clear();
  if (!active_) return;
  ::unlink(file_.c_str());
  ::close(fd_);
  fd_ = -1;
  active_ = false;
  file_.clear();
}

void Journal::Sync(const Workspace& ws) {
  frontend_ = ws.frontend();
  const TActionsList& list = ws.actions();
  const bool modified = ws.Modified();
  // Without a folder of the user's own there is no journal at all.
  if (directory_.empty()) {
    if (modified && !warned_ && frontend_) {
      warned_ = true;
      frontend_->ShowMessage(MessageKind::Warning, "Geomira",
                             "Geomira führt kein Journal für die Wiederherstellung nach einem Absturz: " +
                                 JournalDirectoryProblem(directory_, false) +
                                 " Ungespeicherte Änderungen sind nicht geschützt; bitte speichern Sie Ihre Arbeit.");
    }
    return;
  }
  // States written at every change make a long session's journal grow; it
  // starts over now and then, with only what is needed now.
  const bool overgrown = log_.size() > restartSize_ + kCompactAfter;
  const bool wroteAll = !started_ || list.Start.generation != generation_ || overgrown;
  if (wroteAll) {
    Restart(ws);
  } else if (ws.Revision() == revision_ && ws.documentFile() == documentFile_ && modified == active_ &&
             ws.vars().Recomputations == recomputations_) {
    // Nothing new; what a full disk held back is tried again.
    if (!pending_.empty()) Flush();
    return;
  }
  revision_ = ws.Revision();
  // A recomputation for a value that stayed the same still moved objects
  // (planes centred, trace lines in their recomputed form): restoring must
  // run it too.
  const bool recomputedUnchanged = ws.vars().Recomputations != recomputations_;
  recomputations_ = ws.vars().Recomputations;

  // The list: entries that still agree stay; where an applied entry
  // changed, the journal undoes down to it first.
  const std::vector<std::string>& now = list.Strings;
  std::size_t same = 0;
  while (same < strings_.size() && same < now.size() && strings_[same] == now[same]) ++same;
  if (static_cast<int>(same) < cursor_) {
    cursor_ = static_cast<int>(same);
    Append("C " + std::to_string(cursor_));
  }
  if (same < strings_.size()) {
    strings_.resize(same);
    Append("T " + std::to_string(same));
  }
  for (std::size_t i = same; i < now.size(); ++i) {
    strings_.push_back(now[i]);
    Append("A " + Escape(now[i]));
  }
  if (list.Cursor != cursor_) {
    cursor_ = list.Cursor;
    Append("C " + std::to_string(cursor_));
  }
  // Parameter values, after the records that may have made the parameters.
  for (const TVariable& v : ws.vars()) {
    auto it = std::find_if(vars_.begin(), vars_.end(), [&](const auto& known) { return known.first == v.Name; });
    if (it != vars_.end() && SameValue(it->second, v.Value) &&
        !(recomputedUnchanged && v.Name == ws.vars().LastRecomputed))
      continue;
    if (it == vars_.end())
      vars_.emplace_back(v.Name, v.Value);
    else
      it->second = v.Value;
    Append("P " + FloatText(v.Value) + " " + Escape(v.Name));
  }
  if (ws.documentFile() != documentFile_) {
    documentFile_ = ws.documentFile();
    Append("F " + Escape(documentFile_));
  }
  // The exact states, after everything that made them: of every object
  // after a restart, else of those changed since the last sync. Names that
  // two objects carry (from a hand-made file) are left out: a state must
  // find its object.
  const TDocument& document = ws.document();
  const std::vector<TObject*> objects =
      wroteAll ? document.AllObjects() : document.ChangedSince(changesSeen_);
  changesSeen_ = document.ChangeClock();
  for (const TObject* object : objects) {
    if (object->Name.empty() || !document.Bears(*object)) continue;
    WriteObjectState(*object, scratch_);
    std::string& known = states_[object->Name];
    if (known == scratch_) continue;
    known = scratch_;
    Append("V " + known);
  }

  if (modified && !active_)
    Open();
  else if (!modified && active_)
    Remove();
  else
    Flush();
}

bool Journal::Close(const Workspace& ws) {
  (void)ws;
  Remove();
  return true;
}

std::vector<LeftJournal> FindLeftJournals(const fs::path& directory) {
  std::vector<LeftJournal> found;
  // Journals are taken only from a folder of the user's own: anything in a
  // folder others may write could have been planted.
  if (!JournalDirectoryProblem(directory, false).empty()) return found;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kPrefix, 0) != 0) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // Another user's file is never offered, nor touched; a lock that cannot
    // be had marks the journal of a running program.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    LeftJournal left;
    left.file = it->path();
    left.time = st.st_mtime;
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxJournalBytes) {
      left.tooLarge = true;
      found.push_back(left);
      ::close(fd);
      continue;
    }
    bool magic = false, ready = false, first = true;
    try {
      ForEachJournalLine(it->path(), [&](const std::string& line) {
        if (first) {
          first = false;
          magic = line == kMagic;
          return magic;
        }
        if (line == "ready") ready = true;
        if (line.rfind("pid ", 0) == 0) left.pid = std::strtol(line.c_str() + 4, nullptr, 10);
        if (line.rfind("F ", 0) == 0) left.documentFile = Unescape(Tail(line));
        return true;
      });
    } catch (const GeomiraError&) {
      ready = false;
    }
    if (!magic || !ready) {
      // Made by a program killed before it had written the first change:
      // nothing to offer, nothing to keep.
      ::unlink(it->path().c_str());
      ::close(fd);
      continue;
    }
    ::close(fd);
    found.push_back(left);
  }
  std::sort(found.begin(), found.end(), [](const LeftJournal& a, const LeftJournal& b) { return a.time > b.time; });
  return found;
}

int RestoreJournal(Workspace& ws, const fs::path& file) {
  SceneBatch drawing(ws.sync());
  // The start (up to "ready") is read first: nothing changes before the
  // file has shown itself a journal.
  int failures = 0;
  std::string scene;
  std::vector<std::string> base;
  int baseCursor = 0;
  bool magic = false, ready = false, first = true;
  ForEachJournalLine(file, [&](const std::string& line) {
    if (first) {
      first = false;
      magic = line == kMagic;
      return magic;
    }
    if (line == "ready") {
      ready = true;
      return false;
    }
    if (line.rfind("S ", 0) == 0)
      scene += Unescape(Tail(line)) + "\r\n";
    else if (line.rfind("B ", 0) == 0)
      base.push_back(Unescape(Tail(line)));
    else if (line.rfind("b ", 0) == 0)
      ReadInt(Tail(line), baseCursor);
    return true;
  });
  if (!magic || !ready)
    throw FileError("Die Datei " + QuotedExcerpt(file.string(), 120) + " ist kein vollständiges Journal.");
  if (!scene.empty()) {
    try {
      LoadSceneFromBytes(ws, ToWindows1252(scene));
    } catch (const GeomiraError&) {
      ++failures;
    }
  }
  TActionsList& list = ws.actions();
  list.Strings = base;
  list.Cursor = std::clamp(baseCursor, 0, list.Count());
  list.Start.count = list.Count();
  list.Start.cursor = list.Cursor;

  auto moveTo = [&](int target) {
    target = std::clamp(target, 0, list.Count());
    while (list.Cursor != target) {
      const int before = list.Cursor;
      try {
        if (list.Cursor > target)
          UndoAction(ws);
        else
          RedoAction(ws);
      } catch (const GeomiraError&) {
        ++failures;
        break;
      }
      if (list.Cursor == before) break;
    }
  };
  std::unordered_map<std::string, std::vector<std::string>> states;  // the last of each name
  bool changes = false;
  ForEachJournalLine(file, [&](const std::string& line) {
    if (!changes) {
      changes = line == "ready";
      return true;
    }
    if (line.size() < 2) return true;
    const std::string_view tail = Tail(line);
    int n = 0;
    switch (line[0]) {
      case 'T':
        if (ReadInt(tail, n) && n >= list.Cursor && n < list.Count()) list.Strings.resize(static_cast<std::size_t>(n));
        break;
      case 'A': list.Strings.push_back(Unescape(tail)); break;
      case 'C':
        if (ReadInt(tail, n)) moveTo(n);
        break;
      case 'P': {
        std::size_t space = tail.find(' ');
        float value = 0;
        if (space == std::string_view::npos || !ReadFloat(tail.substr(0, space), value)) break;
        const std::string name = Unescape(tail.substr(space + 1));
        SetVariable(name, ws.vars(), value);
        try {
          ParameterChanged(ws, name);
        } catch (const GeomiraError&) {
          ++failures;
        }
        break;
      }
      case 'F': ws.SetDocumentFile(Unescape(tail)); break;
      case 'V': {
        std::vector<std::string> pieces = StatePieces(tail);
        if (!pieces.empty()) states[pieces[0]] = std::move(pieces);
        break;
      }
      default: break;
    }
    return true;
  });
  // Each object as it last was: after the replay, which may have given it
  // another form.
  for (const auto& [name, pieces] : states) ApplyState(ws, pieces);
  ws.sync().Flush();
  if (ws.frontend()) ws.frontend()->SceneChanged();
  return failures;
}

void DiscardJournal(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

bool OfferRecovery(Workspace& ws, const fs::path& directory) {
  for (const LeftJournal& left : FindLeftJournals(directory)) {
    if (left.tooLarge) {
      // Reading it would keep the program from answering; it stays for the
      // user to look at.
      ws.Message(MessageKind::Warning, "Geomira",
                 "Das Journal " + QuotedExcerpt(left.file.string(), 120) + " ist größer als " +
                     std::to_string(kMaxJournalBytes >> 20) +
                     " MB und wird nicht wiederhergestellt. Die Datei bleibt erhalten.");
      continue;
    }
    std::string question = kRecoveryQuestion;
    if (!left.documentFile.empty()) question += " (Datei: " + left.documentFile + ")";
    const Answer answer = ws.frontend() ? ws.frontend()->Ask("Geomira", question, false) : Answer::Yes;
    if (answer != Answer::Yes) {
      DiscardJournal(left.file);
      continue;
    }
    int failures = 0;
    try {
      // A file named on the command line may have been loaded: the
      // journal's document replaces it.
      ClearScene(ws);
      failures = RestoreJournal(ws, left.file);
    } catch (const GeomiraError& e) {
      ws.Message(MessageKind::Error, "Geomira", e.what());
      continue;
    }
    DiscardJournal(left.file);
    if (failures > 0)
      ws.Message(MessageKind::Warning, "Geomira",
                 std::to_string(failures) + " Änderung(en) konnten nicht wiederhergestellt werden.");
    return true;
  }
  return false;
}

}  // namespace geomira
