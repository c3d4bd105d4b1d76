#pragma once
// The view as vector shapes, for worksheets: SVG through QSvgGenerator and PDF
// through QPdfWriter. Planes become polygons clipped to the view, lines,
// segments, axes and grid lines strokes, circles paths, spheres and points
// shaded discs, labels text. Surfaces and lines are cut where they pass through
// a plane and drawn farthest first, so what is hidden lies under what hides it.
#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>

#include "scene/scene.h"

namespace geomira::ui {

// True for a file name ending in ".svg" or ".pdf" (any case).
bool IsVectorPictureName(const QString& fileName);

// Paints the scene as the camera sees it onto a painter whose picture is
// `size` pixels (the view's size).
void PaintSceneVectors(QPainter& painter, const Scene& scene, QSize size, const QColor& background);

// Writes the picture to `fileName` (SVG or PDF by its ending). The file is
// written beside its place and renamed into it, so a failure leaves no partial
// file. False with a German message in `error` on failure.
bool WriteVectorPicture(const Scene& scene, QSize size, const QColor& background, const QString& fileName,
                        QString* error = nullptr);

}  // namespace geomira::ui
