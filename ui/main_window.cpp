/*
 * Assembles the main window around one Workspace. The constructor builds the fixed scene,
 * navigator, 3D view, left settings panel, object panel, input line, dialogs, tool windows and
 * solution pane, then loads settings and a start file and starts the frame scheduler. The panels
 * and dialogs report edits through documentChanged signals that lead to DocumentChanged, which
 * resyncs tree, edit actions, view and solution pane. settings_ is the shared state: panels change
 * its fields and call ApplySettings, which pushes them into the fixed scene and the scale fields,
 * while AdvanceFrame runs on each tick of the scheduler.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <cstdio>

#include "analysis/descriptions.h"
#include "analysis/measure_commands.h"
#include "construct/constructions.h"
#include "construct/deletion.h"
#include "construct/tree_commands.h"
#include "construct/view_click.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "io/startup.h"
#include "model/realise.h"
#include "solution/explain.h"
#include "ui/camera_panel.h"
#include "ui/command_panel.h"
#include "ui/coordinate_system_panel.h"
#include "ui/dialogs/creation_dialog.h"
#include "ui/dialogs/edit_dialog.h"
#include "ui/frame_scheduler.h"
#include "ui/gradient.h"
#include "ui/info_screen.h"
#include "ui/multi_button.h"
#include "ui/locus_tool.h"
#include "ui/object_panel.h"
#include "ui/panels.h"
#include "ui/param_tool.h"
#include "ui/picture_file.h"
#include "ui/point_dragger.h"
#include "ui/qt_frontend.h"
#include "ui/replay_window.h"
#include "ui/scale_panel.h"
#include "ui/tree_model.h"
#include "ui/settings_window.h"
#include "ui/solution_pane.h"
#include "ui/vector_export.h"
#include "ui/input_line.h"
#include "ui/text_fit.h"
#include "ui/view_3d.h"
#include "ui/view_pick.h"

namespace geomira::ui {

namespace {

// Widths in pixels of the left settings panel and the right object panel.
constexpr int kLeftWidth = 240;
constexpr int kRightWidth = 219;

QColor ToQColor(ColorValue c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// Compares a float colour, 0 to 1 per channel, with an 8-bit colour after rounding, so 0.5 matches
// 128 because 127.5 rounds up.
bool SameRgb(Vector4 a, ColorValue c) {
  return std::lround(a.x * 255) == RedOf(c) && std::lround(a.y * 255) == GreenOf(c) && std::lround(a.z * 255) == BlueOf(c);
}
// The inverse direction: each 8-bit channel divided by 255, with the given alpha.
Vector4 ToVector4(ColorValue c, float alpha) {
  return {RedOf(c) / 255.0f, GreenOf(c) / 255.0f, BlueOf(c) / 255.0f, alpha};
}
QString G(double v, int digits) { return QString::fromStdString(GeneralText(v, digits)); }


}  // namespace

QString MainWindow::VerticalCaption(const QString& text) { return CameraPanel::VerticalCaption(text); }

MainWindow::MainWindow(QWidget* parent, MainWindowOptions options)
    : QMainWindow(parent),
      options_(std::move(options)),
      frontend_(std::make_unique<QtFrontend>(this)) {
  setObjectName("MainWindow");
  setWindowTitle("Geomira");
  // An empty settingsFile option falls back to the settings path in the program directory.
  settingsFile_ = options_.settingsFile.empty() ? SettingsFilePath(ProgramDirectory()) : options_.settingsFile;

  // The workspace brings the target, the coordinate-system node and the
  // document's groups; the axes, grids, ticks and planes are added here.
  ws_ = std::make_unique<Workspace>(frontend_.get(), PropertyDescriber());
  // Seeded from the current time, so the seed differs from run to run.
  ws_->Seed(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
  fixed_ = BuildFixedScene(ws_->scene(), *ws_->targetCube(), *ws_->dummyCube1(), ws_->sync().Objects());
  // Compensating done by the core reaches the view-only part through this hook.
  frontend_->onCompensateView = [this](float k) { ViewPartOfCompensate(k); };
  // The navigator shares fixed_ and settings_ with this window and calls back into ApplySettings
  // and CompensateSizes.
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
  view_ = new View3D(ws_->scene(), centre);
  view_->setNavigator(navigator_.get());
  // The window filters the view's key events to track held arrow keys.
  view_->installEventFilter(this);

  commands_ = new CommandPanel(this);
  BuildLeftPanel();
  objectPanel_ = new ObjectPanel(*ws_, centre);
  objectPanel_->setFixedWidth(kRightWidth);
  auto* row = new QHBoxLayout(centre);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(leftPanel_);
  // The input line sits under the view.
  inputLine_ = new InputLine(*ws_, centre);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(view_, 1);
  middle->addWidget(inputLine_);
  row->addLayout(middle, 1);
  row->addWidget(objectPanel_);
  connect(inputLine_, &InputLine::documentChanged, this, &MainWindow::DocumentChanged);
  setCentralWidget(centre);
  status_ = new QLabel(this);
  status_->setObjectName("StatusText");
  statusBar()->addWidget(status_, 1);
  ConnectCommands();
  // BuildDialogs and BuildToolWindows call action(), so commands_ must already exist;
  // BuildToolWindows also sets parameterWindows_, which the scheduler's hooks dereference.
  BuildDialogs();
  StartupProgress(30);
  BuildToolWindows();
  // The solution pane needs objectPanel_ and fixed_, both set above.
  BuildSolutionPane();

  frontend_->onProperties = [this](const std::vector<std::string>& lines) { objectPanel_->ShowProperties(lines); };
  frontend_->onClearHighlights = [this] { ClearHighlightList(); };
  frontend_->onSave = [this] { SaveScene(); };
  frontend_->onChooseFileToOpen = [this] { return ChooseFileToOpen(); };
  frontend_->onDocumentCleared = [this] { RefreshCaption(); };
  frontend_->onParameterDropped = [this](const std::string& name) {
    // No parameter window host yet means nothing to destroy.
    if (ParameterWindowHost* host = parameterWindows()) host->Destroy(name);
  };

  resize(1016, 779);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());

  try {
    // Settings are applied only when a file was read; a read error becomes a warning and start-up
    // goes on.
    if (options_.readSettings && LoadSettingsFile(settingsFile_, settings_)) ApplySettings();
  } catch (const GeomiraError& error) {
    ws_->Message(MessageKind::Warning, "Geomira", error.what());
  }
  StartupProgress(80);
  // What was read before an error stays; the program starts with it.
  if (!options_.startFile.empty()) {
    LoadCommandLineFile(*ws_, options_.startFile);
    // The node the loader selected glows, as a selection made by hand does.
    objectPanel_->HighlightSelection();
    RefreshCaption();
  }
  StartupProgress(90);
  // The zoom follows the window's width at creation.
  ws_->scene().camera.sceneScale = static_cast<float>(static_cast<long double>(width()) * 1.1L / 1160.0L);
  // Object sizes start at scale 1.
  CompensateSizes(1);
  view_->setBackground(ToQColor(settings_.BackgroundColor));
  view_->setMultisampling(settings_.AntiAliasing);

  frameTimer_.setInterval(1);
  // The clock runs while something changes or moves and sleeps otherwise.
  scheduler_ = new FrameScheduler(frameTimer_, *view_, this);
  scheduler_->advance = [this](double dt) { AdvanceFrame(dt); };
  // Keeps the clock running while the dummy cube still turns, rolls or pitches, an arrow key is
  // held, a roll is in progress or a parameter animates.
  scheduler_->moving = [this] {
    const Inertia& i = fixed_.dummyCube->inertia;
    const bool keys = arrowKeys_[0] || arrowKeys_[1] || arrowKeys_[2] || arrowKeys_[3];
    return i.turnSpeed != 0 || i.rollSpeed != 0 || i.pitchSpeed != 0 || keys || navigator_->rollDirection != 0 ||
           parameterWindows_->Animating();
  };
  // A snapshot of 17 floats: camera position, up, scale, projection style, target, and the dummy
  // cube's direction and up.
  scheduler_->viewState = [this] {
    const Camera& c = ws_->scene().camera;
    const Vector3 t = c.TargetPosition(), d = fixed_.dummyCube->GetDirection(), u = fixed_.dummyCube->GetUp();
    return std::vector<float>{c.position.x, c.position.y, c.position.z, c.up.x, c.up.y, c.up.z, c.sceneScale,
                              float(c.style == CameraStyle::Orthogonal), t.x, t.y, t.z, d.x, d.y, d.z, u.x, u.y, u.z};
  };
  // Any scene change reported by the core refreshes the tree's input texts, redraws the view,
  // wakes the clock and schedules a solution pane refresh.
  frontend_->onSceneChanged = [this] {
    objectPanel_->treeModel()->InputTextsChanged();
    view_->update();
    scheduler_->Wake();
    solutionPane_->ScheduleRefresh();
  };
  frameClock_.start();
  scheduler_->Wake();
  if (options_.actTest) {
    actTest_ = new TActTestWindow(*ws_, this);
    StartupProgress(95);
  }
}

MainWindow::~MainWindow() {
  // The clock stops first, so no frame runs while the window is torn down.
  frameTimer_.stop();
  // The workspace goes before the child widgets: the tree model stops
  // following its tree now.
  objectPanel_->treeModel()->Detach();
  // Its helpers are nodes of the workspace's scene, which goes first.
  delete solutionPane_;
}

// ------------------------------------------------------------ commands ----

void MainWindow::ConnectCommands() {
  CommandPanel* c = commands_;
  connect(c, &CommandPanel::newSceneRequested, this, &MainWindow::NewScene);
  connect(c, &CommandPanel::openSceneRequested, this, &MainWindow::OpenScene);
  connect(c, &CommandPanel::saveSceneRequested, this, &MainWindow::SaveScene);
  // An empty name from the dialog means cancelled; nothing is written.
  connect(c, &CommandPanel::saveScriptRequested, this, [this] {
    const QString name =
        AskSaveFileName(this, "Speichern mit Konstruktionsverlauf", QDir::currentPath(), "Geomira - Skript (*.gms)");
    if (name.isEmpty()) return;
    SaveScriptCommand(*ws_, name.toStdString());
    RefreshCaption();
  });
  connect(c, &CommandPanel::savePictureRequested, this, &MainWindow::SaveViewPicture);
  connect(c, &CommandPanel::quitRequested, this, &QWidget::close);
  connect(c, &CommandPanel::coreCommandRequested, this, &MainWindow::RunCommand);
  connect(c, &CommandPanel::infoRequested, this, [this] {
    infoScreen()->show();
    infoScreen()->raise();
  });
  connect(c, &CommandPanel::toggleLeftRequested, this, &MainWindow::ToggleLeftPanel);
  connect(c, &CommandPanel::toggleRightRequested, this, &MainWindow::ToggleRightPanel);
  connect(c, &CommandPanel::standardViewRequested, this, [this] { navigator_->StandardView(); });
  connect(c, &CommandPanel::lookAlongRequested, this, [this](int axis) { navigator_->LookAlong(axis); });
  connect(c, &CommandPanel::statusTextChanged, this, &MainWindow::SetStatus);
  // Added after the command signals are connected, before the edit menu hook looks up
  // MenuBearbeiten.
  AddPrintExamplesAndHandbook();
  if (QMenu* edit = findChild<QMenu*>("MenuBearbeiten"))
    connect(edit, &QMenu::aboutToShow, this, [this] { commands_->UpdateEditActions(ws_->actions()); });
  // A free point under the mouse is dragged; the status bar says how.
  auto* dragger = new PointDragger(*ws_, *view_, this);
  view_->setPointDragger(dragger);
  connect(dragger, &PointDragger::documentChanged, this, &MainWindow::DocumentChanged);
  connect(dragger, &PointDragger::hint, this, [this](const QString& text) {
    // The two hint texts are built once. An empty hint clears the status only while it still shows
    // one of the dragger's own hints, so other messages survive.
    static const QString ours[] = {QString::fromUtf8(kDragPointHint), QString::fromUtf8(kFixedPointHint)};
    if (!text.isEmpty())
      SetStatus(text);
    else if (statusText() == ours[0] || statusText() == ours[1])
      SetStatus({});
  });
  // The context menu is the command panel's view menu, shown at the point the view reports.
  connect(view_, &View3D::contextMenuWanted, this, [this](const QPoint& p) { commands_->viewMenu()->popup(p); });

  connect(objectPanel_, &ObjectPanel::documentChanged, this, [this] {
    commands_->UpdateEditActions(ws_->actions());
    view_->update();
    // The scheduler may not exist yet while panels are being built, hence the check.
    if (scheduler_) scheduler_->Wake();
  });
  connect(objectPanel_, &ObjectPanel::highlightChanged, this, [this] {
    view_->update();
    if (scheduler_) scheduler_->Wake();
  });
  connect(objectPanel_, &ObjectPanel::creationDialogRequested, this, &MainWindow::OpenCreationDialog);
  connect(objectPanel_, &ObjectPanel::editDialogRequested, this, &MainWindow::OpenEditDialog);
  connect(c, &CommandPanel::creationDialogRequested, this, &MainWindow::OpenCreationDialog);
  // A click on an object in the view selects its tree node.
  connect(view_, &View3D::clicked, this, [this](const QPointF& pos, bool ctrl) {
    // Width, height and the 4-pixel pick tolerance are scaled by the device pixel ratio, so on a
    // 2× screen the tolerance is 8.
    const qreal ratio = view_->devicePixelRatioF();
    const int w = int(view_->width() * ratio), h = int(view_->height() * ratio);
    const Camera& camera = ws_->scene().camera;
    ViewClick(*ws_, PickTreeNode(*ws_, PixelRay(camera, w, h, pos), PixelTolerance(camera, w, h, pos, 4 * ratio)), ctrl);
    // The tree and its glow follow the selection ViewClick made.
    objectPanel_->SyncTree();
    objectPanel_->HighlightSelection();
    view_->update();
    if (scheduler_) scheduler_->Wake();
  });
}

void MainWindow::BuildDialogs() {
  // The creation windows live as long as the main window and are only shown
  // and hidden, so their fields keep what was typed.
  for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Line, ObjectKind::Plane,
                          ObjectKind::Circle, ObjectKind::Sphere}) {
    auto* dialog = new CreationDialog(*ws_, kind, this);
    connect(dialog, &CreationDialog::documentChanged, this, &MainWindow::DocumentChanged);
    creationDialogs_.push_back(dialog);
  }
  editDialog_ = new TForm6(*ws_, this);
  connect(editDialog_, &TForm6::documentChanged, this, &MainWindow::DocumentChanged);
  // The creation actions are enabled only now that their dialogs exist.
  for (const char* name : {"ActPoint", "ActSegment", "ActLine", "ActPlane", "ActCircle", "ActSphere", "ActMenuPoint",
                           "ActMenuSegment", "ActMenuLine", "ActMenuPlane", "ActMenuSphere"})
    action(name)->setEnabled(true);
}

CreationDialog* MainWindow::creationDialog(ObjectKind kind) const {
  // Linear search over the six dialogs; a kind without a dialog gives null.
  for (CreationDialog* d : creationDialogs_)
    if (d->kind() == kind) return d;
  return nullptr;
}

void MainWindow::OpenCreationDialog(ObjectKind kind) {
  // Opening does not rebuild the dialog, so its fields keep earlier input.
  if (CreationDialog* dialog = creationDialog(kind)) dialog->Open();
}

void MainWindow::OpenEditDialog(const QString& objectName) { editDialog_->OpenFor(objectName); }

void MainWindow::DocumentChanged() {
  objectPanel_->SyncTree();
  objectPanel_->treeModel()->InputTextsChanged();
  objectPanel_->HighlightSelection();
  commands_->UpdateEditActions(ws_->actions());
  view_->update();
  if (scheduler_) scheduler_->Wake();
  if (solutionPane_) solutionPane_->ScheduleRefresh();
}

void MainWindow::RunCommand(void (*command)(Workspace&)) {
  // A measurement's message offers the way to its result.
  const bool distance = command == &MeasureDistance, angle = command == &MeasureAngle;
  if (solutionPane_ && (distance || angle)) {
    const solution::Question q = distance ? solution::Question::Distance : solution::Question::Angle;
    // The offer attaches to the next message; it is cleared right after the command, so a later
    // message does not carry it.
    frontend_->OfferWithNextMessage(QString::fromUtf8("Lösungsweg"), [this, q] { solutionPane_->OpenForSelection(q); });
  }
  objectPanel_->RunCommand(command);
  frontend_->OfferWithNextMessage({}, nullptr);
}

void MainWindow::NewScene() {
  ClearScene(*ws_);
  ClearHighlightList();
  SyncTree();
}

void MainWindow::OpenScene() {
  // After opening, highlights are cleared, the tree resynced, the selection made to glow and sizes
  // compensated for the loaded scale.
  OpenCommand(*ws_);
  ClearHighlightList();
  SyncTree();
  objectPanel_->HighlightSelection();
  CompensateSizes(settings_.Scale);
  RefreshCaption();
}

std::string MainWindow::ChooseFileToOpen() {
  QFileDialog dialog(this, QString::fromUtf8("Öffnen"), QDir::currentPath(),
                     "Geomira - Datei (*.gmd);;Geomira - Skript (*.gms)");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("gmd");
  // Cancelling, or a dialog that returns no file, gives an empty string.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
             ? dialog.selectedFiles().first().toStdString()
             : std::string();
}

void MainWindow::SaveScene() {
  const std::string name = AskSaveFileName(this, "Speichern", QDir::currentPath(), "Geomira - Datei (*.gmd)").toStdString();
  SaveSceneCommand(*ws_, name);
  RefreshCaption();
}

TInfoScreen* MainWindow::infoScreen() {
  // Made on first request and kept for the window's lifetime.
  if (!info_) info_ = new TInfoScreen(this);
  return info_;
}

QAction* MainWindow::action(const QString& objectName) const { return commands_->action(objectName); }
QString MainWindow::statusText() const { return status_->text(); }
QLineEdit* MainWindow::edit1() const { return scalePanel_->edit1(); }
QLineEdit* MainWindow::edit2() const { return scalePanel_->edit2(); }
QLineEdit* MainWindow::edit3() const { return scalePanel_->edit3(); }
QSlider* MainWindow::scaleSlider() const { return scalePanel_->slider(); }
QLineEdit* MainWindow::zoomEdit() const { return cameraPanel_->zoomEdit(); }
QLineEdit* MainWindow::positionEdit(int i) const { return cameraPanel_->positionEdit(i); }
QLabel* MainWindow::projectionCaption() const { return cameraPanel_->projectionCaption(); }
QCheckBox* MainWindow::checkBox(const QString& text) const { return systemPanel_->checkBox(text); }
TMultiButton* MainWindow::multiButton(int index) const { return commands_->multiButton(index); }
QToolBar* MainWindow::toolBar() const { return commands_->toolBar(); }
QTreeView* MainWindow::treeView() const { return objectPanel_->treeView(); }
QPlainTextEdit* MainWindow::memo() const { return objectPanel_->memo(); }
QMenu* MainWindow::viewMenu() const { return commands_->viewMenu(); }
QWidget* MainWindow::rightPanel() const { return objectPanel_; }

void MainWindow::SetStatus(const QString& text) {
  if (status_) status_->setText(text);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Arrow keys on the view set or clear their slot in arrowKeys_ (left, right, up, down) and are
  // swallowed; auto-repeats are skipped so the state follows only the real press and release.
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
  // Losing focus releases all four arrows, since their release would then go to another widget.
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
  // Sections stack from y=4 with 4-pixel gaps, at 4, 116 and 281, ending at 617, the panel's
  // minimum height.
  const int heights[3] = {108, 161, 332};
  int y = 4;
  for (int i = 0; i < 3; ++i) {
    sections_[i] = new CollapsibleSection(QString::fromUtf8(titles[i]), heights[i], leftPanel_);
    sections_[i]->setGeometry(4, y, kLeftWidth - 8, heights[i]);
    y += heights[i] + 4;
  }
  leftPanel_->setMinimumHeight(y);

  scalePanel_ = new ScalePanel(sections_[0]->body());
  systemPanel_ = new CoordinateSystemPanel(settings_, sections_[1]->body());
  cameraPanel_ = new CameraPanel(*navigator_, sections_[2]->body());
  // Section 0 holds the scale panel, 1 the coordinate system panel, 2 the camera panel.
  for (int i = 0; i < 3; ++i) sections_[i]->SetContent(i == 0 ? static_cast<QWidget*>(scalePanel_)
                                                            : i == 1 ? static_cast<QWidget*>(systemPanel_)
                                                                     : static_cast<QWidget*>(cameraPanel_));

  connect(scalePanel_, &ScalePanel::scaleChosen, this, [this](float scale, float step) {
    settings_.Step = step;
    settings_.Scale = scale;
    ApplySettings();
  });
  connect(scalePanel_, &ScalePanel::stepChosen, this, [this](float step) {
    settings_.Step = step;
    ApplySettings();
  });
  connect(systemPanel_, &CoordinateSystemPanel::switchClicked, this, [this](SettingSwitch field) {
    // SettingSwitch is a pointer to a bool member of TSetting; each click flips that field.
    settings_.*field = !(settings_.*field);
    ApplySettings();
  });
}

void MainWindow::SyncTree() { objectPanel_->SyncTree(); }

// ----------------------------------------------------- layout helpers ----

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  commands_->PlaceMultiButtons();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FitTexts(leftPanel_);
  commands_->PlaceMultiButtons();
  // The tool bar lays its buttons out after the first show.
  QTimer::singleShot(0, this, [this] { commands_->PlaceMultiButtons(); });
}

void MainWindow::ToggleLeftPanel() {
  QAction* toggle = action("ActToggleLeft");
  // x is 1 plus the panel's share of the window width; hiding multiplies the scene scale by x and
  // showing divides, so hide then show restores the scale when widths are unchanged. A 240-pixel
  // panel in a 1016-pixel window gives x ≈ 1.236.
  const double x = double(leftPanel_->width()) / width() + 1;
  Camera& camera = ws_->scene().camera;
  // The tool tip holds the state: its text tells whether the panel is shown.
  if (toggle->toolTip() == "Einstellungsleiste ausblenden") {
    leftPanel_->hide();
    camera.sceneScale = float(camera.sceneScale * x);
    toggle->setToolTip("Einstellungsleiste einblenden");
  } else {
    leftPanel_->show();
    camera.sceneScale = float(camera.sceneScale / x);
    toggle->setToolTip("Einstellungsleiste ausblenden");
  }
  // The menu text always mirrors the tool tip.
  toggle->setText(toggle->toolTip());
}

void MainWindow::ToggleRightPanel() {
  QAction* toggle = action("ActToggleRight");
  const double x = double(objectPanel_->width()) / width() + 1;
  Camera& camera = ws_->scene().camera;
  if (toggle->toolTip() == "Objektleiste ausblenden") {
    objectPanel_->hide();
    camera.sceneScale = float(camera.sceneScale * x);
    toggle->setToolTip("Objektleiste einblenden");
  } else {
    objectPanel_->show();
    camera.sceneScale = float(camera.sceneScale / x);
    toggle->setToolTip("Objektleiste ausblenden");
  }
  toggle->setText(toggle->toolTip());
}

// ---------------------------------------------------- ApplySettings ----

void MainWindow::ApplySettings() {
  TSetting& s = settings_;
  // 1, 2: the viewer.
  if (view_->multisampling() != s.AntiAliasing) view_->setMultisampling(s.AntiAliasing);
  if (view_->background() != ToQColor(s.BackgroundColor)) view_->setBackground(ToQColor(s.BackgroundColor));
  // 3: grids.
  for (SceneNode* grid : fixed_.grids) {
    // The colour is compared at 8-bit precision, the alpha exactly.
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
    // Only the first child is compared; a mismatch rewrites every child in the group.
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
  // The panel's check boxes are set from the settings, and the tree follows the input-text option.
  systemPanel_->ShowSettings(s);
  objectPanel_->treeModel()->SetShowInputText(s.ShowInputText);
  if (QAction* a = action("ActShowInputText"); a && a->isChecked() != s.ShowInputText) a->setChecked(s.ShowInputText);
  // 7: step, raised when the labels would crowd (more than 15 per scene unit).
  ScalePanel& scale = *scalePanel_;
  if (scale.edit3()->text() != G(s.Step, 5)) scale.SetFieldText(scale.edit3(), G(s.Step, 5));
  // With Step 0.01 and Scale 2, 1 / 0.02 = 50 is above 15, so Step becomes 1 / Scale = 0.5 and the
  // field shows it.
  if (1 / (double(s.Step) * s.Scale) > 15) {
    s.Step = 1 / s.Scale;
    scale.SetFieldText(scale.edit3(), G(s.Step, 5));
  }
  // 8: the ratio fields.
  double a = 0, b = 0;
  if (!scale.ReadRatio(a, b)) return;  // unreadable: stop here
  // For Scale 2.5 edit1 gets 2.5 and edit2 gets 1; for Scale 0.25 edit1 gets 1 and edit2 gets 4.
  if (!(std::abs(a / b - s.Scale) < 0.000001)) {
    if (s.Scale >= 1) {
      scale.SetFieldText(scale.edit2(), "1");
      scale.SetFieldText(scale.edit1(), G(s.Scale, 5));
    } else {
      scale.SetFieldText(scale.edit2(), G(1 / s.Scale, 5));
      scale.SetFieldText(scale.edit1(), "1");
    }
  }
  // 9: scale of the objects, grids and ticks.
  const float gridStep = fixed_.grids[0]->grid.x.step;
  // Rescales when the objects' scale differs or the grid step no longer equals Step × Scale,
  // within a relative tolerance of 1e-6.
  if (fixed_.objects->GetScale().x != s.Scale || std::abs(gridStep - s.Step * s.Scale) > 1e-6f * std::max(1.0f, gridStep)) {
    ws_->SetScale(s.Scale);
    CompensateSizes(s.Scale);
  }
  view_->update();
}

void MainWindow::CompensateSizes(float k) {
  ws_->SetScale(k);
  geomira::CompensateSizes(*ws_, k);  // the objects, then the view part through the frontend
}

void MainWindow::ViewPartOfCompensate(float k) {
  // Redraws the view-only part for the current step, then shows the scale in its panel and tells
  // the solution pane.
  CompensateView(fixed_, *ws_, settings_.Step, k);
  scalePanel_->ShowScale(k, settings_.Step);
  if (solutionPane_) solutionPane_->ScaleChanged();
}

// ---------------------------------------------------------- highlight ----

void MainWindow::ClearHighlightList() { objectPanel_->ClearHighlightList(); }
void MainWindow::HighlightSelection() { objectPanel_->HighlightSelection(); }

// ---------------------------------------------------------- the clock ----

void MainWindow::AdvanceFrame(double dt) {
  // The scene's own motion advances before animations and navigation.
  ws_->scene().Advance(dt);
  // Running parameters step on; each step recomputes as a slider move does.
  parameterWindows_->AdvanceAnimations(dt);
  // Arrow navigation works only while this window is active and the view has focus.
  if (isActiveWindow() && view_->hasFocus())
    navigator_->ArrowKeys(arrowKeys_[0], arrowKeys_[1], arrowKeys_[2], arrowKeys_[3], dt);
  navigator_->FrameRoll();
  // Tick labels are rebuilt every frame from the current camera, step and scale.
  RebuildTicks(fixed_, ws_->scene().camera, settings_.Step, settings_.Scale);
  cameraPanel_->RefreshFields();
  SyncTree();
  RefreshCaption();
  // Values set by a load, a replay or a recovery show in their windows.
  // (A scene file writes its values without counting them as changes, but
  // recomputes after them.)
  const std::uint64_t seen = ws_->vars().Changes + ws_->vars().Recomputations + ws_->vars().size();
  if (seen != followedChanges_) {
    followedChanges_ = seen;
    parameterWindows_->FollowAll();
  }
  commands_->UpdateEditActions(ws_->actions());
  // A new frame is requested at the end of every advance.
  view_->requestFrame();
}

// ------------------------------------------------------------ picture ----

void MainWindow::SaveViewPicture() {
  const QString name = AskSaveFileName(this, "Ansicht als Bild speichern", QString(),
                                       "Bitmap-Datei (*.bmp);;PNG-Bild (*.png);;SVG-Grafik (*.svg);;PDF-Dokument (*.pdf)");
  if (name.isEmpty()) return;
  if (!SaveViewPictureTo(name))
    QMessageBox::critical(this, "Geomira", QString::fromUtf8("Die Datei %1 kann nicht geschrieben werden.").arg(name));
}

bool MainWindow::SaveViewPictureTo(const QString& fileName) {
  // SVG and PDF are written by the vector export from the scene; other formats go through a
  // snapshot, and an empty snapshot counts as failure.
  if (IsVectorPictureName(fileName))
    return WriteVectorPicture(ws_->scene(), view_->size(), view_->background(), fileName);
  const QImage image = view_->Snapshot();
  if (image.isNull()) return false;
  return WritePicture(image, fileName);
}

// ------------------------------------------------------------- close ----

void MainWindow::RefreshCaption() {
  const QString caption = QString::fromStdString(MainWindowCaption(*ws_));
  // The title is set only when it changes.
  if (windowTitle() != caption) setWindowTitle(caption);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Long work runs to its end first.
  if (frontend_->Busy()) {
    event->ignore();
    return;
  }
  // Unsaved work: ask first; Cancel (or a save that did not happen) keeps the program open.
  if (!ConfirmQuit(*ws_)) {
    event->ignore();
    return;
  }
  // Settings are written only with the option on, and any exception is swallowed.
  if (options_.writeSettings) {
    try {
      SaveSettingsFile(settingsFile_, settings_);
    } catch (...) {
      // The program closes anyway.
    }
  }
  // The clock stops before the close is accepted.
  frameTimer_.stop();
  event->accept();
}

// -------------------------------------------------------- tool windows ----

void MainWindow::StartupProgress(int percent) {
  if (options_.startupProgress) options_.startupProgress(percent);
}

void MainWindow::BuildToolWindows() {
  // Long work shows its progress at the right of the status bar.
  auto* workCaption = new QLabel(this);
  workCaption->setObjectName("WorkCaption");
  workBar_ = new QProgressBar(this);
  workBar_->setObjectName("WorkProgress");
  workBar_->setFixedWidth(200);
  workBar_->setTextVisible(false);
  statusBar()->addPermanentWidget(workCaption);
  statusBar()->addPermanentWidget(workBar_);
  workCaption->hide();
  workBar_->hide();
  // The frontend shows long work through these two widgets.
  frontend_->progressCaption = workCaption;
  frontend_->progressBar = workBar_;
  frontend_->onWorkPump = [this] {
    view_->update();
    if (scheduler_) scheduler_->Wake();
  };

  locusTool_ = new TOrtsLinieTool(*ws_, this);
  connect(locusTool_, &TOrtsLinieTool::documentChanged, this, &MainWindow::DocumentChanged);
  connect(commands_, &CommandPanel::locusRequested, this, [this] { locusTool_->OpenForSelection(); });
  // The action is enabled only once its tool exists.
  action("ActLocus")->setEnabled(true);
  StartupProgress(40);

  // The settings window receives settings_ and calls ApplySettings on change.
  settingsWindow_ = new TForm7(*ws_, settings_, [this] { ApplySettings(); }, this);
  connect(commands_, &CommandPanel::settingsRequested, this, [this] { settingsWindow_->Open(); });
  action("ActSettings")->setEnabled(true);
  StartupProgress(50);

  replayWindow_ = new TForm8(*ws_, this);
  replayWindow_->onChanged = [this] { DocumentChanged(); };
  // A tick that falls into long work waits for the next one.
  replayWindow_->timer().busy = [this] { return frontend_->Busy(); };
  // The replay timer is switched with the frontend's on/off; the int argument is ignored here.
  frontend_->onReplayTimer = [this](bool on, int) { replayWindow_->timer().SetEnabled(on); };
  connect(commands_, &CommandPanel::replayRequested, this, [this] { replayWindow_->Open(); });
  action("ActReplay")->setEnabled(true);
  StartupProgress(60);

  // A parameter's window opens on its first use; the "Variablen" submenu is
  // made afresh every time it opens.
  parameterWindows_ = new ParameterWindowHost(*ws_, this);
  parameterWindows_->onChanged = [this] {
    // parameterMoves_ counts these changes for the frame log.
    ++parameterMoves_;
    DocumentChanged();
  };
  // A newly made parameter gets its window opened at once.
  frontend_->onParameterCreated = [this](const std::string& name, float) { parameterWindows_->Open(name); };
  if (QMenu* variables = findChild<QMenu*>("MenuVariablen")) {
    connect(variables, &QMenu::aboutToShow, this, [this, variables] { parameterWindows_->RebuildMenu(variables); });
    parameterWindows_->RebuildMenu(variables);
  }
  // The tree's input-text option stays under the parameters' entries; the
  // window owns it, so rebuilding the menu keeps it.
  auto* inputTexts = new QAction("Eingabetext anzeigen", this);
  inputTexts->setObjectName("ActShowInputText");
  inputTexts->setCheckable(true);
  inputTexts->setChecked(settings_.ShowInputText);
  connect(inputTexts, &QAction::toggled, this, [this](bool on) {
    settings_.ShowInputText = on;
    objectPanel_->treeModel()->SetShowInputText(on);
  });
  if (QMenu* windows = findChild<QMenu*>("MenuFenster")) {
    // The window menu is rebuilt on each opening, and the input-text action is appended after a
    // separator.
    auto rebuild = [this, windows, inputTexts] {
      parameterWindows_->RebuildWindowMenu(windows);
      windows->addSeparator();
      windows->addAction(inputTexts);
    };
    connect(windows, &QMenu::aboutToShow, this, rebuild);
    rebuild();
  }
  StartupProgress(70);

  // For trials: GEOMIRA_FRAME_LOG writes the frames drawn and the parameter
  // changes of every second to the standard error.
  if (qEnvironmentVariableIsSet("GEOMIRA_FRAME_LOG")) {
    auto* log = new QTimer(this);
    // frames and moves hold the last counts; each second the differences are printed if either
    // changed.
    connect(log, &QTimer::timeout, this, [this, frames = 0, moves = 0]() mutable {
      const int f = view_->framesDrawn(), m = parameterMoves_;
      if (f != frames || m != moves) std::fprintf(stderr, "frames %d changes %d\n", f - frames, m - moves);
      frames = f;
      moves = m;
    });
    log->start(1000);
  }
}

// ------------------------------------------------------ Lösungsweg ----

void MainWindow::BuildSolutionPane() {
  solutionPane_ = new SolutionPane(*ws_, &solution::Explain, this);
  addDockWidget(Qt::RightDockWidgetArea, solutionPane_);
  // Docked on the right but hidden until asked for.
  solutionPane_->hide();
  solutionPane_->AttachView(view_, *fixed_.dummyCube, *fixed_.objects);
  // Selection changes make the pane follow; document changes schedule its refresh.
  connect(objectPanel_, &ObjectPanel::highlightChanged, solutionPane_, &SolutionPane::FollowSelection);
  connect(objectPanel_, &ObjectPanel::documentChanged, solutionPane_, &SolutionPane::ScheduleRefresh);
  connect(objectPanel_, &ObjectPanel::solutionRequested, solutionPane_, [this] { solutionPane_->OpenForSelection(); });
  connect(solutionPane_, &SolutionPane::documentChanged, this, &MainWindow::DocumentChanged);
  connect(solutionPane_, &SolutionPane::viewChanged, this, [this] {
    view_->update();
    if (scheduler_) scheduler_->Wake();
  });
}

}  // namespace geomira::ui
