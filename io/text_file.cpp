#include "io/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"

namespace geomira {
namespace {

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

}  // namespace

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

void WriteFileAtomically(const std::string& fileName, std::string_view bytes) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    throw FileError("Die Datei \xE2\x80\x9E" + fileName + "\xE2\x80\x9C kann nicht gespeichert werden: " + why);
  };
  fs::path target(fileName);
  std::error_code ec;
  if (fs::is_directory(target, ec)) fail("Es ist ein Verzeichnis.");
  // Saving over a link updates the file it points to, not the link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  const std::string targetName = target.string();

  // The temporary file sits beside the target so that the rename stays on
  // one file system and replaces the old file in one step.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  if (target.parent_path().empty()) pattern = "." + target.filename().string() + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkstemp(temp.data());
  if (fd < 0) fail(SystemMessage(errno));
  std::string tempName(temp.data());

  auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(tempName.c_str());
    fail(SystemMessage(error));
  };
  // Keep the permissions of a file that is replaced; a new one gets the usual.
  struct stat old {};
  if (::stat(targetName.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(tempName.c_str());
    fail(SystemMessage(error));
  }
  if (std::rename(tempName.c_str(), targetName.c_str()) != 0) {
    int error = errno;
    ::unlink(tempName.c_str());
    fail(SystemMessage(error));
  }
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
