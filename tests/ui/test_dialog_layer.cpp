/*
 * Tests the dialog building blocks apart from the main window: the colour box, DialogBase's key
 * handling and activation, ExpressionEdit's edit history, and the table that turns a core status
 * into a window reaction and message. FieldsDialog is a minimal DialogBase with two three-field
 * columns. Its Run wraps a fake core call in CallCore and hands the status to Conclude, as a
 * creation window would.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/document.h"
#include "ui/dialogs/colour_box.h"
#include "ui/dialogs/dialog_base.h"
#include "ui/dialogs/status_table.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Records message texts; every question is answered Yes.
struct Recorder : Frontend {
  std::vector<std::string> messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

// A window with two containers of fields, as a dialog of the program would be.
class FieldsDialog : public DialogBase {
 public:
  explicit FieldsDialog(Workspace& ws) : DialogBase(ws, "Test") {
    auto* layout = new QVBoxLayout(this);
    first = new VectorFields("P =", {"Edit1", "Edit2", "Edit3"}, 60, this);
    second = new VectorFields("Q =", {"Edit4", "Edit5", "Edit6"}, 60, this);
    layout->addWidget(first);
    layout->addWidget(second);
  }
  // The core speaking (or not) and the window's reaction.
  DialogReaction Run(CreationStatus status, bool speak) {
    // CallCore sets reported when the core spoke through the frontend, and Conclude then leaves
    // out the table's message. With speak false, the table's message is shown instead.
    bool reported = false;
    CallCore(
        [&] {
          if (speak) workspace().Message(MessageKind::Information, "Geomira", "vom Kern");
          return 0;
        },
        reported);
    return Conclude(StatusFamily::Creation, static_cast<int>(status), reported);
  }
  int activations = 0;
  VectorFields* first;
  VectorFields* second;

 protected:
  // Counted so that keyboardHook can tell Activate ran on each Open, even when the window was
  // already visible.
  void Activate() override { ++activations; }
};

}  // namespace

class DialogLayerTest : public QObject {
  Q_OBJECT

 private slots:
  void colourBoxEntries() {
    ColorBox box;
    QCOMPARE(box.objectName(), QString("ColorBox1"));
    // One custom entry plus the twenty named colours of ColorNames, in table order.
    QCOMPARE(box.count(), 21);
    QCOMPARE(box.itemText(0), QString("benutzerdefiniert..."));
    for (int i = 0; i < 20; ++i) QCOMPARE(box.itemText(i + 1), QString::fromUtf8(ColorNames[std::size_t(i)].name));
    QCOMPARE(box.itemText(3), QString::fromUtf8("Grün"));

    // A named colour selects its entry; any other is kept in entry 0.
    box.setColour(QColor(255, 255, 0));
    QCOMPARE(box.currentText(), QString("Gelb"));
    // A colour missing from the table selects entry 0, which then holds that colour.
    box.setColour(QColor(16, 32, 48));
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.colour(), QColor(16, 32, 48));

    // Entry 0 asks for a free colour; a cancelled dialog keeps the colour.
    QColor answer(1, 2, 3);
    // Replaces the colour dialog. An invalid QColor stands for a cancelled dialog, which changes
    // nothing and emits no colourPicked.
    box.chooseCustomColour = [&](const QColor&) { return answer; };
    QSignalSpy picked(&box, &ColorBox::colourPicked);
    emit box.activated(0);
    QCOMPARE(box.colour(), QColor(1, 2, 3));
    QCOMPARE(picked.count(), 1);
    answer = QColor();
    emit box.activated(0);
    QCOMPARE(box.colour(), QColor(1, 2, 3));
    QCOMPARE(picked.count(), 1);
    // Entry 13 gives blue, (0, 0, 255).
    box.setCurrentIndex(13);
    emit box.activated(13);
    QCOMPARE(box.colour(), QColor(0, 0, 255));
  }

  // Up and Down move focus within one column of fields and wrap at its ends. Escape hides the
  // window, and afterwards keys reach other widgets unchanged.
  void keyboardHook() {
    Workspace ws(nullptr, nullptr);
    FieldsDialog d(ws);
    d.Open();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Open both shows the window and calls Activate, once per call.
    QCOMPARE(d.activations, 1);
    d.Open();  // already shown: activated again
    QCOMPARE(d.activations, 2);
    auto* e1 = d.first->fields()[0];
    auto* e3 = d.first->fields()[2];
    e1->setFocus();
    QTRY_VERIFY(e1->hasFocus());
    // Up from the first goes round to the last of the same column, never into
    // the other column.
    struct Step {
      Qt::Key key;
      const char* focused;
    } steps[] = {{Qt::Key_Up, "Edit3"}, {Qt::Key_Up, "Edit2"}, {Qt::Key_Down, "Edit3"}, {Qt::Key_Down, "Edit1"},
                 {Qt::Key_Down, "Edit2"}};
    for (const Step& s : steps) {
      QTest::keyClick(QApplication::focusWidget(), s.key);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(s.focused));
    }
    (void)e3;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    // Hidden, the hook is gone: keys reach the fields as usual.
    QLineEdit other;
    other.show();
    QTest::keyClicks(&other, "abc");
    QCOMPARE(other.text(), QString("abc"));
  }

  void fieldsRememberTheirLastEdit() {
    // An ExpressionEdit reverts to the text it held when it last settled, and both SetText and
    // Settle settle it. So Backspace plus "-1" after SetText("2") reverts to "2", and "7" typed
    // after settling at "25" reverts to "25".
    ExpressionEdit edit("r");
    edit.SetText("2");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, "-1");
    QCOMPARE(edit.text(), QString("-1"));
    edit.RevertLastEdit();
    QCOMPARE(edit.text(), QString("2"));
    // Without an edit since the last settling, nothing changes.
    edit.RevertLastEdit();
    QCOMPARE(edit.text(), QString("2"));
    QTest::keyClicks(&edit, "5");
    edit.Settle();
    QTest::keyClicks(&edit, "7");
    edit.RevertLastEdit();
    QCOMPARE(edit.text(), QString("25"));
  }

  // Checks the creation status table, including that an unknown status (99) maps to Stay, then
  // checks how Conclude uses the table.
  void statusTableAndMessages() {
    struct Row {
      CreationStatus status;
      DialogReaction reaction;
      const char* message;
    } rows[] = {{CreationStatus::Created, DialogReaction::Hide, nullptr},
                {CreationStatus::NameTaken, DialogReaction::ProposeName, kNameTakenMessage},
                {CreationStatus::NameRefused, DialogReaction::Stay, nullptr},
                {CreationStatus::BadInput, DialogReaction::Stay, kBadInputMessage},
                {CreationStatus::NegativeRadius, DialogReaction::RevertRadius, kNegativeRadiusMessage},
                {CreationStatus::Degenerate, DialogReaction::Stay, nullptr}};
    for (const Row& r : rows) {
      const StatusOutcome o = OutcomeOf(r.status);
      QCOMPARE(o.reaction, r.reaction);
      QCOMPARE(QString::fromUtf8(o.message ? o.message : ""), QString::fromUtf8(r.message ? r.message : ""));
    }
    QCOMPARE(OutcomeOf(StatusFamily::Creation, 99).reaction, DialogReaction::Stay);

    // The window shows the table's message only when the core said nothing,
    // and puts the frontend back afterwards.
    Recorder recorder;
    Workspace ws(&recorder, nullptr);
    FieldsDialog d(ws);
    // The core spoke, so only its message is recorded even though BadInput has a table message.
    QCOMPARE(d.Run(CreationStatus::BadInput, true), DialogReaction::Stay);
    QCOMPARE(recorder.messages, std::vector<std::string>{"vom Kern"});
    QCOMPARE(d.Run(CreationStatus::BadInput, false), DialogReaction::Stay);
    QCOMPARE(recorder.messages.back(), std::string(kBadInputMessage));
    // Created has no table message, so the count stays at two.
    QCOMPARE(d.Run(CreationStatus::Created, false), DialogReaction::Hide);
    QCOMPARE(recorder.messages.size(), std::size_t(2));
    // After CallCore, both the workspace and its variables report to the recorder again.
    QCOMPARE(ws.frontend(), static_cast<Frontend*>(&recorder));
    QCOMPARE(ws.vars().Port(), static_cast<Frontend*>(&recorder));
  }
};

QTEST_MAIN(DialogLayerTest)
#include "test_dialog_layer.moc"
