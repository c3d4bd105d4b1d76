// Input lines against a small document: each line of the input runs through
// the input line, and the records it made are undone and redone. A German
// message is the expected outcome of a bad line; a crash, a sanitizer report,
// another exception or an object made half (records that do not undo to the
// document before) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/descriptions.h"
#include "base/errors.h"
#include "base/frontend.h"
#include "history/execute.h"
#include "input/input_line.h"
#include "model/workspace.h"

namespace {

using namespace geomira;

const char* const kStart[] = {
    "A(1|2|3)", "B(4|0|0)", "C(0|4|1)", "g=Gerade(A,B)", "E: 2x1+x2+2x3=6", "K: (X-(1|1|1))^2=9",
    "s=Strecke(A,C)", "a=2",
};

std::size_t ObjectCount(const Workspace& ws) { return ws.tree().AllNodes().size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SilentFrontend frontend;
  Workspace ws(&frontend, PropertyDescriber());
  for (const char* line : kStart) input::RunInput(ws, line);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  while (!bytes.empty() && lines++ < 4) {
    std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    const int cursor = ws.actions().Cursor;
    const std::size_t nodes = ObjectCount(ws);
    bool refused = false;
    try {
      input::RunInput(ws, line);
    } catch (const input::InputError& error) {
      refused = true;
      // A refused line changes nothing.
      if (ws.actions().Cursor != cursor || ObjectCount(ws) != nodes) std::abort();
      if (error.span.from > line.size() || error.span.to > line.size() || error.span.from > error.span.to) std::abort();
    } catch (const GeomiraError&) {
    }
    // What a line made is one step: one undo brings the document back.
    if (!refused && ws.actions().Cursor > cursor) {
      try {
        UndoAction(ws);
        if (ws.actions().Cursor != cursor || ObjectCount(ws) != nodes) std::abort();
        RedoAction(ws);
      } catch (const GeomiraError&) {
      }
    }
  }
  return 0;
}
