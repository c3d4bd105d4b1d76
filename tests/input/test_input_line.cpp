// The input line as a user types it: each form and what it must make, the
// refusals with their places, one undo step per line, and the reverse text
// that parses back to the same object.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/descriptions.h"
#include "history/execute.h"
#include "input/input_line.h"
#include "input/input_text.h"
#include "model/document.h"
#include "model/kinds.h"
#include "tests/support/scripted_frontend.h"

namespace geomira::input {
namespace {

using testing::ScriptedFrontend;
using Texts = std::vector<std::string>;

// Bundles a scripted frontend with a workspace that reports to it. The seed is fixed at 7, so
// every session starts from the same state.
struct Session {
  ScriptedFrontend frontend;
  // Members initialise in declaration order, so frontend already exists when its address is handed
  // to the workspace; moving this field above frontend would pass a pointer to an unbuilt object.
  Workspace ws{&frontend, PropertyDescriber()};
  Session() { ws.Seed(7); }

  // A refused line is thrown as InputError rather than returned, so a call outside a try block
  // ends the test with that exception.
  InputOutcome Run(const std::string& line) { return RunInput(ws, line); }
  // ASSERT_TRUE inside this void helper returns only from the helper, so a failing setup line
  // stops the remaining lines but the calling test goes on.
  void RunAll(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ASSERT_TRUE(Run(line).done) << line;
  }
  // Gives nullptr when no object of the document has that name; tests rely on this to prove that
  // undo removed an object.
  TObject* Object(const std::string& name) { return FindObject(name, ws.document()); }
  // Counts every node of the workspace tree; tests compare the count before and after a line to
  // see whether it made or removed anything.
  std::size_t Nodes() const { return ws.tree().AllNodes().size(); }
};

// Three free points, typed first by rows whose line names A, B or C.
const std::vector<std::string> kPoints = {"A(1|2|3)", "B(4|0|0)", "C(0|4|1)"};

// ---- the forms ----

struct FormRow {
  // Lines run before the tested one, each of which must be accepted.
  std::vector<std::string> before;  // lines typed first
  std::string line;
  std::string name;                 // the object the line must make
  ObjectKind kind;
  Texts texts;                      // its record texts
  // Expected CreationMode, empty for an object given by its own numbers rather than built from
  // others.
  std::string mode;
  // Expected parent names in order, with empty slots left out.
  Texts parents;
};

// One test instance per FormRow.
class Forms : public ::testing::TestWithParam<FormRow> {};

TEST_P(Forms, MakeTheirObject) {
  const FormRow& row = GetParam();
  Session s;
  s.RunAll(row.before);
  // The action cursor before the line; after one undo it must be back here.
  const int cursor = s.ws.actions().Cursor;
  InputOutcome outcome = s.Run(row.line);
  ASSERT_TRUE(outcome.done) << row.line;
  TObject* object = s.Object(row.name);
  ASSERT_NE(object, nullptr) << row.line;
  EXPECT_EQ(object->Type(), row.kind) << row.line;
  EXPECT_EQ(TextsOf(*object, TextUse::Record), row.texts) << row.line;
  EXPECT_EQ(object->CreationMode, row.mode) << row.line;
  Texts parents;
  // Parents can hold empty slots, which are skipped so that rows list only real parents.
  for (const std::string& p : object->Parents)
    if (!p.empty()) parents.push_back(p);
  EXPECT_EQ(parents, row.parents) << row.line;
  // One record or one macro: one undo takes the line back.
  UndoAction(s.ws);
  // A line that left several actions would need several undos and leave the cursor past this
  // point.
  EXPECT_EQ(s.ws.actions().Cursor, cursor) << row.line;
}

// Three points, the line g through A and B, and the plane 2x1+x2+2x3=6. For example, g gives
// (1+3r|2-2r|3-3r), and putting that into E gives 10-2r=6, so r=2 and the intersection is
// (7|-2|-3).
const std::vector<std::string> kLesson = {"A(1|2|3)", "B(4|0|0)", "C(0|4|1)", "g: X=A+r*(B-A)", "E: 2x1+x2+2x3=6"};

// Unnamed forms get a running name such as P1, g1 or E1, and unnamed constructions are named after
// their parents, as in S(g;E). A coordinate equation is stored as left side minus right side, so
// "6 = 2x3 + x1" becomes -x1-2x3+6=0, giving {-1,0,-2,6}. The foot of the perpendicular from A on
// E is A-(10-6)/9·(2|1|2) = (1/9|14/9|19/9). It comes about through a perpendicular n(A;E) that
// becomes its parent. Ebene(A,B,C) takes (B-A)×(C-A) = (10|9|4) as normal and -40 as constant.
INSTANTIATE_TEST_SUITE_P(
    InputLine, Forms,
    ::testing::Values(
        // points
        FormRow{{}, "A(1|2|3)", "A", ObjectKind::Point, {"1", "2", "3"}, "", {}},
        FormRow{{}, "A=(1|2|3)", "A", ObjectKind::Point, {"1", "2", "3"}, "", {}},
        FormRow{{}, "(1|2|3)", "P1", ObjectKind::Point, {"1", "2", "3"}, "", {}},
        FormRow{{}, "P(a|1|0)", "P", ObjectKind::Point, {"a", "1", "0"}, "", {}},
        FormRow{{}, "Q(1,5 | −2 | 2·3)", "Q", ObjectKind::Point, {"1,5", "-2", "6"}, "", {}},
        FormRow{{}, "\"Punkt 1\"(0|0|1)", "Punkt 1", ObjectKind::Point, {"0", "0", "1"}, "", {}},
        FormRow{kPoints, "D=A+(0|0|1)", "D", ObjectKind::Point, {"1", "2", "4"}, "", {}},
        // lines
        FormRow{{}, "g: X=(1|2|3)+r*(1|0|0)", "g", ObjectKind::Line, {"1", "2", "3", "1", "0", "0"}, "", {}},
        FormRow{{}, "g: x=(1|2|3)+t·(1|0|0)", "g", ObjectKind::Line, {"1", "2", "3", "1", "0", "0"}, "", {}},
        FormRow{{}, "X=(1|2|3)-s(0|1|0)", "g1", ObjectKind::Line, {"1", "2", "3", "0", "-1", "0"}, "", {}},
        FormRow{kPoints, "g: X=A+r*(B-A)", "g", ObjectKind::Line, {"1", "2", "3", "3", "-2", "-3"}, "Gdurch2P",
                {"A", "B"}},
        FormRow{kPoints, "g=Gerade(A,B)", "g", ObjectKind::Line, {"1", "2", "3", "3", "-2", "-3"}, "Gdurch2P",
                {"A", "B"}},
        FormRow{{}, "g=Gerade((1|2|3),(4|0|0))", "g", ObjectKind::Line, {"1", "2", "3", "3", "-2", "-3"}, "", {}},
        FormRow{kPoints, "s=Strecke(A,B)", "s", ObjectKind::Segment, {"1", "2", "3", "4", "0", "0"}, "Sdurch2P",
                {"A", "B"}},
        FormRow{{}, "s=Strecke((1|2|3);(4|0|0))", "s", ObjectKind::Segment, {"1", "2", "3", "4", "0", "0"}, "",
                {}},
        // planes: coordinate form in both spellings, terms on either side
        FormRow{{}, "E: 2x1+x2+2x3=6", "E", ObjectKind::Plane, {"2", "1", "2", "-6"}, "", {}},
        FormRow{{}, "E: 2x+y+2z=6", "E", ObjectKind::Plane, {"2", "1", "2", "-6"}, "", {}},
        FormRow{{}, "E: x3=0", "E", ObjectKind::Plane, {"0", "0", "1", "0"}, "", {}},
        FormRow{{}, "E: 2x1 = x2 - 4", "E", ObjectKind::Plane, {"2", "-1", "0", "4"}, "", {}},
        FormRow{{}, "E: 6 = 2x3 + x1", "E", ObjectKind::Plane, {"-1", "0", "-2", "6"}, "", {}},
        FormRow{{}, "E: 2(x1+1)+x2=0", "E", ObjectKind::Plane, {"2", "1", "0", "2"}, "", {}},
        FormRow{{}, "E: 0,5x1+a*x2=1", "E", ObjectKind::Plane, {"0,5", "a", "0", "-1"}, "", {}},
        FormRow{{}, "2x1+x2+2x3-6=0", "E1", ObjectKind::Plane, {"2", "1", "2", "-6"}, "", {}},
        FormRow{{}, "E: X=(1|0|0)+r*(1|1|0)+s*(0|1|1)", "E", ObjectKind::Plane,
                {"1", "-1", "1", "-((1)*((1)*(1)-(0)*(1))+(0)*((0)*(0)-(1)*(1))+(0)*((1)*(1)-(1)*(0)))"}, "", {}},
        FormRow{{}, "E: (X-(1|2|3))*(2|1|2)=0", "E", ObjectKind::Plane,
                {"2", "1", "2", "-((1)*(2)+(2)*(1)+(3)*(2))"}, "", {}},
        FormRow{{}, "E: (x-(1|2|3))·(2|1|2)=0", "E", ObjectKind::Plane,
                {"2", "1", "2", "-((1)*(2)+(2)*(1)+(3)*(2))"}, "", {}},
        FormRow{kPoints, "F=Ebene(A,B,C)", "F", ObjectKind::Plane, {"10", "9", "4", "-40"}, "Edurch3P",
                {"A", "B", "C"}},
        FormRow{kLesson, "F=Ebene(C,g)", "F", ObjectKind::Plane, {"10", "9", "4", "-40"}, "EdurchPG", {"C", "g"}},
        FormRow{kPoints, "E: X=A+r*(B-A)+s*(C-A)", "E", ObjectKind::Plane, {"10", "9", "4", "-40"}, "Edurch3P",
                {"A", "B", "C"}},
        // spheres and circles
        FormRow{{}, "K: (X-(1|1|1))^2=9", "K", ObjectKind::Sphere, {"1", "1", "1", "3"}, "", {}},
        FormRow{{}, "K: (X-(1|1|1))²=2^2", "K", ObjectKind::Sphere, {"1", "1", "1", "2"}, "", {}},
        FormRow{{}, "K: (x1-1)^2+(x2-1)^2+(x3-1)^2=9", "K", ObjectKind::Sphere, {"1", "1", "1", "3"}, "", {}},
        FormRow{{}, "K: (x-1)^2+(y+2)^2+z^2=16", "K", ObjectKind::Sphere, {"1", "-2", "0", "4"}, "", {}},
        FormRow{{}, "K=Kugel((1|1|1),3)", "K", ObjectKind::Sphere, {"1", "1", "1", "3"}, "", {}},
        FormRow{{}, "K=Kugel((1|1|1),1,5)", "K", ObjectKind::Sphere, {"1", "1", "1", "1,5"}, "", {}},
        FormRow{kPoints, "K=Kugel(A;2)", "K", ObjectKind::Sphere, {"1", "2", "3", "2"}, "", {}},
        FormRow{{}, "k=Kreis((0|0|2),(0|0|1),2)", "k", ObjectKind::Circle, {"0", "0", "2", "0", "0", "1", "2"}, "",
                {}},
        // constructions, named and unnamed
        FormRow{kLesson, "S=Schnitt(g,E)", "S", ObjectKind::Point, {"7", "-2", "-3"}, "Schnitt", {"g", "E"}},
        FormRow{kLesson, "Schnitt(g,E)", "S(g;E)", ObjectKind::Point, {"7", "-2", "-3"}, "Schnitt", {"g", "E"}},
        FormRow{kLesson, "n=Lot(A,E)", "n", ObjectKind::Line, {"1", "2", "3", "2", "1", "2"}, "Normale", {"A", "E"}},
        FormRow{kLesson, "F=Lotfußpunkt(A,E)", "F", ObjectKind::Point, {"1/9", "14/9", "19/9"},
                "Schnitt", {"n(A;E)", "E"}},
        FormRow{kLesson, "Lotfusspunkt(A,E)", "S(n(A;E);E)", ObjectKind::Point, {"1/9", "14/9", "19/9"},
                "Schnitt", {"n(A;E)", "E"}},
        FormRow{kLesson, "Spurgeraden(E)", "Sg1", ObjectKind::Line, {"3", "0", "0", "-3", "6", "0"}, "Spurgerade",
                {"E"}},
        FormRow{{"A(1|2|3)", "B(4|0|0)", "s=Strecke(A,B)"}, "Endpunkte(s)", "P1", ObjectKind::Point,
                {"1", "2", "3"}, "Anfangspunkt", {"s"}},
        FormRow{{"g: X=(1|2|3)+r*(1|1|1)"}, "Spurpunkte(g)", "P1", ObjectKind::Point, {"-2", "-1", "0"}, "", {}}));

// A plain assignment makes a parameter, a second assignment changes it, and a name that first
// appears inside a value is made on the spot.
TEST(InputLine, ParameterIsMadeAndChanged) {
  Session s;
  ASSERT_TRUE(s.Run("a=2").done);
  // FindVariable gives the index in the variable list; a is the first variable made, so its index
  // is 0.
  ASSERT_EQ(FindVariable("a", s.ws.vars()), 0);
  EXPECT_EQ(s.ws.vars()[0].Value, 2.0f);
  EXPECT_EQ(s.frontend.createdParameters, Texts{"a"});
  s.RunAll({"P(a|1|0)"});
  EXPECT_EQ(AsPoint(s.Object("P"))->Coords.x, 2.0f);
  // A new value moves what uses it.
  ASSERT_TRUE(s.Run("a = 3,5").done);
  EXPECT_EQ(AsPoint(s.Object("P"))->Coords.x, 3.5f);
  // Assigning a new value to an existing parameter does not report it as created a second time.
  EXPECT_EQ(s.frontend.createdParameters, Texts{"a"});
  // A parameter named in the value is made on first use, as in the dialogs.
  ASSERT_TRUE(s.Run("c=2b").done);
  // Only "at least 0" is checked, because the position of b next to c in the list is not pinned
  // down here.
  EXPECT_GE(FindVariable("b", s.ws.vars()), 0);
}

// Distances and angles only report a message and add no object to the tree.
TEST(InputLine, MeasurementsShowTheirMessageAndMakeNothing) {
  Session s;
  s.RunAll(kLesson);
  const std::size_t nodes = s.Nodes();
  // Messages from the setup lines are dropped, so the next three messages belong to the three
  // measurements.
  s.frontend.messages.clear();
  ASSERT_TRUE(s.Run("Abstand(C,E)").done);
  ASSERT_TRUE(s.Run("Abstand(A,E)").done);
  ASSERT_TRUE(s.Run("Winkel(g,E)").done);
  ASSERT_EQ(s.frontend.messages.size(), 3u);
  // C=(0|4|1) satisfies 2·0+4+2·1=6, so the distance message says the point lies in the plane.
  EXPECT_EQ(s.frontend.messages[0].text, "Der Punkt liegt in der Ebene");
  // A lies |2+2+6-6|/3 = 4/3 from E; only the presence of a 1 in the text is checked.
  EXPECT_NE(s.frontend.messages[1].text.find("1"), std::string::npos);
  EXPECT_NE(s.frontend.messages[2].text.find("Winkel"), std::string::npos);
  EXPECT_EQ(s.Nodes(), nodes);
}

// ---- one undo step per line ----

TEST(InputLine, EveryConstructionIsOneUndoStep) {
  // Each entry builds one or more objects from the scene below, including several unnamed ones
  // that make many objects at once (trace lines, trace points, end points).
  const std::vector<std::string> constructions = {
      "S=Schnitt(g,E)", "Schnitt(K,g)", "n=Lot(A,E)",        "Fu=Lotfußpunkt(C,E)", "Lotfußpunkt(C,g)",
      "Spurgeraden(E)", "Spurpunkte(g)", "Endpunkte(s)",     "h=Gerade(A,C)",      "t=Strecke(B,C)",
      "H=Ebene(A,B,C)", "I=Ebene(C,g)",  "Schnitt(E,F)",     "k=Schnitt(K,E)"};
  for (const std::string& line : constructions) {
    // A fresh session for every construction, so no entry depends on an earlier one.
    Session s;
    s.RunAll(kLesson);
    // Adds a sphere, a segment and a second plane for the constructions that need them.
    s.RunAll({"K: (X-(1|1|1))^2=9", "s=Strecke(A,B)", "F: x3=0"});
    const int cursor = s.ws.actions().Cursor;
    const std::size_t nodes = s.Nodes();
    InputOutcome outcome = s.Run(line);
    ASSERT_TRUE(outcome.done) << line;
    const std::size_t made = s.Nodes();
    // The line must add at least one node; otherwise the undo checks below would pass trivially.
    ASSERT_GT(made, nodes) << line;
    UndoAction(s.ws);
    EXPECT_EQ(s.Nodes(), nodes) << line << ": one undo takes the whole line back";
    EXPECT_EQ(s.ws.actions().Cursor, cursor) << line;
    // Redo must rebuild the same number of nodes, and every name the outcome reported must exist
    // again.
    RedoAction(s.ws);
    EXPECT_EQ(s.Nodes(), made) << line << ": one redo makes it all again";
    for (const std::string& name : outcome.made) EXPECT_NE(s.Object(name), nullptr) << line << ": " << name;
  }
}

// ---- refusals ----

struct BadRow {
  std::string line;
  // Only a substring of the message is compared, so the wording around it may change.
  std::string message;      // a part of the message
  // The exact slice of the line that the error span must cover; it may be empty.
  std::string place;        // the text the message points at
};

// One test instance per BadRow.
class Refusals : public ::testing::TestWithParam<BadRow> {};

TEST_P(Refusals, SayWhereAndChangeNothing) {
  const BadRow& row = GetParam();
  Session s;
  s.RunAll(kLesson);
  const int cursor = s.ws.actions().Cursor;
  const std::size_t nodes = s.Nodes();
  const std::size_t parameters = s.ws.vars().size();
  try {
    s.Run(row.line);
    // Reached only when the line was accepted instead of refused.
    FAIL() << row.line << " was taken";
  } catch (const InputError& error) {
    EXPECT_NE(std::string(error.what()).find(row.message), std::string::npos) << row.line << ": " << error.what();
    // The span bounds are checked before substr, which would throw on a start past the end.
    ASSERT_LE(error.span.from, error.span.to);
    ASSERT_LE(error.span.to, row.line.size());
    EXPECT_EQ(row.line.substr(error.span.from, error.span.to - error.span.from), row.place) << row.line;
  }
  // A refusal leaves the cursor, the tree and the parameter list exactly as they were. This
  // includes a refused line that names an unknown parameter.
  EXPECT_EQ(s.ws.actions().Cursor, cursor) << row.line;
  EXPECT_EQ(s.Nodes(), nodes) << row.line;
  EXPECT_EQ(s.ws.vars().size(), parameters) << row.line;
}

// An empty place means the error points at the end of the line, as when "Q(1|2|" stops before its
// third coordinate.
INSTANTIATE_TEST_SUITE_P(
    InputLine, Refusals,
    ::testing::Values(
        BadRow{"", "leer", ""},
        BadRow{"Q(1|2", "Nach „(1|2“ fehlt „|“ oder „)“", "(1|2"},
        BadRow{"Q(1|2)", "drei Koordinaten", "(1|2)"},
        BadRow{"Q(1|2|3|4)", "nur drei Koordinaten", "(1|2|3|"},
        BadRow{"Q(1||3)", "fehlt eine Koordinate", "|"},
        BadRow{"Q(1|2|", "fehlt eine Koordinate", ""},
        BadRow{"Schnitt(g,Q)", "Unbekanntes Objekt „Q“", "Q"},
        BadRow{"Schnitt(g,E", "fehlt „)“", "(g,E"},
        BadRow{"Schneide(g,E)", "Unbekannter Befehl „Schneide“", "Schneide"},
        BadRow{"S=Foo(g,E)", "Unbekannter Befehl „Foo“", "Foo"},
        BadRow{"g: X=Q+r*(1|0|0)", "Unbekanntes Objekt „Q“", "Q"},
        BadRow{"h: X=g+r*(1|0|0)", "„g“ ist kein Punkt", "g"},
        BadRow{"A(5|5|5)", "existiert bereits", "A"},
        BadRow{"Schnitt(1|2|3)", "Befehlswort", "Schnitt"},
        BadRow{"Gerade=Gerade(A,B)", "Befehlswort", "Gerade"},
        BadRow{"x1: X=(1|2|3)+r*(1|0|0)", "Koordinate", "x1"},
        BadRow{"Lot(E,A)", "„E“ ist kein Punkt", "E"},
        BadRow{"Spurgeraden(g)", "„g“ ist keine Ebene", "g"},
        BadRow{"Ebene(A,A,B)", "drei verschiedene Punkte", "Ebene(A,A,B)"},
        BadRow{"E2: x1*x2=1", "weder eine Ebene noch eine Kugel", "x1*x2=1"},
        BadRow{"E2: x1^3=1", "weder eine Ebene", "x1^3=1"},
        BadRow{"E2: 2x1+x2=6=7", "nur ein Gleichheitszeichen", "="},
        BadRow{"E2: 2=3", "keine Koordinate", "2=3"},
        BadRow{"E2: (x1+x2=3", "fehlt „)“", "(x1+x2=3"},
        BadRow{"E2: x1+x2)=3", "fehlt die „(“", ")"},
        BadRow{"Kugel((1|1|1),3", "fehlt „)“", "((1|1|1),3"},
        BadRow{"E2: X=(1|2|3)", "Richtungsvektor", "E2: X=(1|2|3)"},
        BadRow{"P(1|2|3?)", "3?", "3?"},
        BadRow{"P(1|2|1/0)", "1/0", "1/0"},
        BadRow{"u=u+1", "von sich selbst", "u+1"},
        BadRow{"E=2", "Zehnerpotenz", "E"},
        BadRow{"Abstand(A,E,g)", "zwei Objekte", "Abstand(A,E,g)"},
        BadRow{"d=Abstand(A,E)", "keinen Namen", "d"},
        BadRow{"A", "allein", "A"},
        BadRow{"\"Q(1|2|3)", "Anführungszeichen", "\"Q(1|2|3)"},
        BadRow{"P(1|2|3)\x01", "Steuerzeichen", "\x01"},
        BadRow{"P(1|2|\xff)", "UTF-8", "\xff"}));

// A 100000-digit coordinate and nesting thousands of parentheses deep in a point, a line and a
// plane must each end in InputError.
TEST(InputLine, EnormousAndDeepLinesAreRefusedQuickly) {
  Session s;
  s.RunAll(kLesson);
  const std::string huge = "P(" + std::string(100000, '1') + "|2|3)";
  EXPECT_THROW(s.Run(huge), InputError);
  EXPECT_THROW(s.Run(std::string(3000, '(') + "1|2|3" + std::string(3000, ')')), InputError);
  EXPECT_THROW(s.Run("X=" + std::string(1900, '(') + "A" + std::string(1900, ')') + "+r*(1|0|0)"), InputError);
  EXPECT_THROW(s.Run("E: " + std::string(1000, '(') + "x1" + std::string(1000, ')') + "=1"), InputError);
  // Each kLesson line left one action, and none of the refused lines added one.
  EXPECT_EQ(s.ws.actions().Cursor, static_cast<int>(kLesson.size()));
}

// ---- the reverse ----

TEST(InputText, ShowsTheSchoolNotation) {
  // The reverse text uses the construction where there is one, the normalised coordinate equation
  // for planes, and a squared radius for spheres.
  Session s;
  s.RunAll(kLesson);
  s.RunAll({"K: (x1-1)^2+(x2-1)^2+(x3-1)^2=9", "k=Kreis((0|0|2),(0|0|1),2,5)", "h: X=(1|2|3)+r*(1|0|0)",
            "Schnitt(g,E)", "n=Lot(A,E)", "Lot(B,E)", "s=Strecke(A,B)"});
  // Typed input and printed text differ by design. The plane typed with "=6" prints as "-6=0", the
  // sphere typed with "=9" prints radius 3 as "3^2", g typed as a vector equation through A and B
  // prints as Gerade(A,B), and unnamed constructions print without a name.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"A", "A(1|2|3)"},
      {"g", "g=Gerade(A,B)"},
      {"E", "E: 2x1+x2+2x3-6=0"},
      {"K", "K: (X-(1|1|1))^2=3^2"},
      {"k", "k=Kreis((0|0|2),(0|0|1);2,5)"},
      {"h", "h: X=(1|2|3)+r*(1|0|0)"},
      {"S(g;E)", "Schnitt(g,E)"},
      {"n", "n=Lot(A,E)"},
      {"n(B;E)", "Lot(B,E)"},
      {"s", "s=Strecke(A,B)"},
  };
  for (const auto& [name, text] : rows) {
    ASSERT_NE(s.Object(name), nullptr) << name;
    EXPECT_EQ(InputText(*s.Object(name)), text) << name;
  }
}

// A random scene of every kind and mode; each object's reverse text, typed
// into an empty workspace in creation order, makes the same object.
std::string RandomNumber(std::mt19937& rng, bool parameters) {
  // Integers, negatives and decimal-comma numbers, all of them readable by the input line.
  static const std::vector<std::string> pieces = {"0", "1", "-1", "2", "3", "-4", "5", "1,5", "-0,25", "7"};
  // Expressions in the parameters a and b, which the round trip defines before anything else.
  static const std::vector<std::string> symbolic = {"a", "2a", "a+1", "-b"};
  // With parameters allowed, about one number in five is symbolic.
  if (parameters && rng() % 5 == 0) return symbolic[rng() % symbolic.size()];
  return pieces[rng() % pieces.size()];
}

// A vector in the point notation (x|y|z).
std::string RandomVector(std::mt19937& rng, bool parameters, bool nonzero = false) {
  for (;;) {
    std::string a = RandomNumber(rng, parameters), b = RandomNumber(rng, parameters), c = RandomNumber(rng, parameters);
    // With nonzero set, the all-"0" text is drawn again; only the text is compared, which is
    // enough here because every other piece is nonzero for a=2 and b=-1.
    if (nonzero && a == "0" && b == "0" && c == "0") continue;
    return "(" + a + "|" + b + "|" + c + ")";
  }
}

// Joins the parts that two equal objects must share into one comparable string.
std::string Record(const Workspace& ws, const TObject& object) {
  // What undo and a script rebuild: kind, name, texts, mode and parents.
  std::string text = std::string(Traits(object.Type()).kindWord) + "|" + object.Name;
  for (const std::string& t : TextsOf(object, TextUse::Record)) text += "|" + t;
  text += "|" + object.CreationMode;
  // Parents are joined with '#'.
  for (const std::string& p : object.Parents) text += "#" + p;
  (void)ws;
  return text;
}

// For 25 fixed seeds, builds a random scene, types each object's reverse text into a fresh
// session, and compares the rebuilt objects with the originals.
TEST(InputText, RoundTripOverRandomScenes) {
  for (std::uint32_t seed = 1; seed <= 25; ++seed) {
    std::mt19937 rng(seed);
    Session original;
    original.RunAll({"a=2", "b=-1"});
    std::vector<std::string> points, lines, planes, segments, bodies;
    int made = 0;
    // Random lines may be refused, for example Gerade with the same point picked twice. Such
    // errors are swallowed, and only names that exist afterwards join a pool, so later picks refer
    // to real objects. made counts attempts whether they succeeded or not.
    auto tryLine = [&](const std::string& line, std::vector<std::string>* into, const std::string& name) {
      try {
        if (original.Run(line).done && into && original.Object(name)) into->push_back(name);
      } catch (const InputError&) {
      }
      ++made;
    };
    for (int i = 0; i < 4; ++i) tryLine("P" + std::to_string(i) + RandomVector(rng, true), &points, "P" + std::to_string(i));
    for (int i = 0; i < 12; ++i) {
      const std::string n = std::to_string(i);
      auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
      // Cases 0–5 give objects by numbers. Cases 6–11 build constructions from earlier objects and
      // are skipped when a pool they pick from is too small.
      switch (rng() % 12) {
        case 0: tryLine("Q" + n + "=" + RandomVector(rng, true), &points, "Q" + n); break;
        case 1: tryLine("g" + n + ": X=" + RandomVector(rng, true) + "+r*" + RandomVector(rng, true, true), &lines, "g" + n); break;
        // The fixed -x3 term keeps the coordinate equation from losing all its variables, whatever
        // the other coefficients are.
        case 2: tryLine("E" + n + ": " + RandomNumber(rng, true) + "x1+" + RandomNumber(rng, false) + "x2-x3=" + RandomNumber(rng, true), &planes, "E" + n); break;
        // The squared radius is an integer from 1 to 9.
        case 3: tryLine("K" + n + ": (X-" + RandomVector(rng, true) + ")^2=" + std::to_string(1 + rng() % 9), &bodies, "K" + n); break;
        case 4: tryLine("k" + n + "=Kreis(" + RandomVector(rng, true) + "," + RandomVector(rng, false, true) + ",2)", &bodies, "k" + n); break;
        case 5: tryLine("s" + n + "=Strecke(" + RandomVector(rng, false) + "," + RandomVector(rng, false) + ")", &segments, "s" + n); break;
        case 6: if (points.size() >= 2) tryLine("h" + n + "=Gerade(" + pick(points) + "," + pick(points) + ")", &lines, "h" + n); break;
        case 7: if (points.size() >= 3) tryLine("F" + n + "=Ebene(" + pick(points) + "," + pick(points) + "," + pick(points) + ")", &planes, "F" + n); break;
        case 8: if (!lines.empty() && !planes.empty()) tryLine("S" + n + "=Schnitt(" + pick(lines) + "," + pick(planes) + ")", &points, "S" + n); break;
        case 9: if (!planes.empty()) tryLine("n" + n + "=Lot(" + pick(points) + "," + pick(planes) + ")", &lines, "n" + n); break;
        case 10: if (points.size() >= 2) tryLine("t" + n + "=Strecke(" + pick(points) + "," + pick(points) + ")", &segments, "t" + n); break;
        case 11: if (!points.empty() && !lines.empty()) tryLine("G" + n + "=Ebene(" + pick(points) + "," + pick(lines) + ")", &planes, "G" + n); break;
      }
    }
    ASSERT_GT(made, 0);
    // Typed again from the reverse texts, in creation order.
    Session copy;
    copy.RunAll({"a=2", "b=-1"});
    std::set<std::string> typed;
    std::vector<const TObject*> objects;
    // The action strings are walked in creation order, so every parent is typed before the objects
    // built on it.
    for (const std::string& entry : original.ws.actions().Strings) {
      TActions a = ParseAction(entry);
      if (const TObject* o = original.Object(a.SubjectName); o && a.Visible) objects.push_back(o);
    }
    for (const TObject* o : objects) {
      const std::string text = InputText(*o);
      ASSERT_FALSE(text.empty()) << o->Name;
      // An object can appear in several actions; its text is typed only once, because a second
      // copy would be refused with "existiert bereits".
      if (!typed.insert(text).second) continue;
      ASSERT_TRUE(copy.Run(text).done) << "seed " << seed << ": " << text;
    }
    for (const TObject* o : objects) {
      const TObject* again = copy.Object(o->Name);
      ASSERT_NE(again, nullptr) << "seed " << seed << ": " << InputText(*o);
      EXPECT_EQ(Record(copy.ws, *again), Record(original.ws, *o)) << "seed " << seed << ": " << InputText(*o);
      if (const TPunkt* p = AsPoint(o)) {
        // Coordinates are floats computed again from the text, so they are compared within 1e-5
        // rather than exactly.
        EXPECT_NEAR(AsPoint(again)->Coords.x, p->Coords.x, 1e-5);
        EXPECT_NEAR(AsPoint(again)->Coords.y, p->Coords.y, 1e-5);
        EXPECT_NEAR(AsPoint(again)->Coords.z, p->Coords.z, 1e-5);
      }
    }
  }
}

}  // namespace
}  // namespace geomira::input
