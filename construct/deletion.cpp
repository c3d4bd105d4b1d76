#include "construct/deletion.h"

#include <algorithm>
#include <set>

#include "model/action_list.h"
#include "model/document.h"

namespace geomira {
namespace {

constexpr const char* kCaption = "Geomira";
constexpr const char* kReallyDelete = "Wirklich löschen?";
constexpr const char* kDeleteDependants = "Möchten Sie alle Objekte, die von diesem abhängen ebenfalls löschen?";

bool IsMarkerNode(const TreeNode* node) {
  return node && node->Object && node->Level() == 2 && node->Object->Type() == ObjectKind::Point;
}

// Nodes that a deletion may act on: object nodes and locus nodes.
bool IsDeletable(const TreeNode* node) { return node && node->Object && !IsMarkerNode(node); }

bool StillInTree(const Workspace& ws, const TreeNode* node) { return ws.tree().Holds(node); }

// The node a child name stands for: the first node (tree order) with that
// text that carries a deletable object (a group node of the same text is
// passed over). The text index gives the candidates; only a text that
// several of them share needs their places in the tree.
TreeNode* ChildNode(const Workspace& ws, const std::string& name) {
  TreeNode* first = nullptr;
  int firstIndex = -1;
  for (TreeNode* node : ws.tree().NodesWithText(name)) {
    if (!IsDeletable(node)) continue;
    if (!first) {
      first = node;
      continue;
    }
    if (firstIndex < 0) firstIndex = ws.tree().AbsoluteIndex(first);
    if (const int index = ws.tree().AbsoluteIndex(node); index < firstIndex) {
      first = node;
      firstIndex = index;
    }
  }
  return first;
}

bool Ask(Workspace& ws, const char* question) {
  if (!ws.frontend()) return true;
  return ws.frontend()->Ask(kCaption, question, false) == Answer::Yes;
}

// Objects being deleted further up the recursion: a family cycle (possible in
// a hand-edited scene file) must not recurse for ever.
class Deletion {
 public:
  explicit Deletion(Workspace& ws) : ws_(ws) {}

  void Run(TreeNode* node, bool record, bool withDependants) {
    if (!IsDeletable(node)) return;
    TObject* object = node->Object;
    if (!busy_.insert(object).second) return;
    TDocument& doc = ws_.document();

    if (record) RecordCreation(ws_, *object, "Delete", true);

    const std::vector<std::string> children = object->Children;
    if (withDependants) {
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (TreeNode* childNode = ChildNode(ws_, *it)) Run(childNode, record, true);
      }
    } else {
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TObject* child = it->empty() ? nullptr : FindObject(*it, doc);
        if (!child || child == object) continue;
        for (const std::string& parentName : std::vector<std::string>(child->Parents)) {
          if (TObject* parent = parentName.empty() ? nullptr : FindObject(parentName, doc))
            RemoveChild(parent, child->Name);
        }
        // Our own list may hold the name even when the lookup above found a
        // namesake first.
        RemoveChild(object, child->Name);
        ClearParents(child);
      }
    }

    if (!StillInTree(ws_, node) || node->Object != object) {
      busy_.erase(object);
      return;  // a dependant's deletion took this one along already
    }

    for (const std::string& parentName : object->Parents) {
      if (TObject* parent = parentName.empty() ? nullptr : FindObject(parentName, doc))
        RemoveChild(parent, object->Name);
    }

    // A locus hangs below its traced point's node and goes with it, so that
    // no drawn object is left without a node.
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
      TreeNode& below = node->Child(i);
      if (IsDeletable(&below)) Run(&below, record, false);
    }

    ws_.DestroyObject(object);
    if (ws_.frontend()) {
      ws_.frontend()->ClearHighlights();
      ws_.frontend()->SceneChanged();
    }
    busy_.erase(object);
  }

 private:
  Workspace& ws_;
  std::set<const TObject*> busy_;
};

}  // namespace

void DeleteObject(Workspace& ws, TreeNode* node, bool record, bool withDependants) {
  Deletion(ws).Run(node, record, withDependants);
}

bool ConfirmDelete(Workspace& ws, TreeNode* node, bool ask) {
  if (!IsDeletable(node)) return false;
  if (ask && !Ask(ws, kReallyDelete)) return false;
  bool withDependants = true;
  if (!node->Object->Children.empty()) withDependants = ask && Ask(ws, kDeleteDependants);
  DeleteObject(ws, node, ask, withDependants);
  return true;
}

bool DeleteSelection(Workspace& ws) {
  TreeNode* focused = ws.tree().Selected();
  if (!IsDeletable(focused)) return false;
  if (!Ask(ws, kReallyDelete)) return false;
  bool withDependants = true;
  if (!focused->Object->Children.empty()) withDependants = Ask(ws, kDeleteDependants);

  const std::vector<TreeNode*> snapshot = ws.tree().Selection();
  bool deleted = false;
  for (TreeNode* node : snapshot) {
    if (!StillInTree(ws, node) || !IsDeletable(node)) continue;
    if (node->Level() != 1 && node->Object->Type() != ObjectKind::Locus) continue;
    DeleteObject(ws, node, true, withDependants);
    deleted = true;
  }
  return deleted;
}

bool DeleteAllOfGroup(Workspace& ws, const std::string& groupText) {
  TreeNode* group = ws.tree().FindGroupNode(groupText);
  if (!group) return false;
  // Always the last node: a deletion with dependants may take other nodes of
  // the same group along.
  while (group->ChildCount() > 0) {
    int before = group->ChildCount();
    DeleteObject(ws, &group->Child(before - 1), true, true);
    if (group->ChildCount() >= before) break;
  }
  return true;
}

}  // namespace geomira
