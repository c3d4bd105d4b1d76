// Undoing deletions that took dependants: as one step, one record at a time
// (scripts of older versions record the parent first), and along chains far
// longer than the call stack could walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "construct/deletion.h"
#include "construct/recompute.h"
#include "expr/variables.h"
#include "model/realise.h"
#include "tests/history/history_fixture.h"

namespace geomira {
namespace {

using testing::HistoryTest;
using testing::PointRecord;
using testing::TwoTripleRecord;
using List = std::vector<std::string>;

// The plane E through A, B and C, and the point S where the line g through
// A and B is constructed: everything hangs on A.
class DeletionUndoTest : public HistoryTest {
 protected:
  void SetUp() override {
    SetVariable("a", ws.vars(), 1);
    Load({PointRecord("A", "a", "0", "0"), PointRecord("B", "0", "1", "0"), PointRecord("C", "0", "0", "1"),
          "Create|Ebene|-1|7|E|1|1|1|-1|" + std::string(testing::kRed) + "|Edurch3P|A#B#C|",
          TwoTripleRecord("Gerade", "g", "0|0|0", "1|1|1", "Create", "Gdurch2P", "A#B")});
    RedoAll(ws);
  }
  // Whether the object follows A: moved with the parameter.
  void MoveA(float value) {
    SetVariable("a", ws.vars(), value);
    ParameterChanged(ws, "a");
  }
  Vector3 Normal() const { return AsPlane(Find("E"))->NormalVector; }
  Vector3 Direction() const { return AsLine(Find("g"))->DirVector; }
};

TEST_F(DeletionUndoTest, OneUndoBringsBackTheWholeConstructionFollowingItsParents) {
  ws.tree().Select(ws.tree().NodeOf(Find("A")));
  ASSERT_TRUE(DeleteSelection(ws));
  EXPECT_EQ(Names(), (List{"B", "C"}));
  ASSERT_EQ(ws.actions().Count(), 8);
  EXPECT_EQ(ParseAction(ws.actions().Strings[5]).ActionKind, "Delete Macro End");
  EXPECT_EQ(ParseAction(ws.actions().Strings[7]).ActionKind, "Delete Macro Begin");
  EXPECT_EQ(ParseAction(ws.actions().Strings[7]).SubjectName, "A");

  UndoAction(ws);
  EXPECT_EQ(Cursor(), 5);
  for (const char* name : {"E", "g"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Find(name), nullptr);
    EXPECT_EQ(Find(name)->Parents[0], "A");
    EXPECT_TRUE(Find(name)->Visible);
  }
  EXPECT_EQ(Find("E")->CreationMode, "Edurch3P");
  EXPECT_EQ(Find("A")->Children, (List{"E", "g"}));
  EXPECT_EQ(Find("B")->Children, (List{"E", "g"}));

  MoveA(2);
  EXPECT_EQ(Direction(), (Vector3{-2, 1, 0}));
  EXPECT_TRUE(Find("E")->Visible);
  const Vector3 n = Normal();
  EXPECT_NEAR(n.x * 2, n.z, 1e-5f);  // through (2,0,0), (0,1,0), (0,0,1)

  RedoAction(ws);
  EXPECT_EQ(Cursor(), 8);
  EXPECT_EQ(Names(), (List{"B", "C"}));
  UndoAll(ws);
  EXPECT_EQ(Cursor(), 0);
  EXPECT_TRUE(Names().empty());
}

// Older versions recorded the parent first and made no macro: undone one
// record at a time, the dependants come back first and wait for the parent.
TEST_F(DeletionUndoTest, RecordsOfTheParentFirstUndoneOneAtATimeRestoreTheLinks) {
  Load({PointRecord("A", "a", "0", "0", "Delete"),
        TwoTripleRecord("Gerade", "g", "0|0|0", "1|1|1", "Delete", "Gdurch2P", "A#B"),
        "Delete|Ebene|-1|7|E|1|1|1|-1|" + std::string(testing::kRed) + "|Edurch3P|A#B#C|"});
  RedoAll(ws);
  EXPECT_EQ(Names(), (List{"B", "C"}));

  UndoAction(ws);
  UndoAction(ws);
  // Not yet: the parent is still missing, so they stay where their texts are.
  EXPECT_EQ(Find("g")->Parents, (List{"", "B"}));
  EXPECT_EQ(Find("E")->Parents, (List{"", "B", "C"}));
  UndoAction(ws);
  EXPECT_EQ(Find("g")->Parents, (List{"A", "B"}));
  EXPECT_EQ(Find("E")->Parents, (List{"A", "B", "C"}));
  EXPECT_EQ(Find("A")->Children, (List{"E", "g"}));

  MoveA(2);
  EXPECT_EQ(Direction(), (Vector3{-2, 1, 0}));
  EXPECT_TRUE(Find("E")->Visible);
  EXPECT_NEAR(Normal().x * 2, Normal().z, 1e-5f);
}

// A child waits for its parent only as long as undo goes on: once anything
// new is recorded, the parent coming back adopts nobody.
TEST_F(DeletionUndoTest, ARecordMadeMeanwhileEndsTheWait) {
  Load({PointRecord("A", "a", "0", "0", "Delete"),
        TwoTripleRecord("Gerade", "g", "0|0|0", "1|1|1", "Delete", "Gdurch2P", "A#B")});
  RedoAll(ws);
  UndoAction(ws);  // g back, waiting for A
  UndoAction(ws);
  EXPECT_EQ(Find("g")->Parents, (List{"A", "B"})) << "undo went on";
  RedoAction(ws);
  RedoAction(ws);
  UndoAction(ws);  // g back, waiting for A
  RecordChange(ws, *Find("C"), *Find("C"), "ChangeName");
  UndoAction(ws);  // the rename
  UndoAction(ws);  // A back
  ASSERT_NE(Find("A"), nullptr);
  EXPECT_EQ(Find("g")->Parents, (List{"", "B"}));
  EXPECT_TRUE(Find("A")->Children.empty());
}

TEST_F(DeletionUndoTest, BrokenDeletionMacrosEndWithAClearError) {
  struct Case {
    const char* why;
    List lines;
    bool undo;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"end record without begin record", {PointRecord("A", "a", "0", "0", "Delete Macro End")}, false,
       kMissingDeletionMacroEnd},
      {"a creation macro inside",
       {PointRecord("B", "0", "1", "0", "Delete Macro End"), PointRecord("X", "1", "0", "0", "Create Macro Begin"),
        PointRecord("A", "a", "0", "0", "Delete Macro Begin")},
       false, kNestedMacro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const int cursor = Cursor();
    Load(c.lines);
    try {
      RedoAll(ws);
      FAIL() << "no error";
    } catch (const MacroError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(Cursor(), cursor);
    List names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (List{"A", "B", "C", "E", "g"}));
    ws.actions().Strings.resize(static_cast<std::size_t>(cursor));
  }
}

// Each point the child of the one before: deleting the first takes all,
// without a call per link on the stack, and one undo brings all back linked.
TEST_F(HistoryTest, ALongChainIsDeletedAndRestoredWhole) {
  constexpr int kLinks = 20000;
  TObject* previous = nullptr;
  for (int i = 0; i < kLinks; ++i) {
    TPunkt& point = NewPoint(ws, static_cast<float>(i), 0, 0);
    const std::string name = "K" + std::to_string(i);
    ws.document().SetName(point, name);
    ws.tree().SetText(ws.tree().NodeOf(&point), name);
    if (previous) {
      point.Parents = {previous->Name};
      AddChild(previous, name);
    }
    previous = &point;
  }
  DeleteObject(ws, ws.tree().NodeOf(Find("K0")), /*record=*/true, /*withDependants=*/true);
  EXPECT_TRUE(Names().empty());
  ASSERT_EQ(ws.actions().Count(), kLinks);
  EXPECT_EQ(ParseAction(ws.actions().Strings.front()).SubjectName, "K" + std::to_string(kLinks - 1));
  EXPECT_EQ(ParseAction(ws.actions().Strings.back()).SubjectName, "K0");

  UndoAction(ws);
  EXPECT_EQ(Cursor(), 0);
  ASSERT_EQ(ws.document().CountOf(ObjectKind::Point), kLinks);
  EXPECT_EQ(Find("K1")->Parents, (List{"K0"}));
  EXPECT_EQ(Find("K" + std::to_string(kLinks - 2))->Children, (List{"K" + std::to_string(kLinks - 1)}));
  RedoAction(ws);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace geomira
