/*
 * Builds the main window's menu bar, a fixed tool bar of five button groups and a separate view
 * menu, and turns every click into one of the panel's signals. The main window does the actual
 * work. Each action gets an object name, and action() finds it again by searching the window's
 * children, so later code here and the main window address actions only by those names. Undo,
 * redo, constructions and measurements all go out through coreCommandRequested as a function
 * pointer that works on the workspace. Tool buttons carry a "statusText" property that the event
 * filter turns into the status text. The two drop-down buttons are children of the window, not of
 * the tool bar, so PlaceMultiButtons must run again after each layout change to keep them over the
 * buttons they cover.
 */
#include "ui/command_panel.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "analysis/measure_commands.h"
#include "construct/constructions.h"
#include "history/execute.h"
#include "ui/icons.h"
#include "ui/multi_button.h"

namespace geomira::ui {

// The window is the QObject parent, so the panel, and with it the signal connections made here,
// lives exactly as long as the window.
CommandPanel::CommandPanel(QMainWindow* window) : QObject(window), window_(window) {
  setObjectName("CommandPanel");
  BuildMenu();
  BuildToolBar();
}

// The search is recursive through menus, menu bar and tool bar and returns null if no action has
// the name. The lookups below therefore depend on the names having been created earlier in this
// file.
QAction* CommandPanel::action(const QString& objectName) const { return window_->findChild<QAction*>(objectName); }

void CommandPanel::BuildMenu() {
  // Every entry gets an object name for action(). Entries start disabled unless the caller passes
  // true; the disabled ones are switched on elsewhere, for undo and redo by UpdateEditActions.
  auto add = [](QMenu* menu, const QString& text, const QString& name, bool enabled = false) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setEnabled(enabled);
    return a;
  };
  QMenuBar* bar = window_->menuBar();
  QMenu* file = bar->addMenu("&Datei");
  file->setObjectName("MenuDatei");
  // The file entries are enabled at once because they need nothing but the main window's handler
  // for their signal.
  connect(add(file, "&Neu", "ActNew", true), &QAction::triggered, this, &CommandPanel::newSceneRequested);
  connect(add(file, QString::fromUtf8("Ö&ffnen"), "ActOpen", true), &QAction::triggered, this,
          &CommandPanel::openSceneRequested);
  connect(add(file, "&Speichern", "ActSave", true), &QAction::triggered, this, &CommandPanel::saveSceneRequested);
  connect(add(file, "Speichern mit Konstruktionsverlauf", "ActSaveScript", true), &QAction::triggered, this,
          &CommandPanel::saveScriptRequested);
  connect(add(file, "Ansicht als Bild speichern", "ActSavePicture", true), &QAction::triggered, this,
          &CommandPanel::savePictureRequested);
  connect(add(file, "&Beenden", "ActQuit", true), &QAction::triggered, this, &CommandPanel::quitRequested);

  QMenu* edit = bar->addMenu("&Bearbeiten");
  edit->setObjectName("MenuBearbeiten");
  // Undo and redo stay disabled until UpdateEditActions has seen an action list that allows them.
  QAction* undo = add(edit, QString::fromUtf8("Rückgängig machen"), "ActUndo");
  undo->setShortcut(QKeySequence("Ctrl+Z"));
  QAction* redo = add(edit, "Wiederherstellen", "ActRedo");
  redo->setShortcut(QKeySequence("Ctrl+Alt+Z"));
  // Undo and redo take the same path as the constructions, so the main window runs them like any
  // other core command.
  connect(undo, &QAction::triggered, this, [this] { emit coreCommandRequested(&UndoAction); });
  connect(redo, &QAction::triggered, this, [this] { emit coreCommandRequested(&RedoAction); });

  // The creation windows; the main window switches the entries on once it
  // has connected them.
  QMenu* create = bar->addMenu("&Neues Objekt erstellen");
  create->setObjectName("MenuNeu");
  // The entries and names arrays are parallel: index i pairs a caption and kind with its object
  // name. The loop bound of 5 must match both arrays.
  const std::pair<const char*, ObjectKind> entries[] = {{"&Punkt", ObjectKind::Point},
                                                        {"&Strecke", ObjectKind::Segment},
                                                        {"&Gerade", ObjectKind::Line},
                                                        {"E&bene", ObjectKind::Plane},
                                                        {"&Kugel", ObjectKind::Sphere}};
  const char* names[] = {"ActMenuPoint", "ActMenuSegment", "ActMenuLine", "ActMenuPlane", "ActMenuSphere"};
  for (int i = 0; i < 5; ++i) {
    const ObjectKind kind = entries[i].second;
    // The kind is captured by value in each pass, so each entry emits its own kind, for example
    // "&Kugel" emits ObjectKind::Sphere.
    connect(add(create, entries[i].first, names[i]), &QAction::triggered, this,
            [this, kind] { emit creationDialogRequested(kind); });
  }

  // The action sits directly on the menu bar, so a click triggers it without opening a menu.
  QAction* settingsAction = bar->addAction("&Einstellungen");
  settingsAction->setObjectName("ActSettings");
  settingsAction->setEnabled(false);
  connect(settingsAction, &QAction::triggered, this, &CommandPanel::settingsRequested);

  QMenu* misc = bar->addMenu("Verschiedenes");
  misc->setObjectName("MenuVerschiedenes");
  // These entries use add's default and start disabled.
  connect(add(misc, QString::fromUtf8("Rückblende"), "ActReplay"), &QAction::triggered, this,
          &CommandPanel::replayRequested);
  QMenu* vars = misc->addMenu("Variablen");
  vars->setObjectName("MenuVariablen");
  connect(add(vars, "Alle", "ActAllVariables"), &QAction::triggered, this, &CommandPanel::allVariablesRequested);

  // Every parameter's window can be brought forward from here, also one
  // that is open but hidden behind other windows.
  QMenu* windows = bar->addMenu("Fenster");
  windows->setObjectName("MenuFenster");

  QMenu* help = bar->addMenu("Hilfe");
  help->setObjectName("MenuHilfe");
  connect(add(help, "Info...", "ActInfo", true), &QAction::triggered, this, &CommandPanel::infoRequested);

  // This menu is not put on the menu bar. The window owns it, and it is handed out through
  // viewMenu().
  viewMenu_ = new QMenu(window_);
  viewMenu_->setObjectName("ViewMenu");
  connect(add(viewMenu_, QString::fromUtf8("Ansicht zurücksetzen"), "ActResetView", true), &QAction::triggered, this,
          &CommandPanel::standardViewRequested);
  viewMenu_->addSeparator();
  // The object names and captions count the axes from 1, but the signal carries 0 to 2. For
  // example, "In X2-Richtung schauen" is named ActLookX2 and emits lookAlongRequested(1).
  const char* axisItems[3] = {"In X1-Richtung schauen", "In X2-Richtung schauen", "In X3-Richtung schauen"};
  for (int i = 0; i < 3; ++i)
    connect(add(viewMenu_, axisItems[i], QString("ActLookX%1").arg(i + 1), true), &QAction::triggered, this,
            [this, i] { emit lookAlongRequested(i); });
}

void CommandPanel::BuildToolBar() {
  toolBar_ = window_->addToolBar("Werkzeuge");
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  // A 32-pixel icon inside a 39x38 button on a bar fixed at 42 pixels leaves the bar's height the
  // same whatever the style proposes.
  toolBar_->setIconSize(QSize(32, 32));
  toolBar_->setFixedHeight(42);
  // Keeps a right click on the bar from reaching the main window, whose context menu would
  // otherwise offer to hide tool bars.
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  struct Tool {
    ToolIcon icon;
    const char* hint;
    const char* name;
    const char* status;
  };
  // Rows shorter than six are zero-filled. Only the first counts[g] entries of row g are real. A
  // null status means the button sets no status text.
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
  // Each count must equal the number of filled entries in its row; a larger count would read a
  // zero-filled Tool with a null name.
  const int counts[] = {6, 4, 2, 1, 2};
  for (int g = 0; g < 5; ++g) {
    // Separators go only between groups, so there are four for five groups.
    if (g > 0) toolBar_->addSeparator();
    for (int i = 0; i < counts[g]; ++i) {
      const Tool& t = groups[g][i];
      QAction* a = toolBar_->addAction(MakeToolIcon(t.icon), QString::fromUtf8(t.hint));
      a->setObjectName(t.name);
      a->setToolTip(QString::fromUtf8(t.hint));
      // Buttons whose windows are not connected stay off.
      a->setEnabled(g == 4);
      // The status text goes on the button widget, not the action, because the event filter
      // receives the widget.
      QWidget* w = toolBar_->widgetForAction(a);
      w->setFixedSize(39, 38);
      if (t.status) w->setProperty("statusText", QString::fromUtf8(t.status));
      // Without WA_Hover the button would get no HoverMove events, and the status would change
      // only on Enter and MouseMove.
      w->setAttribute(Qt::WA_Hover);
      w->installEventFilter(this);
    }
  }
  // The creation buttons are connected here but not enabled.
  const std::pair<const char*, ObjectKind> creators[] = {
      {"ActPoint", ObjectKind::Point}, {"ActSegment", ObjectKind::Segment}, {"ActLine", ObjectKind::Line},
      {"ActPlane", ObjectKind::Plane}, {"ActCircle", ObjectKind::Circle},   {"ActSphere", ObjectKind::Sphere}};
  for (const auto& [name, kind] : creators) {
    // The structured binding is copied into k because a lambda in C++17 cannot capture a
    // structured binding.
    const ObjectKind k = kind;
    connect(action(name), &QAction::triggered, this, [this, k] { emit creationDialogRequested(k); });
  }
  // These commands need no dialog and work on the selection, so they are enabled at once.
  const std::pair<const char*, CoreCommand> commands[] = {
      {"ActNormal", &MakeNormalClick},         {"ActIntersect", &IntersectButton}, {"ActLineFrom2Points", &LineButton},
      {"ActPlaneFrom3Points", &Plane3PButton}, {"ActDistance", &MeasureDistance}, {"ActAngle", &MeasureAngle}};
  for (const auto& [name, command] : commands) {
    QAction* a = action(name);
    a->setEnabled(true);
    // The command is copied into run for the same reason as k above.
    const CoreCommand run = command;
    connect(a, &QAction::triggered, this, [this, run] { emit coreCommandRequested(run); });
  }
  // The locus button is connected but stays disabled.
  connect(action("ActLocus"), &QAction::triggered, this, &CommandPanel::locusRequested);
  connect(action("ActToggleLeft"), &QAction::triggered, this, &CommandPanel::toggleLeftRequested);
  connect(action("ActToggleRight"), &QAction::triggered, this, &CommandPanel::toggleRightRequested);

  // The two drop-down buttons lie over the third and fourth construction
  // buttons. The top button of each starts with a choice that has a command,
  // so a click on it on a fresh start does what its picture shows.
  auto run = [this](CoreCommand command) { return [this, command] { emit coreCommandRequested(command); }; };
  // The window is the parent, so the button floats above the tool bar instead of taking a place in
  // its row.
  multi1_ = new TMultiButton(39, 38, window_);
  multi1_->setObjectName("MultiButton1");
  multi1_->SetChoices({{MakeToolIcon(ToolIcon::SegmentFromPoints), {}, run(&SegmentButton), "Zwei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::SegmentFromPoints), "Strecke zwischen 2 Punkten", run(&SegmentButton),
                        "Zwei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::LineFromPoints), "Gerade durch 2 Punkte", run(&LineButton),
                        "Zwei Punkte markieren"}},
                      1);
  multi2_ = new TMultiButton(39, 38, window_);
  multi2_->setObjectName("MultiButton2");
  multi2_->SetChoices({{MakeToolIcon(ToolIcon::PlaneFromPoints), {}, run(&Plane3PButton), "Drei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::PlaneFromPoints), "Ebene durch 3 Punkte", run(&Plane3PButton),
                        "Drei Punkte markieren"},
                       {MakeToolIcon(ToolIcon::PlaneFromPointAndLine), "Ebene durch Punkt und Gerade",
                        run(&PlanePointLineButton), "Punkt und Gerade markieren"}},
                      1);
  // The drop-down buttons report their status through SetStatus, just like the plain tool buttons.
  for (TMultiButton* m : {multi1_, multi2_})
    connect(m, &TMultiButton::statusTextChanged, this, &CommandPanel::SetStatus);
}

// Each drop-down button is moved to the window position of the tool button it covers. For example,
// a tool button at (120, 2) in a bar at (0, 24) of the window puts the drop-down at (120, 26).
// Raising it keeps it above the tool bar.
void CommandPanel::PlaceMultiButtons() {
  const std::pair<TMultiButton*, const char*> pairs[] = {{multi1_, "ActLineFrom2Points"},
                                                          {multi2_, "ActPlaneFrom3Points"}};
  for (const auto& [button, name] : pairs) {
    QWidget* under = toolBar_->widgetForAction(action(name));
    // A missing tool button or drop-down is skipped rather than dereferenced.
    if (!under || !button) continue;
    button->move(under->mapTo(window_, QPoint(0, 0)));
    button->raise();
  }
}

// The enabling comes from EditMenuState, so the menu only mirrors the action list and keeps no
// state of its own.
void CommandPanel::UpdateEditActions(const TActionsList& actions) {
  const EditMenuEnabling state = EditMenuState(actions);
  action("ActUndo")->setEnabled(state.undo);
  action("ActRedo")->setEnabled(state.redo);
}

void CommandPanel::SetStatus(const QString& text) {
  // The text is stored before the signal, so a slot that calls statusText() already sees the new
  // text.
  status_ = text;
  emit statusTextChanged(text);
}

// Entering or moving over a button that has a status property replaces the status text. Buttons
// without one leave the previous text in place. The event is never consumed, so the button still
// handles hover itself.
bool CommandPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove || event->type() == QEvent::Enter) {
    const QVariant status = watched->property("statusText");
    if (status.isValid()) SetStatus(status.toString());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace geomira::ui
