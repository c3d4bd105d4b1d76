#pragma once
// A click in the 3D view without dragging: the object under the mouse is
// selected as a click on its tree node would select it.
#include "model/tree.h"
#include "model/workspace.h"
#include "scene/picking.h"

namespace geomira {

// The tree node of the nearest visible object the ray meets (plane markers
// and loci included); none over empty space.
TreeNode* PickTreeNode(const Workspace& ws, const Ray& ray, PickTolerance tolerance);

// The selection after the click: a node alone, or with Ctrl added at the end
// of the selection order (removed when it was selected); a click on empty
// space clears the selection. The properties lines follow as in the tree.
void ViewClick(Workspace& ws, TreeNode* node, bool ctrl);

}  // namespace geomira
