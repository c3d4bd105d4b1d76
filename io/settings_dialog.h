#pragma once
// The settings dialog ("Einstellungen", `TForm7`) without a window: its
// controls' contents, read from the settings object on activation and
// written back on "OK" in a fixed order. The GUI mirrors the fields in its
// widgets; the console drives the same functions.
#include <functional>
#include <optional>
#include <string>

#include "io/settings.h"

namespace geomira {

inline constexpr const char* kAlphaRangeMessage = "Bitte eine Zahl zwischen 0 und 100 eingeben";
inline constexpr int kSensitivityMin = 1;
inline constexpr int kSensitivityMax = 19;

// Which of the three alpha edits.
enum class AlphaField { GroundPlane, Grid, Ticks };

class SettingsDialogModel {
 public:
  bool AntiAliasing = true;
  bool SchoolNotation = false;  // "Schulschreibweise"
  ColorValue Background = 0;
  ColorValue GrPlaneColor = 0;
  ColorValue GridColor = 0;
  ColorValue TicksColor = 0;
  // The alpha edits: integers 0 to 100 as text (alpha times 100).
  std::string GrPlaneAlpha;
  std::string GridAlpha;
  std::string TicksAlpha;
  int SensityBar = 10;  // 1 to 19

  // Fills the controls from the settings object.
  void Activate(const TSetting& settings);

  std::string& AlphaText(AlphaField field);
  // The user typed into an alpha edit. Outside 0..100 the text becomes "100"
  // or "0"; a text that is not a whole number stays as typed and the
  // returned message (kAlphaRangeMessage) is to be shown. Empty and "-" are
  // left alone.
  std::optional<std::string> TypeAlpha(AlphaField field, const std::string& text);
  // The up-down arrows: one step within 0..100 (nothing when the text is not
  // a whole number).
  void StepAlpha(AlphaField field, int delta);
  // The slider cannot leave 1..19.
  void MoveSensitivity(int position);

  // "OK": copies the controls into the settings object in the dialog's
  // order; an alpha edit that holds no whole number ends the transfer there
  // with the returned conversion message (the fields before it are already
  // copied, nothing is applied, the dialog stays open). Otherwise `apply`
  // runs and nothing is returned (the dialog hides).
  std::optional<std::string> Ok(TSetting& settings, const std::function<void()>& apply);
  // "Standard": the default colours and mouse sensitivity 10 in the settings
  // object at once (anti-aliasing stays), and the controls refilled.
  void Standard(TSetting& settings);
};

}  // namespace geomira
