/*
 * Draws a scene graph with OpenGL, one Render call per frame. Render fills a Frame by walking the
 * node tree in Collect, which sorts every visible shape into per-mesh instance buckets, wide-line
 * vertices, grids and labels, each split into opaque and transparent. Opaque things are drawn
 * first, with depth writes. Transparent ones are either drawn sorted farthest first with ordinary
 * blending or, when their surfaces may cross and the context allows it, through a weighted
 * order-independent pass into a float target that is composited afterwards. Labels come last: each
 * is rasterised once into an atlas texture and placed in screen space. Initialize must run with a
 * current context before Render, and Release frees what the renderer made.
 */
#include "ui/renderer.h"

#include "ui/label_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QPainterPath>
#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace geomira::ui {

namespace {

// The visible half-extent, per unit of distance (perspective) or in scene units
// (orthogonal), is the viewport's size in pixels over this times the scene scale.
constexpr float kPixelsPerUnitAndFocal = 15.0f;

// ---- shaders ----

// What a fragment hands on: the colour itself, or, in the transparent pass,
// its share of the weighted sum (colour) and its cover, which the blending
// multiplies into the opaque picture underneath (colour and alpha, so the
// picture's alpha ends up as the background still revealed). The weight falls
// steeply with the distance from the eye, relative to the distance of the
// camera's target, so the nearer of two surfaces dominates.
const char* kEmit = R"(
#ifdef OIT
layout(location = 0) out vec4 accumOut;
layout(location = 1) out vec4 coverOut;
uniform float uDepthScale;
void emit(vec4 c, float depth) {
  float a = c.a;
  float r = 1.0 / max(depth * uDepthScale, 1e-3);
  r *= r;
  float w = a * clamp(r * r, 1e-2, 1e3);
  accumOut = vec4(c.rgb * a, a) * w;
  coverOut = vec4(0.0, 0.0, 0.0, a);
}
#else
out vec4 fragColor;
void emit(vec4 c, float depth) { fragColor = c; }
#endif
)";

// Mode 0: the mesh as it is (spheres, planes; the instance matrix carries the
// size). Mode 1: a torus of major radius 1 built from the ring centre (aPos)
// and the tube normal (aNormal) with the instance's radii. Mode 2: a cylinder
// or cone with the instance's bottom and top radius and height.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iShape;
layout(location = 8) in vec4 iFrontDiffuse;
layout(location = 9) in vec4 iBackDiffuse;
layout(location = 10) in vec4 iFrontEmission;
layout(location = 11) in vec4 iBackEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform int uMode;
out vec3 vPos;
out vec3 vNormal;
flat out vec4 vFrontDiffuse;
flat out vec4 vBackDiffuse;
flat out vec4 vFrontEmission;
flat out vec4 vBackEmission;
void main() {
  vec3 p = aPos;
  vec3 n = aNormal;
  if (uMode == 1) {
    p = aPos * iShape.x + aNormal * iShape.y;
  } else if (uMode == 2) {
    float r = aPos.y < 0.0 ? iShape.x : iShape.y;
    p = vec3(aPos.x * r, aPos.y * iShape.z, aPos.z * r);
    if (abs(aNormal.y) < 0.5) n = vec3(aNormal.x, (iShape.x - iShape.y) / max(iShape.z, 1e-6), aNormal.z);
  }
  mat4 mv = uView * iModel;
  vec4 e = mv * vec4(p, 1.0);
  vPos = e.xyz;
  vNormal = mat3(mv) * n;
  vFrontDiffuse = iFrontDiffuse;
  vBackDiffuse = iBackDiffuse;
  vFrontEmission = iFrontEmission;
  vBackEmission = iBackEmission;
  gl_Position = uProjection * e;
})";

// Both faces lit by a light sitting at the camera (the eye space origin).
const char* kMeshFragment = R"(
in vec3 vPos;
in vec3 vNormal;
flat in vec4 vFrontDiffuse;
flat in vec4 vBackDiffuse;
flat in vec4 vFrontEmission;
flat in vec4 vBackEmission;
uniform bool uOrthogonal;
void main() {
  vec3 n = normalize(vNormal);
  vec4 diffuse = gl_FrontFacing ? vFrontDiffuse : vBackDiffuse;
  vec4 emission = gl_FrontFacing ? vFrontEmission : vBackEmission;
  if (!gl_FrontFacing) n = -n;
  vec3 l = uOrthogonal ? vec3(0.0, 0.0, 1.0) : normalize(-vPos);
  float d = max(dot(n, l), 0.0);
  vec3 c = emission.rgb + diffuse.rgb * (0.2 + 0.8 * d);
  emit(vec4(min(c, vec3(1.0)), diffuse.a), -vPos.z);
})";

// Thin tubes (lines, segments, circles a few pixels wide) as ribbons facing
// the viewer: one quad per segment, widened in screen space by the tube's
// radius at each end, instead of a mesh of long thin triangles seen from both
// sides. A cylinder is one segment along its up axis (radii and height in
// iShape), a circle uSegments segments around its ring (major and minor radius
// in iShape). Shaded as the tube would be: lit fully along its middle.
const char* kRibbonVertex = R"(
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iShape;
layout(location = 8) in vec4 iFrontDiffuse;
layout(location = 10) in vec4 iFrontEmission;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uViewport;
uniform int uSegments;
uniform float uNear;
uniform float uMinimumPixels;
out float vSide;
out float vDepth;
flat out vec4 vDiffuse;
flat out vec4 vEmission;
void main() {
  int corner = gl_VertexID % 6;
  bool atB = corner == 1 || corner == 2 || corner == 4;
  float side = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : -1.0;
  vec3 a, b;
  float ra, rb;
  if (uSegments == 0) {
    a = vec3(0.0, -0.5 * iShape.z, 0.0);
    b = vec3(0.0, 0.5 * iShape.z, 0.0);
    ra = iShape.x;
    rb = iShape.y;
  } else {
    float s = float(gl_VertexID / 6);
    float t0 = 6.2831853 * s / float(uSegments), t1 = 6.2831853 * (s + 1.0) / float(uSegments);
    a = vec3(cos(t0), sin(t0), 0.0) * iShape.x;
    b = vec3(cos(t1), sin(t1), 0.0) * iShape.x;
    ra = rb = iShape.y;
  }
  mat4 mv = uView * iModel;
  float scale = length(mv[0].xyz);
  vec3 ea = (mv * vec4(a, 1.0)).xyz, eb = (mv * vec4(b, 1.0)).xyz;
  // The part behind the eye is cut off before projecting.
  if (uNear > 0.0) {
    float za = -ea.z, zb = -eb.z;
    if (za < uNear && zb < uNear) {
      gl_Position = vec4(0.0, 0.0, -2.0, 1.0);
      return;
    }
    if (za < uNear) ea = mix(ea, eb, (uNear - za) / (zb - za));
    if (zb < uNear) eb = mix(eb, ea, (uNear - zb) / (za - zb));
  }
  vec4 ca = uProjection * vec4(ea, 1.0), cb = uProjection * vec4(eb, 1.0);
  vec2 d = (cb.xy / cb.w - ca.xy / ca.w) * uViewport;
  d = length(d) > 1e-6 ? normalize(d) : vec2(1.0, 0.0);
  vec4 c = atB ? cb : ca;
  float pixelsPerUnit = uProjection[1][1] * uViewport.y * 0.5 / c.w;
  float r = max((atB ? rb : ra) * scale, uMinimumPixels / pixelsPerUnit);
  c.xy += vec2(-d.y, d.x) * side * r * vec2(uProjection[0][0], uProjection[1][1]);
  vSide = side;
  vDepth = -(atB ? eb : ea).z;
  vDiffuse = iFrontDiffuse;
  vEmission = iFrontEmission;
  gl_Position = c;
})";

const char* kRibbonFragment = R"(
in float vSide;
in float vDepth;
flat in vec4 vDiffuse;
flat in vec4 vEmission;
void main() {
  float facing = sqrt(max(1.0 - vSide * vSide, 0.0));
  vec3 c = vEmission.rgb + vDiffuse.rgb * (0.2 + 0.8 * facing);
  emit(vec4(min(c, vec3(1.0)), vDiffuse.a), vDepth);
})";

// Wide lines: every segment is a quad widened in screen space.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec2 aEndSide;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aWidth;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform vec2 uViewport;
out vec4 vColor;
out float vDepth;
void main() {
  vec4 ca = uViewProjection * vec4(aA, 1.0);
  vec4 cb = uViewProjection * vec4(aB, 1.0);
  vec2 sa = ca.xy / max(abs(ca.w), 1e-6) * uViewport * 0.5;
  vec2 sb = cb.xy / max(abs(cb.w), 1e-6) * uViewport * 0.5;
  vec2 d = sb - sa;
  d = length(d) > 1e-6 ? normalize(d) : vec2(1.0, 0.0);
  vec2 n = vec2(-d.y, d.x);
  vec4 c = aEndSide.x < 0.5 ? ca : cb;
  c.xy += n * aEndSide.y * aWidth * 0.5 / (uViewport * 0.5) * c.w;
  vColor = aColor;
  vDepth = -(uView * vec4(aEndSide.x < 0.5 ? aA : aB, 1.0)).z;
  gl_Position = c;
})";

// Each wide-line vertex carries both ends of its segment, which end it belongs to and on which
// side it lies, its colour and its full width in pixels. The vertex shader pushes it half the
// width along the segment's screen normal and multiplies by w, so the width stays constant in
// pixels at any depth.
const char* kLineFragment = R"(
in vec4 vColor;
in float vDepth;
void main() { emit(vColor, vDepth); })";

// Grid lines are plain GL_LINES in model space. vDepth is the eye distance that the
// order-independent weight needs.
const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMVP;
uniform mat4 uModelView;
out float vDepth;
void main() {
  vDepth = -(uModelView * vec4(aPos, 1.0)).z;
  gl_Position = uMVP * vec4(aPos, 1.0);
})";

// The grid's colour comes as a uniform, so each grid costs one draw call with its own colour and
// alpha.
const char* kFlatFragment = R"(
in float vDepth;
uniform vec4 uColor;
void main() { emit(uColor, vDepth); })";

// Labels come in screen coordinates. The atlas holds the glyphs' coverage in
// red and the halo's (glyphs widened) in green.
const char* kLabelVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aHalo;
out vec2 vUV;
out vec4 vColor;
out vec4 vHalo;
void main() {
  vUV = aUV;
  vColor = aColor;
  vHalo = aHalo;
  gl_Position = vec4(aPos, 1.0);
})";

// The halo alone is green minus red, because green covers the glyphs too. Glyph and halo are mixed
// by their coverage times their alpha and divided by the total alpha a, giving a straight, not
// premultiplied, colour for the blending. Fragments with less than 1 % alpha are discarded.
const char* kLabelFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
in vec4 vHalo;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 t = texture(uAtlas, vUV);
  float fill = t.r;
  float halo = max(t.g - fill, 0.0);
  float a = fill * vColor.a + halo * vHalo.a;
  if (a < 0.01) discard;
  vec3 c = (vColor.rgb * fill * vColor.a + vHalo.rgb * halo * vHalo.a) / a;
  fragColor = vec4(c, min(a, 1.0));
})";

// Adds the transparent layers' weighted mean colour to the opaque picture,
// which the transparent pass has already darkened by their cover; the
// picture's alpha holds the share of it still revealed. One texture read per
// pixel: on a software renderer every full-screen read counts.
const char* kCompositeVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
})";

// The composite vertex shader makes one triangle from gl_VertexID, with corners (−1, −1), (3, −1)
// and (−1, 3), which covers the whole viewport without a vertex buffer. The fragment shader
// divides the weighted colour sum by the weight sum, e.g. accum (0.6, 0, 0, 1.2) gives the mean
// colour (0.5, 0, 0).
const char* kCompositeFragment = R"(#version 330 core
uniform sampler2D uAccum;
out vec4 fragColor;
void main() {
  vec4 accum = texelFetch(uAccum, ivec2(gl_FragCoord.xy), 0);
  fragColor = vec4(accum.rgb / max(accum.a, 1e-5), 1.0);
})";

// ---- meshes ----

struct MeshData {
  // Each vertex takes six floats, and the vertex attributes 0 and 1 read them with a stride of 24
  // bytes.
  std::vector<float> vertices;  // position, normal
  std::vector<unsigned> indices;

  // Returns the index of the new vertex, which is the vertex count minus one.
  unsigned Add(QVector3D p, QVector3D n) {
    vertices.insert(vertices.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z()});
    return static_cast<unsigned>(vertices.size() / 6 - 1);
  }
  QVector3D Pos(unsigned i) const { return {vertices[i * 6], vertices[i * 6 + 1], vertices[i * 6 + 2]}; }
  QVector3D Nor(unsigned i) const { return {vertices[i * 6 + 3], vertices[i * 6 + 4], vertices[i * 6 + 5]}; }
  // Keeps every triangle counter-clockwise seen from the side its normals point to.
  void Triangle(unsigned a, unsigned b, unsigned c) {
    QVector3D face = QVector3D::crossProduct(Pos(b) - Pos(a), Pos(c) - Pos(a));
    // The face normal from the cross product is compared with the sum of the three vertex normals.
    // When they point apart, swapping b and c reverses the winding, so callers may list corners in
    // either order and back-face culling still removes the side facing away.
    if (QVector3D::dotProduct(face, Nor(a) + Nor(b) + Nor(c)) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // Splits the quad a-b-c-d along the diagonal a-c. Both halves go through Triangle, so each is
  // oriented on its own.
  void Quad(unsigned a, unsigned b, unsigned c, unsigned d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// Builds a unit sphere of (slices + 1) × (stacks + 1) vertices, with latitude running from the
// south pole to the north pole and each normal equal to its position. Seam and pole vertices are
// duplicated, so every row has the same count.
MeshData SphereData(int slices, int stacks) {
  MeshData m;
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
      // a sits at row i, column j; b is its right neighbour, and c and d are the vertices one row
      // above.
      unsigned a = unsigned(i * (slices + 1) + j), b = a + 1, c = a + unsigned(slices + 1), d = c + 1;
      // In the bottom row a and b are both the south pole, so a-b-d would have no area and is
      // skipped. Likewise a-d-c is skipped in the top row, where c and d are both the north pole.
      if (i > 0) m.Triangle(a, b, d);
      if (i < stacks - 1) m.Triangle(a, d, c);
    }
  return m;
}

// A unit cylinder for mode 2: side vertices at (sin, ±0.5, cos) with the radial
// normal, caps with normals (0, ±1, 0); the shader applies the radii.
MeshData CylinderData(int slices) {
  // Every slice gets its own four side vertices and its own cap vertices, so the sides keep radial
  // normals and the caps flat ones, with no smoothing across the rim. In mode 2 the shader picks
  // the radius by the sign of y and, for a side normal, sets its y to (bottom − top) / height, so
  // a cone's sides are lit as sloped surfaces.
  MeshData m;
  for (int j = 0; j < slices; ++j) {
    double t0 = 2 * std::numbers::pi * j / slices, t1 = 2 * std::numbers::pi * (j + 1) / slices;
    QVector3D d0(float(std::sin(t0)), 0, float(std::cos(t0))), d1(float(std::sin(t1)), 0, float(std::cos(t1)));
    const QVector3D lo(0, -0.5f, 0), hi(0, 0.5f, 0);
    // One side quad per slice, between the angles t0 and t1, from y = −0.5 to +0.5.
    m.Quad(m.Add(d0 + lo, d0), m.Add(d1 + lo, d1), m.Add(d1 + hi, d1), m.Add(d0 + hi, d0));
    for (int cap = 0; cap < 2; ++cap) {
      const QVector3D y = cap ? hi : lo, n(0, cap ? 1.0f : -1.0f, 0);
      // A cap triangle runs from the axis point to the two rim points, and Triangle turns it to
      // face along n.
      m.Triangle(m.Add(y, n), m.Add(d0 + y, n), m.Add(d1 + y, n));
    }
  }
  return m;
}

// A 1 × 1 square in the xy-plane, centred on the origin with normal +z; the instance matrix scales
// it to the plane's width and height.
MeshData PlaneData() {
  MeshData m;
  QVector3D n(0, 0, 1);
  m.Quad(m.Add({-0.5f, -0.5f, 0}, n), m.Add({0.5f, -0.5f, 0}, n), m.Add({0.5f, 0.5f, 0}, n), m.Add({-0.5f, 0.5f, 0}, n));
  return m;
}

// A torus for mode 1: positions hold the ring centre on the unit circle, normals
// the tube normal. Triangles are oriented on a sample torus first.
MeshData TorusData(int rings, int sides) {
  MeshData m;
  std::vector<QVector3D> centres;
  for (int i = 0; i <= rings; ++i) {
    double u = 2 * std::numbers::pi * i / rings;
    QVector3D centre(float(std::cos(u)), float(std::sin(u)), 0);
    for (int j = 0; j <= sides; ++j) {
      double v = 2 * std::numbers::pi * j / sides;
      QVector3D n = centre * float(std::cos(v)) + QVector3D(0, 0, float(std::sin(v)));
      // Each vertex is first placed on a sample torus with major radius 1 and minor radius 0.25,
      // so that Triangle can orient every face from real geometry.
      m.Add(centre + n * 0.25f, n);
      centres.push_back(centre);
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      unsigned a = unsigned(i * (sides + 1) + j), b = a + 1, c = a + unsigned(sides + 1), d = c + 1;
      // Triangle fixes the winding of both halves from the tube normals.
      m.Quad(a, b, d, c);
    }
  // After orienting, each position is replaced by its ring centre on the unit circle. The vertex
  // shader rebuilds the point as centre × major + normal × minor, so one mesh serves every pair of
  // radii.
  for (std::size_t i = 0; i < centres.size(); ++i) {
    m.vertices[i * 6] = centres[i].x();
    m.vertices[i * 6 + 1] = centres[i].y();
    m.vertices[i * 6 + 2] = centres[i].z();
  }
  return m;
}

// Levels of detail. A mesh is picked by the size of the instance on the screen
// in pixels, fine enough that its outline strays less than about a pixel from
// the true one; every level is one mesh, so the number of draws stays bounded.
constexpr int kSphereLevels[][2] = {{6, 4}, {10, 6}, {16, 10}, {26, 16}, {44, 28}};
// Sphere levels are chosen by on-screen radius in pixels. Below 5 pixels the coarsest {6, 4} is
// used, and from 100 pixels up the finest {44, 28}. E.g. 20 pixels passes 5 and 15 but not 40,
// which picks level 2, {16, 10}.
constexpr float kSphereThresholds[] = {5, 15, 40, 100};
// There are three cylinder levels, with 6, 12 and 24 slices, split at 3 and 12 pixels of radius.
constexpr int kCylinderLevels[] = {6, 12, 24};
constexpr float kCylinderThresholds[] = {3, 12};
// A torus picks its ring count from the major radius in pixels and its side count from the tube
// radius, independently, which makes 4 × 3 = 12 meshes.
constexpr int kTorusRings[] = {12, 24, 48, 96};
constexpr float kTorusRingThresholds[] = {8, 32, 128};
constexpr int kTorusSides[] = {3, 6, 12};
constexpr float kTorusSideThresholds[] = {2, 6};

// Radius in pixels below which lines and circles are drawn thicker.
constexpr float kMinimumTubePixels = 1.0f;
// Radius in pixels below which a tube is drawn as a ribbon.
constexpr float kRibbonPixels = 3.0f;

// Mesh ids in order: spheres 0–4, cylinders 5–7, the plane 8, tori 9–20 (ring level × 3 + side
// level), the cylinder ribbon 21 and ring ribbons 22–25, so 26 meshes in all.
constexpr int kSphereLevelCount = 5, kCylinderLevelCount = 3;
constexpr int kFirstSphere = 0, kFirstCylinder = kFirstSphere + kSphereLevelCount;
constexpr int kPlaneMesh = kFirstCylinder + kCylinderLevelCount, kFirstTorus = kPlaneMesh + 1;
constexpr int kCylinderRibbon = kFirstTorus + 4 * 3, kFirstRingRibbon = kCylinderRibbon + 1;
constexpr int kMeshCount = kFirstRingRibbon + 4;
constexpr int kBucketCount = kMeshCount * 2;  // by mesh and face culling
// One instance is 36 floats: the 4 × 4 model matrix (16 floats), then the shape, front and back
// diffuse and front and back emission (4 floats each). They match attributes 3 to 11 of the mesh
// and ribbon shaders.
constexpr int kInstanceFloats = 36;

// Counts how many thresholds `pixels` reaches, giving a level from 0 to N; the thresholds must
// ascend.
template <std::size_t N>
int Level(float pixels, const float (&thresholds)[N]) {
  int level = 0;
  while (level < int(N) && pixels >= thresholds[level]) ++level;
  return level;
}

// Every id from the cylinder ribbon on is a ribbon, which relies on the ribbons being numbered
// last.
bool IsRibbon(int mesh) { return mesh >= kCylinderRibbon; }
// Segments of a ribbon mesh: 0 for a cylinder's, else around the ring.
int RibbonSegments(int mesh) { return mesh >= kFirstRingRibbon ? kTorusRings[mesh - kFirstRingRibbon] : 0; }

// Gives the uMode value that the mesh shader needs: 1 for tori, 2 for the cylinder meshes and 0
// for spheres and the plane. Ribbon ids also come out as 1, but ribbons are drawn by the ribbon
// program, which has no mode.
int MeshMode(int mesh) {
  if (mesh >= kFirstTorus) return 1;
  if (mesh >= kFirstCylinder && mesh < kPlaneMesh) return 2;
  return 0;
}

// Takes column c of the upper three rows. Column 3 is the translation, that is the node's origin,
// and the lengths of columns 0 and 1 give sizes.
Vector3 Column(const Matrix4& m, int c) { return {m.At(0, c), m.At(1, c), m.At(2, c)}; }


// A label takes the brighter of diffuse and emission in each channel, capped at 1, so a self-lit
// object's label is as bright as the object looks. Alpha is the front diffuse alpha.
Vector4 LabelColour(const Material& m) {
  return {std::min(1.0f, std::max(m.frontDiffuse.x, m.frontEmission.x)),
          std::min(1.0f, std::max(m.frontDiffuse.y, m.frontEmission.y)),
          std::min(1.0f, std::max(m.frontDiffuse.z, m.frontEmission.z)), m.frontDiffuse.w};
}

using BlendFunciProc = void (*)(GLuint, GLenum, GLenum);

}  // namespace

// ---- frame ----

struct SceneRenderer::Frame {
  int width = 0, height = 0;
  QMatrix4x4 view, projection, viewProjection;
  bool orthogonal = false;
  // The outline of a selected plane: dark on a light background, light on a
  // dark one.
  Vector4 outline{1, 1, 1, 1};
  float nearPlane = 0;  // distance of the near clipping plane (perspective)
  // Render replaces this with one over the camera's distance to its target, so a surface at that
  // distance gets a weight factor of 1.
  float depthScale = 0.1f;
  // Per-instance data by [transparent][mesh * 2 + culling].
  std::array<std::vector<float>, kBucketCount> buckets[2];
  // Transparent instances in their bucket, with their depth (sorted drawing).
  struct Sorted {
    // The eye depth of the instance's origin, used for the farthest-first order.
    float depth;
    int bucket;
    int offset;  // in floats
  };
  // Holds only transparent mesh instances. Entries point into buckets[1] by offset rather than by
  // pointer, because the bucket vectors keep growing while the frame is collected.
  std::vector<Sorted> sorted;
  // Wide-line vertices of 13 floats each: opaque in [0], transparent in [1].
  std::vector<float> lines[2];
  // A grid node's shape and its world matrix. The shape pointer refers into the scene, which must
  // outlive the frame.
  struct Grid {
    const GridShape* shape;
    Matrix4 world;
  };
  std::vector<Grid> grids[2];
  // A text node to draw, with its world origin, the length of its world y axis as its scene size,
  // and its particle group, which is null outside a group.
  struct Label {
    const SceneNode* node;
    Vector3 world;
    float scale;
    const SceneNode* group;  // the particle group of a tick label
  };
  std::vector<Label> labels;
  // Counts the shapes collected, reported in the stats; an outlined selected plane counts twice.
  int items = 0;
  // Bounding spheres (centre, radius) of the transparent surfaces.
  std::vector<std::pair<Vector3, float>> transparentBounds;
  // Sorting draws transparent surfaces right unless two of them may share a
  // pixel in an order that changes across it, which needs them to meet in
  // space: only then is the order-independent pass worth its fixed cost.
  bool SurfacesMayCross() const {
    // Tests every pair of bounding spheres, and any pair closer than the sum of their radii may
    // cross. E.g. centres 3 apart with radii 1 and 1.5 do not (9 ≥ 6.25), while radii 2 and 1.5
    // may (9 < 12.25). The cost is quadratic in the number of transparent surfaces, and with one
    // surface or none the answer is false.
    const auto& b = transparentBounds;
    for (std::size_t i = 0; i < b.size(); ++i)
      for (std::size_t j = i + 1; j < b.size(); ++j) {
        const float r = b[i].second + b[j].second;
        const Vector3 d = b[i].first - b[j].first;
        if (Dot(d, d) < r * r) return true;
      }
    return false;
  }
  // True when any transparent line, grid or mesh instance was collected; otherwise the
  // order-independent clear and composite are skipped.
  bool anyTransparent() const {
    if (!lines[1].empty() || !grids[1].empty()) return true;
    for (const auto& b : buckets[1])
      if (!b.empty()) return true;
    return false;
  }
  // Pixels per scene unit at a point `depth` in front of the eye.
  float PixelScale(float depth) const {
    // projection(1,1) is one over the view's half-height at unit distance, so base is the pixels
    // per unit at depth 1. In perspective it is divided by the depth, floored at 1e-4, so a depth
    // at or behind the eye never divides by zero or gives a negative size.
    const float base = projection(1, 1) * float(height) * 0.5f;
    return orthogonal ? base : base / std::max(depth, 1e-4f);
  }
  // The distance in front of the eye along the view axis: the negated eye-space z, positive for
  // points in front.
  float Depth(Vector3 world) const {
    return -(view * QVector4D(world.x, world.y, world.z, 1)).z();
  }
};

namespace {

// Appends one 36-float instance: the 16 matrix floats in Matrix4's storage order, then the shape
// and the four material colours.
void PushInstance(std::vector<float>& out, const Matrix4& model, Vector4 shape, const Material& m) {
  out.insert(out.end(), model.m.begin(), model.m.end());
  for (const Vector4& v : {shape, m.frontDiffuse, m.backDiffuse, m.frontEmission, m.backEmission})
    out.insert(out.end(), {v.x, v.y, v.z, v.w});
}

// Walks a node and its children depth first with the accumulated world matrix; an invisible node
// hides its whole subtree. Each shape picks its mesh and level of detail from its size in pixels
// at its origin's depth, so the choice follows the current camera and is made afresh every frame.
void Collect(SceneRenderer::Frame& f, const SceneNode& node, const Matrix4& parent, const SceneNode* particleGroup) {
  if (!node.visible) return;
  const Matrix4 world = parent * node.LocalMatrix();
  const NodeKind kind = node.Kind();
  const Material& mat = node.material;
  // A mesh counts as transparent only when blending is on and a face's diffuse alpha is below 1;
  // an alpha below 1 without blending is drawn opaque.
  const bool meshTransparent = mat.blending && (mat.frontDiffuse.w < 1 || mat.backDiffuse.w < 1);
  const Vector3 origin = Column(world, 3);
  // Adds one instance to its bucket. `extent` is the bounding radius in world units for the
  // crossing test, and `own`, when given, replaces the node's material, as for a selected plane.
  auto meshInstance = [&](int mesh, const Matrix4& model, Vector4 shape, float extent, const Material* own = nullptr) {
    // Back-face culling puts the instance in the odd bucket. Ribbons are never culled, since they
    // always face the viewer.
    const int bucket = mesh * 2 + (mat.culling == FaceCulling::Back && !IsRibbon(mesh) ? 1 : 0);
    if (meshTransparent) f.transparentBounds.push_back({origin, extent});
    auto& data = f.buckets[meshTransparent ? 1 : 0][static_cast<std::size_t>(bucket)];
    // The offset is taken before the push, so it points at the instance's first float.
    if (meshTransparent) f.sorted.push_back({f.Depth(origin), bucket, int(data.size())});
    PushInstance(data, model, shape, own ? *own : mat);
    ++f.items;
  };
  // The length of the world x axis turns radii into world units, e.g. a sphere of radius 0.5 under
  // a parent scaled by 2 has a world radius of 1.
  const float unitScale = Length(Column(world, 0));
  switch (kind) {
    case NodeKind::Sphere: {
      const float r = node.sphere.radius;
      // E.g. a world radius of 1 at 30 pixels per unit gives 30 pixels, which selects sphere level
      // 2.
      const float pixels = std::abs(r) * unitScale * f.PixelScale(f.Depth(origin));
      meshInstance(kFirstSphere + Level(pixels, kSphereThresholds), world * Matrix4::Scaling({r, r, r}), {},
                   std::abs(r) * unitScale);
      break;
    }
    case NodeKind::Cylinder:
    case NodeKind::Cone: {
      Vector4 shape;
      if (kind == NodeKind::Cylinder) {
        shape = {std::abs(node.cylinder.bottomRadius), std::abs(node.cylinder.topRadius), node.cylinder.height, 0};
      } else {
        // A cone is a cylinder with a top radius of 0, which the shader turns into an apex.
        shape = {std::abs(node.cone.bottomRadius), 0, node.cone.height, 0};
      }
      const float pixels = std::max(shape.x, shape.y) * unitScale * f.PixelScale(f.Depth(origin));
      if (kind == NodeKind::Cylinder) {
        // Thin all along (measured at both ends): a ribbon, which keeps its
        // own minimum width at each end.
        const Vector3 up = Column(world, 1) * (0.5f * shape.z);
        // The nearer end decides, because a cylinder reaching toward the eye can be thin at its
        // centre but wide near the camera. When an end is at or behind the eye (nearest ≤ 0), no
        // ribbon is used.
        const float nearest = std::min(f.Depth(origin - up), f.Depth(origin + up));
        if (nearest > 0 && std::max(shape.x, shape.y) * unitScale * f.PixelScale(nearest) < kRibbonPixels) {
          meshInstance(kCylinderRibbon, world, shape, (std::max(shape.x, shape.y) + std::abs(shape.z) / 2) * unitScale);
          break;
        }
      }
      // A line never gets thinner than about two pixels, or it flickers and
      // vanishes on a projector.
      if (kind == NodeKind::Cylinder && pixels > 0 && pixels < kMinimumTubePixels) {
        // Both radii grow by the same factor, e.g. 0.25 pixels becomes 1 pixel by a factor of 4,
        // which keeps the ratio of top to bottom.
        shape.x *= kMinimumTubePixels / pixels;
        shape.y *= kMinimumTubePixels / pixels;
      }
      // The larger radius plus half the height gives a sphere that encloses the cylinder, used for
      // the crossing test.
      const float extent = (std::max(shape.x, shape.y) + std::abs(shape.z) / 2) * unitScale;
      meshInstance(kFirstCylinder + Level(pixels, kCylinderThresholds), world, shape, extent);
      break;
    }
    case NodeKind::Plane: {
      // The unit square is scaled to width × height; extent is half its diagonal, the radius of
      // its circumscribed circle.
      const Matrix4 model = world * Matrix4::Scaling({node.plane.width, node.plane.height, 1});
      const float extent = 0.5f * std::hypot(node.plane.width, node.plane.height) * unitScale;
      // An almost white emission marks a selected plane. Such a plane is drawn with an emission
      // taken from its own diffuse colour and gets an outline of four wide lines.
      if (!IsSelectedPlaneGlow(mat)) {
        meshInstance(kPlaneMesh, model, {}, extent);
        break;
      }
      Material tinted = SelectedPlaneMaterial(mat);
      meshInstance(kPlaneMesh, model, {}, extent, &tinted);
      const float corners[5][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};
      const float quad[6][2] = {{0, -1}, {1, -1}, {1, 1}, {0, -1}, {1, 1}, {0, 1}};
      const Vector4 c = f.outline;
      // Each edge becomes six line vertices (two triangles) 3 pixels wide, in the opaque line list
      // even when the plane is transparent.
      for (int i = 0; i < 4; ++i) {
        const Vector3 a = TransformPoint(model, {corners[i][0], corners[i][1], 0});
        const Vector3 b = TransformPoint(model, {corners[i + 1][0], corners[i + 1][1], 0});
        for (const auto& k : quad) f.lines[0].insert(f.lines[0].end(), {a.x, a.y, a.z, b.x, b.y, b.z, k[0], k[1], c.x, c.y, c.z, c.w, 3.0f});
      }
      // The outline counts as a second item, besides the plane's mesh instance.
      ++f.items;
      break;
    }
    case NodeKind::Torus: {
      // Pixels per scene unit at the torus centre. The ring level uses the major radius there:
      // e.g. a major radius of 1 at 50 pixels per unit passes 8 and 32 but not 128, which picks
      // level 2 (48 rings).
      const float scale = f.PixelScale(f.Depth(origin)) * unitScale;
      const int rings = Level(std::abs(node.torus.majorRadius) * scale, kTorusRingThresholds);
      const float tube = std::abs(node.torus.minorRadius) * scale;
      // The nearest any point of the ring can be is the centre's depth less the major radius. Only
      // when that lies in front of the eye and the tube is under 3 pixels there does the ring
      // become a ribbon, with the ring count of its level.
      const float nearest = f.Depth(origin) - std::abs(node.torus.majorRadius) * unitScale;
      if (nearest > 0 && std::abs(node.torus.minorRadius) * unitScale * f.PixelScale(nearest) < kRibbonPixels) {
        meshInstance(kFirstRingRibbon + rings, world, {node.torus.majorRadius, std::abs(node.torus.minorRadius), 0, 0},
                     (std::abs(node.torus.majorRadius) + std::abs(node.torus.minorRadius)) * unitScale);
        break;
      }
      const int sides = Level(tube, kTorusSideThresholds);
      // A tube under 1 pixel of radius is widened to 1 pixel, e.g. 0.5 pixels doubles the minor
      // radius. The level of detail was chosen from the unwidened size.
      const float minor = tube > 0 && tube < kMinimumTubePixels ? node.torus.minorRadius * kMinimumTubePixels / tube
                                                                 : node.torus.minorRadius;
      meshInstance(kFirstTorus + rings * 3 + sides, world, {node.torus.majorRadius, minor, 0, 0},
                   (std::abs(node.torus.majorRadius) + std::abs(minor)) * unitScale);
      break;
    }
    case NodeKind::Polyline: {
      const auto& nodes = node.polyline.nodes;
      // Fewer than two nodes make no segment.
      if (nodes.size() < 2) break;
      const Vector4 c = node.polyline.lineColor;
      // A polyline is transparent through blending or through a line colour alpha below 1, unlike
      // a mesh, which needs both.
      const bool transparent = mat.blending || c.w < 1;
      auto& out = f.lines[transparent ? 1 : 0];
      // The width is in pixels, at least 1.
      const float width = std::max(1.0f, node.polyline.lineWidth);
      Vector3 a = TransformPoint(world, nodes[0]);
      for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Vector3 b = TransformPoint(world, nodes[i]);
        // Gives the six corners of two triangles per segment: x is the end (0 at a, 1 at b) and y
        // is the side; the line shader offsets each corner by half the width.
        const float corners[6][2] = {{0, -1}, {1, -1}, {1, 1}, {0, -1}, {1, 1}, {0, 1}};
        for (const auto& k : corners)
          out.insert(out.end(), {a.x, a.y, a.z, b.x, b.y, b.z, k[0], k[1], c.x, c.y, c.z, c.w, width});
        a = b;
      }
      ++f.items;
      break;
    }
    case NodeKind::Grid:
      // Only the shape pointer and the world matrix are kept here; the vertices come from a buffer
      // cached per sampling.
      f.grids[(mat.blending || node.grid.lineColor.w < 1) ? 1 : 0].push_back({&node.grid, world});
      ++f.items;
      break;
    case NodeKind::Text3D:
      if (!node.text.text.empty()) {
        // The length of the world y axis is the text's scene size; DrawLabels places and sizes the
        // label later.
        f.labels.push_back({&node, origin, Length(Column(world, 1)), particleGroup});
        ++f.items;
      }
      break;
    default:
      break;
  }
  // The template of a particle group (child 0) is never drawn.
  const bool particles = kind == NodeKind::ParticleGroup;
  // Children inherit this world matrix. The direct children of a particle group get it as their
  // group, which marks their labels as ticks.
  for (int i = particles ? 1 : 0; i < node.ChildCount(); ++i)
    Collect(f, node.Child(i), world, particles ? &node : nullptr);
}

}  // namespace

// GL names of one mesh; ribbon meshes have only a vertex array, and their vbo and ebo stay 0.
struct SceneRenderer::MeshBuffers {
  unsigned vao = 0, vbo = 0, ebo = 0;
  int count = 0;  // indices, or vertices of a ribbon (made in the shader)
};

// Where a rasterised label sits in the atlas texture, with its metrics at the raster size;
// DrawLabels scales these by the label's on-screen size over kRasterPixels.
struct SceneRenderer::AtlasEntry {
  int x = 0, y = 0, w = 0, h = 0;  // in atlas pixels, halo margin included
  float baseline = 0;              // from the top of the entry
  float pad = 0;                   // halo margin on every side
  float inkWidth = 0, inkHeight = 0;
};

namespace {
// The weighted sums of the transparent pass. Half floats would save memory
// traffic but overflow when many near layers add up their largest weights.
constexpr GLint kAccumFormat = GL_RGBA32F;
// The atlas is packed in rows, so a label wider than 2048 pixels including its margins is never
// drawn.
constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
constexpr int kRasterPixels = 28;     // glyph size in the atlas
constexpr float kHaloStroke = 7.0f;   // halo pen width in atlas pixels
// The empty margin around each label in the atlas leaves room for the halo, which the stroke
// extends 3.5 pixels past the glyph outline.
constexpr int kAtlasPad = 5;
}  // namespace

// Copies element by element through At(row, column), so the result does not depend on Matrix4's
// storage order.
QMatrix4x4 ToQMatrix(const Matrix4& m) {
  QMatrix4x4 q;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) q(r, c) = m.At(r, c);
  return q;
}

// A selected plane is recognised by an emission above 0.99 in all three channels.
bool IsSelectedPlaneGlow(const Material& material) {
  const Vector4 e = material.frontEmission;
  return e.x > 0.99f && e.y > 0.99f && e.z > 0.99f;
}

// The emission becomes 30 % of the diffuse colour on each face, with alpha 1, e.g. diffuse (0.2,
// 0.6, 1.0) gives emission (0.06, 0.18, 0.3).
Material SelectedPlaneMaterial(const Material& material) {
  Material tinted = material;
  const auto tint = [](Vector4 d) { return Vector4{0.3f * d.x, 0.3f * d.y, 0.3f * d.z, 1}; };
  tinted.frontEmission = tint(material.frontDiffuse);
  tinted.backEmission = tint(material.backDiffuse);
  return tinted;
}

// Luma with the weights 0.299, 0.587 and 0.114: e.g. a grey of 0.6 counts as light and gets the
// dark outline 0.1, while black gets white.
Vector4 SelectionOutline(const QColor& background) {
  const double light = 0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
  return light > 0.5 ? Vector4{0.1f, 0.1f, 0.1f, 1} : Vector4{1, 1, 1, 1};
}

// The focal length is floored at 1, so shorter focal lengths show the same extent as 1.
float PixelsPerUnit(const Camera& camera) { return std::max(1.0f, camera.focalLength) * kPixelsPerUnitAndFocal; }

// E.g. 800 × 600 pixels with focal length 1 and scene scale 1 give unit = 15, halfW ≈ 53.3 and
// halfH = 40. Orthogonal views span that in scene units, and perspective scales it by the near
// distance.
QMatrix4x4 ProjectionMatrix(const Camera& camera, int width, int height) {
  QMatrix4x4 p;
  // A non-positive scene scale is replaced by 1e-6, so that unit is never zero or negative.
  const float scale = camera.sceneScale > 0 ? camera.sceneScale : 1e-6f;
  const float unit = PixelsPerUnit(camera) * scale;
  const float halfW = float(std::max(width, 1)) / unit, halfH = float(std::max(height, 1)) / unit;
  const float distance = Length(camera.position - camera.TargetPosition());
  // The far plane lies the depth of view (at least 1) beyond the target's distance. The orthogonal
  // near plane lies as far behind the camera, so nothing close to the eye is cut.
  const float depth = std::max(camera.depthOfView, 1.0f);
  if (camera.style == CameraStyle::Orthogonal) {
    p.ortho(-halfW, halfW, -halfH, halfH, -depth - distance, depth + distance);
  } else {
    // The near plane is 0.5 % of the target distance, kept between 0.005 and 1: e.g. distance 20
    // gives 0.1 and distance 500 gives 1.
    const float nearPlane = std::clamp(distance * 0.005f, 0.005f, 1.0f);
    p.frustum(-halfW * nearPlane, halfW * nearPlane, -halfH * nearPlane, halfH * nearPlane, nearPlane,
              depth + distance);
  }
  return p;
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Needs a current OpenGL 3.3 core context. Builds each program twice, index 0 for direct drawing
// and index 1 with OIT defined, and caches their uniform locations. It then probes whether the
// order-independent pass can work and creates the meshes, the dynamic buffers and the empty atlas.
// If a shader fails, the program log goes to `error` and false is returned with initialized_ still
// false, so Render draws nothing.
bool SceneRenderer::Initialize(QString* error) {
  initializeOpenGLFunctions();
  auto build = [&](QOpenGLShaderProgram& program, const QByteArray& vertex, const QByteArray& fragment) {
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link()) {
      if (error) *error = program.log();
      return false;
    }
    return true;
  };
  for (int oit = 0; oit < 2; ++oit) {
    // The shared emit() text must come after the version line and the OIT define, so it is put in
    // front of every fragment source; the label and composite programs carry their own version
    // line.
    const QByteArray head = QByteArray("#version 330 core\n") + (oit ? "#define OIT\n" : "");
    const QByteArray withEmit = head + kEmit;
    if (!build(meshProgram_[oit], head + kMeshVertex, withEmit + kMeshFragment) ||
        !build(ribbonProgram_[oit], head + kRibbonVertex, withEmit + kRibbonFragment) ||
        !build(lineProgram_[oit], head + kLineVertex, withEmit + kLineFragment) ||
        !build(flatProgram_[oit], head + kFlatVertex, withEmit + kFlatFragment))
      return false;
    QOpenGLShaderProgram& m = meshProgram_[oit];
    meshUniforms_[oit] = {m.uniformLocation("uView"), m.uniformLocation("uProjection"), m.uniformLocation("uMode"),
                          m.uniformLocation("uOrthogonal")};
    QOpenGLShaderProgram& r = ribbonProgram_[oit];
    ribbonUniforms_[oit] = {r.uniformLocation("uView"),     r.uniformLocation("uProjection"),
                            r.uniformLocation("uViewport"), r.uniformLocation("uSegments"),
                            r.uniformLocation("uNear"),     r.uniformLocation("uMinimumPixels")};
    lineUniforms_[oit] = {lineProgram_[oit].uniformLocation("uViewProjection"),
                          lineProgram_[oit].uniformLocation("uView"), lineProgram_[oit].uniformLocation("uViewport")};
    flatUniforms_[oit] = {flatProgram_[oit].uniformLocation("uMVP"), flatProgram_[oit].uniformLocation("uModelView"),
                          flatProgram_[oit].uniformLocation("uColor")};
  }
  if (!build(labelProgram_, kLabelVertex, kLabelFragment) ||
      !build(compositeProgram_, kCompositeVertex, kCompositeFragment))
    return false;
  labelTextureUniform_ = labelProgram_.uniformLocation("uAtlas");
  compositeAccumUniform_ = compositeProgram_.uniformLocation("uAccum");

  // Blending into two targets with their own blend functions needs GL 4.0 or
  // the extension; float targets are part of 3.0.
  QOpenGLContext* context = QOpenGLContext::currentContext();
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  // Two colour targets with different blend functions need glBlendFunci, which comes from desktop
  // GL 4.0 or the extension; on OpenGL ES the pass is never used.
  oitAvailable_ = context && !context->isOpenGLES() &&
                  (major >= 4 || context->hasExtension("GL_ARB_draw_buffers_blend"));

  BuildMeshes();
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  // The line vertex array is set up once, and DrawLines only refills its buffer.
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  // A line vertex is 13 floats: A, B, end and side, colour and width, at float offsets 0, 3, 6, 8
  // and 12.
  const int lineStride = 13 * sizeof(float);
  const int lineSizes[] = {3, 3, 2, 4, 1};
  for (int i = 0, offset = 0; i < 5; offset += lineSizes[i], ++i) {
    glEnableVertexAttribArray(GLuint(i));
    glVertexAttribPointer(GLuint(i), lineSizes[i], GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(std::intptr_t(offset) * 4));
  }
  glGenVertexArrays(1, &labelVao_);
  glGenBuffers(1, &labelVbo_);
  glBindVertexArray(labelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, labelVbo_);
  // A label vertex is also 13 floats (position, atlas coordinates, colour and halo colour), so the
  // line stride fits it.
  const int labelSizes[] = {3, 2, 4, 4};
  for (int i = 0, offset = 0; i < 4; offset += labelSizes[i], ++i) {
    glEnableVertexAttribArray(GLuint(i));
    glVertexAttribPointer(GLuint(i), labelSizes[i], GL_FLOAT, GL_FALSE, lineStride,
                          reinterpret_cast<void*>(std::intptr_t(offset) * 4));
  }
  // The composite's full-screen triangle needs a bound vertex array but no attributes.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The atlas is allocated once at full size with undefined contents, and AtlasFor uploads the
  // entries piece by piece.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasWidth, kAtlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  ClearAtlas();
  initialized_ = true;
  return true;
}

void SceneRenderer::BuildMeshes() {
  meshes_.clear();
  meshes_.resize(kMeshCount);
  auto upload = [this](int id, const MeshData& data) {
    auto mesh = std::make_unique<MeshBuffers>();
    glGenVertexArrays(1, &mesh->vao);
    glGenBuffers(1, &mesh->vbo);
    glGenBuffers(1, &mesh->ebo);
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(unsigned)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // Instance attributes 3..11 take their buffer and offset at draw time.
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      // With divisor 1 these attributes advance once per instance instead of once per vertex.
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    mesh->count = int(data.indices.size());
    meshes_[std::size_t(id)] = std::move(mesh);
  };
  for (int i = 0; i < kSphereLevelCount; ++i) upload(kFirstSphere + i, SphereData(kSphereLevels[i][0], kSphereLevels[i][1]));
  for (int i = 0; i < kCylinderLevelCount; ++i) upload(kFirstCylinder + i, CylinderData(kCylinderLevels[i]));
  upload(kPlaneMesh, PlaneData());
  for (int r = 0; r < 4; ++r)
    for (int s = 0; s < 3; ++s) upload(kFirstTorus + r * 3 + s, TorusData(kTorusRings[r], kTorusSides[s]));
  // Ribbons have instance attributes only; the shader makes the vertices.
  for (int id = kCylinderRibbon; id < kMeshCount; ++id) {
    auto mesh = std::make_unique<MeshBuffers>();
    glGenVertexArrays(1, &mesh->vao);
    glBindVertexArray(mesh->vao);
    for (GLuint a = 3; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // A ribbon draws six vertices per segment, made from gl_VertexID: index / 6 is the segment and
    // index % 6 the corner. Corners 1, 2 and 4 are at the far end and 2, 4 and 5 on the positive
    // side, forming two triangles. The cylinder ribbon has one segment, and a ring ribbon has the
    // ring count of its level.
    mesh->count = 6 * std::max(1, RibbonSegments(id));
    meshes_[std::size_t(id)] = std::move(mesh);
  }
}

void SceneRenderer::Release() {
  // Must run with the same context current as Initialize; calling it again does nothing.
  if (!initialized_) return;
  for (auto& mesh : meshes_) {
    if (!mesh) continue;
    glDeleteVertexArrays(1, &mesh->vao);
    if (mesh->vbo) glDeleteBuffers(1, &mesh->vbo);
    if (mesh->ebo) glDeleteBuffers(1, &mesh->ebo);
  }
  meshes_.clear();
  // Cached grid arrays and their buffers are deleted with the rest.
  for (auto it = gridBuffers_.begin(); it != gridBuffers_.end(); ++it) glDeleteVertexArrays(1, &it->first);
  gridBuffers_.clear();
  if (!gridVbos_.empty()) glDeleteBuffers(GLsizei(gridVbos_.size()), gridVbos_.data());
  gridVbos_.clear();
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &labelVao_);
  glDeleteBuffers(1, &labelVbo_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &atlasTexture_);
  instanceVbo_ = lineVao_ = lineVbo_ = labelVao_ = labelVbo_ = emptyVao_ = atlasTexture_ = 0;
  atlas_.clear();
  ReleaseTargets();
  for (int i = 0; i < 2; ++i) {
    meshProgram_[i].removeAllShaders();
    ribbonProgram_[i].removeAllShaders();
    lineProgram_[i].removeAllShaders();
    flatProgram_[i].removeAllShaders();
  }
  labelProgram_.removeAllShaders();
  compositeProgram_.removeAllShaders();
  initialized_ = false;
}

void SceneRenderer::ReleaseTargets() {
  const unsigned fbos[] = {mainFbo_, msFbo_, oitFbo_};
  for (unsigned f : fbos)
    if (f) glDeleteFramebuffers(1, &f);
  const unsigned rbs[] = {mainColor_, mainDepth_, msColor_, msDepth_};
  for (unsigned r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  if (oitAccum_) glDeleteTextures(1, &oitAccum_);
  // Zeroed sizes make the next EnsureTargets build new targets.
  mainFbo_ = mainColor_ = mainDepth_ = msFbo_ = msColor_ = msDepth_ = oitFbo_ = oitAccum_ = 0;
  targetWidth_ = targetHeight_ = 0;
}

// The main picture and its depth are made only for the order-independent pass, and the four-sample
// buffer only when multisampling. The accumulation texture shares the main depth and uses the main
// colour as its second target, where the cover is multiplied in.
void SceneRenderer::EnsureTargets(int width, int height, bool multisampling, bool orderIndependent) {
  // The picture and accumulation targets are made when first needed and kept.
  const bool wanted = orderIndependent && oitAvailable_;
  // The targets are kept for the same size and sampling unless the order-independent ones are
  // wanted but missing; targets made earlier stay even when they are not wanted this frame.
  if (width == targetWidth_ && height == targetHeight_ && multisampling == targetMultisampled_ &&
      (mainFbo_ != 0 || !wanted))
    return;
  ReleaseTargets();
  targetWidth_ = width;
  targetHeight_ = height;
  targetMultisampled_ = multisampling;
  auto renderbuffer = [this](unsigned& name, int samples, GLenum format, int w, int h) {
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    }
  };
  if (wanted) {
    renderbuffer(mainColor_, 0, GL_RGBA8, width, height);
    renderbuffer(mainDepth_, 0, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &mainFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, mainFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mainColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mainDepth_);
  }
  if (multisampling) {
    renderbuffer(msColor_, 4, GL_RGBA8, width, height);
    renderbuffer(msDepth_, 4, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    // An incomplete four-sample buffer is deleted, and Render then draws without multisampling.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &msFbo_);
      glDeleteRenderbuffers(1, &msColor_);
      glDeleteRenderbuffers(1, &msDepth_);
      msFbo_ = msColor_ = msDepth_ = 0;
    }
  }
  if (wanted) {
    auto texture = [this](unsigned& name, GLint internal, GLenum format, int w, int h) {
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      // Float storage keeps the weighted sums from clamping at 1, since a single layer can add up
      // to 1000 times its alpha.
      glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    texture(oitAccum_, kAccumFormat, GL_RGBA, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &oitFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, oitFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, oitAccum_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER, mainColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mainDepth_);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, buffers);
    // When the pair of targets is not complete, the pass is switched off until the next
    // Initialize, and transparent surfaces are sorted instead.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      oitAvailable_ = false;
      glDeleteFramebuffers(1, &oitFbo_);
      glDeleteTextures(1, &oitAccum_);
      oitFbo_ = oitAccum_ = 0;
    }
  }
}

void SceneRenderer::Render(const Scene& scene, int width, int height, unsigned target, const QColor& background,
                           bool multisampling) {
  // The statistics are reset first, so a frame that is skipped reports zeros.
  stats_ = {};
  if (!initialized_ || width <= 0 || height <= 0) return;
  Frame f;
  f.width = width;
  f.height = height;
  f.view = ToQMatrix(scene.camera.ViewMatrix());
  f.projection = ProjectionMatrix(scene.camera, width, height);
  f.viewProjection = f.projection * f.view;
  f.orthogonal = scene.camera.style == CameraStyle::Orthogonal;
  // For a perspective matrix, projection(2,3) / (projection(2,2) − 1) equals the near distance,
  // and 0.1 % more keeps clipped ribbon ends just inside it. Orthogonal views do not use the
  // value, since their ribbons get 0.
  f.nearPlane = f.projection(2, 3) / (f.projection(2, 2) - 1) * 1.001f;
  // E.g. a camera 20 from its target gives 0.05, so a surface at depth 20 weighs its alpha times 1
  // and one at depth 10 times 16.
  f.depthScale = 1.0f / std::max(0.01f, Length(scene.camera.position - scene.camera.TargetPosition()));
  f.outline = SelectionOutline(background);
  Collect(f, scene.root, Matrix4::Identity(), nullptr);
  stats_.items = f.items;

  // The order-independent pass costs full-screen work, so it is requested only when it is allowed
  // and when the bounds of two transparent surfaces meet.
  const bool needed = oitAllowed_ && f.SurfacesMayCross();
  EnsureTargets(width, height, multisampling, needed);
  // Multisampling happens only if the four-sample buffer could be made, and the order-independent
  // pass only if its targets are complete.
  const bool ms = multisampling && msFbo_;
  const bool oit = needed && oitAvailable_ && oitFbo_;
  // Warns once per renderer when the pass was needed but cannot run.
  if (needed && !oit && !fallbackNoted_) {
    fallbackNoted_ = true;
    qWarning("Geomira: Diese OpenGL-Version kann durchsichtige Objekte nicht reihenfolgeunabh\xC3\xA4ngig mischen; "
             "sie werden nach ihrer Entfernung sortiert gezeichnet.");
  }
  stats_.orderIndependent = oit;

  // Without the order-independent pass everything goes straight into the
  // target (through the four-sample buffer when multisampling).
  glBindFramebuffer(GL_FRAMEBUFFER, ms ? msFbo_ : (oit ? mainFbo_ : target));
  glViewport(0, 0, width, height);
  glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
  // Depth 1 is the far plane, so with LEQUAL everything passes against a cleared pixel.
  glClearDepthf(1);
  // Depth writes and all colour channels must be on, or the clear would not reach them.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The picture's alpha stays 1 (a material may be opaque with an alpha below
  // 1); the transparent pass relies on it.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // The opaque order is instances, lines, then grids, with depth writes on.
  DrawInstances(f, false, false);
  DrawLines(f, false, false);
  DrawGrids(f, false, false);

  // The picture stays opaque: blending mixes colours but leaves alpha at 1, or
  // the window would show the view as partly transparent.
  if (!oit) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Transparent things test depth against the opaque picture but write none, so a transparent
    // surface never hides anything behind it.
    glDepthMask(GL_FALSE);
    // Grids and lines come first, then the instances farthest first; lines are not sorted in among
    // the instances.
    DrawGrids(f, true, false);
    DrawLines(f, true, false);
    DrawInstances(f, true, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Labels go last, on top of the blended picture.
    DrawLabels(f, background);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (ms) {
      // The blit resolves the four samples into one colour per pixel of the target.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return;
  }

  if (ms) {
    // The transparent pass works on one sample per pixel: resolve the colour,
    // and give it the opaque depth by drawing the opaque things once more,
    // depth only (resolving a four-sample depth buffer costs far more on a
    // software renderer).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mainFbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, mainFbo_);
    // Clearing only the depth keeps the resolved colour, and the colour mask is off while the
    // opaque shapes are drawn a second time.
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawInstances(f, false, false);
    DrawLines(f, false, false);
    DrawGrids(f, false, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  }
  // Without transparent content the accumulation is neither cleared nor composited, which saves
  // two full-screen passes.
  if (f.anyTransparent()) {
    // glBlendFunci is looked up once per process by name, as the core entry point or the ARB one.
    static BlendFunciProc blendFunci = nullptr;
    if (!blendFunci) {
      QOpenGLContext* context = QOpenGLContext::currentContext();
      blendFunci = reinterpret_cast<BlendFunciProc>(context->getProcAddress("glBlendFunci"));
      if (!blendFunci) blendFunci = reinterpret_cast<BlendFunciProc>(context->getProcAddress("glBlendFunciARB"));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, oitFbo_);
    // The mask applies to clearing too: the sums' alpha must start at 0.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const float zero[4] = {0, 0, 0, 0};
    // Only colour buffer 0, the accumulation, is cleared. Buffer 1 is the opaque picture, whose
    // alpha of 1 becomes the revealed share.
    glClearBufferfv(GL_COLOR, 0, zero);
    glEnable(GL_BLEND);
    // Target 0 adds the weighted colours and weights, while target 1 multiplies colour and alpha
    // by (1 − a) for each layer; e.g. two layers of alpha 0.5 leave 0.25 revealed.
    blendFunci(0, GL_ONE, GL_ONE);
    blendFunci(1, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawGrids(f, true, true);
    DrawLines(f, true, true);
    DrawInstances(f, true, true);

    // Mean colour times the cover (1 - revealed alpha), added; alpha back to 1.
    glBindFramebuffer(GL_FRAMEBUFFER, mainFbo_);
    // The source factor 1 − destination alpha is the total cover, e.g. 0.75 for the two layers
    // above. The destination colour, already darkened to 0.25 of itself, is added unchanged, and
    // alpha becomes 1·1 + 0 = 1.
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
    // The triangle must reach every pixel regardless of the opaque depth, so depth testing is off
    // for it.
    glDisable(GL_DEPTH_TEST);
    compositeProgram_.bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, oitAccum_);
    compositeProgram_.setUniformValue(compositeAccumUniform_, 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
  }

  // Labels draw into the composited picture before it is copied to the target.
  glBindFramebuffer(GL_FRAMEBUFFER, mainFbo_);
  DrawLabels(f, background);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, mainFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // The main picture is single-sample, so this blit is a plain copy.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
}

// Uploads one pass of instance data into the shared instance buffer and draws it in runs of
// consecutive instances from one bucket, one instanced draw per run. Opaque and order-independent
// passes draw bucket by bucket. Sorted transparency draws instance by instance in depth order,
// merging neighbours from the same bucket, so interleaved meshes cost more draw calls.
void SceneRenderer::DrawInstances(Frame& f, bool transparent, bool oit) {
  auto& buckets = f.buckets[transparent ? 1 : 0];
  // The instance data of this pass, in drawing order: by bucket, or for sorted
  // transparency instance by instance, farthest first.
  std::vector<float> data;
  struct Run {
    int bucket, first, count;
  };
  std::vector<Run> runs;
  if (transparent && !oit) {
    // The sort is stable, so instances at equal depth keep the order in which they were collected.
    std::stable_sort(f.sorted.begin(), f.sorted.end(),
                     [](const Frame::Sorted& a, const Frame::Sorted& b) { return a.depth > b.depth; });
    data.reserve(f.sorted.size() * kInstanceFloats);
    for (const Frame::Sorted& s : f.sorted) {
      const float* src = buckets[std::size_t(s.bucket)].data() + s.offset;
      const int index = int(data.size() / kInstanceFloats);
      data.insert(data.end(), src, src + kInstanceFloats);
      // E.g. a depth order of sphere, sphere, plane, sphere gives three runs: two spheres, one
      // plane and one sphere.
      if (!runs.empty() && runs.back().bucket == s.bucket) {
        ++runs.back().count;
      } else {
        runs.push_back({s.bucket, index, 1});
      }
    }
  } else {
    for (int b = 0; b < kBucketCount; ++b) {
      const auto& bucket = buckets[std::size_t(b)];
      if (bucket.empty()) continue;
      // In bucket order, one call draws every instance of a bucket.
      runs.push_back({b, int(data.size() / kInstanceFloats), int(bucket.size() / kInstanceFloats)});
      data.insert(data.end(), bucket.begin(), bucket.end());
    }
  }
  if (runs.empty()) return;
  const int p = oit ? 1 : 0;
  // The program of the run before: 0 none, 1 meshes, 2 ribbons.
  int bound = 0;
  auto use = [&](bool ribbon) {
    // Binds the program and sets the view uniforms only when switching between meshes and ribbons;
    // the per-run uniforms are set below.
    if (bound == (ribbon ? 2 : 1)) return;
    bound = ribbon ? 2 : 1;
    QOpenGLShaderProgram& program = ribbon ? ribbonProgram_[p] : meshProgram_[p];
    program.bind();
    if (ribbon) {
      const RibbonUniforms& u = ribbonUniforms_[p];
      program.setUniformValue(u.view, f.view);
      program.setUniformValue(u.projection, f.projection);
      program.setUniformValue(u.viewport, QVector2D(float(f.width), float(f.height)));
      // Orthogonal views need no near clipping, and the ribbon shader skips it for 0.
      program.setUniformValue(u.nearPlane, f.orthogonal ? 0.0f : f.nearPlane);
      program.setUniformValue(u.minimumPixels, kMinimumTubePixels);
    } else {
      program.setUniformValue(meshUniforms_[p].view, f.view);
      program.setUniformValue(meshUniforms_[p].projection, f.projection);
      program.setUniformValue(meshUniforms_[p].orthogonal, f.orthogonal);
    }
    // uDepthScale is set by name on each bind; it exists only in the OIT programs, and its
    // location is not cached.
    if (oit) program.setUniformValue("uDepthScale", f.depthScale);
  };
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The buffer is refilled with this pass's data on every call, and all runs point into it by byte
  // offset.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  int culling = -1;
  for (const Run& run : runs) {
    const int mesh = run.bucket / 2;
    // Odd buckets are the back-culled ones.
    const int cull = run.bucket % 2;
    if (cull != culling) {
      if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      } else {
        glDisable(GL_CULL_FACE);
      }
      culling = cull;
    }
    MeshBuffers& m = *meshes_[std::size_t(mesh)];
    glBindVertexArray(m.vao);
    // The run's byte offset is its first instance times 36 floats of 4 bytes, e.g. run.first = 3
    // gives 432.
    const std::intptr_t base = std::intptr_t(run.first) * kInstanceFloats * 4;
    const GLsizei stride = kInstanceFloats * 4;
    // Nine vec4 attributes lie 16 bytes apart: the matrix columns at 3–6, the shape at 7 and the
    // colours at 8–11.
    for (GLuint a = 0; a < 9; ++a)
      glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 16));
    // The attribute pointers belong to the bound vertex array, not to the program, so they are set
    // before the program is bound.
    use(IsRibbon(mesh));
    if (IsRibbon(mesh)) {
      // The segment count and the mesh mode are set per run, since runs drawn with the same
      // program differ in them.
      ribbonProgram_[p].setUniformValue(ribbonUniforms_[p].segments, RibbonSegments(mesh));
      glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, run.count);
    } else {
      meshProgram_[p].setUniformValue(meshUniforms_[p].mode, MeshMode(mesh));
      glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, run.count);
    }
    ++stats_.drawCalls;
    // For ribbons m.count counts vertices, so this counts their triangles too: 6 / 3 = 2 per
    // segment.
    stats_.triangles += m.count / 3 * run.count;
  }
  glBindVertexArray(0);
  // Culling is left off, which is the state the other passes expect.
  glDisable(GL_CULL_FACE);
}

// Draws every line of one pass, opaque or transparent, in one call with culling off.
void SceneRenderer::DrawLines(Frame& f, bool transparent, bool oit) {
  const auto& data = f.lines[transparent ? 1 : 0];
  if (data.empty()) return;
  const int p = oit ? 1 : 0;
  glDisable(GL_CULL_FACE);
  lineProgram_[p].bind();
  lineProgram_[p].setUniformValue(lineUniforms_[p].viewProjection, f.viewProjection);
  lineProgram_[p].setUniformValue(lineUniforms_[p].view, f.view);
  lineProgram_[p].setUniformValue(lineUniforms_[p].viewport, QVector2D(float(f.width), float(f.height)));
  if (oit) lineProgram_[p].setUniformValue("uDepthScale", f.depthScale);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  // Each vertex is 13 floats, six vertices per segment.
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(data.size() / 13));
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

// Returns a vertex array for the grid's lines, cached under a key built from each axis's minimum,
// maximum and step. Grids with equal sampling therefore share one buffer whatever their colour or
// placement. `count` receives the number of vertices, two per line.
unsigned SceneRenderer::GridBuffer(const GridShape& g, int& count) {
  const GridSampling* s[3] = {&g.x, &g.y, &g.z};
  QString key = "g";
  for (const GridSampling* a : s) key += QString("/%1,%2,%3").arg(double(a->min)).arg(double(a->max)).arg(double(a->step));
  auto it = gridBuffers_.find(key);
  if (it != gridBuffers_.end()) {
    count = it->second;
    return it->first;
  }
  // Beyond 32 cached samplings the whole cache is deleted before the new one is added, which
  // bounds its GPU memory.
  if (gridBuffers_.size() > 32) {
    for (auto i = gridBuffers_.begin(); i != gridBuffers_.end(); ++i) glDeleteVertexArrays(1, &i->first);
    gridBuffers_.clear();
    glDeleteBuffers(GLsizei(gridVbos_.size()), gridVbos_.data());
    gridVbos_.clear();
  }
  std::vector<float> lines;
  for (const GridLine& l : GridLines(g, 20000))
    lines.insert(lines.end(), {l.from.x, l.from.y, l.from.z, l.to.x, l.to.y, l.to.z});
  unsigned vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(float)), lines.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  gridVbos_.push_back(vbo);
  count = int(lines.size() / 3);
  gridBuffers_.insert(key, {vao, count});
  return vao;
}

// Issues one draw per grid, each with its own model-view and colour, and in the order-independent
// pass its depth scale.
void SceneRenderer::DrawGrids(Frame& f, bool transparent, bool oit) {
  const int p = oit ? 1 : 0;
  for (const Frame::Grid& grid : f.grids[transparent ? 1 : 0]) {
    int count = 0;
    const unsigned vao = GridBuffer(*grid.shape, count);
    // A sampling without lines draws nothing.
    if (count == 0) continue;
    const QMatrix4x4 modelView = f.view * ToQMatrix(grid.world);
    glDisable(GL_CULL_FACE);
    flatProgram_[p].bind();
    flatProgram_[p].setUniformValue(flatUniforms_[p].mvp, f.projection * modelView);
    flatProgram_[p].setUniformValue(flatUniforms_[p].modelView, modelView);
    const Vector4 c = grid.shape->lineColor;
    flatProgram_[p].setUniformValue(flatUniforms_[p].color, QVector4D(c.x, c.y, c.z, c.w));
    if (oit) flatProgram_[p].setUniformValue("uDepthScale", f.depthScale);
    glBindVertexArray(vao);
    glDrawArrays(GL_LINES, 0, count);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
}

// ---- labels ----

void SceneRenderer::ClearAtlas() {
  // Forgets every entry and restarts packing at the top left. The texture keeps its old pixels
  // until later uploads overwrite them.
  atlas_.clear();
  atlasX_ = atlasY_ = atlasRowHeight_ = 0;
}

// Returns the label's atlas entry, rasterising and uploading it the first time a pair of font and
// text is asked for. It returns null when the text is wider than the atlas or the atlas is full.
// Entries are packed left to right in rows with a 1-pixel gap, and each new row starts below the
// tallest entry of the last.
const SceneRenderer::AtlasEntry* SceneRenderer::AtlasFor(const std::string& text, const std::string& fontName) {
  const QString key = QString::fromStdString(fontName) + '\x1f' + QString::fromStdString(text);
  auto it = atlas_.find(key);
  if (it != atlas_.end()) return it->get();
  QFont font(QString::fromStdString(fontName));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kRasterPixels);
  const QFontMetricsF metrics(font);
  const QString label = QString::fromStdString(text);
  const float inkWidth = float(std::max(1.0, metrics.horizontalAdvance(label)));
  // E.g. an advance of 40.3 pixels and a line height of 33 give a 51 × 43 entry once the 5-pixel
  // margins are added.
  const int w = int(std::ceil(inkWidth)) + 2 * kAtlasPad, h = int(std::ceil(metrics.height())) + 2 * kAtlasPad;
  if (w > kAtlasWidth) return nullptr;
  if (atlasX_ + w > kAtlasWidth) {
    atlasX_ = 0;
    atlasY_ += atlasRowHeight_ + 1;
    atlasRowHeight_ = 0;
  }
  if (atlasY_ + h > kAtlasHeight) return nullptr;  // full: the label waits for the next clearing
  QPainterPath path;
  // The baseline sits at the margin plus the ascent, so the glyphs' tops start at the margin.
  path.addText(kAtlasPad, kAtlasPad + metrics.ascent(), font, label);
  QImage fill(w, h, QImage::Format_ARGB32_Premultiplied), halo(w, h, QImage::Format_ARGB32_Premultiplied);
  fill.fill(Qt::transparent);
  halo.fill(Qt::transparent);
  {
    QPainter painter(&fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
  }
  {
    QPainter painter(&halo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The halo is the outline stroked with round caps and joins, plus the filled glyphs, so it
    // surrounds them by half the stroke width.
    painter.strokePath(path, QPen(Qt::white, kHaloStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
  }
  std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const auto* f = reinterpret_cast<const QRgb*>(fill.constScanLine(y));
    const auto* g = reinterpret_cast<const QRgb*>(halo.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
      // Only the coverage (alpha) of each image is kept: the glyphs' in red and the halo's in
      // green; blue is unused and alpha is 255.
      p[0] = static_cast<unsigned char>(qAlpha(f[x]));
      p[1] = static_cast<unsigned char>(qAlpha(g[x]));
      p[2] = 0;
      p[3] = 255;
    }
  }
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Each row is w × 4 bytes, always a multiple of 4, which matches an unpack alignment of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, atlasX_, atlasY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto entry = std::make_shared<AtlasEntry>();
  entry->x = atlasX_;
  entry->y = atlasY_;
  entry->w = w;
  entry->h = h;
  entry->pad = kAtlasPad;
  entry->baseline = float(kAtlasPad + metrics.ascent());
  entry->inkWidth = inkWidth;
  entry->inkHeight = float(metrics.height());
  atlasX_ += w + 1;
  atlasRowHeight_ = std::max(atlasRowHeight_, h);
  // The entry is cached by font and text, and the returned pointer stays valid until ClearAtlas or
  // Release empties the map.
  return atlas_.insert(key, entry)->get();
}

// Projects each label's origin and sizes it from its scene size at its depth, within the minimum
// and maximum pixel sizes. LayoutLabels then places the boxes, and every placed label is drawn as
// one textured quad, all labels in a single draw.
void SceneRenderer::DrawLabels(Frame& f, const QColor& background) {
  (void)background;
  if (f.labels.empty()) return;
  // Clearing happens before any lookup of this frame, once the rows pass 90 % of the height (row
  // 921), so the entries returned below stay where they are until the frame is drawn.
  if (atlasY_ > kAtlasHeight * 9 / 10) ClearAtlas();
  const float W = float(f.width), H = float(f.height);
  std::vector<LabelRequest> requests(f.labels.size());
  std::vector<const AtlasEntry*> entries(f.labels.size());
  std::vector<float> ndcZ(f.labels.size()), scales(f.labels.size());
  QHash<const SceneNode*, int> groups;
  for (std::size_t i = 0; i < f.labels.size(); ++i) {
    const Frame::Label& label = f.labels[i];
    LabelRequest& r = requests[i];
    const Vector3 p = label.world;
    const QVector4D clip = f.viewProjection * QVector4D(p.x, p.y, p.z, 1);
    // A point at or behind the eye gets z = 2, outside −1…1, which makes it invalid.
    const float z = clip.w() > 1e-6f ? clip.z() / clip.w() : 2;
    entries[i] = AtlasFor(label.node->text.text, label.node->text.font);
    r.valid = clip.w() > 1e-6f && z >= -1 && z <= 1 && entries[i];
    // Labels of one particle group share a group number; numbers count from 0 in order of first
    // appearance.
    if (label.group) r.group = groups.insert(label.group, groups.value(label.group, int(groups.size()))).value();
    if (!r.valid) continue;
    // Converts NDC to pixels with y pointing down, e.g. NDC (0, 0.5) in an 800 × 600 view lands at
    // (400, 150).
    r.anchor = QPointF((clip.x() / clip.w() + 1) * 0.5f * W, (1 - clip.y() / clip.w()) * 0.5f * H);
    // The size the label has in the scene, but never below a size readable on
    // a projector.
    const float em = std::clamp(label.scale * f.PixelScale(f.Depth(p)),
                                label.group ? kMinimumTickPixels : kMinimumLabelPixels, kMaximumLabelPixels);
    // s turns atlas pixels into screen pixels, e.g. an em of 14 gives 0.5, halving the raster
    // size.
    const float s = em / kRasterPixels;
    r.ink = QSizeF(entries[i]->inkWidth * s, entries[i]->inkHeight * s);
    // The baseline is measured from the top of the ink box, that is without the atlas margin.
    r.baseline = (entries[i]->baseline - entries[i]->pad) * s;
    ndcZ[i] = z;
    scales[i] = s;
  }
  // Boxes are indexed like the labels, one optional box per request; an empty box means the label
  // is not drawn this frame.
  const std::vector<std::optional<QRectF>> boxes = LayoutLabels(requests, QSizeF(W, H));

  std::vector<float> vertices;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i]) continue;
    const Frame::Label& label = f.labels[i];
    const AtlasEntry* e = entries[i];
    const QRectF ink = *boxes[i];
    const float s = scales[i];
    // Each drawn label is reported in the stats with its screen box.
    stats_.labels.push_back({label.node->text.text, ink, label.group != nullptr});
    const Vector4 colour = LabelColour(label.node->material);
    const float luminance = 0.299f * colour.x + 0.587f * colour.y + 0.114f * colour.z;
    // The halo is the opposite of the label: light around a dark label, dark
    // around a light one, so every label stands out on any background.
    const float h = luminance < 0.5f ? 1.0f : 0.0f;
    // E.g. a label with luminance 0.3 gets a white halo. The halo's alpha is 10 % above the
    // label's, capped at 1.
    const Vector4 halo{h, h, h, std::min(1.0f, colour.w * 1.1f)};
    // The quad is the ink box grown by the scaled margin on each side, so the halo lying in the
    // margin is drawn too.
    const QRectF quad(ink.topLeft() - QPointF(e->pad * s, e->pad * s), QSizeF(e->w * s, e->h * s));
    const float u0 = float(e->x) / kAtlasWidth, u1 = float(e->x + e->w) / kAtlasWidth;
    const float v0 = float(e->y) / kAtlasHeight, v1 = float(e->y + e->h) / kAtlasHeight;
    // The label is moved slightly toward the eye in NDC so it passes the LEQUAL test against the
    // surface of its own object, but never beyond −1, the near plane.
    const float z = std::max(-1.0f, ndcZ[i] - 2e-5f);
    auto vertex = [&](double px, double py, float u, float v) {
      vertices.insert(vertices.end(), {float(px / W * 2 - 1), float(1 - py / H * 2), z, u, v, colour.x, colour.y,
                                       colour.z, colour.w, halo.x, halo.y, halo.z, halo.w});
    };
    vertex(quad.left(), quad.top(), u0, v0);
    vertex(quad.right(), quad.top(), u1, v0);
    vertex(quad.right(), quad.bottom(), u1, v1);
    vertex(quad.left(), quad.top(), u0, v0);
    vertex(quad.right(), quad.bottom(), u1, v1);
    vertex(quad.left(), quad.bottom(), u0, v1);
  }
  if (vertices.empty()) return;

  glEnable(GL_BLEND);
  // Labels blend over the picture and leave its alpha unchanged. They are depth-tested, so objects
  // in front hide them, but they write no depth.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  labelProgram_.bind();
  labelProgram_.setUniformValue(labelTextureUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(labelVao_);
  glBindBuffer(GL_ARRAY_BUFFER, labelVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 13));
  ++stats_.drawCalls;
  glBindVertexArray(0);
}

}  // namespace geomira::ui
