#pragma once
// The core's port to the user, with Qt message boxes, and the progress of
// long work in the main window's status bar.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "base/frontend.h"

class QLabel;
class QProgressBar;

namespace geomira::ui {

class QtFrontend : public Frontend {
 public:
  explicit QtFrontend(QWidget* parent) : parent_(parent) {}
  ~QtFrontend() override;

  void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
  Answer Ask(const std::string& caption, const std::string& text, bool withCancel) override;
  void ParameterCreated(const std::string& name, float value) override;
  void ClearHighlights() override;
  void PropertiesChanged(const std::vector<std::string>& lines) override;
  void SceneChanged() override;
  void CompensateViewSizes(float k) override;
  bool SaveDocument() override;
  std::string ChooseFileToOpen() override;
  void ParameterDropped(const std::string& name) override;
  void DocumentCleared() override;
  void ReplayTimerChanged(bool on, int intervalMs) override;
  // Long work: after `workDelayMs` the progress bar and its caption show, and
  // every few hundredths of a second the pending events run (timers and
  // repaints, no user input), so the windows stay painted; a slow repaint
  // makes the pauses longer. No cancelling:
  // the work always runs to its end.
  void WorkStarted(const std::string& caption, long long total) override;
  void WorkProgressed(long long done) override;
  void WorkFinished() override;

  // True while long work runs: nothing may change the document meanwhile.
  bool Busy() const { return workDepth_ > 0; }

  // The next information message gets a button of its own (a measurement's
  // "Lösungsweg"); a click on it runs `action` after the box closed. Only
  // that one message: an empty text takes the offer back.
  void OfferWithNextMessage(const QString& text, std::function<void()> action);

  std::function<void(const std::vector<std::string>&)> onProperties;
  std::function<void()> onClearHighlights;
  std::function<void()> onSceneChanged;
  std::function<void(float k)> onCompensateView;
  std::function<void()> onSave;  // the "&Speichern" command with its dialog
  std::function<std::string()> onChooseFileToOpen;
  std::function<void(const std::string&)> onParameterDropped;
  std::function<void()> onDocumentCleared;
  std::function<void(bool on, int intervalMs)> onReplayTimer;
  std::function<void(const std::string&, float)> onParameterCreated;
  // Before the pending events run during long work (the view is to follow).
  std::function<void()> onWorkPump;

  // Where long work shows its progress; null: nowhere (the windows are still
  // kept painted).
  QPointer<QProgressBar> progressBar;
  QPointer<QLabel> progressCaption;
  int workDelayMs = 500;
  int pumpIntervalMs = 40;

 private:
  void ShowProgress();
  void EndProgress();

  QPointer<QWidget> parent_;
  QString offerText_;
  std::function<void()> offerAction_;
  int workDepth_ = 0;
  long long workTotal_ = 0;
  long long workDone_ = 0;
  QString workCaption_;
  bool progressShown_ = false;
  QElapsedTimer workClock_;
  QElapsedTimer pumpClock_;
  qint64 nextPumpMs_ = 0;
};

}  // namespace geomira::ui
