#pragma once
// What the object tree does with the user's selection beyond constructions:
// selecting nodes by their texts, renaming a node in place, and showing or
// hiding the selected objects.
#include <string>
#include <vector>

#include "model/tree.h"
#include "model/workspace.h"

namespace geomira {

inline constexpr const char* kNameExistsMessage = "Name schon vorhanden";

// The selection becomes the first node bearing each text, in the given order
// (a text given twice is selected once). Then, as a click in the tree does:
// the properties lines are cleared and, with one object node selected, show
// its description. When a text is borne by no node nothing changes and the
// German reason is thrown as a GeomiraError.
void SelectByTexts(Workspace& ws, const std::vector<std::string>& texts);

// The object of the single selected node, or none (nothing, several nodes or
// a group node selected).
TObject* SingleSelectedObject(const Workspace& ws);

// In-place renaming: the label of `node` was edited to `text`. Group nodes
// and the intercept markers of planes keep their fixed texts (false, nothing
// changes). A name that another object bears gives "Name schon vorhanden" and
// the first free stem + 1, 2, ... (the object's own name counts as free). A
// name that records and files cannot hold is refused with its reason. The
// renaming is recorded as "ChangeName". Returns whether the object was renamed.
bool RenameNode(Workspace& ws, TreeNode& node, const std::string& text);

// Show/hide: every selected object node (level 1) flips its visibility and
// its mark becomes |mark| - 2 (0 and -2 swap). Level-2 nodes are left alone.
void ToggleVisibility(Workspace& ws);

}  // namespace geomira
