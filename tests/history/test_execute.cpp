/*
 * Exercises the undo/redo executor against a list of record strings. Load fills the list,
 * RedoAction and RedoAll apply records forward from the cursor, and UndoAction and UndoAll apply
 * their inverses backward. Each test then checks the resulting objects, tree nodes, drawn
 * materials and cursor. Records are '|'-separated lines whose first field is the action kind, and
 * macro records bracket several records so that one undo or redo moves the cursor across all of
 * them. InvertAction is tested on its own as the mapping that undo relies on. A failing record
 * must throw and leave the cursor inside the list.
 */
#include <gtest/gtest.h>

#include "expr/evaluate.h"
#include "history/execute.h"
#include "model/realise.h"
#include "tests/history/history_fixture.h"
#include "tests/support/drawn.h"

namespace geomira {
namespace {

using testing::HistoryTest;
using testing::kBlue;
using testing::kRed;
using testing::PointRecord;
using testing::TwoTripleRecord;

// With an empty list both menu entries are off and undo and redo are no-ops. After Load the cursor
// is still 0, so only redo is enabled until a record has been applied.
TEST_F(HistoryTest, UndoAndRedoAtTheEndsDoNothingAndTheMenuFollowsTheCursor) {
  EXPECT_FALSE(EditMenuState(ws.actions()).undo);
  EXPECT_FALSE(EditMenuState(ws.actions()).redo);
  UndoAction(ws);
  RedoAction(ws);
  EXPECT_EQ(Cursor(), 0);

  Load({PointRecord("P1", "1", "2", "3"), PointRecord("P2", "0", "0", "0")});
  EXPECT_FALSE(EditMenuState(ws.actions()).undo);
  EXPECT_TRUE(EditMenuState(ws.actions()).redo);
  RedoAction(ws);
  EXPECT_TRUE(EditMenuState(ws.actions()).undo);
  EXPECT_TRUE(EditMenuState(ws.actions()).redo);
  // RedoAll runs to the end, so the cursor equals the record count (2) and a further redo leaves
  // it unchanged.
  RedoAll(ws);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_TRUE(EditMenuState(ws.actions()).undo);
  EXPECT_FALSE(EditMenuState(ws.actions()).redo);
  RedoAction(ws);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "P2"}));
  UndoAll(ws);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_TRUE(Names().empty());
}

// The position texts are kept as written, while Coords holds their evaluated values: 'a' reads the
// variable set to 2 and '2,5' evaluates to 2.5.
TEST_F(HistoryTest, ACreationRecordRebuildsThePointWithItsTextsColourAndName) {
  ws.vars().push_back({"a", 2});
  Load({PointRecord("P7", "1", "a", "2,5", "Create", "", "", kBlue)});
  RedoAction(ws);
  auto* point = AsPoint(Find("P7"));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Position, (Texts3{"1", "a", "2,5"}));
  EXPECT_EQ(point->Coords, (Vector3{1, 2, 2.5f}));
  // kBlue must give the same diffuse colour on front and back faces and on the label.
  EXPECT_EQ(Drawn(ws, *point).material.frontDiffuse, (Vector4{0, 0, 1, 1}));
  EXPECT_EQ(Drawn(ws, *point).material.backDiffuse, (Vector4{0, 0, 1, 1}));
  ASSERT_NE(ws.sync().LabelOf(*point), nullptr);
  EXPECT_EQ(DrawnLabel(ws, *point).text.text, "P7");
  EXPECT_EQ(DrawnLabel(ws, *point).material.frontDiffuse, (Vector4{0, 0, 1, 1}));
  TreeNode* node = ws.tree().NodeOf(point);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Text, "P7");
  EXPECT_TRUE(point->Visible);

  // Undoing the creation removes both the object and its tree node.
  UndoAction(ws);
  EXPECT_EQ(Find("P7"), nullptr);
  EXPECT_EQ(FindTreeNode("P7", ws.tree()), nullptr);
}

// Each kind's creation record gets the colour and an empty creation mode appended in the loop. The
// checks after the loop read back the stored texts and derived values.
TEST_F(HistoryTest, EveryKindIsCreatedFromItsRecordAndDeletedByItsInverse) {
  struct Case {
    const char* line;
    const char* name;
    ObjectKind kind;
  };
  const std::string red = kRed;
  const Case cases[] = {
      {"Create|Strecke|-1|0|s1|0|0|0|1|2|3|", "s1", ObjectKind::Segment},
      {"Create|Gerade|-1|0|g1|1|0|0|0|1|0|", "g1", ObjectKind::Line},
      {"Create|Ebene|-1|0|E1|0|0|2|-4|", "E1", ObjectKind::Plane},
      {"Create|Kreis|-1|0|k1|1|1|1|0|0|1|2|", "k1", ObjectKind::Circle},
      {"Create|Kugel|-1|0|K1|1|2|3|4|", "K1", ObjectKind::Sphere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The colour and the empty creation mode close every record.
    Load({std::string(c.line) + red + "||"});
    RedoAction(ws);
    TObject* object = Find(c.name);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Type(), c.kind);
    EXPECT_EQ(Drawn(ws, *object).material.frontDiffuse, (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(Drawn(ws, *object).material.backDiffuse, (Vector4{1, 0, 0, 1}));
    EXPECT_NE(ws.tree().NodeOf(object), nullptr);
  }
  auto* plane = AsPlane(Find("E1"));
  EXPECT_EQ(plane->Normale, (Texts3{"0", "0", "2"}));
  EXPECT_EQ(plane->Konstante, "-4");
  // The plane's point is the foot of the perpendicular, -(n_i)(d)/|n|².
  EXPECT_EQ(plane->Aufpunkt, (Texts3{"0", "0", "2"}));
  // With n=(0,0,2) and d=-4, |n|² is 4, so the foot is -(0,0,2)(-4)/4 = (0,0,2).
  EXPECT_EQ(plane->PlanePoint, (Vector3{0, 0, 2}));
  auto* segment = AsSegment(Find("s1"));
  EXPECT_EQ(segment->EndPoint, (Vector3{1, 2, 3}));
  EXPECT_EQ(AsCircle(Find("k1"))->Radius, "2");
  EXPECT_EQ(AsSphere(Find("K1"))->Radius, "4");

  // Each creation's inverse is a deletion, so UndoAll empties the document and RedoAll brings all
  // five objects back.
  UndoAll(ws);
  EXPECT_TRUE(Names().empty());
  RedoAll(ws);
  EXPECT_EQ(Names().size(), 5u);
}

// The segment's record passes '0' as its last argument, and the object comes out invisible with
// kMarkKeptHidden and no tree node. It is still listed as P1's child, so undo has to find it by
// name, not through the tree.
TEST_F(HistoryTest, AHiddenAuxiliaryObjectHasNoNodeAndIsDeletedByName) {
  Load({PointRecord("P1", "0", "0", "0"),
        TwoTripleRecord("Strecke", "s1", "0|0|0", "1|1|1", "Create", "", "P1", "0")});
  RedoAll(ws);
  TObject* segment = Find("s1");
  ASSERT_NE(segment, nullptr);
  EXPECT_FALSE(segment->Visible);
  EXPECT_EQ(segment->Mark, kMarkKeptHidden);
  EXPECT_EQ(ws.tree().NodeOf(segment), nullptr);
  EXPECT_EQ(Find("P1")->Children, (std::vector<std::string>{"s1"}));

  UndoAction(ws);
  EXPECT_EQ(Find("s1"), nullptr);
  EXPECT_TRUE(Find("P1")->Children.empty());
}

TEST_F(HistoryTest, AParentThatNamesNoObjectKeepsItsPlaceButLinksNothing) {
  // Undoing, one record at a time, a deletion that took its dependants:
  // the line comes back before the point it was constructed from.
  Load({PointRecord("P2", "1", "1", "1"),
        TwoTripleRecord("Gerade", "g1", "0|0|0", "1|1|1", "Create", "Gdurch2P", "P1#P2")});
  // P1 does not exist when g1 is created, so g1's first parent slot stays an empty string, while
  // P2 still lists g1 as a child.
  RedoAll(ws);
  TObject* line = Find("g1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Parents, (std::vector<std::string>{"", "P2"}));
  EXPECT_EQ(Find("P2")->Children, (std::vector<std::string>{"g1"}));
  // Not computed from an incomplete construction: it stays where its texts put it.
  EXPECT_TRUE(line->Visible);
  EXPECT_EQ(AsLine(line)->Richtung, (Texts3{"1", "1", "1"}));

  // A point created later under the missing name does not adopt the line.
  Load({PointRecord("P1", "5", "5", "5")});
  RedoAction(ws);
  EXPECT_TRUE(Find("P1")->Children.empty());
}

// The rename record carries the old name and then the new name. Applying it updates the object,
// its tree node text and its drawn label, and undo swaps them back.
TEST_F(HistoryTest, ARenameUndoesAndRedoes) {
  Load({PointRecord("A", "1", "0", "0"), "ChangeName||100||A|B"});
  RedoAll(ws);
  EXPECT_EQ(Find("A"), nullptr);
  ASSERT_NE(Find("B"), nullptr);
  EXPECT_EQ(ws.tree().NodeOf(Find("B"))->Text, "B");
  EXPECT_EQ(DrawnLabel(ws, *AsPoint(Find("B"))).text.text, "B");
  UndoAction(ws);
  ASSERT_NE(Find("A"), nullptr);
  EXPECT_EQ(ws.tree().NodeOf(Find("A"))->Text, "A");
  EXPECT_EQ(Find("B"), nullptr);
  RedoAction(ws);
  EXPECT_NE(Find("B"), nullptr);
}

// The old names here are a group node ('Punkte') and a name with no object ('Q'). Both records are
// passed over without error: the group keeps its name, the cursor still advances to 3 and the
// object list is unchanged.
TEST_F(HistoryTest, ARenameTouchesOnlyObjectNodes) {
  Load({PointRecord("A", "1", "0", "0"), "ChangeName||100||Punkte|X", "ChangeName||100||Q|R"});
  RedoAll(ws);
  EXPECT_NE(ws.tree().FindGroupNode("Punkte"), nullptr);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

TEST_F(HistoryTest, AChangeOfAPointUndoesTextsAndColourAndMovesItsDependants) {
  // The line through P1 and P2 follows P1 in both directions.
  const std::string change = "ChangeObject|Punkt|-1|1|P1|0|0|0|4|a|0|" + std::string(kRed) + "|" + kBlue + "|";
  ws.vars().push_back({"a", 3});
  // The change record holds the old texts 0|0|0, the new texts 4|a|0, then the old colour kRed and
  // the new colour kBlue. Undo swaps these blocks, as the InvertAction test below checks for
  // Punkt.
  Load({PointRecord("P1", "0", "0", "0"), PointRecord("P2", "0", "0", "1"),
        TwoTripleRecord("Gerade", "g1", "0|0|0", "0|0|1", "Create", "Gdurch2P", "P1#P2"), change});
  // With a=3 the texts 4|a|0 evaluate to (4,3,0). The line through P1 and P2=(0,0,1) then has base
  // P1 and direction P2-P1 = (-4,-3,1).
  RedoAll(ws);
  auto* point = AsPoint(Find("P1"));
  auto* line = AsLine(Find("g1"));
  EXPECT_EQ(point->Position, (Texts3{"4", "a", "0"}));
  EXPECT_EQ(point->Coords, (Vector3{4, 3, 0}));
  EXPECT_EQ(Drawn(ws, *point).material.frontDiffuse, (Vector4{0, 0, 1, 1}));
  EXPECT_EQ(line->BasePoint, (Vector3{4, 3, 0}));
  EXPECT_EQ(line->DirVector, (Vector3{-4, -3, 1}));

  // Undo restores the old texts and the red colour on body and label, and recomputes the dependent
  // line back to direction (0,0,1).
  UndoAction(ws);
  EXPECT_EQ(point->Position, (Texts3{"0", "0", "0"}));
  EXPECT_EQ(point->Coords, (Vector3{0, 0, 0}));
  EXPECT_EQ(Drawn(ws, *point).material.frontDiffuse, (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(DrawnLabel(ws, *point).material.frontDiffuse, (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(line->BasePoint, (Vector3{0, 0, 0}));
  EXPECT_EQ(line->DirVector, (Vector3{0, 0, 1}));

  RedoAction(ws);
  EXPECT_EQ(point->Position, (Texts3{"4", "a", "0"}));
  EXPECT_EQ(line->DirVector, (Vector3{-4, -3, 1}));
}

TEST_F(HistoryTest, AChangeWhoseNodeIndexNoLongerFitsFindsTheObjectByName) {
  // P1 was deleted and restored, so it now sits after P2 in the tree; the
  // change recorded at P1's old index must not change P2.
  Load({PointRecord("P2", "0", "0", "0"), PointRecord("P1", "1", "1", "1"),
        "ChangeObject|Punkt|-1|1|P1|1|1|1|7|7|7|" + std::string(kRed) + "|" + kRed + "|"});
  // Only P1 takes the new coordinates 7|7|7; P2 keeps its coordinates and its tree text.
  RedoAll(ws);
  EXPECT_EQ(AsPoint(Find("P1"))->Coords, (Vector3{7, 7, 7}));
  EXPECT_EQ(AsPoint(Find("P2"))->Coords, (Vector3{0, 0, 0}));
  EXPECT_EQ(ws.tree().NodeOf(Find("P2"))->Text, "P2");
}

// The change carries the old normal and constant (0|0|1, -1), then the new ones (0|2|0, -6). The
// new point is -(0,2,0)(-6)/4 = (0,3,0), and undo rebuilds (0,0,1) from 0|0|1 and -1.
TEST_F(HistoryTest, ThePlaneChangeRebuildsPointTextsAndConstant) {
  Load({"Create|Ebene|-1|4|E1|0|0|1|-1|" + std::string(kRed) + "||",
        "ChangeObject|Ebene|-1|4|E1|0|0|1|-1|0|2|0|-6|" + std::string(kRed) + "|" + kRed + "|"});
  RedoAll(ws);
  auto* plane = AsPlane(Find("E1"));
  EXPECT_EQ(plane->Normale, (Texts3{"0", "2", "0"}));
  EXPECT_EQ(plane->Konstante, "-6");
  EXPECT_EQ(plane->Aufpunkt, (Texts3{"0", "3", "0"}));
  UndoAction(ws);
  EXPECT_EQ(plane->Aufpunkt, (Texts3{"0", "0", "1"}));
  EXPECT_EQ(plane->Konstante, "-1");
}

// The locus record names P1 and t, then the end value 2, the start value 0 and 4 steps, as the
// assertions read them. Four steps sample five polyline nodes.
TEST_F(HistoryTest, ALocusRecordSamplesThePointAndItsInverseDeletesIt) {
  Load({PointRecord("P1", "t", "2*t", "0"),
        "Create|Ortslinie|-1|2|o1|P1|t|2|0|4|" + std::string(kRed) + "|Ortslinie|P1|"});
  RedoAll(ws);
  auto* locus = AsLocus(Find("o1"));
  ASSERT_NE(locus, nullptr);
  EXPECT_EQ(locus->TracedPoint, "P1");
  EXPECT_EQ(locus->Steps, 4);
  EXPECT_EQ(locus->StartValue, 0);
  EXPECT_EQ(locus->EndValue, 2);
  EXPECT_EQ(Drawn(ws, *locus).polyline.nodes.size(), 5u);
  // Recording is off while the executor creates it.
  EXPECT_EQ(ws.actions().Count(), 2);
  TreeNode* node = ws.tree().NodeOf(locus);
  ASSERT_NE(node, nullptr);
  // The locus's tree node is placed as a child of P1's node.
  EXPECT_EQ(node->Parent(), ws.tree().NodeOf(Find("P1")));

  UndoAction(ws);
  EXPECT_EQ(Find("o1"), nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1"}));
}

TEST_F(HistoryTest, LocusRecordsOutsideTheToolsBoundsAreRefused) {
  // Each triple breaks a bound: 100001 steps, an infinite end value, or a step count that is not a
  // number. Each throws after P1, leaving the cursor at 1 and no locus.
  for (const char* values : {"2|0|100001", "INF|0|4", "2|0|x"}) {
    SCOPED_TRACE(values);
    // Each case starts from an empty list and an empty document, so that its cursor and object
    // checks are not affected by the previous case.
    ws.actions().Clear();
    for (TObject* object : ws.document().AllObjects()) ws.DestroyObject(object);
    Load({PointRecord("P1", "t", "0", "0"),
          "Create|Ortslinie|-1|2|o1|P1|t|" + std::string(values) + "|" + std::string(kRed) + "|Ortslinie|P1|"});
    EXPECT_THROW(RedoAll(ws), GeomiraError);
    EXPECT_EQ(Cursor(), 1);
    EXPECT_EQ(Find("o1"), nullptr);
  }
}

// Redoing all four records deletes P1 and then o1. The first undo does not bring the locus back,
// so the document stays empty. The second undo restores P1 alone.
TEST_F(HistoryTest, UndoingADeletionThatTookALocusAlongSkipsTheLocus) {
  Load({PointRecord("P1", "t", "0", "0"),
        "Create|Ortslinie|-1|2|o1|P1|t|2|0|4|" + std::string(kRed) + "|Ortslinie|P1|",
        PointRecord("P1", "t", "0", "0", "Delete"),
        "Delete|Ortslinie|-1|2|o1|P1|t|2|0|4|" + std::string(kRed) + "|Ortslinie|P1|"});
  RedoAll(ws);
  EXPECT_TRUE(Names().empty());
  UndoAction(ws);
  EXPECT_TRUE(Names().empty());
  UndoAction(ws);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1"}));
  UndoAll(ws);
  EXPECT_EQ(Cursor(), 0);
  RedoAll(ws);
  EXPECT_TRUE(Names().empty());
}

// When a recomputation during a redo turns an intersection into a point pair,
// it records the pair's end points, and recording drops the redo tail - the
// record being redone and everything after it. The cursor stays within the
// list and the recorded macro undoes as one step.
TEST_F(HistoryTest, APointPairRecordedDuringARedoKeepsTheCursorInsideTheList) {
  // The sphere at the origin with radius 2 and the line through the origin meet in two points, so
  // S1 becomes a point pair. Its recorded macro drops the redo tail (S1's record and X), which is
  // why X never appears and the list ends with the two first records followed by the macro's begin
  // and end.
  Load({"Create|Kugel|-1|0|K1|0|0|0|2|" + std::string(kRed) + "||",
        TwoTripleRecord("Gerade", "g1", "0|0|0", "1|0|0"),
        PointRecord("S1", "0", "0", "0", "Create", "Schnitt", "K1#g1#"), PointRecord("X", "9", "9", "9")});
  RedoAll(ws);
  EXPECT_LE(Cursor(), ws.actions().Count());
  EXPECT_EQ(Cursor(), ws.actions().Count());
  ASSERT_EQ(ws.actions().Count(), 4);
  EXPECT_EQ(ParseAction(ws.actions().Strings[2]).ActionKind, "Create Macro Begin");
  EXPECT_EQ(ParseAction(ws.actions().Strings[3]).ActionKind, "Create Macro End");
  EXPECT_EQ(Find("X"), nullptr);
  TObject* pair = Find("S1");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Type(), ObjectKind::Segment);
  EXPECT_EQ(pair->Mark, kMarkKeptHidden);

  // One undo takes the whole macro back and leaves the cursor at 2, where the macro begins, with
  // no points left.
  UndoAction(ws);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(ws.document().CountOf(ObjectKind::Point), 0);
}

// Create and Delete swap, and each macro Begin swaps with the other kind's End, so a list run
// backwards meets a macro's end before its begin. Other kinds pass through, values stay untouched,
// and inverting twice gives back the kind.
TEST(InvertAction, SwapsKindsAndTheOldAndNewBlocks) {
  struct KindCase {
    const char* kind;
    const char* inverse;
  };
  for (const KindCase& c : {KindCase{"Create", "Delete"}, KindCase{"Delete", "Create"},
                            KindCase{"Create Macro Begin", "Delete Macro End"},
                            KindCase{"Create Macro End", "Delete Macro Begin"},
                            KindCase{"Delete Macro End", "Create Macro Begin"},
                            KindCase{"Delete Macro Begin", "Create Macro End"}, KindCase{"Other", "Other"}}) {
    TActions a;
    a.ActionKind = c.kind;
    a.Value(1) = "x";
    TActions inverse = InvertAction(a);
    EXPECT_EQ(inverse.ActionKind, c.inverse);
    EXPECT_EQ(inverse.Value(1), "x");
    EXPECT_EQ(InvertAction(inverse).ActionKind, c.kind);
  }

  // The old block, the new block and the two colours by kind.
  struct ChangeCase {
    const char* kind;
    int block;
    int oldColour;
  };
  // Values 1..block are the old texts and block+1..2·block the new ones. The inverse swaps these
  // two blocks, then swaps the colours at oldColour and oldColour+1, and leaves the rest. For
  // Punkt, block 3 swaps 1–3 with 4–6, and the colours sit at 7 and 8.
  for (const ChangeCase& c : {ChangeCase{"Punkt", 3, 7}, ChangeCase{"Strecke", 6, 13}, ChangeCase{"Gerade", 6, 13},
                              ChangeCase{"Ebene", 4, 9}, ChangeCase{"Kreis", 7, 15}, ChangeCase{"Kugel", 4, 9}}) {
    SCOPED_TRACE(c.kind);
    TActions a;
    a.ActionKind = "ChangeObject";
    a.ObjectKind = c.kind;
    a.SubjectName = "X";
    a.NodeIndex = 5;
    // Each value is its own index, so any misplaced swap shows up as a wrong number.
    for (int i = 1; i <= 16; ++i) a.Value(i) = std::to_string(i);
    TActions inverse = InvertAction(a);
    for (int i = 1; i <= c.block; ++i) {
      EXPECT_EQ(inverse.Value(i), std::to_string(i + c.block));
      EXPECT_EQ(inverse.Value(i + c.block), std::to_string(i));
    }
    EXPECT_EQ(inverse.Value(c.oldColour), std::to_string(c.oldColour + 1));
    EXPECT_EQ(inverse.Value(c.oldColour + 1), std::to_string(c.oldColour));
    for (int i = c.oldColour + 2; i <= 16; ++i) EXPECT_EQ(inverse.Value(i), std::to_string(i));
    EXPECT_EQ(inverse.ActionKind, "ChangeObject");
    EXPECT_EQ(inverse.SubjectName, "X");
    EXPECT_EQ(inverse.NodeIndex, 5);
  }

  // A rename's inverse swaps the old and the new name.
  TActions rename;
  rename.ActionKind = "ChangeName";
  rename.Value(1) = "A";
  rename.Value(2) = "B";
  TActions back = InvertAction(rename);
  EXPECT_EQ(back.Value(1), "B");
  EXPECT_EQ(back.Value(2), "A");
}

// The intersection of a sphere and a line that yields a point pair, as the
// construction records it: hidden segment, start point, end point.
std::vector<std::string> PointPairMacro() {
  // The begin record is the hidden segment, and the end record closes the macro; S1 and S2 both
  // name s1 as their parent.
  return {TwoTripleRecord("Strecke", "s1", "-1|0|0", "1|0|0", "Create Macro Begin", "", "", "0"),
          PointRecord("S1", "-1", "0", "0", "Create", "Anfangspunkt", "s1##"),
          PointRecord("S2", "1", "0", "0", "Create Macro End", "Endpunkt", "s1##")};
}

TEST_F(HistoryTest, TheThreeRecordMacroUndoesAndRedoesAsOneStep) {
  // Load appends, so P1 sits at index 0 and the three macro records follow from index 1.
  Load({PointRecord("P1", "5", "5", "5")});
  Load(PointPairMacro());
  RedoAction(ws);
  EXPECT_EQ(Cursor(), 1);
  // One redo at the macro's first record runs all three.
  RedoAction(ws);
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "S1", "S2", "s1"}));
  EXPECT_EQ(AsPoint(Find("S2"))->Coords, (Vector3{1, 0, 0}));
  EXPECT_EQ(Find("s1")->Children, (std::vector<std::string>{"S1", "S2"}));

  // One undo at the end record takes all three away, last first, and leaves
  // the cursor on the segment's record.
  UndoAction(ws);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"P1"}));
  EXPECT_TRUE(EditMenuState(ws.actions()).undo);

  RedoAction(ws);
  EXPECT_EQ(Cursor(), 4);
  EXPECT_EQ(Names().size(), 4u);
  UndoAll(ws);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_TRUE(Names().empty());
}

// Each case runs in an emptied list and document. Whatever the failure, the MacroError must name
// an entry inside the list, and the cursor must end within 0..Count.
TEST_F(HistoryTest, BrokenMacrosEndWithAClearErrorInsideTheList) {
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    bool undo;  // run everything, then undo everything
    const char* message;
  };
  const std::vector<Case> cases = {
      {"begin without end", {PointRecord("A", "0", "0", "0", "Create Macro Begin"), PointRecord("B", "1", "0", "0")},
       false, kMissingMacroEnd},
      {"begin as the last line", {PointRecord("A", "0", "0", "0", "Create Macro Begin")}, false, kMissingMacroEnd},
      {"delete-begin without begin", {PointRecord("A", "0", "0", "0"), PointRecord("B", "1", "0", "0", "Delete Macro Begin")},
       false, kMissingMacroBegin},
      {"end without begin, undone",
       {PointRecord("A", "0", "0", "0"), PointRecord("B", "1", "0", "0", "Create Macro End")}, true,
       kMissingMacroBegin},
      {"begin inside a macro",
       {PointRecord("A", "0", "0", "0", "Create Macro Begin"), PointRecord("B", "1", "0", "0", "Create Macro Begin"),
        PointRecord("C", "2", "0", "0", "Create Macro End")},
       false, kNestedMacro},
      {"delete-begin inside a macro",
       {PointRecord("A", "0", "0", "0", "Create Macro Begin"), PointRecord("B", "1", "0", "0", "Delete Macro Begin"),
        PointRecord("C", "2", "0", "0", "Create Macro End")},
       false, kNestedMacro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ws.actions().Clear();
    for (TObject* object : ws.document().AllObjects()) ws.DestroyObject(object);
    Load(c.lines);
    try {
      RedoAll(ws);
      // Cases marked undo must get through the forward run and fail only while undoing; any other
      // case that reaches this line fails the test.
      ASSERT_TRUE(c.undo) << "no error";
      UndoAll(ws);
      FAIL() << "no error";
    } catch (const MacroError& error) {
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_GE(error.entryIndex, 0);
      EXPECT_LT(error.entryIndex, ws.actions().Count());
    }
    EXPECT_GE(Cursor(), 0);
    EXPECT_LE(Cursor(), ws.actions().Count());
  }
}

// B's first text '1+' cannot be evaluated, so RedoAll throws after applying A and leaves the
// cursor on B's record at index 1; C is never reached.
TEST_F(HistoryTest, AFailingRecordStopsTheRedoWhereItFailed) {
  Load({PointRecord("A", "1", "0", "0"), PointRecord("B", "1+", "0", "0"), PointRecord("C", "0", "0", "0")});
  EXPECT_THROW(RedoAll(ws), GeomiraError);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));

  // A fourth field that is not an integer, and a colour that cannot be read.
  ws.actions().Strings[1] = "Create|Punkt|-1|x|B|0|0|0|" + std::string(kRed) + "||";
  EXPECT_THROW(RedoAction(ws), ConversionError);
  ws.actions().Strings[1] = "Create|Punkt|-1|1|B|0|0|0|1;2||";
  EXPECT_THROW(RedoAction(ws), GeomiraError);
  // Neither bad record advances the cursor or creates B.
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));

  // An unknown kind does nothing and the list goes on.
  ws.actions().Strings[1] = "Verschieben|Punkt|-1|1|A|0|0|0|";
  // The unknown kind is passed over, so RedoAll goes on to C and ends at 3.
  RedoAll(ws);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace geomira
