#include "io/text_file.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"

namespace geomira {
namespace {

namespace fs = std::filesystem;

// Unicode code points of the bytes 0x80..0x9F; the five unassigned bytes map
// to the control characters of the same number.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighTable[byte - 0x80];
  return byte;
}

// -1 when the code point has no Windows-1252 byte.
int CodePointToByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighTable[i] == c) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 character at `pos` and advances; kInvalid for a
// malformed sequence (one byte is then consumed).
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) {
    ++pos;
    return kInvalid;
  }
  char32_t c = b0 & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char b = byte(pos + static_cast<std::size_t>(i));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += static_cast<std::size_t>(length);
  return c;
}

std::string Hex(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t i) -> char32_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t i = 0;
  while (i + 1 < bytes.size()) {
    char32_t c = unit(i);
    i += 2;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < bytes.size()) {
      char32_t low = unit(i);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf8Checked(std::string_view bytes) {
  std::string out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t c = NextCodePoint(bytes, pos);
    AppendUtf8(out, c == kInvalid ? 0xFFFD : c);
  }
  return out;
}

}  // namespace

std::string SystemMessage(int error) {
  switch (error) {
    case ENOSPC: return "Der Datenträger ist voll.";
    case EDQUOT: return "Das Speicherkontingent ist erschöpft.";
    case EACCES:
    case EPERM: return "Der Zugriff wurde verweigert.";
    case EROFS: return "Der Datenträger ist schreibgeschützt.";
    case ENOENT:
    case ENOTDIR: return "Das Verzeichnis existiert nicht.";
    case EISDIR: return "Es ist ein Verzeichnis.";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang.";
    case EFBIG: return "Die Datei wird zu groß.";
    case EIO: return "Ein Ein-/Ausgabefehler ist aufgetreten.";
    default: return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ").";
  }
}


bool FitsWindows1252(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = NextCodePoint(utf8, pos);
    if (c == kInvalid || CodePointToByte(c) < 0) return false;
  }
  return true;
}

std::string ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t start = pos;
    char32_t c = NextCodePoint(utf8, pos);
    if (c == kInvalid)
      throw FileError("Der Text enthält ungültige Zeichen (Byte " + std::to_string(start + 1) +
                      ") und kann nicht gespeichert werden.");
    int byte = CodePointToByte(c);
    if (byte < 0)
      throw FileError("Das Zeichen \xE2\x80\x9E" + std::string(utf8.substr(start, pos - start)) + "\xE2\x80\x9C (" +
                      Hex(c) +
                      ") kann in der Datei nicht gespeichert werden. Bitte ändern Sie den Namen oder "
                      "Ausdruck, der es enthält.");
    out += static_cast<char>(byte);
  }
  return out;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(ch)));
  return out;
}

std::vector<std::string> SplitLines(std::string_view text, bool loneCrBreaks) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters since the last break
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      ++i;
    } else if (c == '\r' && loneCrBreaks) {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

std::string DecodeScriptBytes(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8Checked(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16ToUtf8(bytes.substr(2), true);
  return FromWindows1252(bytes);
}

std::string Excerpt(std::string_view utf8, std::size_t maxChars) {
  std::string out;
  std::size_t pos = 0, count = 0;
  while (pos < utf8.size()) {
    if (count == maxChars) {
      out += "\xE2\x80\xA6";
      break;
    }
    std::size_t start = pos;
    char32_t c = NextCodePoint(utf8, pos);
    if (c == kInvalid || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
      out += '?';
    else
      out.append(utf8.substr(start, pos - start));
    ++count;
  }
  return out;
}

std::string QuotedExcerpt(std::string_view utf8, std::size_t maxChars) {
  return "\xE2\x80\x9E" + Excerpt(utf8, maxChars) + "\xE2\x80\x9C";
}

LineReader::LineReader(const std::string& fileName) : fileName_(fileName) {
  file_ = std::fopen(fileName.c_str(), "rb");
  if (!file_) throw FileError("Die Datei " + QuotedExcerpt(fileName, 120) + " kann nicht gelesen werden.");
  if (std::fseek(file_, 0, SEEK_END) == 0) {
    const long end = std::ftell(file_);
    if (end > 0) size_ = static_cast<std::size_t>(end);
  }
  std::rewind(file_);
  buffer_.resize(1 << 16);
  Fill();
  pos_ = 0;
  ReadByteOrderMark();
}

LineReader::LineReader(std::string_view bytes) : view_(bytes), size_(bytes.size()) { ReadByteOrderMark(); }

void LineReader::ReadByteOrderMark() {
  if (view_.substr(0, 3) == "\xEF\xBB\xBF") {
    encoding_ = TextEncoding::Utf8;
    pos_ = 3;
  } else if (view_.substr(0, 2) == "\xFF\xFE") {
    encoding_ = TextEncoding::Utf16LE;
    pos_ = 2;
  } else if (view_.substr(0, 2) == "\xFE\xFF") {
    encoding_ = TextEncoding::Utf16BE;
    pos_ = 2;
  }
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

void LineReader::Fill() {
  before_ += view_.size();
  std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (n == 0 && std::ferror(file_))
    throw FileError("Die Datei " + QuotedExcerpt(fileName_, 120) + " kann nicht gelesen werden.");
  view_ = std::string_view(buffer_.data(), n);
  pos_ = 0;
}

int LineReader::NextByte() {
  if (pos_ >= view_.size()) {
    if (!file_ || atEnd_) {
      atEnd_ = true;
      return -1;
    }
    Fill();
    if (view_.empty()) {
      atEnd_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(view_[pos_++]);
}

bool LineReader::NextUnit(char32_t& unit) {
  if (pendingUnit_ >= 0) {
    unit = static_cast<char32_t>(pendingUnit_);
    pendingUnit_ = -1;
    return true;
  }
  int a = NextByte();
  if (a < 0) return false;
  if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE) {
    int b = NextByte();
    if (b < 0) b = 0;  // an odd last byte
    unit = encoding_ == TextEncoding::Utf16LE ? static_cast<char32_t>(b << 8 | a) : static_cast<char32_t>(a << 8 | b);
  } else {
    unit = static_cast<char32_t>(a);
  }
  return true;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  hasControls_ = false;
  lineEnded_ = false;
  char32_t u;
  if (!NextUnit(u)) return false;
  ++lineNumber_;
  const bool wide = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE;
  std::u32string units;
  std::string raw;
  std::size_t length = 0;
  for (;;) {
    if (u == '\n') {
      lineEnded_ = true;
      break;
    }
    if (u == '\r') {
      lineEnded_ = true;
      char32_t next;
      if (NextUnit(next) && next != '\n') pendingUnit_ = static_cast<int>(next);
      break;
    }
    if (++length > kMaxLineBytes)
      throw FileError("Zeile " + std::to_string(lineNumber_) + " ist länger als " + std::to_string(kMaxLineBytes) +
                      " Zeichen; das ist keine Datei dieses Programms.");
    if (u < 0x20 && u != '\t') hasControls_ = true;
    if (wide)
      units += u;
    else
      raw += static_cast<char>(u);
    if (!NextUnit(u)) break;
  }
  if (!wide) {
    line = encoding_ == TextEncoding::Utf8 ? Utf8Checked(raw) : FromWindows1252(raw);
    return true;
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    AppendUtf8(line, c);
  }
  return true;
}

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}

std::string ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw FileError("Die Datei \xE2\x80\x9E" + fileName + "\xE2\x80\x9C kann nicht gelesen werden.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("Die Datei \xE2\x80\x9E" + fileName + "\xE2\x80\x9C kann nicht gelesen werden.");
  return bytes;
}

namespace {

constexpr std::size_t kTemporaryNameLength = 18;  // ".gm" + 8 hex + "-" + 6
// The temporary file of a save that writes in place (a file with further
// hard links) is marked with "=" instead of "-": once its content is
// complete it is the only whole copy of the new content until the file
// itself is written, so it is never cleared away as an abandoned save.
constexpr char kPlainMark = '-';
constexpr char kInPlaceMark = '=';

std::uint32_t NameHash(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

std::string TemporaryPrefix(const std::string& targetName, char mark = kPlainMark) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(NameHash(targetName)));
  return std::string(".gm") + hex + mark;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasTemporaryShape(const std::string& name, char mark) {
  if (name.size() != kTemporaryNameLength || name.compare(0, 3, ".gm") != 0 || name[11] != mark) return false;
  for (std::size_t i = 3; i < 11; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Calls `use(path, fd)` for every file in `directory` of the given mark
// whose name starts with `prefix` (all of that mark when empty) and that no
// running save holds locked; the lock is held during the call.
template <class Use>
void ForEachAbandoned(const std::string& directory, const std::string& prefix, char mark, Use use) {
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!HasTemporaryShape(name, mark) || (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0)) continue;
    const std::string path = it->path().string();
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) use(path, fd);
    ::close(fd);
  }
}

// Removes the temporary files in `directory` whose names start with
// `prefix` (all of ours when empty) and that no running save holds locked.
int RemoveTemporaryFiles(const std::string& directory, const std::string& prefix) {
  int removed = 0;
  ForEachAbandoned(directory, prefix, kPlainMark, [&](const std::string& path, int) {
    if (::unlink(path.c_str()) == 0) ++removed;
  });
  return removed;
}

// Whether two open files hold the same bytes.
bool SameContent(int a, int b) {
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
  std::vector<char> ba(1 << 16), bb(1 << 16);
  for (off_t at = 0; at < sa.st_size;) {
    const ssize_t na = ::pread(a, ba.data(), ba.size(), at);
    if (na <= 0) return false;
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(na)) {
      const ssize_t nb = ::pread(b, bb.data() + got, static_cast<std::size_t>(na) - got, at + static_cast<off_t>(got));
      if (nb <= 0) return false;
      got += static_cast<std::size_t>(nb);
    }
    if (std::memcmp(ba.data(), bb.data(), got) != 0) return false;
    at += na;
  }
  return true;
}

// The file a name stands for once its links are followed (the name itself
// when it cannot be resolved).
std::string ResolvedFile(const std::string& fileName) {
  std::error_code ec;
  fs::path resolved = fs::canonical(fileName, ec);
  return ec ? fileName : resolved.string();
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::string TemporaryNamePrefix(const std::string& fileName) { return TemporaryPrefix(BaseNameOf(fileName)); }

bool IsTemporaryFileName(const std::string& name) { return HasTemporaryShape(name, kPlainMark); }

int RemoveLeftoverTemporaryFiles(const std::string& directory) { return RemoveTemporaryFiles(directory, ""); }

std::string InterruptedSaveCopy(const std::string& fileName) {
  const std::string target = ResolvedFile(fileName);
  const std::string prefix = TemporaryPrefix(BaseNameOf(target), kInPlaceMark);
  std::string kept;
  int file = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ForEachAbandoned(DirectoryOf(target), prefix, kInPlaceMark, [&](const std::string& path, int fd) {
    // The file was written whole before the save was stopped: the copy has
    // done its work.
    if (file >= 0 && SameContent(file, fd)) {
      ::unlink(path.c_str());
      return;
    }
    if (kept.empty()) kept = path;
  });
  if (file >= 0) ::close(file);
  return kept;
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes) {
  auto fail = [&](const std::string& why) {
    throw FileError("Die Datei " + QuotedExcerpt(fileName, 120) + " kann nicht gespeichert werden: " + why);
  };
  if (fileName.empty()) fail("Es ist kein Dateiname angegeben.");

  // Follow links to the file they name; the link itself stays.
  std::string target = fileName;
  struct stat old {};
  bool exists = false;
  for (int hops = 0;; ++hops) {
    if (::lstat(target.c_str(), &old) != 0) {
      if (errno != ENOENT) fail(SystemMessage(errno));
      if (hops > 0) fail("Die Verknüpfung zeigt auf " + QuotedExcerpt(target, 120) + ", das es nicht gibt.");
      break;
    }
    if (S_ISLNK(old.st_mode)) {
      if (hops >= 40) fail("Die Verknüpfung führt im Kreis.");
      std::vector<char> link(static_cast<std::size_t>(old.st_size > 0 ? old.st_size : 255) + 1);
      ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
      if (n < 0) fail(SystemMessage(errno));
      std::string to(link.data(), static_cast<std::size_t>(n));
      target = (to.empty() || to[0] == '/') ? to : DirectoryOf(target) + "/" + to;
      continue;
    }
    if (S_ISDIR(old.st_mode)) fail("Es ist ein Verzeichnis.");
    if (!S_ISREG(old.st_mode)) fail("Es ist keine gewöhnliche Datei (Gerät, Pipe oder Socket).");
    exists = true;
    break;
  }
  if (exists && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
    fail("Die Datei ist schreibgeschützt.");

  const std::string directory = DirectoryOf(target);
  const std::string prefix = TemporaryPrefix(BaseNameOf(target));
  RemoveTemporaryFiles(directory, prefix);
  // Further hard links: renaming would leave them on the old content, so
  // the file is written in place once the new content is safe beside it.
  const bool inPlace = exists && old.st_nlink > 1;

  // The temporary file sits beside the target so that the rename stays on
  // one file system and replaces the old file in one step. It is locked
  // while it is written, so that a clean-up by another save leaves it alone.
  // That clean-up may have taken the new file between its creation and the
  // lock; the name then no longer leads to it, and another is made.
  int fd = -1;
  std::string tempName;
  for (int attempt = 0;; ++attempt) {
    std::string pattern = directory + "/" + TemporaryPrefix(BaseNameOf(target), inPlace ? kInPlaceMark : kPlainMark) +
                          "XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) fail(SystemMessage(errno));
    tempName = temp.data();
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat mine {}, named {};
    if (::fstat(fd, &mine) == 0 && ::lstat(tempName.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
        mine.st_ino == named.st_ino)
      break;
    ::close(fd);
    if (attempt >= 100) fail("Andere Programme räumen den Ordner fortwährend auf; bitte versuchen Sie es erneut.");
  }

  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(tempName.c_str());
    fail(SystemMessage(error));
  };
  // Keep the permissions (and where allowed the owner) of a file that is
  // replaced; a new one gets the usual.
  if (exists) {
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the owner's own saves keep the owner; others keep the mode.
    }
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (!WriteAll(fd, bytes)) abandon(errno);
  if (::fsync(fd) != 0) abandon(errno);
  auto syncDirectory = [&] {
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  };

  if (inPlace) {
    // The complete copy must outlast a crash while the file is overwritten:
    // its name is made durable first. Until the file is whole again the copy
    // stays, and opening the file names it (InterruptedSaveCopy).
    syncDirectory();
    int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (out < 0) abandon(errno);
    bool ok = WriteAll(out, bytes) && ::ftruncate(out, static_cast<off_t>(bytes.size())) == 0 && ::fsync(out) == 0;
    int error = errno;
    ok = ::close(out) == 0 && ok;
    if (!ok) {
      ::close(fd);
      fail(SystemMessage(error) + " Der neue Inhalt liegt vollständig in " + QuotedExcerpt(tempName, 120) + ".");
    }
    ::close(fd);
    ::unlink(tempName.c_str());
    // Copies of earlier interrupted saves are out of date now.
    ForEachAbandoned(directory, TemporaryPrefix(BaseNameOf(target), kInPlaceMark), kInPlaceMark,
                     [](const std::string& path, int) { ::unlink(path.c_str()); });
    return;
  }
  if (::rename(tempName.c_str(), target.c_str()) != 0) abandon(errno);
  ::close(fd);
  // The rename itself is made durable with the directory.
  syncDirectory();
}

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  WriteFileAtomically(fileName, ToWindows1252(text));
}

}  // namespace geomira
