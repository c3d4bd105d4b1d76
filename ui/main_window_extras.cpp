// The main window's entries for the classroom: printing, the example scenes
// and the handbook.
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "io/examples.h"
#include "io/scene_file.h"
#include "io/settings.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "ui/print_view.h"
#include "ui/view_3d.h"

namespace geomira::ui {
namespace {

// The data directory is the one set in the options, or ProgramDirectory() when that path is empty;
// the example list and the handbook lookup both go through here, so they always search the same
// place.
std::filesystem::path DataBeside(const MainWindowOptions& options) {
  return options.programDirectory.empty() ? ProgramDirectory() : options.programDirectory;
}

}  // namespace

// Adds entries only to menus that already exist under the object names "MenuDatei" and
// "MenuHilfe"; if either menu is not found, its entries are skipped without any message.
void MainWindow::AddPrintExamplesAndHandbook() {
  if (QMenu* file = findChild<QMenu*>("MenuDatei")) {
    // When no action is named "ActQuit", quit is null, and Qt's insert calls then append the print
    // entry, the example submenu and the separator at the end of the menu instead of above Quit.
    QAction* quit = findChild<QAction*>("ActQuit");
    auto* print = new QAction(QString::fromUtf8("&Drucken…"), file);
    print->setObjectName("ActPrint");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &MainWindow::PrintView);
    // The print entry, the submenu and the separator are each inserted before Quit, so they appear
    // in that order just above it.
    file->insertAction(quit, print);
    auto* examples = new QMenu("Beispiele", file);
    examples->setObjectName("MenuBeispiele");
    // Listed when opened, so examples installed later show up.
    connect(examples, &QMenu::aboutToShow, this, [this, examples] {
      // Clearing first stops repeated openings from stacking duplicate entries.
      examples->clear();
      const std::vector<std::filesystem::path> files = FindExamples(DataBeside(options_));
      // An empty search still gives the menu one disabled placeholder line, so it never opens
      // blank.
      if (files.empty()) examples->addAction(QString::fromUtf8("(keine Beispiele installiert)"))->setEnabled(false);
      // Each lambda captures its example path by value, so it stays valid after files goes out of
      // scope.
      for (const std::filesystem::path& example : files)
        connect(examples->addAction(QString::fromStdString(ExampleTitle(example))), &QAction::triggered, this,
                [this, example] { OpenExampleFile(example); });
    });
    file->insertMenu(quit, examples);
    file->insertSeparator(quit);
  }
  if (QMenu* help = findChild<QMenu*>("MenuHilfe")) {
    auto* handbook = new QAction("Handbuch", help);
    handbook->setObjectName("ActHandbook");
    handbook->setShortcut(QKeySequence::HelpContents);
    connect(handbook, &QAction::triggered, this, &MainWindow::OpenHandbook);
    // actions().value(0) is null on an empty help menu, which appends the handbook; otherwise the
    // handbook goes first.
    help->insertAction(help->actions().value(0), handbook);
  }
}

// The print uses the view's current size and background.
void MainWindow::PrintView() { PrintWithDialog(this, *ws_, view_->size(), view_->background()); }

void MainWindow::OpenExampleFile(const std::filesystem::path& file) {
  OpenExample(*ws_, file);
  // The old highlights are cleared before the tree is synced and the new selection lit, so objects
  // from the previous scene do not stay lit.
  ClearHighlightList();
  SyncTree();
  objectPanel_->HighlightSelection();
  CompensateSizes(settings_.Scale);
  RefreshCaption();
}

void MainWindow::OpenHandbook() {
  const std::optional<std::filesystem::path> page = FindHandbook(DataBeside(options_));
  if (!page) {
    ws_->Message(MessageKind::Error, "Geomira", kHandbookMissingMessage);
    return;
  }
  // The handbook opens in a window of its own, so it is there on machines
  // without a web browser too (a browser that is missing or fails says
  // nothing back to us); the browser stays one click away.
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(page->string()));
  // The window is built once as a child named "HandbookWindow" and then reused; Close only hides
  // it (rejected is connected to hide).
  auto* window = findChild<QDialog*>("HandbookWindow");
  if (!window) {
    window = new QDialog(this, Qt::Window);
    window->setObjectName("HandbookWindow");
    window->setWindowTitle("Geomira - Handbuch");
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("HandbookBrowser");
    browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QPushButton* external = buttons->addButton(QString::fromUtf8("Im Browser öffnen"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::hide);
    // This opens the browser's current source, so a reader who followed links gets that page
    // rather than the start page.
    connect(external, &QPushButton::clicked, this, [this, browser] {
      const QUrl shown = browser->source();
      if (!QDesktopServices::openUrl(shown))
        ws_->Message(MessageKind::Error, "Geomira",
                     "Das Handbuch konnte nicht im Browser geöffnet werden. Es liegt unter " +
                         shown.toLocalFile().toStdString() + ".");
    });
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->resize(820, 700);
  }
  auto* browser = window->findChild<QTextBrowser*>("HandbookBrowser");
  // The source is set again only when it differs, so reopening the window on the same page keeps
  // the reader's place, while a page reached through links is reset to the handbook.
  if (browser->source() != url) browser->setSource(url);
  window->show();
  // raise and activateWindow bring an already open window to the front.
  window->raise();
  window->activateWindow();
}

}  // namespace geomira::ui
