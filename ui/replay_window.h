#pragma once
// The replay window ("Rückblende - Werkzeug", `TForm8`): seven buttons over
// the core's replay and its three-second step timer; and the action test
// window (`TActTest`, "ActTest") that shows the action list live.
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "history/replay.h"
#include "ui/dialogs/dialog_base.h"

class QToolButton;

namespace geomira::ui {

// The replay's `Timer1` as a QTimer: switched by the frontend's
// ReplayTimerChanged, each timeout runs onTick.
class QtReplayTimer {
 public:
  explicit QtReplayTimer(int intervalMs = kReplayIntervalMs);
  // Keeps the interval it was made with (the replay's three seconds).
  void SetEnabled(bool enabled);
  bool Enabled() const { return timer_.isActive(); }
  QTimer& timer() { return timer_; }
  std::function<void()> onTick;
  // While set (long work is running and only repaints are let through), a
  // tick waits for the next one.
  std::function<bool()> busy;

 private:
  QTimer timer_;
};

class TForm8 : public DialogBase {
  Q_OBJECT
 public:
  explicit TForm8(Workspace& ws, QWidget* parent = nullptr);
  ~TForm8() override;

  TReplay& replay() { return *replay_; }
  QtReplayTimer& timer() { return timer_; }
  // The buttons by name: Play, Pause, Stop, AllBack, StepBack, StepForward, AllForward.
  QToolButton* button(const QString& name) const;

  // After every step (the main window brings tree and view up to date).
  std::function<void()> onChanged;

 private:
  QtReplayTimer timer_;
  std::unique_ptr<TReplay> replay_;
  bool inStep_ = false;
};

class TActTestWindow : public QWidget {
  Q_OBJECT
 public:
  TActTestWindow(const Workspace& ws, QWidget* parent = nullptr);
  QPlainTextEdit* Memo1() const { return memo_; }
  QTimer& Timer1() { return timer_; }
  // One tick of the timer (also run by the timer itself).
  void Tick();

 private:
  const Workspace& ws_;
  TActTest test_;
  QPlainTextEdit* memo_;
  QTimer timer_;
};

}  // namespace geomira::ui
