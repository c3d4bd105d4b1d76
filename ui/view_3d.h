#pragma once
// The 3D view (SceneViewer1): draws the workspace's scene with SceneRenderer and
// hands mouse and wheel input to the navigator.
#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <functional>

#include "scene/scene.h"
#include "ui/renderer.h"

namespace geomira::ui {

class Navigator;
class PointDragger;

class View3D : public QOpenGLWidget {
  Q_OBJECT
 public:
  View3D(Scene& scene, QWidget* parent = nullptr);
  ~View3D() override;

  void setNavigator(Navigator* navigator) { navigator_ = navigator; }
  // A left press on a free point drags the point instead of turning the view.
  void setPointDragger(PointDragger* dragger) { dragger_ = dragger; }
  void setBackground(const QColor& color);
  QColor background() const { return background_; }
  void setMultisampling(bool on);
  bool multisampling() const { return multisampling_; }

  // The draw calls, drawn nodes and labels of the last frame, and the frames drawn.
  const RenderStats& lastStats() const { return renderer_.stats(); }
  SceneRenderer& renderer() { return renderer_; }
  int framesDrawn() const { return frames_; }
  // Asks for a frame; pending until it is drawn.
  void requestFrame() {
    framePending_ = true;
    update();
  }
  bool framePending() const { return framePending_; }
  // Empty when the shaders could not be built.
  QString rendererError() const { return error_; }

  // The current image as 32-bit pixels (the view's size).
  QImage Snapshot();

 signals:
  // A right click without the left button: the view menu opens at `global`.
  void contextMenuWanted(const QPoint& global);
  // A left click without dragging at `pos` (device pixels); Ctrl held or not.
  void clicked(const QPointF& pos, bool ctrl);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ReleaseGL();
  Scene& scene_;
  SceneRenderer renderer_;
  Navigator* navigator_ = nullptr;
  PointDragger* dragger_ = nullptr;
  // The left press grabbed a point: the mouse moves it, not the camera.
  bool pointGrabbed_ = false;
  QColor background_;
  bool multisampling_ = true;
  bool ready_ = false;
  bool menuAttached_ = true;
  // A left press becomes a click when the mouse stays within a few pixels.
  QPointF pressPos_;
  bool leftPressed_ = false;
  bool dragged_ = false;
  bool framePending_ = false;
  int frames_ = 0;
  QString error_;
};

}  // namespace geomira::ui
