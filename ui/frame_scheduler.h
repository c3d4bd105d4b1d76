#pragma once
// Runs the frame clock only while there is something to draw: after a change
// (input anywhere in the program, a changed document, a call of Wake) one more
// clock step and frame, and every frame while something moves by itself
// (inertia, held arrow keys, the camera roll). Otherwise the timer stops and
// the idle program sleeps.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

namespace geomira::ui {

class View3D;

class FrameScheduler : public QObject {
  Q_OBJECT
 public:
  // `timer` drives the clock; its interval is kept. Watches the input of the
  // whole application.
  FrameScheduler(QTimer& timer, View3D& view, QObject* parent = nullptr);
  ~FrameScheduler() override;

  // One clock step with the elapsed seconds; it asks the view for a frame.
  std::function<void(double)> advance;
  // True while something moves by itself.
  std::function<bool()> moving;
  // The camera and the coordinate system's orientation: a change made without
  // input (a command, a test) still gets its frame.
  std::function<std::vector<float>()> viewState;

  // Something changed: one more step and frame.
  void Wake();
  bool running() const { return timer_ && timer_->isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Tick();

  // The window that owns timer and view may be half gone while its last
  // events arrive.
  QPointer<QTimer> timer_;
  QPointer<View3D> view_;
  QElapsedTimer clock_;
  bool changed_ = true;
  std::vector<float> lastState_;
};

}  // namespace geomira::ui
