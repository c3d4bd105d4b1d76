#include "construct/deletion.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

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

// One deletion: the object, then (with dependants) every object that depends
// on it, walked with an explicit stack so that a long chain of dependants
// cannot exhaust the call stack. Each object is recorded just before it goes,
// after everything that depends on it, so that undoing the records last
// first brings parents back before their children and every child finds the
// parents it names.
class Deletion {
 public:
  explicit Deletion(Workspace& ws) : ws_(ws) {}

  void Run(TreeNode* start, bool record, bool withDependants) {
    Enter(start, record, withDependants);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.next < frame.pending.size()) {
        const Step step = frame.pending[frame.next++];
        // A step's node may have gone with an earlier step of this deletion.
        const bool isChild = step.child >= 0;
        TreeNode* node = isChild ? ChildNode(ws_, frame.children[static_cast<std::size_t>(step.child)]) : step.node;
        if (node && (isChild || StillInTree(ws_, node))) Enter(node, frame.record, isChild);
        continue;
      }
      if (!frame.linksCut) {
        frame.linksCut = true;
        if (!Finish(frame)) {
          busy_.erase(frame.object);
          stack_.pop_back();
        }
        continue;
      }
      Destroy(frame);
      stack_.pop_back();
    }
  }

  bool Destroyed() const { return destroyed_; }

 private:
  // A node to visit: a child by name (the first deletable node of that
  // text when its turn comes) or a locus node below the object's own.
  struct Step {
    int child = -1;  // index into the frame's children, or -1 for a node
    TreeNode* node = nullptr;
  };
  struct Frame {
    TreeNode* node;
    TObject* object;
    bool record;
    std::vector<std::string> children;  // the object's children when it was met
    std::vector<Step> pending;
    std::size_t next = 0;
    bool linksCut = false;
  };

  void Enter(TreeNode* node, bool record, bool withDependants) {
    if (!IsDeletable(node)) return;
    TObject* object = node->Object;
    // A family cycle (possible in a hand-edited scene file) must not walk
    // for ever: an object already on its way out is not entered again.
    if (!busy_.insert(object).second) return;
    Frame& frame = stack_.emplace_back(Frame{node, object, record, object->Children, {}});
    if (withDependants) {
      frame.pending.reserve(frame.children.size());
      for (int i = static_cast<int>(frame.children.size()) - 1; i >= 0; --i) frame.pending.push_back({i, nullptr});
    } else {
      Detach(*object, frame.children);
    }
  }

  // Detached children keep their geometry and texts and no longer follow anything.
  void Detach(TObject& object, const std::vector<std::string>& children) {
    TDocument& doc = ws_.document();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TObject* child = it->empty() ? nullptr : FindObject(*it, doc);
      if (!child || child == &object) continue;
      for (const std::string& parentName : std::vector<std::string>(child->Parents)) {
        if (TObject* parent = parentName.empty() ? nullptr : FindObject(parentName, doc))
          RemoveChild(parent, child->Name);
      }
      // Our own list may hold the name even when the lookup above found a
      // namesake first.
      RemoveChild(&object, child->Name);
      ClearParents(child);
    }
  }

  // After the dependants: unlinks the object from its parents and queues
  // the loci below its node. False when a dependant's deletion took this
  // one along already.
  bool Finish(Frame& frame) {
    if (!StillInTree(ws_, frame.node) || frame.node->Object != frame.object) return false;
    TDocument& doc = ws_.document();
    for (const std::string& parentName : frame.object->Parents) {
      if (TObject* parent = parentName.empty() ? nullptr : FindObject(parentName, doc))
        RemoveChild(parent, frame.object->Name);
    }
    // A locus hangs below its traced point's node and goes with it, so that
    // no drawn object is left without a node.
    frame.pending.clear();
    frame.next = 0;
    for (int i = frame.node->ChildCount() - 1; i >= 0; --i) {
      TreeNode& below = frame.node->Child(i);
      if (IsDeletable(&below)) frame.pending.push_back({-1, &below});
    }
    return true;
  }

  void Destroy(Frame& frame) {
    // The loci below may have taken the object along (a cycle through them).
    if (StillInTree(ws_, frame.node) && frame.node->Object == frame.object) {
      if (frame.record) RecordCreation(ws_, *frame.object, "Delete", true);
      ws_.DestroyObject(frame.object);
      destroyed_ = true;
    }
    busy_.erase(frame.object);
  }

  Workspace& ws_;
  std::vector<Frame> stack_;
  std::unordered_set<const TObject*> busy_;
  bool destroyed_ = false;
};

// One user action: every deletion it makes is recorded as one macro, so a
// single undo brings back all the objects it took.
class DeletionAction {
 public:
  explicit DeletionAction(Workspace& ws) : ws_(ws), first_(std::clamp(ws.actions().Cursor, 0, ws.actions().Count())) {}
  DeletionAction(const DeletionAction&) = delete;
  DeletionAction& operator=(const DeletionAction&) = delete;
  ~DeletionAction() {
    MarkDeletionMacro(ws_.actions(), first_, ws_.actions().Cursor - 1);
    if (destroyed_ && ws_.frontend()) {
      ws_.frontend()->ClearHighlights();
      ws_.frontend()->SceneChanged();
    }
  }

  void Delete(TreeNode* node, bool record, bool withDependants) {
    Deletion deletion(ws_);
    deletion.Run(node, record, withDependants);
    destroyed_ = destroyed_ || deletion.Destroyed();
  }

 private:
  Workspace& ws_;
  int first_;
  bool destroyed_ = false;
};

}  // namespace

void DeleteObject(Workspace& ws, TreeNode* node, bool record, bool withDependants) {
  DeletionAction(ws).Delete(node, record, withDependants);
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
  DeletionAction action(ws);
  bool deleted = false;
  for (TreeNode* node : snapshot) {
    if (!StillInTree(ws, node) || !IsDeletable(node)) continue;
    if (node->Level() != 1 && node->Object->Type() != ObjectKind::Locus) continue;
    action.Delete(node, true, withDependants);
    deleted = true;
  }
  return deleted;
}

bool DeleteAllOfGroup(Workspace& ws, const std::string& groupText) {
  TreeNode* group = ws.tree().FindGroupNode(groupText);
  if (!group) return false;
  // Always the last node: a deletion with dependants may take other nodes of
  // the same group along.
  DeletionAction action(ws);
  while (group->ChildCount() > 0) {
    int before = group->ChildCount();
    action.Delete(&group->Child(before - 1), true, true);
    if (group->ChildCount() >= before) break;
  }
  return true;
}

}  // namespace geomira
