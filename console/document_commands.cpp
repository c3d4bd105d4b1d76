#include <filesystem>

#include "console/console_commands.h"
#include "console/json_output.h"
#include "io/scene_file.h"

namespace geomira::console {

void RegisterDocumentCommands(Console& console) {
  auto queue = [](Answer answer) {
    return [answer](Console& c, const Arguments&) { c.frontend().answers.push_back(answer); };
  };
  console.Register("yes", 0, 0, "yes", queue(Answer::Yes));
  console.Register("no", 0, 0, "no", queue(Answer::No));
  console.Register("cancel", 0, 0, "cancel", queue(Answer::Cancel));

  console.Register("json", 0, 0, "json",
                   [](Console& c, const Arguments&) { c.out() << JsonLine(WorkspaceJson(c.ws())) << '\n'; });

  console.Register("load", 1, 1, "load DATEI", [](Console& c, const Arguments& args) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(args[0], error))
      throw CommandError("Die Datei " + args[0] + " wurde nicht gefunden.");
    c.sceneFile = args[0];
    LoadScene(c.ws(), args[0]);
  });

  console.Register("save", 1, 1, "save DATEI", [](Console& c, const Arguments& args) {
    if (SaveSceneCommand(c.ws(), args[0])) c.sceneFile = args[0];
  });

  // Answered Yes, the question whether to save first saves to the given file
  // or the one last loaded or saved; when that fails the scene stays as it
  // is. With neither file the scene is cleared unsaved, as in the GUI when
  // the save dialog is cancelled, and a note goes to the error stream.
  console.Register("new", 0, 1, "new [DATEI]", [](Console& c, const Arguments& args) {
    std::string file = args.empty() ? c.sceneFile : args[0];
    SceneCommandHooks hooks;
    hooks.save = [&c, &file]() {
      if (file.empty()) {
        c.err() << "new: Keine Datei zum Speichern bekannt (new DATEI); die Szene wird ohne Speichern geleert.\n";
        return;
      }
      if (!SaveSceneCommand(c.ws(), file)) throw CommandError("Die Szene bleibt erhalten.");
      c.sceneFile = file;
    };
    ClearScene(c.ws(), hooks);
  });

  // Closing the program: asks whether to save first when something changed
  // since the last save or load (Yes saves as "new" does). Prints whether
  // the program would close; the console itself goes on either way.
  console.Register("quit", 0, 1, "quit [DATEI]", [](Console& c, const Arguments& args) {
    std::string file = args.empty() ? c.sceneFile : args[0];
    SceneCommandHooks hooks;
    hooks.save = [&c, &file]() {
      if (file.empty()) {
        c.err() << "quit: Keine Datei zum Speichern bekannt (quit DATEI).\n";
        return;
      }
      if (SaveSceneCommand(c.ws(), file)) c.sceneFile = file;
    };
    c.out() << (ConfirmQuit(c.ws(), hooks) ? "quit: beendet" : "quit: bleibt offen") << '\n';
  });
}

}  // namespace geomira::console
