// The tree view and the core's tree agree at every moment: whatever frees
// nodes (a new or opened scene, a deletion, undo, a script, a rename), the
// view has been told before, so a repaint in between meets no freed node.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTreeView>
#include <functional>

#include "construct/constructions.h"
#include "construct/deletion.h"
#include "history/execute.h"
#include "io/scene_file.h"
#include "io/script_file.h"
#include "model/document.h"
#include "tests/support/quiet_window.h"
#include "ui/main_window.h"
#include "ui/qt_frontend.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

const std::vector<std::string> kThreePoints = {
    "Create|Punkt|-1|0|A|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||",
    "Create|Punkt|-1|0|B|0|1|0|1,000000000;0,000000000;0,000000000;1,000000000||",
    "Create|Punkt|-1|0|C|0|0|1|1,000000000;0,000000000;0,000000000;1,000000000||",
};

// Every row the view shows names the node the core has there.
void CompareViewWithCore(QTreeView* view, const ObjectTree& tree) {
  QAbstractItemModel* model = view->model();
  QCOMPARE(model->rowCount(), tree.TopCount());
  for (int g = 0; g < tree.TopCount(); ++g) {
    const QModelIndex group = model->index(g, 0);
    QCOMPARE(model->rowCount(group), tree.Top(g).ChildCount());
    for (int r = 0; r < tree.Top(g).ChildCount(); ++r)
      QCOMPARE(model->index(r, 0, group).data().toString().toStdString(), tree.Top(g).Child(r).Text);
  }
}

void SelectAll(Workspace& ws, std::initializer_list<const char*> names) {
  ws.tree().ClearSelection();
  for (const char* name : names) ws.tree().AddToSelection(ws.tree().NodeOf(FindObject(name, ws.document())));
}

}  // namespace

class WindowConsistencyTest : public QObject {
  Q_OBJECT

 private slots:
  void openAfterClickingANode() {
    const QString dir = QDir::tempPath() + "/geomira_consistency_" + QString::number(QCoreApplication::applicationPid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const std::string file = (dir + "/lesson.gmd").toStdString();
    {
      MainWindow maker(nullptr, QuietOptions());
      LoadScriptLines(maker.workspace(), kThreePoints);
      geomira::SaveScene(maker.workspace(), file);
    }
    MainWindowOptions o = QuietOptions();
    o.startFile = file;
    MainWindow w(nullptr, o);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.AdvanceFrame(0);
    QTreeView* tree = w.treeView();
    const QModelIndex b = tree->model()->index(1, 0, tree->model()->index(0, 0));
    QCOMPARE(b.data().toString(), QString("B"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(b).center());
    QCOMPARE(w.workspace().tree().Selected()->Text, std::string("B"));

    // The open dialog is modal: the view repaints while it is open. A
    // cancelled dialog keeps the scene.
    int dialogs = 0;
    std::string answer;
    w.frontend().onChooseFileToOpen = [&] {
      ++dialogs;
      tree->viewport()->repaint();
      return answer;
    };
    w.action("ActOpen")->trigger();
    QCOMPARE(dialogs, 1);
    QCOMPARE(w.workspace().document().AllObjects().size(), std::size_t(3));
    CompareViewWithCore(tree, w.workspace().tree());

    // A chosen file replaces the scene; the view follows at once.
    answer = file;
    w.action("ActOpen")->trigger();
    QCOMPARE(dialogs, 2);
    tree->viewport()->repaint();
    CompareViewWithCore(tree, w.workspace().tree());
    QVERIFY(FindObject("B", w.workspace().document()));
    // A file that cannot be opened is named with the reason, and the scene stays.
    QString shown;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
          shown = box->text();
          box->accept();
        }
    });
    closer.start(20);
    answer = dir.toStdString() + "/missing.gmd";
    w.action("ActOpen")->trigger();
    closer.stop();
    QVERIFY2(shown.contains("existiert nicht"), qPrintable(shown));
    QCOMPARE(w.workspace().document().AllObjects().size(), std::size_t(3));
    QDir(dir).removeRecursively();
  }

  void everyChangeIsToldBeforeNodesAreFreed() {
    MainWindow w(nullptr, QuietOptions());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    QTreeView* tree = w.treeView();
    // The deletion asks before it takes the dependants along: Yes.
    QTimer yes;
    connect(&yes, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
    });
    yes.start(20);
    // Each change is made by the core alone, and the view is painted before
    // the window hears of it (as a modal dialog or long work would paint it).
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"script", [&] { LoadScriptLines(ws, kThreePoints); }},
        {"plane", [&] {
           SelectAll(ws, {"A", "B", "C"});
           Plane3PButton(ws);
         }},
        {"rename", [&] { ws.tree().SetText(ws.tree().NodeOf(FindObject("A", ws.document())), "A-neu"); }},
        {"delete", [&] {
           SelectAll(ws, {"B"});
           DeleteSelection(ws);
         }},
        {"undo", [&] { UndoAction(ws); }},
        {"redo", [&] { RedoAction(ws); }},
        {"undo all", [&] { UndoAll(ws); }},
        {"redo all", [&] { RedoAll(ws); }},
        {"new", [&] {
           ws.MarkUnmodified();
           ClearScene(ws);
         }},
    };
    for (const auto& [name, change] : changes) {
      w.AdvanceFrame(0);
      tree->expandAll();
      tree->viewport()->repaint();
      change();
      tree->viewport()->repaint();
      CompareViewWithCore(tree, ws.tree());
      QVERIFY2(true, name);
    }
    QCOMPARE(ws.document().AllObjects().size(), std::size_t(0));
  }
};

QTEST_MAIN(WindowConsistencyTest)
#include "test_window_consistency.moc"
