// The console's side of the tool windows: the parameter windows (range,
// step, value and slider, the "Variablen" submenu) and the settings dialog.
#include <sstream>

#include "console/console_commands.h"
#include "construct/parameter_windows.h"
#include "io/settings_dialog.h"
#include "model/document.h"
#include "solution/school.h"

namespace geomira::console {
namespace {

// Rejects an unknown parameter first, then reuses the parameter's window or opens one. This way
// every field command acts on a window even when none was open.
ParameterWindow& WindowOf(Console& c, const std::string& name) {
  if (FindVariable(name, c.ws().vars()) < 0) throw CommandError("Einen Parameter \"" + name + "\" gibt es nicht.");
  ParameterWindow* window = c.parameterWindows().Find(name);
  if (!window) window = c.parameterWindows().Open(name);
  return *window;
}

void PrintWindow(Console& c, const ParameterWindow& w) {
  // One line with the caption (marked when hidden), the variable, the slider range, position and
  // tick interval, the three labels, and the four edit fields as they were typed.
  c.out() << w.Caption() << (w.shown ? "" : " (verborgen)") << " | " << w.VarName << " | Regler " << w.TrackBarMin
          << ".." << w.TrackBarMax << " Position " << w.TrackBarPosition << " Teilung " << w.TickInterval
          << " | Beschriftung " << w.MinLabel << ' ' << w.ZeroLabel << ' ' << w.MaxLabel << " | Min " << w.Edit1
          << " | Max " << w.Edit2 << " | Schritt " << w.Edit3 << " | Wert " << w.Edit4 << '\n';
}

// The three components as numbers, followed in parentheses by every colour name whose value equals
// them. A colour without a name gets no name.
std::string ColourText(ColorValue colour) {
  std::ostringstream text;
  text << RedOf(colour) << ' ' << GreenOf(colour) << ' ' << BlueOf(colour);
  for (const ColorName& named : ColorNames)
    if (MakeColorValue(named.red, named.green, named.blue) == colour) text << " (" << named.name << ')';
  return text.str();
}

// A fresh dialog model loaded from the settings, printed field by field with yes and no in German.
void PrintSettings(Console& c, const SettingsDialogModel& d) {
  c.out() << "AntiAliasing: " << (d.AntiAliasing ? "ja" : "nein") << '\n'
          << "Hintergrundfarbe: " << ColourText(d.Background) << '\n'
          << "Koordinatenebenen: Farbe " << ColourText(d.GrPlaneColor) << ", Durchsichtigkeit " << d.GrPlaneAlpha
          << '\n'
          << "Koordinatenraster: Farbe " << ColourText(d.GridColor) << ", Durchsichtigkeit " << d.GridAlpha << '\n'
          << "Beschriftung: Farbe " << ColourText(d.TicksColor) << ", Durchsichtigkeit " << d.TicksAlpha << '\n'
          << "Mausempfindlichkeit: " << d.SensityBar << '\n';
  // Named only when on, as in the settings file.
  if (d.SchoolNotation) c.out() << "Schulschreibweise: ja\n";
}

// A colour given as "R G B" (0..255 each) or as one of the colour boxes' names.
ColorValue ReadColour(const Arguments& args, std::size_t first) {
  // A single argument is looked up among the colour names by exact comparison; any other count
  // must be three integers.
  if (args.size() == first + 1) {
    for (const ColorName& named : ColorNames)
      if (args[first] == named.name) return MakeColorValue(named.red, named.green, named.blue);
    throw CommandError("Unbekannte Farbe: " + args[first]);
  }
  // For example, the arguments background, 10, 20, 30 with first 1 make size 4, which is first +
  // 3, and give the colour 10 20 30.
  if (args.size() != first + 3) throw CommandError("Eine Farbe ist R G B (je 0 bis 255) oder ein Farbname.");
  int rgb[3];
  for (std::size_t i = 0; i < 3; ++i) {
    rgb[i] = Console::ReadInt(args[first + i], "Farbanteil");
    // Each component is checked on its own, so "0 256 0" is refused at the second value.
    if (rgb[i] < 0 || rgb[i] > 255) throw CommandError("Farbanteile liegen zwischen 0 und 255.");
  }
  return MakeColorValue(rgb[0], rgb[1], rgb[2]);
}

// The school notation setting is applied to the workspace every time. The settings are written
// only after settings-file has named a file; until then changes stay in memory.
void SaveConsoleSettings(Console& c) {
  solution::UseSchoolNotation(c.ws(), c.settings.SchoolNotation);
  if (!c.settingsFile.empty()) SaveSettingsFile(c.settingsFile, c.settings);
}

}  // namespace

void RegisterWindowCommands(Console& console) {
  // The parameter window of a parameter (opened as the "Variablen" menu
  // would, when it has none): shown, or one of its fields typed into.
  console.Register(
      "param", 1, 3, "param NAME [min|max|step|value TEXT | leave | close]",
      [](Console& c, const Arguments& args) {
        ParameterWindow& w = WindowOf(c, args[0]);
        if (args.size() == 1) {
          PrintWindow(c, w);
          return;
        }
        const std::string& field = args[1];
        // A missing text is passed on as an empty string, so "param a min" types an empty Min
        // field.
        const std::string text = args.size() > 2 ? args[2] : std::string();
        if (field == "min") {
          w.TypeMin(text);
        } else if (field == "max") {
          w.TypeMax(text);
        } else if (field == "step") {
          w.TypeStep(text);
        } else if (field == "value") {
          w.TypeValue(text);
        } else if (field == "leave" && args.size() == 2) {
          w.LeaveRangeField();
        } else if (field == "close" && args.size() == 2) {
          // Closing only hides the window: its fields stay, and "param NAME" still prints it,
          // marked hidden.
          w.shown = false;
        } else {
          throw CommandError("Unbekanntes Feld: " + field + " (min, max, step, value, leave, close)");
        }
      });

  // The slider dragged to a position; with a second position it is dragged
  // on through every position up to that one, recomputing at each.
  console.Register("slide", 2, 3, "slide NAME POSITION [BIS]", [](Console& c, const Arguments& args) {
    ParameterWindow& w = WindowOf(c, args[0]);
    const int from = Console::ReadInt(args[1], "Position");
    // The first position is applied on its own, even when a second one follows.
    w.MoveSlider(from);
    if (args.size() < 3) return;
    const int to = Console::ReadInt(args[2], "Position");
    // The direction is 1 or -1 toward the target. When both positions are equal, the loop does
    // nothing more.
    const int direction = to >= from ? 1 : -1;
    // Every position after the first is applied once, up to and including the target. For example,
    // 3 to 6 moves to 4, 5 and 6 after 3.
    for (long long p = from; p != to;) {
      p += direction;
      w.MoveSlider(static_cast<int>(p));
    }
  });

  // The "Variablen" submenu as it opens; with an entry's caption, that entry.
  console.Register("variables", 0, 1, "variables [NAME|Alle]", [](Console& c, const Arguments& args) {
    // The entries as the submenu would list them now, in the order it gives them.
    const std::vector<VariableMenuEntry> entries = c.parameterWindows().Menu();
    if (args.empty()) {
      for (std::size_t i = 0; i < entries.size(); ++i) c.out() << (i ? ", " : "") << entries[i].caption;
      c.out() << '\n';
      return;
    }
    for (const VariableMenuEntry& entry : entries)
      if (entry.caption == args[0]) {
        c.parameterWindows().Choose(entry);
        return;
      }
    throw CommandError("Das Menü \"Variablen\" hat keinen Eintrag \"" + args[0] + "\".");
  });

  // The settings dialog: shown, or one control changed and "OK" pressed
  // (the dialog's own checks and messages included); "standard" presses
  // "Standard". With settings-file the settings are read from a file and
  // written back after each change.
  console.Register(
      "settings", 0, 4,
      "settings [antialiasing ja|nein | background|plane-color|grid-color|ticks-color R G B|NAME | "
      "plane-alpha|grid-alpha|ticks-alpha TEXT | mouse N | school ja|nein | standard]",
      [](Console& c, const Arguments& args) {
        // A fresh dialog model loaded from the console's settings on each call, so nothing is kept
        // between calls.
        SettingsDialogModel dialog;
        dialog.Activate(c.settings);
        if (args.empty()) {
          PrintSettings(c, dialog);
          return;
        }
        const std::string& field = args[0];
        // "standard" followed by more words falls through the chain below to the unknown-setting
        // error.
        if (field == "standard" && args.size() == 1) {
          dialog.Standard(c.settings);
          SaveConsoleSettings(c);
          return;
        }
        // Every other setting needs at least one value word. The colour fields leave their further
        // count checks to ReadColour.
        if (args.size() < 2) throw CommandError("settings " + field + ": Wert fehlt.");
        std::optional<std::string> message;
        if (field == "antialiasing") {
          if (args[1] != "ja" && args[1] != "nein") throw CommandError("antialiasing ja oder nein");
          dialog.AntiAliasing = args[1] == "ja";
        } else if (field == "background") {
          dialog.Background = ReadColour(args, 1);
        } else if (field == "plane-color") {
          dialog.GrPlaneColor = ReadColour(args, 1);
        } else if (field == "grid-color") {
          dialog.GridColor = ReadColour(args, 1);
        } else if (field == "ticks-color") {
          dialog.TicksColor = ReadColour(args, 1);
        } else if (field == "plane-alpha" || field == "grid-alpha" || field == "ticks-alpha") {
          // The three alpha fields share one path and differ only in the field that is typed into.
          const AlphaField which = field == "plane-alpha" ? AlphaField::GroundPlane
                                   : field == "grid-alpha" ? AlphaField::Grid
                                                           : AlphaField::Ticks;
          if (args.size() > 2) throw CommandError("settings " + field + " TEXT");
          // A message from TypeAlpha is shown, but it does not stop OK from being pressed
          // afterwards.
          message = dialog.TypeAlpha(which, args[1]);
        } else if (field == "school" && args.size() == 2) {
          if (args[1] != "ja" && args[1] != "nein") throw CommandError("school ja oder nein");
          dialog.SchoolNotation = args[1] == "ja";
        } else if (field == "mouse" && args.size() == 2) {
          dialog.MoveSensitivity(Console::ReadInt(args[1], "Mausempfindlichkeit"));
        } else {
          throw CommandError("Unbekannte Einstellung: " + field);
        }
        if (message) c.ws().Message(MessageKind::Error, "Einstellungen", *message);
        // Ok works on the console's settings and may return an error. That error is shown, and the
        // settings are saved either way.
        if (std::optional<std::string> error = dialog.Ok(c.settings, {})) {
          c.ws().Message(MessageKind::Error, "Einstellungen", *error);
        }
        SaveConsoleSettings(c);
      });

  console.Register("settings-file", 1, 1, "settings-file DATEI", [](Console& c, const Arguments& args) {
    // Reset to a default-constructed TSetting before loading, so values missing from the file do
    // not keep earlier ones.
    c.settings = TSetting();
    LoadSettingsFile(args[0], c.settings);
    // From now on, each settings change is written back to this file.
    c.settingsFile = args[0];
    // Applied at once, so the loaded school notation setting takes effect without another settings
    // command.
    solution::UseSchoolNotation(c.ws(), c.settings.SchoolNotation);
  });
}

}  // namespace geomira::console
