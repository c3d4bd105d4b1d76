#include "io/script_file.h"

#include <utility>

#include "history/execute.h"
#include "io/startup.h"
#include "io/text_file.h"

namespace geomira {

ScriptError::ScriptError(int line, const std::string& cause)
    : GeomiraError("Fehler in Zeile " + std::to_string(line) + " des Skripts: " + cause), line(line), cause(cause) {}

std::vector<std::string> ScriptLines(std::string_view bytes) {
  return SplitLines(DecodeScriptBytes(bytes), /*loneCrBreaks=*/true);
}

void SaveScript(const Workspace& ws, const std::string& fileName) { WriteTextLines(fileName, ws.actions.Strings); }

bool SaveScriptCommand(Workspace& ws, const std::string& fileName) {
  if (fileName.empty()) return false;
  try {
    SaveScript(ws, fileName);
    ws.MarkUnmodified();
    ws.documentFile = fileName;
    return true;
  } catch (const GeomiraError& error) {
    ws.Message(MessageKind::Error, "Geomira", error.what());
    return false;
  }
}

void LoadScriptLines(Workspace& ws, std::vector<std::string> lines) {
  ws.actions.Strings = std::move(lines);
  ws.actions.Cursor = 0;
  try {
    RedoAll(ws);
  } catch (const MacroError& error) {
    throw ScriptError(error.entryIndex + 1, error.what());
  } catch (const GeomiraError& error) {
    // A failing redo leaves the cursor on the failing entry.
    throw ScriptError(ws.actions.Cursor + 1, error.what());
  }
}

void LoadScript(Workspace& ws, const std::string& fileName) {
  LoadScriptLines(ws, ScriptLines(ReadFileBytes(fileName)));
  ws.MarkUnmodified();
  ws.documentFile = fileName;
}

bool IsSceneFileName(const std::string& fileName) { return KindOfStartFile(fileName) == StartFileKind::Scene; }

SceneCommandHooks WithScriptLoading(Workspace& ws, SceneCommandHooks hooks) {
  hooks.loadScript = [&ws](const std::string& fileName) { LoadScript(ws, fileName); };
  return hooks;
}

bool LoadCommandLineFile(Workspace& ws, const std::string& fileName) {
  try {
    if (IsSceneFileName(fileName))
      LoadScene(ws, fileName);
    else
      LoadScript(ws, fileName);
    return true;
  } catch (const GeomiraError&) {
    ws.Message(MessageKind::Error, "Geomira", kLoadFailedMessage);
    return false;
  }
}

}  // namespace geomira
