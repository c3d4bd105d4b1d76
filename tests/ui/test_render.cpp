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
#include "ui/info_screen.h"
#include "ui/picture_file.h"
#include "ui/splash_screen.h"
#include "ui/renderer.h"
#include "ui/view_3d.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

MainWindowOptions QuietOptions() {
  MainWindowOptions o;
  o.readSettings = false;
  o.writeSettings = false;
  o.settingsFile = "/nonexistent/config.ini";
  return o;
}

// Where a point of the coordinate system's frame lands in the view's picture.
QPoint Project(MainWindow& w, Vector3 local, QSize size) {
  const Camera& camera = w.workspace().scene.camera;
  const Vector3 world = w.fixedScene().dummyCube->LocalToAbsolute(local);
  const QVector4D clip = ProjectionMatrix(camera, size.width(), size.height()) * ToQMatrix(camera.ViewMatrix()) *
                         QVector4D(world.x, world.y, world.z, 1);
  const float x = (clip.x() / clip.w() * 0.5f + 0.5f) * size.width();
  const float y = (1 - (clip.y() / clip.w() * 0.5f + 0.5f)) * size.height();
  return {int(std::floor(x)), int(std::floor(y))};
}

// The channel `c` (0 red, 1 green, 2 blue) clearly leads somewhere in the 5 x 5
// pixels around p.
bool Dominant(const QImage& image, QPoint p, int c) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QPoint q = p + QPoint(dx, dy);
      if (!image.rect().contains(q)) continue;
      const QColor px = image.pixelColor(q);
      const int v[3] = {px.red(), px.green(), px.blue()};
      if (v[c] > 120 && v[c] > v[(c + 1) % 3] + 60 && v[c] > v[(c + 2) % 3] + 60) return true;
    }
  return false;
}

void SaveShot(MainWindow& w, const QString& name) {
  const QString dir = qEnvironmentVariable("GEOMIRA_SHOT_DIR");
  if (dir.isEmpty()) return;
  w.grab().save(dir + "/" + name + ".png");
}

}  // namespace

class RenderTest : public QObject {
  Q_OBJECT

 private slots:
  void knownSceneShowsAxesAndObject() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(w.view()->rendererError().isEmpty(), qPrintable(w.view()->rendererError()));
    w.settings().AntiAliasing = false;
    w.settings().ShowLabels = false;
    w.ApplySettings();

    // A red sphere of radius 1 at X3 = 2.
    TObject& sphere = w.workspace().document.Create(ObjectKind::Sphere);
    sphere.visible = true;
    sphere.sphere.radius = 1;
    sphere.material.frontDiffuse = {1, 0, 0, 1};
    sphere.SetPosition(MathToScene({0, 0, 2}));
    w.AdvanceFrame(0);

    const QImage image = w.view()->Snapshot();
    const QSize size = image.size();
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixelColor(2, 2), QColor(54, 54, 54));
    QVERIFY(w.view()->lastStats().drawCalls > 0);

    const QPoint centre = Project(w, MathToScene({0, 0, 2}), size);
    QVERIFY2(Dominant(image, centre, 0), "the sphere is red");
    QVERIFY2(Dominant(image, Project(w, MathToScene({0, 3.5f, 0}), size), 1), "the X2 axis is green");
    QVERIFY2(Dominant(image, Project(w, MathToScene({0, 0, 4.2f}), size), 0), "the X3 axis is red");
    const QPoint x1 = Project(w, MathToScene({3.5f, 0, 0}), size);
    const QColor c = image.pixelColor(x1);
    QVERIFY2(Dominant(image, x1, 2) || c.blue() > c.red() + 60, "the X1 axis is blue");
    // The arrow head of X2 sits at 5.
    QVERIFY(Dominant(image, Project(w, MathToScene({0, 5.05f, 0}), size), 1));

    // Hiding the axes leaves the background (or the plane) where X3 was.
    w.checkBox("Koordinatenkreuz")->click();
    w.AdvanceFrame(0);
    const QImage hidden = w.view()->Snapshot();
    QVERIFY(!Dominant(hidden, Project(w, MathToScene({0, 0, 4.2f}), size), 0));

    // A transparent sphere in front does not hide the opaque one behind it.
    w.checkBox("Koordinatenkreuz")->click();
    TObject& glass = w.workspace().document.Create(ObjectKind::Sphere);
    glass.visible = true;
    glass.sphere.radius = 1.5f;
    glass.material.frontDiffuse = glass.material.backDiffuse = {0, 0, 1, 0.3f};
    glass.material.blending = true;
    const Vector3 towardsCamera = w.fixedScene().dummyCube->AbsoluteToLocal(w.workspace().scene.camera.position);
    glass.SetPosition(MathToScene({0, 0, 2}) + Normalized(towardsCamera - MathToScene({0, 0, 2})) * 3.0f);
    w.AdvanceFrame(0);
    const QImage behind = w.view()->Snapshot();
    const QColor through = behind.pixelColor(centre);
    QVERIFY2(through.red() > 80, "the red sphere shows through the glass one");
    QVERIFY(through.blue() > 40);

    // Four-fold multisampling draws too.
    w.settings().AntiAliasing = true;
    w.ApplySettings();
    QVERIFY(w.view()->multisampling());
    QVERIFY(w.view()->Snapshot().pixelColor(centre).red() > 80);
  }

  void savesBmpAndPng() {
    MainWindow w(nullptr, QuietOptions());
    w.frameTimer()->stop();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString dir = QDir::tempPath() + "/geomira_pictures_" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    QVERIFY(w.SaveViewPictureTo(dir + "/view.bmp"));
    QFile bmp(dir + "/view.bmp");
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(54);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 32);  // bits per pixel
    const QImage back(dir + "/view.bmp");
    QCOMPARE(back.size(), w.view()->size() * w.view()->devicePixelRatio());
    QCOMPARE(back.pixelColor(1, 1), QColor(54, 54, 54));
    QVERIFY(w.SaveViewPictureTo(dir + "/view.PNG"));
    QCOMPARE(QImageReader(dir + "/view.PNG").format(), QByteArray("png"));
    QVERIFY(!w.SaveViewPictureTo("/nonexistent/dir/view.bmp"));
    QDir(dir).removeRecursively();
  }

  void cliRendersASceneFile() {
    const QString dir = QDir::tempPath() + "/geomira_cli_render_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
      SilentFrontend silent;
      Workspace ws(&silent, Describer{});
      TKugel& ball = NewSphere(ws, 0, 0, 2, 1);
      ball.SetColour({1, 0, 0, 1});
      ball.material.blending = false;
      Rename(&ball, "K1", ws.document);
      NewPoint(ws, 1, 2, 3);
      NewPlane(ws, 0, 0, 1, 1);
      SaveScene(ws, (dir + "/scene.gmd").toStdString());
    }
    QProcess cli;
    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.png", "--size", "400x300"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    const QImage png(dir + "/scene.png");
    QCOMPARE(png.size(), QSize(400, 300));
    QCOMPARE(png.pixelColor(1, 1), QColor(54, 54, 54));
    QVERIFY2(Dominant(png, {200, 150}, 0) || png.pixelColor(200, 130).red() > 150, "the red sphere near the middle");
    if (!qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty()) png.save(qEnvironmentVariable("GEOMIRA_SHOT_DIR") + "/cli.png");

    cli.start(GEOMIRA_CLI_PATH, {"render", dir + "/scene.gmd", dir + "/scene.bmp"});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(QImage(dir + "/scene.bmp").size(), QSize(1016, 779));

    // Bad input: a missing file, a bad size, an unwritable picture.
    const struct {
      QStringList args;
      int status;
    } bad[] = {{{"render", dir + "/missing.gmd", dir + "/x.png"}, 1},
               {{"render", dir + "/scene.gmd", dir + "/x.png", "--size", "0x5"}, 2},
               {{"render", dir + "/scene.gmd", dir + "/x.png", "--size", "gross"}, 2},
               {{"render", dir + "/scene.gmd", "/nonexistent/dir/x.png"}, 1}};
    for (const auto& b : bad) {
      cli.start(GEOMIRA_CLI_PATH, b.args);
      QVERIFY(cli.waitForFinished(120000));
      QCOMPARE(cli.exitCode(), b.status);
      QVERIFY(cli.readAllStandardError().contains("message: "));
    }
    QDir(dir).removeRecursively();
  }

  void screenshots() {
    if (qEnvironmentVariable("GEOMIRA_SHOT_DIR").isEmpty()) QSKIP("screenshots only on request");
    MainWindow w(nullptr, QuietOptions());
    w.resize(1016, 779);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(300);
    SaveShot(w, "standard");
    {
      const QImage view = w.view()->Snapshot();
      view.copy(QRect(view.width() / 2 - 120, view.height() / 2 - 80, 240, 160)).scaled(960, 640).save(
          qEnvironmentVariable("GEOMIRA_SHOT_DIR") + "/zoom.png");
    }
    w.navigator().ToggleProjection();
    QTest::qWait(200);
    SaveShot(w, "orthogonal");
    w.navigator().ToggleProjection();
    w.settings().ShowX1X3Grid = w.settings().ShowX2X3Plane = true;
    w.settings().BackgroundColor = MakeColorValue(255, 255, 255);
    w.settings().GridColor = MakeColorValue(0, 0, 128);
    w.settings().TicksColor = MakeColorValue(128, 0, 0);
    w.edit1()->setText("2");
    w.ApplySettings();
    QTest::qWait(200);
    SaveShot(w, "changed_settings");
  }

  void splashAndInfo() {
    TSplashScreen splash;
    QCOMPARE(splash.size(), QSize(428, 435));
    splash.show();
    splash.setProgress(60);
    QCOMPARE(splash.progress(), 60);
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage picture = splash.grab().toImage();
    QCOMPARE(picture.pixelColor(427, 300), QColor(0, 0, 128));  // navy beside the picture
    TInfoScreen info;
    info.show();
    QVERIFY(QTest::qWaitForWindowExposed(&info));
    const QString dir = qEnvironmentVariable("GEOMIRA_SHOT_DIR");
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
    Rename(&p, "P1", ws.document);
    TPunkt& q = NewPoint(ws, -2, 3, 1);
    Rename(&q, "Q", ws.document);
    NewSegment(ws, 2, 1, 3, -2, 3, 1);
    TGerade& g = NewLine(ws, 0, 0, 0, 1, -1, 0.5f);
    NewPlane(ws, 1, 1, 2, -4);
    NewCircle(ws, 0, -2, 1, 0, 0, 1, 1.5f);
    NewSphere(ws, -2, -3, 2, 1);
    TObject& locus = ws.document.Create(ObjectKind::Locus);
    locus.visible = true;
    locus.polyline.lineWidth = 3;
    locus.SetColour({1, 1, 0, 1});
    for (int i = 0; i <= 40; ++i) {
      const float t = i / 40.0f * 6.2832f;
      locus.polyline.nodes.push_back(MathToScene({3 * std::cos(t), 3 * std::sin(t), 0.5f * t}));
    }
    ws.tree.Select(ws.tree.NodeOf(&g));
    w.HighlightSelection();
    QTest::qWait(300);
    SaveShot(w, "objects");
  }
};

QTEST_MAIN(RenderTest)
#include "test_render.moc"
