#pragma once
// A console fed command lines in-process, with its output split into lines.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "model/document.h"

namespace geomira::console {

using Lines = std::vector<std::string>;

inline Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ConsoleSession {
  // The dice are seeded so random colours repeat from run to run.
  ConsoleSession(const Lines& commands, std::uint32_t seed) {
    console.ws().Seed(seed);
    status = console.Run(commands);
  }
  // The output of one more command line.
  Lines Run(const std::string& line) {
    out.str("");
    ok = console.RunLine(line);
    return SplitLines(out.str());
  }
  // What the core said through its messages ("message: " lines).
  Lines Messages() const {
    Lines lines;
    for (const std::string& line : SplitLines(out.str()))
      if (line.rfind("message: ", 0) == 0) lines.push_back(line.substr(9));
    return lines;
  }
  Workspace& ws() { return console.ws(); }
  TObject* Find(const std::string& name) { return FindObject(name, ws().document()); }

  std::ostringstream out, err;
  Console console{out, err};
  int status = -1;
  bool ok = false;
};

}  // namespace geomira::console
