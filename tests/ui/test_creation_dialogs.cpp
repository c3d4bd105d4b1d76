/*
 * Drives the six creation windows of the main window through real clicks and keystrokes, and
 * checks the objects that reach the document. Each test builds a Fixture whose main window skips
 * settings files and whose workspace reports to a Recorder. Open triggers a tool action and
 * fetches the window it opened, and Type overwrites the fields of the visible panel. The tests
 * then compare the stored definition texts, the tree selection, the undo record count and the
 * window's reaction to refused input.
 */
#include <QtTest>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include "construct/creation.h"
#include "model/document.h"
#include "ui/dialogs/colour_box.h"
#include "ui/dialogs/creation_dialog.h"
#include "ui/main_window.h"
#include "tests/support/quiet_window.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Collects message texts and created parameter names; every question is answered Yes.
struct Recorder : Frontend {
  std::vector<std::string> messages;
  std::vector<std::string> parameters;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
  void ParameterCreated(const std::string& name, float) override { parameters.push_back(name); }
};

// The main window with its creation windows; messages are recorded instead
// of shown.
struct Fixture {
  // The recorder is installed before the window is shown, so messages raised during a test reach
  // it.
  Fixture() : w(nullptr, QuietOptions()) {
    w.workspace().SetFrontend(&recorder);
    w.show();
  }
  Workspace& ws() { return w.workspace(); }
  // Opens the window as its tool button does.
  CreationDialog* Open(ObjectKind kind) {
    // Indexed by the integer value of kind, so only the six kinds listed have an entry, and their
    // order must follow ObjectKind from Point to Sphere.
    const char* actions[] = {"ActPoint", "ActSegment", "ActLine", "ActPlane", "ActCircle", "ActSphere"};
    w.action(actions[static_cast<int>(kind)])->trigger();
    CreationDialog* d = w.creationDialog(kind);
    return d;
  }
  // Types into the fields of the checked panel, replacing what they held.
  static void Type(CreationDialog* d, const QStringList& texts) {
    // Only as many fields as there are texts are overwritten; texts must not outnumber the fields.
    const auto fields = d->fields();
    for (int i = 0; i < texts.size(); ++i) {
      // Clearing through keys rather than setText makes the whole change an edit since the field
      // last settled, which the window can revert (see sphereRadiusRevertsOneEditStep).
      fields[i]->selectAll();
      QTest::keyClick(fields[i], Qt::Key_Backspace);
      QTest::keyClicks(fields[i], texts[i]);
    }
  }
  static void TypeName(CreationDialog* d, const QString& name) {
    d->nameBox()->selectAll();
    QTest::keyClick(d->nameBox(), Qt::Key_Backspace);
    QTest::keyClicks(d->nameBox(), name);
  }

  Recorder recorder;
  MainWindow w;
};

// Turns an object's three-text vector into a list for comparison with a row's texts.
QStringList Q(const Texts3& t) {
  return {QString::fromStdString(t[0]), QString::fromStdString(t[1]), QString::fromStdString(t[2])};
}

}  // namespace

class CreationDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks each window's caption, button texts, field count, mode buttons and colour box. Captions
  // and button texts differ between kinds; for example, the point window's buttons have no '&'.
  void windowsAndButtons() {
    Fixture f;
    struct Row {
      ObjectKind kind;
      const char* caption;
      const char* draw;
      const char* cancel;
      QStringList modes;
      int fields;
    } rows[] = {
        {ObjectKind::Point, "Punkte - Werkzeug", "Zeichnen", "Abbrechen", {}, 3},
        {ObjectKind::Segment, "Strecken - Werkzeug", "&Zeichnen", "&Abbrechen", {}, 6},
        {ObjectKind::Line, "Geraden - Werkzeug", "&Zeichnen", "&Abbrechen", {"Punkt-Vektor", "Punkt-Punkt"}, 6},
        {ObjectKind::Plane,
         "Ebenen - Werkzeug",
         "&Zeichnen",
         "&Abbrechen",
         {"Koordinatengleichung", "Parameterform", "Punkt-Normale"},
         4},
        {ObjectKind::Circle, "Kreis-Werkzeug", "&Zeichnen", "&Abbrechen", {}, 7},
        {ObjectKind::Sphere, "Kugel - Werkzeug", "&Zeichnen", "&Abbrechen", {}, 4},
    };
    // One Fixture serves every row, and each window is cancelled before the next one opens.
    for (const Row& r : rows) {
      CreationDialog* d = f.Open(r.kind);
      QVERIFY(d->isVisible());
      QCOMPARE(d->windowTitle(), QString(r.caption));
      QCOMPARE(d->drawButton()->text(), QString(r.draw));
      QCOMPARE(d->cancelButton()->text(), QString(r.cancel));
      QVERIFY(d->drawButton()->isDefault());
      QCOMPARE(d->fields().size(), r.fields);
      QCOMPARE(d->fields().front()->objectName(), QString("Edit1"));
      for (const QString& m : r.modes) QVERIFY2(d->modeButton(m), qPrintable(m));
      // The first mode listed is the one checked when a window with modes opens.
      if (!r.modes.isEmpty()) QVERIFY(d->modeButton(r.modes.front())->isChecked());
      QCOMPARE(d->colorBox()->itemText(0), QString("benutzerdefiniert..."));
      QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
      QVERIFY(!d->isVisible());
    }
    // The menu entries open the same windows; the circle has only its button.
    f.w.action("ActMenuSphere")->trigger();
    QVERIFY(f.w.creationDialog(ObjectKind::Sphere)->isVisible());
    QVERIFY(f.w.action("ActCircle")->isEnabled());
  }

  // Each row draws one object, covering both line modes and all three plane modes, and compares
  // the texts the object keeps. Punkt-Punkt stores the second point minus the first as the
  // direction: (4,6,8)-(1,2,3) = (3,4,5). Koordinatengleichung 2,0,0,-4 keeps normal (2,0,0), the
  // point (2,0,0), which solves 2x-4=0, and constant -4.
  void drawEveryKindAndMode() {
    struct Row {
      ObjectKind kind;
      const char* mode;
      QStringList input;
      const char* name;
      QStringList stored;  // the definition texts as the object keeps them
    } rows[] = {
        {ObjectKind::Point, nullptr, {"1", "2", "3"}, "P1", {"1", "2", "3"}},
        {ObjectKind::Segment, nullptr, {"1", "2", "3", "4", "5", "6"}, "s1", {"1", "2", "3", "4", "5", "6"}},
        {ObjectKind::Line, "Punkt-Vektor", {"1", "0", "0", "0", "1", "0"}, "g1", {"1", "0", "0", "0", "1", "0"}},
        {ObjectKind::Line, "Punkt-Punkt", {"1", "2", "3", "4", "6", "8"}, "g2", {"1", "2", "3", "3", "4", "5"}},
        {ObjectKind::Plane, "Koordinatengleichung", {"2", "0", "0", "-4"}, "E1", {"2", "0", "0", "2", "0", "0", "-4"}},
        {ObjectKind::Plane,
         "Parameterform",
         {"0", "0", "1", "1", "0", "0", "0", "1", "0"},
         "E2",
         {"0", "0", "1", "0", "0", "1", "-((0)*((0)*(0)-(0)*(1))+(0)*((0)*(0)-(1)*(0))+(1)*((1)*(1)-(0)*(0)))"}},
        {ObjectKind::Plane,
         "Punkt-Normale",
         {"1", "1", "1", "0", "0", "2"},
         "E3",
         {"0", "0", "2", "1", "1", "1", "-((1)*(0)+(1)*(0)+(1)*(2))"}},
        {ObjectKind::Circle, nullptr, {"0", "0", "0", "0", "0", "1", "-1"}, "k1", {"0", "0", "0", "0", "0", "1", "-1"}},
        {ObjectKind::Sphere, nullptr, {"1", "1", "1", "2"}, "K1", {"1", "1", "1", "2"}},
    };
    // Parameterform keeps the cross product of its directions, (1,0,0)x(0,1,0) = (0,0,1), as the
    // normal. Its constant is unevaluated text worth -(0,0,1)·(0,0,1) = -1. Punkt-Normale keeps
    // its normal first and a constant text worth -((1,1,1)·(0,0,2)) = -2.
    Fixture f;
    for (const Row& r : rows) {
      CreationDialog* d = f.Open(r.kind);
      // Only rows with a mode click a mode button; the others use the window's single panel.
      if (r.mode) QTest::mouseClick(d->modeButton(r.mode), Qt::LeftButton);
      // One Fixture serves all rows, so each proposal counts the objects of its kind drawn so far:
      // g2 follows g1, and E2 follows E1.
      QCOMPARE(d->nameBox()->text(), QString(r.name));  // the proposal
      Fixture::Type(d, r.input);
      QTest::mouseClick(d->drawButton(), Qt::LeftButton);
      // The first recorded message, if any, serves as the failure text.
      QVERIFY2(f.recorder.messages.empty(), f.recorder.messages.empty() ? "" : f.recorder.messages[0].c_str());
      QVERIFY(!d->isVisible());
      TObject* o = FindObject(r.name, f.ws().document());
      QVERIFY2(o, r.name);
      QCOMPARE(o->Type(), r.kind);
      QStringList stored;
      // Gathers the definition texts in the order the rows list them; a plane lists its normal,
      // then its point, then its constant.
      switch (r.kind) {
        case ObjectKind::Point: stored = Q(static_cast<TPunkt*>(o)->Position); break;
        case ObjectKind::Segment:
          stored = Q(static_cast<TStrecke*>(o)->Punkt1) + Q(static_cast<TStrecke*>(o)->Punkt2);
          break;
        case ObjectKind::Line:
          stored = Q(static_cast<TGerade*>(o)->Aufpunkt) + Q(static_cast<TGerade*>(o)->Richtung);
          break;
        case ObjectKind::Plane: {
          auto* e = static_cast<TEbene*>(o);
          stored = Q(e->Normale) + Q(e->Aufpunkt) + QStringList{QString::fromStdString(e->Konstante)};
          break;
        }
        case ObjectKind::Circle: {
          auto* k = static_cast<TKreis*>(o);
          stored = Q(k->Position) + Q(k->Direction) + QStringList{QString::fromStdString(k->Radius)};
          break;
        }
        case ObjectKind::Sphere: {
          auto* k = static_cast<TKugel*>(o);
          stored = Q(k->Position) + QStringList{QString::fromStdString(k->Radius)};
          break;
        }
        case ObjectKind::Locus: break;
      }
      QCOMPARE(stored, r.stored);
      // The new object is the tree's selection and shows in the tree.
      QCOMPARE(f.ws().tree().SelectionCount(), 1);
      QCOMPARE(f.ws().tree().Selected()->Text, std::string(r.name));
      // Passes if either the current index is selected or any index is selected, however the view
      // sets its current index.
      QVERIFY(f.w.treeView()->selectionModel()->isSelected(f.w.treeView()->currentIndex()) ||
              !f.w.treeView()->selectionModel()->selectedIndexes().isEmpty());
    }
    // Every creation is one undoable record.
    QCOMPARE(f.ws().actions().Count(), 9);
  }

  // Each row refuses one input in a fresh Fixture that already holds P1 and P2, made through
  // CreateObject. A point window therefore proposes P3, and a taken name is replaced by the next
  // free one.
  void refusals() {
    struct Row {
      ObjectKind kind;
      QString name;
      QStringList input;
      const char* message;
      QString nameAfter;     // what the name box shows afterwards
      QString lastAfter;     // what the last field shows afterwards
    } rows[] = {
        {ObjectKind::Point, "P2", {"1", "1", "1"}, kNameTakenMessage, "P3", "1"},
        {ObjectKind::Point, "Q|1", {"1", "1", "1"}, kNameSeparatorMessage, "Q|1", "1"},
        {ObjectKind::Point, "Q#", {"1", "1", "1"}, kNameSeparatorMessage, "Q#", "1"},
        {ObjectKind::Point, QString::fromUtf8("Pα"), {"1", "1", "1"}, kNameCharsetMessage, QString::fromUtf8("Pα"), "1"},
        {ObjectKind::Point, "Q", {"1.5", "1", "1"}, kBadInputMessage, "Q", "1"},
        {ObjectKind::Segment, "s", {"1", "2", "3", "4", "5", "1/0"}, kBadInputMessage, "s", "1/0"},
        {ObjectKind::Sphere, "K", {"0", "0", "0", "-1"}, kNegativeRadiusMessage, "K", ""},
        {ObjectKind::Line, "g", {"1", "1", "1", "0", "0", "0"}, kZeroDirectionMessage, "g", "0"},
    };
    for (const Row& r : rows) {
      Fixture f;
      // These are made without the window, so the window's proposal must already account for them.
      for (const char* n : {"P1", "P2"}) {
        CreationInput in;
        in.name = n;
        in.fields = {"0", "0", "0"};
        QCOMPARE(CreateObject(f.ws(), in).status, CreationStatus::Created);
      }
      const int before = static_cast<int>(f.ws().document().AllObjects().size());
      const int records = f.ws().actions().Count();
      CreationDialog* d = f.Open(r.kind);
      // The rows use only point, sphere, line and segment; the nested choice falls through to s1
      // for the segment.
      QCOMPARE(d->nameBox()->text(), QString(r.kind == ObjectKind::Point ? "P3" : r.kind == ObjectKind::Sphere ? "K1" : r.kind == ObjectKind::Line ? "g1" : "s1"));
      d->nameBox()->setText(r.name);
      Fixture::Type(d, r.input);
      QTest::mouseClick(d->drawButton(), Qt::LeftButton);
      // Exactly one message is shown, the table text for that refusal, and the window stays open.
      QCOMPARE(f.recorder.messages, std::vector<std::string>{r.message});
      QVERIFY(d->isVisible());
      QCOMPARE(d->nameBox()->text(), r.nameAfter);
      // A negative radius reverts the radius field to its text before this session's typing, which
      // is empty; every other refusal leaves the last field as typed.
      QCOMPARE(d->fields().back()->text(), r.lastAfter);
      QCOMPARE(d->fields().front()->text(), r.input.front());  // the contents stay
      // A refusal adds neither an object nor an undo record.
      QCOMPARE(static_cast<int>(f.ws().document().AllObjects().size()), before);
      QCOMPARE(f.ws().actions().Count(), records);
    }
  }

  // After a sphere is drawn, the window keeps its fields while hidden. A refused negative radius
  // then undoes only the '-' typed since, giving "3" rather than an empty field.
  void sphereRadiusRevertsOneEditStep() {
    Fixture f;
    CreationDialog* d = f.Open(ObjectKind::Sphere);
    Fixture::Type(d, {"0", "0", "0", "3"});
    QTest::mouseClick(d->drawButton(), Qt::LeftButton);
    QVERIFY(FindObject("K1", f.ws().document()));
    d = f.Open(ObjectKind::Sphere);
    QCOMPARE(d->field("Edit4")->text(), QString("3"));  // kept while hidden
    QTest::keyClick(d->field("Edit4"), Qt::Key_Home);
    QTest::keyClicks(d->field("Edit4"), "-");
    QCOMPARE(d->field("Edit4")->text(), QString("-3"));
    QTest::mouseClick(d->drawButton(), Qt::LeftButton);
    QCOMPARE(f.recorder.messages, std::vector<std::string>{kNegativeRadiusMessage});
    QCOMPARE(d->field("Edit4")->text(), QString("3"));
    // The refused sphere was not added, so K1 stays the only one.
    QCOMPARE(f.ws().document().CountOf(ObjectKind::Sphere), 1);
  }

  // An unknown name in a field creates a parameter, reported once through ParameterCreated. The
  // point keeps the text "2a", not the "2*a" that was typed.
  void parameterMadeOnFirstUse() {
    Fixture f;
    CreationDialog* d = f.Open(ObjectKind::Point);
    Fixture::Type(d, {"2*a", "0", "0"});
    QTest::mouseClick(d->drawButton(), Qt::LeftButton);
    QCOMPARE(f.recorder.parameters, std::vector<std::string>{"a"});
    auto* p = static_cast<TPunkt*>(FindObject("P1", f.ws().document()));
    QVERIFY(p);
    QCOMPARE(QString::fromStdString(p->Position[0]), QString("2a"));
  }

  // Checks what a window keeps between openings (its mode and field texts) and what it proposes
  // anew each time (name and colour).
  void activationProposesAndRemembers() {
    Fixture f;
    CreationDialog* plane = f.Open(ObjectKind::Plane);
    // A mode switch shows its panel and focuses its first field.
    QTest::mouseClick(plane->modeButton("Punkt-Normale"), Qt::LeftButton);
    QCOMPARE(plane->fields().size(), 6);
    // Fields are numbered across all panels of the window, so Punkt-Normale begins at Edit14 and
    // its third field is Edit16.
    QCOMPARE(plane->fields().front()->objectName(), QString("Edit14"));
    QVERIFY(plane->field("Edit14")->isVisible());
    QVERIFY(!plane->field("Edit1")->isVisible());
    // Focus may arrive after the click returns, so the check retries until it holds.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(plane->field("Edit14")));
    Fixture::Type(plane, {"1", "2", "3"});
    // Escape closes the window without drawing, so no plane exists yet and E1 is proposed again
    // below.
    QTest::keyClick(plane->field("Edit14"), Qt::Key_Escape);
    QVERIFY(!plane->isVisible());
    // Opened again: the mode and the texts are kept, name and colour proposed anew.
    QSet<QRgb> colours;
    // Eight openings each propose a colour. Every channel is a multiple of 16, red stays at most
    // 224, and more than one distinct colour must appear.
    for (int i = 0; i < 8; ++i) {
      plane = f.Open(ObjectKind::Plane);
      colours.insert(plane->colorBox()->colour().rgb());
      const QColor c = plane->colorBox()->colour();
      QVERIFY(c.red() % 16 == 0 && c.green() % 16 == 0 && c.blue() % 16 == 0 && c.red() <= 224);
    }
    QVERIFY(colours.size() > 1);
    QCOMPARE(plane->planeMode(), PlaneMode::PunktNormale);
    QVERIFY(plane->modeButton("Punkt-Normale")->isChecked());
    QCOMPARE(plane->field("Edit16")->text(), QString("3"));
    QCOMPARE(plane->nameBox()->text(), QString("E1"));
    // The chosen colour is the object's; a plane is a little transparent.
    plane->colorBox()->setColour(QColor(255, 0, 0));
    Fixture::Type(plane, {"1", "2", "3", "0", "0", "1"});
    QTest::mouseClick(plane->drawButton(), Qt::LeftButton);
    TObject* e = FindObject("E1", f.ws().document());
    QVERIFY(e);
    QCOMPARE(Drawn(f.ws(), *e).material.frontDiffuse, (Vector4{1, 0, 0, 0.8f}));
    // E1 now exists, so the next proposal is E2.
    plane = f.Open(ObjectKind::Plane);
    QCOMPARE(plane->nameBox()->text(), QString("E2"));
  }

  // The name box flags a bad name in its tooltip while typing and clears the tooltip once the name
  // is acceptable.
  void nameProblemShownWhileTyping() {
    Fixture f;
    CreationDialog* d = f.Open(ObjectKind::Point);
    Fixture::TypeName(d, "A|B");
    QCOMPARE(d->nameBox()->toolTip(), QString::fromUtf8(kNameSeparatorMessage));
    Fixture::TypeName(d, "AB");
    QVERIFY(d->nameBox()->toolTip().isEmpty());
  }
};

QTEST_MAIN(CreationDialogsTest)
#include "test_creation_dialogs.moc"
