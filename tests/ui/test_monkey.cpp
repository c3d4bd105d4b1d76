// A monkey drives the real main window with random user actions: menu
// entries and tool buttons, clicks and double-clicks in the tree and the
// view, typing good and bad texts into every visible tool window, renames,
// sliders, undo and redo, opening and saving scenes, scripts and pictures in
// a temporary folder, the replay and the settings. Modal message boxes, file
// dialogs and menus are answered by a driver that looks for them while they
// run their own event loops. After every action the tree view must show the
// core's tree.
//
// MONKEY_SEED picks the sequence (the seed is printed), MONKEY_SECONDS the
// length of the run (default 40), MONKEY_VERBOSE=1 prints every action.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeView>
#include <cstdio>
#include <deque>
#include <random>

#include "io/scene_file.h"
#include "io/script_file.h"
#include "model/document.h"
#include "tests/support/quiet_window.h"
#include "ui/main_window.h"
#include "ui/view_3d.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

const char* const kTexts[] = {
    "1",   "-5",   "0,1",      "2,5",  "3",      "-1",    "0",     "a",      "b",        "2*a",  "a+1", "sqrt(2)",
    "",    "-",    "1e40",     "x\xC2\xA7", "((",  "1/0",   "100000", "P1",   "A",        "E1",   "k",   "a*b-1",
    "0,3", "10",   "-0,25",    "1,5e2", "sin(a)", "abc",  " ",     "1;2",    "9999999999", "cos(b)*2", "Punkt", "g1",
};

int Env(const char* name, int fallback) {
  const QByteArray v = qgetenv(name);
  bool ok = false;
  const long long n = v.toLongLong(&ok);
  return ok ? static_cast<int>(n) : fallback;
}

// Every row the view shows names the node the core has there.
bool ViewMatchesCore(QTreeView* view, const ObjectTree& tree, QString& why) {
  QAbstractItemModel* model = view->model();
  if (model->rowCount() != tree.TopCount()) return why = "top rows", false;
  std::function<bool(const QModelIndex&, const TreeNode&)> same = [&](const QModelIndex& index, const TreeNode& node) {
    // The shown text is the name, with the input text beside it when the
    // tree shows those; the edited text is the name alone.
    const std::string shown = index.data().toString().toStdString();
    if (index.data(Qt::EditRole).toString().toStdString() != node.Text ||
        (shown != node.Text && shown.rfind(node.Text + "   ", 0) != 0))
      return why = "text of " + QString::fromStdString(node.Text), false;
    if (model->rowCount(index) != node.ChildCount()) return why = "rows of " + QString::fromStdString(node.Text), false;
    for (int r = 0; r < node.ChildCount(); ++r)
      if (!same(model->index(r, 0, index), node.Child(r))) return false;
    return true;
  };
  for (int g = 0; g < tree.TopCount(); ++g)
    if (!same(model->index(g, 0), tree.Top(g))) return false;
  return true;
}

class Monkey {
 public:
  Monkey(MainWindow& window, unsigned seed, const QString& dir) : w_(window), rng_(seed), dialogRng_(seed ^ 0x5bd1e995u), dir_(dir) {
    driver_.setInterval(15);
    QObject::connect(&driver_, &QTimer::timeout, [this] { DriveModal(); });
    driver_.start();
  }

  int actions = 0;
  int modalsAnswered = 0;
  std::deque<QString> log;

  void Step() {
    const int kind = Pick(100);
    QString what;
    if (kind < 22) what = TriggerAction();
    else if (kind < 40) what = TreeMouse();
    else if (kind < 48) what = TreeKeys();
    else if (kind < 58) what = ViewMouse();
    else if (kind < 88) what = ToolWindow();
    else if (kind < 92) what = Undo();
    else if (kind < 96) what = OpenPrepared();
    else what = Wait();
    Note(what);
    ++actions;
    // A scene that grows without end only slows the run down.
    if (w_.workspace().document().AllObjects().size() > 80) {
      Note("zu viele Objekte: Neu");
      w_.action("ActNew")->trigger();
    }
  }

  void Note(const QString& what) {
    log.push_back(QString::number(actions) + ": " + what);
    if (log.size() > 40) log.pop_front();
    if (qEnvironmentVariableIntValue("MONKEY_VERBOSE")) std::fprintf(stderr, "%s\n", qPrintable(log.back()));
  }

 private:
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <class T>
  T& Any(std::vector<T>& v) { return v[static_cast<std::size_t>(Pick(static_cast<int>(v.size())))]; }
  QString Text() {
    if (Pick(6) == 0) return "Name" + QString::number(Pick(20));
    return QString::fromUtf8(kTexts[Pick(static_cast<int>(std::size(kTexts)))]);
  }

  QString TriggerAction() {
    std::vector<QAction*> all;
    for (QAction* a : w_.findChildren<QAction*>()) {
      const QString name = a->objectName();
      // Quitting ends the run; the panel toggles only change the zoom.
      if (name.isEmpty() || name == "ActQuit" || !a->isEnabled() || a->menu()) continue;
      all.push_back(a);
    }
    if (all.empty()) return "keine Aktion";
    QAction* a = Any(all);
    const QString name = a->objectName();
    a->trigger();
    return "Aktion " + name;
  }

  QTreeView* Tree() { return w_.treeView(); }

  std::vector<QModelIndex> Rows() {
    std::vector<QModelIndex> rows;
    QAbstractItemModel* m = Tree()->model();
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        rows.push_back(i);
        walk(i);
      }
    };
    walk({});
    return rows;
  }

  QString TreeMouse() {
    std::vector<QModelIndex> rows = Rows();
    QTreeView* tree = Tree();
    QPoint at(Pick(tree->viewport()->width()), Pick(tree->viewport()->height()));
    QString on = "leer";
    if (!rows.empty() && Pick(5) != 0) {
      const QModelIndex i = Any(rows);
      tree->scrollTo(i);
      at = tree->visualRect(i).center();
      on = i.data().toString();
    }
    const Qt::KeyboardModifiers mods = Pick(3) == 0 ? Qt::ControlModifier : Pick(6) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
    switch (Pick(4)) {
      case 0:
      case 1:
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, at);
        return "Baum Klick " + on;
      case 2:
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return "Baum Doppelklick " + on;
      default: {
        QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        // The context menu pops up without its own loop: choose from it here.
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return "Baum Kontextmenü " + on + ": " + ChooseFrom(menu);
        return "Baum Rechtsklick " + on;
      }
    }
  }

  QString ChooseFrom(QMenu* menu) {
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isEnabled()) entries.push_back(a);
    if (entries.empty() || Pick(5) == 0) {
      menu->close();
      return "geschlossen";
    }
    QAction* a = Any(entries);
    const QString text = a->text();
    menu->close();
    a->trigger();
    return text;
  }

  QString TreeKeys() {
    QTreeView* tree = Tree();
    tree->setFocus();
    switch (Pick(4)) {
      case 0:
        QTest::keyClick(tree, Qt::Key_Delete);
        return "Baum Entf";
      case 1:
        QTest::keyClick(tree, Qt::Key_Space);
        return "Baum Leertaste";
      case 2:
        QTest::keyClick(tree, Pick(2) ? Qt::Key_Down : Qt::Key_Up);
        return "Baum Pfeil";
      default: {
        // Renaming in place: F2, a text, Enter or Escape.
        std::vector<QModelIndex> rows = Rows();
        if (rows.empty()) return "Baum leer";
        const QModelIndex i = Any(rows);
        tree->setCurrentIndex(i);
        QTest::keyClick(tree, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        if (!editor || editor == tree) return "Baum F2 ohne Editor";
        const QString text = Text();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Pick(4) ? Qt::Key_Return : Qt::Key_Escape);
        return "Baum umbenennen in '" + text + "'";
      }
    }
  }

  QString ViewMouse() {
    View3D* view = w_.view();
    const QPoint at(Pick(view->width()), Pick(view->height()));
    switch (Pick(5)) {
      case 0:
        QTest::mouseClick(view, Qt::LeftButton, Pick(3) == 0 ? Qt::ControlModifier : Qt::NoModifier, at);
        return "Ansicht Klick";
      case 1:
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at);
        return "Ansicht Doppelklick";
      case 2: {
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return "Ansicht Kontextmenü: " + ChooseFrom(menu);
        return "Ansicht Rechtsklick";
      }
      case 3: {
        const QPoint to(Pick(view->width()), Pick(view->height()));
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(view, (at + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
        return "Ansicht ziehen";
      }
      default: {
        QWheelEvent wheel(at, view->mapToGlobal(at), {}, QPoint(0, Pick(2) ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        return "Ansicht Rad";
      }
    }
  }

  // A control of a visible tool window (creation, edit, parameter, settings,
  // replay, locus), or of the main window's left panel.
  QString ToolWindow() {
    std::vector<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &w_ && top->isVisible() && !top->isModal() && !qobject_cast<QMenu*>(top)) windows.push_back(top);
    QWidget* window = windows.empty() || Pick(6) == 0 ? w_.leftPanel() : Any(windows);
    std::vector<QWidget*> controls;
    for (QWidget* c : window->findChildren<QWidget*>())
      if (c->isVisible() && c->isEnabled() &&
          (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
           qobject_cast<QSlider*>(c)))
        controls.push_back(c);
    if (controls.empty()) return "Fenster ohne Elemente " + window->objectName();
    QWidget* c = Any(controls);
    const QString where = window->objectName() + "/" + c->objectName() + " (" + c->metaObject()->className() + ")";
    if (auto* edit = qobject_cast<QLineEdit*>(c)) {
      // Typed as a user types: the handlers see every key.
      const QString text = Text();
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      if (edit->isReadOnly()) return "nur lesbar " + where;
      QTest::keyClicks(edit, text);
      if (Pick(3) == 0) QTest::keyClick(edit, Qt::Key_Return);
      if (Pick(4) == 0) QTest::keyClick(edit, Qt::Key_Tab);
      return "tippe '" + text + "' in " + where;
    }
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
      if (combo->count() == 0) return "leere Auswahl " + where;
      const int i = Pick(combo->count());
      combo->setCurrentIndex(i);
      emit combo->activated(i);
      return "wähle " + QString::number(i) + " in " + where;
    }
    if (auto* slider = qobject_cast<QSlider*>(c)) {
      const int span = std::min(slider->maximum() - slider->minimum(), 200);
      slider->setFocus();
      if (Pick(2)) {
        slider->setValue(slider->minimum() + Pick(span + 1));
        return "Schieber auf " + QString::number(slider->value()) + " in " + where;
      }
      for (int i = Pick(8); i >= 0; --i) QTest::keyClick(slider, Pick(2) ? Qt::Key_Right : Qt::Key_Left);
      return "Schieber Tasten in " + where;
    }
    auto* button = qobject_cast<QAbstractButton*>(c);
    const QString text = button->text();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return "klicke '" + text + "' in " + where;
  }

  QString Undo() {
    QAction* a = w_.action(Pick(3) ? "ActUndo" : "ActRedo");
    if (!a->isEnabled()) return a->objectName() + " aus";
    a->trigger();
    return a->objectName();
  }

  // Opens one of the prepared files (the open dialog picks it).
  QString OpenPrepared() {
    pendingOpen_ = Pick(4);
    w_.action("ActOpen")->trigger();
    pendingOpen_ = -1;
    return "Öffnen";
  }

  QString Wait() {
    const int ms = Pick(60);
    QTest::qWait(ms);
    return "warte " + QString::number(ms) + " ms";
  }

  // ------------------------------------------------------------ modal ----

  int DialogPick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(dialogRng_); }

  // The answer is given from a timer of its own: an answer may open the
  // next modal window (Yes to "save first?" opens the save dialog), whose
  // loop must not run inside this timer's call, or this timer would not
  // fire again until it closed.
  void Later(QWidget*, std::function<void()> answer) {
    busy_ = true;
    QTimer::singleShot(0, &driver_, [this, answer = std::move(answer)] {
      busy_ = false;
      answer();
    });
  }

  void DriveModal() {
    if (busy_) return;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QPointer<QMenu> m(menu);
      Later(menu, [this, m] {
        if (m) Note("  Menü: " + ChooseFrom(m));
      });
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    ++modalsAnswered;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const QList<QAbstractButton*> buttons = box->buttons();
      QPointer<QAbstractButton> b = buttons.isEmpty() ? nullptr : buttons[DialogPick(static_cast<int>(buttons.size()))];
      Note("  Meldung '" + box->text().left(80) + "' -> " + (b ? b->text() : QString("schließen")));
      QPointer<QMessageBox> target(box);
      Later(box, [b, target] {
        if (b) b->click();
        else if (target) target->reject();
      });
      return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      AnswerFileDialog(files);
      return;
    }
    QPointer<QWidget> target(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      const bool ok = qobject_cast<QColorDialog*>(dialog) && DialogPick(2);
      Note(QString("  Dialog ") + modal->metaObject()->className() + " -> " + (ok ? "OK" : "Abbrechen"));
      Later(dialog, [target, ok] {
        if (auto* d = qobject_cast<QDialog*>(target.data())) ok ? d->accept() : d->reject();
      });
      return;
    }
    Note(QString("  Fenster ") + modal->metaObject()->className() + " schließen");
    Later(modal, [target] {
      if (target) target->close();
    });
  }

  void AnswerFileDialog(QFileDialog* files) {
    const QStringList filters = files->nameFilters();
    if (!filters.isEmpty()) files->selectNameFilter(filters[DialogPick(static_cast<int>(filters.size()))]);
    const bool saving = files->acceptMode() == QFileDialog::AcceptSave;
    QPointer<QFileDialog> target(files);
    if (DialogPick(5) == 0 && pendingOpen_ < 0) {
      Note("  Dateidialog abgebrochen");
      Later(files, [target] {
        if (target) target->reject();
      });
      return;
    }
    QString name;
    if (saving) {
      const char* stems[] = {"szene", "skript", "bild", "stunde.gmd", "stunde.gms", "bild.png", "x.GMD"};
      name = dir_ + "/" + stems[DialogPick(static_cast<int>(std::size(stems)))];
    } else {
      const char* prepared[] = {"gut.gmd", "gut.gms", "kaputt.gmd", "leer.gms", "fehlt.gmd", "szene.gmd",
                                "skript.gms", "stunde.gmd", "stunde.gms"};
      const int i = pendingOpen_ >= 0 ? pendingOpen_ : DialogPick(static_cast<int>(std::size(prepared)));
      name = dir_ + "/" + prepared[i];
    }
    Note("  Dateidialog " + QString(saving ? "speichern " : "öffnen ") + name + " [" + files->selectedNameFilter() + "]");
    // Typed into the name field, as a user does: the dialog adds no
    // extension of its own unless the window asked for one.
    files->setDirectory(dir_);
    if (auto* field = files->findChild<QLineEdit*>("fileNameEdit")) field->setText(QFileInfo(name).fileName());
    else files->selectFile(name);
    Later(files, [target] {
      if (!target) return;
      // Through QDialog: the file dialog's own accept is protected.
      static_cast<QDialog*>(target.data())->accept();
      // Refused (a name that does not exist, say): give up on it.
      if (target && target->isVisible()) target->reject();
    });
  }

  MainWindow& w_;
  std::mt19937 rng_;
  std::mt19937 dialogRng_;
  QString dir_;
  QTimer driver_;
  int pendingOpen_ = -1;
  bool busy_ = false;
};

void Prepare(const QString& dir) {
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  auto write = [&](const char* name, const std::string& bytes) {
    QFile f(dir + "/" + name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  write("gut.gms",
        "Create|Punkt|-1|0|A|1|0|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n"
        "Create|Punkt|-1|0|B|0|a|0|1,000000000;0,000000000;0,000000000;1,000000000||\r\n"
        "Create|Punkt|-1|0|C|0|0|1|1,000000000;0,000000000;0,000000000;1,000000000||\r\n");
  write("kaputt.gmd", "a\r\nkeine Zahl\r\n");
  write("leer.gms", "");
  {
    SilentFrontend silent;
    Workspace ws(&silent, nullptr);
    LoadScriptLines(ws, {"Create|Punkt|-1|0|P|1|b|2|1,000000000;0,000000000;0,000000000;1,000000000||",
                         "Create|Punkt|-1|0|Q|0|1|0|1,000000000;0,000000000;0,000000000;1,000000000||"});
    geomira::SaveScene(ws, (dir + "/gut.gmd").toStdString());
  }
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void randomUserActions() {
    const unsigned seed = static_cast<unsigned>(Env("MONKEY_SEED", static_cast<int>(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff)));
    const int seconds = Env("MONKEY_SECONDS", 40);
    std::fprintf(stderr, "MONKEY_SEED=%u MONKEY_SECONDS=%d\n", seed, seconds);
    const QString dir = QDir::tempPath() + "/geomira_monkey_" + QString::number(QCoreApplication::applicationPid());
    Prepare(dir);
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    {
      MainWindow w(nullptr, QuietOptions());
      w.show();
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      Monkey monkey(w, seed, dir);
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < seconds * 1000LL) {
        monkey.Step();
        if (monkey.actions % 500 == 0)
          std::fprintf(stderr, "monkey: %d actions after %lld s\n", monkey.actions, clock.elapsed() / 1000);
        QCoreApplication::processEvents();
        w.AdvanceFrame(0);
        QString why;
        if (!ViewMatchesCore(w.treeView(), w.workspace().tree(), why)) {
          for (const QString& line : monkey.log) std::fprintf(stderr, "%s\n", qPrintable(line));
          QFAIL(qPrintable("the tree view differs from the core's tree (" + why + "), seed " + QString::number(seed)));
        }
      }
      std::fprintf(stderr, "monkey: %d actions, %d modal windows answered in %lld s (seed %u)\n", monkey.actions,
                   monkey.modalsAnswered, clock.elapsed() / 1000, seed);
      // Unsaved work must not hold the window open at the end.
      w.workspace().MarkUnmodified();
    }
    QDir::setCurrent(before);
    QDir(dir).removeRecursively();
  }
};

int main(int argc, char** argv) {
  // The file dialogs are Qt's own, so the monkey can fill them in.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  // Qt Test stops a test function after five minutes unless told otherwise.
  qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((Env("MONKEY_SECONDS", 40) + 300) * 1000LL));
  QApplication app(argc, argv);
  MonkeyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_monkey.moc"
