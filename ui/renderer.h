#pragma once
// Draws a scene-graph model with OpenGL 3.3 core: meshes for spheres, cylinders,
// cones, planes and tori, screen-space wide lines for polylines, line grids and
// text labels as textured quads. Opaque things first, then everything with
// blending farthest first without depth writes, so no transparent object hides
// what lies behind it.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <memory>
#include <vector>

#include "scene/scene.h"

namespace geomira::ui {

// Projection of the camera for a viewport: the visible half-extent grows with
// the viewport's size in pixels and shrinks with the scene scale.
QMatrix4x4 ProjectionMatrix(const Camera& camera, int width, int height);
// Pixels of the viewport per unit of half-extent at scene scale 1 (per unit of
// distance in perspective).
float PixelsPerUnit(const Camera& camera);
QMatrix4x4 ToQMatrix(const Matrix4& m);

struct RenderStats {
  int drawCalls = 0;
  int items = 0;
};

class SceneRenderer : protected QOpenGLExtraFunctions {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current context; false (with the log in `error`) when the shaders fail.
  bool Initialize(QString* error = nullptr);
  // Draws into the framebuffer `target` (0 for the default one) of the given size.
  // With multisampling the picture is drawn into a four-sample buffer first.
  void Render(const Scene& scene, int width, int height, unsigned target, const QColor& background,
              bool multisampling);
  // Releases the GL objects; needs the context current.
  void Release();

  const RenderStats& stats() const { return stats_; }

 private:
  struct Mesh;
  struct Item;
  struct TextTexture;

  void Collect(const SceneNode& node, const QMatrix4x4& parent, std::vector<Item>& opaque,
               std::vector<Item>& blended, const QVector3D& eye);
  void DrawItem(const Item& item, const QMatrix4x4& view, const QMatrix4x4& projection, int width, int height);
  void DrawMesh(Mesh& mesh, const SceneNode& node, const QMatrix4x4& modelView, const QMatrix4x4& projection);
  void DrawPolyline(const SceneNode& node, const QMatrix4x4& mvp, int width, int height);
  void DrawGrid(const SceneNode& node, const QMatrix4x4& mvp);
  void DrawText(const SceneNode& node, const QMatrix4x4& mvp);
  Mesh& MeshFor(const SceneNode& node, QMatrix4x4& shapeMatrix);
  TextTexture& TextureFor(const std::string& text, const std::string& font);
  void EnsureMultisampleBuffer(int width, int height);

  QOpenGLShaderProgram meshProgram_, lineProgram_, flatProgram_, textProgram_;
  QHash<QString, std::shared_ptr<Mesh>> meshes_;
  QHash<QString, std::shared_ptr<TextTexture>> textures_;
  QOpenGLVertexArrayObject streamVao_;
  QOpenGLBuffer streamBuffer_{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject quadVao_;
  QOpenGLBuffer quadBuffer_{QOpenGLBuffer::VertexBuffer};
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0;
  bool initialized_ = false;
  RenderStats stats_;
};

}  // namespace geomira::ui
