#pragma once
// Construction scripts (.gms): the action list saved line by line, and loaded
// back by replacing the list and redoing every line.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "io/scene_file.h"
#include "model/workspace.h"

namespace geomira {

// A script line that failed while the script was being loaded. `line` counts
// from 1; the message names it and carries the cause.
class ScriptError : public GeomiraError {
 public:
  ScriptError(int line, const std::string& cause);
  int line;
  std::string cause;
};

// The lines of a script file's bytes: a byte-order mark (UTF-8, UTF-16 LE or
// BE) is honoured and dropped, anything else is Windows-1252; CR LF, a lone
// CR and a lone LF each end a line, and a final break adds no empty line.
// Read line by line; more than kMaxScriptLines lines are refused
// (FileError), as every line costs an entry of the action list.
std::vector<std::string> ScriptLines(std::string_view bytes);
// The same from a file (FileError when it cannot be read).
std::vector<std::string> ReadScriptFile(const std::string& fileName);
inline constexpr std::size_t kMaxScriptLines = 1000000;

// Empty when the line is a record the program could have written (or an
// empty line); else the German reason: another kind of text, a record cut
// off (a creation record without its last "|", fields missing), a name that
// could not have been typed.
std::string RecordProblem(const std::string& record);

// Creation records of the objects of the scene the list starts from (none
// when it starts from an empty document), parents before their children.
std::vector<std::string> StartRecords(const DocumentStart& start);
// What a script of the workspace holds: StartRecords, then the entries of
// the list up to its cursor (undone entries are left out: opening a script
// redoes every line). Opening it gives the document as it is.
std::vector<std::string> ScriptFileLines(const Workspace& ws);

// "Speichern mit Konstruktionsverlauf": ScriptFileLines, one per line in
// Windows-1252 with CR LF. The old file stays
// until the new one is complete; FileError when the text does not fit
// Windows-1252 or the file cannot be written.
void SaveScript(const Workspace& ws, const std::string& fileName);
// The menu command with the chosen file name (empty: the dialog was
// cancelled). A failure is shown as an error message. Returns whether the
// file was written; then the workspace counts as unmodified and names the file.
bool SaveScriptCommand(Workspace& ws, const std::string& fileName);

// The list's entries become the lines, the cursor 0, and RedoAll runs them.
// A failing line ends the loading with a ScriptError: the lines before it
// stay executed, it and the rest stay in the list behind the cursor.
void LoadScriptLines(Workspace& ws, std::vector<std::string> lines);
// LoadScriptLines with the lines of a file (FileError when unreadable; the
// file is only read). A complete load leaves the workspace unmodified, naming
// the file; after a failing line it counts as modified.
void LoadScript(Workspace& ws, const std::string& fileName);

// Whether "Ö&ffnen" takes the file for a scene file: its last three
// characters, upper-cased, are "GMD". Anything else is a script.
bool IsSceneFileName(const std::string& fileName);

// The file named on the command line: a scene file or a script by its
// ending. Any error is reported with kLoadFailedMessage (io/startup.h); what was loaded up
// to the error stays. Returns whether it loaded without error.
bool LoadCommandLineFile(Workspace& ws, const std::string& fileName);

}  // namespace geomira
