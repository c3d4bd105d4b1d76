#pragma once
// Scene files (.gmd): the parameter table and every first-level object of the
// tree with its definition texts, creation mode, colour number and family
// links; and the whole-scene commands of the "Datei" menu.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/workspace.h"

namespace geomira {

// The colour number of a colour: R + 256 G + 65536 B + 16777216 A with
// R, G, B = 255 r, g, b and A = 100 a, rounded half to even (each channel
// clamped to its range first).
std::int64_t ColourNumber(Vector4 colour);

// The lines of the scene file (UTF-8, without line ends).
std::vector<std::string> SceneLines(const Workspace& ws);
// SceneLines encoded as the file holds them (Windows-1252, CR LF).
// FileError when a name or text does not fit Windows-1252.
std::string SceneBytes(const Workspace& ws);

// Writes the scene file, creating or overwriting it. Nothing is written when
// it fails (FileError with the German message; the old file stays).
void SaveScene(const Workspace& ws, const std::string& fileName);
// Reads a scene file and creates its parameters and objects; nothing happens
// when the file does not exist. A damaged file ends the load with a
// GeomiraError carrying the German message; what was created before stays
// (and counts as modified). A complete load leaves the workspace unmodified,
// naming the file.
void LoadScene(Workspace& ws, const std::string& fileName);
// The same from the file's bytes (Windows-1252).
void LoadSceneFromBytes(Workspace& ws, std::string_view bytes);

// "&Neu": asks whether to save first when the document changed since the
// last save or load (Yes runs the front end's SaveDocument, then clears;
// Cancel changes nothing); empties the action list, deletes every object
// without recording and without dependants, clears the properties and the
// parameter table (telling the front end DocumentCleared and each
// ParameterDropped), and leaves an unmodified workspace without a file name.
// Returns true when the user cancelled.
bool ClearScene(Workspace& ws);

// The main window's caption: "Geomira", followed by " - " and the name of
// the file last loaded or saved (without its folder) when there is one.
std::string MainWindowCaption(const Workspace& ws);

// Closing the program: when the document changed since the last save or
// load, asks kSaveBeforeQuit with Yes/No/Cancel. Yes runs the front end's
// SaveDocument; the program may close only when that left nothing unsaved (a
// cancelled save dialog or a failed save keeps it open). Returns whether it
// may close.
bool ConfirmQuit(Workspace& ws);
inline constexpr const char* kSaveBeforeQuit =
    "Die Szene wurde seit dem letzten Speichern geändert. Wollen Sie sie vor dem Beenden speichern?";

// "&Speichern" with the chosen file name (empty: the dialog was cancelled).
// A failure is shown as an error message. Returns whether the file was
// written; then the workspace counts as unmodified and names the file.
bool SaveSceneCommand(Workspace& ws, const std::string& fileName);

// Empty when the chosen file can be opened: it exists and reads without
// damage (a scene file is read whole into a workspace of its own, each line
// of a script is checked as a record); else the German reason.
std::string OpenProblem(const std::string& fileName);
// Warns when the last save of the file was stopped half-way (see
// InterruptedSaveCopy), naming the copy that holds the whole new content.
void WarnOfInterruptedSave(Workspace& ws, const std::string& fileName);

// The second half of "Ö&ffnen", once the scene is cleared and a file chosen:
// "GMD" endings (any case) are loaded as scene files, others as construction
// scripts. An error is shown with its own message.
void OpenChosenFile(Workspace& ws, const std::string& fileName);
// The whole "Ö&ffnen": the front end's ChooseFileToOpen (the open dialog;
// empty when cancelled: nothing changes); a file with an OpenProblem is
// refused with its message and the scene stays; else ClearScene (which may
// ask to save first, and stops when cancelled), then OpenChosenFile.
void OpenCommand(Workspace& ws);

}  // namespace geomira
