#pragma once
// The section "Kamera - Feineinstellung": the camera picture (roll), the six
// rotation buttons, the camera position, the zoom, the projection and the
// standard view. Every control drives the navigator, the view's Qt-free model.
#include <QWidget>

class QLabel;
class QLineEdit;

namespace geomira::ui {

class Navigator;

class CameraPanel : public QWidget {
  Q_OBJECT
 public:
  CameraPanel(Navigator& navigator, QWidget* parent = nullptr);

  QLineEdit* zoomEdit() const { return zoomEdit_; }
  QLineEdit* positionEdit(int i) const { return positionEdits_[i]; }
  QLabel* projectionCaption() const { return projectionCaption_; }
  // Shows the camera's position and zoom, except in a field being typed in.
  void RefreshFields();

  // The texts of the vertically set side captions: a line break (line feed,
  // carriage return) before every odd position from the end down to 5.
  static QString VerticalCaption(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Navigator& navigator_;
  QLineEdit* positionEdits_[3] = {};
  QLineEdit* zoomEdit_ = nullptr;
  QLabel* projectionCaption_ = nullptr;
};

}  // namespace geomira::ui
