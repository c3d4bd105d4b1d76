#include "console/commands.h"

namespace geomira::console {

void AddExpressionCommands(CLI::App& app, int& status) {
  (void)app;
  (void)status;
}

}  // namespace geomira::console
