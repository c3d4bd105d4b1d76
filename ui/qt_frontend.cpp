#include "ui/qt_frontend.h"

#include <QMessageBox>

namespace geomira::ui {

void QtFrontend::ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  const QString c = QString::fromStdString(caption), t = QString::fromStdString(text);
  switch (kind) {
    case MessageKind::Information: QMessageBox::information(parent_, c, t); break;
    case MessageKind::Warning: QMessageBox::warning(parent_, c, t); break;
    case MessageKind::Error: QMessageBox::critical(parent_, c, t); break;
    case MessageKind::Confirmation: QMessageBox::information(parent_, c, t); break;
  }
}

Answer QtFrontend::Ask(const std::string& caption, const std::string& text, bool withCancel) {
  const auto buttons = withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                  : QMessageBox::Yes | QMessageBox::No;
  switch (QMessageBox::question(parent_, QString::fromStdString(caption), QString::fromStdString(text), buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return withCancel ? Answer::Cancel : Answer::No;
  }
}

void QtFrontend::ParameterCreated(const std::string& name, float value) {
  if (onParameterCreated) onParameterCreated(name, value);
}

void QtFrontend::ClearHighlights() {
  if (onClearHighlights) onClearHighlights();
}

void QtFrontend::PropertiesChanged(const std::vector<std::string>& lines) {
  if (onProperties) onProperties(lines);
}

void QtFrontend::SceneChanged() {
  if (onSceneChanged) onSceneChanged();
}

}  // namespace geomira::ui
