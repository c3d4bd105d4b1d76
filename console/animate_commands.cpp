// The console's side of a running parameter: its values stepped one after
// the other, each recomputed as a slider step is (for tests and scripts).
#include <cmath>

#include "console/console_commands.h"
#include "construct/parameter_animation.h"
#include "expr/number_parse.h"
#include "model/document.h"

namespace geomira::console {
namespace {

double ReadNumber(const std::string& text, const std::string& what) {
  long double value = 0;
  if (!ParseNumberText(text, &value) || !std::isfinite(static_cast<double>(value)))
    throw CommandError(what + " ist keine Zahl: " + text);
  return static_cast<double>(value);
}

}  // namespace

void RegisterAnimationCommands(Console& console) {
  // The parameter runs from FROM to TO in STEPS steps; its window follows.
  console.Register("animate", 4, 4, "animate NAME FROM TO STEPS", [](Console& c, const Arguments& args) {
    const double from = ReadNumber(args[1], "Anfang"), to = ReadNumber(args[2], "Ende");
    const int steps = Console::ReadInt(args[3], "Schritte");
    try {
      AnimateParameter(c.ws(), args[0], from, to, steps);
    } catch (const InvalidArgumentError& error) {
      throw CommandError(error.what());
    }
    c.parameterWindows().FollowAll();
    const int index = FindVariable(args[0], c.ws().vars());
    c.out() << args[0] << " = " << ShortestText(c.ws().vars()[static_cast<std::size_t>(index)].Value) << '\n';
  });
}

}  // namespace geomira::console
