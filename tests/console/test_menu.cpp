// The tree's context menus as the console prints them ("menu"), what their
// entries run ("menu-run"), and the selection rules of a mouse press.
#include <gtest/gtest.h>

#include <sstream>

#include "console/console.h"
#include "construct/context_menu.h"
#include "model/document.h"
#include "tests/support/console_session.h"
#include "tests/support/drawn.h"

namespace geomira::console {
namespace {

struct Session : ConsoleSession {
  // All state and helpers used below (Run, Find, ok, ws, out, err, status) come from
  // ConsoleSession, built here with 5 as its second argument.
  explicit Session(const Lines& commands) : ConsoleSession(commands, 5) {}
};

// Covers every group kind, with two of several kinds so that pairs can be selected. No command
// here creates "SX3" by name; the cases expect a plane to have added it.
const Lines kScene = {"point P1 1 2 3",        "point P2 4 5 6",          "point P3 0 0 1",
                      "line g1 0 0 0 1 0 0",   "line g2 0 1 0 0 0 1",     "plane E1 0 0 1 -2",
                      "plane E2 1 0 0 -1",     "segment s1 0 0 0 1 1 1",  "circle k1 0 0 0 0 0 1 1",
                      "sphere K1 0 0 0 2"};

struct MenuCase {
  const char* label;
  // Order changes the labels. With two objects of the same kind, the last one selected is named
  // first (P1, P2 gives "durch P2 und P1"). Mixed pairs keep the selection order ("dem Punkt P1
  // und der Geraden g1").
  Lines selection;  // texts in selection order; empty: nothing selected
  // "-" marks a separator line between groups of entries.
  Lines menu;
};
// gtest prints the label instead of the struct's bytes when a case fails.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.label; }

class Menu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Menu, PrintsTheEntriesOfTheSelection) {
  const MenuCase& c = GetParam();
  Session run(kScene);
  ASSERT_EQ(run.status, 0) << run.err.str();
  // Clearing first makes the menu depend only on the case's own selection, not on whatever
  // building the scene left selected.
  run.ws().tree().ClearSelection();
  if (!c.selection.empty()) {
    std::string select = "select";
    for (const std::string& t : c.selection) select += " " + t;
    // RunLine returns whether the line succeeded, so a mistyped name stops the case here rather
    // than producing a misleading menu.
    ASSERT_TRUE(run.console.RunLine(select)) << run.err.str();
  }
  EXPECT_EQ(run.Run("menu"), c.menu);
}

// The label becomes the test name, so each label must be unique and use only letters, digits and
// underscores, as gtest requires. The rules shown: a plane marker counts as a point, and a line
// among three objects, a segment with a sphere, a circle with a point, or a group with a point
// leave only "Objekte schneiden".
INSTANTIATE_TEST_SUITE_P(
    Selections, Menu,
    ::testing::Values(
        MenuCase{"nothing", {}, {}},
        MenuCase{"group_points", {"Punkte"}, {"Neuen Punkt erstellen", "Alle Punkte löschen"}},
        MenuCase{"group_segments", {"Strecken"}, {"Neue Strecke erstellen", "Alle Strecken löschen"}},
        MenuCase{"group_lines", {"Geraden"}, {"Neue Gerade erstellen", "Alle Geraden löschen"}},
        MenuCase{"group_planes", {"Ebenen"}, {"Neue Ebene erstellen", "Alle Ebenen löschen"}},
        MenuCase{"group_circles", {"Kreise"}, {"Neuen Kreis erstellen", "Alle Kreise löschen"}},
        MenuCase{"group_spheres", {"Kugeln"}, {"Neue Kugel hinzufügen", "Alle Kugeln löschen"}},
        MenuCase{"point", {"P1"}, {"Punkt löschen", "Objekt ausblenden"}},
        MenuCase{"segment", {"s1"}, {"Endpunkte einzeichnen", "Strecke löschen", "Objekt ausblenden"}},
        MenuCase{"line", {"g1"}, {"Gerade löschen", "Objekt ausblenden"}},
        MenuCase{"plane", {"E1"}, {"Spurgeraden einzeichnen", "Ebene löschen", "Objekt ausblenden"}},
        MenuCase{"circle", {"k1"}, {"Kreis löschen", "Objekt ausblenden"}},
        MenuCase{"sphere", {"K1"}, {"Kugel löschen", "Objekt ausblenden"}},
        MenuCase{"marker", {"SX3"}, {"Punkt löschen", "Objekt ausblenden"}},
        MenuCase{"two_points",
                 {"P1", "P2"},
                 {"Objekte schneiden", "-", "Gerade durch P2 und P1 erstellen", "Strecke zwischen P2 und P1 erstellen",
                  "-", "Abstand zwischen den Punkten P2 und P1 bestimmen"}},
        MenuCase{"three_points",
                 {"P1", "P2", "P3"},
                 {"Objekte schneiden", "-", "Ebene durch P3 , P1 und P2 erstellen"}},
        MenuCase{"three_with_a_line", {"P1", "P2", "g1"}, {"Objekte schneiden"}},
        MenuCase{"point_line",
                 {"P1", "g1"},
                 {"Objekte schneiden", "-", "Ebene durch g1 und P1 erstellen", "-",
                  "Abstand zwischen dem Punkt P1 und der Geraden g1 bestimmen"}},
        MenuCase{"line_point",
                 {"g1", "P1"},
                 {"Objekte schneiden", "-", "Ebene durch P1 und g1 erstellen", "-",
                  "Abstand zwischen der Geraden g1 und dem Punkt P1 bestimmen"}},
        MenuCase{"line_line",
                 {"g1", "g2"},
                 {"Objekte schneiden", "-", "Abstand zwischen den Geraden g2 und g1 bestimmen", "-",
                  "Winkel zwischen den Geraden g2 und g1 bestimmen"}},
        MenuCase{"point_plane",
                 {"P1", "E1"},
                 {"Objekte schneiden", "-", "Abstand zwischen dem Punkt P1 und der Ebene E1 bestimmen"}},
        MenuCase{"plane_point",
                 {"E1", "P1"},
                 {"Objekte schneiden", "-", "Abstand zwischen der Ebene E1 und dem Punkt P1 bestimmen"}},
        MenuCase{"line_plane",
                 {"g1", "E1"},
                 {"Objekte schneiden", "-", "Abstand zwischen der Geraden g1 und der Ebene E1 bestimmen", "-",
                  "Winkel zwischen der Geraden g1 und der Ebene E1 bestimmen"}},
        MenuCase{"plane_line",
                 {"E1", "g1"},
                 {"Objekte schneiden", "-", "Abstand zwischen der Ebene E1 und der Geraden g1 bestimmen", "-",
                  "Winkel zwischen der Ebene E1 und der Geraden g1 bestimmen"}},
        MenuCase{"plane_plane",
                 {"E1", "E2"},
                 {"Objekte schneiden", "-", "Abstand zwischen den Ebenen E2 und E1 bestimmen", "-",
                  "Winkel zwischen den Ebenen E2 und E1 bestimmen"}},
        // Plane markers count as points.
        MenuCase{"marker_point",
                 {"SX3", "P1"},
                 {"Objekte schneiden", "-", "Gerade durch P1 und SX3 erstellen", "Strecke zwischen P1 und SX3 erstellen",
                  "-", "Abstand zwischen den Punkten P1 und SX3 bestimmen"}},
        MenuCase{"segment_sphere", {"s1", "K1"}, {"Objekte schneiden"}},
        MenuCase{"circle_point", {"k1", "P1"}, {"Objekte schneiden"}},
        MenuCase{"group_and_point", {"Punkte", "P1"}, {"Objekte schneiden"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Menu, TheCommandLineOfTheFirstEdgeCase) {
  Session run({"point P1 1 2 3", "point P2 4 5 6", "select P1 P2", "menu"});
  EXPECT_EQ(run.status, 0);
  // Compares the whole raw output split into lines, so no extra line may appear before or after
  // the menu.
  EXPECT_EQ(SplitLines(run.out.str()),
            (Lines{"Objekte schneiden", "-", "Gerade durch P2 und P1 erstellen",
                   "Strecke zwischen P2 und P1 erstellen", "-", "Abstand zwischen den Punkten P2 und P1 bestimmen"}));
}

TEST(Menu, HiddenObjectOffersToShowIt) {
  // toggle hides K, so the last entry offers to show it. Running that entry makes K visible again,
  // and the entry swaps back.
  Session run({"sphere K 0 0 0 1", "select K", "toggle"});
  EXPECT_EQ(run.Run("menu"), (Lines{"Kugel löschen", "Objekt einblenden"}));
  run.Run("menu-run Objekt einblenden");
  EXPECT_TRUE(run.Find("K")->Visible);
  EXPECT_EQ(run.Run("menu"), (Lines{"Kugel löschen", "Objekt ausblenden"}));
}

TEST(Menu, LocusNodeHasNoMenu) {
  Session run({"point P 1 a 0", "select P", "locus o1 a -1 1 4"});
  ASSERT_TRUE(run.Find("o1")) << run.out.str() << run.err.str();
  run.Run("select o1");
  // The locus is found by name but offers no entries at all, not even delete or hide.
  EXPECT_EQ(run.Run("menu"), Lines{});
}

// ---- the entries run their commands ----

struct RunCase {
  const char* label;
  // The session's last command is the select, so the entry acts on that selection.
  Lines session;       // ends with the selection
  const char* entry;   // the entry clicked
  Lines expectedNew;   // names of objects that must exist afterwards ("" none)
  const char* message; // a message that must have been shown ("" none)
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.label; }

class MenuRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(MenuRun, RunsItsCommand) {
  const RunCase& c = GetParam();
  Session run(c.session);
  ASSERT_EQ(run.status, 0) << run.err.str();
  Lines out = run.Run(std::string("menu-run ") + c.entry);
  // ok reflects only the menu-run line. The message check looks for a substring in any output
  // line: for example, "5" is the distance from (0,0,0) to (3,4,0), because sqrt(9 + 16) = 5.
  EXPECT_TRUE(run.ok) << run.err.str();
  for (const std::string& name : c.expectedNew) EXPECT_TRUE(run.Find(name)) << name;
  if (*c.message) {
    bool shown = false;
    for (const std::string& line : out) shown = shown || line.find(c.message) != std::string::npos;
    EXPECT_TRUE(shown) << c.message;
  }
}

// Built objects follow the same naming as the tools: the line from P1, P2 is "g1 (P2, P1)", the
// segment is "s1 (P1, P2)", and the plane from P1 and g1 is "E1 (g1, P1)". The planes x3 = 2 and
// x3 = 5 give the distance 3.
INSTANTIATE_TEST_SUITE_P(
    Entries, MenuRun,
    ::testing::Values(
        RunCase{"line", {"point P1 0 0 0", "point P2 1 0 0", "select P1 P2"}, "Gerade durch P2 und P1 erstellen",
                {"g1 (P2, P1)"}, ""},
        RunCase{"segment", {"point P1 0 0 0", "point P2 1 0 0", "select P1 P2"}, "Strecke zwischen P2 und P1 erstellen",
                {"s1 (P1, P2)"}, ""},
        RunCase{"distance_points", {"point P1 0 0 0", "point P2 3 4 0", "select P1 P2"},
                "Abstand zwischen den Punkten P2 und P1 bestimmen", {}, "5"},
        RunCase{"plane_3p", {"point P1 0 0 0", "point P2 1 0 0", "point P3 0 1 0", "select P1 P2 P3"},
                "Ebene durch P3 , P1 und P2 erstellen", {"E1 (P3, P1, P2)"}, ""},
        RunCase{"plane_pl", {"point P1 0 0 1", "line g1 0 0 0 1 0 0", "select P1 g1"}, "Ebene durch g1 und P1 erstellen",
                {"E1 (g1, P1)"}, ""},
        RunCase{"plane_distance", {"plane E1 0 0 1 -2", "plane E2 0 0 1 -5", "select E1 E2"},
                "Abstand zwischen den Ebenen E2 und E1 bestimmen", {}, "3"},
        RunCase{"plane_angle", {"plane E1 0 0 1 -2", "plane E2 1 0 0 -5", "select E1 E2"},
                "Winkel zwischen den Ebenen E2 und E1 bestimmen", {}, "90"},
        RunCase{"intersect", {"line g1 0 0 0 1 0 0", "plane E1 1 0 0 -2", "select g1 E1"}, "Objekte schneiden",
                {"S(g1;E1)"}, ""},
        RunCase{"end_points", {"segment s1 0 0 0 1 1 1", "select s1"}, "Endpunkte einzeichnen", {"P1", "P2"}, ""},
        RunCase{"trace_lines", {"plane E1 1 1 1 -1", "select E1"}, "Spurgeraden einzeichnen", {"Sg1", "Sg2", "Sg3"},
                ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MenuRun, DeleteEntriesAskAndDelete) {
  Session run({"point A 0 0 0", "point B 1 0 0", "select A B", "join-line", "select A"});
  // Answers are used in the order the questions come: Yes to deleting, then No to deleting the
  // dependants. Each question is echoed with its answer.
  run.console.frontend().answers = {Answer::Yes, Answer::No};
  Lines out = run.Run("menu-run Punkt löschen");
  EXPECT_EQ(out, (Lines{"question: Wirklich löschen? -> Ja",
                        "question: Möchten Sie alle Objekte, die von diesem abhängen ebenfalls löschen? -> Nein"}));
  EXPECT_FALSE(run.Find("A"));
  TObject* line = run.ws().document().ObjectsOf(ObjectKind::Line).at(0);
  // The line built on A survives the No. Its parent list is then either empty, has an empty second
  // entry, or starts with B.
  EXPECT_TRUE(line->Parents.empty() || line->Parents[1].empty() || line->Parents[0] == "B");

  run.Run("select Punkte");
  run.Run("menu-run Alle Punkte löschen");
  // Deleting the whole point group leaves the line, which had lost its tie to A above.
  EXPECT_EQ(run.ws().document().CountOf(ObjectKind::Point), 0);
  EXPECT_EQ(run.ws().document().CountOf(ObjectKind::Line), 1);

  // A marker is deleted only with its plane.
  run.Run("plane E 1 1 1 -1");
  run.Run("select SX1");
  run.Run("menu-run Punkt löschen");
  // Deleting a marker through its own entry must not take its plane with it.
  EXPECT_TRUE(run.Find("E"));
}

TEST(MenuRun, RefusesEntriesThatAreNotOnTheMenuOrOpenAWindow) {
  Session run({"point P1 0 0 0", "select P1"});
  // An entry that is not on the current menu is refused.
  run.Run("menu-run Gerade löschen");
  EXPECT_FALSE(run.ok);
  run.Run("select Punkte");
  // This entry is on the group's menu, yet it is refused and no point is added.
  run.Run("menu-run Neuen Punkt erstellen");
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.ws().document().CountOf(ObjectKind::Point), 1);
}

// ---- a mouse press in the tree ----

struct PressCase {
  const char* label;
  Lines before;                    // selection before, in order
  // An empty string means the press lands outside every node, which is passed on as nullptr.
  const char* node;                // pressed node's text; "" outside every node
  MouseButton button;
  bool ctrl;
  Lines after;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.label; }

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, UpdatesTheSelection) {
  const PressCase& c = GetParam();
  Session run({"point A 0 0 0", "point B 1 0 0", "point C 0 1 0", "point D 0 0 1"});
  ObjectTree& tree = run.ws().tree();
  tree.ClearSelection();
  // AddToSelection keeps the order of the calls, so "before" is reproduced exactly.
  for (const std::string& t : c.before) tree.AddToSelection(FindTreeNode(t, tree));
  TreeMousePress(run.ws(), *c.node ? FindTreeNode(c.node, tree) : nullptr, c.button, c.ctrl);
  Lines after;
  for (TreeNode* n : tree.Selection()) after.push_back(n->Text);
  EXPECT_EQ(after, c.after);
  // One object selected: its description; otherwise an empty pane.
  EXPECT_EQ(run.ws().Memo1().empty(), c.after.size() != 1);
}

// A plain click replaces even a multiple selection with the pressed node, and Ctrl toggles the
// node, adding it at the end. A right press adds the node, or keeps the selection if the node is
// already in it. A press outside drops the first selected node (B, A, C becomes A, C) and does
// nothing when the selection is empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, Press,
    ::testing::Values(PressCase{"plain_click_in_multi_selection", {"A", "B", "C"}, "A", MouseButton::Left, false, {"A"}},
                      PressCase{"plain_click_elsewhere", {"A", "B"}, "D", MouseButton::Left, false, {"D"}},
                      PressCase{"ctrl_adds_in_order", {"C", "A"}, "B", MouseButton::Left, true, {"C", "A", "B"}},
                      PressCase{"ctrl_removes", {"C", "A", "B"}, "A", MouseButton::Left, true, {"C", "B"}},
                      PressCase{"right_adds", {"A"}, "B", MouseButton::Right, false, {"A", "B"}},
                      PressCase{"right_on_selected_keeps", {"A", "B"}, "A", MouseButton::Right, false, {"A", "B"}},
                      PressCase{"outside_unselects_first", {"B", "A", "C"}, "", MouseButton::Left, false, {"A", "C"}},
                      PressCase{"outside_with_nothing", {}, "", MouseButton::Right, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// After "A, B, C; click A; Ctrl+click B" a segment is built from A and B.
TEST(Press, ConstructionAfterAPlainClickUsesTheNewSelection) {
  Session run({"point A 0 0 0", "point B 1 0 0", "point C 0 1 0", "select A B C"});
  ObjectTree& tree = run.ws().tree();
  // The plain click leaves only A, and the Ctrl press then gives A, B. join-segment must use this
  // new selection, not the A, B, C made by the select command.
  TreeMousePress(run.ws(), FindTreeNode("A", tree), MouseButton::Left, false);
  TreeMousePress(run.ws(), FindTreeNode("B", tree), MouseButton::Left, true);
  run.Run("join-segment");
  EXPECT_TRUE(run.Find("s1 (A, B)"));
}

}  // namespace
}  // namespace geomira::console
