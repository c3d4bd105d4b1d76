/*
 * Holds the settings dialog's control contents without any window. Activate fills the fields from
 * a TSetting; TypeAlpha, StepAlpha and MoveSensitivity edit them in place. Ok copies them back and
 * runs the caller's apply step, and Standard resets colours and sensitivity in the settings object
 * and then refills the fields through Activate.
 */
#include "io/settings_dialog.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "expr/number_text.h"

namespace geomira {
namespace {

std::string PercentText(float alpha) {
  // Rounds alpha times 100 in the current rounding mode: 0.5 gives "50", and under the default
  // mode 0.125 gives 12.5, which rounds to even, "12".
  return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(alpha) * 100)));
}

}  // namespace

void SettingsDialogModel::Activate(const TSetting& s) {
  AntiAliasing = s.AntiAliasing;
  SchoolNotation = s.SchoolNotation;
  Background = s.BackgroundColor;
  GrPlaneColor = s.GroundPlaneColor;
  GridColor = s.GridColor;
  TicksColor = s.TicksColor;
  GrPlaneAlpha = PercentText(s.GroundPlaneAlpha);
  GridAlpha = PercentText(s.GridAlpha);
  TicksAlpha = PercentText(s.TicksAlpha);
  SensityBar = std::clamp(static_cast<int>(s.MouseSensitivity), kSensitivityMin, kSensitivityMax);
}

std::string& SettingsDialogModel::AlphaText(AlphaField field) {
  switch (field) {
    case AlphaField::GroundPlane: return GrPlaneAlpha;
    case AlphaField::Grid: return GridAlpha;
    // Ticks, and any value outside the enum, fall through to TicksAlpha.
    case AlphaField::Ticks: break;
  }
  return TicksAlpha;
}

std::optional<std::string> SettingsDialogModel::TypeAlpha(AlphaField field, const std::string& text) {
  std::string& edit = AlphaText(field);
  edit = text;
  // Empty and "-" are kept as the partial input a user passes through while typing a number.
  if (text.empty() || text == "-") return std::nullopt;
  int value = 0;
  try {
    value = ReadInteger(text);
  } catch (const ConversionError&) {
    return std::string(kAlphaRangeMessage);
  }
  // Example: "150" becomes "100" and "-7" becomes "0"; the message is returned only when
  // ReadInteger throws.
  if (value > 100) edit = "100";
  if (value < 0) edit = "0";
  return std::nullopt;
}

void SettingsDialogModel::StepAlpha(AlphaField field, int delta) {
  std::string& edit = AlphaText(field);
  int value = 0;
  try {
    value = ReadInteger(edit);
  } catch (const ConversionError&) {
    return;
  }
  edit = std::to_string(std::clamp(value + delta, 0, 100));
}

void SettingsDialogModel::MoveSensitivity(int position) {
  SensityBar = std::clamp(position, kSensitivityMin, kSensitivityMax);
}

std::optional<std::string> SettingsDialogModel::Ok(TSetting& s, const std::function<void()>& apply) {
  try {
    s.AntiAliasing = AntiAliasing;
    s.SchoolNotation = SchoolNotation;
    s.BackgroundColor = Background;
    s.GroundPlaneColor = GrPlaneColor;
    // Alphas are divided by 100, so "50" gives 0.5f. A throw here leaves the booleans, the colours
    // and alphas before it already copied.
    s.GroundPlaneAlpha = static_cast<float>(ReadInteger(GrPlaneAlpha)) / 100;
    s.GridColor = GridColor;
    s.GridAlpha = static_cast<float>(ReadInteger(GridAlpha)) / 100;
    s.TicksColor = TicksColor;
    s.TicksAlpha = static_cast<float>(ReadInteger(TicksAlpha)) / 100;
    s.MouseSensitivity = SensityBar;
  } catch (const ConversionError& e) {
    return std::string(e.what());
  }
  if (apply) apply();
  return std::nullopt;
}

// Activate runs after the reset, so every control, including an unsaved edit such as the
// anti-aliasing box, is refilled from the settings object.
void SettingsDialogModel::Standard(TSetting& s) {
  s.ResetColors();
  s.MouseSensitivity = 10;
  Activate(s);
}

}  // namespace geomira
