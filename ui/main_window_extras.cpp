// The main window's entries for the classroom: printing, the example scenes
// and the handbook.
#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "io/examples.h"
#include "io/scene_file.h"
#include "io/settings.h"
#include "ui/main_window.h"
#include "ui/object_panel.h"
#include "ui/print_view.h"
#include "ui/view_3d.h"

namespace geomira::ui {
namespace {

std::filesystem::path DataBeside(const MainWindowOptions& options) {
  return options.programDirectory.empty() ? ProgramDirectory() : options.programDirectory;
}

}  // namespace

void MainWindow::AddPrintExamplesAndHandbook() {
  if (QMenu* file = findChild<QMenu*>("MenuDatei")) {
    QAction* quit = findChild<QAction*>("ActQuit");
    auto* print = new QAction(QString::fromUtf8("&Drucken…"), file);
    print->setObjectName("ActPrint");
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &MainWindow::PrintView);
    file->insertAction(quit, print);
    auto* examples = new QMenu("Beispiele", file);
    examples->setObjectName("MenuBeispiele");
    // Listed when opened, so examples installed later show up.
    connect(examples, &QMenu::aboutToShow, this, [this, examples] {
      examples->clear();
      const std::vector<std::filesystem::path> files = FindExamples(DataBeside(options_));
      if (files.empty()) examples->addAction(QString::fromUtf8("(keine Beispiele installiert)"))->setEnabled(false);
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
    help->insertAction(help->actions().value(0), handbook);
  }
}

void MainWindow::PrintView() { PrintWithDialog(this, *ws_, view_->size(), view_->background()); }

void MainWindow::OpenExampleFile(const std::filesystem::path& file) {
  OpenExample(*ws_, file);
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
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page->string()))))
    ws_->Message(MessageKind::Error, "Geomira",
                 "Das Handbuch konnte nicht im Browser geöffnet werden. Es liegt unter " + page->string() + ".");
}

}  // namespace geomira::ui
