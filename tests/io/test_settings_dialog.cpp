// The settings dialog's rules: activation, the alpha edits' range check,
// the transfer order of "OK" and its conversion error, "Standard".
#include <gtest/gtest.h>

#include "io/settings_dialog.h"

namespace geomira {
namespace {

// Each row types one text into the grid's alpha edit of a fresh dialog. Whole numbers outside 0 to
// 100 are clamped with no message: 150 shows 100 and -5 shows 0. A lone minus and the empty text
// are kept as unfinished input. Text that is no integer, including one too long for an int, stays
// in the edit but returns the range message.
TEST(SettingsDialog, AlphaEditsAsATable) {
  struct Case {
    std::string typed, shown;
    bool message;
  };
  const Case cases[] = {
      {"150", "100", false}, {"-5", "0", false},   {"-", "-", false},   {"", "", false},
      {"42", "42", false},   {"0", "0", false},    {"100", "100", false}, {"4,5", "4,5", true},
      {"abc", "abc", true},  {"99999999999", "99999999999", true},
  };
  for (const Case& c : cases) {
    SettingsDialogModel dialog;
    const std::optional<std::string> message = dialog.TypeAlpha(AlphaField::Grid, c.typed);
    EXPECT_EQ(dialog.GridAlpha, c.shown) << c.typed;
    EXPECT_EQ(message.has_value(), c.message) << c.typed;
    if (message) {
      EXPECT_EQ(*message, "Bitte eine Zahl zwischen 0 und 100 eingeben");
    }
  }
}

// Activation shows fractions as percent text: 0.5 gives "50" and 0.254 gives "25". A stored
// sensitivity of 25 shows as 19. Moving the bar to 0 gives 1 and to 20 gives 19, so the bar stays
// within 1 to 19.
TEST(SettingsDialog, ActivationShowsPercentAndOkStoresFractions) {
  TSetting settings;
  settings.GridAlpha = 0.5f;
  settings.TicksAlpha = 0.254f;
  settings.MouseSensitivity = 25;  // out of the slider's range
  SettingsDialogModel dialog;
  dialog.Activate(settings);
  EXPECT_EQ(dialog.GridAlpha, "50");
  EXPECT_EQ(dialog.TicksAlpha, "25");
  EXPECT_EQ(dialog.SensityBar, 19);
  dialog.MoveSensitivity(0);
  EXPECT_EQ(dialog.SensityBar, 1);
  dialog.MoveSensitivity(20);
  EXPECT_EQ(dialog.SensityBar, 19);

  dialog.Background = MakeColorValue(255, 0, 0);
  dialog.AntiAliasing = false;
  // One step adds one percent to the ground plane's text, which Ok then stores as 0.51.
  dialog.StepAlpha(AlphaField::GroundPlane, +1);
  int applied = 0;
  // On success Ok returns no message and calls the apply callback exactly once.
  EXPECT_FALSE(dialog.Ok(settings, [&] { ++applied; }).has_value());
  EXPECT_EQ(applied, 1);
  EXPECT_FLOAT_EQ(settings.GridAlpha, 0.5f);
  EXPECT_FLOAT_EQ(settings.GroundPlaneAlpha, 0.51f);
  EXPECT_EQ(settings.BackgroundColor, MakeColorValue(255, 0, 0));
  EXPECT_FALSE(settings.AntiAliasing);
  EXPECT_EQ(settings.MouseSensitivity, 19);
}

// Ok copies the fields in a fixed order and stops at the first alpha text that does not convert.
// The error quotes that text, and the apply callback is not called.
TEST(SettingsDialog, OkStopsAtAnAlphaThatIsNoNumber) {
  TSetting settings;
  SettingsDialogModel dialog;
  dialog.Activate(settings);
  dialog.Background = MakeColorValue(0, 0, 255);
  dialog.GrPlaneColor = MakeColorValue(0, 255, 0);
  dialog.GrPlaneAlpha = "20";
  dialog.GridColor = MakeColorValue(255, 0, 0);
  // TypeAlpha accepts "-" as unfinished input, so the failure only appears in Ok's conversion.
  dialog.TypeAlpha(AlphaField::Grid, "-");
  dialog.TicksColor = MakeColorValue(1, 2, 3);
  int applied = 0;
  const std::optional<std::string> error = dialog.Ok(settings, [&] { ++applied; });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "'-' ist kein gültiger Integerwert");
  EXPECT_EQ(applied, 0);
  // The fields before the grid's alpha are taken, the rest not.
  EXPECT_EQ(settings.BackgroundColor, MakeColorValue(0, 0, 255));
  EXPECT_FLOAT_EQ(settings.GroundPlaneAlpha, 0.2f);
  EXPECT_EQ(settings.GridColor, MakeColorValue(255, 0, 0));
  // Fields after the failing one keep the values of a fresh TSetting.
  EXPECT_FLOAT_EQ(settings.GridAlpha, TSetting().GridAlpha);
  EXPECT_EQ(settings.TicksColor, TSetting().TicksColor);
}

TEST(SettingsDialog, StandardResetsColoursAndSensitivityButNotAntiAliasing) {
  TSetting settings;
  settings.AntiAliasing = false;
  settings.BackgroundColor = 1;
  settings.GridAlpha = 0.1f;
  settings.MouseSensitivity = 3;
  SettingsDialogModel dialog;
  dialog.Activate(settings);
  dialog.Standard(settings);
  EXPECT_EQ(settings.BackgroundColor, TSetting().BackgroundColor);
  EXPECT_FLOAT_EQ(settings.GridAlpha, 0.5f);
  EXPECT_EQ(settings.MouseSensitivity, 10);
  EXPECT_FALSE(settings.AntiAliasing);
  EXPECT_EQ(dialog.GridAlpha, "50");
  EXPECT_EQ(dialog.SensityBar, 10);
  EXPECT_EQ(dialog.Background, TSetting().BackgroundColor);
}

}  // namespace
}  // namespace geomira
