#pragma once
// The files that come with the program: the example scenes of the handbook's
// lesson and the handbook itself, found beside the program as installed
// (<prefix>/bin -> <prefix>/share/...) or as built (build/<dir>/app -> build/<dir>/packaging).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace geomira {

class Workspace;

// The handbook's start page; none when neither place has one.
std::optional<std::filesystem::path> FindHandbook(const std::filesystem::path& programDirectory);
// The example files (.gmd and .gms), sorted by name; empty when there are none.
std::vector<std::filesystem::path> FindExamples(const std::filesystem::path& programDirectory);
// The menu text of an example: "3_Ebenen_schneiden.gmd" -> "3 Ebenen schneiden".
std::string ExampleTitle(const std::filesystem::path& file);

inline constexpr const char* kHandbookMissingMessage =
    "Das Handbuch wurde nicht gefunden. Es gehört zum installierten Paket "
    "(/usr/share/doc/geomira/handbuch/index.html).";

// "Datei > Beispiele": the example is read on the side first, so a damaged
// one is refused with its message before the open scene is touched; then the
// scene is replaced as by "Öffnen" (save-first question included). The
// example's place is not kept as the document's file: "Speichern" asks for a
// name instead of writing into the installed examples.
void OpenExample(Workspace& ws, const std::filesystem::path& file);

}  // namespace geomira
