// The "Lösungsweg" pane as a user meets it: the selection decides what is
// explained, the pane follows a moving parameter, copies its text, draws its
// helpers and adds them to the construction; the typesetter stacks
// fractions, sets vectors as columns and lines equations up; the school
// notation switch survives a restart.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeView>
#include <cmath>

#include "construct/creation.h"
#include "construct/deletion.h"
#include "history/execute.h"
#include "model/document.h"
#include "solution/explain.h"
#include "tests/support/quiet_window.h"
#include "ui/formula_view.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "ui/param_tool.h"
#include "ui/qt_frontend.h"
#include "ui/settings_window.h"
#include "ui/solution_helpers.h"
#include "ui/solution_pane.h"
#include "ui/tree_model.h"

using namespace geomira;
using namespace geomira::ui;
using solution::Question;

namespace {

// Keeps the messages and answers Yes, so no message box stops a test; the
// rest goes to the window's own front end (parameter windows open).
struct Quiet : ForwardingFrontend {
  using ForwardingFrontend::ForwardingFrontend;
  std::vector<std::string> messages;
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::Yes; }
};

const char* QuestionWord(Question q) {
  switch (q) {
    case Question::Intersect: return "Schnitt";
    case Question::Distance: return "Abstand";
    case Question::Angle: return "Winkel";
    case Question::Forms: return "Formen";
  }
  return "";
}

// A source of solutions that writes down what it was asked and answers from
// the objects' current values, so a moved parameter shows in the answer.
struct FakeExplainer {
  struct Call {
    Question q;
    std::string a, b;
  };
  std::vector<Call> calls;

  Explainer Function() {
    return [this](const Workspace&, Question q, const TObject* a, const TObject* b) {
      calls.push_back({q, a ? a->Name : "", b ? b->Name : ""});
      solution::Worked w;
      w.title = std::string(QuestionWord(q)) + " von " + (a ? a->Name : "?") + (b ? " und " + b->Name : "");
      double x1 = 0;
      if (a && a->Type() == ObjectKind::Point) x1 = static_cast<const TPunkt*>(a)->Coords.x;
      w.steps.push_back({"Man setzt die Gerade in die Ebene ein:",
                         {{"2x₁ + x₂ = 6", "2x_1+x_2&=6"}, {"x₁ = 3/2", "x_1&=\\frac{3}{2}"}}});
      w.results.push_back({"x", std::to_string(int(std::lround(x1))), std::to_string(int(std::lround(x1))), {x1}});
      solution::Helper foot;
      foot.kind = solution::Helper::Kind::Point;
      foot.label = "F";
      foot.a[0] = 1;
      foot.a[1] = 2;
      foot.a[2] = 3;
      solution::Helper perpendicular;
      perpendicular.kind = solution::Helper::Kind::Segment;
      perpendicular.a[0] = 1;
      perpendicular.b[0] = 4;
      solution::Helper arc;
      arc.kind = solution::Helper::Kind::Arc;
      arc.b[0] = 1;
      arc.c[1] = 1;
      arc.r = 1;
      w.helpers = {foot, perpendicular, arc};
      return w;
    };
  }
};

struct Fixture {
  Fixture() : w(nullptr, QuietOptions()), quiet(&w.frontend()) {
    w.workspace().SetFrontend(&quiet);
    w.solutionPane()->SetExplainer(explainer.Function());
    w.show();
  }
  Workspace& ws() { return w.workspace(); }
  SolutionPane& pane() { return *w.solutionPane(); }
  TObject* Make(ObjectKind kind, const std::string& name, std::vector<std::string> fields) {
    CreationInput in;
    in.kind = kind;
    in.name = name;
    in.fields = std::move(fields);
    CreateObject(ws(), in);
    w.objectPanel()->SyncTree();
    return FindObject(name, ws().document());
  }
    // Clicks the objects' nodes in this order, the first plainly, the others
  // with Ctrl, as a user selects in the tree.
  void Select(const std::vector<std::string>& names) {
    QTreeView* tree = w.treeView();
    bool first = true;
    for (const std::string& n : names) {
      const QModelIndex index =
          w.objectPanel()->treeModel()->IndexOf(ws().tree().NodeOf(FindObject(n, ws().document())));
      tree->scrollTo(index);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                        tree->visualRect(index).center());
      first = false;
    }
  }
  std::string Title() { return pane().view()->worked().title; }
  int Objects() {
    int n = 0;
    for (const KindTraits& k : AllKinds()) n += int(ws().document().ObjectsOf(k.kind).size());
    return n;
  }

  FakeExplainer explainer;
  MainWindow w;
  Quiet quiet;
};

// The glyphs of a laid-out box with this text.
std::vector<formula::Glyph> Glyphs(const formula::Box& box, const std::string& text) {
  std::vector<formula::Glyph> found;
  for (const formula::Glyph& g : box.glyphs)
    if (g.text == text) found.push_back(g);
  return found;
}

}  // namespace

class SolutionPaneTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- the typesetter ----

  void fractionsRootsAndScripts() {
    QtFontMetrics m;
    const double size = 16;
    const formula::Box one = formula::Layout("1", size, m);
    const formula::Box frac = formula::Layout("\\frac{1}{2}", size, m);
    // Stacked: taller than a digit, numerator over the bar over the denominator.
    QVERIFY(frac.Height() > 1.8 * one.Height());
    const auto num = Glyphs(frac, "1"), den = Glyphs(frac, "2");
    QCOMPARE(int(num.size()), 1);
    QCOMPARE(int(den.size()), 1);
    QVERIFY(num[0].y < 0 && den[0].y > num[0].y + one.Height() * 0.9);
    QCOMPARE(int(frac.strokes.size()), 1);  // the bar
    const double barY = frac.strokes[0].points[1];
    QVERIFY(num[0].y < barY && barY < den[0].y);
    // A nested fraction is taller again, and a root's bar spans its radicand.
    QVERIFY(formula::Layout("\\frac{\\frac{1}{2}}{3}", size, m).Height() > frac.Height());
    const formula::Box root = formula::Layout("\\sqrt{273}", size, m);
    const auto radicand = Glyphs(root, "273");
    QCOMPARE(int(radicand.size()), 1);
    const std::vector<double>& sign = root.strokes.at(0).points;
    const double barEnd = sign[sign.size() - 2];
    QVERIFY(barEnd >= radicand[0].x + m.Width("273", size, false, false));
    QVERIFY(sign.back() < radicand[0].y - m.Ascent(size) * 0.8);  // above the digits
    // Sub- and superscripts are smaller, below and above the baseline.
    const formula::Box sub = formula::Layout("x_1+x^{2}", size, m);
    const auto low = Glyphs(sub, "1"), high = Glyphs(sub, "2");
    QVERIFY(low.at(0).size < size && low.at(0).y > 0);
    QVERIFY(high.at(0).size < size && high.at(0).y < 0);
    QVERIFY(Glyphs(sub, "x").at(0).italic);
    // Degrees are the sign, not a raised circle.
    QCOMPARE(int(Glyphs(formula::Layout("45^{\\circ}", size, m), "°").size()), 1);
  }

  // "S(…)" names itself; a number is named once, before "=".
  void resultsAreNamedOnce() {
    QtFontMetrics m;
    solution::Worked w;
    w.results.push_back({"S", "S(1 | 2 | 3)", "\\text{S}\\begin{pmatrix}1\\\\2\\\\3\\end{pmatrix}", {1, 2, 3}});
    w.results.push_back({"d", "√2", "\\sqrt{2}", {1.414}});
    const formula::Box page = formula::LayoutWorked(w, 16, 400, m);
    QCOMPARE(int(Glyphs(page, "S").size()), 1);
    QCOMPARE(int(Glyphs(page, "d").size()), 1);
  }

  void vectorsAreColumnsInRoundBrackets() {
    QtFontMetrics m;
    const double size = 16;
    const formula::Box v = formula::Layout("\\begin{pmatrix}1\\\\-2\\\\\\frac{1}{3}\\end{pmatrix}", size, m);
    const auto top = Glyphs(v, "1"), middle = Glyphs(v, "2"), bottom = Glyphs(v, "3");
    QCOMPARE(int(top.size()), 2);  // the first row and the numerator
    QCOMPARE(int(middle.size()), 1);
    QCOMPARE(int(bottom.size()), 1);
    // Three rows, one under the other, centred in one column.
    QVERIFY(top[0].y < middle[0].y && middle[0].y < bottom[0].y);
    const double centreTop = top[0].x + m.Width("1", size, false, false) / 2;
    const double centreBottom = bottom[0].x + m.Width("3", size, false, false) / 2;
    QVERIFY(std::abs(centreTop - centreBottom) < 1);
    QVERIFY(v.Height() > 3 * formula::Layout("1", size, m).Height());
    // The brackets are drawn as tall as the column: a bar and two strokes.
    int tall = 0;
    for (const formula::Stroke& s : v.strokes) {
      double lo = 1e9, hi = -1e9;
      for (std::size_t i = 1; i < s.points.size(); i += 2) {
        lo = std::min(lo, s.points[i]);
        hi = std::max(hi, s.points[i]);
      }
      tall += hi - lo > 0.9 * v.Height();
    }
    QCOMPARE(tall, 2);
  }

  void equationsLineUpAtTheMark() {
    QtFontMetrics m;
    const formula::Aligned a =
        formula::LayoutAligned({"2x_1+x_2+2x_3&=6", "x_1&=\\frac{3}{2}", "&=1,5"}, 16, 6, m);
    const auto equals = Glyphs(a.box, "=");
    QCOMPARE(int(equals.size()), 3);
    QCOMPARE(equals[1].x, equals[0].x);
    QCOMPARE(equals[2].x, equals[0].x);
    QCOMPARE(int(a.baselines.size()), 3);
    QVERIFY(a.baselines[0] < a.baselines[1] && a.baselines[1] < a.baselines[2]);
    // The fraction's line is taller: the next line keeps its distance.
    QVERIFY(a.baselines[2] - a.baselines[1] > a.baselines[1] - a.baselines[0] - 1 ||
            a.baselines[1] - a.baselines[0] > 16);
    // Without marks every line starts at the left.
    const formula::Aligned plain = formula::LayoutAligned({"a=1", "bbb=2"}, 16, 6, m);
    QCOMPARE(Glyphs(plain.box, "a").at(0).x, Glyphs(plain.box, "b").at(0).x);
  }

  void badFormulasAreSetAsFarAsTheyGo() {
    QtFontMetrics m;
    const std::string deep(5000, '{');
    const char* rows[] = {"\\frac{", "}}}1", "\\sqrt", "\\begin{pmatrix}1\\\\", "\\left(", "&&&",
                          "\\", "^^__", "\\end{pmatrix}", "\\right)", "x_{", "\\sqrt[3", "\\text{a"};
    std::vector<std::string> inputs(std::begin(rows), std::end(rows));
    inputs.push_back(deep + "1");
    inputs.push_back(std::string(30000, 'x'));
    for (const std::string& in : inputs) {
      const formula::Box b = formula::Layout(in, 16, m);
      QVERIFY2(std::isfinite(b.width) && std::isfinite(b.Height()), in.substr(0, 40).c_str());
    }
    // An unknown command is shown rather than dropped.
    QCOMPARE(int(Glyphs(formula::Layout("\\foo", 16, m), "foo").size()), 1);
  }

  // ---- the pane in the window ----

  void selectionDecidesWhatIsExplained() {
    Fixture f;
    f.Make(ObjectKind::Line, "g", {"0", "0", "0", "1", "1", "1"});
    f.Make(ObjectKind::Plane, "E", {"2", "1", "2", "6"});
    f.Make(ObjectKind::Point, "P", {"1", "2", "3"});
    f.Select({"g", "E"});
    QVERIFY(!f.pane().isVisible());
    // The context menu offers it for one or two objects.
    QMenu* menu = f.w.objectPanel()->ShowContextMenu(f.w.treeView()->visualRect(
        f.w.objectPanel()->treeModel()->IndexOf(f.ws().tree().NodeOf(FindObject("E", f.ws().document())))).center());
    QVERIFY(menu);
    QAction* entry = menu->findChild<QAction*>("ActSolution");
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString::fromUtf8("Lösungsweg"));
    entry->trigger();
    menu->hide();
    QVERIFY(f.pane().isVisible());
    QCOMPARE(f.Title(), std::string("Schnitt von g und E"));
    QVERIFY(f.pane().questionBox()->isVisible());

    struct Row {
      std::vector<std::string> select;
      int question;  // the box's choice before, -1: none
      std::string title;
    } rows[] = {
        {{"g", "E"}, 1, "Abstand von g und E"},
        {{"P", "E"}, -1, "Abstand von P und E"},  // the choice stays for the next pair
        {{"P"}, -1, "Formen von P"},
        {{"g", "E", "P"}, -1, "Abstand von g und E"},  // three: the pair clicked before stays
        {{"E", "g"}, 2, "Winkel von E und g"},
    };
    for (const Row& row : rows) {
      f.Select(row.select);
      if (row.question >= 0) {
        f.pane().questionBox()->setCurrentIndex(row.question);
        emit f.pane().questionBox()->activated(row.question);
      }
      QVERIFY2(f.Title() == row.title, f.Title().c_str());
    }
    QVERIFY(!f.pane().questionBox()->isVisible() || f.pane().objectNames().size() == 2);

    // A deleted object: a sentence instead of a solution.
    f.Select({"P"});
    DeleteObject(f.ws(), f.ws().tree().NodeOf(FindObject("P", f.ws().document())), true, true);
    f.pane().Refresh();
    QCOMPARE(f.pane().view()->worked().error, std::string("Das Objekt \"P\" gibt es nicht mehr."));
    QVERIFY(f.pane().helpers()->helpers().empty());
  }

  void followsAMovingParameter() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"a", "0", "0"});
    f.Select({"P"});
    f.pane().OpenForSelection();
    QCOMPARE(f.pane().view()->worked().results.at(0).exact, std::string("1"));
    TParamTool* t = f.w.parameterWindows()->Find("a");
    QVERIFY(t);
    t->TrackBar()->setFocus();
    for (int position = 2; position <= 4; ++position) {
      const std::size_t calls = f.explainer.calls.size();
      QTest::keyClick(t->TrackBar(), Qt::Key_Right);
      // Once per step, before anything else is drawn.
      QTRY_COMPARE(f.pane().view()->worked().results.at(0).exact, std::to_string(position));
      QCoreApplication::processEvents();
      QCOMPARE(f.explainer.calls.size(), calls + 1);
    }
    // Hidden, it computes nothing.
    f.pane().hide();
    const std::size_t calls = f.explainer.calls.size();
    QTest::keyClick(t->TrackBar(), Qt::Key_Right);
    QCoreApplication::processEvents();
    QCOMPARE(f.explainer.calls.size(), calls);
  }

  void copiesTextAndLatex() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"3", "0", "0"});
    f.Select({"P"});
    f.pane().OpenForSelection();
    f.pane().button(QString::fromUtf8("Als Text kopieren"))->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("Formen von P\nMan setzt die Gerade in die Ebene ein: 2x₁ + x₂ = 6; x₁ = 3/2\n"
                               "Ergebnis: x = 3\n"));
    f.pane().button(QString::fromUtf8("Als LaTeX kopieren"))->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromUtf8("\\textbf{Formen von P}\n\n\\text{Man setzt die Gerade in die Ebene ein:}\n"
                               "\\begin{align*}\n2x_1+x_2&=6 \\\\\nx_1&=\\frac{3}{2}\n\\end{align*}\n"
                               "\\text{Ergebnis:}\\quad x=3\n"));
  }

  // The pane copies what the console prints for the same question.
  void copiesWhatTheConsolePrints() {
    Fixture f;
    f.pane().SetExplainer(solution::Explain);
    const std::vector<std::string> setup = {"line g 1 2 3 1 1 1", "plane E 2 1 2 -6"};
    f.Make(ObjectKind::Line, "g", {"1", "2", "3", "1", "1", "1"});
    f.Make(ObjectKind::Plane, "E", {"2", "1", "2", "-6"});
    f.Select({"g", "E"});
    f.pane().OpenForSelection(Question::Intersect);
    auto console = [&setup](const char* format) {
      QProcess cli;
      QStringList args = {"run"};
      for (const std::string& c : setup) args << "-c" << QString::fromStdString(c);
      args << "-c" << QString("explain intersect g E ") + format;
      cli.start(GEOMIRA_CLI_PATH, args);
      cli.waitForFinished(60000);
      return QString::fromUtf8(cli.readAllStandardOutput());
    };
    f.pane().button(QString::fromUtf8("Als Text kopieren"))->click();
    const QString text = QApplication::clipboard()->text();
    QVERIFY(text.endsWith(QString::fromUtf8("Ergebnis: S(1/5 | 6/5 | 11/5)\n")));
    QCOMPARE(text, console(""));
    f.pane().button(QString::fromUtf8("Als LaTeX kopieren"))->click();
    QCOMPARE(QApplication::clipboard()->text(), console("--latex"));
  }

  void helpersAreDrawnAndAddedOnRequest() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"3", "0", "0"});
    f.Select({"P"});
    const SceneNode& group = f.pane().helpers()->group();
    QCOMPARE(group.ChildCount(), 0);
    f.pane().OpenForSelection();
    // Point with its label, segment, arc; none of them a document object.
    QCOMPARE(group.ChildCount(), 4);
    QCOMPARE(f.Objects(), 1);
    f.pane().hide();
    QCOMPARE(group.ChildCount(), 0);
    f.pane().show();
    QCOMPARE(group.ChildCount(), 4);

    const int records = f.ws().actions().Count();
    f.pane().button(QString::fromUtf8("Zur Konstruktion hinzufügen"))->click();
    // The point under its label, the segment under a proposed name; the arc
    // has no kind of object.
    QCOMPARE(f.Objects(), 3);
    const TObject* foot = FindObject("F", f.ws().document());
    QVERIFY(foot && foot->Type() == ObjectKind::Point);
    QCOMPARE(static_cast<const TPunkt*>(foot)->Coords.z, 3.0f);
    QCOMPARE(f.ws().actions().Count(), records + 2);
    UndoAction(f.ws());
    UndoAction(f.ws());
    QCOMPARE(f.Objects(), 1);

    // The texts the creation gets, in the dialogs' panels.
    solution::Helper line;
    line.kind = solution::Helper::Kind::Line;
    line.a[0] = 0.1;
    line.b[2] = -2;
    solution::Helper circle;
    circle.kind = solution::Helper::Kind::Circle;
    circle.b[2] = 1;
    circle.r = 1.5;
    solution::Helper broken;
    broken.a[0] = std::nan("");
    const auto made = HelperCreations({line, circle, broken});
    QCOMPARE(int(made.size()), 2);
    QCOMPARE(made[0].fields, (std::vector<std::string>{"0,1", "0", "0", "0", "0", "-2"}));
    QCOMPARE(made[1].fields, (std::vector<std::string>{"0", "0", "0", "0", "0", "1", "1,5"}));
  }

  void worksheetAsPdf() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"3", "0", "0"});
    f.Select({"P"});
    f.pane().OpenForSelection();
    QTemporaryDir dir;
    const QString file = dir.filePath("blatt.pdf");
    QString error;
    QVERIFY2(f.pane().WritePdf(file, &error), qPrintable(error));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
    // A place that cannot be written: a message, no file, nothing else.
    QVERIFY(!f.pane().WritePdf(dir.filePath("fehlt/blatt.pdf"), &error));
    QVERIFY(!error.isEmpty());
  }

  void measurementOffersTheWay() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"3", "0", "0"});
    f.Make(ObjectKind::Plane, "E", {"0", "0", "1", "0"});
    f.Select({"P", "E"});
    // The window's own front end shows the measurement with the offer.
    f.ws().SetFrontend(&f.w.frontend());
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
          for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("Lösungsweg")) b->click();
    });
    f.w.action("ActDistance")->trigger();
    f.ws().SetFrontend(&f.quiet);
    QVERIFY(f.pane().isVisible());
    QCOMPARE(f.Title(), std::string("Abstand von P und E"));
  }

  // ---- the school notation switch ----

  void schoolNotationIsASetting() {
    Fixture f;
    QVERIFY(!f.w.settings().SchoolNotation);
    TForm7* d = f.w.settingsWindow();
    d->Open();
    QVERIFY(!d->SchoolNotation()->isChecked());
    d->SchoolNotation()->click();
    QVERIFY(!f.w.settings().SchoolNotation);  // only "OK" takes it
    QVERIFY(d->PressOk());
    QVERIFY(f.w.settings().SchoolNotation);
    d->Open();
    QVERIFY(d->SchoolNotation()->isChecked());
  }

  void schoolNotationInPropertiesAndMeasurements() {
    Fixture f;
    f.Make(ObjectKind::Point, "P", {"0", "0", "0"});
    f.Make(ObjectKind::Plane, "F", {"3", "5", "-9", "-39"});
    QPlainTextEdit* memo = f.w.objectPanel()->memo();
    auto measure = [&f] {
      f.Select({"P", "F"});
      f.w.action("ActDistance")->trigger();
      return f.quiet.messages.empty() ? std::string() : f.quiet.messages.back();
    };
    auto school = [&f](bool on) {
      TForm7* d = f.w.settingsWindow();
      d->Open();
      if (d->SchoolNotation()->isChecked() != on) d->SchoolNotation()->click();
      QVERIFY(d->PressOk());
    };
    const std::string ownDistance = measure();
    f.Select({"F"});
    const QString ownLines = memo->toPlainText();
    QVERIFY(ownLines.contains("3 | 5 | -9"));
    school(true);
    // The plane shown is described again at once: its coordinate equation first.
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.value(0), QString::fromUtf8("Koordinatengleichung:"));
    QCOMPARE(lines.value(1), QString::fromUtf8("3x₁ + 5x₂ − 9x₃ = 39"));
    QCOMPARE(measure(), std::string("Der Abstand ist 39/115·√115 (≈ 3,637)"));
    school(false);
    QCOMPARE(measure(), ownDistance);
    f.Select({"F"});
    QCOMPARE(memo->toPlainText(), ownLines);
  }
};

QTEST_MAIN(SolutionPaneTest)
#include "test_solution_pane.moc"
