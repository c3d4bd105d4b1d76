// Deleting objects: questions, records, dependants, the Delete key and delete-all.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "construct/deletion.h"
#include "history/actions.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/scripted_frontend.h"

namespace geomira {
namespace {

// The first question ConfirmDelete asks for any deletable object. The tests compare the frontend's
// recorded question texts with this constant byte for byte.
const std::string kReally = "Wirklich l\xC3\xB6schen?";
// The second question. As AnObjectWithoutChildrenAsksOnce shows, it is asked only when the object
// has children and the first question was answered Yes.
const std::string kDependants =
    "M\xC3\xB6" "chten Sie alle Objekte, die von diesem abh\xC3\xA4ngen ebenfalls l\xC3\xB6schen?";

// P1, P2, P3; g1 and g2 through P1 and P2; E1 through P3 and g1.
struct Scene {
  // The scripted frontend records every question it is asked and answers from its `answers` queue,
  // in order.
  testing::ScriptedFrontend fe;
  // This member must come after `fe`, because members are built in declaration order and the
  // workspace is handed `&fe`.
  Workspace ws{&fe, {}};

  // The objects are built in this order so that `Remaining()` lists them as P1, P2, P3, g1, g2,
  // E1. Every expected `remaining` list in the cases below relies on that order.
  Scene() {
    Point("P1");
    Point("P2");
    Point("P3");
    Derived(NewLine(ws, 0, 0, 0, 1, 0, 0), "g1", {"P1", "P2"}, "Gdurch2P");
    Derived(NewLine(ws, 0, 0, 0, 0, 1, 0), "g2", {"P1", "P2"}, "Gdurch2P");
    Derived(NewPlane(ws, 0, 0, 1, 0), "E1", {"P3", "g1"}, "EdurchPG");
  }

  // Both the document name and the tree node text are set, so that `FindObject` and `FindTreeNode`
  // each find the object under the same name.
  TObject& Named(TObject& o, const std::string& name) {
    ws.document().SetName(o, name);
    ws.tree().SetText(ws.tree().NodeOf(&o), name);
    return o;
  }
  TObject& Point(const std::string& name) { return Named(NewPoint(ws, 0, 0, 0), name); }
  // The link is kept in both directions: the child lists its parents, and each parent gets the
  // child's name in its Children. Deletion walks Children, and detaching dependants clears
  // Parents.
  TObject& Derived(TObject& o, const std::string& name, std::vector<std::string> parents, const std::string& mode) {
    Named(o, name);
    o.Parents = parents;
    o.CreationMode = mode;
    for (const std::string& p : parents) AddChild(FindObject(p, ws.document()), name);
    return o;
  }
  // A locus of P1 below P1's node.
  TObject& Locus(const std::string& name, const std::string& point) {
    // The locus is built by hand instead of through DrawLocus, so that no sampling or record is
    // involved. Image index 7 matches the index DrawLocus gives its locus nodes.
    auto locus = MakeObject(ObjectKind::Locus);
    AsLocus(locus.get())->TracedPoint = point;
    locus->Name = name;
    locus->Parents = {point};
    locus->CreationMode = "Ortslinie";
    // Adopt takes ownership of the moved object. The returned reference is what the tree node
    // points at.
    TObject& adopted = ws.document().Adopt(std::move(locus));
    ws.tree().AddChild(*Node(point), name, 7, &adopted);
    AddChild(Find(point), name);
    return adopted;
  }
  TObject* Find(const std::string& name) { return FindObject(name, ws.document()); }
  TreeNode* Node(const std::string& name) { return FindTreeNode(name, ws.tree()); }
  // Answers are consumed one per question. A question beyond the queue would find no scripted
  // answer.
  void Answers(std::initializer_list<Answer> answers) { fe.answers.assign(answers.begin(), answers.end()); }

  // Each record string is reduced to "action objectkind subject", for example "Delete Gerade g2",
  // so that whole deletion sequences can be compared as short lists.
  std::vector<std::string> RecordHeads() {
    std::vector<std::string> heads;
    for (const std::string& r : ws.actions().Strings) {
      TActions a = ParseAction(r);
      heads.push_back(a.ActionKind + " " + a.ObjectKind + " " + a.SubjectName);
    }
    return heads;
  }
  std::vector<std::string> Remaining() {
    std::vector<std::string> names;
    for (TObject* o : ws.document().AllObjects()) names.push_back(o->Name);
    return names;
  }
  // Group nodes are skipped, so an emptied document gives an empty list even though the group
  // headings stay in the tree.
  std::vector<std::string> TreeTexts() {
    std::vector<std::string> texts;
    for (TreeNode* n : ws.tree().AllNodes())
      if (!n->IsGroup()) texts.push_back(n->Text);
    return texts;
  }
};

using Names = std::vector<std::string>;

TEST(Deletion, ConfirmedDeletionOfAPointOthersDependOn) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    Names questions, remaining, records;
  };
  // No to the first question changes nothing. Yes then No removes only P1 and detaches its
  // dependants. Yes then Yes removes P1 and everything below it. In that case the first stored
  // string carries the End marker and the last carries the Begin marker on P1.
  const Case cases[] = {
      {"No to the first question", {Answer::No}, {kReally}, {"P1", "P2", "P3", "g1", "g2", "E1"}, {}},
      {"No to the dependants", {Answer::Yes, Answer::No}, {kReally, kDependants}, {"P2", "P3", "g1", "g2", "E1"},
       {"Delete Punkt P1"}},
      // Dependants before the objects they depend on, all as one macro.
      {"Yes to the dependants", {Answer::Yes, Answer::Yes}, {kReally, kDependants}, {"P2", "P3"},
       {"Delete Macro End Gerade g2", "Delete Ebene E1", "Delete Gerade g1", "Delete Macro Begin Punkt P1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh scene, so answers, records and removals from one case cannot leak
    // into the next.
    auto s = std::make_unique<Scene>();
    s->fe.answers.assign(c.answers.begin(), c.answers.end());
    // The result is true exactly when the first answer is Yes, whatever is answered to the
    // dependants question.
    EXPECT_EQ(ConfirmDelete(s->ws, s->Node("P1"), true), c.answers[0] == Answer::Yes);
    EXPECT_EQ(s->fe.QuestionTexts(), c.questions);
    EXPECT_EQ(s->Remaining(), c.remaining);
    EXPECT_EQ(s->RecordHeads(), c.records);
  }
}

// Yes then No: g1 and g2 survive, but lose their parents.
TEST(Deletion, DetachedDependantsAreFrozenAndForgotten) {
  Scene s;
  s.Answers({Answer::Yes, Answer::No});
  ConfirmDelete(s.ws, s.Node("P1"), true);
  for (const char* name : {"g1", "g2"}) {
    TObject* g = s.Find(name);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Parents.empty());
    EXPECT_EQ(g->CreationMode, "Gdurch2P");  // kept, as are texts and geometry
  }
  // The other parent no longer lists the detached lines; E1 still follows g1.
  EXPECT_TRUE(s.Find("P2")->Children.empty());
  // Only the deleted point's links are cut. E1's link to g1 is untouched, since g1 was not
  // deleted.
  EXPECT_EQ(s.Find("g1")->Children, Names{"E1"});
  EXPECT_EQ(s.Find("E1")->Parents, (Names{"P3", "g1"}));
  // The frontend's highlight was cleared at least once during the deletion.
  EXPECT_GT(s.fe.highlightClears, 0);
}

TEST(Deletion, EachRecordIsMadeBeforeItsObjectIsRemoved) {
  Scene s;
  s.Answers({Answer::Yes, Answer::Yes});
  // Both absolute indices are taken before the deletion, because removing nodes shifts the indices
  // of the nodes after them.
  int index = s.ws.tree().AbsoluteIndex(s.Node("g1"));
  int planeIndex = s.ws.tree().AbsoluteIndex(s.Node("E1"));
  // Deleting g1 with Yes, Yes removes E1 and g1, giving exactly two records. E1's record is stored
  // first.
  ConfirmDelete(s.ws, s.Node("g1"), true);
  ASSERT_EQ(s.ws.actions().Count(), 2);
  TActions plane = ParseAction(s.ws.actions().Strings[0]);
  EXPECT_EQ(plane.SubjectName, "E1");
  EXPECT_EQ(plane.NodeIndex, planeIndex);
  EXPECT_EQ(plane.Value(7), "P3#g1");  // its parents, the line still among them
  TActions a = ParseAction(s.ws.actions().Strings[1]);
  EXPECT_EQ(a.SubjectName, "g1");
  EXPECT_EQ(a.NodeIndex, index);
  EXPECT_TRUE(a.Visible);
  EXPECT_EQ(a.Value(9), "P1#P2");  // the parents, still in place
  // Surviving parents no longer list removed children. P1 keeps only g2, and P3, whose only child
  // was E1, has none left.
  EXPECT_EQ(s.Find("P1")->Children, Names{"g2"});
  EXPECT_EQ(s.Find("P3")->Children, Names{});
}

// With asking off, the call returns true, removes just the node's object, records nothing and
// leaves its dependants in place.
TEST(Deletion, WithoutAskingNothingIsRecordedAndDependantsStay) {
  Scene s;
  EXPECT_TRUE(ConfirmDelete(s.ws, s.Node("P1"), false));
  EXPECT_TRUE(s.fe.questions.empty());
  EXPECT_EQ(s.ws.actions().Count(), 0);
  EXPECT_EQ(s.Remaining(), (Names{"P2", "P3", "g1", "g2", "E1"}));
}

TEST(Deletion, AnObjectWithoutChildrenAsksOnce) {
  Scene s;
  ConfirmDelete(s.ws, s.Node("g2"), true);
  EXPECT_EQ(s.fe.QuestionTexts(), Names{kReally});
  EXPECT_EQ(s.RecordHeads(), Names{"Delete Gerade g2"});
  EXPECT_EQ(s.Find("P1")->Children, Names{"g1"});
}

TEST(Deletion, MarkersAndGroupsAreLeftAlone) {
  Scene s;
  // The cast gives the braced list a single element type, TreeNode*, so that a
  // std::initializer_list can be deduced.
  for (TreeNode* node : {s.Node("SX1"), s.Node("Punkte"), static_cast<TreeNode*>(nullptr)}) {
    EXPECT_FALSE(ConfirmDelete(s.ws, node, true));
    // Markers, group nodes and null are rejected by every entry point. The checks after the loop
    // confirm that nothing was asked, removed or recorded.
    DeleteObject(s.ws, node, true, true);
  }
  s.ws.tree().Select(s.Node("SX2"));
  EXPECT_FALSE(DeleteSelection(s.ws));
  s.ws.tree().Select(s.Node("Ebenen"));
  EXPECT_FALSE(DeleteSelection(s.ws));
  EXPECT_TRUE(s.fe.questions.empty());
  EXPECT_EQ(s.Remaining().size(), 6u);
  EXPECT_EQ(s.ws.actions().Count(), 0);
}

TEST(Deletion, DeleteKeyOnTheSelection) {
  struct Case {
    const char* what;
    Names selection;  // in selection order; the last one is focused
    std::vector<Answer> answers;
    bool handled;
    Names questions, remaining, records;
  };
  const Case cases[] = {
      // One key press, one macro.
      {"focused object with dependants, Yes", {"g2", "P1"}, {Answer::Yes, Answer::Yes}, true, {kReally, kDependants},
       {"P2", "P3"},
       {"Delete Macro End Gerade g2", "Delete Ebene E1", "Delete Gerade g1", "Delete Macro Begin Punkt P1"}},
      {"focused object with dependants, No", {"P3", "P1"}, {Answer::Yes, Answer::No}, true, {kReally, kDependants},
       {"P2", "g1", "g2", "E1"}, {"Delete Macro End Punkt P3", "Delete Macro Begin Punkt P1"}},
      {"focused object without dependants: dependants go", {"P1", "g2"}, {Answer::Yes}, true, {kReally},
       {"P2", "P3"},
       {"Delete Macro End Gerade g2", "Delete Ebene E1", "Delete Gerade g1", "Delete Macro Begin Punkt P1"}},
      {"No", {"P1", "P2"}, {Answer::No}, false, {kReally}, {"P1", "P2", "P3", "g1", "g2", "E1"}, {}},
      {"markers in the selection are skipped", {"SX1", "g2"}, {Answer::Yes}, true, {kReally},
       {"P1", "P2", "P3", "g1", "E1"}, {"Delete Gerade g2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = std::make_unique<Scene>();
    s->ws.tree().ClearSelection();
    // The nodes are added in list order. Per the Case comment, the last one added becomes the
    // focused node, and only that node's questions are asked.
    for (const std::string& n : c.selection) s->ws.tree().AddToSelection(s->Node(n));
    s->fe.answers.assign(c.answers.begin(), c.answers.end());
    // The questions asked for the focused object decide for the whole selection. In the third case
    // P1 is deleted with its dependants even though only g2 was asked about, and the whole key
    // press still becomes one macro.
    EXPECT_EQ(DeleteSelection(s->ws), c.handled);
    EXPECT_EQ(s->fe.QuestionTexts(), c.questions);
    EXPECT_EQ(s->Remaining(), c.remaining);
    EXPECT_EQ(s->RecordHeads(), c.records);
  }
}

TEST(Deletion, DeleteAllOfAGroupAsksNothingAndTakesDependants) {
  Scene s;
  // P4 has no dependants, so deleting the Geraden group leaves it in place. The later Punkte
  // deletion removes it with the rest.
  s.Point("P4");
  // Deleting a group asks nothing. E1 goes with g1 because it depends on it, and all three records
  // form one macro.
  EXPECT_TRUE(DeleteAllOfGroup(s.ws, "Geraden"));
  EXPECT_TRUE(s.fe.questions.empty());
  EXPECT_EQ(s.Remaining(), (Names{"P1", "P2", "P3", "P4"}));
  EXPECT_EQ(s.RecordHeads(), (Names{"Delete Macro End Gerade g2", "Delete Ebene E1", "Delete Macro Begin Gerade g1"}));
  EXPECT_TRUE(s.Find("P1")->Children.empty());
  EXPECT_TRUE(DeleteAllOfGroup(s.ws, "Punkte"));
  EXPECT_TRUE(s.Remaining().empty());
  EXPECT_EQ(s.TreeTexts(), Names{});
  // The result is false when no objects of that group exist.
  EXPECT_FALSE(DeleteAllOfGroup(s.ws, "Ortslinien"));
}

TEST(Deletion, LociGoWithTheirPoint) {
  // With or without dependants, a locus is removed together with its point. It is recorded exactly
  // once, and the point's Begin marker is the last record.
  for (bool withDependants : {true, false}) {
    SCOPED_TRACE(withDependants);
    Scene s;
    s.Locus("OL1", "P3");
    DeleteObject(s.ws, s.Node("P3"), true, withDependants);
    EXPECT_EQ(s.Find("OL1"), nullptr);
    EXPECT_EQ(s.Node("OL1"), nullptr);
    Names heads = s.RecordHeads();
    EXPECT_EQ(std::count_if(heads.begin(), heads.end(),
                            [](const std::string& h) { return h.ends_with(" Ortslinie OL1"); }),
              1);
    EXPECT_EQ(heads.back(), "Delete Macro Begin Punkt P3");
  }
  // A locus node on its own is deleted by the Delete key like a first-level node.
  Scene s;
  s.Locus("OL1", "P3");
  s.ws.tree().Select(s.Node("OL1"));
  EXPECT_TRUE(DeleteSelection(s.ws));
  EXPECT_EQ(s.Find("OL1"), nullptr);
  // Only the locus is removed. P3 survives, and its Children drop OL1 but keep E1.
  EXPECT_EQ(s.Find("P3")->Children, Names{"E1"});
  EXPECT_NE(s.Find("P3"), nullptr);
}

TEST(Deletion, FamilyCyclesAndSelfLinksEnd) {
  Scene s;
  // A hand-edited scene file can link objects in a circle.
  AddChild(s.Find("E1"), "P1");
  // P2 is now its own child. The second deletion must end despite the self link.
  AddChild(s.Find("P2"), "P2");
  DeleteObject(s.ws, s.Node("P1"), true, true);
  EXPECT_EQ(s.Remaining(), (Names{"P2", "P3"}));
  DeleteObject(s.ws, s.Node("P2"), true, true);
  EXPECT_EQ(s.Remaining(), (Names{"P3"}));
}

// Two objects of one name (a hand-edited scene file): the child entry
// stands for the first of them in the tree, the segment before the line.
TEST(Deletion, AChildNameSharedByTwoObjectsTakesTheFirstInTheTree) {
  Scene s;
  TObject& line = s.Named(NewLine(s.ws, 0, 0, 0, 1, 1, 0), "X");
  TObject& segment = s.Named(NewSegment(s.ws, 0, 0, 0, 1, 1, 1), "X");
  // P3's child entry "X" matches two objects. Per the comment above the test, the segment stands
  // first in the tree, so it is the one removed and the line stays.
  AddChild(s.Find("P3"), "X");
  DeleteObject(s.ws, s.Node("P3"), false, true);
  const std::vector<TObject*> left = s.ws.document().AllObjects();
  EXPECT_NE(std::find(left.begin(), left.end(), &line), left.end());
  EXPECT_EQ(std::find(left.begin(), left.end(), &segment), left.end());
}

TEST(Deletion, AChildNamedLikeAGroupDoesNotReachTheGroup) {
  Scene s;
  // A child entry equal to a group's heading must resolve to no object. The top-level node count
  // therefore stays at six, and only P1 goes.
  AddChild(s.Find("P1"), "Punkte");
  DeleteObject(s.ws, s.Node("P1"), false, true);
  EXPECT_EQ(s.ws.tree().TopCount(), 6);
  EXPECT_EQ(s.Find("P1"), nullptr);
}

}  // namespace
}  // namespace geomira
