#pragma once
// The context menus of the object tree, built from the selection (in
// selection order) so that the window, the console and tests see the same
// entries, and the commands behind the entries. Also the logic of a mouse
// press in the tree that does not depend on the widget.
#include <optional>
#include <string>
#include <vector>

#include "model/objects.h"
#include "model/tree.h"
#include "model/workspace.h"

namespace geomira {

// What an entry runs.
enum class MenuCommand {
  Separator,
  NewObject,         // the kind's creation dialog (a window: the GUI opens it)
  DeleteAll,         // "Alle Punkte löschen" ...
  DeleteObject,      // "Punkt löschen" ...: the confirmed deletion of the selected node
  EndPoints,         // "Endpunkte einzeichnen"
  TraceLines,        // "Spurgeraden einzeichnen"
  ToggleVisibility,  // "Objekt ausblenden" / "Objekt einblenden"
  Intersect,         // "Objekte schneiden"
  LineThrough2Points,
  SegmentThrough2Points,
  PlanePointLine,
  PlaneThrough3Points,
  MeasureDistance,
  MeasureAngle,
};

// Which of the tree's menus the entries form.
enum class MenuKind {
  None,    // nothing selected, or a node that has no menu (a locus)
  Group,   // PunkteMenu ... KugelMenu
  Single,  // SingleSelectMenu
  Multi,   // MultiSelectMenu
};

struct MenuEntry {
  std::string text;  // empty for a separator
  MenuCommand command = MenuCommand::Separator;
  ObjectKind kind = ObjectKind::Point;  // NewObject, DeleteAll: the group's kind
  bool IsSeparator() const { return command == MenuCommand::Separator; }
};

struct ContextMenu {
  MenuKind kind = MenuKind::None;
  std::vector<MenuEntry> entries;
};

// The menu of a group node ("Punkte" ... "Kugeln").
ContextMenu GroupMenu(ObjectKind kind);
// The menu the tree shows for its current selection.
ContextMenu BuildContextMenu(const Workspace& ws);

// Runs an entry on the current selection. NewObject is the window's business
// and does nothing here; returns false for it (and for separators).
bool RunMenuEntry(Workspace& ws, const MenuEntry& entry);

// The entry of the current menu with exactly this text; none if there is none.
std::optional<MenuEntry> FindMenuEntry(const Workspace& ws, const std::string& text);

// ---- a mouse press in the tree ----
enum class MouseButton { Left, Right };
// The selection rules the widget cannot know: a right-button press on a node
// adds it to the selection (keeping the others); a press outside every node
// (node null) unselects the first selected node. A plain left press (no Ctrl,
// no Shift) on a node makes it the only selection, also when it was part of a
// multi-selection; with Ctrl it is added (or removed when already selected).
// Then the properties lines are cleared and, with one object node selected,
// show its description.
void TreeMousePress(Workspace& ws, TreeNode* node, MouseButton button, bool ctrl);

}  // namespace geomira
