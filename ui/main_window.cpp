#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/descriptions.h"
#include "analysis/measure_commands.h"
#include "construct/constructions.h"
#include "construct/deletion.h"
#include "construct/tree_commands.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "io/startup.h"
#include "model/realise.h"
#include "ui/frame_scheduler.h"
#include "ui/gradient.h"
#include "ui/icons.h"
#include "ui/info_screen.h"
#include "ui/multi_button.h"
#include "ui/panels.h"
#include "ui/picture_file.h"
#include "ui/qt_frontend.h"
#include "ui/tree_model.h"
#include "ui/vector_export.h"
#include "ui/view_3d.h"

namespace geomira::ui {

namespace {

constexpr int kLeftWidth = 240;
constexpr int kRightWidth = 219;

QColor ToQColor(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
bool SameRgb(Vector4 a, ColorValue c) {
  return std::lround(a.x * 255) == RedOf(c) && std::lround(a.y * 255) == GreenOf(c) && std::lround(a.z * 255) == BlueOf(c);
}
Vector4 ToVector4(ColorValue c, float alpha) {
  return {RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f, alpha};
}
QString G(double v, int digits) { return QString::fromStdString(GeneralText(v, digits)); }
bool ReadField(const QString& text, double& v) { return ParseDecimal(text.toStdString(), v); }
// A number still being typed: its first comma is its last character.
bool EndsInFirstComma(const QString& text) {
  const int comma = text.indexOf(',');
  return comma >= 0 && comma == text.size() - 1;
}

QFont TitleFont() {
  QFont f("Arial");
  f.setPixelSize(13);
  f.setBold(true);
  f.setItalic(true);
  return f;
}

}  // namespace

QString MainWindow::VerticalCaption(const QString& text) {
  QString s = text;
  for (int i = static_cast<int>(s.size()); i >= 5; --i)
    if (i % 2 == 1) s.insert(i - 1, QStringLiteral("\n\r"));
  return s;
}

MainWindow::MainWindow(QWidget* parent, MainWindowOptions options)
    : QMainWindow(parent),
      options_(std::move(options)),
      frontend_(std::make_unique<QtFrontend>(this)) {
  setObjectName("MainWindow");
  setWindowTitle("Geomira");
  settingsFile_ = options_.settingsFile.empty() ? SettingsFilePath(ProgramDirectory()) : options_.settingsFile;

  // The workspace brings the target, the coordinate-system node and the
  // document's groups; the axes, grids, ticks and planes are added here.
  ws_ = std::make_unique<Workspace>(frontend_.get(), Describer(&DescribeObject));
  ws_->Seed(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
  fixed_ = BuildFixedScene(ws_->scene, *ws_->targetCube, *ws_->dummyCube1, ws_->document.Objects());
  ws_->compensateView = [this](Workspace&, float k) { ViewPartOfCompensate(k); };
  navigator_ = std::make_unique<Navigator>(*ws_, fixed_, settings_);
  navigator_->applySettings = [this] { ApplySettings(); };
  navigator_->compensateSizes = [this](float k) { CompensateSizes(k); };

  QFont windowFont = font();
  windowFont.setPointSize(8);
  setFont(windowFont);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kMoneyGreen);
  setPalette(pal);
  setAutoFillBackground(true);

  auto* centre = new QWidget(this);
  centre->setObjectName("Centre");
  view_ = new View3D(ws_->scene, centre);
  view_->setNavigator(navigator_.get());
  view_->installEventFilter(this);

  BuildMenu();
  BuildToolBar();
  BuildLeftPanel();
  BuildRightPanel();
  auto* row = new QHBoxLayout(centre);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(leftPanel_);
  row->addWidget(view_, 1);
  row->addWidget(rightPanel_);
  setCentralWidget(centre);
  status_ = new QLabel(this);
  status_->setObjectName("StatusText");
  statusBar()->addWidget(status_, 1);

  frontend_->onProperties = [this](const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& l : lines) list << QString::fromStdString(l);
    memo_->setPlainText(list.join('\n'));
  };
  frontend_->onClearHighlights = [this] { ClearHighlightList(); };

  resize(1016, 779);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());

  if (options_.readSettings && LoadSettingsFile(settingsFile_, settings_)) ApplySettings();
  if (!options_.startFile.empty()) {
    // What was read before an error stays; the program starts with it.
    bool loaded = false;
    try {
      if (KindOfStartFile(options_.startFile) == StartFileKind::Scene) {
        LoadScene(*ws_, options_.startFile);
      } else {
        LoadScript(*ws_, options_.startFile);
      }
      loaded = true;
    } catch (const std::exception&) {
    }
    if (!loaded) ws_->Message(MessageKind::Error, "Geomira", kLoadFailedMessage);
    RefreshCaption();
  }
  // The zoom follows the window's width at creation.
  ws_->scene.camera.sceneScale = static_cast<float>(static_cast<long double>(width()) * 1.1L / 1160.0L);
  CompensateSizes(1);
  view_->setBackground(ToQColor(settings_.BackgroundColor));
  view_->setMultisampling(settings_.AntiAliasing);

  frameTimer_.setInterval(1);
  // The clock runs while something changes or moves and sleeps otherwise.
  auto* scheduler = new FrameScheduler(frameTimer_, *view_, this);
  scheduler->advance = [this](double dt) { AdvanceFrame(dt); };
  scheduler->moving = [this] {
    const Inertia& i = fixed_.dummyCube->inertia;
    const bool keys = arrowKeys_[0] || arrowKeys_[1] || arrowKeys_[2] || arrowKeys_[3];
    return i.turnSpeed != 0 || i.rollSpeed != 0 || i.pitchSpeed != 0 || keys || navigator_->rollDirection != 0;
  };
  scheduler->viewState = [this] {
    const Camera& c = ws_->scene.camera;
    const Vector3 t = c.TargetPosition(), d = fixed_.dummyCube->GetDirection(), u = fixed_.dummyCube->GetUp();
    return std::vector<float>{c.position.x, c.position.y, c.position.z, c.up.x, c.up.y, c.up.z, c.sceneScale,
                              float(c.style == CameraStyle::Orthogonal), t.x, t.y, t.z, d.x, d.y, d.z, u.x, u.y, u.z};
  };
  frontend_->onSceneChanged = [this, scheduler] {
    view_->update();
    scheduler->Wake();
  };
  frameClock_.start();
  scheduler->Wake();
}

MainWindow::~MainWindow() {
  frameTimer_.stop();
  // The tree view's model refers to the workspace; drop it first.
  if (treeView_) treeView_->setModel(nullptr);
}

// ---------------------------------------------------------------- menu ----

void MainWindow::BuildMenu() {
  auto add = [this](QMenu* menu, const QString& text, const QString& name, bool enabled = false) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setEnabled(enabled);
    return a;
  };
  QMenu* file = menuBar()->addMenu("&Datei");
  file->setObjectName("MenuDatei");
  connect(add(file, "&Neu", "ActNew", true), &QAction::triggered, this, &MainWindow::NewScene);
  connect(add(file, QString::fromUtf8("Ö&ffnen"), "ActOpen", true), &QAction::triggered, this, &MainWindow::OpenScene);
  connect(add(file, "&Speichern", "ActSave", true), &QAction::triggered, this, &MainWindow::SaveScene);
  connect(add(file, "Speichern mit Konstruktionsverlauf", "ActSaveScript", true), &QAction::triggered, this, [this] {
    const QString name = QFileDialog::getSaveFileName(this, "Speichern mit Konstruktionsverlauf", QDir::currentPath(),
                                                      "Geomira - Skript (*.gms)");
    if (name.isEmpty()) return;
    SaveScriptCommand(*ws_, name.toStdString());
    RefreshCaption();
  });
  connect(add(file, "Ansicht als Bild speichern", "ActSavePicture", true), &QAction::triggered, this,
          &MainWindow::SaveViewPicture);
  connect(add(file, "&Beenden", "ActQuit", true), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu("&Bearbeiten");
  edit->setObjectName("MenuBearbeiten");
  QAction* undo = add(edit, QString::fromUtf8("Rückgängig machen"), "ActUndo");
  undo->setShortcut(QKeySequence("Ctrl+Z"));
  QAction* redo = add(edit, "Wiederherstellen", "ActRedo");
  redo->setShortcut(QKeySequence("Ctrl+Alt+Z"));
  connect(edit, &QMenu::aboutToShow, this, [this, undo, redo] {
    const EditMenuEnabling state = EditMenuState(ws_->actions);
    undo->setEnabled(state.undo);
    redo->setEnabled(state.redo);
  });
  connect(undo, &QAction::triggered, this, [this] { RunCommand(&UndoAction); });
  connect(redo, &QAction::triggered, this, [this] { RunCommand(&RedoAction); });

  QMenu* create = menuBar()->addMenu("&Neues Objekt erstellen");
  create->setObjectName("MenuNeu");
  add(create, "&Punkt", "ActMenuPoint");
  add(create, "&Strecke", "ActMenuSegment");
  add(create, "&Gerade", "ActMenuLine");
  add(create, "E&bene", "ActMenuPlane");
  add(create, "&Kugel", "ActMenuSphere");

  QAction* settingsAction = menuBar()->addAction("&Einstellungen");
  settingsAction->setObjectName("ActSettings");
  settingsAction->setEnabled(false);

  QMenu* misc = menuBar()->addMenu("Verschiedenes");
  misc->setObjectName("MenuVerschiedenes");
  add(misc, QString::fromUtf8("Rückblende"), "ActReplay");
  QMenu* vars = misc->addMenu("Variablen");
  vars->setObjectName("MenuVariablen");
  add(vars, "Alle", "ActAllVariables");

  QMenu* help = menuBar()->addMenu("Hilfe");
  help->setObjectName("MenuHilfe");
  connect(add(help, "Info...", "ActInfo", true), &QAction::triggered, this, [this] {
    infoScreen()->show();
    infoScreen()->raise();
  });

  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName("ViewMenu");
  connect(add(viewMenu_, "Ansicht zurücksetzen", "ActResetView", true), &QAction::triggered, this,
          [this] { navigator_->StandardView(); });
  viewMenu_->addSeparator();
  const char* axisItems[3] = {"In X1-Richtung schauen", "In X2-Richtung schauen", "In X3-Richtung schauen"};
  for (int i = 0; i < 3; ++i)
    connect(add(viewMenu_, axisItems[i], QString("ActLookX%1").arg(i + 1), true), &QAction::triggered, this,
            [this, i] { navigator_->LookAlong(i); });
  connect(view_, &View3D::contextMenuWanted, this, [this](const QPoint& p) { viewMenu_->popup(p); });
}

namespace {
SceneCommandHooks Hooks(MainWindow* window, Workspace& ws) {
  SceneCommandHooks hooks = WithScriptLoading(ws);
  hooks.save = [window] { window->SaveScene(); };
  hooks.resetCaption = [window] { window->RefreshCaption(); };
  return hooks;
}
}  // namespace

void MainWindow::RunCommand(void (*command)(Workspace&)) {
  try {
    command(*ws_);
  } catch (const std::exception& e) {
    ws_->Message(MessageKind::Error, "Geomira", e.what());
  }
  SyncTree();
  HighlightSelection();
  const EditMenuEnabling state = EditMenuState(ws_->actions);
  action("ActUndo")->setEnabled(state.undo);
  action("ActRedo")->setEnabled(state.redo);
}

void MainWindow::NewScene() {
  ClearScene(*ws_, Hooks(this, *ws_));
  ClearHighlightList();
  SyncTree();
}

void MainWindow::OpenScene() {
  OpenCommand(
      *ws_,
      [this] {
        QFileDialog dialog(this, QString::fromUtf8("Öffnen"), QDir::currentPath(),
                           "Geomira - Datei (*.gmd);;Geomira - Skript (*.gms)");
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix("gmd");
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first().toStdString()
                   : std::string();
      },
      Hooks(this, *ws_));
  ClearHighlightList();
  SyncTree();
  CompensateSizes(settings_.Scale);
  RefreshCaption();
}

void MainWindow::SaveScene() {
  QFileDialog dialog(this, "Speichern", QDir::currentPath(), "Geomira - Datei (*.gmd)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("gmd");
  const std::string name = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                               ? dialog.selectedFiles().first().toStdString()
                               : std::string();
  SaveSceneCommand(*ws_, name);
  RefreshCaption();
}

TInfoScreen* MainWindow::infoScreen() {
  if (!info_) info_ = new TInfoScreen(this);
  return info_;
}

QAction* MainWindow::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

// ------------------------------------------------------------ tool bar ----

void MainWindow::BuildToolBar() {
  toolBar_ = addToolBar("Werkzeuge");
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setFixedHeight(42);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  struct Tool {
    ToolIcon icon;
    const char* hint;
    const char* name;
    const char* status;
  };
  const Tool groups[][6] = {
      {{ToolIcon::Point, "Punkt erstellen", "ActPoint", "Drei Koordinaten angeben"},
       {ToolIcon::Segment, "Strecke erstellen", "ActSegment", "Zwei Punkte durch Koordinaten angeben"},
       {ToolIcon::Line, "Gerade erstellen", "ActLine", "Zwei Punkte durch Koordinaten angeben, oder Punkt und Richtung"},
       {ToolIcon::Plane, "Ebene erstellen", "ActPlane",
        "Einen Punkt und zwei Richtungsvektoren, einen Punkt und die Normale, oder die Parameterform angeben"},
       {ToolIcon::Circle, "Kreis erstellen", "ActCircle", nullptr},
       {ToolIcon::Sphere, "Kugel erstellen", "ActSphere", "Den Mittelpunkt und den Radius angeben"}},
      {{ToolIcon::Normal, "Normale erstellen", "ActNormal", "Punkt und Gerade, oder Punkt und Ebene markieren"},
       {ToolIcon::Intersect, "Objekte schneiden", "ActIntersect", "Zwei oder mehr Objekte markieren zum Schneiden"},
       {ToolIcon::SegmentFromPoints, "Gerade aus zwei Punkten erstellen", "ActLineFrom2Points", "Zwei Punkte markieren"},
       {ToolIcon::PlaneFromPoints, "Ebene aus drei Punkten erstellen", "ActPlaneFrom3Points", "Drei Punkte markieren"}},
      {{ToolIcon::Distance, "Abstand bestimmen", "ActDistance", nullptr},
       {ToolIcon::Angle, "Winkel bestimmen", "ActAngle", nullptr}},
      {{ToolIcon::Locus, "Ortslinie", "ActLocus", "Einen Punkt markieren"}},
      {{ToolIcon::HideLeftPanel, "Einstellungsleiste ausblenden", "ActToggleLeft", nullptr},
       {ToolIcon::HideRightPanel, "Objektleiste ausblenden", "ActToggleRight", nullptr}}};
  const int counts[] = {6, 4, 2, 1, 2};
  for (int g = 0; g < 5; ++g) {
    if (g > 0) toolBar_->addSeparator();
    for (int i = 0; i < counts[g]; ++i) {
      const Tool& t = groups[g][i];
      QAction* a = toolBar_->addAction(MakeToolIcon(t.icon), QString::fromUtf8(t.hint));
      a->setObjectName(t.name);
      a->setToolTip(QString::fromUtf8(t.hint));
      // Commands of the creation dialogs, constructions, measurements and the
      // locus tool come with their windows; until then the buttons stay off.
      a->setEnabled(g == 4);
      QWidget* w = toolBar_->widgetForAction(a);
      w->setFixedSize(39, 38);
      if (t.status) w->setProperty("statusText", QString::fromUtf8(t.status));
      w->setAttribute(Qt::WA_Hover);
      w->installEventFilter(this);
    }
  }
  // The commands that exist; the creation dialogs and the locus tool come with their windows.
  const std::pair<const char*, void (*)(Workspace&)> commands[] = {
      {"ActNormal", &MakeNormalClick},       {"ActIntersect", &IntersectButton}, {"ActLineFrom2Points", &LineButton},
      {"ActPlaneFrom3Points", &Plane3PButton}, {"ActDistance", &MeasureDistance}, {"ActAngle", &MeasureAngle}};
  for (const auto& [name, command] : commands) {
    QAction* a = action(name);
    a->setEnabled(true);
    auto* run = command;
    connect(a, &QAction::triggered, this, [this, run] { RunCommand(run); });
  }
  toggleLeft_ = action("ActToggleLeft");
  toggleRight_ = action("ActToggleRight");
  connect(toggleLeft_, &QAction::triggered, this, &MainWindow::ToggleLeftPanel);
  connect(toggleRight_, &QAction::triggered, this, &MainWindow::ToggleRightPanel);

  // The two drop-down buttons lie over the third and fourth construction buttons.
  multi1_ = new TMultiButton(39, 38, this);
  multi1_->setObjectName("MultiButton1");
  auto run = [this](void (*command)(Workspace&)) { return [this, command] { RunCommand(command); }; };
  multi1_->SetChoices({{MakeToolIcon(ToolIcon::SegmentFromPoints), {}, run(&SegmentButton), "Zwei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::SegmentFromPoints), "Strecke zwischen 2 Punkten", run(&SegmentButton),
                        "Zwei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::LineFromPoints), "Gerade durch 2 Punkte", run(&LineButton),
                        "Zwei Punkte markieren"}},
                      1);
  multi2_ = new TMultiButton(39, 38, this);
  multi2_->setObjectName("MultiButton2");
  multi2_->SetChoices({{MakeToolIcon(ToolIcon::PlaneFromPoints), {}, {}, "Drei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::PlaneFromPoints), "Ebene durch 3 Punkte", run(&Plane3PButton),
                        "Drei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::PlaneFromPointAndLine), "Ebene durch Punkt und Gerade",
                        run(&PlanePointLineButton), "Punkt und Gerade markieren"}},
                      1);
  for (TMultiButton* m : {multi1_, multi2_}) connect(m, &TMultiButton::statusTextChanged, this, &MainWindow::SetStatus);
}

void MainWindow::PlaceMultiButtons() {
  const QPair<TMultiButton*, const char*> pairs[] = {{multi1_, "ActLineFrom2Points"}, {multi2_, "ActPlaneFrom3Points"}};
  for (const auto& [button, name] : pairs) {
    QWidget* under = toolBar_->widgetForAction(action(name));
    if (!under || !button) continue;
    const QPoint p = under->mapTo(this, QPoint(0, 0));
    button->move(p);
    button->raise();
  }
}

void MainWindow::SetStatus(const QString& text) {
  if (status_) status_->setText(text);
}

QString MainWindow::statusText() const { return status_->text(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove || event->type() == QEvent::Enter) {
    const QVariant status = watched->property("statusText");
    if (status.isValid()) SetStatus(status.toString());
  }
  // Delete and Space in the tree (while a label is edited, the editor has the keys).
  if (watched == treeView_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
      RunCommand(&ToggleVisibility);
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      bool deleted = false;
      try {
        deleted = DeleteSelection(*ws_);
      } catch (const std::exception& e) {
        ws_->Message(MessageKind::Error, "Geomira", e.what());
      }
      ClearHighlightList();
      SyncTree();
      if (deleted) return true;
    }
  }
  if (watched == view_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool down = event->type() == QEvent::KeyPress;
    int slot = -1;
    switch (key->key()) {
      case Qt::Key_Left: slot = 0; break;
      case Qt::Key_Right: slot = 1; break;
      case Qt::Key_Up: slot = 2; break;
      case Qt::Key_Down: slot = 3; break;
      default: break;
    }
    if (slot >= 0) {
      if (!key->isAutoRepeat()) arrowKeys_[slot] = down;
      return true;
    }
  }
  if (watched->objectName() == "CameraPicture") {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto button = static_cast<QMouseEvent*>(event)->button();
      navigator_->rollDirection = button == Qt::LeftButton ? 1 : (button == Qt::RightButton ? -1 : 0);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      navigator_->rollDirection = 0;
      return true;
    }
  }
  if (watched == view_ && event->type() == QEvent::FocusOut) {
    for (bool& k : arrowKeys_) k = false;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------- left panel ----

void MainWindow::BuildLeftPanel() {
  leftPanel_ = new GradientPanel(view_->parentWidget());
  leftPanel_->setObjectName("LeftPanel");
  leftPanel_->setFixedWidth(kLeftWidth);
  const char* titles[3] = {"Maßstab", "Koordinatensystem", "Kamera - Feineinstellung"};
  const int heights[3] = {108, 161, 332};
  int y = 4;
  for (int i = 0; i < 3; ++i) {
    sections_[i] = new CollapsibleSection(QString::fromUtf8(titles[i]), heights[i], leftPanel_);
    sections_[i]->setGeometry(4, y, kLeftWidth - 8, heights[i]);
    y += heights[i] + 4;
  }
  leftPanel_->setMinimumHeight(y);

  // "Maßstab"
  QWidget* scale = sections_[0]->body();
  edit1_ = new QLineEdit("1", scale);
  edit1_->setObjectName("Edit1");
  edit1_->setGeometry(16, 8, 70, 22);
  auto* colon = new QLabel(":", scale);
  colon->setGeometry(92, 8, 10, 22);
  edit2_ = new QLineEdit("1", scale);
  edit2_->setObjectName("Edit2");
  edit2_->setGeometry(104, 8, 70, 22);
  auto* k = new QLabel("k", scale);
  k->setGeometry(16, 36, 12, 20);
  slider_ = new QSlider(Qt::Horizontal, scale);
  slider_->setObjectName("TrackBar1");
  slider_->setRange(-4, 4);
  slider_->setValue(0);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(1);
  slider_->setPageStep(1);
  slider_->setGeometry(30, 34, 190, 24);
  auto* stepCaption = new QLabel("Schritt", scale);
  stepCaption->setGeometry(16, 60, 50, 20);
  edit3_ = new QLineEdit("1", scale);
  edit3_->setObjectName("Edit3");
  edit3_->setGeometry(70, 59, 70, 22);
  connect(edit1_, &QLineEdit::textChanged, this, &MainWindow::Edit1Changed);
  connect(edit2_, &QLineEdit::textChanged, this, &MainWindow::Edit2Changed);
  connect(edit3_, &QLineEdit::textChanged, this, &MainWindow::Edit3Changed);
  connect(slider_, &QSlider::valueChanged, this, &MainWindow::SliderMoved);

  // "Koordinatensystem"
  QWidget* system = sections_[1]->body();
  struct Box {
    const char* text;
    bool TSetting::* field;
    int column, row;
  };
  const Box boxes[] = {{"Koordinatenkreuz", &TSetting::ShowAxes, 0, 0},   {"Beschriftungen", &TSetting::ShowLabels, 1, 0},
                       {"X1-X2-Ebene", &TSetting::ShowX1X2Plane, 0, 1},   {"X1-X3-Ebene", &TSetting::ShowX1X3Plane, 0, 2},
                       {"X2-X3-Ebene", &TSetting::ShowX2X3Plane, 0, 3},   {"X1-X2-Raster", &TSetting::ShowX1X2Grid, 1, 1},
                       {"X1-X3-Raster", &TSetting::ShowX1X3Grid, 1, 2},   {"X2-X3-Raster", &TSetting::ShowX2X3Grid, 1, 3}};
  for (const Box& b : boxes) {
    auto* box = new QCheckBox(b.text, system);
    box->setObjectName(b.text);
    box->setChecked(settings_.*(b.field));
    box->setGeometry(8 + b.column * 124, 8 + b.row * 30, b.column ? 100 : 122, 24);
    const auto field = b.field;
    connect(box, &QCheckBox::clicked, this, [this, field] { CheckBoxClicked(field); });
    checkBoxes_.push_back(box);
  }

  BuildCameraSection(sections_[2]->body());
}

QCheckBox* MainWindow::checkBox(const QString& text) const {
  for (QCheckBox* b : checkBoxes_)
    if (b->text() == text) return b;
  return nullptr;
}

void MainWindow::BuildCameraSection(QWidget* body) {
  auto makeButton = [body](const QString& text, const QString& hint, QRect geometry) {
    auto* b = new QPushButton(text, body);
    b->setToolTip(hint);
    b->setGeometry(geometry);
    return b;
  };
  auto* picture = new QLabel(body);
  picture->setObjectName("CameraPicture");
  picture->setPixmap(MakeToolPixmap(ToolIcon::Camera, 48));
  picture->setToolTip("Kamera rotieren");
  picture->setGeometry(94, 6, 48, 48);
  picture->installEventFilter(this);

  auto* x1Caption = new QLabel(VerticalCaption("X1-   Rotation").remove('\r'), body);
  x1Caption->setObjectName("X1RotationCaption");
  x1Caption->setGeometry(6, 4, 22, 112);
  x1Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* x3Caption = new QLabel(VerticalCaption("X3-   Rotation").remove('\r'), body);
  x3Caption->setObjectName("X3RotationCaption");
  x3Caption->setGeometry(204, 4, 22, 112);
  x3Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* x2Caption = new QLabel("X2 - Rotation", body);
  x2Caption->setAlignment(Qt::AlignCenter);
  x2Caption->setGeometry(62, 58, 112, 18);

  struct Rot {
    const char* text;
    const char* hint;
    RotationAxis axis;
    bool positive;
    QRect geometry;
  };
  const Rot rotations[] = {
      {"+", "in X1-Richtung rotieren", RotationAxis::X1, true, {32, 22, 26, 26}},
      {"-", "in X1-Richtung rotieren", RotationAxis::X1, false, {32, 56, 26, 26}},
      {"+", "in X3-Richtung rotieren", RotationAxis::X3, true, {176, 22, 26, 26}},
      {"-", "in X3-Richtung rotieren", RotationAxis::X3, false, {176, 56, 26, 26}},
      {"  -", "in X2-Richtung rotieren", RotationAxis::X2, false, {74, 80, 42, 26}},
      {"+  ", "in X2-Richtung rotieren", RotationAxis::X2, true, {120, 80, 42, 26}}};
  for (const Rot& r : rotations) {
    QPushButton* b = makeButton(r.text, r.hint, r.geometry);
    b->setObjectName(QString("Rot%1%2").arg(static_cast<int>(r.axis) + 1).arg(r.positive ? "Plus" : "Minus"));
    const RotationAxis axis = r.axis;
    const bool positive = r.positive;
    connect(b, &QPushButton::pressed, this, [this, axis, positive] { navigator_->RotationPressed(axis, positive); });
    connect(b, &QPushButton::released, this, [this, axis, positive] {
      navigator_->RotationReleased(axis, positive, QDateTime::currentMSecsSinceEpoch());
    });
  }

  auto* positionCaption = new QLabel(QStringLiteral("Kamera - \nPosition"), body);
  positionCaption->setObjectName("CameraPositionCaption");
  positionCaption->setGeometry(8, 124, 70, 36);
  const char* names[3] = {"X1", "X2", "X3"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(names[i], body);
    label->setGeometry(96, 118 + 26 * i, 22, 22);
    positionEdits_[i] = new QLineEdit(body);
    positionEdits_[i]->setObjectName(QString("Camera%1").arg(names[i]));
    positionEdits_[i]->setGeometry(120, 118 + 26 * i, 90, 22);
    connect(positionEdits_[i], &QLineEdit::textEdited, this, [this](const QString& text) {
      if (text.isEmpty() || text == "-") return;
      navigator_->SetPositionFromTexts(positionEdits_[0]->text().toStdString(), positionEdits_[1]->text().toStdString(),
                                       positionEdits_[2]->text().toStdString());
    });
  }

  auto* zoomCaption = new QLabel("Zoom", body);
  zoomCaption->setGeometry(8, 200, 40, 22);
  zoomEdit_ = new QLineEdit(body);
  zoomEdit_->setObjectName("ZoomEdit");
  zoomEdit_->setGeometry(56, 200, 80, 22);
  connect(zoomEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const std::string shown = navigator_->SetZoomFromText(text.toStdString());
    if (!shown.empty() && QString::fromStdString(shown) != text) zoomEdit_->setText(QString::fromStdString(shown));
  });
  QPushButton* zoomIn = makeButton("+", {}, {144, 199, 26, 24});
  zoomIn->setObjectName("ZoomPlus");
  connect(zoomIn, &QPushButton::clicked, this, [this] { navigator_->ZoomStep(0.1f); });
  QPushButton* zoomOut = makeButton("-", {}, {174, 199, 26, 24});
  zoomOut->setObjectName("ZoomMinus");
  connect(zoomOut, &QPushButton::clicked, this, [this] { navigator_->ZoomStep(-0.1f); });

  QPushButton* style = makeButton("Darstellungsart", {}, {8, 234, 110, 26});
  style->setObjectName("Darstellungsart");
  projectionCaption_ = new QLabel("perspektivisch", body);
  projectionCaption_->setObjectName("ProjectionCaption");
  projectionCaption_->setGeometry(126, 236, 100, 22);
  connect(style, &QPushButton::clicked, this,
          [this] { projectionCaption_->setText(QString::fromStdString(navigator_->ToggleProjection())); });

  QPushButton* reset = makeButton("Standardposition wiederherstellen", {}, {8, 270, 216, 28});
  reset->setObjectName("StandardPosition");
  connect(reset, &QPushButton::clicked, this, [this] { navigator_->StandardView(); });
}

// --------------------------------------------------------- right panel ----

void MainWindow::BuildRightPanel() {
  rightPanel_ = new QWidget(view_->parentWidget());
  rightPanel_->setObjectName("RightPanel");
  rightPanel_->setFixedWidth(kRightWidth);
  rightPanel_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(rightPanel_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* splitter = new QSplitter(Qt::Vertical, rightPanel_);
  splitter->setObjectName("Splitter1");
  splitter->setChildrenCollapsible(false);

  auto* top = new QWidget(splitter);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  topLayout->addWidget(new TitleBox("Objekte", top));
  treeView_ = new QTreeView(top);
  treeView_->setObjectName("TreeView1");
  treeView_->setHeaderHidden(true);
  treeView_->setIndentation(35);
  treeView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeView_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  treeView_->setFont(TitleFont());
  QPalette tp = treeView_->palette();
  tp.setColor(QPalette::Base, kMoneyGreen);
  tp.setColor(QPalette::Text, QColor(0, 0, 128));
  treeView_->setPalette(tp);
  treeView_->installEventFilter(this);
  treeModel_ = new ObjectTreeModel(*ws_, this);
  treeView_->setModel(treeModel_);
  treeView_->expandAll();
  topLayout->addWidget(treeView_);
  top->resize(kRightWidth, 269 + CollapsibleSection::kTitleHeight);

  connect(treeView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            for (const QModelIndex& i : deselected.indexes()) ws_->tree.Deselect(treeModel_->NodeAt(i));
            for (const QModelIndex& i : selected.indexes()) ws_->tree.AddToSelection(treeModel_->NodeAt(i));
            HighlightSelection();
            if (ws_->tree.SelectionCount() == 1 && ws_->tree.Selected()->Object) {
              try {
                ws_->Describe(*ws_->tree.Selected()->Object);
              } catch (const std::exception&) {
                // The lines written before the failure stay.
              }
            } else {
              ws_->ClearMemo();
            }
          });

  auto* bottom = new QWidget(splitter);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  bottomLayout->addWidget(new TitleBox("Eigenschaften", bottom));
  memo_ = new QPlainTextEdit(bottom);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  bottomLayout->addWidget(memo_);
  splitter->addWidget(top);
  splitter->addWidget(bottom);
  splitter->setSizes({269 + CollapsibleSection::kTitleHeight, 400});
  layout->addWidget(splitter);
}

void MainWindow::SyncTree() {
  if (!treeModel_->Refresh()) return;
  treeView_->expandAll();
  QItemSelectionModel* sel = treeView_->selectionModel();
  const QSignalBlocker block(sel);
  sel->clearSelection();
  for (TreeNode* node : ws_->tree.Selection()) sel->select(treeModel_->IndexOf(node), QItemSelectionModel::Select);
  treeView_->viewport()->update();
}

// ----------------------------------------------------- layout helpers ----

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceMultiButtons();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  PlaceMultiButtons();
  // The tool bar lays its buttons out after the first show.
  QTimer::singleShot(0, this, [this] { PlaceMultiButtons(); });
}

void MainWindow::ToggleLeftPanel() {
  const double x = double(leftPanel_->width()) / width() + 1;
  Camera& camera = ws_->scene.camera;
  if (toggleLeft_->toolTip() == "Einstellungsleiste ausblenden") {
    leftPanel_->hide();
    camera.sceneScale = float(camera.sceneScale * x);
    toggleLeft_->setToolTip("Einstellungsleiste einblenden");
  } else {
    leftPanel_->show();
    camera.sceneScale = float(camera.sceneScale / x);
    toggleLeft_->setToolTip("Einstellungsleiste ausblenden");
  }
  toggleLeft_->setText(toggleLeft_->toolTip());
}

void MainWindow::ToggleRightPanel() {
  const double x = double(rightPanel_->width()) / width() + 1;
  Camera& camera = ws_->scene.camera;
  if (toggleRight_->toolTip() == "Objektleiste ausblenden") {
    rightPanel_->hide();
    camera.sceneScale = float(camera.sceneScale * x);
    toggleRight_->setToolTip("Objektleiste einblenden");
  } else {
    rightPanel_->show();
    camera.sceneScale = float(camera.sceneScale / x);
    toggleRight_->setToolTip("Objektleiste ausblenden");
  }
  toggleRight_->setText(toggleRight_->toolTip());
}

// ------------------------------------------------------ scale fields ----

void MainWindow::SetFieldText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  // The program's own writes agree with the settings already; they raise no
  // change handling.
  const QSignalBlocker block(edit);
  edit->setText(text);
  if (edit == edit1_) edit1Accepted_ = text;
}

void MainWindow::Edit1Changed(const QString& text) {
  if (text.isEmpty() || text == "0" || EndsInFirstComma(text)) return;
  double a = 0, b = 0;
  if (!ReadField(text, a) || !ReadField(edit2_->text(), b)) {
    // Undo the last change of the field.
    const QSignalBlocker block(edit1_);
    edit1_->setText(edit1Accepted_);
    return;
  }
  edit1Accepted_ = text;
  if (!(a > 0) || !(b > 0) || !std::isfinite(a / b) || !(float(a / b) > 0) || !(float(b / a) > 0)) return;
  settings_.Step = float(b / a);
  settings_.Scale = float(a / b);
  ApplySettings();
}

void MainWindow::Edit2Changed(const QString& text) {
  if (text.isEmpty() || text == "0") return;
  double a = 0, b = 0;
  if (!ReadField(edit1_->text(), a) || !ReadField(text, b)) return;
  if (!(a > 0) || !(b > 0) || !std::isfinite(a / b) || !(float(a / b) > 0) || !(float(b / a) > 0)) return;
  settings_.Step = float(b / a);
  settings_.Scale = float(a / b);
  ApplySettings();
}

void MainWindow::Edit3Changed(const QString& text) {
  if (text.isEmpty() || EndsInFirstComma(text)) return;
  double v = 0;
  if (!ReadField(text, v) || v == 0) return;
  if (!(v > 0) || !(float(v) > 0) || !std::isfinite(v)) return;
  settings_.Step = float(v);
  ApplySettings();
}

void MainWindow::SliderMoved(int p) {
  // Both fields count as changed; their handling then sets the scale from the
  // new pair (handled once, so the first field never meets the old second one).
  const QString a = p < 0 ? QString::number(static_cast<long long>(std::llround(std::pow(10.0, -p)))) : "1";
  const QString b = p < 0 ? "1" : QString::number(static_cast<long long>(std::llround(std::pow(10.0, p))));
  {
    const QSignalBlocker block1(edit1_), block2(edit2_);
    edit1_->setText(a);
    edit2_->setText(b);
  }
  edit1Accepted_ = a;
  Edit2Changed(b);
}

void MainWindow::CheckBoxClicked(bool TSetting::* field) {
  settings_.*field = !(settings_.*field);
  ApplySettings();
}

// ---------------------------------------------------- ApplySettings ----

void MainWindow::ApplySettings() {
  TSetting& s = settings_;
  // 1, 2: the viewer.
  if (view_->multisampling() != s.AntiAliasing) view_->setMultisampling(s.AntiAliasing);
  if (view_->background() != ToQColor(s.BackgroundColor)) view_->setBackground(ToQColor(s.BackgroundColor));
  // 3: grids.
  for (SceneNode* grid : fixed_.grids) {
    if (!SameRgb(grid->grid.lineColor, s.GridColor) || grid->grid.lineColor.w != s.GridAlpha)
      grid->grid.lineColor = ToVector4(s.GridColor, s.GridAlpha);
  }
  // 4: coordinate planes.
  for (SceneNode* plane : fixed_.planes) {
    Material& m = plane->material;
    if (!SameRgb(m.frontDiffuse, s.GroundPlaneColor) || m.frontDiffuse.w != s.GroundPlaneAlpha)
      m.frontDiffuse = m.backDiffuse = ToVector4(s.GroundPlaneColor, s.GroundPlaneAlpha);
  }
  // 5: tick labels, the template included, so new labels are born right. The
  // template glows in its own colour; glowing white would hide the setting.
  for (SceneNode* group : fixed_.tickGroups) {
    const Material& first = group->Child(0).material;
    if (!SameRgb(first.frontDiffuse, s.TicksColor) || first.frontDiffuse.w != s.TicksAlpha) {
      const Vector4 c = ToVector4(s.TicksColor, s.TicksAlpha);
      for (int i = 0; i < group->ChildCount(); ++i) {
        Material& m = group->Child(i).material;
        m.frontDiffuse = m.backDiffuse = m.frontEmission = m.backEmission = c;
      }
    }
  }
  // 6: visibility.
  auto show = [](SceneNode* node, bool visible) {
    if (node->visible != visible) node->visible = visible;
  };
  show(fixed_.koordinates, s.ShowAxes);
  show(fixed_.ticks, s.ShowLabels);
  show(fixed_.grids[0], s.ShowX1X2Grid);
  show(fixed_.grids[1], s.ShowX1X3Grid);
  show(fixed_.grids[2], s.ShowX2X3Grid);
  show(fixed_.planes[0], s.ShowX1X2Plane);
  show(fixed_.planes[1], s.ShowX1X3Plane);
  show(fixed_.planes[2], s.ShowX2X3Plane);
  for (QCheckBox* box : checkBoxes_) {
    static const std::pair<const char*, bool TSetting::*> fields[] = {
        {"Koordinatenkreuz", &TSetting::ShowAxes},  {"Beschriftungen", &TSetting::ShowLabels},
        {"X1-X2-Ebene", &TSetting::ShowX1X2Plane},  {"X1-X3-Ebene", &TSetting::ShowX1X3Plane},
        {"X2-X3-Ebene", &TSetting::ShowX2X3Plane},  {"X1-X2-Raster", &TSetting::ShowX1X2Grid},
        {"X1-X3-Raster", &TSetting::ShowX1X3Grid},  {"X2-X3-Raster", &TSetting::ShowX2X3Grid}};
    for (const auto& [text, field] : fields)
      if (box->text() == text && box->isChecked() != s.*field) box->setChecked(s.*field);
  }
  // 7: step, raised when the labels would crowd (more than 15 per scene unit).
  if (edit3_->text() != G(s.Step, 5)) SetFieldText(edit3_, G(s.Step, 5));
  if (1 / (double(s.Step) * s.Scale) > 15) {
    s.Step = 1 / s.Scale;
    SetFieldText(edit3_, G(s.Step, 5));
  }
  // 8: the ratio fields.
  double a = 0, b = 0;
  if (!ReadField(edit1_->text(), a) || !ReadField(edit2_->text(), b)) return;  // unreadable: stop here
  if (!(std::abs(a / b - s.Scale) < 0.000001)) {
    if (s.Scale >= 1) {
      SetFieldText(edit2_, "1");
      SetFieldText(edit1_, G(s.Scale, 5));
    } else {
      SetFieldText(edit2_, G(1 / s.Scale, 5));
      SetFieldText(edit1_, "1");
    }
  }
  // 9: scale of the objects, grids and ticks.
  const float gridStep = fixed_.grids[0]->grid.x.step;
  if (fixed_.objects->GetScale().x != s.Scale || std::abs(gridStep - s.Step * s.Scale) > 1e-6f * std::max(1.0f, gridStep)) {
    ws_->SetScale(s.Scale);
    CompensateSizes(s.Scale);
  }
  view_->update();
}

void MainWindow::CompensateSizes(float k) {
  ws_->SetScale(k);
  geomira::CompensateSizes(*ws_, k);  // the objects, then the view part through compensateView
}

void MainWindow::ViewPartOfCompensate(float k) {
  CompensateView(fixed_, *ws_, settings_.Step, k);
  if (k >= 1) {
    SetFieldText(edit1_, G(k, 5));
    SetFieldText(edit2_, "1");
  } else {
    SetFieldText(edit1_, "1");
    SetFieldText(edit2_, G(1 / k, 5));
  }
  SetFieldText(edit3_, G(settings_.Step, 5));
}

// ---------------------------------------------------------- highlight ----

void MainWindow::ClearHighlightList() { highlighted_.clear(); }

void MainWindow::HighlightSelection() {
  std::vector<TObject*> wanted;
  for (TreeNode* node : ws_->tree.Selection()) {
    if (!node->Object || node->Text.empty()) continue;
    if (TObject* o = FindObject(node->Text, ws_->document)) wanted.push_back(o);
  }
  const std::vector<TObject*> alive = ws_->document.AllObjects();
  auto isAlive = [&](TObject* o) { return std::find(alive.begin(), alive.end(), o) != alive.end(); };
  auto isLine = [](TObject* o) { return o->Type() == ObjectKind::Line || o->Type() == ObjectKind::Segment; };
  auto setEmission = [](SceneNode& n, Vector4 e) { n.material.frontEmission = n.material.backEmission = e; };
  for (TObject*& o : highlighted_) {
    if (o && isAlive(o)) {
      if (isLine(o)) {
        o->cylinder.topRadius -= 0.001f;
        o->cylinder.bottomRadius -= 0.001f;
      }
      setEmission(*o, {0, 0, 0, 1});
      if (o->ChildCount() > 0) setEmission(o->Child(0), {0, 0, 0, 1});
    }
    o = nullptr;
  }
  for (TObject* o : wanted) {
    setEmission(*o, {1, 1, 1, 1});
    if (o->Type() == ObjectKind::Point && o->ChildCount() > 0) setEmission(o->Child(0), {1, 1, 1, 1});
    if (isLine(o)) {
      o->cylinder.topRadius += 0.001f;
      o->cylinder.bottomRadius += 0.001f;
    }
  }
  highlighted_ = wanted;
  view_->update();
}

// ---------------------------------------------------------- the clock ----

void MainWindow::AdvanceFrame(double dt) {
  ws_->scene.Advance(dt);
  if (isActiveWindow() && view_->hasFocus())
    navigator_->ArrowKeys(arrowKeys_[0], arrowKeys_[1], arrowKeys_[2], arrowKeys_[3], dt);
  navigator_->FrameRoll();
  RebuildTicks(fixed_, ws_->scene.camera, settings_.Step, settings_.Scale);
  RefreshCameraFields();
  SyncTree();
  RefreshCaption();
  const EditMenuEnabling edit = EditMenuState(ws_->actions);
  action("ActUndo")->setEnabled(edit.undo);
  action("ActRedo")->setEnabled(edit.redo);
  view_->requestFrame();
}

void MainWindow::RefreshCameraFields() {
  const bool positionFocus = positionEdits_[0]->hasFocus() || positionEdits_[1]->hasFocus() || positionEdits_[2]->hasFocus();
  if (!positionFocus) {
    const auto texts = navigator_->PositionTexts();
    for (int i = 0; i < 3; ++i) {
      const QString t = QString::fromStdString(texts[static_cast<std::size_t>(i)]);
      if (positionEdits_[i]->text() != t) positionEdits_[i]->setText(t);
    }
  }
  if (!zoomEdit_->hasFocus()) {
    const QString t = QString::fromStdString(navigator_->ZoomText());
    if (zoomEdit_->text() != t) zoomEdit_->setText(t);
  }
}

// ------------------------------------------------------------ picture ----

void MainWindow::SaveViewPicture() {
  const QString name = QFileDialog::getSaveFileName(this, "Ansicht als Bild speichern", QString(),
                                                    "Bitmap-Datei (*.bmp);;PNG-Bild (*.png);;SVG-Grafik (*.svg);;PDF-Dokument (*.pdf)");
  if (name.isEmpty()) return;
  if (!SaveViewPictureTo(name))
    QMessageBox::critical(this, "Geomira", QString::fromUtf8("Die Datei %1 kann nicht geschrieben werden.").arg(name));
}

bool MainWindow::SaveViewPictureTo(const QString& fileName) {
  if (IsVectorPictureName(fileName))
    return WriteVectorPicture(ws_->scene, view_->size(), view_->background(), fileName);
  const QImage image = view_->Snapshot();
  if (image.isNull()) return false;
  return WritePicture(image, fileName);
}

// ------------------------------------------------------------- close ----

void MainWindow::RefreshCaption() {
  const QString caption = QString::fromStdString(MainWindowCaption(*ws_));
  if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Unsaved work: ask first; Cancel (or a save that did not happen) keeps the program open.
  if (!ConfirmQuit(*ws_, Hooks(this, *ws_))) {
    event->ignore();
    return;
  }
  if (options_.writeSettings) {
    try {
      SaveSettingsFile(settingsFile_, settings_);
    } catch (...) {
      // The program closes anyway.
    }
  }
  frameTimer_.stop();
  event->accept();
}

}  // namespace geomira::ui
