#pragma once
// The settings dialog ("Einstellungen", `TForm7`): anti-aliasing, background,
// the colours and opacities of coordinate planes, grids and labels, the
// mouse sensitivity and the school notation of exact values. Its rules live in io/settings_dialog.h.
#include <QSlider>
#include <functional>

#include "io/settings_dialog.h"
#include "ui/dialogs/dialog_base.h"

class QCheckBox;
class QPushButton;
class QToolButton;

namespace geomira::ui {

class TForm7 : public DialogBase {
  Q_OBJECT
 public:
  // `apply` is the main window's ApplySettings.
  TForm7(Workspace& ws, TSetting& settings, std::function<void()> apply, QWidget* parent = nullptr);

  SettingsDialogModel& model() { return model_; }
  // Shows the model's contents in the controls.
  void Sync();
  // The buttons' work, also for tests.
  bool PressOk();
  void PressStandard();

  QCheckBox* AntiAliasing() const { return antiAliasing_; }
  QCheckBox* SchoolNotation() const { return schoolNotation_; }
  ColorBox* colorBox(const QString& name) const;  // Background, GrPlaneColor, GridColor, TicksColor
  QLineEdit* alphaEdit(AlphaField field) const { return alpha_[static_cast<int>(field)]; }
  QToolButton* alphaArrow(AlphaField field, bool up) const { return arrows_[static_cast<int>(field)][up ? 0 : 1]; }
  QSlider* SensityBar() const { return sensityBar_; }
  QPushButton* button(const QString& text) const;

 protected:
  void Activate() override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TSetting& settings_;
  std::function<void()> apply_;
  SettingsDialogModel model_;
  QWidget* antiPanel_;
  QCheckBox* antiAliasing_;
  QWidget* schoolPanel_ = nullptr;
  QCheckBox* schoolNotation_ = nullptr;
  ColorBox* colours_[4];
  QLineEdit* alpha_[3];
  QToolButton* arrows_[3][2];
  QSlider* sensityBar_;
};

}  // namespace geomira::ui
