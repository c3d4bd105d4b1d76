#pragma once
#include <QMainWindow>

namespace geomira::ui {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace geomira::ui
