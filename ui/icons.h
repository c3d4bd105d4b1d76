#pragma once
// The tool-bar images, 32 × 32, drawn by our own code.
#include <QIcon>
#include <QPixmap>

namespace geomira::ui {

enum class ToolIcon {
  Point, Segment, Line, Plane, Circle, Sphere, Normal, Intersect, LineFromPoints,
  SegmentFromPoints, PlaneFromPoints, PlaneFromPointAndLine, Distance, Angle, Locus,
  HideLeftPanel, HideRightPanel, Camera
};

QIcon MakeToolIcon(ToolIcon kind);
QPixmap MakeToolPixmap(ToolIcon kind, int size = 32);

}  // namespace geomira::ui
