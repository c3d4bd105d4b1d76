#pragma once
// Text at the file boundary: inside the program every string is UTF-8; scene
// files and construction scripts are Windows-1252, one byte per character,
// with CR LF after every line.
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

bool FileExists(const std::string& fileName);
// The whole file as bytes; FileError when it cannot be read.
std::string ReadFileBytes(const std::string& fileName);
// Writes the bytes to a temporary file beside the target and renames it into
// place, so a failure half-way leaves the old file as it was. FileError on
// failure (the temporary file is removed).
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);
// Each line + CR LF, encoded in Windows-1252, written atomically. Refuses
// (FileError, nothing written) a text that Windows-1252 cannot hold.
void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines);

}  // namespace geomira
