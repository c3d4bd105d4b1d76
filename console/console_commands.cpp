/*
 * Registers every command group on one console, then help, which prints each usage line in
 * command-name order because the table is a std::map.
 */
#include "console/console_commands.h"

namespace geomira::console {

void RegisterAllCommands(Console& console) {
  RegisterCreationCommands(console);
  RegisterTreeCommands(console);
  RegisterDocumentCommands(console);
  RegisterGeometryCommands(console);
  // Order matters where names repeat: the history group re-registers load, so it comes after the
  // document group.
  RegisterHistoryCommands(console);
  RegisterWindowCommands(console);
  RegisterAuthoringCommands(console);
  RegisterExplainCommands(console);
  RegisterInputCommands(console);
  RegisterAnimationCommands(console);

  console.Register("help", 0, 0, "help", [](Console& c, const Arguments&) {
    for (const auto& [name, command] : c.Commands()) c.out() << command.usage << '\n';
  });
}

}  // namespace geomira::console
