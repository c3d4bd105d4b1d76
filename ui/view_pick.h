#pragma once
// From a mouse position in the 3D view to the ray the core's picking follows.
#include <QPointF>

#include "scene/camera.h"
#include "scene/picking.h"

namespace geomira::ui {

// The ray through the pixel at `pos` (device pixels, from the top left) of a
// view of width × height device pixels, in absolute scene coordinates.
Ray PixelRay(const Camera& camera, int width, int height, QPointF pos);

// `pixels` pixels around `pos` in world units, growing with the distance
// along the ray as the projection makes them.
PickTolerance PixelTolerance(const Camera& camera, int width, int height, QPointF pos, float pixels);

}  // namespace geomira::ui
