#pragma once
// The core's port to the user, with Qt message boxes.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/frontend.h"

namespace geomira::ui {

class QtFrontend : public Frontend {
 public:
  explicit QtFrontend(QWidget* parent) : parent_(parent) {}

  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
  Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override;
  void ParameterCreated(const std::string& name, float value) override;
  void ClearHighlights() override;
  void PropertiesChanged(const std::vector<std::string>& lines) override;
  void SceneChanged() override;

  std::function<void(const std::vector<std::string>&)> onProperties;
  std::function<void()> onClearHighlights;
  std::function<void()> onSceneChanged;
  std::function<void(const std::string&, float)> onParameterCreated;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace geomira::ui
