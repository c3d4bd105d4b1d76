#include "analysis/measure_commands.h"
#include "console/console_commands.h"
#include "construct/constructions.h"
#include "construct/locus.h"
#include "construct/recompute.h"
#include "expr/number_text.h"

namespace geomira::console {
namespace {

// A command that runs a tool button or menu entry on the current selection.
void RegisterTool(Console& console, const std::string& name, void (*tool)(Workspace&)) {
  console.Register(name, 0, 0, name, [tool](Console& c, const Arguments&) { tool(c.ws()); });
}

}  // namespace

void RegisterGeometryCommands(Console& console) {
  RegisterTool(console, "intersect", IntersectButton);
  RegisterTool(console, "join-segment", SegmentButton);
  RegisterTool(console, "join-line", LineButton);
  RegisterTool(console, "plane-3p", Plane3PButton);
  RegisterTool(console, "plane-pl", PlanePointLineButton);
  RegisterTool(console, "normal", MakeNormalClick);
  RegisterTool(console, "traces", Spurgeraden);
  RegisterTool(console, "endpoints", Endpunktezeichnen);
  RegisterTool(console, "distance", MeasureDistance);
  RegisterTool(console, "angle", MeasureAngle);

  // What a parameter window does when its value changes.
  console.Register("set", 2, 2, "set NAME WERT", [](Console& c, const Arguments& args) {
    if (FindVariable(args[0], c.ws().vars()) < 0) throw CommandError("Einen Parameter \"" + args[0] + "\" gibt es nicht.");
    if (!IsNumberText(args[1])) throw CommandError("\"" + args[1] + "\" ist keine Zahl (Dezimalkomma).");
    SetVariable(args[0], c.ws().vars(), static_cast<float>(ReadNumber(args[1])));
    ParameterChanged(c.ws(), args[0]);
  });

  // The locus tool on the single selected point: its opening checks, then
  // "Zeichnen" with the typed fields and the preselected colour (or the one
  // set with `color`).
  console.Register("locus", 5, 5, "locus NAME PARAMETER MIN MAX GENAUIGKEIT", [](Console& c, const Arguments& args) {
    std::optional<LocusToolState> tool = OpenLocusTool(c.ws());
    if (!tool) return;
    Vector4 colour = tool->colour;
    if (c.colour) colour = {c.colour->red / 255.0f, c.colour->green / 255.0f, c.colour->blue / 255.0f, 1};
    DrawLocus(c.ws(), tool->pointName, args[1], args[2], args[3], args[4], args[0], colour);
  });
}

}  // namespace geomira::console
