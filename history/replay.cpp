#include "history/replay.h"

#include <utility>

#include "base/errors.h"
#include "history/execute.h"

namespace geomira {

// ---- ManualReplayTimer ----

void ManualReplayTimer::SetEnabled(bool enabled) {
  if (enabled && !enabled_) sinceStart_ = 0;
  enabled_ = enabled;
}

void ManualReplayTimer::Advance(std::int64_t ms) {
  // Tick by tick: a tick may switch the timer off (the end of the list, or
  // "Pause" pressed from a step callback).
  while (ms > 0 && enabled_) {
    std::int64_t toNext = interval_ - sinceStart_;
    if (ms < toNext) {
      sinceStart_ += ms;
      now_ += ms;
      return;
    }
    ms -= toNext;
    now_ += toNext;
    sinceStart_ = 0;
    ++fired_;
    if (onTick) onTick();
  }
  now_ += ms;
}

// ---- TReplay ----

TReplay::TReplay(Workspace& ws) : ws_(ws) {}

void TReplay::SwitchTimer(bool on) {
  running_ = on;
  if (ws_.frontend()) ws_.frontend()->ReplayTimerChanged(on, kReplayIntervalMs);
}

bool TReplay::AtEnd() const { return ws_.actions().Cursor >= ws_.actions().Count(); }

void TReplay::AnnounceNext() {
  if (onStep && !AtEnd()) onStep(ws_.actions().Strings[static_cast<std::size_t>(ws_.actions().Cursor)]);
}

bool TReplay::Guarded(void (*operation)(Workspace&)) {
  try {
    operation(ws_);
    lastFailed_ = false;
  } catch (const GeomiraError& error) {
    lastFailed_ = true;
    ws_.Message(MessageKind::Error, "Geomira", error.what());
  }
  return !lastFailed_;
}

void TReplay::Finished() { ws_.Message(MessageKind::Information, "Geomira", kAnimationDone); }

void TReplay::Play() {
  AnnounceNext();
  if (!Guarded(RedoAction)) return;
  if (AtEnd())
    Finished();
  else
    SwitchTimer(true);
}

void TReplay::Pause() { SwitchTimer(false); }

void TReplay::Stop() {
  SwitchTimer(false);
  Guarded(UndoAll);
}

void TReplay::AllBack() { Guarded(UndoAll); }
void TReplay::StepBack() { Guarded(UndoAction); }

void TReplay::StepForward() {
  AnnounceNext();
  Guarded(RedoAction);
}

void TReplay::AllForward() { Guarded(RedoAll); }

void TReplay::Tick() {
  AnnounceNext();
  if (!Guarded(RedoAction)) return;
  if (AtEnd()) {
    SwitchTimer(false);
    Finished();
  }
}

// ---- TActTest ----

std::string TActTest::MarkedText(const TActionsList& list) {
  std::string text;
  for (int i = 0; i < list.Count(); ++i) {
    text += list.Strings[static_cast<std::size_t>(i)];
    if (i == list.Cursor - 1) text += kActTestMarker;
    text += "\r\n";
  }
  return text;
}

bool TActTest::Tick(const TActionsList& list) {
  // Compared with the marked text, not the bare list text: with the memo
  // equal to the bare text (cursor 0) a later redo would otherwise never
  // bring the marker back.
  std::string marked = MarkedText(list);
  if (memo_ == marked) return false;
  memo_ = std::move(marked);
  return true;
}

}  // namespace geomira
