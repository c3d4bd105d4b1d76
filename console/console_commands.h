#pragma once
// The command groups of the console. Each group lives in its own file and
// registers its commands on a console; RegisterAllCommands calls every group.
// A new group: declare its Register function here, define it in its own file
// and add the call to RegisterAllCommands (console/console_commands.cpp).
#include <string>

#include "console/console.h"
#include "io/scene_file.h"

namespace geomira::console {

// point, segment, line, line-pp, plane, plane-param, plane-normal, circle,
// sphere, color, seed (creation_commands.cpp)
void RegisterCreationCommands(Console& console);
// select, describe, delete, delete-all, toggle, rename (tree_commands.cpp)
void RegisterTreeCommands(Console& console);
// yes, no, cancel, json, load, save, new, quit (document_commands.cpp)
void RegisterDocumentCommands(Console& console);
// intersect, join-segment, join-line, plane-3p, plane-pl, normal, traces,
// endpoints, distance, angle, set, locus (geometry_commands.cpp)
void RegisterGeometryCommands(Console& console);
// undo, redo, undo-all, redo-all, history, play, pause, stop, wait, save-script, and load
// extended to construction scripts (history_commands.cpp; after the
// document commands, whose scene loading it keeps)
void RegisterHistoryCommands(Console& console);
// param, slide, variables, settings, settings-file (window_commands.cpp)
void RegisterWindowCommands(Console& console);
// edit, edit-view, menu, menu-run (authoring_commands.cpp)
void RegisterAuthoringCommands(Console& console);
// input, input-text (input_commands.cpp)
void RegisterInputCommands(Console& console);

// animate (animate_commands.cpp)
void RegisterAnimationCommands(Console& console);

// explain (explain_commands.cpp)
void RegisterExplainCommands(Console& console);

void RegisterAllCommands(Console& console);

inline constexpr const char* kNoFileToSaveMessage =
    "Die Szene hat noch keinen Dateinamen und wurde nicht gespeichert (new DATEI oder save DATEI); sie bleibt "
    "erhalten.";
inline constexpr const char* kSceneKeptMessage = "Die Szene wurde nicht gespeichert und bleibt erhalten.";
// The console's save command while one lives (the question whether to save
// first, for every command that clears the scene): Yes saves to `file`, else
// to the file last loaded or saved; without one, or when saving fails, a
// GeomiraError keeps the scene.
class SaveFirst {
 public:
  explicit SaveFirst(Console& console, const std::string& file = "");
  // Yes runs `save` instead.
  SaveFirst(Console& console, std::function<void()> save);
  ~SaveFirst();
  SaveFirst(const SaveFirst&) = delete;
  SaveFirst& operator=(const SaveFirst&) = delete;

 private:
  ConsoleFrontend& frontend_;
  std::function<void()> before_;
};

}  // namespace geomira::console
