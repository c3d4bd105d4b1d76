/*
 * Decides how the program starts and registers its two file types with a freedesktop desktop for
 * the current user. ParseCommandLine classifies the start file through KindOfStartFile.
 * CurrentDesktopDirectories resolves the XDG base directories that FileTypeRegistered checks and
 * that RegisterFileType writes a MIME package, the shared desktop entry and a mimeapps.list
 * default into. Every write goes through WriteText, which turns a GeomiraError into a false
 * result.
 */
#include "io/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/errors.h"
#include "io/text_file.h"

namespace geomira {

namespace fs = std::filesystem;

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t next = 0;
  // Only an exact first argument "-acttest" switches the test mode; the next argument is the start
  // file, and any further ones are ignored. Example: {"-acttest", "a.gmd"} gives actTest, file
  // a.gmd and kind Scene.
  if (!args.empty() && args[0] == "-acttest") {
    line.actTest = true;
    next = 1;
  }
  if (next < args.size()) {
    line.file = args[next];
    line.kind = KindOfStartFile(line.file);
  }
  return line;
}

StartFileKind KindOfStartFile(const std::string& file) {
  if (file.empty()) return StartFileKind::None;
  // Compares only the last three characters, upper-cased, so "scene.Gmd" and also "notes.xgmd" are
  // scenes; any other non-empty name, "a.txt" included, counts as a script.
  std::string tail = file.size() >= 3 ? file.substr(file.size() - 3) : file;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail == "GMD" ? StartFileKind::Scene : StartFileKind::Script;
}

const std::vector<FileType>& GeomiraFileTypes() {
  // A function-local static, built once on the first call and shared by every later caller.
  static const std::vector<FileType> types = {
      {".gmd", "application/x-geomira-scene", "Geomira - Datei"},
      {".gms", "application/x-geomira-script", "Geomira Script - Datei"}};
  return types;
}

std::string RegistrationQuestion(const FileType& type) {
  // The literal is split after the hex escapes because a hex escape would otherwise swallow the
  // following 'f' characters, which are hex digits.
  return "Wollen Sie in Zukunft " + type.extension + " Dateien mit Geomira \xC3\xB6" "ffnen";
}

DesktopDirectories CurrentDesktopDirectories() {
  DesktopDirectories d;
  const char* home = std::getenv("HOME");
  // A missing or empty HOME falls back to /tmp.
  const fs::path homeDir = home && *home ? fs::path(home) : fs::path("/tmp");
  auto absoluteEnv = [](const char* name) -> fs::path {
    const char* v = std::getenv(name);
    // Relative values are ignored, as the XDG base directory rules require.
    return v && *v == '/' ? fs::path(v) : fs::path();
  };
  d.dataHome = absoluteEnv("XDG_DATA_HOME");
  if (d.dataHome.empty()) d.dataHome = homeDir / ".local" / "share";
  d.configHome = absoluteEnv("XDG_CONFIG_HOME");
  if (d.configHome.empty()) d.configHome = homeDir / ".config";
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  // A non-empty variable replaces the default entirely, and its empty or relative items are
  // dropped: "/a::rel:/b" yields /a and /b, and an all-relative list leaves dataDirs empty.
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::stringstream in(dirs);
  std::string item;
  while (std::getline(in, item, ':'))
    if (!item.empty() && item[0] == '/') d.dataDirs.emplace_back(item);
  return d;
}

namespace {

// ".gmd" gives "geomira-gmd.xml"; the extension must be non-empty because substr(1) is applied to
// it.
std::string PackageName(const FileType& type) { return "geomira-" + type.extension.substr(1) + ".xml"; }

// Written to a fresh file beside it and renamed: a full disk or a crash
// never leaves a desktop file (mimeapps.list above all) cut short.
bool WriteText(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // A directory creation error is ignored and then shows up as a failed write. Only GeomiraError
  // is turned into false; other exceptions propagate.
  fs::create_directories(file.parent_path(), ec);
  try {
    WriteFileAtomically(file.string(), text);
    return true;
  } catch (const GeomiraError&) {
    return false;
  }
}

// Quotes a path for the Exec key of a desktop entry.
std::string ExecQuoted(const std::string& path) {
  std::string q = "\"";
  for (char c : path) {
    // These four characters get a backslash inside the double quotes, so a double quote in the
    // path is written as backslash-quote.
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

std::string MimePackageText(const FileType& type) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + type.mimeType + "\">\n"
         "    <comment>" + type.comment + "</comment>\n"
         "    <glob pattern=\"*" + type.extension + "\" case-sensitive=\"false\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopEntryText(const fs::path& programPath) {
  std::string mimeTypes;
  // Each MIME type is followed by ';' for the MimeType list, and %f passes the program a single
  // file.
  for (const FileType& t : GeomiraFileTypes()) mimeTypes += t.mimeType + ";";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Geomira\n"
         "Comment=Die Lernumgebung f\xC3\xBCr Raumgeometrie\n"
         "Exec=" + ExecQuoted(programPath.string()) + " %f\n"
         "Terminal=false\n"
         "Categories=Education;Math;Science;\n"
         "MimeType=" + mimeTypes + "\n";
}

bool FileTypeRegistered(const FileType& type, const DesktopDirectories& dirs) {
  std::error_code ec;
  // The user package is named per type, while the system-wide check looks for one geomira.xml for
  // either type. An error from exists counts as absent.
  if (fs::exists(dirs.dataHome / "mime" / "packages" / PackageName(type), ec)) return true;
  for (const fs::path& dir : dirs.dataDirs)
    if (fs::exists(dir / "mime" / "packages" / "geomira.xml", ec)) return true;
  return false;
}

bool RegisterFileType(const FileType& type, const fs::path& programPath, const DesktopDirectories& dirs) {
  bool ok = WriteText(dirs.dataHome / "mime" / "packages" / PackageName(type), MimePackageText(type));
  // ok comes last so that this write runs even after an earlier failure; "ok && WriteText(...)"
  // would skip it.
  ok = WriteText(dirs.dataHome / "applications" / "geomira.desktop", DesktopEntryText(programPath)) && ok;

  // The default application for the type, keeping every other line of the file.
  const fs::path list = dirs.configHome / "mimeapps.list";
  std::vector<std::string> lines;
  {
    std::error_code ec;
    std::ifstream in(list);
    // A list that exists but cannot be read is left alone rather than
    // replaced by our one entry.
    if (!in && fs::exists(list, ec)) return false;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (in.bad()) return false;
  }
  const std::string entry = type.mimeType + "=geomira.desktop;";
  // The header must match the whole line exactly, with no surrounding spaces.
  auto section = std::find(lines.begin(), lines.end(), "[Default Applications]");
  if (section == lines.end()) {
    // A blank line separates the new section from existing text whose last line is not already
    // blank.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.emplace_back("[Default Applications]");
    lines.push_back(entry);
  } else {
    auto it = section + 1;
    bool replaced = false;
    // Scans the section up to the next line starting with '['. Every line starting with "<type>="
    // is replaced, so duplicate lines for the type all get the new value; with none, the entry
    // goes right after the header.
    for (; it != lines.end() && !(it->size() > 0 && (*it)[0] == '['); ++it)
      if (it->rfind(type.mimeType + "=", 0) == 0) {
        *it = entry;
        replaced = true;
      }
    if (!replaced) lines.insert(section + 1, entry);
  }
  std::string text;
  // Every line is written back with a trailing newline, so a file whose last line lacked one gains
  // it.
  for (const std::string& l : lines) text += l + "\n";
  ok = WriteText(list, text) && ok;
  return ok;
}

}  // namespace geomira
