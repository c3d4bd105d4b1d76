/*
 * Tree commands work on the workspace's tree and document. SelectByTexts and SingleSelectedObject
 * feed the properties pane through Describe. RenameNode keeps the tree text, the document name and
 * the undo record in step. ToggleVisibility flips the selected objects inside one scene batch and
 * then tells the frontend once.
 */
#include "construct/tree_commands.h"

#include <cmath>

#include "base/errors.h"
#include "construct/creation.h"
#include "model/action_list.h"
#include "model/document.h"

namespace geomira {

void SelectByTexts(Workspace& ws, const std::vector<std::string>& texts) {
  // Every text is looked up before the selection is touched, so a missing text throws while the
  // old selection is still in place.
  std::vector<TreeNode*> nodes;
  for (const std::string& text : texts) {
    TreeNode* node = FindTreeNode(text, ws.tree());
    if (!node) throw GeomiraError("Im Objektbaum gibt es keinen Eintrag \"" + text + "\".");
    nodes.push_back(node);
  }
  ws.tree().ClearSelection();
  for (TreeNode* node : nodes) ws.tree().AddToSelection(node);
  // As a tree click does, the memo is cleared first. A description is written only when exactly
  // one node is selected and that node carries an object.
  ws.ClearMemo();
  if (TObject* object = SingleSelectedObject(ws)) ws.Describe(*object);
}

TObject* SingleSelectedObject(const Workspace& ws) {
  // A single selected node whose Object is null also gives null here.
  if (ws.tree().SelectionCount() != 1) return nullptr;
  return ws.tree().Selection().front()->Object;
}

bool RenameNode(Workspace& ws, TreeNode& node, const std::string& text) {
  TObject* object = node.Object;
  if (!object || node.IsGroup()) return false;
  // The intercept markers are found by their fixed texts; they have no name.
  if (node.Level() == 2 && object->Type() == ObjectKind::Point) return false;

  const std::string oldName = node.Text;
  std::string newName = text;
  // A name taken by another object is not refused. Trailing digits are stripped and 1, 2, ... are
  // appended until a free name turns up, or until the candidate equals the object's own name. For
  // example, a taken "P3" tries "P1", then "P2", and so on.
  if (ObjectExists(text, ws.document()) && text != object->Name) {
    ws.Message(MessageKind::Information, "Geomira", kNameExistsMessage);
    const std::string stem = StripTrailingDigits(text);
    for (long n = 1;; ++n) {
      newName = stem + std::to_string(n);
      if (!ObjectExists(newName, ws.document()) || newName == object->Name) break;
    }
  } else if (std::string problem = NameProblem(text); !problem.empty()) {
    ws.Message(MessageKind::Information, "Geomira", problem);
    return false;
  }

  // The tree text is set before Rename changes the document. The change is recorded against a
  // blank object of the same kind that carries only the old name, as the previous state.
  ws.tree().SetText(&node, newName);
  Rename(object, newName, ws.document());
  std::unique_ptr<TObject> old = MakeObject(object->Type());
  old->Name = oldName;
  RecordChange(ws, *object, *old, "ChangeName");
  return true;
}

void ToggleVisibility(Workspace& ws) {
  {
    // The batch is scoped so that it ends before SceneChanged is sent, once for the whole
    // selection.
    SceneBatch drawing(ws.sync());
    for (TreeNode* node : ws.tree().Selection()) {
      if (node->Level() != 1 || !node->Object) continue;
      TObject& object = *node->Object;
      object.Visible = !object.Visible;
      // A mark of 0 becomes -2 and a mark of -2 becomes 0.
      object.Mark = std::fabs(object.Mark) - 2;
      ws.document().Changed(object, Change::Show);
    }
  }
  if (ws.frontend()) ws.frontend()->SceneChanged();
}

}  // namespace geomira
