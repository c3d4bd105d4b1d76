// The console's input commands: a script of input lines drives the program,
// and input-text prints the line that makes an object.
#include <gtest/gtest.h>

#include "tests/support/console_session.h"

namespace geomira::console {
namespace {

TEST(InputCommands, ScriptOfInputLinesAndTheReverseText) {
  ConsoleSession s({"input A(1|2|3)", "input B(4|0|0)", "input g: X=A+r*(B-A)", "input E: 2x + y + 2z = 6",
                    "input S=Schnitt(g,E)"},
                   1);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.Run("input-text E"), Lines{"E: 2x1+x2+2x3-6=0"});
  EXPECT_EQ(s.Run("input-text S"), Lines{"S=Schnitt(g,E)"});
  EXPECT_EQ(s.Run("input-text g"), Lines{"g=Gerade(A,B)"});
  // A refused line names the place and changes nothing.
  EXPECT_EQ(s.Run("input Schnitt(g,Q)"), Lines{"message: Unbekanntes Objekt „Q“. (Zeichen 11)"});
  EXPECT_EQ(s.Run("history").size(), 5u);
  // One undo takes the whole construction back.
  s.Run("input F=Lotfußpunkt(A,E)");
  EXPECT_EQ(s.Run("history").size(), 7u);
  s.Run("undo");
  EXPECT_EQ(FindObject("F", s.console.ws().document()), nullptr);
  EXPECT_EQ(FindObject("n(A;E)", s.console.ws().document()), nullptr);
}

}  // namespace
}  // namespace geomira::console
