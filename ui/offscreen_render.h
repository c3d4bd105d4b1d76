#pragma once
// Drawing the standard view of a scene without a window, for geomira-cli render:
// a picture through OpenGL, or vector shapes (SVG, PDF).
#include <QImage>
#include <QSize>
#include <string>

namespace geomira::ui {

// Loads the scene file into a fresh workspace and draws the standard view at
// `size` with the default display settings. Needs a QGuiApplication with
// OpenGL. On failure the image is null and `error` says why (German).
QImage RenderSceneFile(const std::string& fileName, QSize size, std::string& error);

// The same view as vector shapes: SVG or PDF by the ending of `output`. False
// with the German message in `error`.
bool WriteSceneFileVectors(const std::string& fileName, QSize size, const std::string& output, std::string& error);

// `geomira-cli render FILE OUT [--size WxH]`: returns the exit status and writes
// messages to stderr. Creates its own QGuiApplication.
int RunRenderCommand(const std::string& fileName, const std::string& output, const std::string& size);

}  // namespace geomira::ui
