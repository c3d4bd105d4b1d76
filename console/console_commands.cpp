#include "console/console_commands.h"

namespace geomira::console {

void RegisterAllCommands(Console& console) {
  RegisterCreationCommands(console);
  RegisterTreeCommands(console);
  RegisterDocumentCommands(console);
}

}  // namespace geomira::console
