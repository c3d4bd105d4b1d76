// The history commands of the console: undo and redo, construction scripts,
// the action test text and the replay.
#include <filesystem>
#include <sstream>

#include "console/console_commands.h"
#include "history/execute.h"
#include "history/replay.h"
#include "io/scene_file.h"
#include "io/script_file.h"

namespace geomira::console {
namespace {

void PrintHistory(Console& c) {
  std::istringstream text(TActTest::MarkedText(c.ws().actions()));
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    c.out() << line << '\n';
  }
}

// The replay window's "Play". Without a time the timer's three-second steps
// are taken at once up to the end; a step that fails would be tried again on
// every tick, so the console pauses there instead of waiting for a "Pause"
// that cannot come. With a time, that many seconds pass on the replay's
// clock and the timer keeps running (wait, pause and stop go on from there).
void Play(Console& c, const Arguments& args) {
  TReplay& replay = c.replay();
  ManualReplayTimer& timer = c.replayTimer();
  if (!args.empty()) {
    const int seconds = Console::ReadInt(args[0], "Sekunden");
    if (seconds < 0) throw CommandError("Die Zeit kann nicht negativ sein.");
    replay.Play();
    timer.Advance(static_cast<std::int64_t>(seconds) * 1000);
    return;
  }
  replay.Play();
  while (timer.Enabled() && !replay.LastStepFailed()) timer.Advance(kReplayIntervalMs);
  replay.Pause();
}

}  // namespace

void RegisterHistoryCommands(Console& console) {
  console.Register("undo", 0, 0, "undo", [](Console& c, const Arguments&) { UndoAction(c.ws()); });
  console.Register("redo", 0, 0, "redo", [](Console& c, const Arguments&) { RedoAction(c.ws()); });
  console.Register("undo-all", 0, 0, "undo-all", [](Console& c, const Arguments&) { UndoAll(c.ws()); });
  console.Register("redo-all", 0, 0, "redo-all", [](Console& c, const Arguments&) { RedoAll(c.ws()); });
  console.Register("history", 0, 0, "history", [](Console& c, const Arguments&) { PrintHistory(c); });
  console.Register("play", 0, 1, "play [SEKUNDEN]", [](Console& c, const Arguments& args) { Play(c, args); });
  console.Register("pause", 0, 0, "pause", [](Console& c, const Arguments&) { c.replay().Pause(); });
  console.Register("stop", 0, 0, "stop", [](Console& c, const Arguments&) { c.replay().Stop(); });
  console.Register("wait", 1, 1, "wait SEKUNDEN", [](Console& c, const Arguments& args) {
    const int seconds = Console::ReadInt(args[0], "Sekunden");
    if (seconds < 0) throw CommandError("Die Zeit kann nicht negativ sein.");
    c.replayTimer().Advance(static_cast<std::int64_t>(seconds) * 1000);
  });

  console.Register("save-script", 1, 1, "save-script DATEI",
                   [](Console& c, const Arguments& args) { SaveScriptCommand(c.ws(), args[0]); });

  // "load" tells scene files and scripts apart as "Ö&ffnen" does: a name
  // ending in "GMD" (any case) goes to the scene loader registered before;
  // anything else clears the scene (asking to save first, as "Ö&ffnen"
  // does) and is loaded as a construction script.
  const Command* scene = console.Find("load");
  CommandHandler loadScene = scene ? scene->handler : CommandHandler{};
  console.Register("load", 1, 1, "load DATEI (Szene .gmd oder Skript)",
                   [loadScene](Console& c, const Arguments& args) {
                     std::error_code error;
                     if (!std::filesystem::is_regular_file(args[0], error))
                       throw CommandError("Die Datei " + args[0] + " wurde nicht gefunden.");
                     if (IsSceneFileName(args[0])) {
                       if (loadScene)
                         loadScene(c, args);
                       else
                         LoadScene(c.ws(), args[0]);
                       return;
                     }
                     // Read before the scene is cleared: a file that cannot
                     // be read leaves the scene as it is.
                     std::vector<std::string> lines = ReadScriptFile(args[0]);
                     SaveFirst save(c);
                     if (ClearScene(c.ws())) return;
                     LoadScriptLines(c.ws(), std::move(lines));
                     c.ws().MarkUnmodified();
                     c.ws().SetDocumentFile(args[0]);
                     c.sceneFile = args[0];
                   });
}

}  // namespace geomira::console
