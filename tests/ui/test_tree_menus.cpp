// The object tree as a user works it: right clicks show the menus built from
// the selection, their entries run their commands, double-clicks open the
// dialogs, a plain click in a multi-selection keeps only that node, hidden
// objects are greyed.
#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>

#include "construct/constructions.h"
#include "construct/deletion.h"
#include "model/document.h"
#include "model/realise.h"
#include "tests/support/quiet_window.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "ui/tree_model.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

void Name(Workspace& ws, TObject& o, const std::string& name) {
  Rename(&o, name, ws.document());
  ws.tree().SetText(ws.tree().NodeOf(&o), name);
}

// Answers the core's questions from a list and keeps its messages.
struct Answers : Frontend {
  std::vector<Answer> answers;
  std::vector<std::string> questions, messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string& text, bool) override {
    questions.push_back(text);
    if (answers.empty()) return Answer::Yes;
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

// The menu's texts, "-" for a separator.
QStringList Texts(const QMenu* menu) {
  QStringList texts;
  if (!menu) return texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
  return texts;
}

// A click on the menu's entry: it runs, the menu closes.
struct Clicker {
  QMenu* menu;
  void trigger() {
    if (action) action->trigger();
    menu->hide();
  }
  QAction* action;
};
Clicker* Entry(QMenu* menu, const QString& text) {
  static Clicker clicker;
  clicker = {menu, nullptr};
  if (menu)
    for (QAction* a : menu->actions())
      if (a->text() == text) clicker.action = a;
  if (!clicker.action) qWarning("no entry %s", qPrintable(text));
  return &clicker;
}

}  // namespace

class TreeMenusTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> w;
  QTreeView* tree = nullptr;
  ObjectPanel* panel = nullptr;
  Workspace* ws = nullptr;
  Answers answers;

  QModelIndex Index(const std::string& text) {
    TreeNode* node = FindTreeNode(text, ws->tree());
    return node ? panel->treeModel()->IndexOf(node) : QModelIndex();
  }
  QPoint At(const std::string& text) {
    tree->scrollTo(Index(text));
    return tree->visualRect(Index(text)).center();
  }
  void Press(const std::string& text, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(tree->viewport(), button, mods, At(text));
  }
  // A right click on the node: the press rules, then the menu.
  QMenu* RightClick(const std::string& text) {
    Press(text, Qt::RightButton);
    return panel->ShowContextMenu(At(text));
  }
  // As the window system sends it: a click, then the double-click.
  void DoubleClick(const std::string& text) {
    const QPoint at = At(text);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // A frame comes between the two clicks; it must not lose the pressed node.
    w->AdvanceFrame(0.02);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  QStringList Selection() {
    QStringList texts;
    for (TreeNode* n : ws->tree().Selection()) texts << QString::fromStdString(n->Text);
    return texts;
  }

 private slots:
  void init() {
    w = std::make_unique<MainWindow>(nullptr, QuietOptions());
    w->resize(1200, 900);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ws = &w->workspace();
    panel = w->objectPanel();
    tree = panel->treeView();
    answers = Answers();
    ws->SetFrontend(&answers);
    Name(*ws, NewPoint(*ws, 0, 0, 0), "P1");
    Name(*ws, NewPoint(*ws, 3, 4, 0), "P2");
    Name(*ws, NewPoint(*ws, 0, 1, 0), "P3");
    Name(*ws, NewPlane(*ws, 0, 0, 1, -2), "E1");
    Name(*ws, NewPlane(*ws, 0, 0, 1, -5), "E2");
    Name(*ws, NewCircle(*ws, 0, 0, 0, 0, 0, 1, 1), "k1");
    ws->tree().ClearSelection();
    panel->SyncTree();
  }
  void cleanup() {
    w.reset();
  }

  void rightClicksShowTheMenusOfTheSelection() {
    Press("P1", Qt::LeftButton);
    QMenu* menu = RightClick("P2");
    QCOMPARE(Selection(), (QStringList{"P1", "P2"}));
    QCOMPARE(Texts(menu), (QStringList{"Objekte schneiden", "-", "Gerade durch P2 und P1 erstellen",
                                       "Strecke zwischen P2 und P1 erstellen", "-",
                                       "Abstand zwischen den Punkten P2 und P1 bestimmen", "-", "Lösungsweg"}));
    // Its entry runs the command.
    Entry(menu, "Gerade durch P2 und P1 erstellen")->trigger();
    QVERIFY(FindObject("g1 (P2, P1)", ws->document()));

    Press("P1", Qt::LeftButton);
    Press("P2", Qt::LeftButton, Qt::ControlModifier);
    menu = RightClick("P3");
    QCOMPARE(Texts(menu), (QStringList{"Objekte schneiden", "-", "Ebene durch P3 , P1 und P2 erstellen"}));
    Entry(menu, "Ebene durch P3 , P1 und P2 erstellen")->trigger();
    QVERIFY(FindObject("E3 (P3, P1, P2)", ws->document()));

    // Two planes: distance and angle, and both run.
    Press("E1", Qt::LeftButton);
    menu = RightClick("E2");
    QCOMPARE(Texts(menu), (QStringList{"Objekte schneiden", "-", "Abstand zwischen den Ebenen E2 und E1 bestimmen",
                                       "-", "Winkel zwischen den Ebenen E2 und E1 bestimmen", "-", "Lösungsweg"}));
    answers.messages.clear();
    Entry(menu, "Abstand zwischen den Ebenen E2 und E1 bestimmen")->trigger();
    Entry(menu, "Winkel zwischen den Ebenen E2 und E1 bestimmen")->trigger();
    QCOMPARE(answers.messages.size(), std::size_t(2));

    // One object: its kind's entries and the show/hide entry.
    Press("E1", Qt::LeftButton);
    menu = RightClick("E1");
    QCOMPARE(Texts(menu),
             (QStringList{"Spurgeraden einzeichnen", "Ebene löschen", "Objekt ausblenden", "-", "Lösungsweg"}));
    Entry(menu, "Objekt ausblenden")->trigger();
    QVERIFY(!FindObject("E1", ws->document())->Visible);
    // Hidden: greyed in the tree, and the entry shows it again.
    QCOMPARE(Index("E1").data(Qt::ForegroundRole).value<QBrush>().color(), QColor(128, 128, 128));
    menu = RightClick("E1");
    QCOMPARE(Texts(menu).mid(Texts(menu).size() - 3), (QStringList{"Objekt einblenden", "-", "Lösungsweg"}));
    Entry(menu, "Objekt einblenden")->trigger();
    QVERIFY(FindObject("E1", ws->document())->Visible);
    QCOMPARE(Index("E1").data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 128));
  }

  void groupMenusAndDoubleClicks() {
    QSignalSpy create(panel, &ObjectPanel::creationDialogRequested);
    QSignalSpy edit(panel, &ObjectPanel::editDialogRequested);
    QMenu* menu = RightClick("Kreise");
    QCOMPARE(Texts(menu), (QStringList{"Neuen Kreis erstellen", "Alle Kreise löschen"}));
    Entry(menu, "Neuen Kreis erstellen")->trigger();
    QCOMPARE(create.count(), 1);
    QCOMPARE(create.takeFirst().at(0).value<ObjectKind>(), ObjectKind::Circle);

    DoubleClick("Kugeln");
    QCOMPARE(create.count(), 1);
    QCOMPARE(create.takeFirst().at(0).value<ObjectKind>(), ObjectKind::Sphere);
    DoubleClick("k1");
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.takeFirst().at(0).toString(), QString("k1"));
    // Markers and loci open nothing.
    DoubleClick("SX1");
    QCOMPARE(edit.count() + create.count(), 0);

    // "Alle Kreise löschen" asks nothing. (A right press adds to the
    // selection: the group alone first.)
    Press("Kreise", Qt::LeftButton);
    menu = RightClick("Kreise");
    Entry(menu, "Alle Kreise löschen")->trigger();
    QCOMPARE(ws->document().CountOf(ObjectKind::Circle), 0);
    QVERIFY(answers.questions.empty());
  }

  void deleteEntryAsksBothQuestions() {
    Press("P1", Qt::LeftButton);
    Press("P2", Qt::LeftButton, Qt::ControlModifier);
    w->RunCommand(&GeradeDurch2Punkte);
    answers.answers = {Answer::Yes, Answer::No};
    QMenu* menu = RightClick("P1");
    // P1 was added to the line's selection by the right click: the multi menu.
    QCOMPARE(Texts(menu).first(), QString("Objekte schneiden"));
    Press("P1", Qt::LeftButton);
    menu = RightClick("P1");
    QCOMPARE(Texts(menu), (QStringList{"Punkt löschen", "Objekt ausblenden", "-", "Lösungsweg"}));
    Entry(menu, "Punkt löschen")->trigger();
    QCOMPARE(answers.questions,
             (std::vector<std::string>{"Wirklich löschen?",
                                       "Möchten Sie alle Objekte, die von diesem abhängen ebenfalls löschen?"}));
    QVERIFY(!FindObject("P1", ws->document()));
    QCOMPARE(ws->document().CountOf(ObjectKind::Line), 1);
    QVERIFY(Index("g1 (P2, P1)").isValid());
  }

  void plainClickInAMultiSelectionKeepsOnlyThatNode() {
    Press("P1", Qt::LeftButton);
    Press("P2", Qt::LeftButton, Qt::ControlModifier);
    Press("P3", Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(Selection(), (QStringList{"P1", "P2", "P3"}));
    Press("P1", Qt::LeftButton);
    QCOMPARE(Selection(), (QStringList{"P1"}));
    Press("P2", Qt::LeftButton, Qt::ControlModifier);
    w->RunCommand(&StreckeDurch2Punkte);
    QVERIFY(FindObject("s1 (P1, P2)", ws->document()));
    // A press outside every node unselects the first selected one (fewer
    // nodes, so that the tree has room below its last one).
    DeleteAllOfGroup(*ws, "Ebenen");
    panel->SyncTree();
    Press("P1", Qt::LeftButton);
    Press("P2", Qt::LeftButton, Qt::ControlModifier);
    const QPoint below(5, tree->viewport()->height() - 5);
    QVERIFY(!tree->indexAt(below).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(Selection(), (QStringList{"P2"}));
  }
};

QTEST_MAIN(TreeMenusTest)
#include "test_tree_menus.moc"
