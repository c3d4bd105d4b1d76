#include "ui/main_window.h"

namespace geomira::ui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Geomira");
  resize(1016, 779);
}

}  // namespace geomira::ui
