#pragma once
// Subcommands of geomira-cli. Each Add* registers one or more CLI11 subcommands
// whose callbacks leave their exit status in `status`.
#include <CLI/CLI.hpp>

namespace geomira::console {

// simplify, exact, eval
void AddExpressionCommands(CLI::App& app, int& status);

// run: the command console over one workspace (-c COMMAND..., -f FILE or stdin)
void AddRunCommand(CLI::App& app, int& status);

// Parses the command line and runs the chosen subcommand. Returns its status,
// CLI11's own for help, and 2 for any other usage error.
int ParseAndRun(CLI::App& app, int argc, char** argv, const int& status);

}  // namespace geomira::console
