// Script lines against a small document: every line is parsed, then the
// whole list is redone, undone and redone again. Errors with a German
// message are the expected outcome of bad lines; anything else (a crash, a
// sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/descriptions.h"
#include "base/errors.h"
#include "base/frontend.h"
#include "history/execute.h"
#include "io/script_file.h"
#include "model/workspace.h"

namespace {

using namespace geomira;

// A document with one object of every kind and a few constructions, so that
// fuzzed lines find names to delete, change, rename and hang parents on.
const std::vector<std::string>& StartLines() {
  static const std::vector<std::string> lines = {
      "Create|Punkt|-1|1|P1|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||",
      "Create|Punkt|-1|2|P2|0|2|0|1,000000000;0,000000000;0,000000000;1,000000000||",
      "Create|Punkt|-1|3|P3|0|0|a|1,000000000;0,000000000;0,000000000;1,000000000||",
      "Create|Gerade|-1|5|g1|1|0|0|-1|2|0|0,000000000;0,000000000;1,000000000;1,000000000|Gdurch2P|P1#P2|",
      "Create|Ebene|-1|7|E1|2|1|1|-2|0,000000000;1,000000000;0,000000000;0,800000000|Edurch3P|P1#P2#P3|",
      "Create|Kugel|-1|12|K1|0|0|0|2|0,000000000;1,000000000;0,000000000;0,800000000||",
      "Create|Kreis|-1|11|k1|0|0|0|0|0|1|1|0,000000000;1,000000000;0,000000000;0,800000000||",
      "Create|Strecke|-1|4|s1|0|0|0|1|1|1|0,000000000;1,000000000;0,000000000;1,000000000|Sdurch2P|P1#P3|",
      "Create|Punkt|-1|4|S1|0|0|0|1,000000000;0,000000000;0,000000000;1,000000000|Schnitt|g1#E1#|",
  };
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentFrontend frontend;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fuzzed;
  try {
    fuzzed = ScriptLines(bytes);
  } catch (const GeomiraError&) {
    return 0;  // undecodable text is refused before any line runs
  }
  for (const std::string& line : fuzzed) {
    try {
      (void)ParseAction(line);
    } catch (const GeomiraError&) {
    }
  }

  Workspace ws(&frontend, PropertyDescriber());
  ws.actions().Strings = StartLines();
  RedoAll(ws);
  ws.actions().Strings.insert(ws.actions().Strings.end(), fuzzed.begin(), fuzzed.end());
  for (void (*step)(Workspace&) : {RedoAll, UndoAll, RedoAll, UndoAll}) {
    try {
      step(ws);
    } catch (const GeomiraError&) {
    }
  }
  // Every line once more on its own, straight into the executor.
  for (const std::string& line : fuzzed) {
    try {
      ExecuteAction(ws, ParseAction(line));
    } catch (const GeomiraError&) {
    }
  }
  return 0;
}
