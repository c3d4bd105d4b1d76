#pragma once
// The section "Koordinatensystem": eight check boxes, each tied to one
// switch of the settings (axes, labels, three planes, three grids).
#include <QWidget>
#include <vector>

#include "io/settings.h"

class QCheckBox;

namespace geomira::ui {

using SettingSwitch = bool TSetting::*;

class CoordinateSystemPanel : public QWidget {
  Q_OBJECT
 public:
  explicit CoordinateSystemPanel(const TSetting& initial, QWidget* parent = nullptr);

  QCheckBox* checkBox(const QString& text) const;
  // The boxes follow the settings (no click handling is raised).
  void ShowSettings(const TSetting& settings);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 signals:
  // The user clicked the box of this switch.
  void switchClicked(geomira::ui::SettingSwitch field);

 private:
  // Narrows the captions' font until both columns show their whole texts.
  void FitCaptions();

  std::vector<std::pair<QCheckBox*, SettingSwitch>> boxes_;
  bool fitting_ = false;
};

}  // namespace geomira::ui
