#pragma once
// A column of tool buttons folded into one: resting the mouse on the top button
// for half a second unfolds the choices downwards, leaving folds them back.
#include <QIcon>
#include <QEnterEvent>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

namespace geomira::ui {

class MultiButtonTop;

class TMultiButton : public QWidget {
  Q_OBJECT
 public:
  enum class FoldState { Idle, Unfolding, Folding };

  struct Choice {
    QIcon icon;
    QString hint;
    std::function<void()> command;  // may be empty: the choice does nothing
    QString statusText;             // empty: the status bar is left alone
  };

  TMultiButton(int buttonWidth, int buttonHeight, QWidget* parent = nullptr);

  // Adds the choices (buttons 1..n) and folds the control; the top button takes
  // over the choice at `defaultButton`.
  void SetChoices(std::vector<Choice> choices, int defaultButton = 1);
  // Runs the choice as a selection: the top button takes it over and runs it.
  void Select(int index);

  int buttonCount() const { return static_cast<int>(buttons_.size()); }
  int buttonWidth() const { return buttonWidth_; }
  int buttonHeight() const { return buttonHeight_; }
  FoldState state() const { return state_; }
  int currentChoice() const { return current_; }
  QToolButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  QTimer* pollTimer() { return &pollTimer_; }
  QTimer* drawTimer() { return &drawTimer_; }
  bool folded() const { return height() <= buttonHeight_; }
  bool unfolded() const { return height() >= buttonCount() * buttonHeight_; }
  void setChoiceEnabled(int index, bool enabled);

  // One tick of the poll timer with the cursor at `local` (client coordinates).
  void Poll(const QPoint& local);

 signals:
  void statusTextChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  void RunTop();
  void ShowStatus(int index);
  void Wake();
  void Sleep();

  int buttonWidth_, buttonHeight_;
  std::vector<QToolButton*> buttons_;
  std::vector<Choice> choices_;  // entry 0 is empty
  int current_ = 0;              // the choice the top button carries
  FoldState state_ = FoldState::Idle;
  QTimer pollTimer_, drawTimer_;
};

}  // namespace geomira::ui
