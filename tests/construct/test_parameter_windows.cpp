// The parameter windows' rules: slider and value, the shared step, the
// range and step fields, the lone "-", the middle label, the conversion
// error, and the "Variablen" submenu.
#include <gtest/gtest.h>

#include <sstream>

#include "construct/parameter_windows.h"
#include "construct_fixture.h"

namespace geomira::testing {
namespace {

class ParameterWindowTest : public ConstructTest {
 protected:
  ParameterWindows windows{ws};

  // What a window shows, in one line: range and position, the three labels,
  // the four fields, and the parameter's value in the table.
  std::string Shown(const std::string& name) {
    ParameterWindow* w = windows.Find(name);
    if (!w) return "(kein Fenster)";
    std::ostringstream s;
    s << w->TrackBarMin << ".." << w->TrackBarMax << " @" << w->TrackBarPosition << " | " << w->MinLabel << ' '
      << w->ZeroLabel << ' ' << w->MaxLabel << " | " << w->Edit1 << ' ' << w->Edit2 << ' ' << w->Edit3 << ' '
      << w->Edit4 << " | " << name << '=' << NumberText(ws.vars()[FindVariable(name, ws.vars())].Value);
    return s.str();
  }

  // Runs "field text" steps on a's window. "type" fields get their text
  // keystroke by keystroke after being emptied, as a user types; "set"
  // writes the whole text at once.
  void Run(const std::vector<std::pair<std::string, std::string>>& steps, const std::string& name = "a") {
    ParameterWindow* w = windows.Find(name);
    ASSERT_NE(w, nullptr);
    for (const auto& [op, text] : steps) {
      auto typeInto = [&](void (ParameterWindow::*type)(const std::string&)) {
        (w->*type)("");
        for (std::size_t i = 1; i <= text.size(); ++i) (w->*type)(text.substr(0, i));
      };
      if (op == "min") typeInto(&ParameterWindow::TypeMin);
      else if (op == "max") typeInto(&ParameterWindow::TypeMax);
      else if (op == "step") typeInto(&ParameterWindow::TypeStep);
      else if (op == "value") typeInto(&ParameterWindow::TypeValue);
      else if (op == "set-min") w->TypeMin(text);
      else if (op == "set-max") w->TypeMax(text);
      else if (op == "set-step") w->TypeStep(text);
      else if (op == "set-value") w->TypeValue(text);
      else if (op == "slide") w->MoveSlider(std::stoi(text));
      else if (op == "leave") w->LeaveRangeField();
      else if (op == "activate") w->Activate();
      else FAIL() << op;
    }
  }
};

TEST_F(ParameterWindowTest, EdgeCasesAsATable) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;
    std::string shown;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"a new parameter", {}, "-50..50 @1 | -50 0 50 | -50 50 1 1 | a=1", {}},
      {"step 0,5, Min -10, Max 10",
       {{"step", "0,5"}, {"min", "-10"}, {"max", "10"}},
       "-20..20 @2 | -10 0 10 | -10 10 0,5 1 | a=1",
       {}},
      {"... then position 3", {{"step", "0,5"}, {"min", "-10"}, {"max", "10"}, {"slide", "3"}},
       "-20..20 @3 | -10 0 10 | -10 10 0,5 1,5 | a=1,5", {}},
      {"a lone - changes nothing", {{"set-min", "-"}}, "-50..50 @1 | -50 0 50 | - 50 1 1 | a=1", {}},
      {"-5 sets the minimum label", {{"min", "-5"}}, "-5..50 @1 | -5 22 50 | -5 50 1 1 | a=1", {}},
      {"the value field moves the parameter, not the slider", {{"value", "2,5"}},
       "-50..50 @1 | -50 0 50 | -50 50 1 2,5 | a=2,5", {}},
      {"a lone - in the value field", {{"set-value", "-"}}, "-50..50 @1 | -50 0 50 | -50 50 1 - | a=1", {}},
      {"an unreadable value", {{"set-value", "zwei"}}, "-50..50 @1 | -50 0 50 | -50 50 1 zwei | a=1",
       {"'zwei' ist kein gültiger Gleitkommawert"}},
      {"a value beyond single precision", {{"set-value", "1E40"}}, "-50..50 @1 | -50 0 50 | -50 50 1 1E40 | a=1",
       {"'1E40' ist kein gültiger Gleitkommawert"}},
      {"an unreadable range is ignored", {{"set-min", "-1x"}}, "-50..50 @1 | -50 0 50 | -1x 50 1 1 | a=1", {}},
      {"an unreadable step is ignored", {{"set-step", "x"}}, "-50..50 @1 | -50 0 50 | -50 50 x 1 | a=1", {}},
      {"... until the slider moves", {{"set-step", "x"}, {"slide", "4"}},
       "-50..50 @4 | -50 0 50 | -50 50 x 1 | a=1", {"'x' ist kein gültiger Gleitkommawert"}},
      {"step 0 is ignored and never divides", {{"set-step", "0"}, {"set-min", "-10"}, {"slide", "-3"}},
       "-10..50 @-3 | -10 20 50 | -10 50 0 -3 | a=-3", {}},
      {"a negative step is ignored", {{"set-step", "-2"}, {"slide", "2"}},
       "-50..50 @2 | -50 0 50 | -50 50 -2 2 | a=2", {}},
      {"minimum above maximum is ignored", {{"set-max", "5"}, {"set-min", "10"}},
       "-50..5 @1 | -50 -22 5 | 10 5 1 1 | a=1", {}},
      {"... and applied once the maximum allows it", {{"set-max", "5"}, {"set-min", "10"}, {"set-max", "20"}},
       "10..20 @10 | 10 15 20 | 10 20 1 10 | a=10", {}},
      {"Min equal to Max", {{"set-min", "3"}, {"set-max", "3"}}, "3..3 @3 | 3 3 3 | 3 3 1 3 | a=3", {}},
      {"the middle label rounds half to even", {{"set-min", "-25"}, {"set-max", "0"}},
       "-25..0 @0 | -25 -12 0 | -25 0 1 0 | a=0", {}},
      {"an empty range field counts as 0 in the middle", {{"set-min", ""}}, "-50..50 @1 | -50 25 50 |  50 1 1 | a=1",
       {}},
      {"a tiny step keeps the slider within bounds", {{"set-step", "1E-30"}},
       "-1000000..1000000 @1 | -50 0 50 | -50 50 1E-30 1 | a=1", {}},
      {"activation shows the value without changing it", {{"set-step", "0,3"}, {"activate", ""}},
       "-167..167 @3 | -50 0 50 | -50 50 0,3 1 | a=1", {}},
      {"a new range or step puts the slider at the value, which stays",
       {{"set-value", "2"}, {"set-min", "0"}, {"set-max", "4"}, {"set-step", "0,5"}},
       "0..8 @4 | 0 2 4 | 0 4 0,5 2 | a=2", {}},
      {"leaving a range field applies it again", {{"set-max", "-"}, {"leave", ""}},
       "-50..50 @1 | -50 0 50 | -50 - 1 1 | a=1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windows.DestroyAll();
    windows.Step = 1;
    ws.vars().clear();
    frontend.messages.clear();
    EnsureVariable("a", ws.vars());
    ASSERT_NE(windows.Open("a"), nullptr);
    Run(c.steps);
    EXPECT_EQ(Shown("a"), c.shown);
    EXPECT_EQ(frontend.messages, c.messages);
  }
}

TEST_F(ParameterWindowTest, ANewWindowShowsItsParameter) {
  EnsureVariable("a", ws.vars());
  ParameterWindow* w = windows.Open("a");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Variable - a");
  EXPECT_EQ(w->VarName, "a = 1");
  EXPECT_EQ(w->TickInterval, 1);  // writing "Min" at activation sets it
  EXPECT_EQ(windows.Open("a"), w);  // at most one window per parameter
  EXPECT_EQ(windows.Windows().size(), 1u);
  EXPECT_EQ(windows.Open("b"), nullptr);  // no such parameter
}

TEST_F(ParameterWindowTest, TheSliderRecomputesTheDocumentAtEveryPosition) {
  EnsureVariable("a", ws.vars());
  TPunkt& p = PointT("P", "a", "0", "0");
  windows.Open("a");
  for (int position : {2, 3, -7}) {
    windows.Find("a")->MoveSlider(position);
    EXPECT_FLOAT_EQ(p.Coords.x, static_cast<float>(position));
  }
  // The value field recomputes too; the slider stays.
  windows.Find("a")->TypeValue("2,5");
  EXPECT_FLOAT_EQ(p.Coords.x, 2.5f);
  EXPECT_EQ(windows.Find("a")->TrackBarPosition, -7);
  EXPECT_TRUE(ws.Modified());
}

TEST_F(ParameterWindowTest, TheStepIsSharedByAllWindows) {
  EnsureVariable("a", ws.vars());
  EnsureVariable("b", ws.vars());
  windows.Open("a");
  Run({{"set-step", "0,5"}});
  EXPECT_FLOAT_EQ(windows.Step, 0.5f);
  windows.Open("b");
  EXPECT_EQ(Shown("b"), "-50..50 @2 | -25 0 25 | -25 25 0,5 1 | b=1");
  Run({{"slide", "3"}}, "b");
  EXPECT_EQ(Shown("b"), "-50..50 @3 | -25 0 25 | -25 25 0,5 1,5 | b=1,5");
}

TEST_F(ParameterWindowTest, TheVariablenSubmenu) {
  auto captions = [this] {
    std::vector<std::string> list;
    for (const VariableMenuEntry& e : windows.Menu()) list.push_back(e.caption);
    return list;
  };
  // An empty table: only the placeholder, which does nothing.
  EXPECT_EQ(captions(), std::vector<std::string>{"Alle"});
  EXPECT_TRUE(windows.Choose(windows.Menu().back()).empty());

  EnsureVariable("a", ws.vars());
  EnsureVariable("b", ws.vars());
  EnsureVariable("c", ws.vars());
  EXPECT_EQ(captions(), (std::vector<std::string>{"a", "b", "c", "Alle"}));  // no windows yet
  windows.Open("a");
  windows.Open("b")->shown = false;  // closed: hidden
  EXPECT_EQ(captions(), (std::vector<std::string>{"b", "c", "Alle"}));
  windows.Choose(windows.Menu()[0]);
  EXPECT_TRUE(windows.Find("b")->shown);
  EXPECT_EQ(windows.Find("c"), nullptr);
  EXPECT_EQ(windows.Choose(windows.Menu().back()).size(), 1u);  // "Alle" opens c
  EXPECT_NE(windows.Find("c"), nullptr);
  EXPECT_EQ(captions(), std::vector<std::string>{"Alle"});
}

TEST(ShortestText, TheShortestTextThatGivesTheSameFloat) {
  const std::pair<float, const char*> rows[] = {
      {0.1f, "0,1"},       {-5.0f, "-5"},         {0.3f, "0,3"},     {1.0f / 3, "0,33333334"}, {100000.0f, "100000"},
      {0.0f, "0"},         {-0.0f, "0"},          {2.5f, "2,5"},     {1e20f, "1E20"},          {0.0001f, "0,0001"},
      {0.00001f, "1E-5"},  {-1.25e-7f, "-1,25E-7"}, {16777216.0f, "16777216"}, {3.4028235e38f, "3,4028235E38"},
  };
  for (const auto& [value, text] : rows) {
    EXPECT_EQ(ShortestText(value), text) << value;
    EXPECT_EQ(static_cast<float>(ReadNumber(ShortestText(value))), value) << text;
  }
}

// Every position of the slider shows minimum + k * step from the texts as
// the shortest text of its float, never the float step's error multiplied.
TEST_F(ParameterWindowTest, SliderValuesComeFromTheTexts) {
  EnsureVariable("a", ws.vars());
  windows.Open("a");
  Run({{"step", "0,1"}, {"min", "-5"}, {"max", "5"}});
  ParameterWindow* w = windows.Find("a");
  EXPECT_EQ(w->Edit3, "0,1");
  for (int k = 0; k <= 100; ++k) {
    w->MoveSlider(w->TrackBarMin + k);
    const long double exact = -5.0L + k * 0.1L;
    SCOPED_TRACE(k);
    EXPECT_EQ(ws.vars()[0].Value, static_cast<float>(exact));
    EXPECT_EQ(w->Edit4, ShortestText(static_cast<float>(exact)));
    EXPECT_LE(w->Edit4.size(), 4u);  // "-4,9", "0,3", ...
  }
  w->MoveSlider(w->TrackBarMin);
  EXPECT_EQ(w->Edit4, "-5");
  // A minimum that is no multiple of the step: the lowest position is the minimum.
  Run({{"step", "0,3"}, {"min", "-1"}});
  w->MoveSlider(w->TrackBarMin);
  EXPECT_EQ(w->Edit4, "-1");
  w->MoveSlider(w->TrackBarMin + 4);
  EXPECT_EQ(w->Edit4, "0,2");
  // Reactivated, the step shows as typed.
  w->Activate();
  EXPECT_EQ(w->Edit3, "0,3");
  EXPECT_EQ(w->Edit4, "0,2");
}

// A value set elsewhere (a load, a replay, a recovered journal) shows in the
// heading, the slider and the value field, and moves nothing.
TEST_F(ParameterWindowTest, AWindowFollowsAValueSetElsewhere) {
  EnsureVariable("b", ws.vars());
  TPunkt& p = PointT("P", "b", "0", "0");
  windows.Open("b");
  EXPECT_EQ(Shown("b"), "-50..50 @1 | -50 0 50 | -50 50 1 1 | b=1");
  SetVariable("b", ws.vars(), 2);
  EXPECT_EQ(windows.FollowAll().size(), 1u);
  EXPECT_EQ(windows.Find("b")->VarName, "b = 2");
  EXPECT_EQ(Shown("b"), "-50..50 @2 | -50 0 50 | -50 50 1 2 | b=2");
  EXPECT_TRUE(windows.FollowAll().empty());
  EXPECT_FLOAT_EQ(p.Coords.x, 1.0f);  // following recomputes nothing
  // Activation shows the table's value too.
  ws.vars()[0].Value = -3;
  windows.Find("b")->Activate();
  EXPECT_EQ(Shown("b"), "-50..50 @-3 | -50 0 50 | -50 50 1 -3 | b=-3");
  EXPECT_EQ(windows.Find("b")->VarName, "b = -3");
}

}  // namespace
}  // namespace geomira::testing
