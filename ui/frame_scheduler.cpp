#include "ui/frame_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include "ui/view_3d.h"

namespace geomira::ui {

FrameScheduler::FrameScheduler(QTimer& timer, View3D& view, QObject* parent)
    : QObject(parent), timer_(&timer), view_(&view) {
  connect(&timer, &QTimer::timeout, this, [this] { Tick(); });
  QCoreApplication::instance()->installEventFilter(this);
  clock_.start();
}

FrameScheduler::~FrameScheduler() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void FrameScheduler::Wake() {
  changed_ = true;
  if (timer_ && view_ && !timer_->isActive()) {
    clock_.restart();  // time spent asleep does not count
    timer_->start();
  }
}

void FrameScheduler::Tick() {
  // A hidden view stops the clock; showing it wakes it again.
  if (!timer_) return;
  if (!view_ || !view_->isVisible()) {
    timer_->stop();
    return;
  }
  // One clock step per drawn frame: the next waits until the last is on the screen.
  if (view_->framePending()) return;
  const bool movingNow = moving && moving();
  const std::vector<float> state = viewState ? viewState() : std::vector<float>{};
  if (!changed_ && !movingNow && state == lastState_) {
    timer_->stop();
    return;
  }
  changed_ = false;
  const double dt = double(clock_.restart()) / 1000.0;
  if (advance) advance(dt);
  lastState_ = viewState ? viewState() : std::vector<float>{};
}

bool FrameScheduler::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      // Hovering changes nothing; dragging does.
      if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) Wake();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
    case QEvent::Resize:
      Wake();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace geomira::ui
