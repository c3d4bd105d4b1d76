// What moves in the window and what shows it: a free point dragged with the
// mouse (texts, dependants, one undo step), a parameter that runs by itself
// in its window (play, pause, stop on close and with the scene), and the
// tree's input texts beside the names, following every change.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTreeView>

#include "construct/point_drag.h"
#include "history/execute.h"
#include "input/input_line.h"
#include "model/document.h"
#include "model/kinds.h"
#include "ui/qt_frontend.h"
#include "tests/support/quiet_window.h"
#include "tests/support/view_pixel.h"
#include "ui/object_panel.h"
#include "ui/param_tool.h"
#include "ui/tree_model.h"
#include "ui/view_3d.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Messages are recorded; everything else reaches the window's own frontend.
struct Recorder : ForwardingFrontend {
  explicit Recorder(Frontend* inner) : ForwardingFrontend(inner) {}
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string& text, bool) override {
    messages.push_back(text);
    return Answer::No;
  }
  std::vector<std::string> messages;
};

void Send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
  QApplication::sendEvent(w, &event);
}

// Press, move in a few steps, release: a drag as the hand makes it.
void Drag(QWidget* w, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
  for (int i = 1; i <= 5; ++i)
    Send(w, QEvent::MouseMove, from + (to - from) * i / 5.0, Qt::NoButton, Qt::LeftButton, modifiers);
  Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

}  // namespace

class MotionTest : public QObject {
  Q_OBJECT
  std::unique_ptr<MainWindow> w;
  std::unique_ptr<Recorder> recorder;
  Workspace* ws = nullptr;

  void Input(const std::string& line) {
    const input::InputOutcome outcome = input::RunInput(*ws, line);
    (void)outcome;
    w->AdvanceFrame(0);  // the window catches up as after any command
  }
  TPunkt& P(const std::string& name) { return *AsPoint(FindObject(name, ws->document())); }
  std::vector<std::string> Texts(const std::string& name) {
    return TextsOf(*FindObject(name, ws->document()), TextUse::Record);
  }
  // The line through A and B holds the point given.
  bool OnLine(const std::string& line, Vector3 at) {
    const TGerade& g = *AsLine(FindObject(line, ws->document()));
    return Length(Cross(at - g.BasePoint, g.DirVector)) < 1e-4f;
  }
  QString Shown(const std::string& name, int role = Qt::DisplayRole) {
    ObjectTreeModel* model = w->objectPanel()->treeModel();
    return model->data(model->IndexOf(ws->tree().NodeOf(FindObject(name, ws->document()))), role).toString();
  }

 private slots:
  void init() {
    w = std::make_unique<MainWindow>(nullptr, QuietOptions());
    w->resize(1200, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ws = &w->workspace();
    recorder = std::make_unique<Recorder>(&w->frontend());
    ws->SetFrontend(recorder.get());
  }
  void cleanup() {
    w.reset();
    recorder.reset();
  }

  void aFreePointFollowsTheMouseAndOneUndoBringsItBack() {
    Input("A(1|2|0)");
    Input("B(-2|-1|0)");
    Input("g=Gerade(A,B)");
    const int records = ws->actions().Count();
    View3D* view = w->view();
    const Vector3 before = P("A").Coords;
    const QPointF at = ViewPixel(*ws, *view, before);
    // Hovering tells how the point moves.
    Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->statusText(), QString::fromUtf8(kDragPointHint));
    QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);

    const Vector3 cameraBefore = ws->scene().camera.position;
    Drag(view, at, at + QPointF(60, -40));
    // The camera stayed; the point took number texts of two decimals at most.
    QVERIFY(ws->scene().camera.position == cameraBefore);
    const std::vector<std::string> moved = Texts("A");
    QVERIFY(moved != (std::vector<std::string>{"1", "2", "0"}));
    for (const std::string& text : moved) {
      const std::size_t comma = text.find(',');
      QVERIFY2(comma == std::string::npos || text.size() - comma <= 3, text.c_str());
    }
    QVERIFY(Length(P("A").Coords - before) > 0.1f);
    // Under the mouse again, in the picture plane through where it was.
    QVERIFY((ViewPixel(*ws, *view, P("A").Coords) - (at + QPointF(60, -40))).manhattanLength() < 4);
    QVERIFY(OnLine("g", P("A").Coords));
    // The whole drag is one change, the edit dialog's kind.
    QCOMPARE(ws->actions().Count(), records + 1);
    QCOMPARE(ParseAction(ws->actions().Strings.back()).ActionKind, std::string("ChangeObject"));

    UndoAction(*ws);
    QCOMPARE(Texts("A"), (std::vector<std::string>{"1", "2", "0"}));
    QVERIFY(OnLine("g", {1, 2, 0}));
    RedoAction(*ws);
    QCOMPARE(Texts("A"), moved);
  }

  void anAxisDragMovesOneCoordinateAndEscapePutsThePointBack() {
    Input("A(0|0|0)");
    View3D* view = w->view();
    const QPointF at = ViewPixel(*ws, *view, {0, 0, 0});
    // Straight up on the screen, Shift held: along X3 only.
    const QPointF up = ViewPixel(*ws, *view, {0, 0, 2});
    Drag(view, at, up, Qt::ShiftModifier);
    QCOMPARE(Texts("A")[0], std::string("0"));
    QCOMPARE(Texts("A")[1], std::string("0"));
    QVERIFY2(std::abs(P("A").Coords.z - 2) < 0.05f, Texts("A")[2].c_str());

    const int records = ws->actions().Count();
    const std::vector<std::string> kept = Texts("A");
    const QPointF now = ViewPixel(*ws, *view, P("A").Coords);
    Send(view, QEvent::MouseButtonPress, now, Qt::LeftButton, Qt::LeftButton);
    Send(view, QEvent::MouseMove, now + QPointF(50, 0), Qt::NoButton, Qt::LeftButton);
    QVERIFY(Texts("A") != kept);
    QTest::keyClick(view, Qt::Key_Escape);
    Send(view, QEvent::MouseButtonRelease, now + QPointF(50, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(Texts("A"), kept);
    QCOMPARE(ws->actions().Count(), records);
  }

  void pointsOfParametersOrConstructionsStayAndTheViewTurns() {
    Input("a=1");
    Input("P(a|1|0)");
    View3D* view = w->view();
    const QPointF at = ViewPixel(*ws, *view, P("P").Coords);
    Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(w->statusText(), QString::fromUtf8(kFixedPointHint));
    const int records = ws->actions().Count();
    const Vector3 cameraBefore = ws->scene().camera.position;
    Drag(view, at, at + QPointF(40, 0));
    QCOMPARE(Texts("P"), (std::vector<std::string>{"a", "1", "0"}));
    QCOMPARE(ws->actions().Count(), records);
    QVERIFY(Length(ws->scene().camera.position - cameraBefore) > 1e-3f);
  }

  void aParameterRunsInItsWindowAndStops() {
    Input("a=0");
    ParameterWindowHost* host = w->parameterWindows();
    TParamTool* tool = host->Open("a");
    QVERIFY(tool);
    tool->model().TypeMin("0");
    tool->model().TypeMax("4");
    tool->model().LeaveRangeField();
    tool->Sync();
    Input("B(4|0|0)");
    Input("P(a|1|0)");
    Input("g=Gerade(P,B)");
    const int records = ws->actions().Count();
    QCOMPARE(tool->ModeBox()->currentText(), QString("wiederholen"));
    tool->SpeedBox()->setCurrentIndex(tool->SpeedBox()->findText("20 Schritte/s"));
    QCOMPARE(tool->animation().speed, 20.0);

    QTest::mouseClick(tool->PlayButton(), Qt::LeftButton);
    QVERIFY(tool->animation().Running());
    QCOMPARE(tool->PlayButton()->text(), QString("Anhalten"));
    // The frame clock carries it: value, slider, point and line move on.
    QTRY_VERIFY(tool->TrackBar()->value() >= 2);
    QCOMPARE(tool->Edit(4)->text(), QString::number(tool->TrackBar()->value()));
    QCOMPARE(P("P").Coords.x, float(tool->TrackBar()->value()));
    QVERIFY(OnLine("g", P("P").Coords));

    QTest::mouseClick(tool->PlayButton(), Qt::LeftButton);
    QVERIFY(!tool->animation().Running());
    QCOMPARE(tool->PlayButton()->text(), QString("Abspielen"));
    const int stoppedAt = tool->TrackBar()->value();
    QTest::qWait(200);
    QCOMPARE(tool->TrackBar()->value(), stoppedAt);
    // The run entered nothing into the undo list.
    QCOMPARE(ws->actions().Count(), records);

    // Closing the window stops it.
    tool->Play();
    tool->close();
    QVERIFY(!tool->animation().Running());

    // A new scene takes the parameter and its running window with it.
    tool = host->Open("a");
    tool->Play();
    QVERIFY(host->Animating());
    w->NewScene();
    QVERIFY(!host->Find("a"));
    QVERIFY(!host->Animating());
    w->AdvanceFrame(1);
  }

  void onceStopsAtTheEndAndPointsWithoutValueComeBack() {
    Input("a=-2");
    TParamTool* tool = w->parameterWindows()->Open("a");
    tool->model().TypeMin("-2");
    tool->model().TypeMax("2");
    tool->model().LeaveRangeField();
    // The root has no value for a negative a: the point hides there and
    // comes back.
    tool->model().MoveSlider(1);
    Input("V(sqrt(a)|0|0)");
    tool->model().MoveSlider(-2);
    tool->Sync();
    QVERIFY(!FindObject("V", ws->document())->Visible);
    tool->ModeBox()->setCurrentIndex(tool->ModeBox()->findText("einmal"));
    tool->Play();
    QTRY_VERIFY(!tool->animation().Running());
    QCOMPARE(tool->TrackBar()->value(), 2);
    QVERIFY(FindObject("V", ws->document())->Visible);
    QCOMPARE(P("V").Coords.x, std::sqrt(2.0f));
    QCOMPARE(tool->PlayButton()->text(), QString("Abspielen"));
    // Played again at its end, it starts from the beginning.
    tool->Play();
    QCOMPARE(tool->TrackBar()->value(), -2);
    tool->Pause();
  }

  void theTreeShowsInputTextsBesideTheNamesAndFollows() {
    Input("A(1|2|3)");
    Input("B(0|0|0)");
    Input("g=Gerade(A,B)");
    QCOMPARE(Shown("A"), QString("A"));
    QAction* option = w->findChild<QAction*>("ActShowInputText");
    QVERIFY(option && option->isCheckable());
    option->trigger();
    QVERIFY(w->settings().ShowInputText);
    QCOMPARE(Shown("A"), QString("A   A(1|2|3)"));
    // Renaming still edits the name alone.
    QCOMPARE(Shown("A", Qt::EditRole), QString("A"));
    QVERIFY(Shown("g").startsWith("g   "));

    // A drag, a rename and an undo: the rows follow, and the view hears of it.
    ObjectTreeModel* model = w->objectPanel()->treeModel();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    View3D* view = w->view();
    Drag(view, ViewPixel(*ws, *view, {1, 2, 3}), ViewPixel(*ws, *view, {1, 2, 3}) + QPointF(30, 0));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(Shown("A"), QString::fromStdString("A   A(" + Texts("A")[0] + "|" + Texts("A")[1] + "|" + Texts("A")[2] + ")"));
    UndoAction(*ws);
    w->AdvanceFrame(0);
    QCOMPARE(Shown("A"), QString("A   A(1|2|3)"));
    changed.clear();
    model->setData(model->IndexOf(ws->tree().NodeOf(FindObject("B", ws->document()))), "Q", Qt::EditRole);
    QVERIFY(changed.size() > 1);  // the renamed row and the rows naming it
    QVERIFY(Shown("g").contains("Q"));

    option->trigger();
    QCOMPARE(Shown("A"), QString("A"));
  }
};

QTEST_MAIN(MotionTest)
#include "test_motion.moc"
