#pragma once
// Draws a scene-graph model with OpenGL 3.3 core.
//
// Drawing goes by kind, not by node: every visible node is collected into a
// bucket of its mesh (sphere, cylinder or cone, plane, torus; each in a few
// levels of detail chosen by the size it has on the screen), and each bucket
// is one instanced draw with per-instance transform, shape sizes and colours.
// Polylines go into one batch of screen-space wide lines, labels into one
// batch of screen-aligned quads from a glyph atlas. The draw calls per frame
// therefore stay the same whatever the number of objects.
//
// Transparency is order independent where the GL can blend into two float
// targets with separate blend functions (weighted blended transparency): every
// transparent fragment adds to a weighted colour sum and multiplies down the
// revealed background, so planes that cut each other mix right at every pixel.
// Otherwise the transparent things are drawn sorted, farthest first.
//
// Labels are drawn last, upright and facing the viewer, with a halo that
// contrasts with their colour; tick labels sit beside their axis and give way
// to every other label rather than overlap it.
#include <QColor>
#include <QHash>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QRectF>
#include <array>
#include <memory>
#include <string>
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

// A selected object glows white, but a large translucent white square vanishes
// on a light background: a selected plane keeps a tint of its own colour and
// gets an outline that stands out from the background instead. The picture on
// screen and the vector export follow the same rule.
bool IsSelectedPlaneGlow(const Material& material);
Material SelectedPlaneMaterial(const Material& material);
Vector4 SelectionOutline(const QColor& background);

// A label as drawn in the last frame: its text and its box in pixels (x to the
// right, y downwards, origin at the top left of the picture).
struct PlacedLabel {
  std::string text;
  QRectF box;
  bool tick = false;  // a label of a particle group (the tick labels)
};

struct RenderStats {
  int drawCalls = 0;
  int items = 0;      // drawn nodes
  int triangles = 0;  // mesh triangles sent
  bool orderIndependent = false;
  std::vector<PlacedLabel> labels;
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
  // With multisampling the opaque part is drawn into a four-sample buffer.
  void Render(const Scene& scene, int width, int height, unsigned target, const QColor& background,
              bool multisampling);
  // Releases the GL objects; needs the context current.
  void Release();

  // Order-independent transparency is used when allowed and the GL has what
  // it needs; turning it off draws transparent things sorted.
  void setOrderIndependentAllowed(bool allowed) { oitAllowed_ = allowed; }
  bool orderIndependentAvailable() const { return oitAvailable_; }

  const RenderStats& stats() const { return stats_; }

  struct Frame;

 private:
  struct MeshBuffers;
  struct AtlasEntry;

  void BuildMeshes();
  void EnsureTargets(int width, int height, bool multisampling, bool orderIndependent);
  void ReleaseTargets();
  void DrawInstances(Frame& frame, bool transparent, bool oit);
  void DrawLines(Frame& frame, bool transparent, bool oit);
  void DrawGrids(Frame& frame, bool transparent, bool oit);
  void DrawLabels(Frame& frame, const QColor& background);
  const AtlasEntry* AtlasFor(const std::string& text, const std::string& font);
  void ClearAtlas();
  unsigned GridBuffer(const GridShape& grid, int& count);

  QOpenGLShaderProgram meshProgram_[2], ribbonProgram_[2], lineProgram_[2], flatProgram_[2], labelProgram_, compositeProgram_;
  struct MeshUniforms {
    int view = -1, projection = -1, mode = -1, orthogonal = -1;
  } meshUniforms_[2];
  struct RibbonUniforms {
    int view = -1, projection = -1, viewport = -1, segments = -1, nearPlane = -1, minimumPixels = -1;
  } ribbonUniforms_[2];
  struct LineUniforms {
    int viewProjection = -1, view = -1, viewport = -1;
  } lineUniforms_[2];
  struct FlatUniforms {
    int mvp = -1, modelView = -1, color = -1;
  } flatUniforms_[2];
  int labelTextureUniform_ = -1, compositeAccumUniform_ = -1;

  std::vector<std::unique_ptr<MeshBuffers>> meshes_;
  unsigned instanceVbo_ = 0, lineVao_ = 0, lineVbo_ = 0, labelVao_ = 0, labelVbo_ = 0, emptyVao_ = 0;
  QHash<QString, std::pair<unsigned, int>> gridBuffers_;  // key -> (vao, vertex count); vbo kept beside
  std::vector<unsigned> gridVbos_;

  // Targets: the picture (colour and depth), the four-sample one, and the
  // accumulation texture of the transparent pass (which also draws into the
  // picture's colour).
  unsigned mainFbo_ = 0, mainColor_ = 0, mainDepth_ = 0;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  unsigned oitFbo_ = 0, oitAccum_ = 0;
  int targetWidth_ = 0, targetHeight_ = 0;
  bool targetMultisampled_ = false;

  unsigned atlasTexture_ = 0;
  QHash<QString, std::shared_ptr<AtlasEntry>> atlas_;
  int atlasX_ = 0, atlasY_ = 0, atlasRowHeight_ = 0;

  bool initialized_ = false;
  bool oitAllowed_ = true;
  bool oitAvailable_ = false;
  bool fallbackNoted_ = false;
  RenderStats stats_;
};

}  // namespace geomira::ui
