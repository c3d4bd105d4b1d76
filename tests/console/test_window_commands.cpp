// The console's parameter windows, settings dialog and replay buttons.
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"

namespace geomira::console {
namespace {

using Lines = std::vector<std::string>;

// Runs the commands in a fresh Console and returns its text split into lines, all of standard
// output first and then all of standard error, so the two are not interleaved.
Lines Output(const Lines& commands, int* status = nullptr) {
  std::ostringstream out, err;
  Console console(out, err);
  const int s = console.Run(commands);
  // The status is optional; it is only written when a pointer is given.
  if (status) *status = s;
  Lines lines;
  std::istringstream text(out.str() + err.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

TEST(WindowCommands, ParameterWindowsAsTheWindowWouldShowThem) {
  struct Case {
    Lines commands;
    Lines output;
  };
  // Each case pairs a command list with the exact lines expected. In the second case, a step of
  // 0,5 with min -10 and max 10 gives a slider from -20 to 20, because -10 / 0,5 = -20, and slider
  // position 3 gives the value 3 · 0,5 = 1,5.
  const Case cases[] = {
      // A parameter's first use opens its window.
      {{"point P a 0 0", "param a"},
       {"Variable - a | a = 1 | Regler -50..50 Position 1 Teilung 1 | Beschriftung -50 0 50 | Min -50 | Max 50 | "
        "Schritt 1 | Wert 1"}},
      {{"point P a 0 0", "param a step 0,5", "param a min -10", "param a max 10", "slide a 3", "param a", "json"},
       {"Variable - a | a = 1 | Regler -20..20 Position 3 Teilung 1 | Beschriftung -10 0 10 | Min -10 | Max 10 | "
        "Schritt 0,5 | Wert 1,5"}},
      {{"point P a 0 0", "param a value zwei", "param a min -", "param a step 0", "slide a 2 4", "param a"},
       {"message: 'zwei' ist kein gültiger Gleitkommawert",
        "Variable - a | a = 1 | Regler -50..50 Position 4 Teilung 1 | Beschriftung -50 0 50 | Min - | Max 50 | "
        "Schritt 0 | Wert 4"}},
      // The submenu: a's window closed, b's shown.
      {{"point P a b 0", "param a close", "variables", "variables a", "variables"}, {"a, Alle", "Alle"}},
      // A new scene takes the windows with it.
      {{"point P a 0 0", "param a step 2", "no", "new", "point Q a 0 0", "param a"},
       {"question: Die vorhandene Szene wird gelöscht, wollen Sie erst speichern? -> Nein",
        "Variable - a | a = 1 | Regler -50..50 Position 0 Teilung 1 | Beschriftung -100 0 100 | Min -100 | "
        "Max 100 | Schritt 2 | Wert 1"}},
  };
  for (const Case& c : cases) {
    Lines out = Output(c.commands);
    // Lines starting with '{' are the JSON the console prints, such as the reply to "json". They
    // are dropped so that only the window texts and messages are compared.
    std::erase_if(out, [](const std::string& l) { return !l.empty() && l[0] == '{'; });
    EXPECT_EQ(out, c.output) << ::testing::PrintToString(c.commands);
  }
}

TEST(WindowCommands, SlidingMovesTheDocument) {
  std::ostringstream out, err;
  Console console(out, err);
  // The slide sets the parameter's value directly, and the document still holds only the one
  // point.
  console.Run({"point P a 0 0", "slide a -7"});
  EXPECT_FLOAT_EQ(console.ws().vars()[0].Value, -7);
  EXPECT_EQ(console.ws().document().AllObjects().size(), 1u);
  int status = 0;
  // A separate console, so that the unknown parameter is its only command; it yields status 1.
  Output({"param x"}, &status);
  EXPECT_EQ(status, 1);  // no such parameter
}

TEST(WindowCommands, SettingsDialogFromTheConsole) {
  struct Case {
    Lines commands;
    Lines output;
  };
  // The settings text of a new console, expected both at the start and after "settings standard".
  const Lines defaults = {"AntiAliasing: ja",
                          "Hintergrundfarbe: 54 54 54",
                          "Koordinatenebenen: Farbe 204 204 204, Durchsichtigkeit 50",
                          "Koordinatenraster: Farbe 255 255 255 (Weiß), Durchsichtigkeit 50",
                          "Beschriftung: Farbe 255 255 255 (Weiß), Durchsichtigkeit 100",
                          "Mausempfindlichkeit: 10"};
  // Out-of-range values are held to the limits rather than refused: grid-alpha 150 is shown as 100
  // and plane-alpha -5 as 0. The fourth case shows that "standard" undoes earlier changes.
  const Case cases[] = {
      {{"settings"}, defaults},
      {{"settings background Rot", "settings grid-alpha 150", "settings plane-alpha -5", "settings mouse 40",
        "settings antialiasing nein", "settings"},
       {"AntiAliasing: nein", "Hintergrundfarbe: 255 0 0 (Rot)",
        "Koordinatenebenen: Farbe 204 204 204, Durchsichtigkeit 0",
        "Koordinatenraster: Farbe 255 255 255 (Weiß), Durchsichtigkeit 100",
        "Beschriftung: Farbe 255 255 255 (Weiß), Durchsichtigkeit 100", "Mausempfindlichkeit: 19"}},
      {{"settings ticks-alpha x"},
       {"message: Bitte eine Zahl zwischen 0 und 100 eingeben", "message: 'x' ist kein gültiger Integerwert"}},
      {{"settings ticks-color 1 2 3", "settings background Blau", "settings standard", "settings"}, defaults},
  };
  // Settings cases compare all output, standard error included, since no JSON lines are filtered
  // here.
  for (const Case& c : cases) EXPECT_EQ(Output(c.commands), c.output) << ::testing::PrintToString(c.commands);
}

// Every run starts from three point records, undone with undo-all so that the cursor stands at 0
// and replay has three steps to play.
TEST(WindowCommands, PlayPauseStopAndWait) {
  const Lines three = {"point A 1 0 0", "point B 2 0 0", "point C 3 0 0", "undo-all"};
  // Only "play: " and "message: " lines are kept, cut to 25 characters so that long message texts
  // compare by their start; the final cursor is appended as a line.
  auto run = [&](Lines more) {
    Lines commands = three;
    commands.insert(commands.end(), more.begin(), more.end());
    commands.push_back("json");
    std::ostringstream out, err;
    Console console(out, err);
    console.Run(commands);
    Lines lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);)
      if (line.rfind("play: ", 0) == 0 || line.rfind("message: ", 0) == 0) lines.push_back(line.substr(0, 25));
    lines.push_back("cursor " + std::to_string(console.ws().actions().Cursor));
    return lines;
  };
  // One step at once, the others every three seconds, then the message.
  EXPECT_EQ(run({"play 2"}), (Lines{"play: Create|Punkt|-1|1|A", "cursor 1"}));
  EXPECT_EQ(run({"play 3"}), (Lines{"play: Create|Punkt|-1|1|A", "play: Create|Punkt|-1|2|B", "cursor 2"}));
  // After a pause, waiting adds no further steps, and the cursor stays where the replay stopped.
  EXPECT_EQ(run({"play 3", "pause", "wait 30"}),
            (Lines{"play: Create|Punkt|-1|1|A", "play: Create|Punkt|-1|2|B", "cursor 2"}));
  // The added 3 seconds reach the third step, and the end message follows.
  EXPECT_EQ(run({"play 3", "wait 3"}),
            (Lines{"play: Create|Punkt|-1|1|A", "play: Create|Punkt|-1|2|B", "play: Create|Punkt|-1|3|C",
                   "message: Die Animation is", "cursor 3"}));
  // Stop puts the cursor back to 0 even though two steps were already played.
  EXPECT_EQ(run({"play 3", "stop", "wait 30"}),
            (Lines{"play: Create|Punkt|-1|1|A", "play: Create|Punkt|-1|2|B", "cursor 0"}));
  // Play with no argument runs through to the end message.
  EXPECT_EQ(run({"play"}), (Lines{"play: Create|Punkt|-1|1|A", "play: Create|Punkt|-1|2|B",
                                  "play: Create|Punkt|-1|3|C", "message: Die Animation is", "cursor 3"}));
}

}  // namespace
}  // namespace geomira::console
