// The tool windows driven through their widgets: the parameter windows and
// their menu, the settings dialog, the locus tool, the replay window, the
// action test window at start-up, and long work keeping the window alive.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "construct/creation.h"
#include "expr/number_text.h"
#include "history/execute.h"
#include "history/replay.h"
#include "io/scene_file.h"
#include "io/startup.h"
#include "model/document.h"
#include "tests/support/quiet_window.h"
#include "ui/dialogs/colour_box.h"
#include "ui/locus_tool.h"
#include "ui/main_window.h"
#include "ui/param_tool.h"
#include "ui/qt_frontend.h"
#include "ui/replay_window.h"
#include "ui/settings_window.h"
#include "ui/view_3d.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Records messages and questions instead of showing them; everything else
// goes on to the main window's own frontend (parameter windows, repaints,
// progress).
struct Recorder : Frontend {
  explicit Recorder(Frontend& inner) : inner(inner) {}
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string& text, bool) override {
    messages.push_back(text);
    return answer;
  }
  void ParameterCreated(const std::string& name, float value) override { inner.ParameterCreated(name, value); }
  void ClearHighlights() override { inner.ClearHighlights(); }
  void PropertiesChanged(const std::vector<std::string>& lines) override { inner.PropertiesChanged(lines); }
  void SceneChanged() override { inner.SceneChanged(); }
  void CompensateViewSizes(float k) override { inner.CompensateViewSizes(k); }
  bool SaveDocument() override { return inner.SaveDocument(); }
  std::string ChooseFileToOpen() override { return inner.ChooseFileToOpen(); }
  void ParameterDropped(const std::string& name) override { inner.ParameterDropped(name); }
  void DocumentCleared() override { inner.DocumentCleared(); }
  void ReplayTimerChanged(bool on, int intervalMs) override { inner.ReplayTimerChanged(on, intervalMs); }
  void WorkStarted(const std::string& caption, long long total) override { inner.WorkStarted(caption, total); }
  void WorkProgressed(long long done) override { inner.WorkProgressed(done); }
  void WorkFinished() override { inner.WorkFinished(); }

  Frontend& inner;
  std::vector<std::string> messages;
  Answer answer = Answer::No;
};

struct Fixture {
  explicit Fixture(MainWindowOptions options = QuietOptions()) : w(nullptr, std::move(options)), recorder(w.frontend()) {
    w.workspace().SetFrontend(&recorder);
    w.show();
  }
  Workspace& ws() { return w.workspace(); }
  // A point made as its creation window makes it; new letters open windows.
  TPunkt* Point(const std::string& name, const std::string& x1, const std::string& x2 = "0",
                const std::string& x3 = "0") {
    CreationInput in;
    in.kind = ObjectKind::Point;
    in.name = name;
    in.fields = {x1, x2, x3};
    CreateObject(ws(), in);
    return FindPoint(name, ws().document());
  }
  float Value(const std::string& name) { return ws().vars()[static_cast<std::size_t>(FindVariable(name, ws().vars()))].Value; }

  MainWindow w;
  Recorder recorder;
};

// Replaces a field's text keystroke by keystroke, as a user types.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// What a parameter window shows: range and position, the three labels, the
// four fields, and the parameter's value in the table.
QString Shown(TParamTool* t, Fixture& f) {
  const QSlider* s = t->TrackBar();
  return QString("%1..%2 @%3 | %4 %5 %6 | %7 %8 %9 %10 | a=%11")
      .arg(s->minimum())
      .arg(s->maximum())
      .arg(s->value())
      .arg(t->Label(0)->text(), t->Label(1)->text(), t->Label(2)->text())
      .arg(t->Edit(1)->text(), t->Edit(2)->text(), t->Edit(3)->text(), t->Edit(4)->text())
      .arg(QString::fromStdString(NumberText(f.Value("a"))));
}

}  // namespace

class ToolWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void parameterWindowThroughItsWidgets() {
    struct Row {
      const char* what;
      // Steps: "min", "max", "step", "value" type the text; "slide" moves the slider.
      std::vector<std::pair<QString, QString>> steps;
      QString shown;
      float x1;  // the point P(a|0|0) follows
      std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"a new parameter", {}, "-50..50 @1 | -50 0 50 | -50 50 1 1 | a=1", 1, {}},
        {"step 0,5, Min -10, Max 10, position 3",
         {{"step", "0,5"}, {"min", "-10"}, {"max", "10"}, {"slide", "3"}},
         "-20..20 @3 | -10 0 10 | -10 10 0,5 1,5 | a=1,5",
         1.5f,
         {}},
        {"a lone - in Min changes nothing (the emptied field counted as 0 in the middle)",
         {{"min", "-"}},
         "-50..50 @1 | -50 25 50 | - 50 1 1 | a=1",
         1,
         {}},
        {"-5 in Min", {{"min", "-5"}}, "-5..50 @1 | -5 22 50 | -5 50 1 1 | a=1", 1, {}},
        {"the value field moves the parameter, not the slider",
         {{"value", "2,5"}},
         "-50..50 @1 | -50 0 50 | -50 50 1 2,5 | a=2,5",
         2.5f,
         {}},
        {"an unreadable value", {{"value", "zwei"}}, "-50..50 @1 | -50 0 50 | -50 50 1 zwei | a=1", 1,
         {"'z' ist kein gültiger Gleitkommawert", "'zw' ist kein gültiger Gleitkommawert",
          "'zwe' ist kein gültiger Gleitkommawert", "'zwei' ist kein gültiger Gleitkommawert"}},
        {"step 0 never divides or freezes the slider",
         {{"step", "0"}, {"slide", "-3"}},
         "-50..50 @-3 | -50 0 50 | -50 50 0 -3 | a=-3",
         -3,
         {}},
        {"minimum above maximum is ignored",
         {{"max", "5"}, {"min", "10"}, {"slide", "4"}},
         "1..5 @4 | 1 3 5 | 10 5 1 4 | a=4",
         4,
         {}},
    };
    for (const Row& row : rows) {
      Fixture f;
      TPunkt* p = f.Point("P", "a");
      QVERIFY(p);
      TParamTool* t = f.w.parameterWindows()->Find("a");
      QVERIFY2(t && t->isVisible(), row.what);
      QCOMPARE(t->windowTitle(), QString("Variable - a"));
      QCOMPARE(t->VarNameLabel()->text(), QString("a = 1"));
      for (const auto& [op, text] : row.steps) {
        if (op == "slide") {
          t->TrackBar()->setValue(text.toInt());
        } else {
          const int field = op == "min" ? 1 : op == "max" ? 2 : op == "step" ? 3 : 4;
          Type(t->Edit(field), text);
        }
      }
      QVERIFY2(Shown(t, f) == row.shown, qPrintable(QString(row.what) + ": " + Shown(t, f)));
      QVERIFY2(p->Coords.x == row.x1, row.what);
      QVERIFY2(f.recorder.messages == row.messages, row.what);
    }
  }

  void sliderRecomputesAndRepaintsAtEveryPosition() {
    Fixture f;
    TPunkt* p = f.Point("P", "a", "2a");
    TParamTool* t = f.w.parameterWindows()->Find("a");
    QVERIFY(t);
    QTRY_VERIFY(f.w.view()->framesDrawn() > 0);
    t->TrackBar()->setFocus();
    for (int position = 2; position <= 8; ++position) {
      const int frames = f.w.view()->framesDrawn();
      QTest::keyClick(t->TrackBar(), Qt::Key_Right);
      QCOMPARE(t->TrackBar()->value(), position);
      QCOMPARE(f.Value("a"), float(position));
      QCOMPARE(p->Coords.y, 2.0f * position);
      // The view draws the new position before the next move.
      QTRY_VERIFY(f.w.view()->framesDrawn() > frames);
    }
  }

  void variablesMenuAndNewScene() {
    Fixture f;
    f.Point("P", "a", "b");
    ParameterWindowHost* host = f.w.parameterWindows();
    QVERIFY(host->Find("a") && host->Find("b"));
    host->Find("b")->close();  // closing only hides
    QVERIFY(host->Find("b") && !host->Find("b")->isVisible());
    auto* menu = f.w.findChild<QMenu*>("MenuVariablen");
    QVERIFY(menu);
    auto captions = [menu] {
      QStringList list;
      for (QAction* a : menu->actions()) list << a->text();
      return list;
    };
    emit menu->aboutToShow();
    QCOMPARE(captions(), QStringList({"b", "Alle"}));
    menu->actions().first()->trigger();
    QVERIFY(host->Find("b")->isVisible());
    emit menu->aboutToShow();
    QCOMPARE(captions(), QStringList({"Alle"}));
    // "Alle" shows hidden windows and opens missing ones.
    host->Find("a")->close();
    host->Destroy("b");
    emit menu->aboutToShow();
    QCOMPARE(captions(), QStringList({"a", "b", "Alle"}));
    menu->actions().last()->trigger();
    QVERIFY(host->Find("a")->isVisible());
    QVERIFY(host->Find("b") && host->Find("b")->isVisible());

    // A new scene takes every window with it; the menu holds its placeholder.
    f.recorder.answer = Answer::No;
    f.w.action("ActNew")->trigger();
    QVERIFY(!host->Find("a") && !host->Find("b"));
    QVERIFY(f.w.findChildren<TParamTool*>().isEmpty());
    emit menu->aboutToShow();
    QCOMPARE(captions(), QStringList({"Alle"}));
    menu->actions().last()->trigger();  // does nothing
    QVERIFY(f.w.findChildren<TParamTool*>().isEmpty());
  }

  // "Fenster" lists every parameter and brings its window forward, also one
  // that is open but behind other windows; a value set by a load shows in
  // the heading, slider and value field.
  void windowMenuAndValuesSetElsewhere() {
    Fixture f;
    f.Point("P", "a", "b");
    ParameterWindowHost* host = f.w.parameterWindows();
    auto* menu = f.w.findChild<QMenu*>("MenuFenster");
    QVERIFY(menu);
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction* a : menu->actions()) captions << a->text();
    // The tree's view option stays below the parameters, behind a separator.
    QCOMPARE(captions, QStringList({"Variable - a", "Variable - b", "", "Eingabetext anzeigen"}));
    host->Find("b")->close();
    f.w.activateWindow();
    menu->actions().at(1)->trigger();
    QVERIFY(host->Find("b")->isVisible());
    QTRY_VERIFY(host->Find("b")->isActiveWindow());

    SetVariable("b", f.ws().vars(), 2);
    f.w.AdvanceFrame(0);
    TParamTool* b = host->Find("b");
    QCOMPARE(b->VarNameLabel()->text(), QString("b = 2"));
    QCOMPARE(b->Edit(4)->text(), QString("2"));
    QCOMPARE(b->TrackBar()->value(), 2);

    // An empty table: a placeholder that does nothing.
    f.recorder.answer = Answer::No;
    f.w.action("ActNew")->trigger();
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 3);
    QCOMPARE(menu->actions().first()->text(), QString("Keine Variablen"));
    QVERIFY(!menu->actions().first()->isEnabled());
  }

  void settingsDialogTransfersAndResets() {
    Fixture f;
    TSetting& s = f.w.settings();
    s.GridAlpha = 0.5f;
    QAction* open = f.w.action("ActSettings");
    QVERIFY(open->isEnabled());
    open->trigger();
    TForm7* d = f.w.settingsWindow();
    QVERIFY(d->isVisible());
    QCOMPARE(d->windowTitle(), QString("Einstellungen"));
    QLineEdit* grid = d->alphaEdit(AlphaField::Grid);
    QCOMPARE(grid->text(), QString("50"));

    // Out of range becomes the bound; a lone "-" stays; no number: the message.
    const std::pair<QString, QString> typed[] = {{"150", "100"}, {"-5", "0"}, {"-", "-"}};
    for (const auto& [text, shown] : typed) {
      Type(grid, text);
      QCOMPARE(grid->text(), shown);
    }
    QVERIFY(f.recorder.messages.empty());
    Type(grid, "x");
    QCOMPARE(grid->text(), QString("x"));
    QCOMPARE(f.recorder.messages, std::vector<std::string>{"Bitte eine Zahl zwischen 0 und 100 eingeben"});

    // "OK" stops at the unreadable grid alpha: the fields before it are taken,
    // nothing is applied, the dialog stays.
    Type(d->alphaEdit(AlphaField::GroundPlane), "20");
    d->button("OK")->click();
    QVERIFY(d->isVisible());
    QCOMPARE(s.GroundPlaneAlpha, 0.2f);
    QCOMPARE(s.GridAlpha, 0.5f);
    QCOMPARE(f.recorder.messages.size(), size_t(2));

    // With 30 it goes through in order and is applied to the view.
    Type(grid, "30");
    d->SensityBar()->setValue(25);
    QCOMPARE(d->SensityBar()->value(), 19);
    d->button("OK")->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(s.GridAlpha, 0.3f);
    QCOMPARE(s.MouseSensitivity, 19);
    QCOMPARE(f.w.fixedScene().grids[0]->grid.lineColor.w, 0.3f);

    // "Standard" writes the defaults at once; "Abbrechen" keeps them, the view
    // keeps its colours until the next apply.
    s.BackgroundColor = MakeColorValue(255, 0, 0);
    f.w.ApplySettings();
    s.AntiAliasing = false;
    open->trigger();
    d->button("Standard")->click();
    QCOMPARE(s.BackgroundColor, kDefaultBackgroundColor);
    QCOMPARE(s.MouseSensitivity, 10);
    QCOMPARE(s.GridAlpha, 0.5f);
    QCOMPARE(s.AntiAliasing, false);
    QCOMPARE(d->alphaEdit(AlphaField::Grid)->text(), QString("50"));
    QCOMPARE(d->SensityBar()->value(), 10);
    d->button("Abbrechen")->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(s.BackgroundColor, kDefaultBackgroundColor);
    QCOMPARE(f.w.view()->background(), QColor(255, 0, 0));

    // A click on the anti-aliasing panel's text toggles the box.
    open->trigger();
    QCheckBox* anti = d->AntiAliasing();
    QVERIFY(!anti->isChecked());
    QLabel* label = nullptr;
    for (QLabel* l : d->findChildren<QLabel*>())
      if (l->text() == "AntiAliasing = Kantenglättung") label = l;
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(anti->isChecked());
  }

  void locusToolMakesALocus() {
    Fixture f;
    TPunkt* p = f.Point("P", "a", "2a");
    QVERIFY(p);
    QAction* button = f.w.action("ActLocus");
    QVERIFY(button->isEnabled());

    // Nothing selected: the message, no tool.
    f.ws().tree().ClearSelection();
    button->trigger();
    TOrtsLinieTool* tool = f.w.locusTool();
    QVERIFY(!tool->isVisible());
    QCOMPARE(f.recorder.messages, std::vector<std::string>{"Wählen Sie bitte erst einen Punkt aus"});
    f.recorder.messages.clear();

    f.ws().tree().Select(FindTreeNode("P", f.ws().tree()));
    button->trigger();
    QVERIFY(tool->isVisible());
    QCOMPARE(tool->windowTitle(), QString("OrtsLinien - Tool"));
    QCOMPARE(tool->VarChoice()->count(), 1);
    QCOMPARE(tool->VarChoice()->currentText(), QString("a"));
    QCOMPARE(tool->ObjectName()->text(), QString("OL1"));
    QCOMPARE(tool->MinEdit()->text(), QString("-10"));
    QCOMPARE(tool->MaxEdit()->text(), QString("10"));
    QCOMPARE(tool->AccuracyEdit()->text(), QString("100"));

    const std::pair<QString, std::string> bad[] = {{"0", "Die Genauigkeit muss mindestens 1 betragen"},
                                                   {"2,5", "Die Genauigkeit muss eine ganze Zahl sein"}};
    for (const auto& [accuracy, message] : bad) {
      Type(tool->AccuracyEdit(), accuracy);
      QTest::mouseClick(tool->OK(), Qt::LeftButton);
      QVERIFY(tool->isVisible());
      QCOMPARE(f.recorder.messages.back(), message);
    }
    Type(tool->AccuracyEdit(), "100");
    Type(tool->MinEdit(), "-2");
    Type(tool->MaxEdit(), "2");
    QTest::mouseClick(tool->OK(), Qt::LeftButton);
    QVERIFY(!tool->isVisible());
    TOrtsLinie* locus = FindLocus("OL1", f.ws().document());
    QVERIFY(locus);
    QCOMPARE(Drawn(f.ws(), *locus).polyline.nodes.size(), size_t(101));
    QCOMPARE(f.Value("a"), 1.0f);  // restored after sampling
    QVERIFY(FindTreeNode("OL1", f.ws().tree()));
    QCOMPARE(QString::fromStdString(f.ws().actions().Strings.back()).left(6), QString("Create"));
  }

  void replayWindowPlaysPausesStepsAndStops() {
    Fixture f;
    for (const char* name : {"A", "B", "C", "D"}) f.Point(name, "1");
    UndoAll(f.ws());
    QCOMPARE(f.ws().actions().Cursor, 0);
    QVERIFY(f.w.action("ActReplay")->isEnabled());
    f.w.action("ActReplay")->trigger();
    TForm8* r = f.w.replayWindow();
    QVERIFY(r->isVisible());
    QCOMPARE(r->windowTitle(), QString("Rückblende - Werkzeug"));
    QTimer& timer = r->timer().timer();
    QCOMPARE(timer.interval(), 3000);
    // One timeout of the step timer, without waiting three seconds.
    auto tick = [r] { r->timer().onTick(); };
    auto press = [r](const char* name) { QTest::mouseClick(r->button(name), Qt::LeftButton); };
    auto cursor = [&f] { return f.ws().actions().Cursor; };

    press("Play");  // one step at once, the rest by the timer
    QCOMPARE(cursor(), 1);
    QVERIFY(FindPoint("A", f.ws().document()));
    QVERIFY(timer.isActive());
    tick();
    QCOMPARE(cursor(), 2);
    press("Pause");
    QVERIFY(!timer.isActive());
    const int paused = cursor();
    QVERIFY(FindTreeNode("B", f.ws().tree()));
    press("StepBack");
    QCOMPARE(cursor(), paused - 1);
    press("StepForward");
    QCOMPARE(cursor(), paused);

    press("Play");
    QCOMPARE(cursor(), paused + 1);
    QVERIFY(timer.isActive());
    press("Stop");  // back to the start of the history
    QVERIFY(!timer.isActive());
    QCOMPARE(cursor(), 0);
    QVERIFY(!FindPoint("A", f.ws().document()));

    press("AllForward");
    QCOMPARE(cursor(), 4);
    QVERIFY(f.recorder.messages.empty());
    press("Play");  // at the end: the message at once, no timer
    QCOMPARE(f.recorder.messages, std::vector<std::string>{"Die Animation ist fertig"});
    QVERIFY(!timer.isActive());
    press("AllBack");
    QCOMPARE(cursor(), 0);

    // Played to the end by the timer: the message once, the timer off.
    timer.setInterval(30);
    f.recorder.messages.clear();
    press("Play");
    QTRY_COMPARE(cursor(), 4);
    QTRY_VERIFY(!timer.isActive());
    QCOMPARE(f.recorder.messages, std::vector<std::string>{"Die Animation ist fertig"});
  }

  void actTestSwitchShowsItsWindow() {
    const CommandLine line = ParseCommandLine({"-acttest"});
    MainWindowOptions options = QuietOptions();
    options.actTest = line.actTest;
    options.startFile = line.file;
    std::vector<int> progress;
    options.startupProgress = [&progress](int p) { progress.push_back(p); };
    Fixture f(options);
    // The splash follows the real steps, in order.
    QVERIFY(!progress.empty());
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QCOMPARE(progress.back(), 95);
    TActTestWindow* t = f.w.actTestWindow();
    QVERIFY(t);
    QVERIFY(t->isVisible());
    QCOMPARE(t->windowTitle(), QString("ActTest"));
    QCOMPARE(t->size(), QSize(909, 111));
    QVERIFY(t->Timer1().isActive());
    QCOMPARE(t->Timer1().interval(), 1000);
    QCOMPARE(t->Memo1()->toPlainText(), QString());  // an empty list, no mark
    f.Point("P", "1");
    t->Tick();
    QVERIFY(t->Memo1()->toPlainText().startsWith("Create"));
    QVERIFY(t->Memo1()->toPlainText().endsWith("   <==="));

    // The tool windows stay above the main window only: a question of the
    // program must never hide behind one.
    f.Point("Q", "a");
    f.w.action("ActReplay")->trigger();
    const QWidget* tools[] = {t, f.w.parameterWindows()->Find("a"), f.w.replayWindow(), f.w.locusTool()};
    for (const QWidget* tool : tools) {
      QVERIFY(tool);
      QVERIFY(!(tool->windowFlags() & Qt::WindowStaysOnTopHint));
      QCOMPARE(tool->parentWidget(), static_cast<QWidget*>(&f.w));
    }

    // Without the switch there is no such window; other cases are a file name.
    QVERIFY(!ParseCommandLine({"-ACTTEST"}).actTest);
    Fixture plain;
    QVERIFY(!plain.w.actTestWindow());
    QVERIFY(plain.w.findChildren<TActTestWindow*>().isEmpty());
  }

  void quittingAsksOnlyWithUnsavedWork() {
    Fixture f;
    QVERIFY(f.w.close());  // nothing done: no question
    QVERIFY(f.recorder.messages.empty());
    f.w.show();
    f.Point("P", "1");
    f.recorder.answer = Answer::Cancel;
    QVERIFY(!f.w.close());
    QVERIFY(f.w.isVisible());
    QCOMPARE(f.recorder.messages, std::vector<std::string>{kSaveBeforeQuit});
    // Saved: quits without asking.
    const QString file = QDir::temp().filePath(QString("geomira_quit_%1.gmd").arg(QCoreApplication::applicationPid()));
    QVERIFY(SaveSceneCommand(f.ws(), file.toStdString()));
    f.recorder.messages.clear();
    QVERIFY(f.w.close());
    QVERIFY(f.recorder.messages.empty());
    QFile::remove(file);
  }

  void longWorkShowsProgressAndKeepsTheWindowAlive() {
    Fixture f;
    f.w.frontend().workDelayMs = 0;
    f.w.frontend().pumpIntervalMs = 10;
    const int n = 200;
    for (int i = 1; i <= n; ++i) f.Point("P" + std::to_string(i), std::to_string(i));
    UndoAll(f.ws());
    const std::string before = f.ws().actions().Text();

    // While the records are redone: the bar shows, timers run, a repaint
    // happens, and neither the close button nor the replay timer gets in
    // (both are due from the start).
    int ticks = 0, replayTicks = 0, stepsWhileBusy = 0;
    connect(&f.w.replayWindow()->timer().timer(), &QTimer::timeout, [&] { ++replayTicks; });
    f.w.replayWindow()->replay().onStep = [&](const std::string&) { stepsWhileBusy += f.w.frontend().Busy(); };
    bool barSeen = false;
    int framesBefore = f.w.view()->framesDrawn();
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, [&] {
      ++ticks;
      barSeen = barSeen || f.w.workProgressBar()->isVisible();
    });
    probe.start();
    bool closeTried = false;
    QTimer::singleShot(0, &f.w, [&] {
      closeTried = true;
      f.w.close();
    });
    f.w.replayWindow()->Open();
    f.w.replayWindow()->timer().timer().start(0);
    QTest::mouseClick(f.w.replayWindow()->button("AllForward"), Qt::LeftButton);
    probe.stop();
    f.w.replayWindow()->timer().timer().stop();
    QVERIFY(ticks > 0);
    QVERIFY(closeTried);
    QVERIFY(replayTicks > 0);
    QCOMPARE(stepsWhileBusy, 0);
    QVERIFY(barSeen);
    QVERIFY(f.w.view()->framesDrawn() > framesBefore);
    QVERIFY(f.w.isVisible());
    QVERIFY(!f.w.workProgressBar()->isVisible());
    QCOMPARE(f.ws().actions().Cursor, n);
    QCOMPARE(f.ws().actions().Text(), before);
    QVERIFY(FindPoint("P200", f.ws().document()));
    QVERIFY(f.recorder.messages.empty());
  }
};

QTEST_MAIN(ToolWindowsTest)
#include "test_tool_windows.moc"
