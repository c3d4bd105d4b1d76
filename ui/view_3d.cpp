#include "ui/view_3d.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include "ui/navigation.h"
#include "ui/point_dragger.h"

namespace geomira::ui {
namespace {

// Pixels the mouse may move between press and release of a click.
constexpr qreal kClickSlop = 3;

}  // namespace

View3D::View3D(Scene& scene, QWidget* parent) : QOpenGLWidget(parent), scene_(scene), background_(54, 54, 54) {
  setObjectName("SceneViewer1");
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(50, 50);
}

View3D::~View3D() {
  if (!context()) return;
  // The base class destroys the context after this part of the object is gone.
  disconnect(context(), nullptr, this, nullptr);
  if (ready_) {
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  }
}

void View3D::ReleaseGL() {
  renderer_.Release();
  ready_ = false;
}

void View3D::setBackground(const QColor& color) {
  if (color == background_) return;
  background_ = color;
  update();
}

void View3D::setMultisampling(bool on) {
  if (on == multisampling_) return;
  multisampling_ = on;
  update();
}

void View3D::initializeGL() {
  // The context may be re-created when the widget moves to another window.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    ReleaseGL();
    doneCurrent();
  });
  ready_ = renderer_.Initialize(&error_);
  if (!ready_) qWarning("Geomira: the 3D view cannot draw: %s", qPrintable(error_));
}

void View3D::paintGL() {
  framePending_ = false;
  if (!ready_) return;
  const qreal ratio = devicePixelRatioF();
  renderer_.Render(scene_, int(width() * ratio), int(height() * ratio), defaultFramebufferObject(), background_,
                   multisampling_);
  ++frames_;
}

QImage View3D::Snapshot() { return grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

void View3D::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (navigator_) navigator_->MousePress(int(event->position().x()), int(event->position().y()));
  // The view menu is attached unless the left button is among the pressed
  // ones, so a right click while the left button is held does not open it.
  menuAttached_ = !(event->buttons() & Qt::LeftButton);
  if (event->button() == Qt::LeftButton) {
    leftPressed_ = true;
    dragged_ = false;
    pressPos_ = event->position();
    // Only the left button alone grabs a point; left and right zoom.
    pointGrabbed_ = dragger_ && event->buttons() == Qt::LeftButton && dragger_->Press(event->position());
  } else if (pointGrabbed_ && dragger_) {
    // Another button during a drag ends it where it is.
    pointGrabbed_ = false;
    dragged_ = true;
    dragger_->Release();
  }
}

void View3D::mouseMoveEvent(QMouseEvent* event) {
  if (!navigator_) return;
  const Qt::MouseButtons b = event->buttons();
  if (leftPressed_ && (event->position() - pressPos_).manhattanLength() > kClickSlop) dragged_ = true;
  if (pointGrabbed_) {
    if (dragged_ && (b & Qt::LeftButton)) dragger_->Move(event->position(), event->modifiers() & Qt::ShiftModifier);
    return;
  }
  if (b == Qt::NoButton && dragger_) dragger_->Hover(event->position());
  navigator_->MouseMove(int(event->position().x()), int(event->position().y()), b & Qt::LeftButton,
                        b & Qt::RightButton, b & Qt::MiddleButton, event->modifiers() & Qt::ShiftModifier);
  // Hovering moves nothing: no frame for it.
  if (b != Qt::NoButton) update();
}

void View3D::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton && menuAttached_) emit contextMenuWanted(event->globalPosition().toPoint());
  if (event->button() == Qt::LeftButton && leftPressed_) {
    leftPressed_ = false;
    if (pointGrabbed_) {
      pointGrabbed_ = false;
      if (dragger_->Release()) return;
    }
    if (!dragged_ && (event->position() - pressPos_).manhattanLength() <= kClickSlop)
      emit clicked(event->position() * devicePixelRatioF(), event->modifiers() & Qt::ControlModifier);
  }
}

void View3D::keyPressEvent(QKeyEvent* event) {
  // Escape during a drag puts the point back.
  if (pointGrabbed_ && event->key() == Qt::Key_Escape) {
    pointGrabbed_ = false;
    dragged_ = true;  // the release is no click
    dragger_->Cancel();
    event->accept();
    return;
  }
  QOpenGLWidget::keyPressEvent(event);
}

void View3D::focusOutEvent(QFocusEvent* event) {
  // A drag ends with the focus (a message box, another window); what was
  // dragged so far counts.
  if (pointGrabbed_) {
    pointGrabbed_ = false;
    dragged_ = true;
    dragger_->Release();
  }
  QOpenGLWidget::focusOutEvent(event);
}

void View3D::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (navigator_) navigator_->Wheel(event->angleDelta().y(), event->modifiers() & Qt::ShiftModifier);
  update();
}

}  // namespace geomira::ui
