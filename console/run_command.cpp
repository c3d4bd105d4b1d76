/*
 * Adds the "run" subcommand, which feeds a console with commands from -c options, from a file, or
 * from standard input. The options live in a shared RunOptions: CLI11 writes the parsed values
 * into it and the callback reads them. The callback seeds the random colours, can recover from and
 * start a crash journal that is synced after every command, runs the console, and writes the
 * result into the caller's status.
 */
#include <fstream>
#include <random>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/commands.h"
#include "console/console.h"
#include "io/journal.h"

namespace geomira::console {

namespace {

// Filled in by CLI11 while parsing and read by the callback afterwards.
struct RunOptions {
  std::vector<std::string> commands;
  std::string file;
  std::optional<std::uint32_t> seed;
  bool journal = false;
  bool discardJournal = false;
};

}  // namespace

void AddRunCommand(CLI::App& app, int& status) {
  // Shared so that the options outlive this function: CLI11 holds references into it and the
  // callback captures it.
  auto options = std::make_shared<RunOptions>();
  CLI::App* run = app.add_subcommand(
      "run", "Befehlskonsole: führt Befehle aus -c (der Reihe nach), aus -f DATEI oder von der Standardeingabe aus");
  // Each -c takes exactly one value and may be repeated. take_all keeps the values of every
  // occurrence in order.
  CLI::Option* command = run->add_option("-c,--command", options->commands, "Ein Befehl (mehrfach möglich)")
                             ->expected(1)
                             ->allow_extra_args(false)
                             ->take_all();
  // -f and -c exclude each other. With neither, standard input is read.
  run->add_option("-f,--file", options->file, "Datei mit einem Befehl je Zeile")->excludes(command);
  run->add_option("--seed", options->seed, "Startwert der Zufallsfarben (für wiederholbare Läufe)");
  run->add_flag("--journal", options->journal,
                "Journal für die Wiederherstellung nach einem Absturz führen; ein Journal eines abgebrochenen "
                "Laufs wird zu Beginn wiederhergestellt");
  run->add_flag("--discard-journal", options->discardJournal,
                "mit --journal: ein Journal eines abgebrochenen Laufs verwerfen statt wiederherstellen");
  run->callback([options, &status]() {
    Console console(std::cout, std::cerr);
    if (options->seed) console.ws().Seed(*options->seed);
    else console.ws().Seed(std::random_device{}());
    std::unique_ptr<Journal> journal;
    if (options->journal) {
      // A queued No answers the recovery question, so the old journal is discarded. The queue is
      // cleared afterwards so that no answer is left for later commands.
      if (options->discardJournal) console.frontend().answers.push_back(Answer::No);
      OfferRecovery(console.ws());
      console.frontend().answers.clear();
      journal = std::make_unique<Journal>();
      // The journal is captured by reference. It lives in this callback until after the last
      // command has run.
      console.afterCommand = [&journal](Console& c) { journal->Sync(c.ws()); };
      // The first sync records the state before any command has run.
      journal->Sync(console.ws());
    }
    if (!options->file.empty()) {
      std::ifstream in(options->file, std::ios::binary);
      if (!in) {
        std::cerr << "Die Datei " << options->file << " kann nicht gelesen werden.\n";
        // Status 2, the same status a refused command line gets.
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
    // A normal end: the journal is not needed any more.
    if (journal) journal->Close(console.ws());
  });
}

}  // namespace geomira::console
