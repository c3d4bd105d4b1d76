#include <fstream>
#include <random>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/commands.h"
#include "console/console.h"

namespace geomira::console {

namespace {

struct RunOptions {
  std::vector<std::string> commands;
  std::string file;
  std::optional<std::uint32_t> seed;
};

}  // namespace

void AddRunCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run", "Befehlskonsole: führt Befehle aus -c (der Reihe nach), aus -f DATEI oder von der Standardeingabe aus");
  CLI::Option* command = run->add_option("-c,--command", options->commands, "Ein Befehl (mehrfach möglich)")
                             ->expected(1)
                             ->allow_extra_args(false)
                             ->take_all();
  run->add_option("-f,--file", options->file, "Datei mit einem Befehl je Zeile")->excludes(command);
  run->add_option("--seed", options->seed, "Startwert der Zufallsfarben (für wiederholbare Läufe)");
  run->callback([options, &status]() {
    Console console(std::cout, std::cerr);
    if (options->seed) console.ws().Seed(*options->seed);
    else console.ws().Seed(std::random_device{}());
    if (!options->file.empty()) {
      std::ifstream in(options->file, std::ios::binary);
      if (!in) {
        std::cerr << "Die Datei " << options->file << " kann nicht gelesen werden.\n";
        status = 2;
        return;
      }
      status = console.Run(in);
    } else if (!options->commands.empty()) {
      status = console.Run(options->commands);
    } else {
      status = console.Run(std::cin);
    }
    std::cout.flush();
  });
}

}  // namespace geomira::console
