#include "construct/parameter_windows.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/errors.h"
#include "construct/recompute.h"
#include "expr/number_parse.h"
#include "expr/number_text.h"

namespace geomira {
namespace {

// Quotients and products that become slider positions are taken to the
// nearest whole number, ties to the even one (the default rounding mode).
int ToPosition(long double x) {
  if (std::isnan(x)) return 0;
  const long double r = std::nearbyint(x);
  if (r > kMaxSliderPosition) return kMaxSliderPosition;
  if (r < -kMaxSliderPosition) return -kMaxSliderPosition;
  return static_cast<int>(r);
}

std::string WholeText(long double x) {
  if (std::isnan(x)) return "0";
  const long double r = std::clamp(std::nearbyint(x), -1e18L, 1e18L);
  return std::to_string(static_cast<long long>(r));
}

// A whole number as the range fields take it; false for anything else.
bool ReadWholeNumber(const std::string& text, long long& value) {
  try {
    value = ReadInteger(text);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

// A usable step: a number whose single-precision value is finite and above
// zero. A step of 0 (or below) would divide by zero or turn the slider round.
bool UsableStep(long double v, float& step) {
  const float s = static_cast<float>(v);
  if (!std::isfinite(s) || !(s > 0)) return false;
  step = s;
  return true;
}

}  // namespace

ParameterWindow::ParameterWindow(ParameterWindows& owner, Workspace& ws, const TVariable& p)
    : parameter(p), owner_(owner), ws_(ws) {
  VarName = p.Name + " = " + NumberText(p.Value);
  // The step field knows the shared step from the start: the first slider
  // move must not read an empty field as a step of 1.
  Edit3 = NumberText(owner_.Step);
  // A range and step kept with the parameter (typed before, or read from a
  // scene file) come back as typed; showing them never moves the parameter.
  activating_ = true;
  if (!p.Step.empty()) WriteEdit3(p.Step);
  if (!p.Minimum.empty()) WriteEdit1(p.Minimum);
  if (!p.Maximum.empty()) WriteEdit2(p.Maximum);
  activating_ = false;
}

void ParameterWindow::Remember() {
  if (activating_) return;
  const int index = FindVariable(parameter.Name, ws_.vars());
  if (index < 0) return;
  TVariable& kept = ws_.vars()[static_cast<std::size_t>(index)];
  if (kept.Minimum == Edit1 && kept.Maximum == Edit2 && kept.Step == Edit3) return;
  kept.Minimum = Edit1;
  kept.Maximum = Edit2;
  kept.Step = Edit3;
  ++ws_.vars().Changes;  // saved with the scene: a change of the document
}

void ParameterWindow::Activate() {
  activating_ = true;
  // Showing a window only shows the value: a slider that lands between two
  // values must not move the parameter to one of them.
  SetPosition(ToPosition(static_cast<long double>(parameter.Value) / owner_.Step));
  WriteEdit3(NumberText(owner_.Step));
  WriteEdit1(WholeText(static_cast<long double>(TrackBarMin) * owner_.Step));
  WriteEdit2(WholeText(static_cast<long double>(TrackBarMax) * owner_.Step));
  WriteEdit4(NumberText(parameter.Value));
  activating_ = false;
}

void ParameterWindow::TypeMin(const std::string& text) { WriteEdit1(text); }
void ParameterWindow::TypeMax(const std::string& text) { WriteEdit2(text); }
void ParameterWindow::TypeStep(const std::string& text) { WriteEdit3(text); }
void ParameterWindow::TypeValue(const std::string& text) { WriteEdit4(text); }
void ParameterWindow::MoveSlider(int position) { SetPosition(position); }

void ParameterWindow::LeaveRangeField() {
  if (Edit1 != "-" && Edit2 != "-") ApplyRange();
}

void ParameterWindow::WriteEdit1(const std::string& text) {
  if (Edit1 == text) return;
  Edit1 = text;
  RangeChanged(text);
}

void ParameterWindow::WriteEdit2(const std::string& text) {
  if (Edit2 == text) return;
  Edit2 = text;
  RangeChanged(text);
}

void ParameterWindow::WriteEdit3(const std::string& text) {
  if (Edit3 == text) return;
  Edit3 = text;
  StepChanged();
}

void ParameterWindow::WriteEdit4(const std::string& text) {
  if (Edit4 == text) return;
  Edit4 = text;
  if (!activating_) ValueChanged();
}

void ParameterWindow::SetPosition(int position) {
  position = std::clamp(position, TrackBarMin, TrackBarMax);
  if (position == TrackBarPosition) return;
  TrackBarPosition = position;
  if (!activating_) SliderChanged();
}

void ParameterWindow::RangeChanged(const std::string& text) {
  // A lone "-" is the start of a negative number.
  if (text == "-") return;
  ApplyRange();
}

void ParameterWindow::ApplyRange() {
  const bool hasMin = !Edit1.empty(), hasMax = !Edit2.empty();
  long long m = 0, M = 0;
  if (hasMin && !ReadWholeNumber(Edit1, m)) return;
  if (hasMax && !ReadWholeNumber(Edit2, M)) return;
  const float s = owner_.Step;
  const int newMin = hasMin ? ToPosition(static_cast<long double>(m) / s) : TrackBarMin;
  const int newMax = hasMax ? ToPosition(static_cast<long double>(M) / s) : TrackBarMax;
  // A minimum above the maximum (half-way through typing, say) is ignored
  // like an unreadable text: the slider keeps its range.
  if (newMin > newMax) return;
  if (hasMin) {
    TrackBarMin = newMin;
    MinLabel = Edit1;
    TickInterval = 1;
  }
  if (hasMax) {
    TrackBarMax = newMax;
    MaxLabel = Edit2;
    TickInterval = 1;
  }
  ZeroLabel = WholeText((static_cast<long double>(m) + static_cast<long double>(M)) / 2);
  Remember();
  // The slider keeps its position inside the new range.
  SetPosition(TrackBarPosition);
}

void ParameterWindow::StepChanged() {
  long double v = 0;
  float step = 0;
  if (!ParseNumberText(Edit3, &v) || !UsableStep(v, step)) return;
  owner_.Step = step;
  ApplyRange();
}

void ParameterWindow::ValueChanged() {
  if (Edit4.empty() || Edit4 == "-") return;
  long double x = 0;
  try {
    x = ReadNumber(Edit4);
    // A number beyond single precision would put every object at infinity.
    if (!std::isfinite(static_cast<float>(x))) throw ConversionError("'" + Edit4 + "' ist kein gültiger Gleitkommawert");
  } catch (const ConversionError& e) {
    ws_.Message(MessageKind::Error, "Geomira", e.what());
    return;
  }
  parameter.Value = static_cast<float>(x);
  Publish();
}

void ParameterWindow::SliderChanged() {
  float s = 1;
  if (!Edit3.empty()) {
    long double v = 0;
    try {
      v = ReadNumber(Edit3);
    } catch (const ConversionError& e) {
      ws_.Message(MessageKind::Error, "Geomira", e.what());
      return;
    }
    if (!UsableStep(v, s)) s = owner_.Step;
  }
  owner_.Step = s;
  const long double value = static_cast<long double>(TrackBarPosition) * s;
  WriteEdit4(NumberText(value));
  // The value field has usually published it already; compared in the
  // parameter's own precision, so the document is recomputed once per move.
  if (static_cast<float>(value) != parameter.Value) {
    parameter.Value = static_cast<float>(value);
    Publish();
  }
}

void ParameterWindow::Publish() {
  SetVariable(parameter.Name, ws_.vars(), parameter.Value);
  try {
    ParameterChanged(ws_, parameter.Name);
  } catch (const std::exception& e) {
    ws_.Message(MessageKind::Error, "Geomira", e.what());
  }
  // The recomputation told the frontend that the scene changed.
}

// ------------------------------------------------------------- the owner ----

ParameterWindow* ParameterWindows::Find(const std::string& name) {
  for (auto& window : windows_)
    if (window->Name() == name) return window.get();
  return nullptr;
}

ParameterWindow* ParameterWindows::Open(const std::string& name) {
  const int index = FindVariable(name, ws_.vars());
  if (index < 0) return nullptr;
  ParameterWindow* window = Find(name);
  if (!window) {
    windows_.push_back(std::make_unique<ParameterWindow>(*this, ws_, ws_.vars()[static_cast<std::size_t>(index)]));
    window = windows_.back().get();
  }
  window->shown = true;
  window->Activate();
  return window;
}

void ParameterWindows::DestroyAll() { windows_.clear(); }

void ParameterWindows::Destroy(const std::string& name) {
  std::erase_if(windows_, [&](const std::unique_ptr<ParameterWindow>& w) { return w->Name() == name; });
}

std::vector<VariableMenuEntry> ParameterWindows::Menu() const {
  std::vector<VariableMenuEntry> entries;
  for (const TVariable& parameter : ws_.vars()) {
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [&](const std::unique_ptr<ParameterWindow>& w) { return w->Name() == parameter.Name; });
    if (it == windows_.end() || !(*it)->shown) entries.push_back({parameter.Name, parameter.Name});
  }
  entries.push_back({"Alle", ""});
  return entries;
}

std::vector<ParameterWindow*> ParameterWindows::Choose(const VariableMenuEntry& entry) {
  std::vector<ParameterWindow*> shown;
  if (!entry.parameter.empty()) {
    if (ParameterWindow* window = Open(entry.parameter)) shown.push_back(window);
    return shown;
  }
  // A copy of the names: opening a window may not change the table, but the
  // loop must not depend on that.
  std::vector<std::string> names;
  for (const TVariable& parameter : ws_.vars()) names.push_back(parameter.Name);
  for (const std::string& name : names) {
    ParameterWindow* window = Find(name);
    if (window && window->shown) continue;
    if ((window = Open(name))) shown.push_back(window);
  }
  return shown;
}

}  // namespace geomira
