// The input line under the view as a user types into it: Enter runs and
// clears, a refused line stays with its fault selected and the reason shown,
// Escape clears, Up and Down walk the lines typed before, names complete; the
// tree shows each object's input line and copies it.
#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>

#include "history/execute.h"
#include "model/document.h"
#include "tests/support/quiet_window.h"
#include "ui/input_line.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "ui/tree_model.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Frontend that keeps each message text and answers Yes to every question, so the last message of
// a lesson can be checked.
struct Quiet : Frontend {
  std::vector<std::string> messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

}  // namespace

class InputLineTest : public QObject {
  Q_OBJECT
  std::unique_ptr<MainWindow> w;
  Workspace* ws = nullptr;
  QLineEdit* edit = nullptr;
  Quiet quiet;

  // Types a line as a user would: focus, clear, one key per character, then Return; an open
  // completer popup is hidden first so Return reaches the line edit instead of accepting a
  // completion.
  void Type(const QString& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    if (w->inputLine()->completer()->popup()->isVisible()) w->inputLine()->completer()->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Tooltip text of the tree row for the named object, which holds its input line; "?" when the
  // object has no tree node.
  QString TreeText(const std::string& name) {
    ObjectTreeModel* model = w->objectPanel()->treeModel();
    TreeNode* node = ws->tree().NodeOf(FindObject(name, ws->document()));
    if (!node) return "?";
    const QModelIndex index = model->IndexOf(node);
    return model->data(index, Qt::ToolTipRole).toString();
  }

 private slots:
  // A fresh window for each test; quiet is reset so messages of the previous test are gone.
  void init() {
    w = std::make_unique<MainWindow>(nullptr, QuietOptions());
    w->resize(1200, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ws = &w->workspace();
    quiet = Quiet();
    ws->SetFrontend(&quiet);
    edit = w->inputLine()->edit();
  }
  void cleanup() { w.reset(); }

  void enterRunsTheLessonAndUndoRedoWalkIt() {
    const QStringList lesson = {"A(1|2|3)", "B(4|0|0)", "C(0|4|1)", "g: X=A+r*(B-A)", "E: 2x1+x2+2x3=6",
                                "K: (X-(1|1|1))^2=9", "Schnitt(g,E)", "Abstand(C,E)", "a=2", "P(a|1|0)"};
    for (const QString& line : lesson) {
      Type(line);
      QVERIFY2(edit->text().isEmpty(), qPrintable(line + ": " + w->inputLine()->messageLabel()->text()));
    }
    for (const char* name : {"A", "B", "C", "g", "E", "K", "S(g;E)", "P"})
      QVERIFY2(FindObject(name, ws->document()), name);
    // Abstand(C,E) is the last line that reports: C(0|4|1) gives 2·0+4+2·1 = 6, so C lies in E.
    QCOMPARE(quiet.messages.back(), std::string("Der Punkt liegt in der Ebene"));
    // The tree shows the new objects.
    QVERIFY(w->objectPanel()->treeModel()->IndexOf(ws->tree().NodeOf(FindObject("P", ws->document()))).isValid());
    const int steps = ws->actions().Cursor;
    // Ten lines leave the action cursor at 8; UndoAll must then take A away and RedoAll bring back
    // both the intersection and P.
    QCOMPARE(steps, 8);
    UndoAll(*ws);
    QVERIFY(!FindObject("A", ws->document()));
    RedoAll(*ws);
    QVERIFY(FindObject("S(g;E)", ws->document()) && FindObject("P", ws->document()));
  }

  void aRefusedLineStaysWithItsFaultMarked() {
    Type("A(1|2|3)");
    Type("g=Gerade(A,Q)");
    QCOMPARE(edit->text(), QString("g=Gerade(A,Q)"));
    // The selection covers just the unknown name Q.
    QCOMPARE(edit->selectedText(), QString("Q"));
    QVERIFY(w->inputLine()->messageLabel()->isVisible());
    QCOMPARE(w->inputLine()->messageLabel()->text(), QString::fromUtf8("Unbekanntes Objekt „Q“."));
    // Positions count characters, not bytes: the umlaut before the fault.
    Type(QString::fromUtf8("Ä(1|2"));
    // Ä takes two bytes in UTF-8; a selection starting right after it shows the fault position was
    // counted in characters.
    QCOMPARE(edit->selectedText(), QString("(1|2"));
    // Still only the step for A: neither refused line was recorded.
    QCOMPARE(ws->actions().Cursor, 1);
    // Escape clears line and message.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!w->inputLine()->messageLabel()->isVisible());
  }

  void upAndDownWalkTheHistory() {
    Type("A(1|2|3)");
    Type("B(4|0|0)");
    // An unfinished line is kept: after going up and back down twice it returns as typed.
    QTest::keyClicks(edit, "C(");
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("B(4|0|0)"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("A(1|2|3)"));
    // Up at the oldest entry stays there.
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->text(), QString("A(1|2|3)"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->text(), QString("C("));
  }

  void namesAndWordsComplete() {
    Type("Punkt(1|2|3)");
    edit->setFocus();
    QTest::keyClicks(edit, "Schnitt(Pu");
    QCompleter* completer = w->inputLine()->completer();
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QString("Punkt"));
    // Emitting activated acts like choosing the entry; only the partial word Pu is replaced, the
    // text before it stays.
    emit completer->activated(QString("Punkt"));
    QCOMPARE(edit->text(), QString("Schnitt(Punkt"));
    completer->popup()->hide();
    edit->clear();
    QTest::keyClicks(edit, "Lotf");
    // Command words complete too, not just object names.
    QCOMPARE(completer->currentCompletion(), QString::fromUtf8("Lotfußpunkt"));
    completer->popup()->hide();
    QVERIFY(!edit->placeholderText().isEmpty());
  }

  void theTreeShowsAndCopiesTheInputLine() {
    Type("E: 2x+y+2z=6");
    // The tooltip shows the input normalised: x, y, z become x1, x2, x3 and 6 moves left, so
    // 2x+y+2z=6 reads 2x1+x2+2x3-6=0.
    QCOMPARE(TreeText("E"), QString("E: 2x1+x2+2x3-6=0"));
    ws->tree().ClearSelection();
    ws->tree().AddToSelection(ws->tree().NodeOf(FindObject("E", ws->document())));
    // SyncTree carries the core's selection into the tree view, which Ctrl+C copies from.
    w->objectPanel()->SyncTree();
    QTreeView* tree = w->objectPanel()->treeView();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("E: 2x1+x2+2x3-6=0"));
  }
};

QTEST_MAIN(InputLineTest)
#include "test_input_line.moc"
