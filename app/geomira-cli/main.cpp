/*
 * Command-line entry point that declares the expression, run and, in GUI builds, render commands,
 * then parses the arguments and runs the one chosen.
 */
#include <CLI/CLI.hpp>

#include "base/version.h"
#include "console/commands.h"
#ifdef GEOMIRA_WITH_GUI
#include "ui/offscreen_render.h"
#endif

int main(int argc, char** argv) {
  CLI::App app{"Geomira auf der Kommandozeile", "geomira-cli"};
  // Exactly one subcommand must be named.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("geomira-cli ") + geomira::kVersionText, "Versionsnummer zeigen und beenden");
  // Each command's callback writes its exit code here; the command setups receive it by reference.
  int status = 0;
  geomira::console::AddExpressionCommands(app, status);
  geomira::console::AddRunCommand(app, status);
#ifdef GEOMIRA_WITH_GUI
  // Needs a display (OpenGL); tests run it under a virtual one.
  std::string renderFile, renderOut, renderSize;
  CLI::App* render = app.add_subcommand("render", "Bild der Standardansicht einer Szenendatei (PNG, BMP, SVG oder PDF)");
  render->add_option("FILE", renderFile, "Szenendatei (.gmd) oder Skript (.gms)")->required();
  render->add_option("OUT", renderOut, "Bilddatei; .png gibt PNG, .svg SVG, .pdf PDF, sonst BMP")->required();
  render->add_option("--size", renderSize, "BREITExHÖHE, zum Beispiel 1016x779");
  // The lambda captures the locals by reference, which is valid because parsing and running happen
  // before main returns.
  render->callback([&] { status = geomira::ui::RunRenderCommand(renderFile, renderOut, renderSize); });
#endif
  return geomira::console::ParseAndRun(app, argc, argv, status);
}
