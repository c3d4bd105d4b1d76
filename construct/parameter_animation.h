#pragma once
// A parameter that runs by itself: its window's slider steps on at a speed
// in positions per second, once to the end, round and round, or back and
// forth, and every step recomputes as a move of the slider by hand does
// (dependants follow; those without a result hide and come back). Like the
// slider, a running parameter enters nothing into the undo list.
#include <string>

#include "construct/parameter_windows.h"

namespace geomira {

enum class AnimationMode { Once, Repeat, BackAndForth };

// "einmal", "wiederholen", "hin und her".
const char* AnimationModeText(AnimationMode mode);

// The speeds offered, in slider positions per second.
inline constexpr int kAnimationSpeeds[] = {1, 2, 5, 10, 20, 50, 100};
inline constexpr int kDefaultAnimationSpeed = 10;

class ParameterAnimation {
 public:
  explicit ParameterAnimation(ParameterWindow& window) : window_(window) {}

  AnimationMode mode = AnimationMode::Repeat;
  // Slider positions per second.
  double speed = kDefaultAnimationSpeed;

  bool Running() const { return running_; }
  // Runs on from the slider's position; a run that stands at its end
  // starts again from the other end. Nothing runs on a slider of one position.
  void Play();
  void Pause();
  // `seconds` passed: the slider moves on by speed · seconds whole positions
  // (the rest is kept for the next call). At the ends "einmal" stops,
  // "wiederholen" starts again at the other end, "hin und her" turns round.
  // True when the slider moved.
  bool Advance(double seconds);

 private:
  ParameterWindow& window_;
  bool running_ = false;
  int direction_ = 1;
  double carry_ = 0;
};

// The console's "animate": the parameter runs from `from` to `to` in `steps`
// equal steps, recomputing after each as its slider would. Throws a
// GeomiraError (German message) for an unknown parameter, a number of steps
// out of 1..100000 or values that are not finite.
void AnimateParameter(Workspace& ws, const std::string& name, double from, double to, int steps);

}  // namespace geomira
