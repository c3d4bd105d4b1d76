// Clicks in the 3D view: a click on the projected pixel of an object selects
// its tree node; Ctrl adds; empty space clears; a drag of 10 pixels orbits
// and selects nothing.
#include <QtTest>

#include <QMatrix4x4>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTreeView>
#include <QVector4D>

#include "model/document.h"
#include "model/realise.h"
#include "ui/main_window.h"
#include "tests/support/quiet_window.h"
#include "ui/renderer.h"
#include "ui/view_3d.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Copies entry (r, c) of m into the same row and column of the Qt matrix, so Pixel can multiply it
// with Qt's ProjectionMatrix.
QMatrix4x4 ToQ(const Matrix4& m) {
  QMatrix4x4 q;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) q(r, c) = m.At(r, c);
  return q;
}

// Renames both the document object and its tree node, so the node texts read by Selection match
// the names given here.
void Name(Workspace& ws, TObject& o, const std::string& name) {
  Rename(&o, name, ws.document());
  ws.tree().SetText(ws.tree().NodeOf(&o), name);
}

void Send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // sendEvent delivers synchronously, so the view has handled the event by the time Send returns
  // and the test can check the result at once.
  QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
  QApplication::sendEvent(w, &event);
}

// Press and release at the same point with no move in between, so the view takes it as a click
// rather than a drag.
void Click(QWidget* w, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, modifiers);
  Send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, modifiers);
}

}  // namespace

class ViewPickingTest : public QObject {
  Q_OBJECT

 private:
  // Where a point of the Objects group (math order) is drawn, in widget pixels.
  QPointF Pixel(MainWindow& w, Vector3 math) {
    Workspace& ws = w.workspace();
    View3D* view = w.view();
    // The math-order point is turned into scene coordinates and then placed through the Objects
    // group's transform, giving the position actually drawn.
    const Vector3 abs = ws.sync().Objects().LocalToAbsolute(MathToScene(math));
    // Projection times view, so the view matrix acts first on the point; both use the view
    // widget's current size.
    const QMatrix4x4 m = ProjectionMatrix(ws.scene().camera, view->width(), view->height()) * ToQ(ws.scene().camera.ViewMatrix());
    const QVector4D clip = m * QVector4D(abs.x, abs.y, abs.z, 1);
    // The perspective divide gives normalised coordinates from -1 to 1 on each axis.
    const float x = clip.x() / clip.w(), y = clip.y() / clip.w();
    // Widget y grows downwards, hence 1 - y. For example x = 0 lands at half the view's width, and
    // y = 1 lands on row 0.
    return {(x + 1) / 2 * view->width(), (1 - y) / 2 * view->height()};
  }
  QString Selection(MainWindow& w) {
    QStringList texts;
    for (TreeNode* n : w.workspace().tree().Selection()) texts << QString::fromStdString(n->Text);
    // Texts come in selection order, comma-joined; an empty selection gives an empty string.
    return texts.join(",");
  }

 private slots:
  void clicksSelectTheObjectUnderTheMouse() {
    MainWindow w(nullptr, QuietOptions());
    w.resize(1200, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    Name(ws, NewPoint(ws, 0, 0, 4), "P");
    Name(ws, NewLine(ws, 0, 4, 0, 1, 0, 0), "g");
    Name(ws, NewPlane(ws, 0, 0, 1, 5), "E");  // x3 = -5
    Name(ws, NewSphere(ws, 0, -4, 1, 1), "K");
    ws.tree().ClearSelection();
    View3D* view = w.view();

    struct Case {
      Vector3 at;
      const char* node;
    };
    // Each click point lies on its object; for example (6, -6, -5) has x3 = -5, matching plane E.
    const Case cases[] = {{{0, 0, 4}, "P"}, {{3, 4, 0}, "g"}, {{6, -6, -5}, "E"}, {{0, -4, 1}, "K"}};
    for (const Case& c : cases) {
      Click(view, Pixel(w, c.at));
      QCOMPARE(Selection(w), QString(c.node));
      // The tree shows the selection too.
      QCOMPARE(w.treeView()->selectionModel()->selectedIndexes().size(), 1);
    }
    // Ctrl adds in selection order; empty space clears.
    Click(view, Pixel(w, {0, 0, 4}));
    Click(view, Pixel(w, {0, -4, 1}), Qt::ControlModifier);
    Click(view, Pixel(w, {3, 4, 0}), Qt::ControlModifier);
    QCOMPARE(Selection(w), QString("P,K,g"));
    // The top-left corner is clicked as empty space, so this expects nothing to be drawn there.
    Click(view, QPointF(5, 5));
    QCOMPARE(Selection(w), QString());
  }

  void aDragOrbitsAndSelectsNothing() {
    MainWindow w(nullptr, QuietOptions());
    w.resize(1200, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    Name(ws, NewSphere(ws, 0, 0, 0, 2), "K");
    ws.tree().ClearSelection();
    View3D* view = w.view();
    // The drag starts on the sphere's centre, so a plain click there would have picked K.
    const QPointF start = Pixel(w, {0, 0, 0});
    const Vector3 before = ws.scene().camera.position;
    Send(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Moves in 2-pixel steps to 10 pixels with the left button held; for move events button is
    // NoButton and buttons carries the held one.
    for (int dx = 2; dx <= 10; dx += 2)
      Send(view, QEvent::MouseMove, start + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton);
    Send(view, QEvent::MouseButtonRelease, start + QPointF(10, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(Selection(w), QString());
    // The drag counts as an orbit only if the camera position moved by more than 1e-3.
    QVERIFY(Length(ws.scene().camera.position - before) > 1e-3f);
  }
};

QTEST_MAIN(ViewPickingTest)
#include "test_view_picking.moc"
