#pragma once
// The window shown while the program starts, with its progress bar.
#include <QImage>
#include <QWidget>

class QProgressBar;

namespace geomira::ui {

// A picture of a coordinate system with a plane and a sphere, drawn by our code.
QImage MakeTitlePicture(int width, int height);

class TSplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashScreen(QWidget* parent = nullptr);
  void setProgress(int value);
  int progress() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QProgressBar* progressBar_;
};

}  // namespace geomira::ui
