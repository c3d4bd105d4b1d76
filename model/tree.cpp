#include "model/tree.h"

#include <algorithm>
#include <stdexcept>

#include "model/kinds.h"

namespace geomira {
namespace {

void Collect(TreeNode& node, std::vector<TreeNode*>& out) {
  out.push_back(&node);
  for (int i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), out);
}

int SubtreeSize(const TreeNode& node) {
  int size = 1;
  for (int i = 0; i < node.ChildCount(); ++i) size += SubtreeSize(node.Child(i));
  return size;
}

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
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

ObjectTree::ObjectTree() {
  // One group node per kind that has one, in the table's order.
  for (const KindTraits& kind : AllKinds()) {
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
  node->parent_ = &parent;
  TreeNode& added = *node;
  if (object) nodesOf_[object].push_back(&added);
  held_.insert(&added);
  byText_[text].push_back(&added);
  if (observer_) observer_->NodeInserting(parent, parent.ChildCount());
  parent.children_.push_back(std::move(node));
  if (observer_) observer_->NodeInserted();
  Changed();
  return added;
}

void ObjectTree::DeleteNode(TreeNode* node) {
  if (!node || node->IsGroup()) return;
  std::erase_if(selection_, [node](TreeNode* s) { return IsInside(s, node); });
  TreeNode* parent = node->parent_;
  int index = parent->IndexOf(node);
  if (index < 0) return;
  if (observer_) observer_->NodeRemoving(*parent, index);
  Forget(*node);
  parent->children_.erase(parent->children_.begin() + index);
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
  int index = parent->IndexOf(node);
  if (index < 0) return;
  if (observer_) observer_->NodeMoving(*parent, index, newParent);
  auto owned = std::move(parent->children_[static_cast<std::size_t>(index)]);
  parent->children_.erase(parent->children_.begin() + index);
  owned->parent_ = &newParent;
  newParent.children_.push_back(std::move(owned));
  if (observer_) observer_->NodeMoved();
  Changed();
}

void ObjectTree::SetText(TreeNode* node, const std::string& text) {
  if (!node) return;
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

// Counts what comes before the node in tree order without listing the tree:
// at each level, the subtrees of the siblings before it and the parent.
int ObjectTree::AbsoluteIndex(const TreeNode* node) const {
  if (!node || !Holds(node)) return -1;
  int index = 0;
  for (const TreeNode* n = node;; n = n->parent_) {
    const auto& siblings = n->parent_ ? n->parent_->children_ : top_;
    for (const auto& sibling : siblings) {
      if (sibling.get() == n) break;
      index += SubtreeSize(*sibling);
    }
    if (!n->parent_) return index;
    ++index;  // the parent itself
  }
}

TreeNode* ObjectTree::NodeAt(int absoluteIndex) const {
  auto all = AllNodes();
  if (absoluteIndex < 0 || absoluteIndex >= static_cast<int>(all.size())) return nullptr;
  return all[static_cast<std::size_t>(absoluteIndex)];
}

TreeNode* ObjectTree::NodeOf(const TObject* object) const {
  if (!object) return nullptr;
  auto entry = nodesOf_.find(object);
  if (entry == nodesOf_.end()) return nullptr;
  if (entry->second.size() == 1) return entry->second.front();
  // More than one node: the first in tree order.
  for (TreeNode* node : AllNodes())
    if (node->Object == object) return node;
  return nullptr;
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

void ObjectTree::Changed() { ++revision_; }

TreeNode* FindTreeNode(const std::string& name, const ObjectTree& tree) {
  for (TreeNode* node : tree.AllNodes())
    if (node->Text == name) return node;
  return nullptr;
}

}  // namespace geomira
