#pragma once
// The parameter windows without a window: for each parameter a slider with
// its range, step, value field and labels (`TParamTool`), and the owner that
// finds a window by its parameter's name, keeps the step width all windows
// share and builds the "Variablen" submenu. The GUI mirrors these fields in
// its widgets and passes every edit and slider move in; the console drives
// the same handlers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expr/variables.h"
#include "model/workspace.h"

namespace geomira {

class ParameterWindows;

// Slider positions never leave +-kMaxSliderPosition, whatever step and range
// are typed (a tiny step would otherwise ask for billions of positions).
inline constexpr int kMaxSliderPosition = 1000000;

// The shortest number text (decimal comma) that reads back as the same
// single-precision value: 0,1 rather than 0,100000001490116.
std::string ShortestText(float value);

class ParameterWindow {
 public:
  ParameterWindow(ParameterWindows& owner, Workspace& ws, const TVariable& parameter);

  const std::string& Name() const { return parameter.Name; }
  std::string Caption() const { return "Variable - " + parameter.Name; }

  // The window's copy of its parameter: follows its own slider and value
  // field, not values set elsewhere.
  TVariable parameter;
  bool shown = true;

  // The controls' contents.
  std::string VarName;  // "a = 1", set once
  int TrackBarMin = -50;
  int TrackBarMax = 50;
  int TrackBarPosition = 0;
  int TickInterval = 5;
  std::string MinLabel = "-50";
  std::string ZeroLabel = "0";
  std::string MaxLabel = "50";
  std::string Edit1;  // "Min"
  std::string Edit2;  // "Max"
  std::string Edit3;  // "Schritt"
  std::string Edit4 = "0";  // the value

  // The window became active: the slider shows the stored value, the step
  // and range fields show the shared step and the slider's range. Never
  // changes the parameter.
  void Activate();
  // The parameter was set elsewhere (a scene or script loaded, a replay, a
  // recovered journal): the window takes the table's value and shows it in
  // its heading, slider and value field, without running any handler.
  // False when nothing differed.
  bool Follow();
  // The user typed into a field (the text is the field's whole new text).
  void TypeMin(const std::string& text);
  void TypeMax(const std::string& text);
  void TypeStep(const std::string& text);
  void TypeValue(const std::string& text);
  // A range field lost the focus: the range is applied again.
  void LeaveRangeField();
  // The slider moved to `position` (clamped into its range).
  void MoveSlider(int position);

 private:
  // Writing a field runs its change handler when the text changes.
  void WriteEdit1(const std::string& text);
  void WriteEdit2(const std::string& text);
  void WriteEdit3(const std::string& text);
  void WriteEdit4(const std::string& text);
  void SetPosition(int position);
  void RangeChanged(const std::string& text);
  void ApplyRange();
  void StepChanged();
  void ValueChanged();
  void SliderChanged();
  // SetVariable and ParameterChanged with the copy's value.
  void Publish();
  // A range or step the user set is kept with the parameter in the table.
  void Remember();

  // The step as its text reads, in extended precision (the shared float
  // step when the text is unusable).
  long double StepFromText() const;

  ParameterWindows& owner_;
  Workspace& ws_;
  bool activating_ = false;
  // The minimum the slider's positions count from: position p stands for
  // anchor_ + (p - TrackBarMin) * step, all from the texts, so no error of
  // the float step is multiplied up.
  long double anchor_ = 0;
};

// An entry of the "Variablen" submenu.
struct VariableMenuEntry {
  std::string caption;    // the parameter's name, or "Alle"
  std::string parameter;  // empty for "Alle"
};

class ParameterWindows {
 public:
  explicit ParameterWindows(Workspace& ws) : ws_(ws) {}
  ParameterWindows(const ParameterWindows&) = delete;
  ParameterWindows& operator=(const ParameterWindows&) = delete;

  // The step width S shared by all windows: slider position p stands for p * S.
  float Step = 1;
  // The text the step was typed as (it gives Step); shown as typed.
  std::string StepText = "1";
  // The step field's text for Step: as typed, or the shortest text.
  std::string StepField() const;

  // OpenVariableWindow: makes the parameter's window (at most one per name)
  // or shows the existing one, and activates it. Null when the table has no
  // such parameter.
  ParameterWindow* Open(const std::string& name);
  ParameterWindow* Find(const std::string& name);
  const std::vector<std::unique_ptr<ParameterWindow>>& Windows() const { return windows_; }
  // A new scene: every window goes.
  void DestroyAll();
  void Destroy(const std::string& name);
  // Follow for every window; the windows that changed.
  std::vector<ParameterWindow*> FollowAll();

  // The "Variablen" submenu as it is built when it opens. With an empty
  // table only the placeholder "Alle", which does nothing.
  std::vector<VariableMenuEntry> Menu() const;
  // Runs an entry: shows the parameter's hidden window or opens one; "Alle"
  // does that for every parameter. Returns the windows shown or opened.
  std::vector<ParameterWindow*> Choose(const VariableMenuEntry& entry);

 private:
  Workspace& ws_;
  std::vector<std::unique_ptr<ParameterWindow>> windows_;
};

}  // namespace geomira
