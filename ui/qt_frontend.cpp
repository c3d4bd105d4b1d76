/*
 * Carries the core's messages, questions and notifications to Qt. Messages and questions become
 * modal message boxes, and the other notifications go to the matching std::function when one is
 * set. During long work it shows a progress bar and keeps the windows painted. WorkStarted,
 * WorkProgressed and WorkFinished nest, and only the outermost level sets the total and the
 * progress shown. OfferWithNextMessage arms one extra button for the next information message.
 */
#include "ui/qt_frontend.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace geomira::ui {

// Pairs with the override cursor that ShowProgress set, for a frontend destroyed while long work
// is shown.
QtFrontend::~QtFrontend() {
  if (progressShown_) QApplication::restoreOverrideCursor();
}

void QtFrontend::OfferWithNextMessage(const QString& text, std::function<void()> action) {
  offerText_ = text;
  // An empty text also drops the action, so the next message shows no extra button.
  offerAction_ = text.isEmpty() ? nullptr : std::move(action);
}

void QtFrontend::ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  const QString c = QString::fromStdString(caption), t = QString::fromStdString(text);
  if (kind == MessageKind::Information && offerAction_) {
    // The offer is taken before the box runs its event loop, so neither a message raised meanwhile
    // nor one raised by the action itself can use it again.
    const std::function<void()> action = std::move(offerAction_);
    offerAction_ = nullptr;
    QMessageBox box(QMessageBox::Information, c, t, QMessageBox::Ok, parent_);
    QPushButton* extra = box.addButton(offerText_, QMessageBox::ActionRole);
    box.exec();
    // The action runs only after exec() has returned, with the box already closed.
    if (box.clickedButton() == extra) action();
    return;
  }
  switch (kind) {
    case MessageKind::Information: QMessageBox::information(parent_, c, t); break;
    case MessageKind::Warning: QMessageBox::warning(parent_, c, t); break;
    case MessageKind::Error: QMessageBox::critical(parent_, c, t); break;
    // A confirmation is shown as an information box.
    case MessageKind::Confirmation: QMessageBox::information(parent_, c, t); break;
  }
}

Answer QtFrontend::Ask(const std::string& caption, const std::string& text, bool withCancel) {
  const auto buttons = withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                  : QMessageBox::Yes | QMessageBox::No;
  switch (QMessageBox::question(parent_, QString::fromStdString(caption), QString::fromStdString(text), buttons)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, such as closing the box, counts as Cancel when cancelling is offered and
    // as No otherwise.
    default: return withCancel ? Answer::Cancel : Answer::No;
  }
}

// Each notification below does nothing when its callback is unset.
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

void QtFrontend::CompensateViewSizes(float k) {
  if (onCompensateView) onCompensateView(k);
}

bool QtFrontend::SaveDocument() {
  if (!onSave) return false;
  // True means that the save command ran, not that a file was written.
  onSave();
  return true;
}

// Returns an empty name when no chooser is set.
std::string QtFrontend::ChooseFileToOpen() { return onChooseFileToOpen ? onChooseFileToOpen() : std::string(); }

void QtFrontend::ParameterDropped(const std::string& name) {
  if (onParameterDropped) onParameterDropped(name);
}

void QtFrontend::DocumentCleared() {
  if (onDocumentCleared) onDocumentCleared();
}

void QtFrontend::ReplayTimerChanged(bool on, int intervalMs) {
  if (onReplayTimer) onReplayTimer(on, intervalMs);
}

// ------------------------------------------------------------ long work ----

void QtFrontend::WorkStarted(const std::string& caption, long long total) {
  // Only the outermost WorkStarted resets the total, the progress and both clocks.
  if (workDepth_++ > 0) return;  // inner work counts as part of the outer
  // A negative total counts as 0.
  workTotal_ = std::max(0LL, total);
  workDone_ = 0;
  workCaption_ = QString::fromStdString(caption);
  workClock_.start();
  pumpClock_.start();
  nextPumpMs_ = pumpIntervalMs;
}

void QtFrontend::WorkProgressed(long long done) {
  if (workDepth_ == 0) return;
  // Progress reported by inner work does not move the bar. The outer value is clamped into
  // 0…total, e.g. 120 of 100 shows as 100.
  if (workDepth_ == 1) workDone_ = std::clamp(done, 0LL, workTotal_);
  // Inner work still keeps the windows painted: one record may be a locus
  // of many samples.
  if (workClock_.elapsed() < workDelayMs || pumpClock_.elapsed() < nextPumpMs_) return;
  // Nothing runs before the work is workDelayMs old, nor before the pause since the last pump is
  // over. The pump itself is timed so that it can set the next pause.
  QElapsedTimer pump;
  pump.start();
  ShowProgress();
  if (onWorkPump) onWorkPump();
  // User input stays queued, so no click or key can change the document while the work runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Painting a big scene takes its time: at least three quarters of the time
  // stay with the work.
  nextPumpMs_ = std::max<qint64>(pumpIntervalMs, 3 * pump.elapsed());
  // E.g. a pump that took 30 ms sets the next pause to 90 ms, so the work keeps 90 of every 120
  // ms; a 5 ms pump keeps the 40 ms floor.
  pumpClock_.restart();
}

void QtFrontend::WorkFinished() {
  // An unmatched WorkFinished at depth 0 is ignored, and only the outermost one ends the progress.
  if (workDepth_ == 0 || --workDepth_ > 0) return;
  EndProgress();
}

void QtFrontend::ShowProgress() {
  // The bar counts in steps of at most int's range.
  const long long scale = workTotal_ / std::numeric_limits<int>::max() + 1;
  // The bar's range is an int, so totals are divided by a scale. E.g. a total of 5 000 000 000
  // gives 5 000 000 000 / 2 147 483 647 + 1 = 3 and a range up to 1 666 666 666; any total within
  // int's range has a scale of 1.
  if (progressBar) {
    progressBar->setRange(0, static_cast<int>(workTotal_ / scale));
    progressBar->setValue(static_cast<int>(workDone_ / scale));
    if (progressBar->isHidden()) progressBar->show();
  }
  if (progressCaption) {
    if (progressCaption->text() != workCaption_) progressCaption->setText(workCaption_);
    if (progressCaption->isHidden()) progressCaption->show();
  }
  // The busy cursor is set once per run of long work and restored in EndProgress.
  if (!progressShown_) {
    progressShown_ = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
}

// Runs at the end of the outermost work even when nothing was shown; the cursor is restored only
// if it was set.
void QtFrontend::EndProgress() {
  if (progressBar) progressBar->hide();
  if (progressCaption) progressCaption->hide();
  if (progressShown_) {
    progressShown_ = false;
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace geomira::ui
