/*
 * Registers the console commands that act on the object tree: selecting by node text, describing
 * the single selected object, deleting the selection or a whole group, toggling visibility, and
 * renaming one node. Each command wraps one tree or workspace operation and turns an unmet
 * precondition into a CommandError.
 */
#include "console/console_commands.h"
#include "construct/deletion.h"
#include "construct/tree_commands.h"

namespace geomira::console {

void RegisterTreeCommands(Console& console) {
  console.Register("select", 1, -1, "select NAME...",
                   [](Console& c, const Arguments& args) { SelectByTexts(c.ws(), args); });

  console.Register("describe", 0, 0, "describe", [](Console& c, const Arguments&) {
    TObject* object = SingleSelectedObject(c.ws());
    if (!object) throw CommandError("Es ist nicht genau ein Objekt ausgewählt.");
    c.ws().Describe(*object);
    // Describe fills Memo1, and its lines are then printed one per output line.
    for (const std::string& line : c.ws().Memo1()) c.out() << line << '\n';
  });

  console.Register("delete", 0, 0, "delete", [](Console& c, const Arguments&) { DeleteSelection(c.ws()); });

  console.Register("delete-all", 1, 1, "delete-all GRUPPE", [](Console& c, const Arguments& args) {
    // A false result means the group name was not recognised, and the message lists the accepted
    // group names.
    if (!DeleteAllOfGroup(c.ws(), args[0]))
      throw CommandError("Eine Gruppe \"" + args[0] + "\" gibt es nicht (Punkte, Strecken, Geraden, Ebenen, Kreise, Kugeln).");
  });

  console.Register("toggle", 0, 0, "toggle", [](Console& c, const Arguments&) { ToggleVisibility(c.ws()); });

  console.Register("rename", 1, 1, "rename NEU", [](Console& c, const Arguments& args) {
    ObjectTree& tree = c.ws().tree();
    if (tree.SelectionCount() != 1) throw CommandError("Es ist nicht genau ein Eintrag ausgewählt.");
    TreeNode& node = *tree.Selection().front();
    if (!node.Object) throw CommandError("Gruppeneinträge können nicht umbenannt werden.");
    // A point node on level 2 is refused; the message calls such nodes a plane's axis intercept
    // points. Other objects on that level can still be renamed.
    if (node.Level() == 2 && node.Object->Type() == ObjectKind::Point)
      throw CommandError("Die Achsenschnittpunkte einer Ebene können nicht umbenannt werden.");
    RenameNode(c.ws(), node, args[0]);
  });
}

}  // namespace geomira::console
