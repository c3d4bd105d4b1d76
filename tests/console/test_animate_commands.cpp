// "animate": a parameter stepped from one value to another, each step
// recomputed as the slider's; dependants follow and hide where they have no
// result; the undo list stays as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/console_session.h"

namespace geomira::console {
namespace {

TEST(AnimateCommand, StepsTheParameterAndTheDependantsFollow) {
  ConsoleSession s({"input a=0", "input P(a|1|0)", "input B(4|1|0)", "input g=Gerade(P,B)", "input W(sqrt(a+1)|0|0)"},
                   1);
  ASSERT_EQ(s.status, 0) << s.err.str();
  const int records = s.ws().actions().Count();
  EXPECT_EQ(s.Run("animate a 0 2,5 5"), Lines({"a = 2,5"}));
  EXPECT_FLOAT_EQ(AsPoint(s.Find("P"))->Coords.x, 2.5f);
  const TGerade& g = *AsLine(s.Find("g"));
  EXPECT_NEAR(Length(Cross(AsPoint(s.Find("P"))->Coords - g.BasePoint, g.DirVector)), 0, 1e-5f);
  // The window shows the value; the undo list has no record of the run.
  EXPECT_NE(s.Run("param a").at(0).find("Wert 2,5"), std::string::npos);
  EXPECT_EQ(s.ws().actions().Count(), records);
  // The root has no value below a = -1: the point hides and comes back.
  s.Run("animate a 0 -3 3");
  EXPECT_FALSE(s.Find("W")->Visible);
  s.Run("animate a -3 3 2");
  EXPECT_TRUE(s.Find("W")->Visible);
  EXPECT_FLOAT_EQ(AsPoint(s.Find("W"))->Coords.x, 2);
  const Lines help = s.Run("help");
  EXPECT_NE(std::find(help.begin(), help.end(), "animate NAME FROM TO STEPS"), help.end());
}

TEST(AnimateCommand, BadArgumentsChangeNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"animate x 0 1 2", "Einen Parameter \"x\" gibt es nicht."},
      {"animate a null 1 2", "Anfang ist keine Zahl: null"},
      {"animate a 0 1e999 2", "Ende ist keine Zahl: 1e999"},
      {"animate a 0 1 0", "Die Anzahl der Schritte liegt zwischen 1 und 100000."},
      {"animate a 0 1 zehn", "Schritte"},
      {"animate a 0 1", "animate NAME FROM TO STEPS"},
  };
  for (const auto& [line, reason] : cases) {
    ConsoleSession s({"input a=3"}, 1);
    s.Run(line);
    EXPECT_FALSE(s.ok) << line;
    EXPECT_NE(s.err.str().find(reason), std::string::npos) << line << ": " << s.err.str();
    EXPECT_FLOAT_EQ(s.ws().vars()[0].Value, 3) << line;
  }
}

}  // namespace
}  // namespace geomira::console
