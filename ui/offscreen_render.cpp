/*
 * Draws a scene file's standard view without a window, for the command line. Each entry point
 * builds a fresh Workspace, a FixedScene from it and a PictureFrontend set as the workspace's
 * frontend, then LoadForPicture loads the file and frames the view. RenderSceneFile then draws
 * into an OpenGL framebuffer on an offscreen surface, and WriteSceneFileVectors hands the scene to
 * the vector writer instead. RunRenderCommand parses the size, creates the QGuiApplication both
 * paths need and chooses between them by the output name.
 */
#include "ui/offscreen_render.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/errors.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "io/startup.h"
#include "model/realise.h"
#include "ui/fixed_scene.h"
#include "ui/picture_file.h"
#include "ui/renderer.h"
#include "ui/vector_export.h"

namespace geomira::ui {

namespace {

// Silent; sizes the fixed scene once the loaded scene is framed (not while
// it loads: the framing sizes everything once at the end).
class PictureFrontend : public SilentFrontend {
 public:
  PictureFrontend(Workspace& ws, FixedScene& fixed) : ws_(ws), fixed_(fixed) {}
  // Calls made while the file loads come before framed is set and are dropped; only the sizing at
  // the end of LoadForPicture reaches the fixed scene.
  void CompensateViewSizes(float k) override {
    if (framed) CompensateView(fixed_, ws_, 1, k);
  }
  bool framed = false;

 private:
  Workspace& ws_;
  FixedScene& fixed_;
};

// Loads the scene file into `ws` and sets up the standard view for a picture
// of `size`. False with the German message in `error`.
bool LoadForPicture(Workspace& ws, PictureFrontend& frontend, const std::string& fileName, QSize size,
                    std::string& error) {
  // The error_code overload keeps is_regular_file from throwing, so a missing path, a directory or
  // an unreadable path all end in the message below.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    error = "Die Datei " + fileName + " existiert nicht.";
    return false;
  }
  try {
    // As the window opens files: what does not end in "GMD" is a script.
    if (KindOfStartFile(fileName) == StartFileKind::Script)
      LoadScript(ws, fileName);
    else
      LoadScene(ws, fileName);
  } catch (const std::exception& e) {
    // Load failures arrive as exceptions, and their text becomes the message as it stands.
    error = e.what();
    return false;
  }
  // The standard view, zoomed so that the shorter side of the picture spans
  // 15 units at the target, whatever the picture's size.
  ws.scene().camera.sceneScale = float(std::min(size.width(), size.height())) / (PixelsPerUnit(ws.scene().camera) * 0.75f);
  // Set before SetScale and CompensateSizes, so any CompensateViewSizes call they make reaches the
  // fixed scene.
  frontend.framed = true;
  ws.SetScale(1);
  CompensateSizes(ws, 1);
  return true;
}

// The background shared by the raster and the vector picture.
const QColor kBackground(54, 54, 54);

}  // namespace

bool WriteSceneFileVectors(const std::string& fileName, QSize size, const std::string& output, std::string& error) {
  // No window or view is attached; the picture frontend set below receives the workspace's
  // frontend calls, including those made while loading.
  Workspace ws(nullptr, nullptr);
  FixedScene fixed = BuildFixedScene(ws.scene(), *ws.targetCube(), *ws.dummyCube1(), ws.sync().Objects());
  PictureFrontend frontend(ws, fixed);
  ws.SetFrontend(&frontend);
  if (!LoadForPicture(ws, frontend, fileName, size, error)) return false;
  QString message;
  if (!WriteVectorPicture(ws.scene(), size, kBackground, QString::fromStdString(output), &message)) {
    error = message.toStdString();
    return false;
  }
  return true;
}

QImage RenderSceneFile(const std::string& fileName, QSize size, std::string& error) {
  Workspace ws(nullptr, nullptr);
  FixedScene fixed = BuildFixedScene(ws.scene(), *ws.targetCube(), *ws.dummyCube1(), ws.sync().Objects());
  PictureFrontend frontend(ws, fixed);
  ws.SetFrontend(&frontend);
  if (!LoadForPicture(ws, frontend, fileName, size, error)) return {};

  // A 3.3 core profile is asked for; if the context cannot be created or made current on the
  // offscreen surface, the result is a null image with the message.
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create()) {
    error = "OpenGL ist nicht verf\xC3\xBC" "gbar.";
    return {};
  }
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) {
    error = "OpenGL ist nicht verf\xC3\xBC" "gbar.";
    return {};
  }
  QImage image;
  {
    // The framebuffer and renderer live in this block so they are destroyed while the context is
    // still current, before doneCurrent below.
    QOpenGLFramebufferObject target(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    SceneRenderer renderer;
    QString shaderError;
    // A shader failure leaves the image null, which the caller takes as failure, with
    // shaderError's text as the reason.
    if (!renderer.Initialize(&shaderError)) {
      error = shaderError.toStdString();
    } else {
      renderer.Render(ws.scene(), size.width(), size.height(), target.handle(), kBackground, true);
      // Read back as an RGB32 image, which holds no alpha channel.
      image = target.toImage().convertToFormat(QImage::Format_RGB32);
    }
    renderer.Release();
  }
  context.doneCurrent();
  return image;
}

int RunRenderCommand(const std::string& fileName, const std::string& output, const std::string& sizeText) {
  // The size used when no --size is given.
  QSize size(1016, 779);
  if (!sizeText.empty()) {
    // Width and height of one to five digits each, joined by x or X, and both within 1..8192:
    // "800x600" passes, while "0x600" and "9000x10" are refused with exit status 2 before any
    // QGuiApplication exists.
    const QRegularExpressionMatch m = QRegularExpression("^(\\d{1,5})[xX](\\d{1,5})$").match(QString::fromStdString(sizeText));
    if (!m.hasMatch() || m.captured(1).toInt() < 1 || m.captured(2).toInt() < 1 || m.captured(1).toInt() > 8192 ||
        m.captured(2).toInt() > 8192) {
      std::fprintf(stderr, "message: Die Gr\xC3\xB6\xC3\x9F" "e muss als BREITExH\xC3\x96HE angegeben werden, zum Beispiel 800x600.\n");
      return 2;
    }
    size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
  }
  // QGuiApplication keeps a reference to argc and to the argv array, so both are locals that
  // outlive application; argv ends with a null entry.
  int argc = 1;
  char name[] = "geomira-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  std::string error;
  // Vector names never open an OpenGL context; every other name is rendered and then written as
  // PNG or BMP by WritePicture.
  if (IsVectorPictureName(QString::fromStdString(output))) {
    if (!WriteSceneFileVectors(fileName, size, output, error)) {
      std::fprintf(stderr, "message: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  const QImage image = RenderSceneFile(fileName, size, error);
  // A null image is RenderSceneFile's only sign of failure; error then holds the reason.
  if (image.isNull()) {
    std::fprintf(stderr, "message: %s\n", error.c_str());
    return 1;
  }
  if (!WritePicture(image, QString::fromStdString(output))) {
    std::fprintf(stderr, "message: Die Datei %s kann nicht geschrieben werden.\n", output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace geomira::ui
