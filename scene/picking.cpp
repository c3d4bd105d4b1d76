#include "scene/picking.h"

#include <algorithm>
#include <cmath>

#include "scene/matrix.h"

namespace geomira {
namespace {

// Computed in double: a click far away along a nearly parallel line would
// otherwise lose the few pixels that decide it.
struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 ToD(Vector3 v) { return {v.x, v.y, v.z}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Len(D3 a) { return std::sqrt(Dot(a, a)); }

struct UnitRay {
  D3 o, d;  // d unit length
};

constexpr float kMiss = -1;
constexpr int kRingSamples = 96;

// The ray parameter t >= 0 and the segment parameter u in [0, 1] of the
// closest points of the ray and the segment a-b; returns their distance.
double RaySegment(const UnitRay& ray, D3 a, D3 b, double& t) {
  D3 e = b - a;
  D3 w = ray.o - a;
  double ee = Dot(e, e), de = Dot(ray.d, e), dw = Dot(ray.d, w), ew = Dot(e, w);
  double u = 0;
  if (ee <= 0) {
    t = std::max(0.0, -dw);
  } else {
    double denom = ee - de * de;  // d is unit length
    t = denom > 1e-12 * ee ? (de * ew - ee * dw) / denom : 0;
    if (t < 0) t = 0;
    u = std::clamp((t * de + ew) / ee, 0.0, 1.0);
    // With u clamped, the best t for that end of the segment.
    t = std::max(0.0, Dot(a + e * u - ray.o, ray.d));
  }
  D3 p = ray.o + ray.d * t;
  D3 q = a + e * u;
  return Len(p - q);
}

// A thin thing met within its radius plus the slack counts from the front
// of that band.
float ThinHit(double distance, double t, double radius, PickTolerance tolerance) {
  double band = radius + tolerance.At(static_cast<float>(t));
  // Written so that not-a-number (a marker at an infinite intercept) misses.
  if (!(distance <= band) || !(t >= 0)) return kMiss;
  return static_cast<float>(std::max(0.0, t - band));
}

// The length of the node's unit x, y and z in world units (the largest:
// a scaled-up shape is hit where it is drawn at its largest).
double WorldScale(const Matrix4& m) {
  double s = 0;
  for (Vector3 axis : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}})
    s = std::max(s, Len(ToD(TransformVector(m, axis))));
  return s;
}

float SphereDistance(const Matrix4& m, const SceneNode& node, const UnitRay& ray, PickTolerance tolerance) {
  D3 c = ToD(TransformPoint(m, {0, 0, 0}));
  double r = node.sphere.radius * WorldScale(m);
  D3 w = c - ray.o;
  double tc = Dot(w, ray.d);
  double dist2 = Dot(w, w) - tc * tc;
  if (dist2 <= r * r) {
    double half = std::sqrt(std::max(0.0, r * r - dist2));
    if (!(tc + half >= 0)) return kMiss;  // behind the viewer
    return static_cast<float>(std::max(0.0, tc - half));
  }
  if (tc < 0) return kMiss;
  return ThinHit(std::sqrt(std::max(0.0, dist2)), tc, r, tolerance);
}

float CylinderDistance(const Matrix4& m, const SceneNode& node, const UnitRay& ray, PickTolerance tolerance) {
  const float h = node.cylinder.height / 2;
  D3 a = ToD(TransformPoint(m, {0, -h, 0}));
  D3 b = ToD(TransformPoint(m, {0, h, 0}));
  double r = std::max(node.cylinder.topRadius, node.cylinder.bottomRadius) * WorldScale(m);
  double t = 0;
  double d = RaySegment(ray, a, b, t);
  return ThinHit(d, t, r, tolerance);
}

float PlaneDistance(const Matrix4& m, const SceneNode& node, const UnitRay& ray) {
  D3 c = ToD(TransformPoint(m, {0, 0, 0}));
  D3 ex = ToD(TransformVector(m, {node.plane.width / 2, 0, 0}));
  D3 ey = ToD(TransformVector(m, {0, node.plane.height / 2, 0}));
  D3 n = Cross(ex, ey);
  double dn = Dot(ray.d, n);
  if (std::fabs(dn) <= 1e-12 * Len(n)) return kMiss;  // edge on
  double t = Dot(c - ray.o, n) / dn;
  if (!(t >= 0)) return kMiss;
  D3 p = ray.o + ray.d * t - c;
  double a = Dot(p, ex) / Dot(ex, ex), b = Dot(p, ey) / Dot(ey, ey);
  if (!(std::fabs(a) <= 1) || !(std::fabs(b) <= 1)) return kMiss;
  return static_cast<float>(t);
}

float TorusDistance(const Matrix4& m, const SceneNode& node, const UnitRay& ray, PickTolerance tolerance) {
  D3 c = ToD(TransformPoint(m, {0, 0, 0}));
  const float big = node.torus.majorRadius;
  D3 ex = ToD(TransformVector(m, {big, 0, 0}));
  D3 ey = ToD(TransformVector(m, {0, big, 0}));
  double tube = node.torus.minorRadius * WorldScale(m);
  float best = kMiss;
  D3 previous = c + ex;
  for (int i = 1; i <= kRingSamples; ++i) {
    double angle = 2 * M_PI * i / kRingSamples;
    D3 next = c + ex * std::cos(angle) + ey * std::sin(angle);
    double t = 0;
    double d = RaySegment(ray, previous, next, t);
    float hit = ThinHit(d, t, tube, tolerance);
    if (hit >= 0 && (best < 0 || hit < best)) best = hit;
    previous = next;
  }
  return best;
}

float PolylineDistance(const Matrix4& m, const SceneNode& node, const UnitRay& ray, PickTolerance tolerance) {
  const std::vector<Vector3>& nodes = node.polyline.nodes;
  float best = kMiss;
  // One node is a single point; n nodes make n - 1 pieces.
  const std::size_t pieces = nodes.size() > 1 ? nodes.size() - 1 : nodes.size();
  for (std::size_t i = 0; i < pieces; ++i) {
    D3 a = ToD(TransformPoint(m, nodes[i]));
    D3 b = ToD(TransformPoint(m, nodes[std::min(i + 1, nodes.size() - 1)]));
    double t = 0;
    double d = RaySegment(ray, a, b, t);
    float hit = ThinHit(d, t, 0, tolerance);
    if (hit >= 0 && (best < 0 || hit < best)) best = hit;
  }
  return best;
}

bool MakeUnit(const Ray& ray, UnitRay& unit) {
  D3 d = ToD(ray.direction);
  double length = Len(d);
  if (!(length > 0) || !std::isfinite(length)) return false;
  unit.o = ToD(ray.origin);
  unit.d = d * (1 / length);
  return std::isfinite(unit.o.x) && std::isfinite(unit.o.y) && std::isfinite(unit.o.z);
}

float DistanceTo(const SceneNode& node, const UnitRay& ray, PickTolerance tolerance) {
  const Matrix4 m = node.AbsoluteMatrix();
  switch (node.Kind()) {
    case NodeKind::Sphere: return SphereDistance(m, node, ray, tolerance);
    case NodeKind::Cylinder: return CylinderDistance(m, node, ray, tolerance);
    case NodeKind::Plane: return PlaneDistance(m, node, ray);
    case NodeKind::Torus: return TorusDistance(m, node, ray, tolerance);
    case NodeKind::Polyline: return PolylineDistance(m, node, ray, tolerance);
    default: return kMiss;
  }
}

void Walk(const SceneNode& node, const UnitRay& ray, PickTolerance tolerance, std::vector<PickHit>& hits) {
  if (!node.visible) return;
  float d = DistanceTo(node, ray, tolerance);
  if (d >= 0 && std::isfinite(d)) hits.push_back({&node, d});
  const int first = node.Kind() == NodeKind::ParticleGroup ? 1 : 0;  // never the template
  for (int i = first; i < node.ChildCount(); ++i) Walk(node.Child(i), ray, tolerance, hits);
}

}  // namespace

float PickDistance(const SceneNode& node, const Ray& ray, PickTolerance tolerance) {
  UnitRay unit;
  if (!MakeUnit(ray, unit)) return kMiss;
  return DistanceTo(node, unit, tolerance);
}

std::vector<PickHit> PickNodes(const SceneNode& root, const Ray& ray, PickTolerance tolerance) {
  std::vector<PickHit> hits;
  UnitRay unit;
  if (!MakeUnit(ray, unit)) return hits;
  Walk(root, unit, tolerance, hits);
  std::stable_sort(hits.begin(), hits.end(), [](const PickHit& a, const PickHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace geomira
