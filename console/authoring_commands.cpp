#include <string>

#include "console/console_commands.h"
#include "construct/context_menu.h"
#include "construct/edit.h"

namespace geomira::console {
namespace {

const char* const kEditUsage = "edit NAME TEXT... [--color R G B]";

BoxColour ReadColour(const Arguments& args, std::size_t at) {
  const char* channels[] = {"Rot", "Grün", "Blau"};
  int value[3];
  for (std::size_t i = 0; i < 3; ++i) {
    value[i] = Console::ReadInt(args[at + i], channels[i]);
    if (value[i] < 0 || value[i] > 255)
      throw CommandError(std::string(channels[i]) + " muss zwischen 0 und 255 liegen, nicht " + args[at + i] + ".");
  }
  return {value[0], value[1], value[2]};
}

}  // namespace

void RegisterAuthoringCommands(Console& console) {
  // The edit dialog: the object's panel gets the texts, "Übernehmen". Without
  // --color the colour stays as the dialog found it.
  console.Register("edit", 1, -1, kEditUsage, [](Console& c, const Arguments& args) {
    std::optional<EditView> view = EditDialogView(c.ws(), args[0]);
    if (!view) {
      ApplyEdit(c.ws(), args[0], {}, {});
      return;
    }
    const std::size_t count = view->fields.size();
    BoxColour colour = view->colour;
    if (args.size() == 1 + count + 4 && args[1 + count] == "--color") {
      colour = ReadColour(args, 2 + count);
    } else if (args.size() != 1 + count) {
      throw CommandError(std::string(EditCaption(view->kind)) + " hat " + std::to_string(count) +
                         " Felder. Aufruf: " + kEditUsage);
    }
    std::vector<std::string> fields(args.begin() + 1, args.begin() + 1 + static_cast<std::ptrdiff_t>(count));
    ApplyEdit(c.ws(), args[0], fields, colour);
  });

  // The fields of the edit dialog as it opens for an object, one per line,
  // then its colour.
  console.Register("edit-view", 1, 1, "edit-view NAME", [](Console& c, const Arguments& args) {
    std::optional<EditView> view = EditDialogView(c.ws(), args[0]);
    if (!view) throw CommandError("Kein bearbeitbares Objekt heißt \"" + args[0] + "\".");
    c.out() << view->caption << '\n';
    for (const std::string& field : view->fields) c.out() << field << '\n';
    c.out() << "Farbe " << view->colour.red << ' ' << view->colour.green << ' ' << view->colour.blue << '\n';
  });

  // The tree's context menu for the current selection, one entry per line,
  // "-" for a separator.
  console.Register("menu", 0, 0, "menu", [](Console& c, const Arguments&) {
    for (const MenuEntry& entry : BuildContextMenu(c.ws()).entries)
      c.out() << (entry.IsSeparator() ? std::string("-") : entry.text) << '\n';
  });

  // A click on the entry of the current context menu with this text.
  console.Register("menu-run", 1, -1, "menu-run EINTRAG", [](Console& c, const Arguments& args) {
    std::string text = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) text += " " + args[i];
    std::optional<MenuEntry> entry = FindMenuEntry(c.ws(), text);
    if (!entry) throw CommandError("Das Kontextmenü hat keinen Eintrag \"" + text + "\".");
    if (!RunMenuEntry(c.ws(), *entry)) throw CommandError("\"" + text + "\" öffnet ein Fenster.");
  });
}

}  // namespace geomira::console
