// No text of any window is cut off: every label, check box, radio and push
// button is at least as large as its text needs at the font the program runs
// with. CTest runs this at the default scale and again with
// QT_SCALE_FACTOR=1.5.
#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "construct/creation.h"
#include "tests/support/quiet_window.h"
#include "ui/dialogs/creation_dialog.h"
#include "ui/dialogs/edit_dialog.h"
#include "ui/info_screen.h"
#include "ui/locus_tool.h"
#include "ui/param_tool.h"
#include "ui/qt_frontend.h"
#include "ui/replay_window.h"
#include "ui/settings_window.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

struct Silent : Frontend {
  explicit Silent(Frontend& inner) : inner(inner) {}
  void ShowMessage(MessageKind, const std::string&, const std::string&) override {}
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::No; }
  void ParameterCreated(const std::string& name, float value) override { inner.ParameterCreated(name, value); }
  void SceneChanged() override { inner.SceneChanged(); }
  Frontend& inner;
};

// The room a button's text needs inside the button: the text and the
// style's margin on each side (the style's minimum width is not a cut).
QSize ButtonTextNeed(const QAbstractButton* b) {
  const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
  const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
  return {text.width() + 2 * margin, text.height() + 2};
}

// Every widget below `top` whose text does not fit, as "Fenster: Text (Breite < Bedarf)".
QStringList CutTexts(QWidget* top, const QString& where) {
  // As the user sees it: after the layouts have had their turn.
  QTest::qWait(20);
  QStringList cuts;
  auto report = [&](const QString& text, QSize has, QSize needs) {
    if (has.width() < needs.width() || has.height() < needs.height())
      cuts << QString("%1: \"%2\" hat %3x%4, braucht %5x%6")
                  .arg(where, text)
                  .arg(has.width())
                  .arg(has.height())
                  .arg(needs.width())
                  .arg(needs.height());
  };
  for (QLabel* label : top->findChildren<QLabel*>()) {
    if (label->text().isEmpty() || label->wordWrap() || !label->isVisibleTo(top)) continue;
    report(label->text(), label->size(), label->sizeHint());
  }
  for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty() || !button->isVisibleTo(top)) continue;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
      report(button->text(), button->size(), button->sizeHint());
    else if (qobject_cast<QPushButton*>(button) ||
             (qobject_cast<QToolButton*>(button) && button->icon().isNull()))
      report(button->text(), button->size(), ButtonTextNeed(button));
  }
  return cuts;
}

struct Fixture {
  Fixture() : w(nullptr, QuietOptions()), silent(w.frontend()) {
    w.workspace().SetFrontend(&silent);
    w.show();
  }
  void Make(ObjectKind kind, const std::string& name, std::vector<std::string> fields) {
    CreationInput in;
    in.kind = kind;
    in.name = name;
    in.fields = std::move(fields);
    in.colour = {0, 128, 0};
    CreateObject(w.workspace(), in);
  }
  MainWindow w;
  Silent silent;
};

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void noTextIsCutOff() {
    Fixture f;
    f.Make(ObjectKind::Point, "A", {"a", "2", "3"});
    f.Make(ObjectKind::Segment, "s1", {"0", "0", "0", "1", "1", "1"});
    f.Make(ObjectKind::Line, "g1", {"1", "0", "0", "0", "2", "0"});
    f.Make(ObjectKind::Plane, "E1", {"2", "1", "2", "-6"});
    f.Make(ObjectKind::Circle, "k1", {"0", "0", "0", "0", "0", "1", "2"});
    f.Make(ObjectKind::Sphere, "K1", {"1", "1", "1", "2"});

    QStringList cuts = CutTexts(&f.w, "Hauptfenster");
    for (ObjectKind kind : {ObjectKind::Point, ObjectKind::Segment, ObjectKind::Line, ObjectKind::Plane,
                            ObjectKind::Circle, ObjectKind::Sphere}) {
      CreationDialog* d = f.w.creationDialog(kind);
      d->show();
      // Every panel of the window in turn (the line and plane modes).
      const QList<QRadioButton*> modes = d->findChildren<QRadioButton*>();
      if (modes.isEmpty()) cuts << CutTexts(d, d->windowTitle());
      for (QRadioButton* mode : modes) {
        mode->click();
        cuts << CutTexts(d, d->windowTitle() + " / " + mode->text());
      }
      d->hide();
    }
    for (const char* name : {"A", "s1", "g1", "E1", "k1", "K1"}) {
      f.w.OpenEditDialog(name);
      cuts << CutTexts(f.w.editDialog(), QString("Bearbeiten ") + name);
      f.w.editDialog()->hide();
    }
    QWidget* tools[] = {f.w.settingsWindow(), f.w.replayWindow(), f.w.locusTool(), f.w.infoScreen(),
                        f.w.parameterWindows()->Find("a")};
    for (QWidget* tool : tools) {
      QVERIFY(tool);
      tool->show();
      cuts << CutTexts(tool, tool->windowTitle());
      tool->hide();
    }
    QVERIFY2(cuts.isEmpty(), qPrintable("\n" + cuts.join('\n')));
  }
};

QTEST_MAIN(TextFitTest)
#include "test_text_fit.moc"
