#pragma once
// A main window for tests: it neither reads nor writes a settings file.
#include "ui/main_window.h"

namespace geomira::ui {

inline MainWindowOptions QuietOptions() {
  MainWindowOptions o;
  o.readSettings = false;
  o.writeSettings = false;
  o.settingsFile = "/nonexistent/config.ini";
  return o;
}

}  // namespace geomira::ui
