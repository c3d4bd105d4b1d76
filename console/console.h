#pragma once
// The command console of `geomira-cli run`: one workspace driven by text
// commands, one per line, words separated by blanks. Message boxes become
// lines "message: TEXT"; questions are answered from a queue that the
// commands yes, no and cancel fill (Yes when it is empty) and are printed as
// "question: TEXT -> Ja|Nein|Abbrechen".
//
// Commands live in a table. Each group of commands registers itself from its
// own file through a Register*Commands function (console/console_commands.h),
// so new groups are added without touching the console itself.
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/frontend.h"
#include "construct/creation.h"
#include "construct/parameter_windows.h"
#include "history/replay.h"
#include "io/scene_file.h"
#include "io/settings.h"
#include "model/workspace.h"

namespace geomira::console {

// Thrown by a command that cannot run (bad console arguments, a state the
// command needs and does not find). The console writes the text to the error
// stream and the run ends with status 1. Errors of the program itself
// (GeomiraError) are shown as messages instead, as the GUI would show them.
class CommandError : public GeomiraError {
 public:
  using GeomiraError::GeomiraError;
};

class ConsoleFrontend : public Frontend {
 public:
  explicit ConsoleFrontend(std::ostream& out) : out_(out) {}

  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
  Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override;
  void ParameterCreated(const std::string& name, float value) override;
  void ParameterDropped(const std::string& name) override;
  // Runs onSave; false (the scene goes unsaved) when no command set one.
  bool SaveDocument() override;
  void ReplayTimerChanged(bool on, int intervalMs) override;

  // Answers for the coming questions, taken in order.
  std::deque<Answer> answers;
  // A parameter made on first use: its (console) parameter window opens.
  std::function<void(const std::string& name)> onParameterCreated;
  std::function<void(const std::string& name)> onParameterDropped;
  // The save command of "Save first?" (set by the command that clears).
  std::function<void()> onSave;
  // The replay's timer (the console's own clock).
  std::function<void(bool on)> onReplayTimer;

 private:
  bool RunCommand(const std::string& line);

  std::ostream& out_;
};

class Console;
// The words after the command name.
using Arguments = std::vector<std::string>;
using CommandHandler = std::function<void(Console& console, const Arguments& args)>;

struct Command {
  int minArgs = 0;
  int maxArgs = 0;    // -1: no limit
  std::string usage;  // e.g. "point NAME X1 X2 X3"
  CommandHandler handler;
};

class Console {
 public:
  // Registers every command group of console_commands.h.
  Console(std::ostream& out, std::ostream& err);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Adds (or replaces) a command. The console checks the argument count
  // against minArgs..maxArgs before the handler runs.
  void Register(const std::string& name, int minArgs, int maxArgs, const std::string& usage,
                CommandHandler handler);
  const Command* Find(const std::string& name) const;
  const std::map<std::string, Command>& Commands() const { return commands_; }

  // Runs one line; blank lines and lines starting with "#" are skipped.
  // False when the command could not run (its reason went to the error stream).
  bool RunLine(const std::string& line);
  // Runs the lines in order, each one whatever became of the ones before.
  // Returns the exit status: 0, or 1 when any command could not run.
  int Run(const std::vector<std::string>& lines);
  int Run(std::istream& in);

  Workspace& ws() { return ws_; }
  ConsoleFrontend& frontend() { return frontend_; }
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

  // The colour of the next creations (`color`); none: the dialogs' random one.
  std::optional<BoxColour> colour;
  // The scene file last loaded or saved: where `new` saves when told Yes.
  std::string sceneFile;

  // The parameter windows, without windows: opened on a parameter's first
  // use, driven by param and slide, gone with the scene.
  ParameterWindows& parameterWindows() { return parameterWindows_; }
  // The display settings the settings dialog edits (defaults, or read with
  // settings-file, which also names where changes are written).
  TSetting settings;
  std::string settingsFile;
  // The replay window's replay on the console's own clock (play, pause,
  // stop, wait).
  ManualReplayTimer& replayTimer() { return replayTimer_; }
  TReplay& replay() { return replay_; }
  // Run after every line (the crash journal keeps up with the document).
  std::function<void(Console&)> afterCommand;

  // Helpers for handlers; each throws CommandError with a German reason.
  static int ReadInt(const std::string& text, const std::string& what);

 private:
  bool RunCommand(const std::string& line);

  std::ostream& out_;
  std::ostream& err_;
  ConsoleFrontend frontend_;
  Workspace ws_;
  ParameterWindows parameterWindows_{ws_};
  ManualReplayTimer replayTimer_;
  TReplay replay_{ws_};
  std::map<std::string, Command> commands_;
};

// Splits a command line at blanks and tabs. A word that starts with a double
// quote runs to the closing quote, blanks included ("" inside is one quote);
// an unclosed quote throws CommandError.
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace geomira::console
