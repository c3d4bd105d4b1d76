/*
 * Builds the object tree's context menus from the current selection and runs the commands behind
 * their entries. BuildContextMenu picks a group, single or multi menu from the selection size and
 * the selected node. FindMenuEntry rebuilds that same menu and matches an entry by its text, so a
 * caller that works by text sees the entries the window shows. RunMenuEntry hands each command to
 * its construction, deletion, measurement or tree function, and TreeMousePress applies the
 * selection rules before refreshing the description lines.
 */
#include "construct/context_menu.h"

#include <exception>

#include "analysis/measure_commands.h"
#include "construct/constructions.h"
#include "construct/deletion.h"
#include "construct/tree_commands.h"
#include "model/kinds.h"

namespace geomira {
namespace {

// The kind defaults to Point; only NewObject, DeleteAll and DeleteObject entries read it.
MenuEntry Entry(std::string text, MenuCommand command, ObjectKind kind = ObjectKind::Point) {
  return MenuEntry{std::move(text), command, kind};
}
// A default MenuEntry has empty text and the Separator command, so IsSeparator holds for it.
MenuEntry Separator() { return MenuEntry{}; }

// The kind a node's tag stands for; plane markers carry the point tag.
std::optional<ObjectKind> KindOf(const TreeNode& node) {
  // Group nodes yield no kind without their image index being read.
  if (node.IsGroup()) return std::nullopt;
  return KindFromImageIndex(node.ImageIndex);
}

ContextMenu SingleMenu(const TreeNode& node) {
  ContextMenu menu;
  std::optional<ObjectKind> kind = KindOf(node);
  // A locus has no entries of its kind, and so no menu.
  if (!kind || *kind == ObjectKind::Locus || !node.Object) return menu;
  menu.kind = MenuKind::Single;
  // The kind-specific entries come first, then delete and the visibility toggle.
  if (*kind == ObjectKind::Segment) menu.entries.push_back(Entry("Endpunkte einzeichnen", MenuCommand::EndPoints));
  if (*kind == ObjectKind::Plane) menu.entries.push_back(Entry("Spurgeraden einzeichnen", MenuCommand::TraceLines));
  menu.entries.push_back(Entry(Traits(*kind).deleteEntry, MenuCommand::DeleteObject, *kind));
  // The toggle's text follows the object's current visibility, so the same entry hides or shows
  // it.
  menu.entries.push_back(
      Entry(node.Object->Visible ? "Objekt ausblenden" : "Objekt einblenden", MenuCommand::ToggleVisibility));
  return menu;
}

ContextMenu MultiMenu(const std::vector<TreeNode*>& selection) {
  using K = ObjectKind;
  ContextMenu menu;
  menu.kind = MenuKind::Multi;
  // Each entry added through add is preceded by a separator; the segment entry at the next push
  // has none, so it shares the line entry's group.
  auto add = [&menu](std::string text, MenuCommand command) {
    menu.entries.push_back(Separator());
    menu.entries.push_back(Entry(std::move(text), command));
  };
  // Intersect heads every multi menu, and it is the only entry for four or more nodes or for
  // unmatched kinds.
  menu.entries.push_back(Entry("Objekte schneiden", MenuCommand::Intersect));

  if (selection.size() == 2) {
    std::optional<K> k1 = KindOf(*selection[0]), k2 = KindOf(*selection[1]);
    const std::string& t1 = selection[0]->Text;
    const std::string& t2 = selection[1]->Text;
    auto is = [&](K a, K b) { return k1 == a && k2 == b; };
    if (is(K::Point, K::Point)) {
      // Several texts name the second selected node first: selecting A then B gives "Gerade durch
      // B und A erstellen".
      add("Gerade durch " + t2 + " und " + t1 + " erstellen", MenuCommand::LineThrough2Points);
      menu.entries.push_back(
          Entry("Strecke zwischen " + t2 + " und " + t1 + " erstellen", MenuCommand::SegmentThrough2Points));
    }
    // Both orders of point and line give the same text.
    if (is(K::Line, K::Point) || is(K::Point, K::Line))
      add("Ebene durch " + t2 + " und " + t1 + " erstellen", MenuCommand::PlanePointLine);
    if (is(K::Point, K::Point))
      add("Abstand zwischen den Punkten " + t2 + " und " + t1 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Point, K::Line))
      add("Abstand zwischen dem Punkt " + t1 + " und der Geraden " + t2 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Line, K::Point))
      add("Abstand zwischen der Geraden " + t1 + " und dem Punkt " + t2 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Line, K::Line))
      add("Abstand zwischen den Geraden " + t2 + " und " + t1 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Point, K::Plane))
      add("Abstand zwischen dem Punkt " + t1 + " und der Ebene " + t2 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Plane, K::Point))
      add("Abstand zwischen der Ebene " + t1 + " und dem Punkt " + t2 + " bestimmen", MenuCommand::MeasureDistance);
    if (is(K::Line, K::Plane)) {
      add("Abstand zwischen der Geraden " + t1 + " und der Ebene " + t2 + " bestimmen", MenuCommand::MeasureDistance);
      add("Winkel zwischen der Geraden " + t1 + " und der Ebene " + t2 + " bestimmen", MenuCommand::MeasureAngle);
    }
    if (is(K::Plane, K::Line)) {
      add("Abstand zwischen der Ebene " + t1 + " und der Geraden " + t2 + " bestimmen", MenuCommand::MeasureDistance);
      add("Winkel zwischen der Ebene " + t1 + " und der Geraden " + t2 + " bestimmen", MenuCommand::MeasureAngle);
    }
    if (is(K::Line, K::Line))
      add("Winkel zwischen den Geraden " + t2 + " und " + t1 + " bestimmen", MenuCommand::MeasureAngle);
    if (is(K::Plane, K::Plane)) {
      add("Abstand zwischen den Ebenen " + t2 + " und " + t1 + " bestimmen", MenuCommand::MeasureDistance);
      add("Winkel zwischen den Ebenen " + t2 + " und " + t1 + " bestimmen", MenuCommand::MeasureAngle);
    }
  } else if (selection.size() == 3) {
    bool points = true;
    // A group node's empty kind never equals Point, so a group in the selection turns points off.
    for (const TreeNode* node : selection) points = points && KindOf(*node) == K::Point;
    if (points)
      add("Ebene durch " + selection[2]->Text + " , " + selection[0]->Text + " und " + selection[1]->Text +
              " erstellen",
          MenuCommand::PlaneThrough3Points);
  }
  return menu;
}

}  // namespace

ContextMenu GroupMenu(ObjectKind kind) {
  ContextMenu menu;
  menu.kind = MenuKind::Group;
  const KindTraits& traits = Traits(kind);
  // A kind without a group node (loci) has no group menu.
  if (!*traits.groupText)
    menu.kind = MenuKind::None;
  else
    menu.entries = {Entry(traits.newEntry, MenuCommand::NewObject, kind),
                    Entry(traits.deleteAllEntry, MenuCommand::DeleteAll, kind)};
  return menu;
}

ContextMenu BuildContextMenu(const Workspace& ws) {
  const std::vector<TreeNode*>& selection = ws.tree().Selection();
  if (selection.size() >= 2) return MultiMenu(selection);
  // An empty selection returns a default menu, kind None with no entries.
  if (selection.size() != 1) return {};
  const TreeNode& node = *selection.front();
  if (node.IsGroup()) {
    for (const KindTraits& kind : AllKinds())
      if (*kind.groupText && ws.tree().GroupNode(kind.kind) == &node) return GroupMenu(kind.kind);
    return {};
  }
  return SingleMenu(node);
}

bool RunMenuEntry(Workspace& ws, const MenuEntry& entry) {
  switch (entry.command) {
    case MenuCommand::Separator:
    case MenuCommand::NewObject:
      // Returning false tells the caller that nothing ran here.
      return false;
    case MenuCommand::DeleteAll:
      // Returns true even when the kind has no group node and nothing was deleted.
      if (TreeNode* group = ws.tree().GroupNode(entry.kind)) DeleteAllOfGroup(ws, group->Text);
      return true;
    case MenuCommand::DeleteObject:
      // Plane markers go only with their plane.
      if (ws.tree().SelectionCount() == 1) ConfirmDelete(ws, ws.tree().Selection().front(), true);
      return true;
    case MenuCommand::EndPoints: Endpunktezeichnen(ws); return true;
    case MenuCommand::TraceLines: Spurgeraden(ws); return true;
    case MenuCommand::ToggleVisibility: ToggleVisibility(ws); return true;
    case MenuCommand::Intersect: Objekteschneiden(ws); return true;
    case MenuCommand::LineThrough2Points: GeradeDurch2Punkte(ws); return true;
    case MenuCommand::SegmentThrough2Points: StreckeDurch2Punkte(ws); return true;
    case MenuCommand::PlanePointLine: EbeneDurchPunktGerade(ws); return true;
    case MenuCommand::PlaneThrough3Points: EbeneDurch3Punkte(ws); return true;
    case MenuCommand::MeasureDistance: MeasureDistance(ws); return true;
    case MenuCommand::MeasureAngle: MeasureAngle(ws); return true;
  }
  // Reached only for a value outside the listed commands.
  return false;
}

std::optional<MenuEntry> FindMenuEntry(const Workspace& ws, const std::string& text) {
  // The menu is rebuilt on each call; with duplicate texts the first entry wins.
  for (const MenuEntry& entry : BuildContextMenu(ws).entries)
    if (!entry.IsSeparator() && entry.text == text) return entry;
  return std::nullopt;
}

void TreeMousePress(Workspace& ws, TreeNode* node, MouseButton button, bool ctrl) {
  ObjectTree& tree = ws.tree();
  if (!node) {
    // Only the first selected node is removed; any others stay selected.
    if (tree.SelectionCount() > 0) tree.Deselect(tree.Selection().front());
  } else if (button == MouseButton::Right) {
    // A right press keeps the existing selection, so the menu built next includes the pressed
    // node.
    tree.AddToSelection(node);
  } else if (ctrl) {
    if (tree.IsSelected(node))
      tree.Deselect(node);
    else
      tree.AddToSelection(node);
  } else {
    tree.Select(node);
  }
  // The memo is cleared on every press, even one that leaves the selection unchanged.
  ws.ClearMemo();
  // A description appears only for exactly one selected node that has a document object.
  if (tree.SelectionCount() == 1 && tree.Selected()->Object) {
    try {
      // A std::exception thrown while describing is caught and the press still completes.
      ws.Describe(*tree.Selected()->Object);
    } catch (const std::exception&) {
      // The lines written before the failure stay.
    }
  }
}

}  // namespace geomira
