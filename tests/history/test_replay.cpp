/*
 * Drives TReplay through a manual timer installed in the fixture's frontend, so tests advance time
 * in milliseconds and each tick calls Tick. Play applies one record at once and then one more
 * every 3000 ms. When the cursor reaches the end, it posts kAnimationDone and turns the timer off.
 * The step buttons move the cursor without the timer. The last test checks TActTest's memo, which
 * lists the records and marks the last applied one.
 */
#include <gtest/gtest.h>

#include "history/replay.h"
#include "tests/history/history_fixture.h"

namespace geomira {
namespace {

using testing::PointRecord;

class ReplayTest : public testing::HistoryTest {
 protected:
  ManualReplayTimer timer;
  TReplay replay{ws};
  std::vector<std::string> stepped;

  void SetUp() override {
    frontend.replayTimer = &timer;
    // Each timer tick is forwarded to the replay, and every applied record is collected in stepped
    // for comparison with the list.
    timer.onTick = [this] { replay.Tick(); };
    replay.onStep = [this](const std::string& record) { stepped.push_back(record); };
  }
  // Done counts only kAnimationDone information messages, while Errors counts error messages of
  // any text.
  int Done() const {
    int count = 0;
    for (const auto& m : frontend.messages)
      if (m.kind == MessageKind::Information && m.text == kAnimationDone) ++count;
    return count;
  }
  int Errors() const {
    int count = 0;
    for (const auto& m : frontend.messages) count += m.kind == MessageKind::Error;
    return count;
  }
};

// At the end of the list Play reports done at once and never starts the timer, both for an empty
// list and after RedoAll.
TEST_F(ReplayTest, PlayAtTheEndIsFinishedAtOnceWithoutTheTimer) {
  replay.Play();
  EXPECT_EQ(Done(), 1);
  EXPECT_FALSE(timer.Enabled());

  Load({PointRecord("A", "0", "0", "0")});
  RedoAll(ws);
  replay.Play();
  EXPECT_EQ(Done(), 2);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(ReplayTest, PlayRunsOneRecordAtOnceAndTheRestEveryThreeSeconds) {
  Load({PointRecord("A", "0", "0", "0"), PointRecord("B", "1", "0", "0"), PointRecord("C", "2", "0", "0")});
  replay.Play();
  EXPECT_EQ(Cursor(), 1);
  EXPECT_TRUE(timer.Enabled());
  // The second record is applied only when the full 3000 ms have passed.
  timer.Advance(2999);
  EXPECT_EQ(Cursor(), 1);
  timer.Advance(1);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(Done(), 0);
  timer.Advance(3000);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_EQ(Done(), 1);
  EXPECT_FALSE(timer.Enabled());
  // Once the last step is done the timer stays off: more time fires nothing, the timer fired twice
  // in all, and done was posted once.
  timer.Advance(30000);
  EXPECT_EQ(timer.Fired(), 2);
  EXPECT_EQ(Done(), 1);
  EXPECT_EQ(stepped, ws.actions().Strings);
}

TEST_F(ReplayTest, PauseKeepsTheStateAndStopGoesBackToTheStart) {
  Load({PointRecord("A", "0", "0", "0"), PointRecord("B", "1", "0", "0"), PointRecord("C", "2", "0", "0")});
  replay.Play();
  timer.Advance(3000);
  // Pause stops the timer with two records applied, and further time changes nothing.
  replay.Pause();
  EXPECT_FALSE(timer.Enabled());
  timer.Advance(9000);
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));

  replay.Play();
  EXPECT_EQ(Cursor(), 3);
  replay.StepBack();
  replay.StepBack();
  EXPECT_EQ(Cursor(), 1);
  replay.Play();
  timer.Advance(1000);
  EXPECT_TRUE(timer.Enabled());
  // Stop turns the timer off and undoes everything, back to cursor 0.
  replay.Stop();
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(Cursor(), 0);
  EXPECT_TRUE(Names().empty());
}

TEST_F(ReplayTest, TheStepButtons) {
  Load({PointRecord("A", "0", "0", "0"), PointRecord("B", "1", "0", "0"), PointRecord("C", "2", "0", "0")});
  replay.StepForward();
  EXPECT_EQ(Cursor(), 1);
  replay.AllForward();
  EXPECT_EQ(Cursor(), 3);
  replay.StepBack();
  EXPECT_EQ(Cursor(), 2);
  replay.AllBack();
  EXPECT_EQ(Cursor(), 0);
  replay.StepBack();
  EXPECT_EQ(Cursor(), 0);
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Done(), 0);
}

// A failing step posts an error and keeps the cursor. The timer stays on and retries the same
// record on each tick, so once the record is replaced, the remaining two are applied on the next
// ticks.
TEST_F(ReplayTest, AFailingStepIsShownAndTriedAgainWhileTheTimerRuns) {
  Load({PointRecord("A", "0", "0", "0"), PointRecord("B", "q+", "0", "0"), PointRecord("C", "2", "0", "0")});
  replay.Play();
  timer.Advance(3000);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(replay.LastStepFailed());
  EXPECT_TRUE(timer.Enabled());
  timer.Advance(3000);
  EXPECT_EQ(Errors(), 2);
  EXPECT_EQ(Cursor(), 1);

  ws.actions().Strings[1] = PointRecord("B", "1", "0", "0");
  timer.Advance(6000);
  EXPECT_EQ(Cursor(), 3);
  EXPECT_FALSE(replay.LastStepFailed());
  EXPECT_EQ(Done(), 1);
}

// Tick returns whether the memo text changed. The marker '   <===' follows the record at Cursor-1,
// so cursor 2 marks b.
TEST(ActTest, TheMemoShowsTheListWithTheLastAppliedRecordMarked) {
  TActionsList list;
  TActTest test;
  // An empty list: an empty memo, nothing marked, nothing to rewrite.
  EXPECT_FALSE(test.Tick(list));
  EXPECT_EQ(test.Memo1(), "");

  list.Strings = {"a", "b", "c"};
  EXPECT_TRUE(test.Tick(list));
  EXPECT_EQ(test.Memo1(), "a\r\nb\r\nc\r\n");
  EXPECT_FALSE(test.Tick(list));

  // A redo from cursor 0 brings the marker, although the list's text did
  // not change.
  list.Cursor = 2;
  EXPECT_TRUE(test.Tick(list));
  EXPECT_EQ(test.Memo1(), "a\r\nb   <===\r\nc\r\n");
  EXPECT_FALSE(test.Tick(list));
  list.Strings.push_back("d");
  EXPECT_TRUE(test.Tick(list));
  EXPECT_EQ(test.Memo1(), "a\r\nb   <===\r\nc\r\nd\r\n");

  list.Cursor = 3;
  EXPECT_EQ(TActTest::MarkedText(list), "a\r\nb\r\nc   <===\r\nd\r\n");
}

}  // namespace
}  // namespace geomira
