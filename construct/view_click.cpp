/*
 * A view click is mapped to a tree node and applied as a left press on that node, so selection and
 * properties follow the tree's rules.
 */
#include "construct/view_click.h"

#include "construct/context_menu.h"

namespace geomira {

TreeNode* PickTreeNode(const Workspace& ws, const Ray& ray, PickTolerance tolerance) {
  for (const PickHit& hit : PickNodes(ws.sync().Objects(), ray, tolerance)) {
    // Labels and other parts of an object are not picked.
    const TObject* object = ws.sync().ObjectOf(hit.node);
    if (!object) continue;
    if (TreeNode* node = ws.tree().NodeOf(object)) return node;
  }
  return nullptr;
}

void ViewClick(Workspace& ws, TreeNode* node, bool ctrl) {
  if (!node) {
    ws.tree().ClearSelection();
    ws.ClearMemo();
    return;
  }
  TreeMousePress(ws, node, MouseButton::Left, ctrl);
}

}  // namespace geomira
