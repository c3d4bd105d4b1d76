/*
 * Parses the program's command line with CLI11 and reports failures in German. ParseAndRun first
 * matches the leading word against the registered subcommands itself, so an unknown command gets a
 * German message with the command list, and it drops a "--" for prefix commands. CLI11 then
 * parses. Help and version requests exit through the app, and every other parse error is
 * translated by GermanComplaint from CLI11's English message text. The result is 2 for a refused
 * command line and otherwise the status the command's callback wrote through the reference.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "console/commands.h"

namespace geomira::console {

namespace {

// The part of a CLI11 message after its first ": " (the arguments it names).
std::string After(const std::string& message, const std::string& from) {
  // Returns the whole message when the marker does not occur, so an unexpected wording still shows
  // something.
  std::size_t at = message.find(from);
  return at == std::string::npos ? message : message.substr(at + from.size());
}

// The text before the first occurrence of the marker, or the whole message when there is none. For
// example, "X is required" with " is required" gives "X".
std::string Before(const std::string& message, const std::string& to) {
  std::size_t at = message.find(to);
  return at == std::string::npos ? message : message.substr(0, at);
}

std::string CommandList(const CLI::App& app) {
  std::vector<std::string> names;
  // The filter accepts every subcommand, so none is left out of the list.
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) names.push_back(command->get_name());
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " oder " : ", ") + names[i];
  return list;
}

// CLI11 words its complaints in English; the program speaks German.
std::string GermanComplaint(const CLI::App& app, const CLI::ParseError& e) {
  const std::string message = e.what();
  const std::string kind = e.get_name();
  // Each branch matches on CLI11's error name and takes the part of the English message it needs.
  // A subcommand that is missing lists all commands instead.
  if (kind == "RequiredError") {
    if (message.find("subcommand") != std::string::npos) return "Es fehlt ein Befehl: " + CommandList(app) + ".";
    return "Es fehlt die Angabe " + Before(message, " is required") + ".";
  }
  if (kind == "ExtrasError") return "Nicht erwartet: " + After(message, ": ");
  if (kind == "ArgumentMismatch") {
    const std::string option = Before(message, ":");
    if (message.find("missing") != std::string::npos) return "Zu " + option + " fehlt der Wert.";
    return option + " hat zu viele Werte.";
  }
  if (kind == "ValidationError") return message;  // the checks of these commands write German
  if (kind == "ConversionError") return "Der Wert ist ungültig: " + After(message, ": ");
  if (kind == "ExcludesError")
    return "Diese Angaben schließen einander aus: " + Before(message, " excludes ") + " und " +
           After(message, " excludes ") + ".";
  // Any other error keeps CLI11's English text in parentheses.
  return "Fehlerhafter Aufruf (" + message + ").";
}

}  // namespace

int ParseAndRun(CLI::App& app, int argc, char** argv, const int& status) {
  // argv[0] is the program's name and is left out.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only a first word that does not start with "-" is treated as a command name. Options such as
  // --help go straight to CLI11.
  if (!args.empty() && !args[0].empty() && args[0][0] != '-') {
    CLI::App* command = nullptr;
    for (CLI::App* candidate : app.get_subcommands([](CLI::App*) { return true; }))
      if (candidate->check_name(args[0])) command = candidate;
    if (!command) {
      std::cerr << "Unbekannter Befehl: " << args[0] << "\nBefehle: " << CommandList(app)
                << ". Hilfe: " << app.get_name() << " --help\n";
      return 2;
    }
    // The texts of the expression commands may follow a "--", as usual for
    // arguments that start with "-"; CLI11 would refuse them behind it.
    if (command->get_prefix_command()) {
      // Only the first "--" after the command word is removed; any later one stays as an argument.
      auto separator = std::find(args.begin() + 1, args.end(), "--");
      if (separator != args.end()) args.erase(separator);
    }
  }
  std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << GermanComplaint(app, e) << "\nHilfe: " << app.get_name() << " --help\n";
    return 2;
  }
  // The status is read only after parsing, when the command's callback has run and written it.
  return status;
}

}  // namespace geomira::console
