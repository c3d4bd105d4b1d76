/*
 * Tests the geometry commands against one fixed scene: tools that build objects from the
 * selection, distance and angle reports, setting a parameter, and loci. Session runs its whole
 * command list in the constructor. It keeps each "message: " line without its prefix and parses
 * the last output line that starts with '{' as JSON, which is what the "json" command prints.
 * Object looks an object up by name in that last snapshot. kScene and With put the same seven
 * objects before every case, so object counts can be compared against kScene.size().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "console/console.h"

namespace geomira::console {
namespace {

using Lines = std::vector<std::string>;
using nlohmann::json;

struct Session {
  explicit Session(const Lines& commands) {
    console.ws().Seed(3);
    status = console.Run(commands);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
      // The prefix "message: " is 9 characters long, so substr(9) keeps only the text.
      if (line.rfind("message: ", 0) == 0) messages.push_back(line.substr(9));
      // Each later JSON line overwrites the earlier one, so last is the final snapshot.
      if (!line.empty() && line[0] == '{') last = json::parse(line);
    }
  }
  json Object(const std::string& name) const {
    for (const json& o : last["objects"])
      if (o["name"] == name) return o;
    // When no object has the name, this returns a null json value.
    return json();
  }
  std::ostringstream out, err;
  Console console{out, err};
  int status = -1;
  Lines messages;
  json last;
};

// The tests below rely on E being the plane x3 = 2 (the traces comment and the distance 2 from P1
// show this). They also rely on P2 at (2,0,0) lying outside the unit sphere K, and on s lying in
// x3 = 0, parallel to E.
const Lines kScene = {"point P1 0 0 0", "point P2 2 0 0", "point P3 0 2 0", "line g 0 0 -1 0 0 1",
                      "plane E 0 0 1 -2", "sphere K 0 0 0 1", "segment s 0 0 0 4 0 0"};

Lines With(Lines more) {
  Lines all = kScene;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// Each command acts on the selection as its tool button does.
TEST(GeometryCommands, ToolsOnTheSelection) {
  struct Case {
    Lines commands;
    // An empty string means the case expects no new object; *made is tested for its first
    // character.
    const char* made;  // the object the command makes, or ""
    const char* kind;
    Lines messages;
  };
  // The expected names fix the parent order. With P1 then P2 selected, join-line gives "g2 (P2,
  // P1)" while join-segment keeps "s2 (P1, P2)"; with three points, the last one selected comes
  // first.
  const Case cases[] = {
      {{"select P1 P2", "join-segment"}, "s2 (P1, P2)", "Strecke", {}},
      {{"select P1 P2", "join-line"}, "g2 (P2, P1)", "Gerade", {}},
      {{"select P1 P2 P3", "plane-3p"}, "E2 (P3, P1, P2)", "Ebene", {}},
      {{"select g P2", "plane-pl"}, "E2 (P2, g)", "Ebene", {}},
      {{"select g E", "intersect"}, "S(g;E)", "Punkt", {}},
      {{"select P2 g", "normal"}, "n(P2;g)", "Gerade", {}},
      {{"select E", "traces"}, "", "", {}},  // x3 = 2: no trace line, no message
      {{"select s", "endpoints"}, "P4", "Punkt", {}},
      {{"select P1", "join-segment"}, "", "", {"Wählen Sie bitte zuerst zwei Punkte aus"}},
      {{"select P1", "join-line"}, "", "", {"Wählen Sie bitte zuerst zwei Punkte aus"}},
      {{"select P1 P2", "plane-3p"}, "", "", {"Wählen Sie bitte zuerst drei Punkte aus"}},
      {{"select P1", "plane-pl"}, "", "", {"Wählen Sie bitte zuerst einen Punkt und eine Gerade aus"}},
      {{"select g", "intersect"}, "", "", {"Markieren Sie bitte mindestens zwei Objekte, die Sie schneiden wollen"}},
      {{"select P2 K", "intersect"}, "", "", {"Keine Schnittmenge vorhanden"}},
      {{"select P1 P2", "normal"}, "", "", {"Wählen Sie bitte zuerst einen Punkt und eine Gerade oder Ebene aus"}},
  };
  for (const Case& c : cases) {
    Lines commands = With(c.commands);
    commands.push_back("json");
    Session run(commands);
    SCOPED_TRACE(c.commands.back());
    EXPECT_EQ(run.status, 0) << run.err.str();
    EXPECT_EQ(run.messages, c.messages);
    if (*c.made) {
      EXPECT_EQ(run.Object(c.made)["kind"], c.kind);
    }
    // Worked count: endpoints adds two points, so 7 + 2 = 9; a plain construction gives 8, and a
    // refused or empty case stays at 7.
    EXPECT_EQ(run.last["objects"].size(), kScene.size() + (*c.made ? (c.commands.back() == "endpoints" ? 2 : 1) : 0));
  }
  // With nothing selected, intersect gives a different message from the one it gives with a single
  // object selected.
  Session none({"intersect"});
  EXPECT_EQ(none.messages, Lines{"Markieren Sie bitte erst die Objekte, die Sie schneiden wollen"});
}

TEST(GeometryCommands, DistanceAndAnglePrintTheirMessage) {
  struct Case {
    Lines commands;
    Lines messages;
  };
  // Numbers use a decimal comma, e.g. "2 (~ 2,000)" for P1 to P2. P1 to E is also 2 because E is
  // x3 = 2. Angle on two points prints no message at all.
  const Case cases[] = {
      {{"select P1 P2", "distance"}, {"Der Abstand ist 2 (~ 2,000)"}},
      {{"select P1 E", "distance"}, {"Der Abstand ist 2 (~ 2,000)"}},
      {{"select g E", "distance"}, {"Die Gerade schneidet die Ebene"}},
      {{"select g E", "angle"}, {"Der Winkel beträgt 90,0°"}},
      {{"select s E", "angle"}, {"Die Gerade ist parallel zur Ebene, oder liegt in der Ebene"}},
      {{"select P1", "distance"},
       {"Wählen Sie bitte zuerst zwei Objekte aus, zwischen denen der Abstand bestimmt werden soll"}},
      {{"select P1 P2 P3", "angle"}, {"Wählen Sie bitte nur zwei Objekte aus"}},
      {{"select P1 P2", "angle"}, {}},
  };
  for (const Case& c : cases) {
    // Every case starts a fresh session, so no selection or object carries over between cases.
    Session run(With(c.commands));
    EXPECT_EQ(run.messages, c.messages) << c.commands.front();
  }
}

TEST(GeometryCommands, SetMovesTheDependants) {
  // A's x coordinate is the parameter a. "2,5" uses a decimal comma, and the segment built on A
  // must follow the new value.
  Session run({"point A a 0 0", "point B 0 1 0", "select A B", "join-segment", "set a 2,5", "json"});
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.last["parameters"][0]["value"], 2.5);
  // The values hold the number 2.5, while the texts keep what was typed, "2,5", and the other
  // coordinates as "0".
  EXPECT_EQ(run.Object("s1 (A, B)")["values"]["StartPoint"], json::parse("[2.5,0.0,0.0]"));
  EXPECT_EQ(run.Object("s1 (A, B)")["texts"]["Punkt1"], json::parse(R"(["2,5","0","0"])"));

  // The refused cases are an unknown parameter, a value that is not a number, and a missing value.
  // Each one gives status 1 and writes to err.
  for (const Lines& bad : {Lines{"set z 1"}, Lines{"point A a 0 0", "set a zwei"}, Lines{"set a"}}) {
    Session refused(bad);
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(refused.err.str().empty());
  }
}

TEST(GeometryCommands, LocusOnTheSelectedPoint) {
  // The arguments after the name are the parameter, a start of -1, an end of 1 and 4 steps. Four
  // steps give 5 nodes, one more than the step count.
  Session run({"point P a 1 0", "select P", "locus OL1 a -1 1 4", "json"});
  EXPECT_EQ(run.status, 0) << run.err.str();
  EXPECT_TRUE(run.messages.empty());
  json locus = run.Object("OL1");
  EXPECT_EQ(locus["kind"], "Ortslinie");
  EXPECT_EQ(locus["values"]["Nodes"].size(), 5u);
  EXPECT_EQ(locus["parents"], json::parse(R"(["P"])"));

  struct Case {
    Lines commands;
    const char* message;
  };
  // Each wrong input gives exactly one message: the wrong kind of selection, a point that depends
  // on no parameter, 0 steps, a fractional step count, an end value that is not a number, and a
  // name already in use.
  const Case cases[] = {
      {{"point P a 1 0", "point Q 1 1 1", "select P Q", "locus OL1 a -1 1 4"}, "Wählen Sie bitte erst einen Punkt aus"},
      {{"point P a 1 0", "line g 0 0 0 1 0 a", "select g", "locus OL1 a -1 1 4"}, "Wählen Sie bitte erst einen Punkt aus"},
      {{"point P 1 1 0", "select P", "locus OL1 a -1 1 4"},
       "Sie müssen einen Punkt wählen der von mindestens einem Parameter abhängig ist"},
      {{"point P a 1 0", "select P", "locus OL1 a -1 1 0"}, "Die Genauigkeit muss mindestens 1 betragen"},
      {{"point P a 1 0", "select P", "locus OL1 a -1 1 1,5"}, "Die Genauigkeit muss eine ganze Zahl sein"},
      {{"point P a 1 0", "select P", "locus OL1 a -1 x 4"},
       "Ein Fehler ist aufgetreten. Überprüfen Sie bitte ihre Angaben"},
      {{"point P a 1 0", "select P", "locus P a -1 1 4"}, "Ein Objekt mit diesem Namen existiert bereits!"},
  };
  for (const Case& c : cases) {
    Session refused(c.commands);
    EXPECT_EQ(refused.messages, Lines{c.message}) << c.commands.back();
  }
}

}  // namespace
}  // namespace geomira::console
