#include <filesystem>
#include <utility>

#include "console/console_commands.h"
#include "console/json_output.h"
#include "io/scene_file.h"
#include "io/script_file.h"

namespace geomira::console {

// Answered Yes, the question whether to save first saves to the given file,
// else to the one last loaded or saved (a scene file as a scene, anything
// else as a script). When there is no such file or saving fails, the error
// stops the command before anything is cleared: the scene stays.
SaveFirst::SaveFirst(Console& console, const std::string& file)
    : SaveFirst(console, [&console, file]() {
        std::string target = file.empty() ? console.ws().documentFile() : file;
        if (target.empty()) target = console.sceneFile;
        if (target.empty()) throw GeomiraError(kNoFileToSaveMessage);
        const bool saved = IsSceneFileName(target) ? SaveSceneCommand(console.ws(), target)
                                                   : SaveScriptCommand(console.ws(), target);
        if (!saved) throw CommandError(kSceneKeptMessage);
        console.sceneFile = target;
      }) {}

SaveFirst::SaveFirst(Console& console, std::function<void()> save)
    : frontend_(console.frontend()), before_(std::exchange(frontend_.onSave, std::move(save))) {}

SaveFirst::~SaveFirst() { frontend_.onSave = std::move(before_); }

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

  console.Register("new", 0, 1, "new [DATEI]", [](Console& c, const Arguments& args) {
    SaveFirst save(c, args.empty() ? std::string() : args[0]);
    ClearScene(c.ws());
  });

  // Closing the program: asks whether to save first when something changed
  // since the last save or load (Yes saves as "new" does). Prints whether
  // the program would close; the console itself goes on either way.
  console.Register("quit", 0, 1, "quit [DATEI]", [](Console& c, const Arguments& args) {
    std::string file = args.empty() ? c.sceneFile : args[0];
    SaveFirst save(c, [&c, &file]() {
      if (file.empty()) {
        c.err() << "quit: Keine Datei zum Speichern bekannt (quit DATEI).\n";
        return;
      }
      if (SaveSceneCommand(c.ws(), file)) c.sceneFile = file;
    });
    c.out() << (ConfirmQuit(c.ws()) ? "quit: beendet" : "quit: bleibt offen") << '\n';
  });
}

}  // namespace geomira::console
