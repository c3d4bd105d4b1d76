/*
 * Tests the commands behind the object tree: selecting nodes by their texts, renaming an object's
 * node and toggling the visibility of the selection. Each test starts from a point P1, a line g1
 * and a plane E1 made by CreateObject, with a frontend that records the texts of shown messages.
 * Renaming is expected to find a free name, tell the user when the typed one was taken, carry the
 * new name into the links of parents and children, and write one ChangeName record. Refused texts,
 * group nodes and marker nodes leave names and records unchanged. Toggling swaps between the
 * normal and kept-hidden marks and leaves markers and point-pair marks as they are.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/descriptions.h"
#include "base/errors.h"
#include "construct/constructions.h"
#include "construct/creation.h"
#include "construct/recompute.h"
#include "construct/tree_commands.h"
#include "model/action_list.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

using Lines = std::vector<std::string>;

// Keeps only the text of each message, so tests can compare them as a list.
class RecordingFrontend : public SilentFrontend {
 public:
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Lines messages;
};

class TreeCommandsTest : public ::testing::Test {
 protected:
  // Builds an object as typed input would, from its kind, its name and the texts of its fields.
  TObject* Draw(ObjectKind kind, const std::string& name, Lines fields) {
    CreationInput input;
    input.kind = kind;
    input.name = name;
    input.fields = std::move(fields);
    return CreateObject(ws, input).object;
  }
  // Messages from making the three objects are cleared, so each test sees only its own.
  void SetUp() override {
    p1 = Draw(ObjectKind::Point, "P1", {"1", "0", "0"});
    g1 = Draw(ObjectKind::Line, "g1", {"0", "0", "0", "1", "0", "0"});
    e1 = Draw(ObjectKind::Plane, "E1", {"0", "0", "1", "-2"});
    ASSERT_TRUE(p1 && g1 && e1);
    frontend.messages.clear();
  }
  // Dereferences without a check; it is only called for objects that have a node.
  TreeNode& NodeOf(const TObject* object) { return *ws.tree().NodeOf(object); }
  Lines SelectionTexts() {
    Lines texts;
    for (TreeNode* node : ws.tree().Selection()) texts.push_back(node->Text);
    return texts;
  }

  RecordingFrontend frontend;
  // Declared after frontend because members are built in order of declaration, so the frontend
  // already exists when the workspace gets its address.
  Workspace ws{&frontend, PropertyDescriber()};
  TObject *p1 = nullptr, *g1 = nullptr, *e1 = nullptr;
};

// ---- selection ----

TEST_F(TreeCommandsTest, SelectKeepsTheGivenOrderAndDescribesASingleObject) {
  // The repeated P1 is dropped. A group text such as Punkte and a marker text such as SX2 can be
  // selected. With several nodes selected, no object is described.
  SelectByTexts(ws, {"E1", "P1", "Punkte", "SX2", "P1"});
  EXPECT_EQ(SelectionTexts(), (Lines{"E1", "P1", "Punkte", "SX2"}));
  EXPECT_TRUE(ws.Memo1().empty());
  EXPECT_EQ(SingleSelectedObject(ws), nullptr);

  SelectByTexts(ws, {"g1"});
  EXPECT_EQ(SingleSelectedObject(ws), g1);
  ASSERT_FALSE(ws.Memo1().empty());
  EXPECT_EQ(ws.Memo1().front(), "Aufpunkt:");

  // A group node alone has no single object.
  SelectByTexts(ws, {"Ebenen"});
  EXPECT_EQ(SingleSelectedObject(ws), nullptr);
}

TEST_F(TreeCommandsTest, SelectingAnUnknownTextChangesNothing) {
  SelectByTexts(ws, {"P1", "g1"});
  EXPECT_THROW(SelectByTexts(ws, {"E1", "p1"}), GeomiraError);  // texts are case-sensitive
  // The failed call leaves the earlier selection whole; E1, which came before the unknown text, is
  // not selected either.
  EXPECT_EQ(SelectionTexts(), (Lines{"P1", "g1"}));
}

// ---- renaming ----

struct RenameCase {
  const char* label;
  const char* typed;
  const char* expectedName;
  bool nameExistsMessage;
};
// Lets gtest print a case by its label.
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.label; }

class RenameTest : public TreeCommandsTest, public ::testing::WithParamInterface<RenameCase> {};

// Renames g1 while P1, P3 and E1 are taken, and expects exactly one record holding the old and the
// new name.
TEST_P(RenameTest, UniqueNameAndChangeNameRecord) {
  const RenameCase& c = GetParam();
  Draw(ObjectKind::Point, "P3", {"0", "0", "0"});
  frontend.messages.clear();
  int records = ws.actions().Count();
  EXPECT_TRUE(RenameNode(ws, NodeOf(g1), c.typed));
  EXPECT_EQ(g1->Name, c.expectedName);
  EXPECT_EQ(NodeOf(g1).Text, c.expectedName);
  EXPECT_EQ(frontend.messages, c.nameExistsMessage ? Lines{kNameExistsMessage} : Lines{});
  ASSERT_EQ(ws.actions().Count(), records + 1);
  EXPECT_EQ(ws.actions().Strings.back(), std::string("ChangeName||100||g1|") + c.expectedName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, RenameTest,
    ::testing::Values(RenameCase{"Free", "h", "h", false},
                      // P1 and P3 exist: the stem P gets the first free number.
                      RenameCase{"TakenByPoint", "P1", "P2", true},
                      RenameCase{"FreeWithDigits", "P31", "P31", false},
                      RenameCase{"TakenWithDigits", "P3", "P2", true},
                      RenameCase{"OwnName", "g1", "g1", false},
                      RenameCase{"TakenByPlane", "E1", "E2", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TreeCommandsTest, RenameToStemOfOwnNameKeepsOwnName) {
  Draw(ObjectKind::Point, "g", {"0", "0", "0"});
  frontend.messages.clear();
  // "g" is taken by the point: candidates g1 (the line's own name) wins.
  EXPECT_TRUE(RenameNode(ws, NodeOf(g1), "g"));
  EXPECT_EQ(g1->Name, "g1");
  EXPECT_EQ(frontend.messages, Lines{kNameExistsMessage});
}

// The line is renamed directly, its node text is set by hand, and it is added as P1's child, so
// the links go both ways before RenameNode is tried on each end.
TEST_F(TreeCommandsTest, RenameCarriesFamilyLinks) {
  TObject* line = &NewConstructedLine(ws, "P1", "g1", "Test", 0, 0, 0, 1, 0, 0);
  Rename(line, "h1", ws.document());
  ws.tree().SetText(ws.tree().NodeOf(line), "h1");
  AddChild(p1, "h1");
  EXPECT_TRUE(RenameNode(ws, NodeOf(p1), "A"));
  // Renaming P1 to A rewrites the line's parents; renaming the line then rewrites P1's child.
  EXPECT_EQ(line->Parents, (Lines{"A", "g1"}));
  EXPECT_TRUE(RenameNode(ws, NodeOf(line), "h2"));
  EXPECT_EQ(p1->Children, Lines{"h2"});
  EXPECT_EQ(FindObject("A", ws.document()), p1);
}

TEST_F(TreeCommandsTest, RenamedLineStillCarriesItsConstructedPlane) {
  TObject* moving = Draw(ObjectKind::Point, "A", {"a", "0", "0"});
  Draw(ObjectKind::Point, "B", {"0", "1", "0"});
  Draw(ObjectKind::Point, "C", {"0", "0", "1"});
  SelectByTexts(ws, {"A", "B"});
  GeradeDurch2Punkte(ws);
  TObject* line = moving->Children.empty() ? nullptr : FindObject(moving->Children.front(), ws.document());
  ASSERT_NE(line, nullptr);
  SelectByTexts(ws, {"C", line->Name});
  EbeneDurchPunktGerade(ws);
  ASSERT_EQ(line->Children.size(), 1u);
  auto* plane = AsPlane(FindObject(line->Children.front(), ws.document()));
  ASSERT_NE(plane, nullptr);

  // The plane's parents must hold the new name h, or a change of a could not reach it through A
  // and h.
  ASSERT_TRUE(RenameNode(ws, NodeOf(line), "h"));
  EXPECT_NE(std::find(plane->Parents.begin(), plane->Parents.end(), "h"), plane->Parents.end());
  Vector3 before = plane->NormalVector;
  SetVariable("a", ws.vars(), 3);
  ParameterChanged(ws, "a");
  EXPECT_NE(plane->NormalVector, before);  // the plane followed A through h
  // The plane through (3|0|0), (0|1|0), (0|0|1): x1 + 3 x2 + 3 x3 = 3.
  Vector3 n = plane->NormalVector;
  // Ratios are compared because the normal's length and sign are not fixed.
  EXPECT_NEAR(n.y / n.x, 3, 1e-4);
  EXPECT_NEAR(n.z / n.x, 3, 1e-4);
}

TEST_F(TreeCommandsTest, GroupAndMarkerNodesKeepTheirTexts) {
  int records = ws.actions().Count();
  // Neither the Punkte group node nor the plane's first marker node takes a new text, and nothing
  // is recorded.
  EXPECT_FALSE(RenameNode(ws, *ws.tree().GroupNode(ObjectKind::Point), "Q"));
  EXPECT_FALSE(RenameNode(ws, NodeOf(e1).Child(0), "Q"));
  EXPECT_EQ(ws.tree().GroupNode(ObjectKind::Point)->Text, "Punkte");
  EXPECT_EQ(NodeOf(e1).Child(0).Text, "SX1");
  EXPECT_EQ(ws.actions().Count(), records);
}

TEST_F(TreeCommandsTest, RenameRefusesNamesThatCannotBeStored) {
  int records = ws.actions().Count();
  // An empty name, or one containing | or #, is refused with exactly one message.
  for (const char* bad : {"", "a|b", "x#y"}) {
    frontend.messages.clear();
    EXPECT_FALSE(RenameNode(ws, NodeOf(g1), bad));
    EXPECT_EQ(frontend.messages.size(), 1u);
  }
  EXPECT_EQ(g1->Name, "g1");
  EXPECT_EQ(ws.actions().Count(), records);
}

// ---- show and hide ----

TEST_F(TreeCommandsTest, ToggleFlipsVisibilityAndSwapsMarks) {
  // Of the four selected nodes, only the objects P1 and E1 are toggled; the marker SX1 and the
  // group node are not.
  SelectByTexts(ws, {"P1", "E1", "SX1", "Punkte"});
  ToggleVisibility(ws);
  EXPECT_FALSE(p1->Visible);
  EXPECT_FALSE(e1->Visible);
  EXPECT_EQ(p1->Mark, kMarkKeptHidden);
  EXPECT_EQ(e1->Mark, kMarkKeptHidden);
  TObject* marker = NodeOf(e1).Child(0).Object;
  EXPECT_TRUE(marker->Visible);  // level 2: untouched
  EXPECT_EQ(marker->Mark, kMarkNormal);
  EXPECT_TRUE(g1->Visible);

  ToggleVisibility(ws);
  EXPECT_TRUE(p1->Visible);
  EXPECT_EQ(p1->Mark, kMarkNormal);
  EXPECT_EQ(e1->Mark, kMarkNormal);
}

TEST_F(TreeCommandsTest, ToggleKeepsAPointPairMark) {
  // Visibility flips but the point-pair mark is kept.
  g1->Mark = kMarkPointPair;
  SelectByTexts(ws, {"g1"});
  ToggleVisibility(ws);
  EXPECT_FALSE(g1->Visible);
  EXPECT_EQ(g1->Mark, kMarkPointPair);  // |-1| - 2
}

}  // namespace
}  // namespace geomira
