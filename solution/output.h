#pragma once
// A worked solution written out: plain text (one step a line, the last line
// "Ergebnis: …"), LaTeX, and JSON for the console. The window's "copy as
// text" and "copy as LaTeX" use the same texts.
#include <nlohmann/json.hpp>
#include <string>

#include "solution/worked.h"

namespace geomira::solution {

std::string WorkedText(const Worked& w);
std::string WorkedLatex(const Worked& w);
// {"title", "steps": [step lines], "result": [{"name", "exact", "latex",
// "value": number or [x1, x2, x3]}], "position", and "error" when there is one}.
nlohmann::ordered_json WorkedJson(const Worked& w);

// The line "Ergebnis: …" alone.
std::string ResultLine(const Worked& w);

}  // namespace geomira::solution
