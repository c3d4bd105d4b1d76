#include "console/console_commands.h"
#include "construct/creation.h"
#include "model/kinds.h"

namespace geomira::console {
namespace {

// Runs "Zeichnen" of one window with the typed name and fields.
CommandHandler Draw(ObjectKind kind, LineMode lineMode = LineMode::PunktVektor,
                    PlaneMode planeMode = PlaneMode::Koordinatengleichung) {
  return [=](Console& console, const Arguments& args) {
    CreationInput input;
    input.kind = kind;
    input.lineMode = lineMode;
    input.planeMode = planeMode;
    input.name = args[0];
    input.fields.assign(args.begin() + 1, args.end());
    // The window draws its colour on activation; a colour set with `color`
    // then stands for the user's choice in the colour box.
    input.colour = ProposeColour(console.ws());
    if (console.colour) input.colour = *console.colour;
    CreateObject(console.ws(), input);
  };
}

void RegisterDraw(Console& console, const std::string& name, const std::string& fields, ObjectKind kind,
                  LineMode lineMode = LineMode::PunktVektor, PlaneMode planeMode = PlaneMode::Koordinatengleichung) {
  int count = 1 + FieldCount(kind, lineMode, planeMode);
  console.Register(name, count, count, name + " NAME " + fields, Draw(kind, lineMode, planeMode));
}

}  // namespace

void RegisterCreationCommands(Console& console) {
  // Each kind's window with its record texts ("line": Punkt-Vektor, "plane":
  // Koordinatengleichung), then the other panels of the line and plane windows.
  for (const KindTraits& kind : AllKinds())
    if (*kind.consoleCommand) RegisterDraw(console, kind.consoleCommand, kind.consoleFields, kind.kind);
  RegisterDraw(console, "line-pp", "A1 A2 A3 B1 B2 B3", ObjectKind::Line, LineMode::PunktPunkt);
  RegisterDraw(console, "plane-param", "A1 A2 A3 u1 u2 u3 v1 v2 v3", ObjectKind::Plane, LineMode::PunktVektor,
               PlaneMode::Parameterform);
  RegisterDraw(console, "plane-normal", "P1 P2 P3 n1 n2 n3", ObjectKind::Plane, LineMode::PunktVektor,
               PlaneMode::PunktNormale);

  console.Register("color", 3, 3, "color R G B (je 0 bis 255)", [](Console& c, const Arguments& args) {
    const char* channels[] = {"Rot", "Grün", "Blau"};
    int value[3];
    for (int i = 0; i < 3; ++i) {
      value[i] = Console::ReadInt(args[static_cast<std::size_t>(i)], channels[i]);
      if (value[i] < 0 || value[i] > 255)
        throw CommandError(std::string(channels[i]) + " muss zwischen 0 und 255 liegen, nicht " +
                           args[static_cast<std::size_t>(i)] + ".");
    }
    c.colour = BoxColour{value[0], value[1], value[2]};
  });
  console.Register("seed", 1, 1, "seed N", [](Console& c, const Arguments& args) {
    long long n = Console::ReadInt(args[0], "Startwert");
    if (n < 0) throw CommandError("Der Startwert darf nicht negativ sein.");
    c.ws().Seed(static_cast<std::uint32_t>(n));
  });
}

}  // namespace geomira::console
