#pragma once
// The object tree as a model (the widget only mirrors it): six group nodes
// "Punkte", "Strecken", "Geraden", "Ebenen", "Kreise", "Kugeln" at the top
// level; object nodes below them; "SX1".."SX3" below each plane node; locus
// nodes below their traced point's node. The selection is kept in selection
// order. GUI-only state (expansion, focus rectangle) does not live here.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/objects.h"

namespace geomira {

class TreeNode {
 public:
  std::string Text;
  int ImageIndex = 0;          // kind tag (0 for group nodes)
  TObject* Object = nullptr;   // none for group nodes; set by ObjectTree::AddChild only

  TreeNode* Parent() const { return parent_; }
  int Level() const;           // 0 group, 1 object, 2 marker or locus
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TreeNode& Child(int index) const;  // throws std::out_of_range
  int IndexOf(const TreeNode* child) const;
  bool IsGroup() const { return parent_ == nullptr; }

 private:
  friend class ObjectTree;
  // Nodes before child `index` within this node's subtree, the node itself
  // not counted.
  int Offset(int index) const;
  // Child `index`'s subtree size changed: offsets after it are recounted.
  void Invalidate(int index) const { validOffsets_ = std::min(validOffsets_, index); }

  TreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children_;
  int index_ = 0;  // position among the parent's children
  int size_ = 1;   // nodes in this subtree, the node itself included
  // Running sums of the children's subtree sizes, valid for the first
  // validOffsets_ children, so that positions in tree order need no walk
  // over the siblings before a node.
  mutable std::vector<int> offsets_;
  mutable int validOffsets_ = 0;
};

// Told of every change of the nodes, before and after it, so that a view of
// the tree can follow step by step and never meets a node that is gone.
// Selection changes are not told; the revision shows them.
class TreeObserver {
 public:
  virtual ~TreeObserver() = default;
  // A node is about to become child `row` of `parent`; then it is there.
  virtual void NodeInserting(TreeNode& parent, int row) = 0;
  virtual void NodeInserted() = 0;
  // Child `row` of `parent` is about to be deleted with its children; then it is gone.
  virtual void NodeRemoving(TreeNode& parent, int row) = 0;
  virtual void NodeRemoved() = 0;
  // Child `row` of `from` is about to move to the end of `to`; then it has.
  virtual void NodeMoving(TreeNode& from, int row, TreeNode& to) = 0;
  virtual void NodeMoved() = 0;
  virtual void TextChanged(TreeNode& node) = 0;
};

class ObjectTree {
 public:
  ObjectTree();  // the six group nodes
  ObjectTree(const ObjectTree&) = delete;
  ObjectTree& operator=(const ObjectTree&) = delete;

  // Null: nobody is told.
  void SetObserver(TreeObserver* observer) { observer_ = observer; }
  TreeObserver* Observer() const { return observer_; }

  int TopCount() const { return static_cast<int>(top_.size()); }
  TreeNode& Top(int index) const;
  // The group node of a kind (loci have none: nullptr).
  TreeNode* GroupNode(ObjectKind kind) const;
  // The top-level node with this text, nullptr if none.
  TreeNode* FindGroupNode(const std::string& text) const;

  TreeNode& AddChild(TreeNode& parent, const std::string& text, int imageIndex, TObject* object);
  // Deletes the node with its children; they also leave the selection.
  // Group nodes are never deleted.
  void DeleteNode(TreeNode* node);
  // Moves a node (with its children) to the end of another parent.
  void MoveNode(TreeNode* node, TreeNode& newParent);
  void SetText(TreeNode* node, const std::string& text);

  // Every node in tree order (depth first, parents before children).
  std::vector<TreeNode*> AllNodes() const;
  int Count() const;
  // Position in tree order, counting every node from 0; -1 for none. Kept
  // subtree sizes make both directions cheap at any size of the tree.
  int AbsoluteIndex(const TreeNode* node) const;
  TreeNode* NodeAt(int absoluteIndex) const;
  // The first node (tree order) linked to this object; an index, not a scan.
  TreeNode* NodeOf(const TObject* object) const;
  // Whether the node is (still) in this tree; compares the address only, so
  // it may be asked about a node that was deleted meanwhile.
  bool Holds(const TreeNode* node) const { return held_.count(node) > 0; }
  // The nodes whose text is exactly this, in no particular order; an index.
  const std::vector<TreeNode*>& NodesWithText(const std::string& text) const;

  // ---- selection, in selection order ----
  const std::vector<TreeNode*>& Selection() const { return selection_; }
  int SelectionCount() const { return static_cast<int>(selection_.size()); }
  // The most recently selected node, nullptr when nothing is selected.
  TreeNode* Selected() const { return selection_.empty() ? nullptr : selection_.back(); }
  void Select(TreeNode* node);          // the node alone
  void AddToSelection(TreeNode* node);  // appended unless already selected
  void Deselect(TreeNode* node);
  void ClearSelection();
  bool IsSelected(const TreeNode* node) const;

  // Grows with every change of nodes, texts or selection; views compare it.
  std::uint64_t Revision() const { return revision_; }

 private:
  void Changed();
  void Forget(TreeNode& node);
  // Takes the node out of its parent's children (sizes and positions kept right).
  std::unique_ptr<TreeNode> Detach(TreeNode* node);
  void Attach(std::unique_ptr<TreeNode> node, TreeNode& parent);
  std::vector<std::unique_ptr<TreeNode>> top_;
  // Object -> the nodes linked to it, kept by AddChild and DeleteNode.
  std::unordered_map<const TObject*, std::vector<TreeNode*>> nodesOf_;
  std::unordered_set<const TreeNode*> held_;
  std::unordered_map<std::string, std::vector<TreeNode*>> byText_;
  std::vector<TreeNode*> selection_;
  std::uint64_t revision_ = 0;
  TreeObserver* observer_ = nullptr;
};

// The first node in tree order (groups, objects, markers, loci alike) whose
// text equals the name exactly; nullptr if none.
TreeNode* FindTreeNode(const std::string& name, const ObjectTree& tree);

}  // namespace geomira
