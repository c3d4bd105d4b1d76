#pragma once
// Start-up logic without a window: the command line and the registration of the
// two file types with the desktop (per user, the freedesktop way).
#include <filesystem>
#include <string>
#include <vector>

namespace geomira {

enum class StartFileKind { None, Scene, Script };

struct CommandLine {
  bool actTest = false;       // first argument exactly "-acttest"
  std::string file;           // the file to load, empty for none
  StartFileKind kind = StartFileKind::None;
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// A scene file when the last three characters, upper-cased, are "GMD".
StartFileKind KindOfStartFile(const std::string& file);

inline constexpr const char* kLoadFailedMessage =
    "Ein Fehler beim laden ist eingetreten. Beschweren Sie sich bitte sofort beim Programmierer!";

// One of the two file types.
struct FileType {
  std::string extension;  // ".gmd"
  std::string mimeType;   // "application/x-geomira-scene"
  std::string comment;    // "Geomira - Datei"
};
const std::vector<FileType>& GeomiraFileTypes();
// "Wollen Sie in Zukunft .gmd Dateien mit Geomira öffnen"
std::string RegistrationQuestion(const FileType& type);

// The places of the freedesktop registration of one user.
struct DesktopDirectories {
  std::filesystem::path dataHome;                 // $XDG_DATA_HOME or ~/.local/share
  std::filesystem::path configHome;               // $XDG_CONFIG_HOME or ~/.config
  std::vector<std::filesystem::path> dataDirs;    // $XDG_DATA_DIRS or /usr/local/share:/usr/share
};
DesktopDirectories CurrentDesktopDirectories();

// The type is known to the desktop: a MIME package of ours exists for the user
// or system-wide.
bool FileTypeRegistered(const FileType& type, const DesktopDirectories& dirs);
// Writes the user's MIME package for the type, the desktop entry that opens it
// with `programPath`, and the default application in mimeapps.list. Returns
// false when something could not be written (the caller ignores it).
bool RegisterFileType(const FileType& type, const std::filesystem::path& programPath,
                      const DesktopDirectories& dirs);

// The MIME package and desktop entry texts (also installed by cmake --install).
std::string MimePackageText(const FileType& type);
std::string DesktopEntryText(const std::filesystem::path& programPath);

}  // namespace geomira
