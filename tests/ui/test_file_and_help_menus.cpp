// The classroom entries of "Datei" and "Hilfe": printing the view (a PDF
// printer gets the view as vectors on the first page and the object list
// after it; a printer that cannot start says so), the examples and the
// handbook.
#include <QtTest>
#include <QDialog>
#include <QTextBrowser>

#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include "construct/creation.h"
#include "model/document.h"
#include "model/workspace.h"
#include "tests/support/quiet_window.h"
#include "ui/print_view.h"
#include "ui/view_3d.h"

using namespace geomira;
using namespace geomira::ui;

namespace {

// Test frontend that keeps each message text in arrival order instead of showing it and answers No
// to every question; the tests read messages to see that an action stayed quiet or said exactly
// one thing.
struct Silent : Frontend {
  void ShowMessage(MessageKind, const std::string&, const std::string& text) override { messages.push_back(text); }
  Answer Ask(const std::string&, const std::string&, bool) override { return Answer::No; }
  std::vector<std::string> messages;
};

// Creates one object from fields given as the texts a user would type, and records a failure in
// the running test unless the status is Created.
void Make(Workspace& ws, ObjectKind kind, const std::string& name, std::vector<std::string> fields) {
  CreationInput in;
  in.kind = kind;
  in.name = name;
  in.fields = std::move(fields);
  // Strong red with no green or blue, so the page check further down can tell the drawn sphere
  // from background and grid by colour alone.
  in.colour = {200, 0, 0};
  QCOMPARE(int(CreateObject(ws, in).status), int(CreationStatus::Created));
}

// Runs the external pdftotext with -layout, writing to standard output through "-"; a missing
// tool, a run longer than 60 s or a non-zero exit gives an empty string, so the text checks then
// fail.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class FileAndHelpMenusTest : public QObject {
  Q_OBJECT

 private slots:
  void objectListDescribesEveryObjectWithoutMakingParameters() {
    Silent fe;
    MainWindow w(nullptr, QuietOptions());
    Workspace& ws = w.workspace();
    ws.SetFrontend(&fe);
    Make(ws, ObjectKind::Point, "A", {"1", "2", "3"});
    Make(ws, ObjectKind::Plane, "E1", {"2", "0", "0", "-4"});
    // Counted before listing so the final comparison shows that describing the objects added no
    // parameter to the workspace.
    const std::size_t parameters = ws.vars().size();
    const std::vector<PrintedObject> list = ObjectList(ws);
    QCOMPARE(int(list.size()), 2);
    QStringList titles;
    for (const PrintedObject& o : list) titles << o.title;
    QVERIFY(titles.contains("A (Punkt)"));
    QVERIFY(titles.contains("E1 (Ebene)"));
    for (const PrintedObject& o : list) QVERIFY2(!o.lines.isEmpty(), qPrintable(o.title));
    QCOMPARE(ws.vars().size(), parameters);
    QVERIFY(fe.messages.empty());
  }

  void pdfPrinterGetsTheViewAndTheList() {
    QTemporaryDir dir;
    Silent fe;
    MainWindow w(nullptr, QuietOptions());
    w.resize(900, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Workspace& ws = w.workspace();
    ws.SetFrontend(&fe);
    // Sphere of radius 1 around (0|0|2), red like every object Make creates; it is what the
    // rendered page is searched for.
    Make(ws, ObjectKind::Sphere, "K1", {"0", "0", "2", "1"});
    // Enough objects for the list to run onto a third page.
    for (int i = 0; i < 40; ++i) Make(ws, ObjectKind::Point, "P" + std::to_string(i), {std::to_string(i), "1", "0"});

    // The first pass writes ohne.pdf with an empty list, the second writes mit.pdf with the full
    // list; ohne.pdf is reused for the pixel check.
    for (const bool withList : {false, true}) {
      const QString file = dir.filePath(withList ? "mit.pdf" : "ohne.pdf");
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      QString error;
      QVERIFY(PrintPages(printer, ws, w.view()->size(), w.view()->background(),
                         withList ? ObjectList(ws) : std::vector<PrintedObject>{}, &error));
      QVERIFY(error.isEmpty());
      QProcess info;
      info.start("pdfinfo", {file});
      // QSKIP ends the whole slot, so without pdfinfo neither the page counts nor the pixel check
      // run.
      if (!info.waitForFinished(60000) || info.exitCode() != 0) QSKIP("pdfinfo not available");
      const QString pages = QString::fromUtf8(info.readAllStandardOutput());
      if (withList) {
        // "Pages:\s+1\n" matches only a page count of exactly one: for 12 pages the 1 is followed
        // by 2, not by a newline.
        QVERIFY2(!pages.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(pages));
        const QString text = PdfText(file);
        QVERIFY(text.contains("Objekte"));
        QVERIFY(text.contains("K1 (Kugel)"));
        // P39 is the last of the forty points, so finding it shows the list went on past the page
        // breaks.
        QVERIFY(text.contains("P39 (Punkt)"));
      } else {
        QVERIFY2(pages.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(pages));
      }
    }

    // The view is drawn, not an empty page: the red sphere is on it.
    QProcess ppm;
    // Renders only page 1 at 30 dpi as PNG; -singlefile drops the page number from the output
    // name, giving seite.png.
    ppm.start("pdftoppm", {"-r", "30", "-png", "-f", "1", "-singlefile", dir.filePath("ohne.pdf"), dir.filePath("seite")});
    QVERIFY(ppm.waitForFinished(60000) && ppm.exitCode() == 0);
    const QImage page(dir.filePath("seite.png"));
    QVERIFY(!page.isNull());
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        if (c.red() > 120 && c.green() < 60 && c.blue() < 60) ++red;
      }
    QVERIFY2(red > 20, "the sphere on the printed page");
  }

  void examplesOpenFromTheFileMenu() {
    Silent fe;
    MainWindowOptions options = QuietOptions();
    // Build directory of the app, from which the menu is expected to offer exactly seven examples.
    options.programDirectory = GEOMIRA_BINARY_DIR "/app";
    MainWindow w(nullptr, options);
    w.workspace().SetFrontend(&fe);
    QMenu* examples = w.findChild<QMenu*>("MenuBeispiele");
    QVERIFY(examples);
    // Emitting aboutToShow makes the menu fill itself without opening a popup.
    emit examples->aboutToShow();
    QStringList titles;
    for (QAction* a : examples->actions()) titles << a->text();
    QCOMPARE(titles.size(), 7);
    QCOMPARE(titles.first(), QString("1 Punkte im Raum"));
    QCOMPARE(titles.last(), QString("7 Ortslinie"));
    // The third example must load without any message, bring in E1 and leave the window title
    // plain.
    examples->actions()[2]->trigger();
    QVERIFY2(fe.messages.empty(), fe.messages.empty() ? "" : fe.messages[0].c_str());
    QVERIFY(FindObject("E1", w.workspace().document()));
    QCOMPARE(w.windowTitle(), QString("Geomira"));
    // The locus of the script example is drawn too.
    examples->actions()[6]->trigger();
    QVERIFY(FindObject("O1", w.workspace().document()));
    // Opening the seventh example replaced the document, so E1 from the third one is gone.
    QVERIFY(!FindObject("E1", w.workspace().document()));
  }

  void handbookThatIsNotThereGetsAMessage() {
    // The test build makes no handbook (only the package build does).
    Silent fe;
    MainWindowOptions options = QuietOptions();
    options.programDirectory = GEOMIRA_BINARY_DIR "/app";
    MainWindow w(nullptr, options);
    w.workspace().SetFrontend(&fe);
    QAction* handbook = w.findChild<QAction*>("ActHandbook");
    QVERIFY(handbook);
    // The handbook entry must come first in the help menu.
    QCOMPARE(w.findChild<QMenu*>("MenuHilfe")->actions().first(), handbook);
    handbook->trigger();
    // Exactly one message, whose text begins with the not-found sentence; more text may follow it.
    QCOMPARE(int(fe.messages.size()), 1);
    QVERIFY(QString::fromStdString(fe.messages[0]).startsWith("Das Handbuch wurde nicht gefunden."));
  }

  // The handbook opens in a window of the program's own, browser or not.
  void handbookOpensInItsOwnWindow() {
    // Folder unique to this process id, removed first in case an earlier run left it behind.
    const QString root = QDir::tempPath() + "/geomira_handbook_" + QString::number(QCoreApplication::applicationPid());
    QDir(root).removeRecursively();
    // bin and share/doc/geomira/handbuch side by side under one root; the program directory set
    // below points at bin.
    QVERIFY(QDir().mkpath(root + "/bin") && QDir().mkpath(root + "/share/doc/geomira/handbuch"));
    QFile page(root + "/share/doc/geomira/handbuch/index.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Handbuch</h1><p>Erste Schritte mit Geomira</p></body></html>");
    page.close();
    Silent fe;
    MainWindowOptions options = QuietOptions();
    options.programDirectory = (root + "/bin").toStdString();
    MainWindow w(nullptr, options);
    w.workspace().SetFrontend(&fe);
    // Triggered twice: the count check below requires the second trigger to reuse the open window
    // rather than make another.
    for (int twice = 0; twice < 2; ++twice) w.findChild<QAction*>("ActHandbook")->trigger();
    QVERIFY2(fe.messages.empty(), fe.messages.empty() ? "" : fe.messages[0].c_str());
    QCOMPARE(int(w.findChildren<QDialog*>("HandbookWindow").size()), 1);
    auto* window = w.findChild<QDialog*>("HandbookWindow");
    QVERIFY(window->isVisible());
    auto* browser = window->findChild<QTextBrowser*>("HandbookBrowser");
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains("Erste Schritte mit Geomira"));
    QDir(root).removeRecursively();
  }

  void printerThatCannotStartSaysSo() {
    Silent fe;
    MainWindow w(nullptr, QuietOptions());
    w.workspace().SetFrontend(&fe);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A folder that does not exist, so the printer cannot open its output file.
    printer.setOutputFileName("/nonexistent/dir/druck.pdf");
    QString error;
    QVERIFY(!PrintPages(printer, w.workspace(), QSize(400, 300), Qt::black, {}, &error));
    QCOMPARE(error, QString::fromUtf8("Der Drucker kann nicht beginnen zu drucken."));
  }
};

QTEST_MAIN(FileAndHelpMenusTest)
#include "test_file_and_help_menus.moc"
