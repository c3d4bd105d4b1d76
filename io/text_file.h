#pragma once
// Text at the file boundary: inside the program every string is UTF-8; scene
// files and construction scripts are Windows-1252, one byte per character,
// with CR LF after every line.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace geomira {

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool FitsWindows1252(std::string_view utf8);
// UTF-8 -> Windows-1252 bytes. Throws FileError naming the first character
// that Windows-1252 cannot hold (or malformed UTF-8).
std::string ToWindows1252(std::string_view utf8);
// Windows-1252 bytes -> UTF-8. Every byte maps to a character (the five
// unassigned bytes to the control characters of the same number), so this
// never fails and ToWindows1252 gives the bytes back.
std::string FromWindows1252(std::string_view bytes);

// Lines of a decoded text. CR LF and LF end a line; with `loneCrBreaks` a
// lone CR ends one too. A final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text, bool loneCrBreaks);

// Script files may carry a byte-order mark (UTF-8, UTF-16 LE or BE); it is
// honoured and dropped, anything else is Windows-1252. Returns UTF-8.
std::string DecodeScriptBytes(std::string_view bytes);

// At most `maxChars` characters of a UTF-8 text, for messages: control
// characters become "?", a cut text ends in "…". Never splits a character.
std::string Excerpt(std::string_view utf8, std::size_t maxChars = 40);
// Excerpt in German quotation marks: „text“.
std::string QuotedExcerpt(std::string_view utf8, std::size_t maxChars = 40);

// How the bytes of a text file are decoded.
enum class TextEncoding { Windows1252, Utf8, Utf16LE, Utf16BE };

// Reads a text file one line at a time, so that a file is never held whole:
// CR LF, a lone CR and a lone LF each end a line. A byte-order mark at the
// start (UTF-8, UTF-16 LE or BE) selects the decoding and is dropped;
// anything else is Windows-1252. Lines are handed out as UTF-8. A line longer
// than kMaxLineBytes ends the reading with a FileError naming the line.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 1 << 20;
  // From a file; FileError when it cannot be opened.
  explicit LineReader(const std::string& fileName);
  // From bytes in memory (which must outlive the reader).
  explicit LineReader(std::string_view bytes);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line; false at the end of the file.
  bool Next(std::string& line);
  // The number of the line last returned, counted from 1.
  std::size_t LineNumber() const { return lineNumber_; }
  // Whether the line last returned ended with a line break (the program
  // writes one after every line; a missing one means the file was cut).
  bool LineEnded() const { return lineEnded_; }
  // Whether the line last returned holds control characters other than a
  // tab (NUL bytes of UTF-16 without a mark, binary data).
  bool LineHasControls() const { return hasControls_; }
  TextEncoding Encoding() const { return encoding_; }
  // The bytes of the whole input and those read so far (for progress).
  long long Size() const { return static_cast<long long>(size_); }
  long long Position() const { return static_cast<long long>(before_ + pos_); }

 private:
  int NextByte();
  bool NextUnit(char32_t& unit);
  void Fill();
  // A byte order mark at the start chooses the encoding and is skipped.
  void ReadByteOrderMark();

  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::string_view view_;
  std::size_t pos_ = 0;
  std::size_t before_ = 0;  // bytes of the buffers read before view_
  std::size_t size_ = 0;
  bool atEnd_ = false;
  int pendingUnit_ = -1;  // a unit read ahead after a CR
  TextEncoding encoding_ = TextEncoding::Windows1252;
  std::size_t lineNumber_ = 0;
  bool lineEnded_ = false;
  bool hasControls_ = false;
  std::string fileName_;
};

bool FileExists(const std::string& fileName);
// The German reason for an errno value, as file messages give it.
std::string SystemMessage(int error);
// The whole file as bytes; FileError when it cannot be read.
std::string ReadFileBytes(const std::string& fileName);
// Writes the bytes to a temporary file beside the target and renames it into
// place, so a failure half-way leaves the old file as it was. FileError on
// failure (the temporary file is removed). As careful editors do:
// - a symbolic link is followed to its file (a dangling link or a loop is
//   refused); the link stays a link;
// - a file the user may not write (no write permission) is not replaced;
// - directories, devices, pipes and sockets are refused;
// - a file with further hard links is written in place once the new content
//   is safe in the temporary file, so every link shows the new content; that
//   copy stays until the file is whole (InterruptedSaveCopy names it);
// - the temporary file has a short name (".gm" + 8 hex digits of the
//   target's name + 6 random characters), so any valid name can be saved;
//   temporary files that an interrupted save of the same file left behind
//   are removed (those another running save holds are left alone).
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);
// Writes all of `bytes` to the open file, going on after interrupted writes;
// false on any other error.
bool WriteAll(int fd, std::string_view bytes);
// Removes the temporary files that interrupted saves left in `directory`
// (of any file); those of a save still running are kept. Returns how many
// were removed.
int RemoveLeftoverTemporaryFiles(const std::string& directory);
// The start of the names of the temporary files that a save of `fileName`
// uses (".gm" + 8 hex digits of the file's name + "-").
std::string TemporaryNamePrefix(const std::string& fileName);
// Whether a file name is one of our temporary files.
bool IsTemporaryFileName(const std::string& name);
// A save that wrote `fileName` in place (a file with further hard links)
// and was stopped half-way leaves the file's new content whole in a copy
// beside it: the copy's path when the file differs from it (the file may be
// a mix of old and new), else empty. A copy equal to the file is removed.
std::string InterruptedSaveCopy(const std::string& fileName);
// Each line + CR LF, encoded in Windows-1252, written atomically. Refuses
// (FileError, nothing written) a text that Windows-1252 cannot hold.
void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines);

}  // namespace geomira
