/*
 * Draws the helpers of a worked solution as scene nodes in a group of their own, and turns them
 * into creation inputs for the construction. The constructor inserts the group right after the
 * objects node, and Show stores the helper list and rebuilds. Follow is called from the group's
 * progress handler; it rebuilds when the objects' x scale differs from the last one built and
 * turns every label to the camera. Build computes in math coordinates with the double-precision V
 * type and converts a point to scene order only when it becomes a node. Drawing and
 * HelperCreations both skip a helper whose coordinates or radius are not all finite.
 */
#include "ui/solution_helpers.h"

#include <cmath>
#include <memory>

#include "io/settings.h"
#include "model/realise.h"
#include "ui/fixed_scene.h"

namespace geomira::ui {

namespace {

// Orange: apart from the dice colours of the objects and from the axes.
const Vector4 kHelperColour{1.0f, 0.55f, 0.05f, 1.0f};

struct V {
  double x, y, z;
};
V Of(const double a[3]) { return {a[0], a[1], a[2]}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator*(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(V a) { return std::sqrt(Dot(a, a)); }
bool Finite(V a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
// Math order in, scene order out.
Vector3 Scene(V m) { return MathToScene(Vector3{float(m.x), float(m.y), float(m.z)}); }

// Two unit vectors perpendicular to n and to each other.
bool Frame(V n, V& u, V& v) {
  // A length that is zero, NaN or infinite gives false, because !(len > 0) is also true for NaN.
  const double len = Norm(n);
  if (!(len > 0) || !std::isfinite(len)) return false;
  n = n * (1 / len);
  // The x axis serves as reference unless n lies almost along it (|n.x| ≥ 0.9), so the cross
  // product never comes near zero. For example, n = (1,0,0) takes (0,1,0), which gives u = (0,0,1)
  // and v = (0,-1,0).
  const V other = std::abs(n.x) < 0.9 ? V{1, 0, 0} : V{0, 1, 0};
  u = Cross(n, other);
  u = u * (1 / Norm(u));
  v = Cross(n, u);
  return true;
}

std::string Number(double v) {
  // Rounding noise near zero would come out in exponent form.
  if (std::abs(v) < 1e-12) v = 0;
  return GeneralText(v, 15);
}

}  // namespace

SolutionHelpers::SolutionHelpers(SceneNode& coordinateSystem, const SceneNode& objects, const Camera& camera)
    : parent_(coordinateSystem), objects_(objects), camera_(camera) {
  // When IndexOf gives a negative index, after is not positive and the group is appended as the
  // last child.
  const int after = parent_.IndexOf(&objects_) + 1;
  group_ = &parent_.InsertChild(after > 0 ? after : parent_.ChildCount(),
                                std::make_unique<SceneNode>(NodeKind::Group, "Loesungsweg"));
  // The result of Follow is not used here; the handler only keeps the group up to date.
  group_->onProgress = [this](SceneNode&, const ProgressEvent&) { Follow(); };
}

SolutionHelpers::~SolutionHelpers() {
  // The group is detached from the parent and the returned ownership is released; if nothing comes
  // back, nothing is freed.
  if (auto owned = parent_.TakeChild(group_)) owned.reset();
}

void SolutionHelpers::Show(const std::vector<solution::Helper>& helpers) {
  helpers_ = helpers;
  Build();
}

bool SolutionHelpers::Follow() {
  bool changed = false;
  // builtScale_ starts at 0 and the constructor does not build, so the first Follow with a nonzero
  // scale builds.
  if (objects_.GetScale().x != builtScale_) {
    Build();
    changed = true;
  }
  // Labels are turned on every call, not only on a rebuild, because the camera can move without
  // any change of scale.
  for (int i = 0; i < group_->ChildCount(); ++i) {
    SceneNode& node = group_->Child(i);
    if (node.Kind() == NodeKind::Text3D) FaceCamera(node, camera_);
  }
  return changed;
}

void SolutionHelpers::Build() {
  group_->DeleteChildren();
  const Vector3 scale = objects_.GetScale();
  // The group takes the objects' scale, so math coordinates line up with the objects; point sizes
  // and label sizes divide by k to keep the same size on screen.
  group_->SetScale(scale);
  builtScale_ = scale.x;
  // A zero, negative or non-finite scale falls back to 1, so the divisions by k below stay finite.
  const double k = scale.x > 0 && std::isfinite(scale.x) ? scale.x : 1;
  auto polyline = [&](const std::vector<V>& points, float width) {
    SceneNode& line = group_->AddNewChild(NodeKind::Polyline, "Hilfslinie");
    for (const V& p : points) line.polyline.nodes.push_back(Scene(p));
    line.polyline.lineWidth = width;
    line.polyline.lineColor = kHelperColour;
    line.polyline.nodeAspect = NodeAspect::Invisible;
  };
  auto label = [&](const std::string& text, V at) {
    if (text.empty()) return;
    SceneNode& node = group_->AddNewChild(NodeKind::Text3D, "Hilfsbeschriftung");
    node.text.text = text;
    node.text.extrusion = kLabelExtrusion;
    // The offset and the scale are divided by k, which the group's own scale of k cancels.
    node.SetPosition(Scene(at) + kLabelOffset * float(1 / k));
    node.SetScale(float(kLabelScale / k));
    node.material.frontDiffuse = node.material.backDiffuse = kHelperColour;
    node.material.blending = true;
    FaceCamera(node, camera_);
  };
  for (const solution::Helper& h : helpers_) {
    const V a = Of(h.a), b = Of(h.b), c = Of(h.c);
    if (!Finite(a) || !Finite(b) || !Finite(c) || !std::isfinite(h.r)) continue;
    switch (h.kind) {
      case solution::Helper::Kind::Point: {
        SceneNode& point = group_->AddNewChild(NodeKind::Sphere, "Hilfspunkt");
        point.SetPosition(Scene(a));
        // The sphere is drawn 1.2 times the usual point radius, and its node scale of 1/k undoes
        // the group's scale.
        point.sphere.radius = kPointRadius * 1.2f;
        point.SetScale(float(1 / k));
        point.material.frontDiffuse = point.material.backDiffuse = kHelperColour;
        label(h.label, a);
        break;
      }
      case solution::Helper::Kind::Segment:
        polyline({a, b}, 3);
        label(h.label, (a + b) * 0.5);
        break;
      case solution::Helper::Kind::Line: {
        const double len = Norm(b);
        // A zero or NaN direction draws nothing.
        if (!(len > 0)) break;
        // Across the whole view: it shows five scene units each way.
        const V d = b * (12 / (k * len));
        polyline({a - d, a + d}, 2);
        label(h.label, a + d * 0.4);
        break;
      }
      case solution::Helper::Kind::Arc: {
        const double lb = Norm(b), lc = Norm(c);
        if (!(lb > 0) || !(lc > 0) || !(h.r > 0)) break;
        const V u = b * (1 / lb);
        // w is the part of c perpendicular to u, and atan2 of its length and c's component along u
        // gives the angle between b and c, from 0 to π.
        V w = c - u * Dot(c, u);
        const double lw = Norm(w);
        const double angle = std::atan2(lw, Dot(c, u));
        // When c lies along b, w stays the zero vector and is not normalised.
        if (lw > 0) w = w * (1 / lw);
        std::vector<V> points;
        // 24 steps give 25 points, with both ends of the arc included.
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
          const double t = angle * i / steps;
          points.push_back(a + u * (h.r * std::cos(t)) + w * (h.r * std::sin(t)));
        }
        polyline(points, 2);
        const double half = angle / 2;
        // The label sits on the bisector at 1.25 times the radius.
        label(h.label, a + u * (h.r * 1.25 * std::cos(half)) + w * (h.r * 1.25 * std::sin(half)));
        break;
      }
      case solution::Helper::Kind::Circle: {
        V u, v;
        // b is the circle's normal; Frame spans the circle's plane and fails for a zero direction.
        if (!(h.r > 0) || !Frame(b, u, v)) break;
        std::vector<V> points;
        // 72 steps; the point at t = 2π equals the first one, which closes the loop.
        const int steps = 72;
        for (int i = 0; i <= steps; ++i) {
          const double t = 2 * M_PI * i / steps;
          points.push_back(a + u * (h.r * std::cos(t)) + v * (h.r * std::sin(t)));
        }
        polyline(points, 2);
        label(h.label, a + u * h.r);
        break;
      }
    }
  }
}

// The fields are three numbers for a point, six for a segment, six for a line (point, then
// direction) and seven for a circle (centre, normal, radius).
std::vector<HelperCreation> HelperCreations(const std::vector<solution::Helper>& helpers) {
  std::vector<HelperCreation> out;
  auto triple = [](const double p[3], std::vector<std::string>& fields) {
    for (int i = 0; i < 3; ++i) fields.push_back(Number(p[i]));
  };
  for (const solution::Helper& h : helpers) {
    const V a = Of(h.a), b = Of(h.b), c = Of(h.c);
    // The same finiteness filter as Build, so the creations match what is drawn, except for arcs.
    if (!Finite(a) || !Finite(b) || !Finite(c) || !std::isfinite(h.r)) continue;
    HelperCreation made;
    made.name = h.label;
    switch (h.kind) {
      case solution::Helper::Kind::Point:
        made.kind = ObjectKind::Point;
        triple(h.a, made.fields);
        break;
      case solution::Helper::Kind::Segment:
        made.kind = ObjectKind::Segment;
        triple(h.a, made.fields);
        triple(h.b, made.fields);
        break;
      case solution::Helper::Kind::Line:
        made.kind = ObjectKind::Line;
        triple(h.a, made.fields);
        triple(h.b, made.fields);
        break;
      case solution::Helper::Kind::Circle:
        made.kind = ObjectKind::Circle;
        triple(h.a, made.fields);
        triple(h.b, made.fields);
        made.fields.push_back(Number(h.r));
        break;
      case solution::Helper::Kind::Arc:
        // No kind of object holds an arc; it stays a drawing of the pane.
        continue;
    }
    out.push_back(std::move(made));
  }
  return out;
}

}  // namespace geomira::ui
