// A parameter running in its window: the slider positions it goes through in
// each mode, its speed kept across short frames, and the dependants following.
#include "construct/parameter_animation.h"

#include "base/errors.h"
#include "construct_fixture.h"

namespace geomira::testing {
namespace {

class ParameterAnimationTest : public ConstructTest {
 protected:
  void SetUp() override {
    PointT("P", "a", "0", "0");
    window = windows.Open("a");
    ASSERT_NE(window, nullptr);
    window->TypeMin("0");
    window->TypeMax("4");
    window->LeaveRangeField();
    window->MoveSlider(0);
  }
  // The positions after each of `frames` frames of a tenth of a second.
  std::vector<int> Run(ParameterAnimation& run, int frames) {
    std::vector<int> positions;
    for (int i = 0; i < frames; ++i) {
      run.Advance(0.1);
      positions.push_back(window->TrackBarPosition);
    }
    return positions;
  }
  ParameterWindows windows{ws};
  ParameterWindow* window = nullptr;
};

TEST_F(ParameterAnimationTest, EachModeGoesThroughThePositionsInItsOrder) {
  struct Case {
    AnimationMode mode;
    std::vector<int> positions;
    bool runningAfter;
  };
  const Case cases[] = {
      {AnimationMode::Once, {1, 2, 3, 4, 4, 4}, false},
      {AnimationMode::Repeat, {1, 2, 3, 4, 0, 1}, true},
      {AnimationMode::BackAndForth, {1, 2, 3, 4, 3, 2, 1, 0, 1}, true},
  };
  for (const Case& c : cases) {
    window->MoveSlider(0);
    ParameterAnimation run(*window);
    run.mode = c.mode;
    run.Play();
    EXPECT_EQ(Run(run, static_cast<int>(c.positions.size())), c.positions) << AnimationModeText(c.mode);
    EXPECT_EQ(run.Running(), c.runningAfter) << AnimationModeText(c.mode);
    // The parameter and its point followed every step.
    EXPECT_FLOAT_EQ(ws.vars()[0].Value, static_cast<float>(c.positions.back()));
    EXPECT_FLOAT_EQ(AsPoint(Find("P"))->Coords.x, static_cast<float>(c.positions.back()));
  }
}

TEST_F(ParameterAnimationTest, SpeedPauseAndTheEnds) {
  ParameterAnimation run(*window);
  run.speed = 10;
  // Nothing moves before Play, and short frames add up to a step.
  EXPECT_FALSE(run.Advance(1));
  run.Play();
  EXPECT_FALSE(run.Advance(0.05));
  EXPECT_TRUE(run.Advance(0.05));
  EXPECT_EQ(window->TrackBarPosition, 1);
  run.Pause();
  EXPECT_FALSE(run.Advance(1));
  EXPECT_EQ(window->TrackBarPosition, 1);
  // A long stall lands where the run would be, never outside the range.
  run.mode = AnimationMode::BackAndForth;
  run.Play();
  for (double stall : {100.0, 3.7, 1e9}) {
    run.Advance(stall);
    EXPECT_GE(window->TrackBarPosition, 0);
    EXPECT_LE(window->TrackBarPosition, 4);
  }
  // "einmal" played at its end starts from the beginning.
  run.mode = AnimationMode::Once;
  window->MoveSlider(4);
  run.Play();
  EXPECT_EQ(window->TrackBarPosition, 0);
  // A slider of one position does not run.
  window->TypeMax("0");
  window->LeaveRangeField();
  run.Play();
  EXPECT_FALSE(run.Running());
  // The running recorded nothing.
  EXPECT_EQ(ws.actions().Count(), 0);
}

TEST_F(ParameterAnimationTest, StepsOfTheConsoleAndTheirErrors) {
  AnimateParameter(ws, "a", 0, 2, 4);
  EXPECT_FLOAT_EQ(ws.vars()[0].Value, 2);
  EXPECT_FLOAT_EQ(AsPoint(Find("P"))->Coords.x, 2);
  const std::pair<std::function<void()>, const char*> bad[] = {
      {[&] { AnimateParameter(ws, "x", 0, 1, 2); }, "Einen Parameter \"x\" gibt es nicht."},
      {[&] { AnimateParameter(ws, "a", 0, 1, 0); }, "Die Anzahl der Schritte liegt zwischen 1 und 100000."},
      {[&] { AnimateParameter(ws, "a", 0, 1, 100001); }, "Die Anzahl der Schritte liegt zwischen 1 und 100000."},
      {[&] { AnimateParameter(ws, "a", 0, std::nan(""), 2); }, "Anfang und Ende müssen Zahlen sein."},
  };
  for (const auto& [call, message] : bad) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const GeomiraError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  EXPECT_FLOAT_EQ(ws.vars()[0].Value, 2);  // nothing ran
}

}  // namespace
}  // namespace geomira::testing
