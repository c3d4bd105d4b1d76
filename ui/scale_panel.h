#pragma once
// The section "Maßstab": the ratio Edit1 : Edit2, the slider "k" and the step
// field Edit3. The panel reads what the user types and tells the main window
// the scale and step chosen; the window writes the settings back with ShowScale.
#include <QWidget>

class QLineEdit;
class QSlider;

namespace geomira::ui {

class ScalePanel : public QWidget {
  Q_OBJECT
 public:
  explicit ScalePanel(QWidget* parent = nullptr);

  QLineEdit* edit1() const { return edit1_; }
  QLineEdit* edit2() const { return edit2_; }
  QLineEdit* edit3() const { return edit3_; }
  QSlider* slider() const { return slider_; }

  // The program's own writes: they raise no change handling.
  void SetFieldText(QLineEdit* edit, const QString& text);
  // The ratio fields as numbers; false when either cannot be read.
  bool ReadRatio(double& a, double& b) const;
  // The fields for scale k and step (the view part of CompensateSizes).
  void ShowScale(float k, float step);

 signals:
  // A complete, positive ratio a : b was typed or chosen: scale a/b, step b/a.
  void scaleChosen(float scale, float step);
  // A complete, positive step was typed.
  void stepChosen(float step);

 private:
  void Edit1Changed(const QString& text);
  void Edit2Changed(const QString& text);
  void Edit3Changed(const QString& text);
  void SliderMoved(int position);
  void EmitRatio(double a, double b);

  QLineEdit* edit1_;
  QLineEdit* edit2_;
  QLineEdit* edit3_;
  QSlider* slider_;
  QString edit1Accepted_ = "1";
};

}  // namespace geomira::ui
