#pragma once
// Deleting objects from the tree: the confirmed deletion of one node, the
// deletion itself (with or without recording, with or without dependants),
// the Delete key on the selection and the delete-all of a group menu.
// Questions go through ws.frontend().
#include <string>

#include "model/tree.h"
#include "model/workspace.h"

namespace geomira {

// Deletes the node's object. Records a "Delete" first when `record`; with
// dependants deletes every child (recursively, each with its own record),
// otherwise detaches the children (they keep their geometry and texts and no
// longer follow anything). Group and plane-marker nodes are left alone.
void DeleteObject(Workspace& ws, TreeNode* node, bool record, bool withDependants);

// The confirmed deletion of one node. When asking: "Wirklich löschen?" and,
// for an object with children, whether to delete the dependants too; records.
// Without asking: no record, dependants detached. Returns whether it deleted.
bool ConfirmDelete(Workspace& ws, TreeNode* node, bool ask);

// The Delete key on the tree's selection. Returns whether a deletion ran
// (the key counts as handled only then).
bool DeleteSelection(Workspace& ws);

// "Alle Punkte löschen" and its twins, by the group node's text: every object
// of the group, last first, recorded and with dependants, without asking.
// Returns false when no group node has this text.
bool DeleteAllOfGroup(Workspace& ws, const std::string& groupText);

}  // namespace geomira
