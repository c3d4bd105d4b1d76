#pragma once
// The replay ("Rückblende - Werkzeug") and the action test as core objects: a
// window or the console presses the seven buttons and drives the timer; the
// objects do the stepping and the messages.
#include <cstdint>
#include <functional>
#include <string>

#include "model/workspace.h"

namespace geomira {

inline constexpr int kReplayIntervalMs = 3000;
inline constexpr int kActTestIntervalMs = 1000;
inline constexpr const char* kAnimationDone = "Die Animation ist fertig";
inline constexpr const char* kActTestMarker = "   <===";

// The replay's `Timer1` on an injected clock, for the console and tests: the
// front end switches it with Frontend::ReplayTimerChanged and lets onTick
// run the replay's Tick. Advance moves the clock on and fires one tick per
// full interval that passes while enabled. Enabling starts a fresh
// interval, as a real timer does.
class ManualReplayTimer {
 public:
  explicit ManualReplayTimer(int intervalMs = kReplayIntervalMs) : interval_(intervalMs) {}
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void Advance(std::int64_t ms);
  std::int64_t Now() const { return now_; }
  int Fired() const { return fired_; }
  std::function<void()> onTick;

 private:
  int interval_;
  bool enabled_ = false;
  std::int64_t now_ = 0;
  std::int64_t sinceStart_ = 0;
  int fired_ = 0;
};

// The seven buttons of the replay window and the tick of its timer. Errors of
// a step are shown as error messages and leave the cursor before the failing
// record; a running timer keeps running, so the step is tried again. The
// timer is the front end's: the replay switches it through the workspace's
// frontend (ReplayTimerChanged), and the front end calls Tick.
class TReplay {
 public:
  explicit TReplay(Workspace& ws);
  TReplay(const TReplay&) = delete;
  TReplay& operator=(const TReplay&) = delete;

  void Play();         // "Play"
  void Pause();        // "Pause"
  void Stop();         // "Stop"
  void AllBack();      // "Zum Anfang"
  void StepBack();     // "Schritt zurück"
  void StepForward();  // "Schritt vorwärts"
  void AllForward();   // "Zum Ende"
  void Tick();         // Timer1

  bool Running() const { return running_; }
  // Whether the last step (Play, tick or button) ended with an error.
  bool LastStepFailed() const { return lastFailed_; }

  // Told the text of each record before the replay redoes it.
  std::function<void(const std::string& record)> onStep;

 private:
  // Runs one history operation, showing its error; returns false on error.
  bool Guarded(void (*operation)(Workspace&));
  void AnnounceNext();
  bool AtEnd() const;
  void Finished();
  void SwitchTimer(bool on);

  Workspace& ws_;
  bool running_ = false;
  bool lastFailed_ = false;
};

// The action test window's memo: the list's text with the last applied
// record marked.
class TActTest {
 public:
  // The memo text for the list: every entry followed by CR LF, the entry at
  // Cursor - 1 with "   <===" appended.
  static std::string MarkedText(const TActionsList& list);
  // One tick of the window's timer: when the memo differs from the marked
  // text of the list it is rewritten. Returns whether it was rewritten.
  bool Tick(const TActionsList& list);
  const std::string& Memo1() const { return memo_; }

 private:
  std::string memo_;
};

}  // namespace geomira
