/*
 * Renders a worked solution as plain text, as LaTeX, or as ordered JSON. StepLine turns each step
 * into one line, the caption followed by its lines' text, and both the text and the JSON output
 * use it. LaTeX instead sets each step's lines in an align* block under the caption. The result
 * part is built from the error, the position sentence and the results, and becomes "keines" when
 * nothing is left. Text and LaTeX combine those three parts differently.
 */
#include "solution/output.h"

namespace geomira::solution {

namespace {

// The name of a result in LaTeX.
std::string TexResultName(const std::string& name) {
  // Only these four names map to LaTeX commands; any other name, such as "d", passes through
  // unchanged.
  static const std::pair<const char*, const char*> greek[] = {
      {"ρ", "\\rho"}, {"α", "\\alpha"}, {"cos α", "\\cos\\alpha"}, {"sin α", "\\sin\\alpha"}};
  for (const auto& [from, to] : greek)
    if (name == from) return to;
  return name;
}

// Words inside \text{}: the characters LaTeX reserves, escaped.
std::string TexWords(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // Backslash, tilde and caret get text commands, because a plain backslash before them would
      // form a line break or an accent.
      case '\\': out += "\\textbackslash{}"; break;
      // These seven take a backslash prefix, so "50%" becomes "50\%".
      case '&': case '%': case '$': case '#': case '_': case '{': case '}':
        out += '\\';
        out += c;
        break;
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      default: out += c;
    }
  }
  return out;
}

std::string StepLine(const Step& s) {
  std::string line = s.caption;
  // The first line follows the caption after a space and later ones after "; ", so caption
  // "Gleichsetzen:" with lines "a" and "b" gives "Gleichsetzen: a; b".
  for (std::size_t i = 0; i < s.lines.size(); ++i) line += (i == 0 ? " " : "; ") + s.lines[i].text;
  return line;
}

}  // namespace

std::string ResultLine(const Worked& w) {
  // An error replaces the whole result, but WorkedText still prints the steps above it.
  if (!w.error.empty()) return "Ergebnis: " + w.error;
  std::string out;
  if (!w.position.empty()) out = w.position;
  for (const Result& r : w.results) {
    if (!w.position.empty() && w.position.find(r.exact) != std::string::npos) continue;  // named in the sentence
    if (!out.empty()) out += "; ";
    // An exact text that already starts with its name, such as "d = 3", is printed as it is.
    // Otherwise the name is put in front with " = ", or with just a space when the text begins
    // with "≈", giving "d ≈ 2,5".
    bool named = r.exact.rfind(r.name, 0) == 0;
    bool approx = r.exact.rfind("≈", 0) == 0;
    out += named ? r.exact : r.name + (approx ? " " : " = ") + r.exact;
  }
  if (out.empty()) out = "keines";
  return "Ergebnis: " + out;
}

std::string WorkedText(const Worked& w) {
  std::string out;
  if (!w.title.empty()) out += w.title + "\n";
  for (const Step& s : w.steps) out += StepLine(s) + "\n";
  return out + ResultLine(w) + "\n";
}

std::string WorkedLatex(const Worked& w) {
  std::string out;
  if (!w.title.empty()) out += "\\textbf{" + TexWords(w.title) + "}\n\n";
  for (const Step& s : w.steps) {
    out += "\\text{" + TexWords(s.caption) + "}\n";
    if (!s.lines.empty()) {
      out += "\\begin{align*}\n";
      for (std::size_t i = 0; i < s.lines.size(); ++i)
        out += s.lines[i].latex + (i + 1 < s.lines.size() ? " \\\\\n" : "\n");
      out += "\\end{align*}\n";
    }
  }
  std::string result;
  if (!w.error.empty()) result = "\\text{" + TexWords(w.error) + "}";
  // Unlike ResultLine, an error does not end the result: a position sentence overwrites it, and
  // results are appended after either one.
  if (!w.position.empty()) result = "\\text{" + TexWords(w.position) + "}";
  for (const Result& r : w.results) {
    bool named = r.exact.rfind(r.name, 0) == 0;
    // Results whose LaTeX starts with \approx get no "=" sign between name and value.
    std::string approx = r.latex.rfind("\\approx", 0) == 0 ? "" : "=";
    result += (result.empty() ? "" : ",\\quad ") + (named ? r.latex : TexResultName(r.name) + approx + r.latex);
  }
  if (result.empty()) result = "\\text{keines}";
  return out + "\\text{Ergebnis:}\\quad " + result + "\n";
}

nlohmann::ordered_json WorkedJson(const Worked& w) {
  nlohmann::ordered_json j;
  j["title"] = w.title;
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const Step& s : w.steps) steps.push_back(StepLine(s));
  j["steps"] = steps;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (const Result& r : w.results) {
    nlohmann::ordered_json e;
    e["name"] = r.name;
    e["exact"] = r.exact;
    e["latex"] = r.latex;
    // A one-component value is written as a bare number, and several components as an array; an
    // empty value becomes [].
    if (r.value.size() == 1)
      e["value"] = r.value[0];
    else
      e["value"] = r.value;
    results.push_back(e);
  }
  j["result"] = results;
  j["position"] = w.position;
  // "position" is always present, possibly empty, while "error" appears only when one is set.
  if (!w.error.empty()) j["error"] = w.error;
  return j;
}

}  // namespace geomira::solution
