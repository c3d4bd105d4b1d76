/*
 * Reads and writes the program's display settings as an INI text. IniFile::Parse turns the file
 * text into sections and entries kept in file order, with case-insensitive indexes. ReadSettings
 * pulls typed values out of that structure, and WriteSettings sets them back, so a save changes
 * only its own keys and keeps the other entries. LoadSettingsFile and SaveSettingsFile wrap this
 * with a size-capped read and an atomic write, and SettingsFilePath picks where the file lives.
 * GeneralText writes numbers with a decimal comma, and ParseDecimal reads them back with either
 * separator.
 */
#include "io/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "io/text_file.h"

namespace geomira {

namespace {

// The value read for a key that is missing or unreadable.
constexpr long kMissingValue = 3552822;

// Strips leading and trailing whitespace, including the '\r' of CRLF lines; the unsigned char cast
// keeps isspace defined for bytes above 127. An all-space text gives an empty string.
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// After trimming, only an optional sign followed by decimal digits is accepted: " +42 " gives 42,
// while "1e3", "0x10", "4,5" and a lone "-" fail and leave value untouched.
bool ParseInteger(const std::string& text, long& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  // errno is cleared first so that an ERANGE left by an earlier call is not mistaken for an
  // overflow here.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  // The accepted range runs from -2147483648 up to 4294967295, so both signed values and full
  // unsigned 32-bit colours pass; anything wider fails.
  if (errno == ERANGE || v > 0xFFFFFFFFLL || v < -0x80000000LL) return false;
  value = static_cast<long>(v);
  return true;
}

// An absent key and a text that is not a plain integer both yield kMissingValue.
long ReadInteger(const IniFile& ini, const char* section, const char* key) {
  long value = kMissingValue;
  if (const std::string* text = ini.Find(section, key)) {
    if (!ParseInteger(*text, value)) value = kMissingValue;
  }
  return value;
}

ColorValue ReadColor(const IniFile& ini, const char* key) {
  // The conversion to uint32 wraps negative values to their bit pattern, so "-1" reads as
  // 0xFFFFFFFF. A missing key gives kMissingValue for every colour key, which is the same number
  // as kDefaultBackgroundColor.
  return static_cast<ColorValue>(static_cast<std::uint32_t>(ReadInteger(ini, "Colors", key)) & 0xFFFFFFFFu);
}

// Alphas are opacities 0..1; the missing-key value 3552822 thus means opaque.
float ReadAlpha(const IniFile& ini, const char* key) {
  // Uses the same fallback as ReadInteger, but the text is parsed as a decimal with comma or
  // point: "0,5" gives 0.5, "2" clamps to 1 and "-0,3" clamps to 0.
  double value = kMissingValue;
  if (const std::string* text = ini.Find("Colors", key)) {
    if (!ParseDecimal(*text, value)) value = kMissingValue;
  }
  // std::clamp would pass a NaN through unchanged, so NaN is mapped to opaque first.
  if (std::isnan(value)) value = 1;
  return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

std::string BoolText(bool b) { return b ? "1" : "0"; }

}  // namespace

// Copies the colour and alpha fields from a default-constructed TSetting, so the defaults exist
// only in the member initializers of the header.
void TSetting::ResetColors() {
  TSetting defaults;
  BackgroundColor = defaults.BackgroundColor;
  GridColor = defaults.GridColor;
  TicksColor = defaults.TicksColor;
  GroundPlaneColor = defaults.GroundPlaneColor;
  GridAlpha = defaults.GridAlpha;
  TicksAlpha = defaults.TicksAlpha;
  GroundPlaneAlpha = defaults.GroundPlaneAlpha;
}

namespace {

// Byte-wise lower-casing for the section and key indexes; only the index keys are lowered, and the
// stored names keep their case.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Returns a pointer into sections_, which a later AddSection push_back may reallocate; do not hold
// it across an insertion.
IniFile::Section* IniFile::FindSection(const std::string& name) {
  auto it = sectionIndex_.find(Lower(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

// Call only after FindSection found nothing: emplace keeps an existing index entry, so a duplicate
// name would add an unreachable section. The original spelling is stored for Text().
IniFile::Section& IniFile::AddSection(const std::string& name) {
  sectionIndex_.emplace(Lower(name), sections_.size());
  sections_.push_back({name, {}, {}});
  return sections_.back();
}

// emplace inserts the lower-cased key with the next entry index only when the key is new;
// otherwise it returns the existing slot, and the value changes only if overwrite is set. Example:
// Parse with "Grid=1" then "grid=2" keeps 1, while Set keeps the first spelling of the key but
// stores the new value.
void IniFile::Put(Section& section, const std::string& key, const std::string& value, bool overwrite) {
  auto [it, inserted] = section.keyIndex.emplace(Lower(key), section.entries.size());
  if (inserted)
    section.entries.emplace_back(key, value);
  else if (overwrite)
    section.entries[it->second].second = value;
}

// current is the index of the section being filled and stays npos until the first header, so keys
// before any header are dropped. Comments, blank lines and lines without '=' are not stored, so
// Text() writes the file back without them.
IniFile IniFile::Parse(const std::string& text) {
  IniFile ini;
  std::size_t current = std::string::npos;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string t = Trim(text.substr(start, end - start));
    // end + 1 steps past the newline; after a last line without one it exceeds the size and ends
    // the loop.
    start = end + 1;
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    // A lone "[" fails the back() test, and "[]" opens a section with an empty name. A header
    // repeated later, in any case, merges into the first section of that name.
    if (t.front() == '[' && t.back() == ']') {
      std::string name = Trim(t.substr(1, t.size() - 2));
      Section* found = ini.FindSection(name);
      if (!found) found = &ini.AddSection(name);
      // Kept as an index rather than a pointer because a later AddSection can reallocate
      // sections_.
      current = static_cast<std::size_t>(found - ini.sections_.data());
      continue;
    }
    std::size_t eq = t.find('=');
    // A value may be empty ("Key="), and only the text after the first '=' is the value, so
    // "a=b=c" stores "b=c".
    if (eq == std::string::npos || current == std::string::npos) continue;
    std::string key = Trim(t.substr(0, eq));
    if (key.empty()) continue;
    // The first occurrence wins, as INI readers do.
    Put(ini.sections_[current], key, Trim(t.substr(eq + 1)), false);
  }
  return ini;
}

// Writes every section in stored order, with its entries as key=value and a blank line after each
// section, the last one included; an empty IniFile gives an empty string.
std::string IniFile::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[";
    out += s.name;
    out += "]\n";
    for (const auto& [key, value] : s.entries) {
      out += key;
      out += "=";
      out += value;
      out += "\n";
    }
    out += "\n";
  }
  return out;
}

// Both lookups ignore case. The returned pointer addresses the stored entry and holds only until
// the IniFile is next modified.
const std::string* IniFile::Find(const std::string& section, const std::string& key) const {
  auto s = sectionIndex_.find(Lower(section));
  if (s == sectionIndex_.end()) return nullptr;
  const Section& found = sections_[s->second];
  auto k = found.keyIndex.find(Lower(key));
  return k == found.keyIndex.end() ? nullptr : &found.entries[k->second].second;
}

// Creates a missing section at the end, then overwrites or appends the key, so repeated saves do
// not duplicate entries.
void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* target = FindSection(section);
  if (!target) target = &AddSection(section);
  Put(*target, key, value, true);
}

// Example: GeneralText(0.5, 15) prints "0.5" and returns "0,5", 1e20 gives "1e+20", and negative
// zero prints "-0" and becomes "0". A digits value outside 1..17 is clamped.
std::string GeneralText(double v, int digits) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // snprintf follows LC_NUMERIC; the program never changes it from "C", and the
  // point is swapped for a comma below either way.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(digits, 1, 17), v);
  std::string s = buffer;
  // Looks for the first character of the current locale's decimal point, falling back to '.', and
  // replaces only its first occurrence with a comma.
  const char* point = std::localeconv()->decimal_point;
  std::size_t p = s.find(point && *point ? *point : '.');
  if (p != std::string::npos) s[p] = ',';
  if (s == "-0") s = "0";
  return s;
}

// Accepts an optional sign, digits with at most one ',' or '.', and an optional exponent whose
// digits must reach the end of the text. The text is rebuilt in point form as it is checked, so
// "-1,5e3" becomes "-1.5e3" and gives -1500. ",5" gives 0.5 and "5," gives 5, while "1,2,3", "inf"
// and "1e" fail.
bool ParseDecimal(const std::string& text, double& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  std::size_t digits = 0, separators = 0;
  std::string normal = t.substr(0, i);
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
      normal += c;
    } else if (c == ',' || c == '.') {
      if (++separators > 1) return false;
      normal += '.';
    } else {
      break;
    }
  }
  // At least one mantissa digit is required, so a bare sign or separator fails.
  if (digits == 0) return false;
  // The mantissa loop stopped at a character that is neither a digit nor a separator; only an
  // exponent may follow it.
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return false;
    normal += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) normal += t[i++];
    std::size_t expDigits = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, ++expDigits) normal += t[i];
    if (expDigits == 0 || i != t.size()) return false;
  }
  // strtod wants the locale's point; build the text in the "C" form and convert
  // with a stream imbued with the classic locale so the user's locale never counts.
  std::istringstream in(normal);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  // value is written only on success, so a failed parse leaves the caller's fallback in place.
  if (in.fail()) return false;
  value = v;
  return true;
}

// Every key goes through IniFile::Set, so existing keys keep their place and spelling, and new
// ones are appended in this call order. Colours are written as unsigned decimal integers, alphas
// and the mouse sensitivity through GeneralText with 15 digits, and booleans as "1" or "0".
void WriteSettings(const TSetting& s, IniFile& ini) {
  auto number = [](double v) { return GeneralText(v, 15); };
  ini.Set("Version", "Geomira", "1.0.1.0");
  ini.Set("Display", "Anti_Aliasing", BoolText(s.AntiAliasing));
  // Off is the default: a file that never had the switch stays as it was.
  if (s.SchoolNotation || ini.Find("Display", "Schulschreibweise"))
    ini.Set("Display", "Schulschreibweise", BoolText(s.SchoolNotation));
  if (s.ShowInputText || ini.Find("Display", "Eingabetext"))
    ini.Set("Display", "Eingabetext", BoolText(s.ShowInputText));
  ini.Set("Colors", "Background", std::to_string(s.BackgroundColor));
  ini.Set("Colors", "Grid", std::to_string(s.GridColor));
  ini.Set("Colors", "Ticks", std::to_string(s.TicksColor));
  ini.Set("Colors", "GroundPlane", std::to_string(s.GroundPlaneColor));
  ini.Set("Colors", "GridAlpha", number(s.GridAlpha));
  ini.Set("Colors", "TicksAlpha", number(s.TicksAlpha));
  ini.Set("Colors", "GroundPlaneAlpha", number(s.GroundPlaneAlpha));
  ini.Set("Grid", "Koordinates", BoolText(s.ShowAxes));
  ini.Set("Grid", "Schrift", BoolText(s.ShowLabels));
  ini.Set("Grid", "X1X2Plane", BoolText(s.ShowX1X2Plane));
  ini.Set("Grid", "X1X3Plane", BoolText(s.ShowX1X3Plane));
  ini.Set("Grid", "X2X3Plane", BoolText(s.ShowX2X3Plane));
  ini.Set("Grid", "X1X2Raster", BoolText(s.ShowX1X2Grid));
  ini.Set("Grid", "X1X3Raster", BoolText(s.ShowX1X3Grid));
  ini.Set("Grid", "X2X3Raster", BoolText(s.ShowX2X3Grid));
  ini.Set("Environment", "RightPanel", BoolText(s.ShowRightPanel));
  ini.Set("Environment", "LeftPanel", BoolText(s.ShowLeftPanel));
  ini.Set("Environment", "MouseSensity", number(s.MouseSensitivity));
}

// A boolean key counts as on for any non-zero integer; a missing key or non-integer text such as
// "true" reads as off, anti-aliasing included. The Grid and Environment keys that WriteSettings
// writes are not read here, so those fields keep their current values.
void ReadSettings(const IniFile& ini, TSetting& s) {
  long aa = 0;
  if (const std::string* text = ini.Find("Display", "Anti_Aliasing")) {
    if (!ParseInteger(*text, aa)) aa = 0;
  }
  s.AntiAliasing = aa != 0;
  long school = 0;
  if (const std::string* text = ini.Find("Display", "Schulschreibweise")) {
    if (!ParseInteger(*text, school)) school = 0;
  }
  s.SchoolNotation = school != 0;
  long inputText = 0;
  if (const std::string* text = ini.Find("Display", "Eingabetext")) {
    if (!ParseInteger(*text, inputText)) inputText = 0;
  }
  s.ShowInputText = inputText != 0;
  s.BackgroundColor = ReadColor(ini, "Background");
  s.GridColor = ReadColor(ini, "Grid");
  s.TicksColor = ReadColor(ini, "Ticks");
  s.GroundPlaneColor = ReadColor(ini, "GroundPlane");
  s.GridAlpha = ReadAlpha(ini, "GridAlpha");
  s.TicksAlpha = ReadAlpha(ini, "TicksAlpha");
  s.GroundPlaneAlpha = ReadAlpha(ini, "GroundPlaneAlpha");
}

// Resolves the /proc/self/exe link. If that fails, the current working directory is used, and if
// that fails too, current_path(ec) returns an empty path.
std::filesystem::path ProgramDirectory() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

// Example: a program in /opt/geomira without write access, XDG_CONFIG_HOME unset and HOME=/home/u
// give /home/u/.config/geomira/config.ini. XDG_CONFIG_HOME counts only when absolute; with neither
// variable usable, the file stays beside the program even though that directory is not writable.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDirectory) {
  if (!programDirectory.empty() && ::access(programDirectory.c_str(), W_OK) == 0)
    return programDirectory / "config.ini";
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    return programDirectory / "config.ini";
  }
  return base / "geomira" / "config.ini";
}

namespace {

// The file's text, read a piece at a time up to kMaxSettingsBytes: a huge
// file must not hold the program up (or fill the memory) before it answers.
std::string SettingsText(const std::filesystem::path& file) {
  const std::string name = QuotedExcerpt(file.string(), 120);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileError("Die Einstellungsdatei " + name + " kann nicht gelesen werden.");
  std::string text;
  char buffer[1 << 16];
  // read fails on the last, short chunk, but gcount still holds its bytes, so the condition
  // appends them; the next pass reads nothing and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // The size is checked after each chunk, so at most kMaxSettingsBytes plus one 64 KiB chunk is
    // held before the throw; the message states the limit in MB, which is 4.
    if (text.size() > kMaxSettingsBytes)
      throw FileError("Die Einstellungsdatei " + name + " ist größer als " + std::to_string(kMaxSettingsBytes >> 20) +
                      " MB und wird nicht gelesen; es gelten die bisherigen Einstellungen.");
  }
  // End of file alone sets eofbit and failbit; badbit means a real read error, which throws
  // instead of returning a cut-off text.
  if (in.bad()) throw FileError("Die Einstellungsdatei " + name + " kann nicht gelesen werden.");
  return text;
}

}  // namespace

// is_regular_file with an error code returns false both for a missing path and for one that cannot
// be inspected. SettingsText throws before ReadSettings runs, so on FileError the settings are
// untouched.
bool LoadSettingsFile(const std::filesystem::path& file, TSetting& settings) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  ReadSettings(IniFile::Parse(SettingsText(file)), settings);
  return true;
}

void SaveSettingsFile(const std::filesystem::path& file, const TSetting& settings) {
  // Parsing the existing file first means a read error or an oversized file throws before anything
  // is written.
  IniFile ini;
  std::error_code ec;
  // The other entries of the file are kept, so a file that cannot be read
  // is not replaced.
  if (std::filesystem::is_regular_file(file, ec)) ini = IniFile::Parse(SettingsText(file));
  WriteSettings(settings, ini);
  // The error code swallows a failure to create the directory; such a failure surfaces at the
  // write that follows.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the file under a fresh name and renamed, as every file of
  // the program: a failed write never leaves half a file, and nothing
  // planted beside it is written through.
  WriteFileAtomically(file.string(), ini.Text());
}

}  // namespace geomira
