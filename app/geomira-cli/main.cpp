#include <CLI/CLI.hpp>

#include "console/commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Geomira auf der Kommandozeile", "geomira-cli"};
  app.require_subcommand(1);
  int status = 0;
  geomira::console::AddExpressionCommands(app, status);
  geomira::console::AddRunCommand(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  return status;
}
