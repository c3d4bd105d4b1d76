#pragma once
// The command groups of the console. Each group lives in its own file and
// registers its commands on a console; RegisterAllCommands calls every group.
// A new group: declare its Register function here, define it in its own file
// and add the call to RegisterAllCommands (console/console_commands.cpp).
#include "console/console.h"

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

void RegisterAllCommands(Console& console);

}  // namespace geomira::console
