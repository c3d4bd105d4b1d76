#pragma once
// The input line under the 3D view: one line of school notation per Enter,
// run by the core's input line. Escape clears, Up and Down walk the lines
// typed before, names and construction words are completed. A refused line
// stays, its faulty place selected and the reason shown below it.
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "model/workspace.h"

class QCompleter;
class QLabel;
class QStringListModel;

namespace geomira::ui {

class InputLine : public QWidget {
  Q_OBJECT
 public:
  InputLine(Workspace& ws, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QLabel* messageLabel() const { return message_; }
  QCompleter* completer() const { return completer_; }
  // Runs the line as Enter does.
  void Run();
  // The lines run so far, oldest first.
  const QStringList& history() const { return history_; }

  // The UTF-16 positions of a byte range of the UTF-8 text.
  static std::pair<int, int> Utf16Range(const QString& text, std::size_t fromByte, std::size_t toByte);

 signals:
  // The document changed: tree, menus and view must follow.
  void documentChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMessage(const QString& text);
  void UpdateCompletion();
  void CompleteWord(const QString& word);

  Workspace& ws_;
  QLineEdit* edit_ = nullptr;
  QLabel* message_ = nullptr;
  QCompleter* completer_ = nullptr;
  QStringListModel* words_ = nullptr;
  QStringList history_;
  int historyAt_ = 0;  // history_.size(): the line being typed
  QString typing_;     // what was typed before walking the history
};

}  // namespace geomira::ui
