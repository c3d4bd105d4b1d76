/*
 * Runs the simplify, exact and eval subcommands in-process through RunCli and checks what each
 * writes to standard output and the error stream, and which status it returns. Texts are handled
 * in the order given, one output line each, and may follow a double dash. A text that fails
 * becomes an "error:" line on standard output while the remaining texts still print, and the
 * status is 1. Usage errors give status 2, print nothing on standard output, and put a German
 * complaint with a help hint on the error stream.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/commands.h"

namespace geomira::console {
namespace {

// status is what ParseAndRun returned; out and err hold everything the run wrote to std::cout and
// std::cerr.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs geomira-cli in-process, the way app/geomira-cli/main.cpp does.
Outcome RunCli(std::vector<std::string> args) {
  // The program name goes in front as argv[0], as a real command line has it, so the parser sees
  // the subcommand as the first argument.
  args.insert(args.begin(), "geomira-cli");
  std::vector<char*> argv;
  // The char pointers point into the strings of args, which stays alive until ParseAndRun has
  // finished.
  for (auto& a : args) argv.push_back(a.data());
  CLI::App app{"Geomira auf der Kommandozeile", "geomira-cli"};
  // One subcommand is required; with none, the UsageErrors case expects "Es fehlt ein Befehl".
  app.require_subcommand(1);
  int status = 0;
  AddExpressionCommands(app, status);
  std::ostringstream captured, complaints;
  // Both streams are redirected only for the parse. They are restored before captured and
  // complaints go out of scope, since std::cout and std::cerr would otherwise point at destroyed
  // buffers.
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(complaints.rdbuf());
  status = ParseAndRun(app, static_cast<int>(argv.size()), argv.data(), status);
  std::cout.rdbuf(old);
  std::cerr.rdbuf(oldErr);
  return {status, captured.str(), complaints.str()};
}

TEST(ExpressionCommands, SimplifyWritesOneLinePerText) {
  Outcome r = RunCli({"simplify", "(a+1)^2", "2*3+4", "-5", "-a+a", "1/0"});
  EXPECT_EQ(r.status, 0);
  // "1/0" simplifies to INF and still counts as a success: the status stays 0.
  EXPECT_EQ(r.out, "a^2+2a+1\n10\n-5\n0\nINF\n");
}

TEST(ExpressionCommands, ExactWritesFractionsAndRoots) {
  Outcome r = RunCli({"exact", "0,5", "-0,5", "1,4142135", "3,1415927", "2,5E-3"});
  EXPECT_EQ(r.status, 0);
  // Values that match no fraction or root come back with the float's full digits; 3,1415927 read
  // as a float prints as 3,14159274101257.
  EXPECT_EQ(r.out, "1/2\n-1/2\nsqrt(2)\n3,14159274101257\n0,00249999994412065\n");
}

TEST(ExpressionCommands, ExactReportsTextThatIsNoNumber) {
  Outcome r = RunCli({"exact", "1.5", "2"});
  EXPECT_EQ(r.status, 1);
  // The bad text sets the status to 1, but "2" after it is still written.
  EXPECT_EQ(r.out, "error: '1.5' ist kein gültiger Gleitkommawert\n2\n");
}

TEST(ExpressionCommands, EvalFillsParametersInOrder) {
  // The later --set a=2 overrides a=3: 2a+b is 4-0,5 = 3,5 and ab is 2·(-0,5) = -1. k has no
  // --set, yet k+1 gives 2.
  Outcome r = RunCli({"eval", "--set", "a=3", "--set", "b=-0,5", "--set", "a=2", "2a+b", "ab", "-a", "k+1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "3,5\n-1\n-2\n2\n");
}

TEST(ExpressionCommands, EvalReportsEachFailureAndExitsWithOne) {
  // 1/0 evaluates to INF, which is then reported as no valid float, so one failure line replaces
  // the value.
  Outcome r = RunCli({"eval", "1/3", "1.5", "1/0", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "0,333333343267441\n"
            "error: Das Zeichen . ist nicht einem Ausdruck erlaubt!\n"
            "error: 'INF' ist kein gültiger Gleitkommawert\n"
            "2\n");
}

TEST(ExpressionCommands, UsageErrorsExitWithTwoAndAGermanComplaint) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "Es fehlt ein Befehl: simplify, exact oder eval."},
      {{"nosuch"}, "Unbekannter Befehl: nosuch"},
      {{"simplify"}, "Es fehlt die Angabe TEXT."},
      {{"simplify", "--"}, "Es fehlt die Angabe TEXT."},
      {{"eval", "--set", "ab=1", "1"}, "Ein Parameter ist ein einzelner Buchstabe"},
      {{"eval", "--set", "e=1", "1"}, "Ein Parameter ist ein einzelner Buchstabe"},
      {{"eval", "--set", "a=1.5", "1"}, "ist kein gültiger Gleitkommawert"},
      {{"eval", "--set", "a", "1"}, "Erwartet NAME=WERT"},
      {{"eval", "--set"}, "Zu --set fehlt der Wert."},
  };
  // For each case: status 2, an empty standard output, the complaint and the help hint on the
  // error stream, and no "Run with" text.
  for (const auto& [args, complaint] : cases) {
    Outcome r = RunCli(args);
    SCOPED_TRACE(complaint);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(complaint), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Hilfe: geomira-cli --help"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Run with"), std::string::npos) << r.err;
  }
}

TEST(ExpressionCommands, TextsMayFollowADoubleDash) {
  EXPECT_EQ(RunCli({"simplify", "--", "-a", "2a+1"}).out, "-a\n2a+1\n");
  EXPECT_EQ(RunCli({"eval", "--set", "a=2", "--", "-a"}).out, "-2\n");
  EXPECT_EQ(RunCli({"exact", "--", "-0,5"}).out, "-1/2\n");
}

TEST(ExpressionCommands, TextsKeepTheirOrderWhateverTheyLookLike) {
  // "-a", "-3" and the trailing "--set" after the texts are all taken as texts, not options;
  // "--set" evaluates to INF and is reported as an error.
  Outcome r = RunCli({"eval", "--set", "a=2", "-a", "3", "-a+a", "-3", "--set"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "-2\n3\n0\n-3\nerror: 'INF' ist kein gültiger Gleitkommawert\n");
}

}  // namespace
}  // namespace geomira::console
