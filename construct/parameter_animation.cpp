/*
 * Runs a parameter's slider by itself and steps a parameter for the console. ParameterAnimation
 * keeps a running flag, a direction and a fractional carry of positions: Play resets the carry and
 * direction, Pause stops the run, and each Advance turns elapsed seconds into whole slider
 * positions and moves the slider through MoveSlider, whose handlers recompute the document.
 * AnimateParameter skips the slider and sets the variable directly for steps + 1 evenly placed
 * values, recomputing after each.
 */
#include "construct/parameter_animation.h"

#include <cmath>
#include <exception>

#include "base/errors.h"
#include "construct/recompute.h"
#include "model/document.h"

namespace geomira {

const char* AnimationModeText(AnimationMode mode) {
  switch (mode) {
    case AnimationMode::Once: return "einmal";
    case AnimationMode::Repeat: return "wiederholen";
    case AnimationMode::BackAndForth: return "hin und her";
  }
  return "";
}

void ParameterAnimation::Play() {
  const int low = window_.TrackBarMin, high = window_.TrackBarMax;
  if (high <= low) {
    running_ = false;
    return;
  }
  // A fraction left over from an earlier run must not move the slider at once; only back-and-forth
  // keeps its direction.
  carry_ = 0;
  if (mode != AnimationMode::BackAndForth) direction_ = 1;
  // A run that stands at its end starts at the other end.
  if (mode == AnimationMode::Once && window_.TrackBarPosition >= high) window_.MoveSlider(low);
  running_ = true;
}

void ParameterAnimation::Pause() {
  running_ = false;
  carry_ = 0;
}

bool ParameterAnimation::Advance(double seconds) {
  if (!running_) return false;
  const long long low = window_.TrackBarMin, high = window_.TrackBarMax, span = high - low;
  if (span <= 0) {
    running_ = false;
    return false;
  }
  // Non-positive or NaN time or speed moves nothing and leaves the carry as it is.
  if (!(seconds > 0) || !(speed > 0)) return false;
  carry_ += speed * seconds;
  // After a long stall the run goes on where it would be, not through every
  // position it missed.
  const double whole = std::floor(carry_);
  carry_ -= whole;
  if (whole < 1) return false;
  // In back-and-forth, 2·span positions make one full round, so only the remainder matters: span
  // 4, whole 11 gives 3 steps.
  const long long steps = static_cast<long long>(std::fmod(whole, 2.0 * static_cast<double>(span)));
  long long p = window_.TrackBarPosition + direction_ * steps;
  switch (mode) {
    case AnimationMode::Once:
      if (p >= high) {
        p = high;
        running_ = false;
      }
      break;
    case AnimationMode::Repeat:
      // After the last position comes the first.
      p = low + ((p - low) % (span + 1) + (span + 1)) % (span + 1);
      break;
    case AnimationMode::BackAndForth:
      // Mirrored at the end it passed: high 4, p 6 gives 2·4 − 6 = 2 and turns the direction. It
      // loops because up to 2·span − 1 steps can pass the other end as well.
      while (p > high || p < low) {
        if (p > high) {
          p = 2 * high - p;
          direction_ = -1;
        } else {
          p = 2 * low - p;
          direction_ = 1;
        }
      }
      break;
  }
  if (p == window_.TrackBarPosition) return false;
  window_.MoveSlider(static_cast<int>(p));
  return true;
}

void AnimateParameter(Workspace& ws, const std::string& name, double from, double to, int steps) {
  if (FindVariable(name, ws.vars()) < 0) throw InvalidArgumentError("Einen Parameter \"" + name + "\" gibt es nicht.");
  if (steps < 1 || steps > 100000) throw InvalidArgumentError("Die Anzahl der Schritte liegt zwischen 1 und 100000.");
  if (!std::isfinite(from) || !std::isfinite(to)) throw InvalidArgumentError("Anfang und Ende müssen Zahlen sein.");
  std::string problem;
  for (int k = 0; k <= steps; ++k) {
    // Each value from the ends, so no error of the step adds up.
    const long double t = static_cast<long double>(k) / steps;
    // Summed in long double and rounded to single precision once, so k = steps gives exactly `to`.
    const auto value = static_cast<float>(from + (static_cast<long double>(to) - from) * t);
    SetVariable(name, ws.vars(), value);
    // A failing recomputation does not stop the run; the remaining values are still set.
    try {
      ParameterChanged(ws, name);
    } catch (const std::exception& e) {
      // Said once, not at every step.
      if (problem.empty()) problem = e.what();
    }
  }
  if (!problem.empty()) ws.Message(MessageKind::Error, "Geomira", problem);
}

}  // namespace geomira
