/*
 * Keeps the object tree's nodes in owned child vectors, with three indexes beside them (nodes
 * still held, nodes by text, nodes by object) and the selection. AddChild, SetText and DeleteNode
 * update these together. Each node stores its subtree size and running sums of its children's
 * sizes, filled only when asked for. Attach and Detach adjust the sizes up the ancestor chain and
 * mark the sums past the changed child stale, so AbsoluteIndex and NodeAt can turn nodes into
 * tree-order positions and back without walking over siblings. Every change of the nodes tells the
 * observer before and after it, and every change also bumps the revision.
 */
#include "model/tree.h"

#include <algorithm>
#include <stdexcept>

#include "model/kinds.h"

namespace geomira {
namespace {

// Pre-order, parents before children, which is the same order that AbsoluteIndex and NodeAt count
// positions in.
void Collect(TreeNode& node, std::vector<TreeNode*>& out) {
  out.push_back(&node);
  for (int i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), out);
}

// Also true when node is the ancestor itself, so MoveNode refuses a move into the node's own
// subtree and DeleteNode drops the deleted node itself from the selection.
bool IsInside(const TreeNode* node, const TreeNode* ancestor) {
  for (const TreeNode* n = node; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

}  // namespace

int TreeNode::Level() const {
  int level = 0;
  for (const TreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

TreeNode& TreeNode::Child(int index) const {
  if (index < 0 || index >= ChildCount()) throw std::out_of_range("TreeNode::Child");
  return *children_[static_cast<std::size_t>(index)];
}

int TreeNode::IndexOf(const TreeNode* child) const {
  if (!child || child->parent_ != this) return -1;
  return child->index_;
}

// Fills the running sums only up to index, resuming where the last valid entry ended. After a
// removal offsets_ may be longer than children_, so only the first ChildCount entries count.
// Example: child sizes 1, 3, 2 give offsets 0, 1, 4.
int TreeNode::Offset(int index) const {
  if (offsets_.size() < children_.size()) offsets_.resize(children_.size());
  for (; validOffsets_ <= index; ++validOffsets_) {
    const auto i = static_cast<std::size_t>(validOffsets_);
    offsets_[i] = i == 0 ? 0 : offsets_[i - 1] + children_[i - 1]->size_;
  }
  return offsets_[static_cast<std::size_t>(index)];
}

ObjectTree::ObjectTree() {
  // One group node per kind that has one, in the table's order.
  for (const KindTraits& kind : AllKinds()) {
    // Kinds without group text get no top node, so GroupNode returns null for them.
    if (!*kind.groupText) continue;
    auto node = std::make_unique<TreeNode>();
    node->Text = kind.groupText;
    held_.insert(node.get());
    byText_[node->Text].push_back(node.get());
    top_.push_back(std::move(node));
  }
}

TreeNode& ObjectTree::Top(int index) const {
  if (index < 0 || index >= TopCount()) throw std::out_of_range("ObjectTree::Top");
  return *top_[static_cast<std::size_t>(index)];
}

TreeNode* ObjectTree::GroupNode(ObjectKind kind) const {
  const char* text = Traits(kind).groupText;
  return *text ? FindGroupNode(text) : nullptr;
}

TreeNode* ObjectTree::FindGroupNode(const std::string& text) const {
  for (const auto& node : top_)
    if (node->Text == text) return node.get();
  return nullptr;
}

TreeNode& ObjectTree::AddChild(TreeNode& parent, const std::string& text, int imageIndex, TObject* object) {
  auto node = std::make_unique<TreeNode>();
  node->Text = text;
  node->ImageIndex = imageIndex;
  node->Object = object;
  TreeNode& added = *node;
  if (object) nodesOf_[object].push_back(&added);
  held_.insert(&added);
  byText_[text].push_back(&added);
  // The row told is ChildCount because Attach always appends at the end.
  if (observer_) observer_->NodeInserting(parent, parent.ChildCount());
  Attach(std::move(node), parent);
  if (observer_) observer_->NodeInserted();
  Changed();
  return added;
}

std::unique_ptr<TreeNode> ObjectTree::Detach(TreeNode* node) {
  TreeNode* parent = node->parent_;
  const int index = node->index_;
  auto owned = std::move(parent->children_[static_cast<std::size_t>(index)]);
  parent->children_.erase(parent->children_.begin() + index);
  for (std::size_t i = static_cast<std::size_t>(index); i < parent->children_.size(); ++i)
    parent->children_[i]->index_ = static_cast<int>(i);
  parent->Invalidate(index);
  // Each ancestor loses the subtree's size, and that ancestor's own parent must recount its sums
  // after it, since the offsets of later siblings shifted.
  for (TreeNode* n = parent; n; n = n->parent_) {
    n->size_ -= owned->size_;
    if (n->parent_) n->parent_->Invalidate(n->index_ + 1);
  }
  owned->parent_ = nullptr;
  return owned;
}

void ObjectTree::Attach(std::unique_ptr<TreeNode> node, TreeNode& parent) {
  node->parent_ = &parent;
  node->index_ = parent.ChildCount();
  const int size = node->size_;
  parent.children_.push_back(std::move(node));
  for (TreeNode* n = &parent; n; n = n->parent_) {
    n->size_ += size;
    if (n->parent_) n->parent_->Invalidate(n->index_ + 1);
  }
}

void ObjectTree::DeleteNode(TreeNode* node) {
  if (!node || node->IsGroup()) return;
  if (!Holds(node)) return;
  std::erase_if(selection_, [node](TreeNode* s) { return IsInside(s, node); });
  TreeNode* parent = node->parent_;
  const int index = parent->IndexOf(node);
  if (index < 0) return;
  if (observer_) observer_->NodeRemoving(*parent, index);
  // The indexes are emptied before Detach, because the owner that Detach returns is discarded here
  // and frees the whole subtree at the end of the statement.
  Forget(*node);
  Detach(node);
  if (observer_) observer_->NodeRemoved();
  Changed();
}

void ObjectTree::Forget(TreeNode& node) {
  for (int i = 0; i < node.ChildCount(); ++i) Forget(node.Child(i));
  held_.erase(&node);
  if (auto entry = byText_.find(node.Text); entry != byText_.end()) {
    std::erase(entry->second, &node);
    if (entry->second.empty()) byText_.erase(entry);
  }
  if (!node.Object) return;
  auto entry = nodesOf_.find(node.Object);
  if (entry == nodesOf_.end()) return;
  std::erase(entry->second, &node);
  if (entry->second.empty()) nodesOf_.erase(entry);
}

void ObjectTree::MoveNode(TreeNode* node, TreeNode& newParent) {
  if (!node || node->IsGroup() || IsInside(&newParent, node)) return;
  TreeNode* parent = node->parent_;
  const int index = parent->IndexOf(node);
  if (index < 0) return;
  if (observer_) observer_->NodeMoving(*parent, index, newParent);
  // The node always lands as the last child of newParent, and the sizes are corrected on both the
  // old and the new ancestor chains.
  Attach(Detach(node), newParent);
  if (observer_) observer_->NodeMoved();
  Changed();
}

void ObjectTree::SetText(TreeNode* node, const std::string& text) {
  if (!node) return;
  // The node leaves its old text's list before it joins the new one, so renaming it to the same
  // text keeps a single entry.
  if (auto entry = byText_.find(node->Text); entry != byText_.end()) {
    std::erase(entry->second, node);
    if (entry->second.empty()) byText_.erase(entry);
  }
  byText_[text].push_back(node);
  node->Text = text;
  if (observer_) observer_->TextChanged(*node);
  Changed();
}

const std::vector<TreeNode*>& ObjectTree::NodesWithText(const std::string& text) const {
  static const std::vector<TreeNode*> none;
  auto entry = byText_.find(text);
  return entry == byText_.end() ? none : entry->second;
}

std::vector<TreeNode*> ObjectTree::AllNodes() const {
  std::vector<TreeNode*> out;
  for (const auto& node : top_) Collect(*node, out);
  return out;
}

int ObjectTree::Count() const { return static_cast<int>(held_.size()); }

int ObjectTree::AbsoluteIndex(const TreeNode* node) const {
  if (!node || !Holds(node)) return -1;
  int index = 0;
  const TreeNode* n = node;
  // Each step up adds the nodes before this child inside its parent's subtree, plus one for the
  // parent. Example: group G with children A (size 1) and B (size 3). B's first child gets
  // B.Offset(0)+1 = 1, then G.Offset(1)+1 = 2, total 3, before the sizes of the groups ahead of G
  // are added.
  for (; n->parent_; n = n->parent_) index += n->parent_->Offset(n->index_) + 1;  // + the parent itself
  for (const auto& group : top_) {
    if (group.get() == n) return index;
    index += group->size_;
  }
  return -1;
}

TreeNode* ObjectTree::NodeAt(int absoluteIndex) const {
  if (absoluteIndex < 0) return nullptr;
  int rest = absoluteIndex;
  TreeNode* node = nullptr;
  // A position past the last group leaves node null, so the result is null.
  for (const auto& group : top_) {
    if (rest < group->size_) {
      node = group.get();
      break;
    }
    rest -= group->size_;
  }
  // `rest` counts from `node` itself; step down into the child whose
  // subtree holds the position.
  while (node && rest > 0) {
    --rest;
    const int count = node->ChildCount();
    if (count == 0) return nullptr;
    // Brings every child's offset up to date; upper_bound then picks the last child whose offset
    // is at most rest. Example: offsets 0, 1 with rest 2 pick child 1 and leave rest 1 inside it.
    node->Offset(count - 1);
    const auto& offsets = node->offsets_;
    const auto after = std::upper_bound(offsets.begin(), offsets.begin() + count, rest);
    const auto i = static_cast<std::size_t>(after - offsets.begin() - 1);
    rest -= offsets[i];
    node = node->children_[i].get();
  }
  return node;
}

TreeNode* ObjectTree::NodeOf(const TObject* object) const {
  if (!object) return nullptr;
  auto entry = nodesOf_.find(object);
  if (entry == nodesOf_.end()) return nullptr;
  if (entry->second.size() == 1) return entry->second.front();
  // More than one node: the first in tree order.
  TreeNode* first = nullptr;
  int firstIndex = 0;
  // Several nodes may share one object; the smallest tree-order position wins.
  for (TreeNode* node : entry->second)
    if (const int index = AbsoluteIndex(node); !first || index < firstIndex) {
      first = node;
      firstIndex = index;
    }
  return first;
}

void ObjectTree::Select(TreeNode* node) {
  selection_.clear();
  if (node) selection_.push_back(node);
  Changed();
}

void ObjectTree::AddToSelection(TreeNode* node) {
  if (!node || IsSelected(node)) return;
  selection_.push_back(node);
  Changed();
}

void ObjectTree::Deselect(TreeNode* node) {
  std::erase(selection_, node);
  Changed();
}

void ObjectTree::ClearSelection() {
  selection_.clear();
  Changed();
}

bool ObjectTree::IsSelected(const TreeNode* node) const {
  return std::find(selection_.begin(), selection_.end(), node) != selection_.end();
}

// Bumped even when a call changes nothing, as with Deselect of a node that is not selected.
void ObjectTree::Changed() { ++revision_; }

TreeNode* FindTreeNode(const std::string& name, const ObjectTree& tree) {
  TreeNode* first = nullptr;
  int firstIndex = 0;
  // byText_ keeps no order, so the tree-order positions decide which node comes first.
  for (TreeNode* node : tree.NodesWithText(name))
    if (const int index = tree.AbsoluteIndex(node); !first || index < firstIndex) {
      first = node;
      firstIndex = index;
    }
  return first;
}

}  // namespace geomira
