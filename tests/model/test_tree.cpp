/*
 * These tests check ObjectTree, a tree of named nodes under six fixed group nodes. They add,
 * rename, move and delete nodes, and check that each depth-first position maps to exactly one node
 * and back again. They also check the ordered selection, the lookup from text to nodes, and the
 * TreeObserver callbacks. One test applies 600 random edits, seeded for repeatability, and after
 * each edit checks every position against AllNodes().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/tree.h"

namespace geomira {
namespace {

// The group nodes exist from construction, each with image index 0 at level 0. A kind with no
// group of its own, such as Locus here, maps to nullptr.
TEST(ObjectTree, SixGroupNodesInOrder) {
  ObjectTree tree;
  ASSERT_EQ(tree.TopCount(), 6);
  const char* texts[] = {"Punkte", "Strecken", "Geraden", "Ebenen", "Kreise", "Kugeln"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(tree.Top(i).Text, texts[i]);
    EXPECT_EQ(tree.Top(i).ImageIndex, 0);
    EXPECT_EQ(tree.Top(i).Level(), 0);
  }
  EXPECT_EQ(tree.GroupNode(ObjectKind::Plane), &tree.Top(3));
  EXPECT_EQ(tree.GroupNode(ObjectKind::Locus), nullptr);
}

TEST(ObjectTree, AbsoluteIndexAndFindTreeNodeInTreeOrder) {
  ObjectTree tree;
  TreeNode& p1 = tree.AddChild(tree.Top(0), "P1", 1, nullptr);
  TreeNode& locus = tree.AddChild(p1, "OL1", 7, nullptr);
  TreeNode& e1 = tree.AddChild(tree.Top(3), "E1", 3, nullptr);
  TreeNode& sx1 = tree.AddChild(e1, "SX1", 1, nullptr);
  // This duplicate text comes later in tree order, so FindTreeNode must return the earlier SX1
  // under E1, as checked further down.
  tree.AddChild(tree.Top(4), "SX1", 6, nullptr);  // a later node with the same text

  // Punkte, P1, OL1, Strecken, Geraden, Ebenen, E1, SX1, Kreise, SX1, Kugeln
  EXPECT_EQ(tree.Count(), 11);
  // Positions count every node in depth-first pre-order: Punkte 0, P1 1, OL1 2, Strecken 3,
  // Geraden 4, Ebenen 5, so E1 lands at 6 and its child SX1 at 7.
  EXPECT_EQ(tree.AbsoluteIndex(&p1), 1);
  EXPECT_EQ(tree.AbsoluteIndex(&locus), 2);
  EXPECT_EQ(tree.AbsoluteIndex(&e1), 6);
  EXPECT_EQ(tree.NodeAt(7), &sx1);
  // With 11 nodes the valid positions are 0 to 10, so 11 is one past the end and yields nullptr.
  EXPECT_EQ(tree.NodeAt(11), nullptr);
  EXPECT_EQ(tree.AbsoluteIndex(nullptr), -1);
  EXPECT_EQ(locus.Level(), 2);
  EXPECT_EQ(sx1.Level(), 2);

  EXPECT_EQ(FindTreeNode("SX1", tree), &sx1);
  EXPECT_EQ(FindTreeNode("Ebenen", tree), &tree.Top(3));
  // The lookup is case-sensitive, so "ol1" does not match "OL1".
  EXPECT_EQ(FindTreeNode("ol1", tree), nullptr);
}

TEST(ObjectTree, SelectionKeepsSelectionOrder) {
  ObjectTree tree;
  TreeNode& a = tree.AddChild(tree.Top(0), "A", 1, nullptr);
  TreeNode& b = tree.AddChild(tree.Top(0), "B", 1, nullptr);
  TreeNode& c = tree.AddChild(tree.Top(0), "C", 1, nullptr);
  // Select replaces the whole selection, while AddToSelection appends and leaves an already
  // selected node where it is.
  tree.Select(&b);
  tree.AddToSelection(&c);
  tree.AddToSelection(&a);
  tree.AddToSelection(&c);  // already selected: order unchanged
  EXPECT_EQ(tree.Selection(), (std::vector<TreeNode*>{&b, &c, &a}));
  // Selected() reports the node added last, not the first one in the selection.
  EXPECT_EQ(tree.Selected(), &a);
  tree.Deselect(&b);
  EXPECT_EQ(tree.Selection(), (std::vector<TreeNode*>{&c, &a}));
  tree.Select(&b);
  EXPECT_EQ(tree.Selection(), (std::vector<TreeNode*>{&b}));
}

TEST(ObjectTree, DeletingANodeDropsItsSubtreeFromTheSelection) {
  ObjectTree tree;
  TreeNode& e1 = tree.AddChild(tree.Top(3), "E1", 3, nullptr);
  TreeNode& sx2 = tree.AddChild(e1, "SX2", 1, nullptr);
  TreeNode& p1 = tree.AddChild(tree.Top(0), "P1", 1, nullptr);
  tree.Select(&sx2);
  tree.AddToSelection(&p1);
  // These addresses are kept only to check afterwards that Holds reports them as gone; both belong
  // to the subtree deleted below.
  const TreeNode* gone[] = {&e1, &sx2};
  EXPECT_TRUE(tree.Holds(&e1) && tree.Holds(&sx2) && tree.Holds(&p1) && tree.Holds(&tree.Top(3)));
  auto before = tree.Revision();
  tree.DeleteNode(&e1);
  // Every edit must raise Revision, so holders of an earlier revision can notice the change.
  EXPECT_GT(tree.Revision(), before);
  EXPECT_EQ(tree.Selection(), (std::vector<TreeNode*>{&p1}));
  EXPECT_EQ(FindTreeNode("SX2", tree), nullptr);
  for (const TreeNode* node : gone) EXPECT_FALSE(tree.Holds(node));
  EXPECT_TRUE(tree.Holds(&p1));
  // Deleting a group node is ignored, so there are still six top nodes.
  tree.DeleteNode(&tree.Top(0));  // group nodes stay
  EXPECT_EQ(tree.TopCount(), 6);
}

TEST(ObjectTree, TheTextIndexFollowsAddingRenamingAndDeleting) {
  ObjectTree tree;
  // Both helpers sort by pointer value, so the comparisons do not depend on the order in which
  // NodesWithText returns its nodes.
  auto with = [&tree](const std::string& text) {
    std::vector<TreeNode*> nodes = tree.NodesWithText(text);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  };
  auto sorted = [](std::vector<TreeNode*> nodes) {
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  };
  TreeNode& e1 = tree.AddChild(tree.Top(3), "E1", 3, nullptr);
  TreeNode& sx1 = tree.AddChild(e1, "SX1", 1, nullptr);
  TreeNode& x = tree.AddChild(tree.Top(0), "X", 1, nullptr);
  TreeNode& y = tree.AddChild(tree.Top(2), "Y", 2, nullptr);
  EXPECT_EQ(with("Punkte"), (std::vector<TreeNode*>{&tree.Top(0)}));
  EXPECT_EQ(with("SX1"), (std::vector<TreeNode*>{&sx1}));
  // Renaming moves y from the "Y" entry to the "X" entry of the text index, so "X" now finds two
  // nodes.
  tree.SetText(&y, "X");
  EXPECT_EQ(with("X"), sorted({&x, &y}));
  EXPECT_TRUE(with("Y").empty());
  // Count and positions agree with the listing, nested nodes included.
  tree.AddChild(x, "OL1", 7, nullptr);
  const std::vector<TreeNode*> all = tree.AllNodes();
  EXPECT_EQ(tree.Count(), static_cast<int>(all.size()));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(tree.AbsoluteIndex(all[i]), static_cast<int>(i));
  // Deleting E1 must also remove its child SX1 from the text index.
  tree.DeleteNode(&e1);
  EXPECT_TRUE(with("E1").empty());
  EXPECT_TRUE(with("SX1").empty());
  tree.DeleteNode(&x);
  EXPECT_EQ(with("X"), (std::vector<TreeNode*>{&y}));
}

// Positions are kept as running sums: after any mix of adding, deleting and
// moving, both directions agree with the listing of the whole tree.
TEST(ObjectTree, PositionsAgreeWithTheListingAfterAnyEdits) {
  ObjectTree tree;
  // The fixed seed makes every run apply the same 600 edits, so a failure message with its step
  // number can be reproduced.
  std::mt19937 rng(7);
  auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int step = 0; step < 600; ++step) {
    std::vector<TreeNode*> all = tree.AllNodes();
    // AllNodes is never empty, because the six group nodes cannot be deleted.
    TreeNode* some = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    // Cases 0 and 1 add under a random group, at two in five of the steps. Case 2 nests only below
    // level 2, so depth stays at most 2. Case 3 may hit a group node, which then stays. The
    // default case moves only level-1 nodes.
    switch (pick(5)) {
      case 0:
      case 1:
        tree.AddChild(tree.Top(pick(tree.TopCount())), "n" + std::to_string(step), 1, nullptr);
        break;
      case 2:
        if (some->Level() < 2) tree.AddChild(*some, "c" + std::to_string(step), 1, nullptr);
        break;
      case 3:
        tree.DeleteNode(some);
        break;
      default:
        if (some->Level() == 1) tree.MoveNode(some, tree.Top(pick(tree.TopCount())));
    }
    all = tree.AllNodes();
    ASSERT_EQ(tree.Count(), static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) {
      ASSERT_EQ(tree.AbsoluteIndex(all[i]), static_cast<int>(i)) << "step " << step;
      ASSERT_EQ(tree.NodeAt(static_cast<int>(i)), all[i]) << "step " << step;
      if (TreeNode* parent = all[i]->Parent()) {
        // The parent's IndexOf and Child must agree, so each node's row in its parent stays
        // consistent too.
        ASSERT_EQ(&parent->Child(parent->IndexOf(all[i])), all[i]);
      }
    }
    // One past the last position must give nullptr, even after nodes were deleted.
    ASSERT_EQ(tree.NodeAt(static_cast<int>(all.size())), nullptr);
  }
}

TEST(ObjectTree, MoveNodeToAnotherGroup) {
  ObjectTree tree;
  TreeNode& s = tree.AddChild(tree.Top(0), "S", 1, nullptr);
  tree.MoveNode(&s, tree.Top(2));
  EXPECT_EQ(s.Parent(), &tree.Top(2));
  EXPECT_EQ(tree.Top(0).ChildCount(), 0);
  EXPECT_EQ(tree.AbsoluteIndex(&s), 3);  // Punkte, Strecken, Geraden, S
}


// Each change is told before it happens, with the place it happens at, and
// after; while the "before" is told the tree is still as it was.
TEST(ObjectTree, TheObserverHearsEveryChangeBeforeAndAfter) {
  // Recorder logs each callback as text. The child count logged in NodeInserting proves the node
  // is not yet added. The Holds flag logged in NodeRemoving proves the node is still in the tree.
  struct Recorder : TreeObserver {
    ObjectTree* tree = nullptr;
    std::vector<std::string> calls;
    std::string Place(TreeNode& parent, int row) { return parent.Text + "/" + std::to_string(row); }
    void NodeInserting(TreeNode& parent, int row) override {
      calls.push_back("insert " + Place(parent, row) + " of " + std::to_string(parent.ChildCount()));
    }
    void NodeInserted() override { calls.push_back("inserted"); }
    void NodeRemoving(TreeNode& parent, int row) override {
      calls.push_back("remove " + Place(parent, row) + " " + parent.Child(row).Text + " held " +
                      std::to_string(tree->Holds(&parent.Child(row))));
    }
    void NodeRemoved() override { calls.push_back("removed"); }
    void NodeMoving(TreeNode& from, int row, TreeNode& to) override {
      calls.push_back("move " + Place(from, row) + " to " + to.Text);
    }
    void NodeMoved() override { calls.push_back("moved"); }
    void TextChanged(TreeNode& node) override { calls.push_back("text " + node.Text); }
  } recorder;
  ObjectTree tree;
  recorder.tree = &tree;
  tree.SetObserver(&recorder);
  TreeNode& a = tree.AddChild(tree.Top(0), "A", 1, nullptr);
  TreeNode& b = tree.AddChild(tree.Top(0), "B", 1, nullptr);
  tree.AddChild(b, "L", 7, nullptr);
  // A rename yields a single TextChanged call after the change, not a before-and-after pair.
  tree.SetText(&a, "A2");
  tree.Select(&a);
  tree.MoveNode(&a, tree.Top(2));
  // Deleting B reports one removal at Punkte/0, because A has moved away. Its child L gets no
  // removal of its own.
  tree.DeleteNode(&b);
  tree.DeleteNode(&tree.Top(1));  // a group node stays, and nothing is told
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{
                                "insert Punkte/0 of 0", "inserted", "insert Punkte/1 of 1", "inserted",
                                "insert B/0 of 0", "inserted", "text A2", "move Punkte/0 to Geraden", "moved",
                                "remove Punkte/0 B held 1", "removed"}));
  // Once the observer is detached, later edits add nothing, so the log keeps its 11 entries.
  tree.SetObserver(nullptr);
  tree.AddChild(tree.Top(0), "C", 1, nullptr);
  EXPECT_EQ(recorder.calls.size(), 11u);
}

}  // namespace
}  // namespace geomira
