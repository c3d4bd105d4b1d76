/*
 * Draws a scene as flat vector shapes without a depth buffer, for SVG and PDF files. The Painter
 * collects the world planes first, then turns every visible node into polygons, strokes or shaded
 * discs in pixel coordinates, each with one eye-space depth. Before that, polygons and segments
 * are cut along the planes and at the near plane, so pieces on either side of a plane sort apart.
 * Paint draws the shapes farthest first and the text labels last, placed by LayoutLabels and
 * outlined with a halo. WriteVectorPicture paints into memory as PDF or SVG, chosen by the file
 * name's extension, and writes the file only when painting and writing both succeed.
 */
#include "ui/vector_export.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QVector4D>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ui/label_layout.h"
#include "ui/renderer.h"

namespace geomira::ui {

namespace {

// A plane node in world space: its centre comes from the translation column and its unit normal
// from the local z axis.
struct WorldPlane {
  const SceneNode* node;
  Vector3 point, normal;
};

// depth is the eye-space distance, positive in front of the camera, and is the only sort key.
// Polygon and Stroke use points, Disc uses centre and radius, and width applies to strokes alone.
struct Shape {
  enum Kind { Polygon, Stroke, Disc } kind;
  double depth;
  QPolygonF points;
  QColor colour;
  double width = 1;
  QPointF centre;
  double radius = 0;
};

Shape MakeShape(Shape::Kind kind, double depth, QPolygonF points, QColor colour) {
  Shape s{kind, depth, std::move(points), colour, 1, QPointF(), 0};
  return s;
}

// A 3D text waiting for layout: its world anchor, its size per unit taken from the length of the
// world y axis, and the particle group it belongs to, or null.
struct Label {
  const SceneNode* node;
  Vector3 world;
  float scale;
  const SceneNode* group;
};

// Columns 0 to 2 of a world matrix are the scaled local axes, and column 3 is the origin.
Vector3 Column(const Matrix4& m, int c) { return {m.At(0, c), m.At(1, c), m.At(2, c)}; }

// Emission is added to diffuse per channel and clamped, so a diffuse of 0.8 with an emission of
// 0.5 gives 1.0. Alpha comes from the diffuse alone.
QColor ToColour(Vector4 diffuse, Vector4 emission = {0, 0, 0, 0}) {
  auto channel = [](float d, float e) { return std::clamp(d + e, 0.0f, 1.0f); };
  return QColor::fromRgbF(channel(diffuse.x, emission.x), channel(diffuse.y, emission.y),
                          channel(diffuse.z, emission.z), std::clamp(diffuse.w, 0.0f, 1.0f));
}

class Painter {
 public:
  Painter(const Scene& scene, QSize size, const QColor& background)
      : size_(size), outline_(SelectionOutline(background)) {
    view_ = ToQMatrix(scene.camera.ViewMatrix());
    projection_ = ProjectionMatrix(scene.camera, size.width(), size.height());
    orthogonal_ = scene.camera.style == CameraStyle::Orthogonal;
    const float distance = Length(scene.camera.position - scene.camera.TargetPosition());
    // With perspective, the near distance is 0.5 % of the camera-to-target distance, held within
    // 0.005 to 1: a distance of 40 gives 0.2 and 500 gives 1. The orthogonal value puts every
    // point in front, so nothing is clipped.
    near_ = orthogonal_ ? -1e30f : std::clamp(distance * 0.005f, 0.005f, 1.0f);
    // The planes must be known before Collect runs, because it cuts every polygon and stroke along
    // them.
    CollectPlanes(scene.root, Matrix4::Identity());
    Collect(scene.root, Matrix4::Identity(), nullptr);
  }

  void Paint(QPainter& painter, const QColor& background) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), background);
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(size_)));
    // Painter's order: farthest first.
    std::stable_sort(shapes_.begin(), shapes_.end(), [](const Shape& a, const Shape& b) { return a.depth > b.depth; });
    const QPolygonF frame(QRectF(QPointF(0, 0), QSizeF(size_)));
    for (const Shape& s : shapes_) {
      switch (s.kind) {
        case Shape::Polygon: {
          // Each polygon is cut to the picture's frame, and a remainder of fewer than three points
          // is dropped.
          const QPolygonF clipped = s.points.intersected(frame);
          if (clipped.size() < 3) break;
          painter.setPen(Qt::NoPen);
          painter.setBrush(s.colour);
          painter.drawPolygon(clipped);
          break;
        }
        case Shape::Stroke: {
          QPen pen(s.colour, s.width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
          painter.setPen(pen);
          painter.setBrush(Qt::NoBrush);
          painter.drawPolyline(s.points);
          break;
        }
        case Shape::Disc: {
          // Shaded like a lit ball: light from the upper left.
          QRadialGradient shade(s.centre, s.radius, s.centre + QPointF(-0.35, -0.35) * s.radius);
          const QColor c = s.colour;
          // The centre is halfway to white, the 0.6 stop is the colour itself and the rim is 45 %
          // of it: a red channel of 0.8 goes 0.9, 0.8, 0.36.
          shade.setColorAt(0, QColor::fromRgbF(std::min(1.0f, c.redF() * 0.5f + 0.5f),
                                               std::min(1.0f, c.greenF() * 0.5f + 0.5f),
                                               std::min(1.0f, c.blueF() * 0.5f + 0.5f), c.alphaF()));
          shade.setColorAt(0.6, c);
          shade.setColorAt(1, QColor::fromRgbF(c.redF() * 0.45f, c.greenF() * 0.45f, c.blueF() * 0.45f, c.alphaF()));
          painter.setPen(Qt::NoPen);
          painter.setBrush(shade);
          painter.drawEllipse(s.centre, s.radius, s.radius);
          break;
        }
      }
    }
    // Labels come after all shapes, so no shape covers them.
    PaintLabels(painter);
  }

 private:
  // In eye space the camera looks down negative z, which is why depths are taken as -z throughout.
  QVector3D Eye(Vector3 world) const { return (view_ * QVector4D(world.x, world.y, world.z, 1)).toVector3D(); }
  QPointF Pixel(const QVector3D& eye) const {
    const QVector4D clip = projection_ * QVector4D(eye, 1);
    // A clip w near zero is replaced by 1e-9 to avoid dividing by zero.
    const double w = std::abs(clip.w()) > 1e-9 ? clip.w() : 1e-9;
    // Normalised coordinates become pixels with y flipped: x = -1 maps to 0, x = 1 to the width,
    // and y = 1 to the top row.
    return {(clip.x() / w + 1) * 0.5 * size_.width(), (1 - clip.y() / w) * 0.5 * size_.height()};
  }
  double PixelScale(double depth) const {
    // Pixels per world unit: with projection_(1,1) = 2 and a height of 600, perspective gives 600
    // at depth 1 and 60 at depth 10. Orthogonal views keep the base at every depth.
    const double base = projection_(1, 1) * size_.height() * 0.5;
    return orthogonal_ ? base : base / std::max(depth, 1e-4);
  }

  void CollectPlanes(const SceneNode& node, const Matrix4& parent) {
    if (!node.visible) return;
    const Matrix4 world = parent * node.LocalMatrix();
    if (node.Kind() == NodeKind::Plane) planes_.push_back({&node, Column(world, 3), Normalized(Column(world, 2))});
    // A particle group's first child is skipped here, as in Collect.
    for (int i = node.Kind() == NodeKind::ParticleGroup ? 1 : 0; i < node.ChildCount(); ++i)
      CollectPlanes(node.Child(i), world);
  }

  // Cuts a convex polygon (world) along every plane but its own.
  std::vector<std::vector<Vector3>> SplitPolygon(std::vector<Vector3> polygon, const SceneNode* self) const {
    std::vector<std::vector<Vector3>> pieces{std::move(polygon)};
    // Each plane sees every piece the earlier planes left. A piece lying on one side, within 1e-4,
    // is kept whole. Otherwise vertices with d >= 0 go to the front piece and those with d <= 0 to
    // the back piece, so a vertex on the plane joins both.
    for (const WorldPlane& plane : planes_) {
      if (plane.node == self) continue;
      std::vector<std::vector<Vector3>> next;
      for (auto& piece : pieces) {
        std::vector<float> d;
        bool below = false, above = false;
        for (const Vector3& v : piece) {
          d.push_back(Dot(v - plane.point, plane.normal));
          below = below || d.back() < -1e-4f;
          above = above || d.back() > 1e-4f;
        }
        if (!(below && above)) {
          next.push_back(std::move(piece));
          continue;
        }
        std::vector<Vector3> front, back;
        for (std::size_t i = 0; i < piece.size(); ++i) {
          const std::size_t j = (i + 1) % piece.size();
          if (d[i] >= 0) front.push_back(piece[i]);
          if (d[i] <= 0) back.push_back(piece[i]);
          if ((d[i] > 0 && d[j] < 0) || (d[i] < 0 && d[j] > 0)) {
            // The crossing lies at t = d[i] / (d[i] - d[j]): distances of 2 and -1 put the cut two
            // thirds of the way along the edge.
            const Vector3 cut = piece[i] + (piece[j] - piece[i]) * (d[i] / (d[i] - d[j]));
            front.push_back(cut);
            back.push_back(cut);
          }
        }
        // Pieces with fewer than three corners are degenerate and are dropped.
        if (front.size() >= 3) next.push_back(std::move(front));
        if (back.size() >= 3) next.push_back(std::move(back));
      }
      pieces = std::move(next);
    }
    return pieces;
  }

  // Cuts a segment (world) where it passes through a plane.
  std::vector<std::pair<Vector3, Vector3>> SplitSegment(Vector3 a, Vector3 b) const {
    std::vector<float> cuts{0, 1};
    for (const WorldPlane& plane : planes_) {
      const float da = Dot(a - plane.point, plane.normal), db = Dot(b - plane.point, plane.normal);
      // Only strict crossings count, with both ends more than 1e-4 away on opposite sides, so a
      // segment lying in a plane or ending on one stays whole.
      if ((da > 1e-4f && db < -1e-4f) || (da < -1e-4f && db > 1e-4f)) cuts.push_back(da / (da - db));
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<Vector3, Vector3>> pieces;
    // The sorted parameters bound consecutive pieces: cuts at 0.25 and 0.6 give three pieces, and
    // no cuts give the segment itself.
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
      pieces.push_back({a + (b - a) * cuts[i], a + (b - a) * cuts[i + 1]});
    return pieces;
  }

  // Keeps the part in front of the near plane (eye space).
  std::vector<QVector3D> ClipNear(const std::vector<QVector3D>& polygon) const {
    std::vector<QVector3D> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const QVector3D& p = polygon[i];
      const QVector3D& q = polygon[(i + 1) % polygon.size()];
      // dp is the distance in front of the near plane. Each vertex in front is kept, and an edge
      // crossing the plane adds its crossing point, so a convex input stays convex.
      const float dp = -p.z() - near_, dq = -q.z() - near_;
      if (dp >= 0) out.push_back(p);
      if ((dp >= 0) != (dq >= 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    return out;
  }

  void AddPolygon(const std::vector<Vector3>& world, const QColor& colour, const SceneNode* self) {
    for (const auto& piece : SplitPolygon(world, self)) {
      std::vector<QVector3D> eye;
      // Each piece is clipped on its own and becomes its own shape, with its mean vertex depth as
      // its sort key.
      for (const Vector3& v : piece) eye.push_back(Eye(v));
      eye = ClipNear(eye);
      if (eye.size() < 3) continue;
      QPolygonF points;
      double depth = 0;
      for (const QVector3D& e : eye) {
        points << Pixel(e);
        depth += -e.z();
      }
      shapes_.push_back(MakeShape(Shape::Polygon, depth / double(eye.size()), points, colour));
    }
  }

  void AddStroke(Vector3 a, Vector3 b, const QColor& colour, double width) {
    for (const auto& [p, q] : SplitSegment(a, b)) {
      QVector3D ep = Eye(p), eq = Eye(q);
      const float dp = -ep.z() - near_, dq = -eq.z() - near_;
      // A segment wholly behind the near plane is dropped. An end behind it is moved along the
      // segment onto the plane, and the depth is the mean of the clipped ends.
      if (dp < 0 && dq < 0) continue;
      if (dp < 0) ep = ep + (eq - ep) * (dp / (dp - dq));
      if (dq < 0) eq = eq + (ep - eq) * (dq / (dq - dp));
      Shape s = MakeShape(Shape::Stroke, (-ep.z() - eq.z()) / 2, QPolygonF{Pixel(ep), Pixel(eq)}, colour);
      s.width = width;
      shapes_.push_back(s);
    }
  }

  void Collect(const SceneNode& node, const Matrix4& parent, const SceneNode* particleGroup) {
    if (!node.visible) return;
    const Matrix4 world = parent * node.LocalMatrix();
    const Material& m = node.material;
    // The front material's colour serves every kind except polylines, grids and labels, which take
    // their own.
    const QColor colour = ToColour(m.frontDiffuse, m.frontEmission);
    const Vector3 origin = Column(world, 3);
    // The length of the world x axis converts local radii to world units, and the origin's depth
    // sets their size in pixels.
    const double unitScale = Length(Column(world, 0));
    auto at = [&](Vector3 local) { return TransformPoint(world, local); };
    const double depth = -Eye(origin).z();
    switch (node.Kind()) {
      case NodeKind::Plane: {
        const float w = node.plane.width / 2, h = node.plane.height / 2;
        const std::array<Vector3, 4> corners{at({-w, -h, 0}), at({w, -h, 0}), at({w, h, 0}), at({-w, h, 0})};
        if (!IsSelectedPlaneGlow(m)) {
          AddPolygon({corners.begin(), corners.end()}, colour, &node);
          break;
        }
        // A selected plane is filled with the tinted material and framed by four strokes of width
        // 3 in the selection outline colour. These strokes are cut like any other.
        const Material tinted = SelectedPlaneMaterial(m);
        AddPolygon({corners.begin(), corners.end()}, ToColour(tinted.frontDiffuse, tinted.frontEmission), &node);
        const QColor edge = QColor::fromRgbF(outline_.x, outline_.y, outline_.z, outline_.w);
        for (int i = 0; i < 4; ++i) AddStroke(corners[i], corners[(i + 1) % 4], edge, 3);
        break;
      }
      case NodeKind::Cylinder: {
        // A cylinder becomes one stroke along its axis, as wide in pixels as the diameter of its
        // larger radius, and at least 1.5.
        const double radius = std::max(std::abs(node.cylinder.topRadius), std::abs(node.cylinder.bottomRadius));
        const double width = std::max(1.5, 2 * radius * unitScale * PixelScale(depth));
        AddStroke(at({0, -node.cylinder.height / 2, 0}), at({0, node.cylinder.height / 2, 0}), colour, width);
        break;
      }
      case NodeKind::Cone: {
        // A cone is a flat triangle from its apex to the two ends of its base diameter, laid
        // perpendicular to the projected axis. It is dropped when its origin lies behind the near
        // plane, and a cone seen end-on falls back to a horizontal base.
        if (depth < near_) break;
        const QPointF apex = Pixel(Eye(at({0, node.cone.height / 2, 0})));
        const QPointF base = Pixel(Eye(at({0, -node.cone.height / 2, 0})));
        const double r = node.cone.bottomRadius * unitScale * PixelScale(depth);
        QPointF axis = apex - base;
        const double length = std::hypot(axis.x(), axis.y());
        const QPointF n = length > 1e-6 ? QPointF(-axis.y(), axis.x()) / length : QPointF(1, 0);
        shapes_.push_back(MakeShape(Shape::Polygon, depth, QPolygonF{apex, base + n * r, base - n * r}, colour));
        break;
      }
      case NodeKind::Torus: {
        // The ring as short arcs, each in its own place of the drawing order.
        const int samples = 72, perArc = 6;
        const double width = std::max(1.5, 2 * std::abs(node.torus.minorRadius) * unitScale * PixelScale(depth));
        const float r = node.torus.majorRadius;
        // 72 samples make 12 arcs of 6 segments each, with neighbouring arcs sharing an end point.
        // An arc with any point behind the near plane is dropped whole, and its depth is the mean
        // over its 7 points.
        for (int arc = 0; arc < samples / perArc; ++arc) {
          QPolygonF points;
          double d = 0;
          bool visible = true;
          for (int k = 0; k <= perArc; ++k) {
            const double u = 2 * std::numbers::pi * (arc * perArc + k) / samples;
            const QVector3D e = Eye(at({r * float(std::cos(u)), r * float(std::sin(u)), 0}));
            visible = visible && -e.z() > near_;
            points << Pixel(e);
            d += -e.z();
          }
          if (!visible) continue;
          Shape s = MakeShape(Shape::Stroke, d / (perArc + 1), points, colour);
          s.width = width;
          shapes_.push_back(s);
        }
        break;
      }
      case NodeKind::Sphere: {
        if (depth < near_) break;
        Shape s = MakeShape(Shape::Disc, depth, QPolygonF(), colour);
        s.centre = Pixel(Eye(origin));
        // The disc is at least 2.5 pixels in radius, so a distant sphere still shows.
        s.radius = std::max(2.5, std::abs(node.sphere.radius) * unitScale * PixelScale(depth));
        shapes_.push_back(s);
        break;
      }
      case NodeKind::Polyline: {
        const auto& nodes = node.polyline.nodes;
        const Vector4 c = node.polyline.lineColor;
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
          AddStroke(at(nodes[i]), at(nodes[i + 1]), ToColour(c), std::max(1.0f, node.polyline.lineWidth));
        break;
      }
      case NodeKind::Grid: {
        for (const GridLine& l : GridLines(node.grid, 2000))
          AddStroke(at(l.from), at(l.to), ToColour(node.grid.lineColor), 1);
        break;
      }
      case NodeKind::Text3D:
        // Empty texts get no label.
        if (!node.text.text.empty()) labels_.push_back({&node, origin, Length(Column(world, 1)), particleGroup});
        break;
      default:
        break;
    }
    const bool particles = node.Kind() == NodeKind::ParticleGroup;
    // Only the direct children of a particle group carry it as their group; deeper nodes pass
    // null.
    for (int i = particles ? 1 : 0; i < node.ChildCount(); ++i)
      Collect(node.Child(i), world, particles ? &node : nullptr);
  }

  void PaintLabels(QPainter& painter) {
    std::vector<LabelRequest> requests(labels_.size());
    std::vector<QFont> fonts(labels_.size());
    QHash<const SceneNode*, int> groups;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      const Label& l = labels_[i];
      LabelRequest& r = requests[i];
      const QVector3D eye = Eye(l.world);
      // Groups are numbered in order of first appearance, so labels in groups A, B, A get 0, 1, 0.
      if (l.group) r.group = groups.insert(l.group, groups.value(l.group, int(groups.size()))).value();
      // A label behind the near plane still keeps its slot, so requests, fonts and boxes share
      // indexes with labels_.
      r.valid = -eye.z() > near_;
      if (!r.valid) continue;
      r.anchor = Pixel(eye);
      // The size in pixels is held between a minimum and one maximum; grouped labels use the tick
      // minimum.
      const double em = std::clamp(l.scale * PixelScale(-eye.z()), double(l.group ? kMinimumTickPixels : kMinimumLabelPixels),
                                   double(kMaximumLabelPixels));
      QFont font(QString::fromStdString(l.node->text.font));
      font.setStyleHint(QFont::SansSerif);
      font.setPixelSize(std::max(1, int(std::lround(em))));
      const QFontMetricsF metrics(font);
      r.ink = QSizeF(metrics.horizontalAdvance(QString::fromStdString(l.node->text.text)), metrics.height());
      r.baseline = metrics.ascent();
      fonts[i] = font;
    }
    const auto boxes = LayoutLabels(requests, QSizeF(size_));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      // A label that LayoutLabels gave no box is not drawn.
      if (!boxes[i]) continue;
      const Material& m = labels_[i].node->material;
      // Unlike ToColour, each channel is the larger of diffuse and emission, not their sum.
      const QColor colour = QColor::fromRgbF(std::min(1.0f, std::max(m.frontDiffuse.x, m.frontEmission.x)),
                                             std::min(1.0f, std::max(m.frontDiffuse.y, m.frontEmission.y)),
                                             std::min(1.0f, std::max(m.frontDiffuse.z, m.frontEmission.z)),
                                             std::clamp(m.frontDiffuse.w, 0.0f, 1.0f));
      // Luminance uses 0.299, 0.587 and 0.114 weights. Text darker than 0.5 gets a white halo and
      // lighter text a black one, with the halo's alpha at 1.1 times the text's, at most 1.
      const double luminance = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
      QColor halo = luminance < 0.5 ? Qt::white : Qt::black;
      halo.setAlphaF(std::min(1.0f, float(colour.alphaF()) * 1.1f));
      const QString text = QString::fromStdString(labels_[i].node->text.text);
      const QPointF baseline = boxes[i]->topLeft() + QPointF(0, requests[i].baseline);
      QPainterPath outline;
      outline.addText(baseline, fonts[i], text);
      // The halo is the text's outline stroked at 22 % of the pixel size, at least 2, and the text
      // is then drawn over it.
      painter.setPen(QPen(halo, std::max(2.0, fonts[i].pixelSize() * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(outline);
      painter.setFont(fonts[i]);
      painter.setPen(colour);
      painter.drawText(baseline, text);
    }
  }

  QSize size_;
  Vector4 outline_;
  QMatrix4x4 view_, projection_;
  bool orthogonal_ = false;
  float near_ = 0;
  std::vector<WorldPlane> planes_;
  std::vector<Shape> shapes_;
  std::vector<Label> labels_;
};

}  // namespace

// The extension test is case-insensitive, as in WriteVectorPicture.
bool IsVectorPictureName(const QString& fileName) {
  return fileName.endsWith(".svg", Qt::CaseInsensitive) || fileName.endsWith(".pdf", Qt::CaseInsensitive);
}

void PaintSceneVectors(QPainter& painter, const Scene& scene, QSize size, const QColor& background) {
  // A new Painter is built per call, so the collected shapes always reflect the scene as it is
  // now.
  Painter(scene, size, background).Paint(painter, background);
}

bool WriteVectorPicture(const Scene& scene, QSize size, const QColor& background, const QString& fileName,
                        QString* error) {
  const QString failed = QString::fromUtf8("Die Datei %1 kann nicht geschrieben werden.").arg(fileName);
  // An empty size fails with the same message as a write failure.
  if (size.isEmpty()) {
    if (error) *error = failed;
    return false;
  }
  // Painting into memory first leaves an existing file untouched when painting fails, and
  // QSaveFile replaces the file only on commit.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  if (fileName.endsWith(".pdf", Qt::CaseInsensitive)) {
    QPdfWriter pdf(&buffer);
    // At 72 dots per inch one unit is one point, and the page is exactly the picture's size in
    // points with no margins, so pixel coordinates land unchanged on the page. The SVG's view box
    // does the same.
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle("Geomira");
    pdf.setCreator("Geomira");
    QPainter painter;
    if (painter.begin(&pdf)) {
      PaintSceneVectors(painter, scene, size, background);
      painted = painter.end();
    }
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(72);
    svg.setTitle("Geomira");
    QPainter painter;
    if (painter.begin(&svg)) {
      PaintSceneVectors(painter, scene, size, background);
      painted = painter.end();
    }
  }
  buffer.close();
  QSaveFile file(fileName);
  // A failed paint, a failed open, a short write or a failed commit each give false and the
  // message.
  if (!painted || !file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.data().size() ||
      !file.commit()) {
    if (error) *error = failed;
    return false;
  }
  return true;
}

}  // namespace geomira::ui
