#include "ui/renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace geomira::ui {

namespace {

// The visible half-extent, per unit of distance (perspective) or in scene units
// (orthogonal), is the viewport's size in pixels over this times the scene scale.
constexpr float kPixelsPerUnitAndFocal = 15.0f;

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
out vec3 vPos;
out vec3 vNormal;
void main() {
  vec4 p = uModelView * vec4(aPos, 1.0);
  vPos = p.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uProjection * p;
})";

// Both faces lit by a light sitting at the camera (the eye space origin).
const char* kMeshFragment = R"(#version 330 core
in vec3 vPos;
in vec3 vNormal;
uniform vec4 uFrontDiffuse;
uniform vec4 uFrontEmission;
uniform vec4 uBackDiffuse;
uniform vec4 uBackEmission;
uniform bool uOrthogonal;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 diffuse = gl_FrontFacing ? uFrontDiffuse : uBackDiffuse;
  vec4 emission = gl_FrontFacing ? uFrontEmission : uBackEmission;
  if (!gl_FrontFacing) n = -n;
  vec3 l = uOrthogonal ? vec3(0.0, 0.0, 1.0) : normalize(-vPos);
  float d = max(dot(n, l), 0.0);
  vec3 c = emission.rgb + diffuse.rgb * (0.2 + 0.8 * d);
  fragColor = vec4(min(c, vec3(1.0)), diffuse.a);
})";

// Wide lines: every segment is a quad widened in screen space.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec2 aEndSide;
uniform mat4 uMVP;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 ca = uMVP * vec4(aA, 1.0);
  vec4 cb = uMVP * vec4(aB, 1.0);
  vec2 sa = ca.xy / max(abs(ca.w), 1e-6) * uViewport * 0.5;
  vec2 sb = cb.xy / max(abs(cb.w), 1e-6) * uViewport * 0.5;
  vec2 d = sb - sa;
  d = length(d) > 1e-6 ? normalize(d) : vec2(1.0, 0.0);
  vec2 n = vec2(-d.y, d.x);
  vec4 c = aEndSide.x < 0.5 ? ca : cb;
  c.xy += n * aEndSide.y * uWidth * 0.5 / (uViewport * 0.5) * c.w;
  gl_Position = c;
})";

const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPos, 1.0); })";

const char* kFlatFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; })";

const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uMVP;
out vec2 vUV;
void main() {
  vUV = vec2(aCorner.x, 1.0 - aCorner.y);
  gl_Position = uMVP * vec4(aCorner, 0.0, 1.0);
})";

const char* kTextFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float a = texture(uTexture, vUV).a * uColor.a;
  if (a < 0.01) discard;
  fragColor = vec4(uColor.rgb, a);
})";

QVector4D ToQ(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
QVector3D ToQ(Vector3 v) { return {v.x, v.y, v.z}; }

struct MeshData {
  std::vector<float> vertices;  // position, normal
  std::vector<unsigned> indices;

  unsigned Add(QVector3D p, QVector3D n) {
    vertices.insert(vertices.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z()});
    return static_cast<unsigned>(vertices.size() / 6 - 1);
  }
  QVector3D Pos(unsigned i) const { return {vertices[i * 6], vertices[i * 6 + 1], vertices[i * 6 + 2]}; }
  QVector3D Nor(unsigned i) const { return {vertices[i * 6 + 3], vertices[i * 6 + 4], vertices[i * 6 + 5]}; }
  // Keeps every triangle counter-clockwise seen from the side its normals point to.
  void Triangle(unsigned a, unsigned b, unsigned c) {
    QVector3D face = QVector3D::crossProduct(Pos(b) - Pos(a), Pos(c) - Pos(a));
    if (QVector3D::dotProduct(face, Nor(a) + Nor(b) + Nor(c)) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void Quad(unsigned a, unsigned b, unsigned c, unsigned d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

MeshData SphereData(int slices, int stacks) {
  MeshData m;
  slices = std::clamp(slices, 3, 256);
  stacks = std::clamp(stacks, 2, 256);
  for (int i = 0; i <= stacks; ++i) {
    double phi = -std::numbers::pi / 2 + std::numbers::pi * i / stacks;
    for (int j = 0; j <= slices; ++j) {
      double theta = 2 * std::numbers::pi * j / slices;
      QVector3D p(float(std::cos(phi) * std::sin(theta)), float(std::sin(phi)), float(std::cos(phi) * std::cos(theta)));
      m.Add(p, p);
    }
  }
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      unsigned a = unsigned(i * (slices + 1) + j), b = a + 1, c = a + unsigned(slices + 1), d = c + 1;
      if (i > 0) m.Triangle(a, b, d);
      if (i < stacks - 1) m.Triangle(a, d, c);
    }
  return m;
}

// Radii `bottom` at y = -0.5 and `top` at y = +0.5, with caps.
MeshData CylinderData(float bottom, float top, int slices) {
  MeshData m;
  const float slope = bottom - top;  // radial change per unit of height, inverted
  for (int j = 0; j < slices; ++j) {
    double t0 = 2 * std::numbers::pi * j / slices, t1 = 2 * std::numbers::pi * (j + 1) / slices;
    QVector3D d0(float(std::sin(t0)), 0, float(std::cos(t0))), d1(float(std::sin(t1)), 0, float(std::cos(t1)));
    QVector3D n0 = (d0 + QVector3D(0, slope, 0)).normalized(), n1 = (d1 + QVector3D(0, slope, 0)).normalized();
    unsigned a = m.Add(d0 * bottom + QVector3D(0, -0.5f, 0), n0), b = m.Add(d1 * bottom + QVector3D(0, -0.5f, 0), n1);
    unsigned c = m.Add(d1 * top + QVector3D(0, 0.5f, 0), n1), d = m.Add(d0 * top + QVector3D(0, 0.5f, 0), n0);
    if (top > 0 && bottom > 0) {
      m.Quad(a, b, c, d);
    } else if (top > 0) {
      m.Triangle(a, c, d);
    } else {
      m.Triangle(a, b, c);
    }
    for (int cap = 0; cap < 2; ++cap) {
      float r = cap ? top : bottom, y = cap ? 0.5f : -0.5f;
      if (r <= 0) continue;
      QVector3D n(0, cap ? 1.0f : -1.0f, 0);
      unsigned centre = m.Add({0, y, 0}, n);
      m.Triangle(centre, m.Add(d0 * r + QVector3D(0, y, 0), n), m.Add(d1 * r + QVector3D(0, y, 0), n));
    }
  }
  return m;
}

MeshData PlaneData() {
  MeshData m;
  QVector3D n(0, 0, 1);
  m.Quad(m.Add({-0.5f, -0.5f, 0}, n), m.Add({0.5f, -0.5f, 0}, n), m.Add({0.5f, 0.5f, 0}, n), m.Add({-0.5f, 0.5f, 0}, n));
  return m;
}

// Major radius 1 around the z axis.
MeshData TorusData(float minor, int rings, int sides) {
  MeshData m;
  rings = std::clamp(rings, 3, 256);
  sides = std::clamp(sides, 3, 256);
  for (int i = 0; i <= rings; ++i) {
    double u = 2 * std::numbers::pi * i / rings;
    QVector3D centre(float(std::cos(u)), float(std::sin(u)), 0);
    for (int j = 0; j <= sides; ++j) {
      double v = 2 * std::numbers::pi * j / sides;
      QVector3D n = centre * float(std::cos(v)) + QVector3D(0, 0, float(std::sin(v)));
      m.Add(centre + n * minor, n);
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      unsigned a = unsigned(i * (sides + 1) + j), b = a + 1, c = a + unsigned(sides + 1), d = c + 1;
      m.Quad(a, b, d, c);
    }
  return m;
}

}  // namespace

struct SceneRenderer::Mesh {
  QOpenGLVertexArrayObject vao;
  QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
  int count = 0;
  GLenum primitive = GL_TRIANGLES;
  bool indexed = true;
};

struct SceneRenderer::TextTexture {
  std::unique_ptr<QOpenGLTexture> texture;
  float width = 0, ascent = 0, descent = 0;  // in units of the font's pixel size
};

struct SceneRenderer::Item {
  const SceneNode* node;
  QMatrix4x4 world;
  float distance;
};

QMatrix4x4 ToQMatrix(const Matrix4& m) {
  QMatrix4x4 q;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) q(r, c) = m.At(r, c);
  return q;
}

float PixelsPerUnit(const Camera& camera) { return std::max(1.0f, camera.focalLength) * kPixelsPerUnitAndFocal; }

QMatrix4x4 ProjectionMatrix(const Camera& camera, int width, int height) {
  QMatrix4x4 p;
  const float scale = camera.sceneScale > 0 ? camera.sceneScale : 1e-6f;
  const float unit = PixelsPerUnit(camera) * scale;
  const float halfW = float(std::max(width, 1)) / unit, halfH = float(std::max(height, 1)) / unit;
  const float distance = Length(camera.position - camera.TargetPosition());
  const float depth = std::max(camera.depthOfView, 1.0f);
  if (camera.style == CameraStyle::Orthogonal) {
    p.ortho(-halfW, halfW, -halfH, halfH, -depth - distance, depth + distance);
  } else {
    const float nearPlane = std::clamp(distance * 0.005f, 0.005f, 1.0f);
    p.frustum(-halfW * nearPlane, halfW * nearPlane, -halfH * nearPlane, halfH * nearPlane, nearPlane,
              depth + distance);
  }
  return p;
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize(QString* error) {
  initializeOpenGLFunctions();
  auto build = [&](QOpenGLShaderProgram& program, const char* vertex, const char* fragment) {
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link()) {
      if (error) *error = program.log();
      return false;
    }
    return true;
  };
  if (!build(meshProgram_, kMeshVertex, kMeshFragment) || !build(lineProgram_, kLineVertex, kFlatFragment) ||
      !build(flatProgram_, kFlatVertex, kFlatFragment) || !build(textProgram_, kTextVertex, kTextFragment))
    return false;
  streamVao_.create();
  streamBuffer_.create();
  streamBuffer_.setUsagePattern(QOpenGLBuffer::StreamDraw);
  quadVao_.create();
  quadVao_.bind();
  quadBuffer_.create();
  quadBuffer_.bind();
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  quadBuffer_.allocate(corners, sizeof corners);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  quadVao_.release();
  initialized_ = true;
  return true;
}

void SceneRenderer::Release() {
  meshes_.clear();
  textures_.clear();
  streamBuffer_.destroy();
  streamVao_.destroy();
  quadBuffer_.destroy();
  quadVao_.destroy();
  if (msFbo_) {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
  }
  initialized_ = false;
}

void SceneRenderer::EnsureMultisampleBuffer(int width, int height) {
  if (msFbo_ && msWidth_ == width && msHeight_ == height) return;
  if (!msFbo_) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  msWidth_ = width;
  msHeight_ = height;
}

void SceneRenderer::Render(const Scene& scene, int width, int height, unsigned target, const QColor& background,
                           bool multisampling) {
  stats_ = {};
  if (!initialized_ || width <= 0 || height <= 0) return;
  bool ms = multisampling;
  if (ms) {
    EnsureMultisampleBuffer(width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) ms = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, ms ? msFbo_ : target);
  glViewport(0, 0, width, height);
  glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  const QMatrix4x4 view = ToQMatrix(scene.camera.ViewMatrix());
  const QMatrix4x4 projection = ProjectionMatrix(scene.camera, width, height);
  std::vector<Item> opaque, blended;
  opaque.reserve(256);
  Collect(scene.root, QMatrix4x4(), opaque, blended, ToQ(scene.camera.position));
  stats_.items = static_cast<int>(opaque.size() + blended.size());

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Item& item : opaque) DrawItem(item, view, projection, width, height);

  // Farthest first, without writing depth: a transparent thing never hides what
  // lies behind it, whatever the order.
  std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  // The picture stays opaque: blending mixes colours but leaves alpha at 1, or
  // the window would show the view as partly transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  for (const Item& item : blended) DrawItem(item, view, projection, width, height);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);

  if (ms) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }
}

void SceneRenderer::Collect(const SceneNode& node, const QMatrix4x4& parent, std::vector<Item>& opaque,
                            std::vector<Item>& blended, const QVector3D& eye) {
  if (!node.visible) return;
  const QMatrix4x4 world = parent * ToQMatrix(node.LocalMatrix());
  const NodeKind kind = node.Kind();
  if (kind != NodeKind::Group && kind != NodeKind::ParticleGroup) {
    bool transparent = node.material.blending;
    if (kind == NodeKind::Polyline) transparent = transparent || node.polyline.lineColor.w < 1;
    if (kind == NodeKind::Grid) transparent = transparent || node.grid.lineColor.w < 1;
    // Text is a glyph mask on a quad: it always blends.
    if (kind == NodeKind::Text3D) transparent = true;
    if (kind != NodeKind::Polyline && kind != NodeKind::Grid && kind != NodeKind::Text3D)
      transparent = transparent && (node.material.frontDiffuse.w < 1 || node.material.backDiffuse.w < 1);
    const float distance = (world.column(3).toVector3D() - eye).length();
    (transparent ? blended : opaque).push_back({&node, world, distance});
  }
  // The template of a particle group (child 0) is never drawn.
  const int first = kind == NodeKind::ParticleGroup ? 1 : 0;
  for (int i = first; i < node.ChildCount(); ++i) Collect(node.Child(i), world, opaque, blended, eye);
}

SceneRenderer::Mesh& SceneRenderer::MeshFor(const SceneNode& node, QMatrix4x4& shape) {
  QString key;
  MeshData data;
  auto make = [&](const QString& k, auto builder) -> Mesh& {
    auto it = meshes_.find(k);
    if (it != meshes_.end()) return **it;
    data = builder();
    auto mesh = std::make_shared<Mesh>();
    mesh->vao.create();
    mesh->vao.bind();
    mesh->vertices.create();
    mesh->vertices.bind();
    mesh->vertices.allocate(data.vertices.data(), int(data.vertices.size() * sizeof(float)));
    mesh->indices.create();
    mesh->indices.bind();
    mesh->indices.allocate(data.indices.data(), int(data.indices.size() * sizeof(unsigned)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    mesh->vao.release();
    mesh->count = int(data.indices.size());
    meshes_.insert(k, mesh);
    return *mesh;
  };
  switch (node.Kind()) {
    case NodeKind::Sphere: {
      const auto& s = node.sphere;
      shape.scale(s.radius);
      return make(QString("s%1/%2").arg(s.slices).arg(s.stacks), [&] { return SphereData(s.slices, s.stacks); });
    }
    case NodeKind::Cylinder: {
      const auto& c = node.cylinder;
      const float r = std::max(std::abs(c.topRadius), std::abs(c.bottomRadius));
      const float top = r > 0 ? std::abs(c.topRadius) / r : 1, bottom = r > 0 ? std::abs(c.bottomRadius) / r : 1;
      shape.scale(r, c.height, r);
      return make(QString("c%1/%2").arg(double(bottom), 0, 'g', 4).arg(double(top), 0, 'g', 4),
                  [&] { return CylinderData(bottom, top, 24); });
    }
    case NodeKind::Cone: {
      const auto& c = node.cone;
      shape.scale(c.bottomRadius, c.height, c.bottomRadius);
      return make(QString("k%1").arg(c.slices), [&] { return CylinderData(1, 0, std::clamp(c.slices, 3, 256)); });
    }
    case NodeKind::Plane:
      shape.scale(node.plane.width, node.plane.height, 1);
      return make("p", [] { return PlaneData(); });
    case NodeKind::Torus: {
      const auto& t = node.torus;
      const float major = t.majorRadius != 0 ? t.majorRadius : 1e-6f;
      shape.scale(major);
      return make(QString("t%1/%2/%3").arg(double(t.minorRadius / major), 0, 'g', 4).arg(t.rings).arg(t.sides),
                  [&] { return TorusData(t.minorRadius / major, t.rings, t.sides); });
    }
    default:
      return make("p", [] { return PlaneData(); });
  }
}

void SceneRenderer::DrawItem(const Item& item, const QMatrix4x4& view, const QMatrix4x4& projection, int width,
                             int height) {
  const SceneNode& node = *item.node;
  const QMatrix4x4 modelView = view * item.world;
  switch (node.Kind()) {
    case NodeKind::Sphere:
    case NodeKind::Cylinder:
    case NodeKind::Cone:
    case NodeKind::Plane:
    case NodeKind::Torus: {
      QMatrix4x4 shape;
      Mesh& mesh = MeshFor(node, shape);
      DrawMesh(mesh, node, modelView * shape, projection);
      break;
    }
    case NodeKind::Polyline:
      DrawPolyline(node, projection * modelView, width, height);
      break;
    case NodeKind::Grid:
      DrawGrid(node, projection * modelView);
      break;
    case NodeKind::Text3D:
      DrawText(node, projection * modelView);
      break;
    default:
      break;
  }
}

void SceneRenderer::DrawMesh(Mesh& mesh, const SceneNode& node, const QMatrix4x4& modelView,
                             const QMatrix4x4& projection) {
  if (node.material.culling == FaceCulling::Back) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  meshProgram_.bind();
  meshProgram_.setUniformValue("uModelView", modelView);
  meshProgram_.setUniformValue("uProjection", projection);
  meshProgram_.setUniformValue("uNormalMatrix", modelView.normalMatrix());
  meshProgram_.setUniformValue("uFrontDiffuse", ToQ(node.material.frontDiffuse));
  meshProgram_.setUniformValue("uFrontEmission", ToQ(node.material.frontEmission));
  meshProgram_.setUniformValue("uBackDiffuse", ToQ(node.material.backDiffuse));
  meshProgram_.setUniformValue("uBackEmission", ToQ(node.material.backEmission));
  meshProgram_.setUniformValue("uOrthogonal", projection(3, 3) == 1.0f);
  mesh.vao.bind();
  glDrawElements(mesh.primitive, mesh.count, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  mesh.vao.release();
}

void SceneRenderer::DrawPolyline(const SceneNode& node, const QMatrix4x4& mvp, int width, int height) {
  const auto& nodes = node.polyline.nodes;
  if (nodes.size() < 2) return;
  std::vector<float> data;
  data.reserve((nodes.size() - 1) * 6 * 8);
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    const Vector3 a = nodes[i], b = nodes[i + 1];
    const float corners[6][2] = {{0, -1}, {1, -1}, {1, 1}, {0, -1}, {1, 1}, {0, 1}};
    for (const auto& c : corners) data.insert(data.end(), {a.x, a.y, a.z, b.x, b.y, b.z, c[0], c[1]});
  }
  glDisable(GL_CULL_FACE);
  lineProgram_.bind();
  lineProgram_.setUniformValue("uMVP", mvp);
  lineProgram_.setUniformValue("uViewport", QVector2D(float(width), float(height)));
  lineProgram_.setUniformValue("uWidth", std::max(1.0f, node.polyline.lineWidth));
  lineProgram_.setUniformValue("uColor", ToQ(node.polyline.lineColor));
  streamVao_.bind();
  streamBuffer_.bind();
  streamBuffer_.allocate(data.data(), int(data.size() * sizeof(float)));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, int(data.size() / 8));
  ++stats_.drawCalls;
  streamVao_.release();
}

void SceneRenderer::DrawGrid(const SceneNode& node, const QMatrix4x4& mvp) {
  const GridShape& g = node.grid;
  const GridSampling* s[3] = {&g.x, &g.y, &g.z};
  QString key = "g";
  for (const GridSampling* a : s) key += QString("/%1,%2,%3").arg(double(a->min)).arg(double(a->max)).arg(double(a->step));
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    // Lines along each sampled axis, one at every multiple of the step of the
    // other sampled axis; the lines keep to the multiples of the step from the
    // origin so they meet the tick labels.
    std::vector<float> lines;
    auto samples = [](const GridSampling& a) {
      std::vector<float> v;
      if (!(a.step > 0) || !(a.max >= a.min)) return std::vector<float>{a.min};
      const double first = std::ceil(a.min / a.step - 1e-6), last = std::floor(a.max / a.step + 1e-6);
      if (last - first > 20000) return std::vector<float>{a.min};
      for (double k = first; k <= last; ++k) v.push_back(float(k * a.step));
      return v;
    };
    for (int along = 0; along < 3; ++along) {
      if (!(s[along]->step > 0)) continue;
      const int o1 = (along + 1) % 3, o2 = (along + 2) % 3;
      for (float u : samples(*s[o1]))
        for (float v : samples(*s[o2])) {
          float p[3], q[3];
          p[along] = s[along]->min;
          q[along] = s[along]->max;
          p[o1] = q[o1] = u;
          p[o2] = q[o2] = v;
          lines.insert(lines.end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->vao.create();
    mesh->vao.bind();
    mesh->vertices.create();
    mesh->vertices.bind();
    mesh->vertices.allocate(lines.data(), int(lines.size() * sizeof(float)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    mesh->vao.release();
    mesh->count = int(lines.size() / 3);
    mesh->primitive = GL_LINES;
    mesh->indexed = false;
    it = meshes_.insert(key, mesh);
  }
  glDisable(GL_CULL_FACE);
  flatProgram_.bind();
  flatProgram_.setUniformValue("uMVP", mvp);
  flatProgram_.setUniformValue("uColor", ToQ(g.lineColor));
  (*it)->vao.bind();
  glDrawArrays(GL_LINES, 0, (*it)->count);
  ++stats_.drawCalls;
  (*it)->vao.release();
}

SceneRenderer::TextTexture& SceneRenderer::TextureFor(const std::string& text, const std::string& fontName) {
  const QString key = QString::fromStdString(fontName) + '\x1f' + QString::fromStdString(text);
  auto it = textures_.find(key);
  if (it != textures_.end()) return **it;
  if (textures_.size() > 4000) textures_.clear();  // labels of old scales
  constexpr int kPixelSize = 64;
  QFont font(QString::fromStdString(fontName));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kPixelSize);
  const QFontMetrics metrics(font);
  const QString label = QString::fromStdString(text);
  const int w = std::max(1, metrics.horizontalAdvance(label)) + 4, h = metrics.ascent() + metrics.descent() + 2;
  QImage image(w, h, QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(2, metrics.ascent() + 1, label);
  }
  auto entry = std::make_shared<TextTexture>();
  entry->texture = std::make_unique<QOpenGLTexture>(image);
  entry->texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
  entry->texture->setMagnificationFilter(QOpenGLTexture::Linear);
  entry->texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  entry->width = float(w) / kPixelSize;
  entry->ascent = float(metrics.ascent() + 1) / kPixelSize;
  entry->descent = float(h - metrics.ascent() - 1) / kPixelSize;
  return **textures_.insert(key, entry);
}

void SceneRenderer::DrawText(const SceneNode& node, const QMatrix4x4& mvp) {
  if (node.text.text.empty()) return;
  TextTexture& t = TextureFor(node.text.text, node.text.font);
  // Anchored at the baseline's left end, like extruded outline text.
  QMatrix4x4 quad = mvp;
  quad.translate(0, -t.descent, 0);
  quad.scale(t.width, t.ascent + t.descent, 1);
  const Material& m = node.material;
  const QVector4D color(std::min(1.0f, std::max(m.frontDiffuse.x, m.frontEmission.x)),
                        std::min(1.0f, std::max(m.frontDiffuse.y, m.frontEmission.y)),
                        std::min(1.0f, std::max(m.frontDiffuse.z, m.frontEmission.z)), m.frontDiffuse.w);
  glDisable(GL_CULL_FACE);
  textProgram_.bind();
  textProgram_.setUniformValue("uMVP", quad);
  textProgram_.setUniformValue("uColor", color);
  textProgram_.setUniformValue("uTexture", 0);
  t.texture->bind(0);
  quadVao_.bind();
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats_.drawCalls;
  quadVao_.release();
}

}  // namespace geomira::ui
