#pragma once
// The parameter windows (`TParamTool`): one small always-on-top tool window
// per parameter with a slider, its range and step fields and the value
// field. The rules live in construct/parameter_windows.h; a window passes
// every edit and slider move to its model and shows the model's fields.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "construct/parameter_animation.h"
#include "construct/parameter_windows.h"

class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QMenu;
class QSlider;

namespace geomira::ui {

class TParamTool : public QWidget {
  Q_OBJECT
 public:
  TParamTool(ParameterWindow& model, QWidget* parent);

  ParameterWindow& model() { return model_; }
  // Shows the model's fields in the widgets (without running their handlers).
  void Sync();

  QSlider* TrackBar() const { return trackBar_; }
  QLineEdit* Edit(int number) const;  // 1 Min, 2 Max, 3 Schritt, 4 value
  QLabel* VarNameLabel() const { return varName_; }
  QLabel* Label(int index) const;  // 0 MinLabel, 1 ZeroLabel, 2 MaxLabel
  // The run of the parameter: "Abspielen"/"Anhalten", its speed and mode.
  QPushButton* PlayButton() const { return play_; }
  QComboBox* SpeedBox() const { return speed_; }
  QComboBox* ModeBox() const { return mode_; }
  ParameterAnimation& animation() { return animation_; }
  void Play();
  void Pause();
  // A frame of `seconds`: a running parameter steps on and the window shows it.
  void Advance(double seconds);

  // Called after every change the window made to the document (the main
  // window redraws the view and refreshes the properties at once).
  std::function<void()> onChanged;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Handled();
  void ShowRunning();

  ParameterWindow& model_;
  ParameterAnimation animation_;
  QPushButton* play_;
  QComboBox* speed_;
  QComboBox* mode_;
  QLabel* varName_;
  QSlider* trackBar_;
  QLabel* labels_[3];
  QLineEdit* edits_[4];
};

// The owner of the parameter windows: the core's windows and their widgets,
// and the "Variablen" submenu.
class ParameterWindowHost : public QObject {
  Q_OBJECT
 public:
  ParameterWindowHost(Workspace& ws, QWidget* mainWindow);
  ~ParameterWindowHost() override;

  ParameterWindows& windows() { return windows_; }
  // OpenVariableWindow: the parameter's window is made or shown.
  TParamTool* Open(const std::string& name);
  TParamTool* Find(const std::string& name) const;
  void DestroyAll();
  void Destroy(const std::string& name);
  // Rebuilds the submenu (connect to its aboutToShow).
  void RebuildMenu(QMenu* menu);
  // The "Fenster" menu: one entry per parameter, which brings its window
  // forward (made, shown, raised and activated), wherever it was.
  void RebuildWindowMenu(QMenu* menu);
  TParamTool* BringForward(const std::string& name);
  // The windows show values set elsewhere (loading, replay, recovery).
  void FollowAll();
  // True while a parameter runs; a frame of `seconds` steps each on.
  bool Animating() const;
  void AdvanceAnimations(double seconds);

  std::function<void()> onChanged;

 private:
  TParamTool* WidgetFor(ParameterWindow& window);
  Workspace& ws_;
  QWidget* mainWindow_;
  ParameterWindows windows_;
  std::map<std::string, TParamTool*> widgets_;
};

}  // namespace geomira::ui
