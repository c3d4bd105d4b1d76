#include "construct/parameter_windows.h"

#include <algorithm>
#include <charconv>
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

std::string ShortestText(float value) {
  if (!std::isfinite(value)) return NumberText(value);
  if (value == 0) return "0";
  // The shortest digits that give the float back, then laid out as number
  // texts are: fixed for 0,0001 <= |v| < 1E15, else mantissa "E" exponent.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, result.ptr);
  std::string sign;
  if (text[0] == '-') {
    sign = "-";
    text.erase(0, 1);
  }
  const std::size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1));
  std::string digits = text.substr(0, e);
  std::erase(digits, '.');
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exponent < -4 || exponent >= 15) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += "," + digits.substr(1);
    return sign + mantissa + "E" + std::to_string(exponent);
  }
  std::string whole, fraction;
  if (exponent < 0) {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t n = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < n) digits += std::string(n - digits.size(), '0');
    whole = digits.substr(0, n);
    fraction = digits.substr(n);
  }
  return sign + whole + (fraction.empty() ? "" : "," + fraction);
}

std::string ParameterWindows::StepField() const {
  long double v = 0;
  if (ParseNumberText(StepText, &v) && static_cast<float>(v) == Step) return StepText;
  return ShortestText(Step);
}

ParameterWindow::ParameterWindow(ParameterWindows& owner, Workspace& ws, const TVariable& p)
    : parameter(p), owner_(owner), ws_(ws) {
  VarName = p.Name + " = " + ShortestText(p.Value);
  // The step field knows the shared step from the start: the first slider
  // move must not read an empty field as a step of 1.
  Edit3 = owner_.StepField();
  anchor_ = static_cast<long double>(TrackBarMin) * owner_.Step;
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

long double ParameterWindow::StepFromText() const {
  long double v = 0;
  float s = 0;
  if (ParseNumberText(Edit3, &v) && UsableStep(v, s) && s == owner_.Step) return v;
  return owner_.Step;
}

bool ParameterWindow::Follow() {
  const int index = FindVariable(parameter.Name, ws_.vars());
  if (index < 0) return false;
  const float value = ws_.vars()[static_cast<std::size_t>(index)].Value;
  const std::string heading = parameter.Name + " = " + ShortestText(value);
  if (value == parameter.Value && heading == VarName) return false;
  parameter.Value = value;
  VarName = heading;
  activating_ = true;
  SetPosition(TrackBarMin + ToPosition((static_cast<long double>(value) - anchor_) / StepFromText()));
  WriteEdit4(ShortestText(value));
  activating_ = false;
  return true;
}

void ParameterWindow::Activate() {
  // The table's value is the one to show (it may have been set elsewhere).
  Follow();
  activating_ = true;
  // Showing a window only shows the value: a slider that lands between two
  // values must not move the parameter to one of them.
  WriteEdit3(owner_.StepField());
  WriteEdit1(WholeText(static_cast<long double>(TrackBarMin) * owner_.Step));
  WriteEdit2(WholeText(static_cast<long double>(TrackBarMax) * owner_.Step));
  SetPosition(TrackBarMin + ToPosition((static_cast<long double>(parameter.Value) - anchor_) / StepFromText()));
  WriteEdit4(ShortestText(parameter.Value));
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
    anchor_ = static_cast<long double>(m);
  } else {
    anchor_ = static_cast<long double>(TrackBarMin) * s;
  }
  if (hasMax) {
    TrackBarMax = newMax;
    MaxLabel = Edit2;
    TickInterval = 1;
  }
  ZeroLabel = WholeText((static_cast<long double>(m) + static_cast<long double>(M)) / 2);
  Remember();
  // A new step or range changes what each position stands for: the slider
  // goes to the parameter's value without moving it. A value the new range
  // does not hold is brought into it: the slider keeps its position there.
  const long double at =
      TrackBarMin + std::nearbyint((static_cast<long double>(parameter.Value) - anchor_) / StepFromText());
  if (at >= TrackBarMin && at <= TrackBarMax) {
    const bool activating = activating_;
    activating_ = true;
    SetPosition(static_cast<int>(at));
    activating_ = activating;
    return;
  }
  SetPosition(TrackBarPosition);
}

void ParameterWindow::StepChanged() {
  long double v = 0;
  float step = 0;
  if (!ParseNumberText(Edit3, &v) || !UsableStep(v, step)) return;
  owner_.Step = step;
  owner_.StepText = Edit3;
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
  long double exact = 1;
  if (!Edit3.empty()) {
    long double v = 0;
    try {
      v = ReadNumber(Edit3);
    } catch (const ConversionError& e) {
      ws_.Message(MessageKind::Error, "Geomira", e.what());
      return;
    }
    if (UsableStep(v, s)) {
      exact = v;
      owner_.StepText = Edit3;
    } else {
      s = owner_.Step;
      exact = s;
    }
  }
  owner_.Step = s;
  // From the minimum's and the step's texts: position k above the minimum
  // is minimum + k * step, taken to single precision once.
  const long double value = anchor_ + static_cast<long double>(TrackBarPosition - TrackBarMin) * exact;
  WriteEdit4(ShortestText(static_cast<float>(value)));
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

std::vector<ParameterWindow*> ParameterWindows::FollowAll() {
  std::vector<ParameterWindow*> changed;
  for (auto& window : windows_)
    if (window->Follow()) changed.push_back(window.get());
  return changed;
}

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
