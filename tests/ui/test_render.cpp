/*
 * Checks the 3D view's pictures pixel by pixel: the colours of axes and objects, transparent
 * objects with and without order-independent blending and multisampling, label size, placement and
 * halos, the idle frame clock, and pictures written as BMP, PNG, SVG and PDF by the window and by
 * the command-line tool. Each test builds its own MainWindow with QuietOptions, most stop its
 * frame timer, and a picture is then drawn only through AdvanceFrame(0) followed by Snapshot(), so
 * it shows the scene as just changed. Scene points become pixels through the two projection
 * helpers and are judged by small helpers that test a pixel's leading channel, brightness or
 * counts inside a box. When GEOMIRA_SHOT_DIR is set some tests also save pictures there, and two
 * tests run only then.
 */
#include <QtTest>

#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <cmath>

#include "model/document.h"
#include "io/scene_file.h"
#include "model/realise.h"
#include "ui/main_window.h"
#include "tests/support/quiet_window.h"
#include "ui/info_screen.h"
#include "ui/picture_file.h"
#include "ui/splash_screen.h"
#include "ui/renderer.h"
#include "ui/frame_scheduler.h"
#include "ui/vector_export.h"
#include "ui/view_3d.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Where a point of the coordinate system's frame lands in the view's picture.
QPoint Project(MainWindow& w, Vector3 local, QSize size) {
  // The camera is read fresh on each call, so the result follows any change made to the camera
  // since the last picture.
  const Camera& camera = w.workspace().scene().camera;
  // The frame can be turned (inertia, navigation), so a local point is first carried into absolute
  // coordinates through the frame's own transform.
  const Vector3 world = w.fixedScene().dummyCube->LocalToAbsolute(local);
  const QVector4D clip = ProjectionMatrix(camera, size.width(), size.height()) * ToQMatrix(camera.ViewMatrix()) *
                         QVector4D(world.x, world.y, world.z, 1);
  // Clip space to pixels: divide by w, map [-1, 1] to [0, 1], scale by the picture size. With a
  // point at the centre of a 1016 x 779 picture, x = 0.5 * 1016 = 508.
  const float x = (clip.x() / clip.w() * 0.5f + 0.5f) * size.width();
  // Screen y grows downwards while clip y grows upwards, hence the flip: clip y 0 on a height of
  // 779 gives 389.5, floored to 389.
  const float y = (1 - (clip.y() / clip.w() * 0.5f + 0.5f)) * size.height();
  // Flooring picks the pixel that contains the point rather than rounding towards a neighbour.
  return {int(std::floor(x)), int(std::floor(y))};
}

// The channel `c` (0 red, 1 green, 2 blue) clearly leads somewhere in the 5 x 5
// pixels around p.
bool Dominant(const QImage& image, QPoint p, int c) {
  // Scans the 5 x 5 block so that a line one or two pixels off the projected point still counts.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint q = p + QPoint(dx, dy);
      // Near the picture's edge part of the block lies outside and is skipped, not clamped.
      if (!image.rect().contains(q)) continue;
      const QColor px = image.pixelColor(q);
      const int v[3] = {px.red(), px.green(), px.blue()};
      // The channel must exceed 120 and beat both others by more than 60: (200, 100, 90) counts as
      // red, (200, 150, 90) does not, since 200 is not above 150 + 60.
      if (v[c] > 120 && v[c] > v[(c + 1) % 3] + 60 && v[c] > v[(c + 2) % 3] + 60) return true;
    }
  // No pixel in the block passed, including when the whole block lies outside the picture.
  return false;
}

// Where a point of the scene (absolute coordinates) lands in the picture.
QPoint ProjectWorld(MainWindow& w, Vector3 world, QSize size) {
  // Same projection as Project but without the frame's transform, for points already in absolute
  // coordinates.
  const Camera& camera = w.workspace().scene().camera;
  const QVector4D clip = ProjectionMatrix(camera, size.width(), size.height()) * ToQMatrix(camera.ViewMatrix()) *
                         QVector4D(world.x, world.y, world.z, 1);
  return {int(std::floor((clip.x() / clip.w() * 0.5f + 0.5f) * size.width())),
          int(std::floor((1 - (clip.y() / clip.w() * 0.5f + 0.5f)) * size.height()))};
}

// The weights sum to 1, so a grey keeps its value: the background (54, 54, 54) gives 54 and white
// gives 255.
double Luminance(QColor c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }

// The mean x of the pixels in `box` brighter than `threshold`, or -1.
double BrightCentroidX(const QImage& image, const QRectF& box, double threshold) {
  // Accumulates in double; an int sum of many x values is not needed to stay exact.
  double sum = 0;
  int count = 0;
  // toAlignedRect rounds the box outwards to whole pixels and the intersection keeps the scan
  // inside the picture.
  const QRect r = box.toAlignedRect().intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Luminance(image.pixelColor(x, y)) > threshold) {
        sum += x;
        ++count;
      }
  // -1 tells that no pixel was bright enough; it lies left of every box's centre, so a caller
  // comparing with the centre fails.
  return count ? sum / count : -1;
}

// The test may also have side effects, since every pixel of the box is passed to it once, row by
// row.
int CountPixels(const QImage& image, const QRectF& box, const std::function<bool(QColor)>& test) {
  int count = 0;
  // Clipped to the picture like the centroid scan, so a box reaching past the edge counts only the
  // pixels that exist.
  const QRect r = box.toAlignedRect().intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (test(image.pixelColor(x, y))) ++count;
  return count;
}

// The process id keeps runs in parallel apart; a leftover directory from an earlier run with the
// same id is removed before the new one is made.
QString TempDir(const QString& name) {
  const QString dir = QDir::tempPath() + "/geomira_" + name + "_" + QString::number(QCoreApplication::applicationPid());
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir;
}

// A window showing only what a test adds: no coordinate system, no labels.
void Bare(MainWindow& w) {
  // Anti-aliasing off keeps pixel values free of edge smoothing; ApplySettings is what brings the
  // changed setting into the view.
  w.settings().AntiAliasing = false;
  w.ApplySettings();
  // Hiding the frame's root hides the axes and everything drawn under the frame, leaving only
  // nodes a test adds to the scene's root.
  w.fixedScene().dummyCube->visible = false;
}

// Does nothing unless GEOMIRA_SHOT_DIR is set; grab takes the whole window, panels included, not
// just the view.
void SaveShot(MainWindow& w, const QString& name) {
  const QString dir = qEnvironmentVariable("GEOMIRA_SHOT_DIR");
  if (dir.isEmpty()) return;
  w.grab().save(dir + "/" + name + ".png");
}

}  // namespace

// Every test owns its window on the stack, so each starts from a fresh scene and no setting
// carries over between tests.
class RenderTest : public QObject {
  Q_OBJECT

 private slots:
  void knownSceneShowsAxesAndObject() {
    MainWindow w(nullptr, QuietOptions());
    // With the timer stopped, frames are drawn only on request, so nothing changes the picture
    // between the scene change and the snapshot.
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An empty error means the renderer came up; the message is printed if not, so the cause shows
    // in the test output.
    QVERIFY2(w.view()->rendererError().isEmpty(), qPrintable(w.view()->rendererError()));
    w.settings().AntiAliasing = false;
    w.settings().ShowLabels = false;
    w.ApplySettings();

    // A red sphere of radius 1 at X3 = 2.
    Workspace& ws = w.workspace();
    // Created in the document, then shaped through its drawn scene node: radius, red material and
    // a position converted from math to scene coordinates.
    TObject& sphere = w.workspace().document().Create(ObjectKind::Sphere);
    sphere.Visible = true;
    Drawn(ws, sphere).sphere.radius = 1;
    Drawn(ws, sphere).material.frontDiffuse = {1, 0, 0, 1};
    Drawn(ws, sphere).SetPosition(MathToScene({0, 0, 2}));
    // Brings the scene nodes up to date with the document before the snapshot.
    w.AdvanceFrame(0);

    const QImage image = w.view()->Snapshot();
    const QSize size = image.size();
    QVERIFY(!image.isNull());
    // The top-left corner is far from every object and axis, so it shows the plain background
    // grey.
    QCOMPARE(image.pixelColor(2, 2), QColor(54, 54, 54));
    QVERIFY(w.view()->lastStats().drawCalls > 0);

    const QPoint centre = Project(w, MathToScene({0, 0, 2}), size);
    QVERIFY2(Dominant(image, centre, 0), "the sphere is red");
    // 3.5 lies on each axis short of its arrow head, away from the tick labels that labels-off
    // hides anyway.
    QVERIFY2(Dominant(image, Project(w, MathToScene({0, 3.5f, 0}), size), 1), "the X2 axis is green");
    QVERIFY2(Dominant(image, Project(w, MathToScene({0, 0, 4.2f}), size), 0), "the X3 axis is red");
    const QPoint x1 = Project(w, MathToScene({3.5f, 0, 0}), size);
    const QColor c = image.pixelColor(x1);
    // The blue X1 axis is darker, so it may fail the 120 threshold; then the single pixel merely
    // leaning to blue by 60 is accepted.
    QVERIFY2(Dominant(image, x1, 2) || c.blue() > c.red() + 60, "the X1 axis is blue");
    // The arrow head of X2 sits at 5.
    QVERIFY(Dominant(image, Project(w, MathToScene({0, 5.05f, 0}), size), 1));

    // Hiding the axes leaves the background (or the plane) where X3 was.
    w.checkBox("Koordinatenkreuz")->click();
    // The checkbox changes the settings; AdvanceFrame draws the result before the snapshot.
    w.AdvanceFrame(0);
    const QImage hidden = w.view()->Snapshot();
    QVERIFY(!Dominant(hidden, Project(w, MathToScene({0, 0, 4.2f}), size), 0));

    // A transparent sphere in front does not hide the opaque one behind it.
    w.checkBox("Koordinatenkreuz")->click();
    TObject& glass = w.workspace().document().Create(ObjectKind::Sphere);
    glass.Visible = true;
    Drawn(ws, glass).sphere.radius = 1.5f;
    Drawn(ws, glass).material.frontDiffuse = Drawn(ws, glass).material.backDiffuse = {0, 0, 1, 0.3f};
    Drawn(ws, glass).material.blending = true;
    // The camera position in the frame's local coordinates gives the direction from the red sphere
    // towards the viewer.
    const Vector3 towardsCamera = w.fixedScene().dummyCube->AbsoluteToLocal(w.workspace().scene().camera.position);
    // Centre 3 units from the red sphere towards the camera: with radii 1 and 1.5 the gap between
    // the surfaces is 3 - 1 - 1.5 = 0.5, so the glass covers the red centre without touching it.
    Drawn(ws, glass).SetPosition(MathToScene({0, 0, 2}) + Normalized(towardsCamera - MathToScene({0, 0, 2})) * 3.0f);
    w.AdvanceFrame(0);
    const QImage behind = w.view()->Snapshot();
    const QColor through = behind.pixelColor(centre);
    // Red above 80 means depth against the transparent sphere did not hide the opaque one; blue
    // above 40 means the glass was still drawn over it.
    QVERIFY2(through.red() > 80, "the red sphere shows through the glass one");
    QVERIFY(through.blue() > 40);

    // Four-fold multisampling draws too.
    w.settings().AntiAliasing = true;
    // Multisampling follows the setting only after ApplySettings.
    w.ApplySettings();
    QVERIFY(w.view()->multisampling());
    QVERIFY(w.view()->Snapshot().pixelColor(centre).red() > 80);
  }

  void savesBmpAndPng() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A plain directory per process; unlike TempDir, leftovers are not cleared first.
    const QString dir = QDir::tempPath() + "/geomira_pictures_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    QVERIFY(w.SaveViewPictureTo(dir + "/view.bmp"));
    QFile bmp(dir + "/view.bmp");
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    // 54 bytes is the BMP file header (14) plus the info header (40); the bits per pixel field
    // starts at byte 28.
    const QByteArray head = bmp.read(54);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 32);  // bits per pixel
    const QImage back(dir + "/view.bmp");
    // The saved picture is in device pixels, so on a scaled screen it is larger than the widget.
    QCOMPARE(back.size(), w.view()->size() * w.view()->devicePixelRatio());
    QCOMPARE(back.pixelColor(1, 1), QColor(54, 54, 54));
    // The ending is matched whatever its case: .PNG still gives a PNG, as the reader reports from
    // the file.
    QVERIFY(w.SaveViewPictureTo(dir + "/view.PNG"));
    QCOMPARE(QImageReader(dir + "/view.PNG").format(), QByteArray("png"));
    // A directory that does not exist makes the save report false.
    QVERIFY(!w.SaveViewPictureTo("/nonexistent/dir/view.bmp"));
    QDir(dir).removeRecursively();
  }

  void cliRendersASceneFile() {
    const QString dir = QDir::tempPath() + "/geomira_cli_render_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
      // The block ends before the tool runs, so the workspace is gone and only the saved file
      // carries the scene.
      SilentFrontend silent;
      Workspace ws(&silent, nullptr);
      TKugel& ball = NewSphere(ws, 0, 0, 2, 1);
      ball.SetColour({1, 0, 0, 1});
      ws.document().Changed(ball, Change::Paint);
      // Blending off keeps the sphere opaque, so its red is not mixed with what lies behind.
      Drawn(ws, ball).material.blending = false;
      Rename(&ball, "K1", ws.document());
      NewPoint(ws, 1, 2, 3);
      NewPlane(ws, 0, 0, 1, 1);
      SaveScene(ws, (dir + "/scene.gmd").toStdString());
    }
    QProcess cli;
    // GEOMIRA_CLI_PATH names the tool's executable; the size option fixes the picture at 400 x
    // 300.
    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.png", "--size", "400x300"});
    // Two minutes allows for a slow start of the renderer on a test machine.
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const QImage png(dir + "/scene.png");
    QCOMPARE(png.size(), QSize(400, 300));
    QCOMPARE(png.pixelColor(1, 1), QColor(54, 54, 54));
    // The centre pixel block at (200, 150) should be red; a strongly red pixel 20 rows higher is
    // accepted as well.
    QVERIFY2(Dominant(png, {200, 150}, 0) || png.pixelColor(200, 130).red() > 150, "the red sphere near the middle");
    if (!qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty()) png.save(qEnvironmentVariable("GEOMIRA_SHOT_DIR") + "/cli.png");

    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.bmp"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    // Without a size option the tool renders at 1016 x 779, the window size used throughout these
    // tests.
    QCOMPARE(QImage(dir + "/scene.bmp").size(), QSize(1016, 779));

    // Vector pictures by the file's ending.
    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.svg", "--size", "400x300"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    QFile svg(dir + "/scene.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    // The SVG must hold a shaded disc for the sphere and at least one text element for labels.
    QVERIFY(svgText.contains("<svg") && svgText.contains("radialGradient") && svgText.contains("<text"));
    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.pdf", "--size", "400x300"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    QFile pdf(dir + "/scene.pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF begins with its "%PDF-" signature.
    QVERIFY(pdf.read(5) == "%PDF-");

    // Bad input: a missing file, a bad size, an unwritable picture.
    const struct {
      QStringList args;
      // The expected exit code: 1 for a file that can't be read or written, 2 for a size that
      // isn't two positive numbers.
      int status;
    } bad[] = {{{"render", dir + "/missing.gmd", dir + "/x.png"}, 1},
               {{"render", dir + "/scene.gmd", dir + "/x.png", "--size", "0x5"}, 2},
               {{"render", dir + "/scene.gmd", dir + "/x.png", "--size", "gross"}, 2},
               {{"render", dir + "/scene.gmd", "/nonexistent/dir/x.png"}, 1},
               {{"render", dir + "/scene.gmd", "/nonexistent/dir/x.svg"}, 1},
               {{"render", dir + "/scene.gmd", "/nonexistent/dir/x.pdf"}, 1}};
    // Every failure must also print a line with "message: " on standard error, whatever the exit
    // code.
    for (const auto& b : bad) {
      cli.start(GEOMIRA_CLI_PATH, b.args);
      QVERIFY(cli.waitForFinished(120000));
      QCOMPARE(cli.exitCode(), b.status);
      QVERIFY(cli.readAllStandardError().contains("message: "));
    }
    // Removed only after the checks; a failing QVERIFY returns early and leaves the directory
    // behind.
    QDir(dir).removeRecursively();
  }

  // Two transparent planes cutting each other along the vertical line through
  // the middle of the picture: on the left the green one is nearer, on the
  // right the red one, over the whole height. Every quarter shows both colours
  // mixed, the nearer one leading, whatever order the planes were made in.
  void crossingPlanesBlendInEveryQuarter() {
    // The scene is built in both orders, so a result depending on drawing order would show in one
    // of the runs.
    for (bool redFirst : {true, false}) {
      MainWindow w(nullptr, QuietOptions());
      w.frameTimer()->stop();
      w.resize(1016, 779);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      Bare(w);
      Scene& scene = w.workspace().scene();
      // The camera sits on the X3 axis at 10 with Y up, so screen right is +x and screen up is +y.
      scene.camera.position = {0, 0, 10};
      scene.camera.up = {0, 1, 0};
      SceneNode& group = scene.root.AddNewChild(NodeKind::Group, "Test");
      // sin and cos of 30 degrees; a normal (-s, 0, c) gives -0.5 x + 0.866 z = 0, that is z =
      // 0.577 x.
      const float s = 0.5f, c = 0.8660254f;  // 30 degrees
      auto plane = [&](Vector3 normal, Vector4 colour) {
        SceneNode& p = group.AddNewChild(NodeKind::Plane);
        // 12 by 12 covers the whole picture from this camera, so every sampled point meets both
        // planes.
        p.plane.width = p.plane.height = 12;
        p.SetDirection(normal);
        p.SetUp({0, 1, 0});
        p.material.frontDiffuse = p.material.backDiffuse = colour;
        p.material.blending = true;
      };
      // Red: z = tan(30) x, nearer the camera on the right; green the mirror.
      if (redFirst) plane({-s, 0, c}, {1, 0, 0, 0.5f});
      plane({s, 0, c}, {0, 1, 0, 0.5f});
      if (!redFirst) plane({-s, 0, c}, {1, 0, 0, 0.5f});
      w.AdvanceFrame(0);
      const QImage first = w.view()->Snapshot();
      // Frame after frame the same picture: no sums left over from the last.
      for (int frame = 0; frame < 3; ++frame) w.view()->Snapshot();
      const QImage image = w.view()->Snapshot();
      QVERIFY(image == first);
      // The first picture must have come from the order-independent path, the one under test here.
      QVERIFY(w.view()->lastStats().orderIndependent);
      for (float x : {-1.5f, 1.5f})
        for (float y : {-1.5f, 1.5f}) {
          // A point with z = 0 between the planes: at x = 1.5 the red plane lies at z = 0.866, the
          // green at -0.866, so red is nearer on the right.
          const QColor px = image.pixelColor(ProjectWorld(w, {x, y, 0}, image.size()));
          // The nearer colour is red on the right (x > 0) and green on the left.
          const int nearer = x > 0 ? px.red() : px.green(), farther = x > 0 ? px.green() : px.red();
          QVERIFY2(nearer > farther + 40, qPrintable(QString("quarter %1,%2: %3 %4 %5").arg(x).arg(y)
                                                         .arg(px.red()).arg(px.green()).arg(px.blue())));
          // The farther plane must lift its channel more than 10 above the background's 54.
          QVERIFY2(farther > 54 + 10, "the farther plane shows through");
        }
      // Without the blending targets the planes are drawn sorted: still a
      // picture with both colours, never black.
      w.view()->renderer().setOrderIndependentAllowed(false);
      const QImage sorted = w.view()->Snapshot();
      QVERIFY(!w.view()->lastStats().orderIndependent);
      const QColor px = sorted.pixelColor(ProjectWorld(w, {1.5f, 1.5f, 0}, sorted.size()));
      // Both channels above 60 show that sorted drawing still mixes the two planes.
      QVERIFY(px.red() > 60 && px.green() > 60);
    }
  }

  // With four-sample smoothing the transparent layers are mixed on the
  // resolved picture: the mix matches "nearer over farther over background"
  // closely, an opaque thing in front of the planes stays unmixed and one
  // behind them shows through.
  void crossingPlanesWithMultisamplingKeepOpaqueDepth() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Bare(w);
    w.settings().AntiAliasing = true;
    w.ApplySettings();
    Scene& scene = w.workspace().scene();
    scene.camera.position = {0, 0, 10};
    scene.camera.up = {0, 1, 0};
    SceneNode& group = scene.root.AddNewChild(NodeKind::Group, "Test");
    const float s = 0.5f, c = 0.8660254f;
    for (Vector3 normal : {Vector3{-s, 0, c}, Vector3{s, 0, c}}) {
      SceneNode& p = group.AddNewChild(NodeKind::Plane);
      p.plane.width = p.plane.height = 12;
      p.SetDirection(normal);
      p.SetUp({0, 1, 0});
      // The normal with negative x gives the red plane, nearer on the right; the other is green.
      const Vector4 colour = normal.x < 0 ? Vector4{1, 0, 0, 0.5f} : Vector4{0, 1, 0, 0.5f};
      p.material.frontDiffuse = p.material.backDiffuse = colour;
      p.material.blending = true;
    }
    auto ball = [&](Vector3 at) {
      SceneNode& b = group.AddNewChild(NodeKind::Sphere);
      b.sphere.radius = 0.4f;
      b.SetPosition(at);
      b.material.frontDiffuse = b.material.backDiffuse = {0, 0, 1, 1};
      // Full blue emission makes the balls pure blue whatever the lighting, so any red or green on
      // them comes from the planes.
      b.material.frontEmission = b.material.backEmission = {0, 0, 1, 1};
    };
    // One ball at z = 3, in front of both planes, on the left; one at z = -3, behind both, on the
    // right.
    const Vector3 front{-1.5f, -1.5f, 3}, behind{1.5f, -1.5f, -3};
    ball(front);
    ball(behind);
    w.AdvanceFrame(0);
    const QImage first = w.view()->Snapshot();
    for (int frame = 0; frame < 3; ++frame) w.view()->Snapshot();
    const QImage image = w.view()->Snapshot();
    QVERIFY(image == first);
    QVERIFY(w.view()->lastStats().orderIndependent);
    // Over the dark grey background (54): the nearer plane at alpha 0.5 gives
    // 0.5 * 255 + 0.25 * 54 of its colour, the farther 0.25 * 255 + 0.25 * 54,
    // blue only what the background lends (0.25 * 54).
    const QColor mix = image.pixelColor(ProjectWorld(w, {1.5f, 1.5f, 0}, image.size()));
    // The derived mix is 127.5 + 13.5 = 141 red, 63.75 + 13.5 = 77 green and 13.5 blue, allowed
    // within 25, 25 and 10.
    QVERIFY2(std::abs(mix.red() - 141) < 25 && std::abs(mix.green() - 77) < 25 && std::abs(mix.blue() - 13) < 10,
             qPrintable(QString("mixed %1 %2 %3").arg(mix.red()).arg(mix.green()).arg(mix.blue())));
    const QColor near = image.pixelColor(ProjectWorld(w, front, image.size()));
    // The front ball must stay almost pure blue: no plane colour drawn over it.
    QVERIFY2(near.blue() > 240 && near.red() < 20 && near.green() < 20,
             qPrintable(QString("in front %1 %2 %3").arg(near.red()).arg(near.green()).arg(near.blue())));
    const QColor far = image.pixelColor(ProjectWorld(w, behind, image.size()));
    // The back ball shows through both planes: some blue, well below full, with red and green from
    // the planes above 40.
    QVERIFY2(far.blue() > 40 && far.blue() < 120 && far.red() > 40 && far.green() > 40,
             qPrintable(QString("behind %1 %2 %3").arg(far.red()).arg(far.green()).arg(far.blue())));
  }

  // The number of draws does not grow with the number of objects.
  void drawCallsStayTheSame() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    auto add = [&](int count) {
      for (int i = 0; i < count; ++i) {
        // Positions cycle through a 7 x 5 x 3 grid so objects spread out and don't all sit on the
        // same spot.
        const float x = float(i % 7) - 3, y = float(i % 5) - 2, z = float(i % 3);
        // The kind cycles with i % 6, so 12 gives two of each and 300 gives fifty of each.
        switch (i % 6) {
          case 0: NewPoint(ws, x, y, z); break;
          case 1: NewSegment(ws, x, y, z, -y, x, 1); break;
          case 2: NewLine(ws, x, y, z, 1, 1, 0); break;
          case 3: NewPlane(ws, 1, float(i % 4), 2, z); break;
          case 4: NewCircle(ws, x, y, z, 0, 0, 1, 1); break;
          case 5: NewSphere(ws, x, y, z, 0.5f); break;
        }
      }
    };
    add(12);
    // Both counts are read after a full frame, from the stats of the snapshot just drawn.
    w.AdvanceFrame(0);
    w.view()->Snapshot();
    const int few = w.view()->lastStats().drawCalls;
    add(300);
    w.AdvanceFrame(0);
    w.view()->Snapshot();
    const int many = w.view()->lastStats().drawCalls;
    // 300 more objects may add at most 8 draws; the message gives both counts if not.
    QVERIFY2(many <= few + 8, qPrintable(QString("%1 draws for 12 objects, %2 for 312").arg(few).arg(many)));
    // Beyond the growth, the total itself stays under 60.
    QVERIFY(many < 60);
  }

  // A dark point label on the dark background gets a light halo: it keeps its
  // own colour inside and stands out around.
  void darkLabelHasLightHalo() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    TPunkt& p = NewPoint(ws, 1, 1, 1);
    // This colour gives (25.5, 12.75, 63.75), luminance about 22: under the dark test's 40 and
    // bluer than red.
    p.SetColour({0.1f, 0.05f, 0.25f, 1});
    p.LabelFront = {0.1f, 0.05f, 0.25f, 0.8f};
    ws.document().Changed(p, Change::Paint);
    Rename(&p, "Q", ws.document());
    // The label's text is set on its drawn node, so the picture carries the new name in this
    // frame.
    DrawnLabel(ws, p).text.text = "Q";
    // No selection, so no highlight changes the label's colours.
    ws.tree().ClearSelection();
    w.HighlightSelection();
    w.AdvanceFrame(0);
    const QImage image = w.view()->Snapshot();
    const PlacedLabel* label = nullptr;
    // The last label with the text "Q" is taken; the view reports each label placed in the last
    // frame.
    for (const PlacedLabel& l : w.view()->lastStats().labels)
      if (l.text == "Q") label = &l;
    QVERIFY(label);
    QVERIFY2(label->box.height() >= 14, "readable size");
    // Three pixels wider on every side, so the box and the ring around it are counted together.
    const QRectF around = label->box.adjusted(-3, -3, 3, 3);
    // Halo pixels must be more than 120 above the background's luminance of 54.
    const int halo = CountPixels(image, around, [](QColor c) { return Luminance(c) > 54 + 120; });
    const int dark = CountPixels(image, label->box, [](QColor c) { return Luminance(c) < 40 && c.blue() > c.red(); });
    QVERIFY2(halo > 15, qPrintable(QString("halo pixels: %1").arg(halo)));
    QVERIFY2(dark > 5, qPrintable(QString("label pixels: %1").arg(dark)));
  }

  // In the standard view and in each axis view the labels are upright and read
  // left to right, never overlap, and the tick labels are not covered by the
  // coordinate plane.
  void labelsReadableInEveryView() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // -1 is the standard view, 0 to 2 look along the X1, X2 and X3 axis in turn.
    for (int view = -1; view < 3; ++view) {
      if (view < 0) {
        w.navigator().StandardView();
      } else {
        w.navigator().LookAlong(view);
      }
      w.AdvanceFrame(0);
      const QImage image = w.view()->Snapshot();
      const auto& labels = w.view()->lastStats().labels;
      const QString where = view < 0 ? "standard view" : QString("axis view %1").arg(view + 1);
      if (!qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty())
        image.save(qEnvironmentVariable("GEOMIRA_SHOT_DIR") + QString("/labels_%1.png").arg(view + 1));
      int ticks = 0, names = 0, upright = 0;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const PlacedLabel& l = labels[i];
        // tick is a bool, so adding it counts the tick labels.
        ticks += l.tick;
        names += !l.tick && (l.text == "x1" || l.text == "x2" || l.text == "x3");
        // A label turned edge-on would be thin; at least 12 high and 5 wide rules that out.
        QVERIFY2(l.box.height() >= 12 && l.box.width() >= 5, qPrintable(where + ": label seen edge-on"));
        // Each pair is compared once, j always after i.
        for (std::size_t j = i + 1; j < labels.size(); ++j)
          QVERIFY2(!l.box.intersects(labels[j].box),
                   qPrintable(where + ": " + QString::fromStdString(l.text) + " overlaps " +
                              QString::fromStdString(labels[j].text)));
        // "-4": the minus is light, the four heavy; read left to right and
        // upright the ink leans to the right.
        if (l.tick && l.text == "-4") {
          // Only near-white ink counts; the centroid lies right of the centre when the heavy 4 is
          // on the right.
          const double x = BrightCentroidX(image, l.box, 180);
          QVERIFY2(x > l.box.center().x(), qPrintable(where + ": -4 mirrored or upside down"));
          ++upright;
        }
        // White tick text stays white: nothing transparent is drawn over it.
        if (l.tick && (l.text == "-3" || l.text == "3")) {
          double brightest = 0;
          // The lambda only records the brightest luminance; returning false leaves the count
          // unused.
          CountPixels(image, l.box, [&](QColor c) {
            brightest = std::max(brightest, Luminance(c));
            return false;
          });
          // Above 228 means nothing transparent dimmed the white text.
          QVERIFY2(brightest > 228, qPrintable(where + ": tick " + QString::fromStdString(l.text) +
                                                  QString(" dimmed to %1").arg(brightest)));
        }
      }
      // Counts over the whole view: at least 10 ticks, two axis names and one -4 label.
      QVERIFY2(ticks >= 10, qPrintable(where + ": too few tick labels"));
      QVERIFY2(names >= 2, qPrintable(where + ": axis names missing"));
      QVERIFY2(upright >= 1, qPrintable(where + ": no -4 label"));
    }
  }

  // Nothing moves and nothing changes: the clock stops and no frame is drawn.
  // A change wakes it for one frame; inertia keeps it drawing.
  void idleProgramDrawsNothing() {
    // The frame timer is left running here, since the test watches it stop by itself.
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The scheduler is found among the window's children; Wake below asks it for frames.
    auto* scheduler = w.findChild<FrameScheduler*>();
    QVERIFY(scheduler);
    // Up to ten seconds for the start-up frames to end and the clock to stop.
    QTRY_VERIFY_WITH_TIMEOUT(!w.frameTimer()->isActive(), 10000);
    int frames = w.view()->framesDrawn();
    // 400 ms without a change must add no frame.
    QTest::qWait(400);
    QCOMPARE(w.view()->framesDrawn(), frames);
    QVERIFY(!w.frameTimer()->isActive());

    // A document change (the core reports it) draws a frame.
    NewPoint(w.workspace(), 1, 2, 3);
    // Adding the point alone does not draw; the frontend's SceneChanged tells the window.
    w.workspace().frontend()->SceneChanged();
    QTRY_VERIFY_WITH_TIMEOUT(w.view()->framesDrawn() > frames, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.frameTimer()->isActive(), 10000);

    // A camera change made without input still gets its frame.
    frames = w.view()->framesDrawn();
    w.workspace().scene().camera.position = {0, 1, 9};
    // The camera was set directly, so the scheduler has to be woken by hand.
    scheduler->Wake();
    QTRY_VERIFY_WITH_TIMEOUT(w.view()->framesDrawn() > frames, 10000);

    // Inertia turns the coordinate system every frame.
    w.fixedScene().dummyCube->inertia.turnSpeed = 100;
    scheduler->Wake();
    frames = w.view()->framesDrawn();
    // More than three frames prove it keeps drawing rather than drawing once.
    QTRY_VERIFY_WITH_TIMEOUT(w.view()->framesDrawn() > frames + 3, 20000);
    QVERIFY(w.frameTimer()->isActive());
    // With the speed back at zero the clock must stop again.
    w.fixedScene().dummyCube->inertia.turnSpeed = 0;
    QTRY_VERIFY_WITH_TIMEOUT(!w.frameTimer()->isActive(), 10000);
  }

  // The view as SVG and PDF: shapes, text, and the same picture.
  // A selected plane on a white background stays visible, on screen and in
  // the vector picture: a tint of its own colour and a dark outline, never a
  // white square on white.
  void selectedPlaneVisibleOnWhite() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // White background, so a white highlight would vanish into it.
    w.view()->setBackground(Qt::white);
    Workspace& ws = w.workspace();
    TObject& plane = NewPlane(ws, 0, 0, 1, 1);
    ws.tree().ClearSelection();
    w.HighlightSelection();
    auto pictures = [&] {
      w.AdvanceFrame(0);
      const QImage screen = w.view()->Snapshot();
      const QSize size = screen.size();
      // The vector painting goes into an image of the same size, so both pictures are counted the
      // same way.
      QImage vectors(size, QImage::Format_ARGB32);
      QPainter painter(&vectors);
      PaintSceneVectors(painter, ws.scene(), size, Qt::white);
      painter.end();
      return std::pair{screen, vectors};
    };
    // The pictures before and after selecting the plane are compared.
    const auto [screenBefore, vectorsBefore] = pictures();
    // Selecting the plane's node and calling HighlightSelection applies the highlight.
    ws.tree().Select(ws.tree().NodeOf(&plane));
    w.HighlightSelection();
    const auto [screenAfter, vectorsAfter] = pictures();
    const auto white = [](QColor c) { return Luminance(c) > 245; };
    const auto dark = [](QColor c) { return Luminance(c) < 60; };
    // The same checks run for the screen and for the vector picture.
    for (const auto& [before, after, what] : {std::tuple{screenBefore, screenAfter, "screen"},
                                              std::tuple{vectorsBefore, vectorsAfter, "vectors"}}) {
      const QRectF all(after.rect());
      const int whiteBefore = CountPixels(before, all, white), whiteAfter = CountPixels(after, all, white);
      const int darkBefore = CountPixels(before, all, dark), darkAfter = CountPixels(after, all, dark);
      // White may grow by at most a fiftieth: with 400000 white pixels before, 408000 after is
      // still allowed.
      QVERIFY2(whiteAfter <= whiteBefore + whiteBefore / 50,
               qPrintable(QString("%1: white pixels %2 -> %3").arg(what).arg(whiteBefore).arg(whiteAfter)));
      // More than 100 new dark pixels show the outline.
      QVERIFY2(darkAfter > darkBefore + 100,
               qPrintable(QString("%1: outline pixels %2 -> %3").arg(what).arg(darkBefore).arg(darkAfter)));
    }
  }

  void savesSvgAndPdf() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    TKugel& ball = NewSphere(ws, 0, 0, 2, 1);
    ball.SetColour({1, 0, 0, 1});
    ws.document().Changed(ball, Change::Paint);
    Drawn(ws, ball).material.blending = false;
    TPunkt& p = NewPoint(ws, 2, -1, 0);
    Rename(&p, "P1", ws.document());
    DrawnLabel(ws, p).text.text = "P1";
    NewPlane(ws, 0, 0, 1, 1);
    NewLine(ws, 0, 0, 0, 1, 1, 0);
    NewCircle(ws, 0, 0, 0, 0, 0, 1, 2);
    w.AdvanceFrame(0);
    // A fresh directory, emptied first, so the file count at the end is exact.
    const QString dir = TempDir("vectors");

    QVERIFY(w.SaveViewPictureTo(dir + "/view.svg"));
    QFile svgFile(dir + "/view.svg");
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(svgFile.readAll());
    QVERIFY(svg.contains("<svg"));
    // Polygons and paths together: planes, strokes and outlines give at least 10.
    QVERIFY2(svg.count("<polygon") + svg.count("<path") >= 10, "planes, strokes, outlines");
    QVERIFY2(svg.contains("radialGradient"), "spheres are shaded discs");
    QVERIFY(svg.contains("<ellipse") || svg.contains("<circle"));
    // The name may stand alone, be followed by a space, or end right before the closing tag.
    QVERIFY2(svg.contains(">P1<") || svg.contains(">P1 <") || svg.contains("P1</text"), "the point's name as text");
    QVERIFY2(svg.contains("x3"), "axis names as text");
    QVERIFY2(svg.contains("<text"), "labels are text");

    QVERIFY(w.SaveViewPictureTo(dir + "/view.pdf"));
    QFile pdfFile(dir + "/view.pdf");
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(pdfFile.read(5) == "%PDF-");
    QProcess pdftoppm;
    // At 72 dpi one PDF point becomes one pixel, so the page size matches the view.
    pdftoppm.start("pdftoppm", {"-r", "72", "-png", "-singlefile", dir + "/view.pdf", dir + "/pdf"});
    // Without pdftoppm the rest of the test is skipped, not failed.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) QSKIP("pdftoppm not available");
    const QImage page(dir + "/pdf.png");
    // Compared with the widget size, without the device pixel ratio.
    QCOMPARE(page.size(), w.view()->size());
    const QImage screen = w.view()->Snapshot();
    QCOMPARE(page.pixelColor(2, 2), QColor(54, 54, 54));
    const QPoint centre = Project(w, MathToScene({0, 0, 2}), page.size());
    QVERIFY2(Dominant(page, centre, 0), "the red sphere in the PDF");
    // The same pixel tested on the screen shows the PDF and the view agree.
    QVERIFY2(Dominant(screen, centre, 0), "and on the screen");
    QVERIFY2(Dominant(page, Project(w, MathToScene({0, 3.5f, 0}), page.size()), 1), "the green X2 axis");

    // Unwritable: false, nothing written, nothing left beside.
    QVERIFY(!WriteVectorPicture(ws.scene(), QSize(100, 100), Qt::black, "/nonexistent/dir/view.svg"));
    QString error;
    QVERIFY(!WriteVectorPicture(ws.scene(), QSize(100, 100), Qt::black, "/nonexistent/dir/view.pdf", &error));
    // The message names the file; it starts with "Die Datei".
    QVERIFY(error.startsWith("Die Datei"));
    // A directory that can't be written (unless the tests run with every
    // right): no file and no temporary left.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir + "/probe");
    if (probe.open(QIODevice::WriteOnly)) {
      probe.remove();
    } else {
      QVERIFY(!w.SaveViewPictureTo(dir + "/new.svg"));
      QVERIFY(!QFile::exists(dir + "/new.svg"));
    }
    // Writing is allowed again, so the count and the removal below work.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the three files made above are expected; no temporary from the failed save is left.
    QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 3);  // view.svg, view.pdf, pdf.png
    QDir(dir).removeRecursively();
  }

  void screenshots() {
    // Runs only when a screenshot directory is given.
    if (qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty()) QSKIP("screenshots only on request");
    MainWindow w(nullptr, QuietOptions());
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A short wait lets the running frame clock draw before the grab.
    QTest::qWait(300);
    SaveShot(w, "standard");
    {
      const QImage view = w.view()->Snapshot();
      // The centre 240 x 160 of the view, scaled four times to 960 x 640 for a close look.
      view.copy(QRect(view.width() / 2 - 120, view.height() / 2 - 80, 240, 160)).scaled(960, 640).save(
          qEnvironmentVariable("GEOMIRA_SHOT_DIR") + "/zoom.png");
    }
    // Projection toggled and back, so the later settings picture uses the first one again.
    w.navigator().ToggleProjection();
    QTest::qWait(200);
    SaveShot(w, "orthogonal");
    w.navigator().ToggleProjection();
    w.settings().ShowX1X3Grid = w.settings().ShowX2X3Plane = true;
    w.settings().BackgroundColor = MakeColorValue(255, 255, 255);
    w.settings().GridColor = MakeColorValue(0, 0, 128);
    w.settings().TicksColor = MakeColorValue(128, 0, 0);
    w.edit1()->setText("2");
    // One ApplySettings takes the grids, colours and the edit field's text together.
    w.ApplySettings();
    QTest::qWait(200);
    SaveShot(w, "changed_settings");
  }

  void splashAndInfo() {
    TSplashScreen splash;
    // The splash has a fixed size of 428 x 435.
    QCOMPARE(splash.size(), QSize(428, 435));
    splash.show();
    splash.setProgress(60);
    QCOMPARE(splash.progress(), 60);
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage picture = splash.grab().toImage();
    // x = 427 is the last column, beside the picture; it should be navy.
    QCOMPARE(picture.pixelColor(427, 300), QColor(0, 0, 128));  // navy beside the picture
    TInfoScreen info;
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    const QString dir = qEnvironmentVariable("GEOMIRA_SHOT_DIR");
    // The pictures are saved only when a screenshot directory is set.
    if (dir.isEmpty()) return;
    picture.save(dir + "/splash.png");
    info.grab().save(dir + "/info.png");
  }

  void everyKindOfObject() {
    if (qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty()) QSKIP("screenshots only on request");
    MainWindow w(nullptr, QuietOptions());
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    TPunkt& p = NewPoint(ws, 2, 1, 3);
    Rename(&p, "P1", ws.document());
    TPunkt& q = NewPoint(ws, -2, 3, 1);
    Rename(&q, "Q", ws.document());
    NewSegment(ws, 2, 1, 3, -2, 3, 1);
    TGerade& g = NewLine(ws, 0, 0, 0, 1, -1, 0.5f);
    NewPlane(ws, 1, 1, 2, -4);
    NewCircle(ws, 0, -2, 1, 0, 0, 1, 1.5f);
    NewSphere(ws, -2, -3, 2, 1);
    TObject& locus = ws.document().Create(ObjectKind::Locus);
    locus.Visible = true;
    Drawn(ws, locus).polyline.lineWidth = 3;
    locus.SetColour({1, 1, 0, 1});
    ws.document().Changed(locus, Change::Paint);
    // 41 nodes with t from 0 to about 2 pi: a spiral of radius 3 rising 0.5 per radian, about 3.14
    // in all.
    for (int i = 0; i <= 40; ++i) {
      const float t = i / 40.0f * 6.2832f;
      Drawn(ws, locus).polyline.nodes.push_back(MathToScene({3 * std::cos(t), 3 * std::sin(t), 0.5f * t}));
    }
    // The line is selected so the screenshot also shows how a selection looks.
    ws.tree().Select(ws.tree().NodeOf(&g));
    w.HighlightSelection();
    QTest::qWait(300);
    SaveShot(w, "objects");
  }
};

// Builds the test program's main, creating the application that the windows need.
QTEST_MAIN(RenderTest)
#include "test_render.moc"
