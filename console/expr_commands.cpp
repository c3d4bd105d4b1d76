/*
 * Adds the simplify, exact and eval subcommands of geomira-cli. Each is a prefix command, so texts
 * starting with "-" reach remaining(), where Texts collects them. Each callback writes one result
 * line per text to standard output and sets the shared status. exact and eval catch a GeomiraError
 * per text, print "error: ..." in its place, go on and set status 1; simplify catches nothing.
 * eval first fills a variable table from its checked --set assignments, then evaluates every text
 * against it.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "console/commands.h"
#include "expr/evaluate.h"
#include "expr/number_text.h"
#include "expr/simplifier.h"
#include "expr/variables.h"

namespace geomira::console {

namespace {

// Expression texts often start with "-" («-5», «-a+1»), which CLI11 would take
// for options. A prefix command stops option parsing at the first argument it
// does not know and hands that one and all that follow to remaining(), in
// order: options first, then the texts.
CLI::App* AddTextCommand(CLI::App& app, const std::string& name, const std::string& description) {
  CLI::App* command = app.add_subcommand(name, description);
  command->prefix_command();
  // Unknown arguments are kept for remaining() instead of being refused.
  command->allow_extras();
  return command;
}

std::vector<std::string> Texts(const CLI::App& command, const std::string& what) {
  std::vector<std::string> texts;
  for (const std::string& text : command.remaining())
    if (text != "--") texts.push_back(text);
  // Without any text, CLI11's RequiredError names the missing argument.
  if (texts.empty()) throw CLI::RequiredError(what);
  return texts;
}

// "NAME=VALUE": one letter other than e/E, and number text with decimal comma.
std::string CheckAssignment(const std::string& assignment) {
  // Returns an empty string when the assignment is valid, which the CLI11 validator takes as
  // passing, and otherwise the reason. For example, a=2,5 passes, while ab=1, e=1 and a=x fail.
  std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) return "Erwartet NAME=WERT, zum Beispiel a=2,5: " + assignment;
  std::string name = assignment.substr(0, eq);
  bool letter = name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
  if (!letter || name == "e" || name == "E") return "Ein Parameter ist ein einzelner Buchstabe außer e und E: " + name;
  if (!IsNumberText(assignment.substr(eq + 1)))
    return "'" + assignment.substr(eq + 1) + "' ist kein gültiger Gleitkommawert";
  return "";
}


}  // namespace

void AddExpressionCommands(CLI::App& app, int& status) {
  CLI::App* simplify = AddTextCommand(app, "simplify", "Vereinfacht Ausdrücke: simplify TEXT... (je TEXT eine Zeile)");
  simplify->callback([simplify, &status]() {
    for (const std::string& text : Texts(*simplify, "TEXT")) std::cout << SimplifyExpression(text) << "\n";
    status = 0;
  });

  CLI::App* exact =
      AddTextCommand(app, "exact", "Exakte Form von Zahlen (Dezimalkomma) als Bruch oder Wurzel: exact NUMBER...");
  exact->callback([exact, &status]() {
    status = 0;
    for (const std::string& text : Texts(*exact, "NUMBER")) {
      try {
        // The value is narrowed to float before its exact form is looked for.
        std::cout << ExactNumberText(static_cast<float>(ReadNumber(text))) << "\n";
      } catch (const GeomiraError& e) {
        std::cout << "error: " << e.what() << "\n";
        status = 1;
      }
    }
  });

  // Held by a shared_ptr so the vector outlives this function, shared by the option that fills it
  // and the callback that reads it.
  auto sets = std::make_shared<std::vector<std::string>>();
  CLI::App* eval = AddTextCommand(
      app, "eval", "Wertet Ausdrücke aus: eval [--set NAME=WERT]... TEXT... (Parameter der Reihe nach belegt)");
  // Each --set takes one value, and repeated --set options are all kept in their order.
  eval->add_option("--set", *sets, "Parameter belegen: NAME=WERT (Dezimalkomma)")
      ->expected(1)
      ->allow_extra_args(false)
      ->take_all()
      ->check(CLI::Validator(
          [](std::string& value) { return CheckAssignment(value); }, "NAME=WERT", "Parameterbelegung"));
  eval->callback([eval, sets, &status]() {
    std::vector<std::string> texts = Texts(*eval, "TEXT");
    TVarsArray table;
    for (const std::string& assignment : *sets) {
      // The validator already required an '=', so eq is always found here.
      std::size_t eq = assignment.find('=');
      SetVariable(assignment.substr(0, eq), table, static_cast<float>(ReadNumber(assignment.substr(eq + 1))));
    }
    status = 0;
    for (const std::string& text : texts) {
      try {
        std::cout << NumberText(EvaluateExpression(text, table)) << "\n";
      } catch (const GeomiraError& e) {
        std::cout << "error: " << e.what() << "\n";
        status = 1;
      }
    }
  });
}

}  // namespace geomira::console
