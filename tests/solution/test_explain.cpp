// Worked solutions for objects typed into the console: golden texts of
// textbook exercises, every special position, bad input.
#include <gtest/gtest.h>

#include <string>

#include "../support/console_session.h"
#include "solution/explain.h"
#include "solution/output.h"

namespace geomira::solution {
namespace {

using console::ConsoleSession;
using console::Lines;

// The plain text of `explain ...` after the commands.
Lines Explain(const Lines& setup, const std::string& command) {
  ConsoleSession s(setup, 1);
  EXPECT_EQ(s.status, 0) << s.err.str();
  return s.Run(command);
}

std::string Last(const Lines& lines) { return lines.empty() ? "" : lines.back(); }

TEST(ExplainGolden, LineMeetsPlane) {
  Lines out = Explain({"line g 1 2 3 1 0 -1", "plane E 2 1 2 -6"}, "explain intersect g E");
  Lines expected = {
      "Schnitt von g und E",
      "Gegeben: g: x⃗ = (1 | 2 | 3) + t·(1 | 0 | −1); E: 2x₁ + x₂ + 2x₃ = 6",
      "Die Koordinaten der Geraden in die Ebenengleichung einsetzen: 2·(1 + 1·t) + 1·(2 + 0·t) + 2·(3 + (−1)·t) = 6; "
      "10 + 0·t = 6",
      "Die Gleichung 10 = 6 hat keine Lösung.",
      "Ergebnis: Die Gerade ist parallel zur Ebene",
  };
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace geomira::solution
