#pragma once
// The input line ("Eingabezeile"): one line of school notation runs through
// the same core functions as the creation dialogs and the construction menus,
// so records, undo, scripts, names, families and recomputation are theirs.
// A construction that makes several records is one undo step (a macro).
#include <string>
#include <vector>

#include "input/grammar.h"
#include "model/workspace.h"

namespace geomira::input {

struct InputOutcome {
  // False when a core function refused the input with its own message (a
  // name taken, a zero direction, no intersection): nothing was made.
  bool done = false;
  // The names of the objects made, in order.
  std::vector<std::string> made;
};

// Runs one line. A line the grammar refuses, a name that names nothing and
// an argument of the wrong kind throw InputError before anything changes.
InputOutcome RunInput(Workspace& ws, const std::string& line);

// The words the input line knows, for completion: the construction words.
std::vector<std::string> CompletionWords();

// A short German hint of the forms.
inline constexpr const char* kInputHint =
    "z. B. A(1|2|3)   g: X=(1|2|3)+r*(1|0|0)   E: 2x1+x2+2x3=6   K: (X-(1|1|1))^2=9   a=2   Schnitt(g,E)";

}  // namespace geomira::input
