/*
 * Runs the text command console. ConsoleFrontend turns the workspace's message boxes and questions
 * into output lines, and passes parameter, replay-timer and save events on to callbacks. Console
 * splits each line into words, looks the first word up in its command table, checks the argument
 * count and calls the handler. The constructor connects the frontend callbacks to the parameter
 * windows and the replay timer, then registers every command group, so all commands exist once it
 * returns. Errors are reported line by line, and Run goes on after a failed line but returns
 * status 1.
 */
#include "console/console.h"

#include <charconv>
#include <exception>
#include <istream>
#include <ostream>

#include "analysis/descriptions.h"
#include "console/console_commands.h"

namespace geomira::console {
namespace {

// Gives the German button text written into the question line; the empty string is reached only
// for a value outside the three enumerators.
const char* AnswerText(Answer answer) {
  switch (answer) {
    case Answer::Yes: return "Ja";
    case Answer::No: return "Nein";
    case Answer::Cancel: return "Abbrechen";
  }
  return "";
}

// A message is one output line: line breaks inside it are written as "\n".
std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "\r\n" pair counts as one break: the '\r' is skipped and the '\n' writes the escape, so
    // "a\r\nb" becomes a\nb, while a lone '\r' is escaped as well.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r')
      line += "\\n";
    else
      line += text[i];
  }
  return line;
}

}  // namespace

// The kind and the caption are dropped; only the text reaches the output.
void ConsoleFrontend::ShowMessage(MessageKind, const std::string&, const std::string& text) {
  out_ << "message: " << OneLine(text) << '\n';
}

Answer ConsoleFrontend::Ask(const std::string&, const std::string& text, bool withCancel) {
  Answer answer = Answer::Yes;
  // Answers queued by yes, no and cancel are used up one per question, oldest first.
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  // A Yes/No box has no Cancel button: closing it means No.
  if (answer == Answer::Cancel && !withCancel) answer = Answer::No;
  out_ << "question: " << OneLine(text) << " -> " << AnswerText(answer) << '\n';
  return answer;
}

// These forwards do something only when the console has set the callback; otherwise the event is
// ignored, and the value and interval are never used.
void ConsoleFrontend::ParameterCreated(const std::string& name, float) {
  if (onParameterCreated) onParameterCreated(name);
}

void ConsoleFrontend::ParameterDropped(const std::string& name) {
  if (onParameterDropped) onParameterDropped(name);
}

void ConsoleFrontend::ReplayTimerChanged(bool on, int) {
  if (onReplayTimer) onReplayTimer(on);
}

// Returning false tells the caller that nothing was saved.
bool ConsoleFrontend::SaveDocument() {
  if (!onSave) return false;
  onSave();
  return true;
}

// Scans the line once. Blanks between words are skipped. For example, point "g1 (P2, P1)" 1 gives
// three words, and a blank line gives an empty vector.
std::vector<std::string> SplitWords(const std::string& line) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] != '"') {
      // Unquoted words are taken as they stand, quotes inside included, so
      // lines written before quoting existed read as before.
      while (i < line.size() && !blank(line[i])) word += line[i++];
      words.push_back(std::move(word));
      continue;
    }
    // A quoted word holds blanks (standard names such as "g1 (P2, P1)");
    // a doubled quote inside stands for one quote.
    const std::size_t start = i++;
    bool closed = false;
    while (i < line.size()) {
      if (line[i] != '"') {
        word += line[i++];
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        word += '"';
        i += 2;
      } else {
        closed = true;
        ++i;
        break;
      }
    }
    if (!closed)
      throw CommandError("Das Anführungszeichen an Stelle " + std::to_string(start + 1) + " wird nicht geschlossen.");
    // Text glued to the closing quote, as in "a"b, is rejected; i, the index of that character, is
    // the closing quote's position counted from 1.
    if (i < line.size() && !blank(line[i]))
      throw CommandError("Nach dem schließenden Anführungszeichen an Stelle " + std::to_string(i) +
                         " fehlt ein Leerzeichen.");
    words.push_back(std::move(word));
  }
  return words;
}

// frontend_ is declared before ws_, so it is built first and ws_ can take its address. The
// callbacks capture this, and the commands are registered only after they are in place.
Console::Console(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), frontend_(out), ws_(&frontend_, PropertyDescriber()) {
  frontend_.onParameterCreated = [this](const std::string& name) { parameterWindows_.Open(name); };
  frontend_.onParameterDropped = [this](const std::string& name) { parameterWindows_.Destroy(name); };
  frontend_.onReplayTimer = [this](bool on) { replayTimer_.SetEnabled(on); };
  replayTimer_.onTick = [this] { replay_.Tick(); };
  replay_.onStep = [this](const std::string& record) { out_ << "play: " << record << '\n'; };
  RegisterAllCommands(*this);
}


void Console::Register(const std::string& name, int minArgs, int maxArgs, const std::string& usage,
                       CommandHandler handler) {
  // Registering a name again replaces the earlier command, so the last group to register a name
  // wins.
  commands_[name] = Command{minArgs, maxArgs, usage, std::move(handler)};
}

const Command* Console::Find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

// afterCommand runs after every line, including skipped and failed ones.
bool Console::RunLine(const std::string& line) {
  const bool ran = RunCommand(line);
  // Also after a command that failed half-way: what it changed is there.
  if (afterCommand) afterCommand(*this);
  return ran;
}

bool Console::RunCommand(const std::string& line) {
  // A comment is a comment whatever quotes it holds.
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  // Blank and comment lines count as success. Past this check the line holds a non-blank
  // character, so SplitWords returns at least one word or throws, and words.front() is valid.
  if (first == std::string::npos || line[first] == '#') return true;
  std::vector<std::string> words;
  try {
    words = SplitWords(line);
  } catch (const CommandError& e) {
    err_ << e.what() << '\n';
    return false;
  }
  const std::string name = words.front();
  const Command* command = Find(name);
  if (!command) {
    err_ << "Unbekannter Befehl: " << name << '\n';
    return false;
  }
  Arguments args(words.begin() + 1, words.end());
  const int count = static_cast<int>(args.size());
  // A maxArgs of -1 means there is no upper limit.
  if (count < command->minArgs || (command->maxArgs >= 0 && count > command->maxArgs)) {
    err_ << "Falsche Anzahl von Argumenten für " << name << " (" << count << " angegeben). Aufruf: "
         << command->usage << '\n';
    return false;
  }
  try {
    command->handler(*this, args);
  } catch (const CommandError& e) {
    err_ << name << ": " << e.what() << '\n';
    return false;
  } catch (const GeomiraError& e) {
    // What the program itself refuses is shown like the GUI's message box.
    ws_.Message(MessageKind::Error, "Geomira", e.what());
  } catch (const std::exception& e) {
    err_ << name << ": Interner Fehler: " << e.what() << '\n';
    return false;
  }
  // The command's output is written out before the next line runs.
  out_.flush();
  return true;
}

int Console::Run(const std::vector<std::string>& lines) {
  int status = 0;
  for (const std::string& line : lines)
    if (!RunLine(line)) status = 1;
  return status;
}

int Console::Run(std::istream& in) {
  int status = 0;
  std::string line;
  while (std::getline(in, line))
    if (!RunLine(line)) status = 1;
  return status;
}

// Accepts only a whole decimal int. Empty text, trailing text such as "12a", a leading '+' or
// blank, and values out of int range all throw, naming `what`.
int Console::ReadInt(const std::string& text, const std::string& what) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw CommandError("'" + text + "' ist keine ganze Zahl (" + what + ").");
  return value;
}

}  // namespace geomira::console
