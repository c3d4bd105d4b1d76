/*
 * Drives the run subcommand in-process through RunCli, which builds the CLI app with
 * AddRunCommand, swaps the standard streams for string streams around ParseAndRun and returns the
 * status with the captured output. The tests cover four things: -c commands run in the given
 * order, standard input is read when no command is given, -f reads a file of commands, and the
 * exit codes. Those codes are 0 even when the document shows messages, 1 after an unknown command
 * and 2 for usage errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/commands.h"

namespace geomira::console {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// Runs `geomira-cli run ...` in-process, as app/geomira-cli/main.cpp does,
// with standard input taken from `input`.
Outcome RunCli(std::vector<std::string> args, const std::string& input = "") {
  // The program name becomes argv[0]; the argv pointers point into the strings of args, which live
  // until the function returns.
  args.insert(args.begin(), "geomira-cli");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  CLI::App app{"Geomira auf der Kommandozeile", "geomira-cli"};
  app.require_subcommand(1);
  int status = 0;
  AddRunCommand(app, status);
  std::ostringstream out, err;
  std::istringstream in(input);
  // Each stream is redirected and its old buffer kept, so that the three can be put back once
  // parsing and running are done.
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  std::streambuf* oldIn = std::cin.rdbuf(in.rdbuf());
  status = ParseAndRun(app, static_cast<int>(argv.size()), argv.data(), status);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  std::cin.rdbuf(oldIn);
  return {status, out.str(), err.str()};
}

TEST(RunCommand, CommandsRunInTheirOrder) {
  Outcome r = RunCli({"run", "--seed", "3", "-c", "point P1 1 2 3", "-c", "point P1 0 0 0", "-c", "select P1",
                      "-c", "describe"});
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind at position 0 tests for a prefix: the second "point P1" is refused with a message, and
  // describe still shows the first P1 at (1 | 2 | 3), so the commands ran in order and the
  // duplicate changed nothing.
  EXPECT_EQ(r.out.rfind("message: Ein Objekt mit diesem Namen existiert bereits!\nPosition:\n(1 | 2 | 3)\n", 0), 0u)
      << r.out;
}

TEST(RunCommand, StandardInputWhenNoCommandIsGiven) {
  Outcome r = RunCli({"run"}, "point P1 1 2 3\nfoo\npoint P2 0 0 0\nselect P2\ndescribe\n");
  // The unknown line sets status 1, yet the lines after it still run: P2 at (0 | 0 | 0) is
  // described.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Unbekannter Befehl: foo\n");
  EXPECT_NE(r.out.find("(0 | 0 | 0)"), std::string::npos) << r.out;
}

TEST(RunCommand, FileOfCommands) {
  auto file = std::filesystem::temp_directory_path() / "geomira_run_command.txt";
  std::ofstream(file) << "sphere K1 0 0 0 -1\n";
  Outcome r = RunCli({"run", "-f", file.string()});
  std::filesystem::remove(file);
  EXPECT_EQ(r.status, 0);
  // A refused sphere is a message on standard output and leaves the status at 0.
  EXPECT_EQ(r.out, "message: Der Radius darf nicht negativ sein!\n");
}

TEST(RunCommand, UsageErrorsExitWithTwo) {
  // Status 2 in each case: -c together with -f, a seed that is not a number, and a file that
  // cannot be opened.
  EXPECT_EQ(RunCli({"run", "-c", "json", "-f", "x.txt"}).status, 2);
  EXPECT_EQ(RunCli({"run", "--seed", "abc"}).status, 2);
  EXPECT_EQ(RunCli({"run", "-f", "/nonexistent/befehle.txt"}).status, 2);
}

}  // namespace
}  // namespace geomira::console
