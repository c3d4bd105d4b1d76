/*
 * Drives the main window through its menus, widgets, navigator and live settings object. It checks
 * fixed captions and sizes, and how the scale, ratio and step fields and the slider stay in step
 * with TSetting and the fixed scene. It checks the settings file read at start and rewritten on
 * close, and camera motion by wheel, drag, buttons and arrow keys. It also covers the fold states
 * of TMultiButton, start-file loading, tree selection glow and renaming, constructions and
 * save-dialog extensions. Most slots build their own MainWindow with QuietOptions; settings()
 * hands out the object ApplySettings reads, so a test can change it and then push it into fields,
 * scene and view.
 */
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QTreeView>
#include <cmath>
#include <fstream>
#include <sstream>

#include "construct/constructions.h"
#include "io/scene_file.h"
#include "io/settings.h"
#include "io/startup.h"
#include "model/realise.h"
#include "ui/info_screen.h"
#include "ui/tree_model.h"
#include "ui/main_window.h"
#include "tests/support/quiet_window.h"
#include "ui/multi_button.h"
#include "ui/panels.h"
#include "ui/view_3d.h"
#include "ui/picture_file.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Records the core's messages instead of showing boxes.
struct MessageRecorder : Frontend {
  // Texts in arrival order; Ask answers Yes to every question.
  std::vector<std::string> messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

// Angle in degrees between two directions, 90 for (1,0,0) and (0,1,0); the dot product is clamped
// to [-1, 1] because rounding of the normalised vectors can push it just past 1, where acos would
// give NaN.
float AngleBetween(Vector3 a, Vector3 b) {
  return std::acos(std::clamp(Dot(Normalized(a), Normalized(b)), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Every caption is compared verbatim, umlauts through fromUtf8, so a changed word, mnemonic or
  // order fails here.
  void fixedTexts() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Geomira"));

    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text();
    // & marks the mnemonic letter, so it is part of each caption compared.
    QCOMPARE(menus, QStringList({"&Datei", "&Bearbeiten", "&Neues Objekt erstellen", "&Einstellungen", "Verschiedenes",
                                 "Fenster", "Hilfe"}));
    // Menu entries without separators, in order.
    auto items = [](QMenu* m) {
      QStringList l;
      for (QAction* a : m->actions())
        if (!a->isSeparator()) l << a->text();
      return l;
    };
    QCOMPARE(items(w.findChild<QMenu*>("MenuDatei")),
             QStringList({"&Neu", QString::fromUtf8("Ö&ffnen"), "&Speichern", "Speichern mit Konstruktionsverlauf",
                          "Ansicht als Bild speichern", QString::fromUtf8("&Drucken…"), "Beispiele", "&Beenden"}));
    QCOMPARE(items(w.findChild<QMenu*>("MenuBearbeiten")),
             QStringList({QString::fromUtf8("Rückgängig machen"), "Wiederherstellen"}));
    QCOMPARE(w.action("ActUndo")->shortcut(), QKeySequence("Ctrl+Z"));
    QCOMPARE(w.action("ActRedo")->shortcut(), QKeySequence("Ctrl+Alt+Z"));
    QCOMPARE(items(w.findChild<QMenu*>("MenuNeu")), QStringList({"&Punkt", "&Strecke", "&Gerade", "E&bene", "&Kugel"}));
    QCOMPARE(items(w.findChild<QMenu*>("MenuVerschiedenes")), QStringList({QString::fromUtf8("Rückblende"), "Variablen"}));
    QCOMPARE(items(w.findChild<QMenu*>("MenuVariablen")), QStringList({"Alle"}));
    QCOMPARE(items(w.findChild<QMenu*>("MenuHilfe")), QStringList({"Handbuch", "Info..."}));
    QCOMPARE(items(w.viewMenu()), QStringList({QString::fromUtf8("Ansicht zurücksetzen"), "In X1-Richtung schauen",
                                               "In X2-Richtung schauen", "In X3-Richtung schauen"}));
    // Commands of windows that are not here yet stay off; ours are on.
    QVERIFY(!w.action("ActUndo")->isEnabled());
    QVERIFY(w.action("ActPoint")->isEnabled());
    QVERIFY(w.action("ActMenuPoint")->isEnabled());
    QVERIFY(w.action("ActOpen")->isEnabled());
    QVERIFY(w.action("ActSavePicture")->isEnabled());
    QVERIFY(w.action("ActInfo")->isEnabled());

    QStringList hints;
    for (QAction* a : w.toolBar()->actions())
      if (!a->isSeparator()) hints << a->toolTip();
    QCOMPARE(hints, QStringList({"Punkt erstellen", "Strecke erstellen", "Gerade erstellen", "Ebene erstellen",
                                 "Kreis erstellen", "Kugel erstellen", "Normale erstellen", "Objekte schneiden",
                                 "Gerade aus zwei Punkten erstellen", "Ebene aus drei Punkten erstellen",
                                 "Abstand bestimmen", "Winkel bestimmen", "Ortslinie", "Einstellungsleiste ausblenden",
                                 "Objektleiste ausblenden"}));
    QCOMPARE(w.toolBar()->height(), 42);

    // The status text follows the mouse over a button and stays after it.
    struct Status {
      const char* action;
      const char* text;
    } statuses[] = {{"ActPoint", "Drei Koordinaten angeben"},
                    {"ActSphere", "Den Mittelpunkt und den Radius angeben"},
                    {"ActCircle", "Den Mittelpunkt und den Radius angeben"},  // none of its own
                    {"ActIntersect", "Zwei oder mehr Objekte markieren zum Schneiden"},
                    {"ActLocus", "Einen Punkt markieren"}};
    // A mouse move at (5, 5) sent straight to each tool button widget must set the window's status
    // text; no leave event follows, so the text is checked right after the move.
    for (const Status& s : statuses) {
      QWidget* button = w.toolBar()->widgetForAction(w.action(s.action));
      QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(button, &move);
      QCOMPARE(w.statusText(), QString::fromUtf8(s.text));
    }

    // Titles and heights of the three collapsible sections and the widths of both side panels are
    // fixed in pixels.
    QCOMPARE(w.section(0)->titleBox()->title(), QString::fromUtf8("Maßstab"));
    QCOMPARE(w.section(1)->titleBox()->title(), QString("Koordinatensystem"));
    QCOMPARE(w.section(2)->titleBox()->title(), QString("Kamera - Feineinstellung"));
    QCOMPARE(w.section(0)->height(), 108);
    QCOMPARE(w.section(1)->height(), 161);
    QCOMPARE(w.section(2)->height(), 332);
    QCOMPARE(w.leftPanel()->width(), 240);
    QCOMPARE(w.rightPanel()->width(), 219);
    // Checked by default; the loop expects the other four of the eight boxes unchecked.
    const QStringList on = {"Koordinatenkreuz", "Beschriftungen", "X1-X2-Ebene", "X1-X2-Raster"};
    for (const char* t : {"Koordinatenkreuz", "Beschriftungen", "X1-X2-Ebene", "X1-X3-Ebene", "X2-X3-Ebene",
                          "X1-X2-Raster", "X1-X3-Raster", "X2-X3-Raster"}) {
      QVERIFY2(w.checkBox(t), t);
      QCOMPARE(w.checkBox(t)->isChecked(), on.contains(t));
    }
    QCOMPARE(w.edit1()->text(), QString("1"));
    QCOMPARE(w.edit2()->text(), QString("1"));
    QCOMPARE(w.edit3()->text(), QString("1"));
    QCOMPARE(w.scaleSlider()->minimum(), -4);
    QCOMPARE(w.scaleSlider()->maximum(), 4);
    QCOMPARE(w.projectionCaption()->text(), QString("perspektivisch"));
    QVERIFY(w.findChild<QPushButton*>("StandardPosition"));
    QCOMPARE(w.findChild<QPushButton*>("StandardPosition")->text(), QString("Standardposition wiederherstellen"));
    QCOMPARE(w.findChild<QLabel*>("CameraPicture")->toolTip(), QString("Kamera rotieren"));
    QCOMPARE(w.findChild<QPushButton*>("Rot2Minus")->text(), QString("  -"));
    QCOMPARE(w.findChild<QPushButton*>("Rot2Plus")->text(), QString("+  "));
    QCOMPARE(w.findChild<QPushButton*>("Rot3Plus")->toolTip(), QString("in X3-Richtung rotieren"));

    // VerticalCaption breaks a caption into short pieces joined by "\n\r": here X1- with a space,
    // two spaces, then Ro, ta, ti, on.
    QCOMPARE(MainWindow::VerticalCaption("X1-   Rotation"), QString("X1- \n\r  \n\rRo\n\rta\n\rti\n\ron"));
    QCOMPARE(MainWindow::VerticalCaption("X3-   Rotation"), QString("X3- \n\r  \n\rRo\n\rta\n\rti\n\ron"));
    // close returns true, so nothing holds the window open.
    QVERIFY(w.close());
  }

  void collapsingASectionKeepsTheOthersInPlace() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int y1 = w.section(1)->y();
    // A click on the title box collapses the section to its title height plus 4; the section below
    // keeps its y, and a second click restores 108.
    QTest::mouseClick(w.section(0)->titleBox(), Qt::LeftButton);
    QCOMPARE(w.section(0)->height(), CollapsibleSection::kTitleHeight + 4);
    QCOMPARE(w.section(1)->y(), y1);
    QTest::mouseClick(w.section(0)->titleBox(), Qt::LeftButton);
    QCOMPARE(w.section(0)->height(), 108);
  }

  // The three fields are ratio a : b and tick step; each setText applies at once and may rewrite
  // the fields.
  void scaleFields() {
    MainWindow w(nullptr, QuietOptions());
    TSetting& s = w.settings();
    // Step of the grid lines along x in the first grid, read fresh after each change.
    auto grid = [&] { return w.fixedScene().grids[0]->grid.x.step; };

    // 2 : 1 draws the objects twice as large, ticks every 0,5, grid lines every unit.
    w.edit1()->setText("2");
    // setText alone applies the value, no Return needed; scale 2 gives a step of 0,5, shown with a
    // decimal comma.
    QCOMPARE(s.Scale, 2.0f);
    QCOMPARE(s.Step, 0.5f);
    QCOMPARE(w.edit1()->text(), QString("2"));
    QCOMPARE(w.edit2()->text(), QString("1"));
    QCOMPARE(w.edit3()->text(), QString("0,5"));
    QCOMPARE(grid(), 1.0f);
    QCOMPARE(w.fixedScene().objects->GetScale().x, 2.0f);
    const SceneNode& x1 = *w.fixedScene().tickGroups[0];
    // Child 1 is the first tick label: -2,5 times the scale 2 puts it at z = -5, and the last
    // child is 2,5, so the labels span scene units -5 to 5.
    QCOMPARE(QString::fromStdString(x1.Child(1).text.text), QString("-2,5"));
    QCOMPARE(x1.Child(1).GetPosition().z, -5.0f);
    QCOMPARE(QString::fromStdString(x1.Child(x1.ChildCount() - 1).text.text), QString("2,5"));

    // Typing 0,5 passes through 0 and 0, without effect.
    w.edit1()->setText("1");
    QCOMPARE(s.Scale, 1.0f);
    w.edit1()->clear();
    // 0 and "0," leave the scale at 1; only a positive reading takes effect.
    w.edit1()->setText("0");
    QCOMPARE(s.Scale, 1.0f);
    w.edit1()->setText("0,");
    QCOMPARE(s.Scale, 1.0f);
    w.edit1()->setText("0,5");
    QCOMPARE(s.Scale, 0.5f);
    QCOMPARE(s.Step, 2.0f);
    // 0,5 : 1 is shown reduced as 1 : 2, and the step becomes 2.
    QCOMPARE(w.edit1()->text(), QString("1"));
    QCOMPARE(w.edit2()->text(), QString("2"));

    // Unreadable text: Edit1 undoes the change, Edit2 ignores it.
    w.edit1()->setText("abc");
    QCOMPARE(w.edit1()->text(), QString("1"));
    QCOMPARE(s.Scale, 0.5f);
    w.edit2()->setText("x");
    QCOMPARE(s.Scale, 0.5f);
    // Restores a readable ratio field before the next checks.
    w.edit2()->setText("2");
    // Zero or negative would break the view: ignored.
    w.edit1()->setText("-3");
    QCOMPARE(s.Scale, 0.5f);
    w.edit1()->setText("0,0");
    QCOMPARE(s.Scale, 0.5f);

    // Slider: 10^-p : 1 below zero, 1 : 10^p above.
    struct Row {
      int p;
      const char *a, *b;
      float scale;
    } rows[] = {{-4, "10000", "1", 10000}, {-2, "100", "1", 100}, {4, "1", "10000", 0.0001f}, {2, "1", "100", 0.01f},
                {0, "1", "1", 1}};
    // p = -4 reads 10000 : 1 and scale 10000; p = 2 reads 1 : 100 and scale 0,01; each time the
    // step is the inverse of the scale.
    for (const Row& r : rows) {
      w.scaleSlider()->setValue(r.p);
      QCOMPARE(w.edit1()->text(), QString(r.a));
      QCOMPARE(w.edit2()->text(), QString(r.b));
      // Relative tolerance, as 0,0001 and 0,01 are not exact in float.
      QVERIFY(std::abs(s.Scale - r.scale) <= 1e-6f * r.scale);
      QVERIFY(std::abs(s.Step * s.Scale - 1) < 1e-5f);  // one tick per scene unit
    }

    // "Schritt": 0,05 is raised to 1 (20 labels per unit), 0,1 stays.
    w.edit3()->setText("0,05");
    // With scale 1 from the last slider row, 0,05 would give twenty labels per unit, so it is
    // raised to 1 and the field rewritten.
    QCOMPARE(s.Step, 1.0f);
    QCOMPARE(w.edit3()->text(), QString("1"));
    w.edit3()->setText("0,1");
    QCOMPARE(s.Step, 0.1f);
    QCOMPARE(w.edit3()->text(), QString("0,1"));
    QVERIFY(std::abs(grid() - 0.1f) < 1e-6f);
    // One child at index 0 that is not a label, plus 101 labels from -5 to 5 in steps of 0,1.
    QCOMPARE(w.fixedScene().tickGroups[1]->ChildCount(), 1 + 101);
    w.edit3()->setText("zwei");
    QCOMPARE(s.Step, 0.1f);
  }

  // Writes straight into TSetting, then one ApplySettings call must carry every value into the
  // scene, the view and the check boxes.
  void applySettings() {
    MainWindow w(nullptr, QuietOptions());
    TSetting& s = w.settings();
    FixedScene& f = w.fixedScene();
    // Colours are packed values with separate alphas; ApplySettings turns them into Vector4 with
    // components from 0 to 1, so 255 becomes 1.
    s.GridColor = MakeColorValue(255, 0, 0);
    s.GridAlpha = 0.25f;
    s.GroundPlaneColor = MakeColorValue(0, 0, 255);
    s.GroundPlaneAlpha = 0.75f;
    s.TicksColor = MakeColorValue(0, 255, 0);
    s.TicksAlpha = 0.5f;
    s.BackgroundColor = MakeColorValue(10, 20, 30);
    s.AntiAliasing = false;
    s.ShowAxes = false;
    s.ShowX1X3Plane = true;
    s.ShowX2X3Grid = true;
    w.ApplySettings();
    // Every grid, both sides of every plane and every tick label must carry the new colour with
    // its alpha.
    for (SceneNode* g : f.grids) QCOMPARE(g->grid.lineColor, (Vector4{1, 0, 0, 0.25f}));
    for (SceneNode* p : f.planes) {
      QCOMPARE(p->material.frontDiffuse, (Vector4{0, 0, 1, 0.75f}));
      QCOMPARE(p->material.backDiffuse, (Vector4{0, 0, 1, 0.75f}));
    }
    for (SceneNode* t : f.tickGroups)
      for (int i = 0; i < t->ChildCount(); ++i) QCOMPARE(t->Child(i).material.frontDiffuse, (Vector4{0, 1, 0, 0.5f}));
    QCOMPARE(w.view()->background(), QColor(10, 20, 30));
    QVERIFY(!w.view()->multisampling());
    QVERIFY(!f.koordinates->visible);
    // Index 1 of planes and index 2 of grids answer to ShowX1X3Plane and ShowX2X3Grid set above.
    QVERIFY(f.planes[1]->visible);
    QVERIFY(f.grids[2]->visible);
    // The check boxes follow the settings, not just the scene.
    QVERIFY(!w.checkBox("Koordinatenkreuz")->isChecked());
    QVERIFY(w.checkBox("X2-X3-Raster")->isChecked());

    // A click toggles its field and applies it.
    w.checkBox("X1-X2-Raster")->click();
    QVERIFY(!s.ShowX1X2Grid);
    QVERIFY(!f.grids[0]->visible);

    struct Row {
      float scale, step;
      const char *a, *b, *step3;
    } rows[] = {{0.25f, 4, "1", "4", "4"}, {2.5f, 0.4f, "2,5", "1", "0,4"}, {1, 0.01f, "1", "1", "1"},
                {1, 0.1f, "1", "1", "0,1"}};
    // 0,25 with step 4 reads 1 : 4; 2,5 reads 2,5 : 1; a step of 0,01 at scale 1 is shown as 1
    // while 0,1 stays; the scene scale follows Scale each time.
    for (const Row& r : rows) {
      s.Scale = r.scale;
      s.Step = r.step;
      w.ApplySettings();
      QCOMPARE(w.edit1()->text(), QString(r.a));
      QCOMPARE(w.edit2()->text(), QString(r.b));
      QCOMPARE(w.edit3()->text(), QString(r.step3));
      QCOMPARE(f.objects->GetScale().x, r.scale);
    }
  }

  // Reads an incomplete settings file at start and checks what closing writes back.
  void settingsFileAtStartAndClose() {
    // Folder unique to this process id, emptied first so an earlier run cannot leave a file
    // behind.
    const QString dir = QDir::tempPath() + "/geomira_ui_settings_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const std::filesystem::path file = (dir + "/config.ini").toStdString();
    {
      std::ofstream out(file);
      // Anti-aliasing off, background 255 and grid 65280; the checks below read these as a red
      // background and green grid lines.
      out << "[Display]\nAnti_Aliasing=0\n[Colors]\nBackground=255\nGrid=65280\n";
    }
    // Default-constructed options with only the settings file set.
    MainWindowOptions o;
    o.settingsFile = file;
    {
      MainWindow w(nullptr, o);
      QCOMPARE(w.settings().BackgroundColor, 255u);
      QCOMPARE(w.view()->background(), QColor(255, 0, 0));
      QVERIFY(!w.view()->multisampling());
      QCOMPARE(w.fixedScene().grids[0]->grid.lineColor.y, 1.0f);
      w.settings().ShowX1X2Grid = false;
      // The block ends here so the window is gone before the file is read back.
      w.close();
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string t = text.str();
    // Sections new to the file come after those it had, in their order.
    QVERIFY(t.find("[Display]") < t.find("[Colors]"));
    QVERIFY(t.find("[Colors]") < t.find("[Version]"));
    QVERIFY(t.find("[Version]") < t.find("[Grid]"));
    QVERIFY(t.find("[Colors]") < t.find("[Grid]"));
    QVERIFY(t.find("[Grid]") < t.find("[Environment]"));
    QVERIFY(t.find("X1X2Raster=0") != std::string::npos);
    QVERIFY(t.find("GridAlpha=1") != std::string::npos);  // missing on reading: opaque
    QDir(dir).removeRecursively();
  }

  // Camera constants are checked both on the navigator's result and on the helper functions that
  // compute them.
  void cameraConstants() {
    MainWindow w(nullptr, QuietOptions());
    Navigator& nav = w.navigator();
    Camera& camera = w.workspace().scene().camera;
    TSetting& s = w.settings();

    // One wheel notch forward: 0.88 of the distance (perspective), scene scale x 1.12 (orthogonal).
    camera.position = {0, 0, 10};
    // 120 is one wheel notch: in perspective the distance shrinks to 0,88 of 10, that is 8,8.
    nav.Wheel(120, false);
    QVERIFY(std::abs(camera.position.z - 8.8f) < 1e-5f);
    QCOMPARE(WheelDistanceFactor(120), 0.88f);
    // Switches to orthogonal projection, where a notch multiplies sceneScale by 1,12 instead; the
    // second toggle returns the caption of the projection now in force.
    nav.ToggleProjection();
    const float scale = camera.sceneScale;
    nav.Wheel(120, false);
    QVERIFY(std::abs(camera.sceneScale - scale * 1.12f) < 1e-6f);
    QCOMPARE(QString::fromStdString(nav.ToggleProjection()), QString("perspektivisch"));

    // A 10-pixel drag to the left with sensitivity 10 orbits 10 degrees.
    QCOMPARE(s.MouseSensitivity, 10);
    QCOMPARE(OrbitDegrees(10, 10), 10.0f);
    camera.position = {0, 0, 10};
    const Vector3 before = camera.position;
    nav.MousePress(100, 100);
    // The flags after the position are the left, right and middle buttons and one more; a 10-pixel
    // move left with only the left held orbits 10 degrees.
    nav.MouseMove(90, 100, true, false, false, false);
    QVERIFY(std::abs(AngleBetween(before, camera.position) - 10) < 0.01f);
    // Orbiting keeps the distance to the origin at 10.
    QVERIFY(std::abs(Length(camera.position) - 10) < 1e-4f);

    // Shift with a notch doubles the scale; the fields read 2 : 1.
    nav.Wheel(120, true);
    QCOMPARE(s.Scale, 2.0f);
    QCOMPARE(s.Step, 0.5f);
    QCOMPARE(w.edit1()->text(), QString("2"));
    QCOMPARE(w.edit2()->text(), QString("1"));
    nav.Wheel(-120, true);
    QCOMPARE(s.Scale, 1.0f);

    // Left and right held: zoom by 1 - dy / (MS * 10).
    camera.position = {0, 0, 10};
    nav.MousePress(0, 100);
    nav.MouseMove(0, 90, true, true, false, false);
    // dy = 100 - 90 = 10 with sensitivity 10 gives 1 - 10 / 100 = 0,9, so the distance 10 becomes
    // 9.
    QVERIFY(std::abs(camera.position.z - 9) < 1e-5f);

    // Middle: pan camera and target together.
    camera.position = {0, 0, 10};
    nav.MousePress(0, 0);
    nav.MouseMove(-10, 0, false, false, true, false);
    // Dragging 10 pixels left moves camera and target cube 0,2 to the right.
    QVERIFY(std::abs(camera.position.x - 0.2f) < 1e-5f);
    QVERIFY(std::abs(w.fixedScene().targetCube->GetPosition().x - 0.2f) < 1e-5f);
  }

  // Button times are passed in as milliseconds, so the test sets the clock instead of waiting.
  void rotationButtonsAndViews() {
    MainWindow w(nullptr, QuietOptions());
    Navigator& nav = w.navigator();
    FixedScene& f = w.fixedScene();

    // Pressing a plus button starts the axis at 100; releasing at 10000 ms stops it again.
    nav.RotationPressed(RotationAxis::X3, true);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X3), 100.0f);
    nav.RotationReleased(RotationAxis::X3, true, 10000);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X3), 0.0f);
    // A second release within 200 ms: a double click keeps it turning.
    nav.RotationPressed(RotationAxis::X3, true);
    // Released 150 ms after the previous release, within the 200 ms window, so the axis keeps
    // turning at 100.
    nav.RotationReleased(RotationAxis::X3, true, 10150);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X3), 100.0f);
    const Vector3 d0 = f.dummyCube->GetDirection();
    // 0,1 s at 100 degrees per second turns the direction cube by 10 degrees.
    w.AdvanceFrame(0.1);
    QVERIFY(std::abs(AngleBetween(d0, f.dummyCube->GetDirection()) - 10) < 0.05f);
    // Clicking a button of the axis again stops it.
    nav.RotationPressed(RotationAxis::X3, false);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X3), -100.0f);
    nav.RotationReleased(RotationAxis::X3, false, 20000);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X3), 0.0f);
    // Axes keep separate speeds; X1 and X2 start with the signs of their buttons.
    nav.RotationPressed(RotationAxis::X1, false);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X1), -100.0f);
    nav.RotationPressed(RotationAxis::X2, true);
    QCOMPARE(nav.RotationSpeed(RotationAxis::X2), 100.0f);

    // Looking along X2 and back to the standard view.
    w.edit1()->setText("3");
    // Scale 3 from the field; looking along X2 turns the direction to (-1, 0, 0) and sets
    // sceneScale 1,5.
    nav.LookAlong(1);
    QCOMPARE(f.dummyCube->GetDirection(), (Vector3{-1, 0, 0}));
    QCOMPARE(w.workspace().scene().camera.sceneScale, 1.5f);
    // The standard view resets direction, up, Scale and the field as well as sceneScale, here to
    // 1,1.
    nav.StandardView();
    QVERIFY(Length(f.dummyCube->GetDirection() - kStartDirection) < 1e-5f);
    QVERIFY(Length(f.dummyCube->GetUp() - kStartUp) < 1e-5f);
    QCOMPARE(w.settings().Scale, 1.0f);
    QCOMPARE(w.edit1()->text(), QString("1"));
    QCOMPARE(w.workspace().scene().camera.sceneScale, 1.1f);

    // Camera fields: the camera in the frame of the coordinate system.
    Orient(*f.dummyCube, {0, 0, 1}, {0, 1, 0});
    // With the cube turned so its direction is (0,0,1), the camera at (1,2,3) reads as 3, 1, 2 in
    // the frame of the coordinate system, and entering 4, 5, 6 stores (5, 6, 4).
    w.workspace().scene().camera.position = {1, 2, 3};
    auto texts = nav.PositionTexts();
    QCOMPARE(QString::fromStdString(texts[0]), QString("3"));
    QCOMPARE(QString::fromStdString(texts[1]), QString("1"));
    QCOMPARE(QString::fromStdString(texts[2]), QString("2"));
    QVERIFY(nav.SetPositionFromTexts("4", "5", "6"));
    QCOMPARE(w.workspace().scene().camera.position, (Vector3{5, 6, 4}));
    // One unreadable coordinate rejects all three, leaving the position unchanged.
    QVERIFY(!nav.SetPositionFromTexts("a", "5", "6"));
    QCOMPARE(w.workspace().scene().camera.position, (Vector3{5, 6, 4}));
    // Zoom text is clamped: 150 returns and sets 100, -1 returns 0; unreadable text gives an empty
    // string.
    QCOMPARE(QString::fromStdString(nav.SetZoomFromText("150")), QString("100"));
    QCOMPARE(w.workspace().scene().camera.sceneScale, 100.0f);
    QCOMPARE(QString::fromStdString(nav.SetZoomFromText("-1")), QString("0"));
    QVERIFY(nav.SetZoomFromText("x").empty());
  }

  void panelTogglesRestoreTheZoom() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Camera& camera = w.workspace().scene().camera;
    const float before = camera.sceneScale;
    // Hiding the left panel raises sceneScale and turns the tooltip to einblenden; showing it
    // again brings sceneScale back within 1e-6.
    w.action("ActToggleLeft")->trigger();
    QVERIFY(!w.leftPanel()->isVisible());
    QCOMPARE(w.action("ActToggleLeft")->toolTip(), QString("Einstellungsleiste einblenden"));
    QVERIFY(camera.sceneScale > before);
    w.action("ActToggleLeft")->trigger();
    QVERIFY(w.leftPanel()->isVisible());
    QVERIFY(std::abs(camera.sceneScale - before) < 1e-6f);
    // The right panel's toggle makes the same round trip.
    w.action("ActToggleRight")->trigger();
    QCOMPARE(w.action("ActToggleRight")->toolTip(), QString("Objektleiste einblenden"));
    w.action("ActToggleRight")->trigger();
    QVERIFY(std::abs(camera.sceneScale - before) < 1e-6f);
  }

  void multiButton() {
    QWidget host;
    host.resize(200, 300);
    TMultiButton m(39, 38, &host);
    int runs[4] = {};
    QString status;
    connect(&m, &TMultiButton::statusTextChanged, [&](const QString& t) { status = t; });
    // Three choices below the top button, so four buttons; each lambda counts its own calls in
    // runs.
    m.SetChoices({{QIcon(), {}, [&] { ++runs[1]; }, "eins"},
                  {QIcon(), "zwei", [&] { ++runs[2]; }, "zwei"},
                  {QIcon(), "drei", [&] { ++runs[3]; }, "drei"}},
                 1);
    // The poll timer is stopped so each Poll call below is one step driven by hand with a cursor
    // position.
    m.pollTimer()->stop();
    QCOMPARE(m.height(), 38);
    QCOMPARE(m.buttonCount(), 4);

    // Leaving within the start delay does nothing.
    m.Poll({5, 5});
    QCOMPARE(m.state(), TMultiButton::FoldState::Unfolding);
    QCOMPARE(m.pollTimer()->interval(), 500);
    m.Poll({-5, -5});
    QCOMPARE(m.state(), TMultiButton::FoldState::Idle);
    QCOMPARE(m.height(), 38);

    // Resting unfolds in steps of 15 to 4 x 38, leaving folds back.
    m.Poll({5, 5});
    // Bounded by guard so an unfold that never ends fails the compare instead of hanging; the
    // interval is 10 ms once unfolded.
    int guard = 0;
    while (!m.unfolded() && guard++ < 100) m.Poll({5, 5});
    QCOMPARE(m.height(), 4 * 38);
    QCOMPARE(m.pollTimer()->interval(), 10);
    // (-5, 400) lies outside even the unfolded height of 4 x 38 = 152.
    m.Poll({-5, 400});
    QCOMPARE(m.state(), TMultiButton::FoldState::Folding);
    guard = 0;
    while (!m.folded() && guard++ < 100) m.Poll({-5, 400});
    QCOMPARE(m.height(), 38);
    QCOMPARE(m.state(), TMultiButton::FoldState::Idle);

    // Choosing takes the choice over and runs it; the top then runs it again.
    m.button(3)->click();
    QCOMPARE(runs[3], 1);
    QCOMPARE(m.button(0)->toolTip(), QString("drei"));
    m.button(0)->click();
    QCOMPARE(runs[3], 2);
    QCOMPARE(runs[1], 0);

    // Folded with the mouse away, the button sleeps; the mouse coming wakes it.
    TMultiButton idle(39, 38, &host);
    // A button made without choices polls from construction; one poll outside while folded stops
    // both timers until an enter event restarts them.
    QVERIFY(idle.pollTimer()->isActive());
    idle.Poll({-5, -5});
    QVERIFY(!idle.pollTimer()->isActive());
    QVERIFY(!idle.drawTimer()->isActive());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&idle, &enter);
    QVERIFY(idle.pollTimer()->isActive());
    QVERIFY(idle.drawTimer()->isActive());

    // Only a top button: never unfolds.
    TMultiButton single(39, 38, &host);
    single.pollTimer()->stop();
    // Without choices there is nothing to unfold, so the state stays Idle at the folded height.
    single.Poll({5, 5});
    QCOMPARE(single.state(), TMultiButton::FoldState::Idle);
    QCOMPARE(single.height(), 38);
  }

  void startFileLoadsOrReports() {
    const QString dir = QDir::tempPath() + "/geomira_start_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    {
      // A separate workspace with a silent frontend saves a scene holding point A; the block
      // closes it before the window loads the file.
      SilentFrontend silent;
      Workspace ws(&silent, nullptr);
      Rename(&NewPoint(ws, 1, 2, 3), "A", ws.document());
      geomira::SaveScene(ws, (dir + "/start.GMD").toStdString());
    }
    MainWindowOptions o = QuietOptions();
    o.startFile = (dir + "/start.GMD").toStdString();
    {
      MainWindow w(nullptr, o);
      QVERIFY(FindObject("A", w.workspace().document()));
      // The node the loader selected is lit like a selection made by hand.
      QCOMPARE(w.workspace().tree().SelectionCount(), 1);
      // Emission (1,1,1,1) is the glow of a selected object; unselected ones show (0,0,0,1)
      // further down.
      QCOMPARE(Drawn(w.workspace(), *w.workspace().tree().Selected()->Object).material.frontEmission, (Vector4{1, 1, 1, 1}));
    }
    // A damaged file: the message, then the program starts with what was read.
    {
      std::ofstream bad((dir + "/bad.gmd").toStdString(), std::ios::binary);
      bad << "a\r\nkeine Zahl\r\n";
    }
    o.startFile = (dir + "/bad.gmd").toStdString();
    QString shown;
    QTimer closer;
    // Constructing the window shows a modal box; this timer, firing every 50 ms inside the box's
    // event loop, records its text and accepts it so construction can finish.
    connect(&closer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
          shown = box->text();
          box->accept();
        }
    });
    closer.start(50);
    {
      MainWindow w(nullptr, o);
    }
    // The complaint, then the loader's own reason naming the line.
    QVERIFY(shown.startsWith(QString::fromUtf8(kLoadFailedMessage)));
    QVERIFY2(shown.contains("Zeile 2"), qPrintable(shown));
    QDir(dir).removeRecursively();
  }

  // Two objects named by hand and entered into the tree, so their rows carry the names clicked
  // below.
  void treeSelectionHighlightsAndRenames() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    TPunkt& p1 = NewPoint(ws, 1, 0, 0);
    Rename(&p1, "P1", ws.document());
    ws.tree().SetText(ws.tree().NodeOf(&p1), "P1");
    TGerade& g = NewLine(ws, 0, 0, 0, 1, 1, 0);
    Rename(&g, "g1", ws.document());
    ws.tree().SetText(ws.tree().NodeOf(&g), "g1");
    ws.tree().ClearSelection();
    w.AdvanceFrame(0);  // the view follows the core's tree
    const float radius = Drawn(ws, g).cylinder.topRadius;

    // Ctrl-clicks add in the order of clicking.
    QTreeView* tree = w.treeView();
    auto* model = tree->model();
    // Row 0 of the model holds the points and row 2 the lines; index(0, 0, parent) is each group's
    // first object.
    const QModelIndex lineIndex = model->index(0, 0, model->index(2, 0));
    const QModelIndex pointIndex = model->index(0, 0, model->index(0, 0));
    QCOMPARE(lineIndex.data().toString(), QString("g1"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(lineIndex).center());
    // Ctrl-click adds P1 after g1, and the core's selection keeps that order.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(pointIndex).center());
    QCOMPARE(ws.tree().SelectionCount(), 2);
    QCOMPARE(ws.tree().Selection()[0]->Text, std::string("g1"));
    QCOMPARE(ws.tree().Selection()[1]->Text, std::string("P1"));
    // Selected objects glow; lines get 0.001 thicker.
    QCOMPARE(Drawn(ws, g).material.frontEmission, (Vector4{1, 1, 1, 1}));
    QCOMPARE(Drawn(ws, p1).material.frontEmission, (Vector4{1, 1, 1, 1}));
    QCOMPARE(DrawnLabel(ws, p1).material.frontEmission, (Vector4{1, 1, 1, 1}));
    QVERIFY(std::abs(Drawn(ws, g).cylinder.topRadius - (radius + 0.001f)) < 1e-7f);
    // Selecting the point alone restores the line.
    tree->selectionModel()->select(pointIndex, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(ws.tree().SelectionCount(), 1);
    QCOMPARE(Drawn(ws, g).material.frontEmission, (Vector4{0, 0, 0, 1}));
    QVERIFY(std::abs(Drawn(ws, g).cylinder.topRadius - radius) < 1e-7f);

    // Renaming to a taken name: the message and the next free number.
    struct Recorder : Frontend {
      std::vector<std::string> messages;
      void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
      Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
    } recorder;
    Frontend* before = ws.frontend();
    ws.SetFrontend(&recorder);
    TreeNode* lineNode = ws.tree().NodeOf(&g);
    // P1 is taken, so the line gets the next free number, P2, together with the message.
    QCOMPARE(ObjectTreeModel::RenameObject(ws, *lineNode, "P1"), std::string("P2"));
    QCOMPARE(recorder.messages, std::vector<std::string>{"Name schon vorhanden"});
    QCOMPARE(g.Name, std::string("P2"));
    QCOMPARE(lineNode->Text, std::string("P2"));
    QCOMPARE(ObjectTreeModel::RenameObject(ws, *lineNode, "P2"), std::string("P2"));  // its own name: no message
    QCOMPARE(recorder.messages.size(), std::size_t(1));
    QCOMPARE(ObjectTreeModel::RenameObject(ws, *lineNode, "h"), std::string("h"));
    // rfind with position 0 tests that the last recorded action string starts with ChangeName.
    QVERIFY(ws.actions().Strings.back().rfind("ChangeName", 0) == 0);  // recorded
    // Puts back the window's own frontend, so the workspace does not keep pointing at the
    // recorder, which is destroyed before the window.
    ws.SetFrontend(before);

    // Space hides and shows the selected object.
    w.AdvanceFrame(0);
    tree->setFocus();
    tree->selectionModel()->select(model->index(0, 0, model->index(0, 0)), QItemSelectionModel::ClearAndSelect);
    QVERIFY(p1.Visible);
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(!p1.Visible);
    QTest::keyClick(tree, Qt::Key_Space);
    QVERIFY(p1.Visible);
    // Group labels cannot be edited.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(pointIndex) & Qt::ItemIsEditable);
  }

  void viewMenuOnRightClickOnly() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Counts the signal that asks for the view menu.
    QSignalSpy menu(w.view(), &View3D::contextMenuWanted);
    QWidget* view = w.view();
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, {50, 50});
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, {50, 50});
    QCOMPARE(menu.count(), 1);
    w.viewMenu()->close();
    // With the left button held the right click opens nothing.
    QMouseEvent leftDown(QEvent::MouseButtonPress, QPointF(60, 60), view->mapToGlobal(QPointF(60, 60)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &leftDown);
    QMouseEvent rightDown(QEvent::MouseButtonPress, QPointF(60, 60), view->mapToGlobal(QPointF(60, 60)),
                          Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &rightDown);
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(60, 60), view->mapToGlobal(QPointF(60, 60)),
                        Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &rightUp);
    QCOMPARE(menu.count(), 1);
    QMouseEvent leftUp(QEvent::MouseButtonRelease, QPointF(60, 60), view->mapToGlobal(QPointF(60, 60)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &leftUp);

    // The clock runs once per drawn frame while something moves.
    w.fixedScene().dummyCube->inertia.turnSpeed = 100;
    QTest::mouseClick(w.view(), Qt::LeftButton, Qt::NoModifier, {70, 70});
    const int frames = w.view()->framesDrawn();
    QTRY_VERIFY_WITH_TIMEOUT(w.view()->framesDrawn() > frames + 2, 20000);
  }

  void constructionButtonsAndUndo() {
    MainWindow w(nullptr, QuietOptions());
    Workspace& ws = w.workspace();
    TPunkt& a = NewPoint(ws, 0, 0, 0);
    Rename(&a, "A", ws.document());
    ws.tree().SetText(ws.tree().NodeOf(&a), "A");
    TPunkt& b = NewPoint(ws, 1, 2, 3);
    Rename(&b, "B", ws.document());
    ws.tree().SetText(ws.tree().NodeOf(&b), "B");
    // A and B form the selection in that order for the line construction.
    ws.tree().Select(ws.tree().NodeOf(&a));
    ws.tree().AddToSelection(ws.tree().NodeOf(&b));
    // "Gerade durch 2 Punkte" from the first drop-down button.
    w.multiButton(0)->button(3)->click();
    QCOMPARE(ws.document().CountOf(ObjectKind::Line), 1);
    QCOMPARE(w.multiButton(0)->button(0)->toolTip(), QString("Gerade durch 2 Punkte"));
    // Undo is checked enabled only after a frame has run.
    w.AdvanceFrame(0);
    QVERIFY(w.action("ActUndo")->isEnabled());
    w.action("ActUndo")->trigger();
    QCOMPARE(ws.document().CountOf(ObjectKind::Line), 0);
    QVERIFY(w.action("ActRedo")->isEnabled());
    w.action("ActRedo")->trigger();
    QCOMPARE(ws.document().CountOf(ObjectKind::Line), 1);
    // Selecting a point shows its properties.
    QTreeView* tree = w.treeView();
    w.AdvanceFrame(0);
    // Selecting the first point fills the property memo.
    tree->selectionModel()->select(tree->model()->index(0, 0, tree->model()->index(0, 0)),
                                   QItemSelectionModel::ClearAndSelect);
    QVERIFY(!w.memo()->toPlainText().isEmpty());
  }

  void captionsAreNeverCut() {
    // The check boxes show their whole text at every window size.
    MainWindow w(nullptr, QuietOptions());
    for (QSize size : {QSize(1016, 779), QSize(640, 480), QSize(1600, 1000)}) {
      w.resize(size);
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QCoreApplication::processEvents();
      for (const char* t : {"Koordinatenkreuz", "Beschriftungen", "X1-X2-Ebene", "X1-X3-Ebene", "X2-X3-Ebene",
                            "X1-X2-Raster", "X1-X3-Raster", "X2-X3-Raster"}) {
        QCheckBox* box = w.checkBox(t);
        // At each size every box must be at least as wide as its size hint, and its right edge
        // must lie inside the left panel.
        QVERIFY2(box->width() >= box->sizeHint().width(),
                 qPrintable(QString("%1: %2 < %3").arg(t).arg(box->width()).arg(box->sizeHint().width())));
        QVERIFY2(box->mapTo(w.leftPanel(), QPoint(box->width(), 0)).x() <= w.leftPanel()->width(), t);
      }
    }
  }

  void dropDownTopButtonsRunOnAFreshStart() {
    struct Row {
      int button;
      ObjectKind kind;
      int points;
    } rows[] = {{0, ObjectKind::Segment, 2}, {1, ObjectKind::Plane, 3}};
    // The top button of drop-down 0 with two selected points must build one segment, that of
    // drop-down 1 with three points one plane, both without any message.
    for (const Row& r : rows) {
      MainWindow w(nullptr, QuietOptions());
      Workspace& ws = w.workspace();
      MessageRecorder recorder;
      ws.SetFrontend(&recorder);
      ws.tree().ClearSelection();
      // Three points not on one line, so the plane case has a plane to build.
      const Vector3 at[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
      std::vector<TreeNode*> nodes;
      for (int i = 0; i < r.points; ++i) {
        TPunkt& p = NewPoint(ws, at[i].x, at[i].y, at[i].z);
        const std::string name = std::string(1, char('A' + i));
        Rename(&p, name, ws.document());
        ws.tree().SetText(ws.tree().NodeOf(&p), name);
        nodes.push_back(ws.tree().NodeOf(&p));
      }
      ws.tree().ClearSelection();
      // All created points form the selection, in creation order.
      for (TreeNode* node : nodes) ws.tree().AddToSelection(node);
      w.multiButton(r.button)->button(0)->click();
      QVERIFY2(recorder.messages.empty(), recorder.messages.empty() ? "" : recorder.messages[0].c_str());
      QCOMPARE(ws.document().CountOf(r.kind), 1);
    }
  }

  void constructionsLeaveOnlyTheSelectionLit() {
    // A plane selected before a construction stops glowing once the new
    // object is the selection.
    for (void (*command)(Workspace&) : {&MakeNormalClick, &Plane3PButton}) {
      MainWindow w(nullptr, QuietOptions());
      Workspace& ws = w.workspace();
      MessageRecorder recorder;
      ws.SetFrontend(&recorder);
      auto name = [&](TObject& o, const std::string& n) {
        Rename(&o, n, ws.document());
        ws.tree().SetText(ws.tree().NodeOf(&o), n);
        return ws.tree().NodeOf(&o);
      };
      TreeNode* e = name(NewPlane(ws, 0, 0, 1, -2), "E1");
      TreeNode* a = name(NewPoint(ws, 1, 2, 3), "A");
      TreeNode* b = name(NewPoint(ws, 4, 0, 0), "B");
      TreeNode* c = name(NewPoint(ws, 0, 5, 0), "C");
      w.AdvanceFrame(0);
      ws.tree().Select(e);
      // HighlightSelection makes E1 glow before the construction starts.
      w.HighlightSelection();
      QCOMPARE(Drawn(ws, *e->Object).material.frontEmission, (Vector4{1, 1, 1, 1}));
      if (command == &MakeNormalClick) {
        ws.tree().Select(a);
        ws.tree().AddToSelection(e);
      } else {
        ws.tree().Select(a);
        ws.tree().AddToSelection(b);
        ws.tree().AddToSelection(c);
      }
      w.HighlightSelection();
      w.RunCommand(command);
      QVERIFY(ws.tree().SelectionCount() >= 1);
      // Afterwards each object, E1 included, must glow exactly when a node of the selection points
      // at it.
      for (TObject* o : ws.document().AllObjects()) {
        bool selected = false;
        for (TreeNode* n : ws.tree().Selection()) selected = selected || n->Object == o;
        const Vector4 expected = selected ? Vector4{1, 1, 1, 1} : Vector4{0, 0, 0, 1};
        QVERIFY2(Drawn(ws, *o).material.frontEmission == expected, o->Name.c_str());
      }
    }
  }

  void arrowKeysPanEveryFrame() {
    MainWindow w(nullptr, QuietOptions());
    Navigator& nav = w.navigator();
    Camera& camera = w.workspace().scene().camera;
    camera.position = {0, 0, 10};
    // Half a second right and up moves the camera and the target cube 2,5 along x and along y at
    // distance 10.
    nav.ArrowKeys(false, true, true, false, 0.5);  // right and up together
    QVERIFY(std::abs(camera.position.x - 2.5f) < 1e-5f);
    QVERIFY(std::abs(camera.position.y - 2.5f) < 1e-5f);
    QVERIFY(std::abs(w.fixedScene().targetCube->GetPosition().x - 2.5f) < 1e-5f);
    // Half a second left and down undoes it exactly.
    nav.ArrowKeys(true, false, false, true, 0.5);
    QVERIFY(std::abs(camera.position.x) < 1e-5f);
    QVERIFY(std::abs(camera.position.y) < 1e-5f);
  }

  // A name typed without an extension gets the one of the chosen filter, in
  // the real dialogs; a typed extension stays.
  void saveDialogsAddTheFilterExtension() {
    // A trailing dot gets the filter's extension, a typed one such as .bmp stays even with the PNG
    // filter, a dot in a folder name does not count, an empty name stays empty, and a filter
    // without a pattern adds nothing.
    const struct {
      const char* name;
      const char* filter;
      const char* written;
    } rows[] = {
        {"/t/stunde", "Geomira - Skript (*.gms)", "/t/stunde.gms"},
        {"/t/stunde.", "Geomira - Skript (*.gms)", "/t/stunde.gms"},
        {"/t/stunde.gms", "Geomira - Skript (*.gms)", "/t/stunde.gms"},
        {"/t/bild", "PNG-Bild (*.png)", "/t/bild.png"},
        {"/t/bild.bmp", "PNG-Bild (*.png)", "/t/bild.bmp"},
        {"/t.d/bild", "PDF-Dokument (*.pdf)", "/t.d/bild.pdf"},
        {"", "PNG-Bild (*.png)", ""},
        {"/t/x", "Alle Dateien", "/t/x"},
    };
    for (const auto& r : rows) QCOMPARE(WithFilterSuffix(r.name, r.filter), QString(r.written));

    // Real save dialogs write into this folder, removed before and after.
    const QString dir = QDir::tempPath() + "/geomira_suffix_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const struct {
      const char* action;
      int filter;
      const char* typed;
      const char* file;
      QByteArray magic;
    } saves[] = {
        {"ActSaveScript", 0, "stunde", "stunde.gms", ""},
        {"ActSavePicture", 1, "bild", "bild.png", "\x89PNG"},
        {"ActSavePicture", 0, "karte", "karte.bmp", "BM"},
        {"ActSave", 0, "szene", "szene.gmd", ""},
    };
    for (const auto& save : saves) {
      // Fires 100 ms later inside the modal dialog's event loop that the trigger starts: picks the
      // filter, types the bare name and accepts.
      QTimer::singleShot(100, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setDirectory(dir);
        dialog->selectNameFilter(dialog->nameFilters()[save.filter]);
        // filterSelected is emitted as a user's choice of filter would emit it.
        emit dialog->filterSelected(dialog->nameFilters()[save.filter]);
        // fileNameEdit is the name field of Qt's own file dialog.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(save.typed);
        static_cast<QDialog*>(dialog)->accept();
      });
      w.action(save.action)->trigger();
      QFile written(dir + "/" + save.file);
      QVERIFY2(written.open(QIODevice::ReadOnly), save.file);
      // First bytes of the written file: the PNG signature, or BM for a bitmap; an empty magic
      // only checks that the file opened.
      QVERIFY2(written.read(save.magic.size()) == save.magic, save.file);
      QVERIFY2(!QFile::exists(dir + "/" + save.typed), save.typed);
    }
    w.workspace().MarkUnmodified();
    QDir(dir).removeRecursively();
  }

  // Info window, its version line and the memory lines built from fixed numbers.
  void infoWindow() {
    TInfoScreen info;
    QCOMPARE(info.windowTitle(), QString("Info"));
    QCOMPARE(info.size(), QSize(429, 305));
    // A version of four dot-separated parts.
    QCOMPARE(VersionText().split('.').size(), 4);
    // One version: the window shows the one the settings file writes.
    IniFile ini;
    WriteSettings(TSetting{}, ini);
    // The info window and the settings file must show one version: the value WriteSettings stores
    // for Version and Geomira.
    QCOMPARE(info.versionLine(), QString::fromStdString("Version " + *ini.Find("Version", "Geomira")));
    // 3 MiB + 512 KiB total and 1 MiB available read 3,50MB and 1,00MB, and their difference
    // 2,50MB is the third line.
    const QStringList lines = MemoryLines({3ull * 1048576 + 524288, 1048576});
    QCOMPARE(lines[0], QString("Physikalischer Speicher:        3,50MB"));
    QCOMPARE(lines[1], QString::fromUtf8("Verfügbarer Speicher:            1,00MB"));
    QCOMPARE(lines[2], QString("Verschwendeter Speicher:    2,50MB"));
    QVERIFY(QueryMemoryStatus().total > 0);
    QVERIFY(info.memoryLines()[0].startsWith("Physikalischer Speicher:"));
  }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
