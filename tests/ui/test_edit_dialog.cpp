/*
 * Opens the property window (TForm6) for objects made through CreateObject and checks its panels,
 * colour controls, Apply and OK behaviour, refusals and keys. The Fixture's main window skips
 * settings files and reports messages to a Recorder. Edit emits the object panel's request signal
 * for a name and returns the main window's edit window, which shows only the panel for that
 * object's kind. Texts reads a panel's fields for comparison.
 */
#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "construct/creation.h"
#include "construct/edit.h"
#include "construct/deletion.h"
#include "model/document.h"
#include "ui/dialogs/colour_box.h"
#include "ui/dialogs/edit_dialog.h"
#include "tests/support/quiet_window.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "tests/support/drawn.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Records message texts; questions are answered Yes.
struct Recorder : Frontend {
  std::vector<std::string> messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

// The main window with a few objects made through the creation logic; the
// edit window is opened as the tree's double-click opens it.
struct Fixture {
  Fixture() : w(nullptr, QuietOptions()) {
    w.workspace().SetFrontend(&recorder);
    w.show();
  }
  Workspace& ws() { return w.workspace(); }
  // Every object is made green, (0, 128, 0), which the colour checks below expect.
  TObject* Make(ObjectKind kind, const std::string& name, std::vector<std::string> fields,
                PlaneMode planeMode = PlaneMode::Koordinatengleichung) {
    CreationInput in;
    in.kind = kind;
    in.planeMode = planeMode;
    in.name = name;
    in.fields = std::move(fields);
    in.colour = {0, 128, 0};
    CreationResult r = CreateObject(ws(), in);
    return r.object;
  }
  TForm6* Edit(const QString& name) {
    emit w.objectPanel()->editDialogRequested(name);
    return w.editDialog();
  }
  // Clears and retypes through keys so that the field sees real edits.
  static void Type(ExpressionEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }

  Recorder recorder;
  MainWindow w;
};

QStringList Texts(const QList<ExpressionEdit*>& edits) {
  QStringList l;
  for (ExpressionEdit* e : edits) l << e->text();
  return l;
}

}  // namespace

class EditDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // For each kind, checks the caption, the visible panel, the field names and texts, and the
  // colour state right after opening.
  void panelsCaptionsAndFields() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    f.Make(ObjectKind::Segment, "s1", {"0", "0", "0", "1", "1", "1"});
    f.Make(ObjectKind::Line, "g1", {"1", "0", "0", "0", "2", "0"});
    f.Make(ObjectKind::Plane, "E1", {"2", "1", "2", "-6"});
    f.Make(ObjectKind::Circle, "k1", {"0", "0", "0", "0", "0", "1", "2"});
    // Defined as "2*2"; the window shows this radius as "4" (see the K1 row).
    f.Make(ObjectKind::Sphere, "K1", {"1", "1", "1", "2*2"});
    struct Row {
      const char* name;
      ObjectKind kind;
      const char* caption;
      const char* panel;
      QStringList fieldNames;
      QStringList texts;
    } rows[] = {
        {"A", ObjectKind::Point, "Punkt-Eigenschaften", "PointOptions", {"PosX1P", "PosX2P", "PosX3P"}, {"1", "2", "3"}},
        {"s1",
         ObjectKind::Segment,
         "Strecke-Eigenschaften",
         "StreckenOptions",
         {"P1X1S", "P1X2S", "P1X3S", "P2X1S", "P2X2S", "P2X3S"},
         {"0", "0", "0", "1", "1", "1"}},
        {"g1",
         ObjectKind::Line,
         "Gerade-Eigenschaften",
         "LineOptions",
         {"PosX1G", "PosX2G", "PosX3G", "DirX1G", "DirX2G", "DirX3G"},
         {"1", "0", "0", "0", "2", "0"}},
        {"E1", ObjectKind::Plane, "Ebene-Eigenschaften", "PlaneOptions", {"n1", "n2", "n3", "n0"}, {"2", "1", "2", "-6"}},
        {"k1",
         ObjectKind::Circle,
         "Kreis-Eigenschaften",
         "CircleOptions",
         {"km1", "km2", "km3", "kn1", "kn2", "kn3", "kr"},
         {"0", "0", "0", "0", "0", "1", "2"}},
        {"K1", ObjectKind::Sphere, "Kugel-Eigenschaften", "SphereOptions", {"m1", "m2", "m3", "r"}, {"1", "1", "1", "4"}},
    };
    for (const Row& r : rows) {
      TForm6* d = f.Edit(r.name);
      QVERIFY(d->isVisible());
      QCOMPARE(d->windowTitle(), QString(r.caption));
      QCOMPARE(d->shownKind(), r.kind);
      QCOMPARE(d->panel(r.kind)->objectName(), QString(r.panel));
      QVERIFY(d->panel(r.kind)->isVisible());
      for (ObjectKind other : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Line, ObjectKind::Plane,
                               ObjectKind::Circle, ObjectKind::Sphere})
        if (other != r.kind) QVERIFY(!d->panel(other)->isVisible());
      QStringList names;
      for (ExpressionEdit* e : d->fields(r.kind)) names << e->objectName();
      QCOMPARE(names, r.fieldNames);
      QCOMPARE(Texts(d->fields(r.kind)), r.texts);
      // initialColor is the object's colour at opening; actualColor shows that colour, and
      // colorButton names it Grün.
      QCOMPARE(d->initialColor(), QColor(0, 128, 0));
      QCOMPARE(d->actualColor()->colour(), QColor(0, 128, 0));
      // The preview starts black, not at the object's colour.
      QCOMPARE(d->preview()->colour(), QColor(Qt::black));
      QCOMPARE(d->colorButton()->currentText(), QString::fromUtf8("Grün"));
    }
    // Sizes, button texts, captions and quick picks are checked once, on the window as the last
    // row left it.
    TForm6* d = f.w.editDialog();
    QCOMPARE(d->size(), QSize(637, 317));
    QCOMPARE(d->panel(ObjectKind::Point)->size(), QSize(401, 257));
    QCOMPARE(d->findChild<QWidget*>("ColorOptions")->size(), QSize(217, 257));
    QCOMPARE(d->okButton()->text(), QString("OK"));
    QCOMPARE(d->cancelButton()->text(), QString("Abbrechen"));
    QCOMPARE(d->applyButton()->text(), QString::fromUtf8("Ü&bernehmen"));
    QCOMPARE(d->setBackButton()->text().simplified(), QString::fromUtf8("Farbe zurücksetzen"));
    QCOMPARE(d->colorButton()->itemText(0), QString("benutzerdefiniert..."));
    QStringList captions;
    for (QLabel* l : d->findChildren<QLabel*>()) captions << l->text();
    QVERIFY(captions.contains("Vorschau"));
    QVERIFY(captions.contains("Akuelle Farbe"));
    const QColor picks[5] = {Qt::black, Qt::white, Qt::red, Qt::yellow, Qt::blue};
    // Quick picks 0 to 4 hold black, white, red, yellow and blue; later tests click 2 (red), 3
    // (yellow) and 4 (blue).
    for (int i = 0; i < 5; ++i) QCOMPARE(d->quickPick(i)->colour(), picks[i]);
  }

  // ColourField::ColourAt maps a point of the gamma field to a colour, for example (64, 32) to
  // (160, 192, 115). Pressing at that point makes that colour both the chosen colour and the
  // preview.
  void gammaField() {
    struct Row {
      int x, y;
      QColor colour;
    } rows[] = {{0, 0, QColor(128, 128, 181)}, {127, 127, QColor(255, 255, 1)}, {0, 127, QColor(255, 128, 128)},
                {64, 32, QColor(160, 192, 115)}};
    for (const Row& r : rows) QCOMPARE(ColourField::ColourAt(r.x, r.y), r.colour);
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    TForm6* d = f.Edit("A");
    QTest::mousePress(d->gamma(), Qt::LeftButton, Qt::NoModifier, QPoint(64, 32));
    QCOMPARE(d->chosenColor(), QColor(160, 192, 115));
    QCOMPARE(d->preview()->colour(), QColor(160, 192, 115));
    QTest::mouseClick(d->quickPick(3), Qt::LeftButton);
    QCOMPARE(d->chosenColor(), QColor(Qt::yellow));
    // Set back returns to the initial colour, the green given by Make.
    QTest::mouseClick(d->setBackButton(), Qt::LeftButton);
    QCOMPARE(d->chosenColor(), QColor(0, 128, 0));
  }

  // Each kind is retyped and applied with Übernehmen. Each apply gives no message, one new undo
  // record whose text starts with "ChangeObject", and an open window; reopening shows the applied
  // texts.
  void applyEveryKind() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    f.Make(ObjectKind::Segment, "s1", {"0", "0", "0", "1", "1", "1"});
    f.Make(ObjectKind::Line, "g1", {"1", "0", "0", "0", "2", "0"});
    f.Make(ObjectKind::Plane, "E1", {"2", "1", "2", "-6"});
    f.Make(ObjectKind::Circle, "k1", {"0", "0", "0", "0", "0", "1", "2"});
    f.Make(ObjectKind::Sphere, "K1", {"1", "1", "1", "2"});
    struct Row {
      const char* name;
      QStringList typed;
    } rows[] = {{"A", {"4", "5", "6"}},
                {"s1", {"1", "1", "1", "2", "2", "2"}},
                {"g1", {"0", "0", "1", "1", "1", "0"}},
                {"E1", {"1", "0", "0", "-3"}},
                {"k1", {"1", "1", "1", "1", "0", "0", "3"}},
                {"K1", {"0", "0", "0", "5"}}};
    for (const Row& r : rows) {
      TForm6* d = f.Edit(r.name);
      // The fields of the panel for the object's kind; each row types exactly as many texts as
      // that panel has.
      const QList<ExpressionEdit*> edits = d->fields(d->shownKind());
      for (int i = 0; i < edits.size(); ++i) Fixture::Type(edits[i], r.typed[i]);
      const int records = f.ws().actions().Count();
      QTest::mouseClick(d->applyButton(), Qt::LeftButton);
      QVERIFY2(f.recorder.messages.empty(), f.recorder.messages.empty() ? "" : f.recorder.messages[0].c_str());
      QVERIFY(d->applySucceeded());
      QVERIFY(d->isVisible());  // "Übernehmen" keeps the window
      QCOMPARE(d->windowTitle(), QString(">8o)"));
      QCOMPARE(f.ws().actions().Count(), records + 1);
      QVERIFY(f.ws().actions().Strings.back().rfind("ChangeObject", 0) == 0);
      // What the window shows when opened again is what it applied.
      d = f.Edit(r.name);
      QCOMPARE(Texts(d->fields(d->shownKind())), r.typed);
    }
    auto* a = static_cast<TPunkt*>(FindObject("A", f.ws().document()));
    // The point's coordinates follow the applied texts.
    QCOMPARE(a->Coords, (Vector3{4, 5, 6}));
  }

  // OK with red picked closes the window. A point is then drawn with alpha 1, while a sphere keeps
  // alpha 0.8.
  void colourRules() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    f.Make(ObjectKind::Sphere, "K1", {"1", "1", "1", "2"});
    // A point becomes opaque, a sphere keeps its alpha.
    for (const char* name : {"A", "K1"}) {
      TForm6* d = f.Edit(name);
      QTest::mouseClick(d->quickPick(2), Qt::LeftButton);
      QTest::mouseClick(d->okButton(), Qt::LeftButton);
      QVERIFY(!d->isVisible());
      TObject* o = FindObject(name, f.ws().document());
      const float alpha = std::string(name) == "A" ? 1.0f : 0.8f;
      QCOMPARE(Drawn(f.ws(), *o).material.frontDiffuse, (Vector4{1, 0, 0, alpha}));
    }
  }

  // Each row types one refused value into sphere K1 after picking blue, then presses OK. The
  // result is one message, an open window, no undo record and a radius text still "2". A negative
  // radius reverts the field to "2", the text it was opened with; 1.5 stays as typed.
  void refusals() {
    struct Row {
      QString field;
      QString typed;
      const char* message;
      QString after;  // the field's text afterwards
    } rows[] = {{"r", "-1", kNegativeRadiusMessage, "2"}, {"m1", "1.5", kBadInputMessage, "1.5"}};
    for (const Row& r : rows) {
      Fixture f;
      f.Make(ObjectKind::Sphere, "K1", {"1", "1", "1", "2"});
      TForm6* d = f.Edit("K1");
      Fixture::Type(d->field(r.field), r.typed);
      QTest::mouseClick(d->quickPick(4), Qt::LeftButton);
      const int records = f.ws().actions().Count();
      QTest::mouseClick(d->okButton(), Qt::LeftButton);
      QCOMPARE(f.recorder.messages, std::vector<std::string>{r.message});
      QVERIFY(d->isVisible());  // "OK" leaves it open
      // applySucceeded is false after a refused OK, whereas it was true after each Apply in
      // applyEveryKind.
      QVERIFY(!d->applySucceeded());
      QCOMPARE(d->field(r.field)->text(), r.after);
      QCOMPARE(f.ws().actions().Count(), records);
      // The blue picked before OK is drawn even though the definition was refused.
      auto* k = static_cast<TKugel*>(FindObject("K1", f.ws().document()));
      QCOMPARE(k->Radius, std::string("2"));
      // The colour chosen before is applied already.
      QCOMPARE(Drawn(f.ws(), *k).material.frontDiffuse, (Vector4{0, 0, 1, 0.8f}));
    }
  }

  // Deleting the object while its window is open makes Apply report kEditObjectGoneMessage and
  // hide the window. A name that no object bears leaves the window hidden.
  void objectGoneMeanwhile() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    TForm6* d = f.Edit("A");
    QVERIFY(d->isVisible());
    // Deletion works on the tree selection, so the object's node is selected first.
    f.ws().tree().Select(f.ws().tree().NodeOf(FindObject("A", f.ws().document())));
    QVERIFY(DeleteSelection(f.ws()));
    QTest::mouseClick(d->applyButton(), Qt::LeftButton);
    QCOMPARE(f.recorder.messages.back(), std::string(kEditObjectGoneMessage));
    QVERIFY(!d->isVisible());
    // A name that nothing bears opens nothing.
    d = f.Edit("nichts");
    QVERIFY(!d->isVisible());
  }

  // Down moves to the next field, and Up twice from PosX2P wraps past PosX1P to PosX3P. Escape
  // then closes the window without applying the typed 9.
  void keys() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"1", "2", "3"});
    TForm6* d = f.Edit("A");
    d->field("PosX1P")->setFocus();
    QTRY_VERIFY(d->field("PosX1P")->hasFocus());
    QTest::keyClick(d->field("PosX1P"), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("PosX2P"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("PosX3P"));
    Fixture::Type(d->field("PosX1P"), "9");
    QTest::keyClick(d->field("PosX1P"), Qt::Key_Escape);
    QVERIFY(!d->isVisible());
    auto* a = static_cast<TPunkt*>(FindObject("A", f.ws().document()));
    QCOMPARE(a->Coords, (Vector3{1, 2, 3}));
  }
};

QTEST_MAIN(EditDialogTest)
#include "test_edit_dialog.moc"
