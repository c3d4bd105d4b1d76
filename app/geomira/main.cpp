#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <clocale>
#include <cstring>
#include <iostream>

#include "base/version.h"
#include "io/journal.h"
#include "io/settings.h"
#include "io/startup.h"
#include "ui/main_window.h"
#include "ui/splash_screen.h"

namespace {

// Keeps the splash window painted while waiting.
void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// Offers to open the two file types with this program, per user; a No asks
// again at the next start; failures are ignored.
void OfferFileTypes(QWidget* parent) {
  const geomira::DesktopDirectories dirs = geomira::CurrentDesktopDirectories();
  const std::filesystem::path program = geomira::ProgramDirectory() / "geomira";
  bool wrote = false;
  for (const geomira::FileType& type : geomira::GeomiraFileTypes()) {
    if (geomira::FileTypeRegistered(type, dirs)) continue;
    const auto answer = QMessageBox::question(parent, "Geomira", QString::fromStdString(geomira::RegistrationQuestion(type)),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) continue;
    geomira::RegisterFileType(type, program, dirs);
    wrote = true;
  }
  if (wrote && !QStandardPaths::findExecutable("update-mime-database").isEmpty())
    QProcess::execute("update-mime-database", {QString::fromStdString((dirs.dataHome / "mime").string())});
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it works without a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "Geomira " << geomira::kVersionText << '\n';
    return 0;
  }
  QApplication application(argc, argv);
  // Numbers are written with our own comma rule; never with the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Geomira");
  // The interface is German, the standard buttons and dialogs too.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const geomira::CommandLine commandLine = geomira::ParseCommandLine(args);

  geomira::ui::TSplashScreen splash;
  splash.show();
  splash.repaint();
  QCoreApplication::processEvents();

  geomira::ui::MainWindowOptions options;
  options.startFile = commandLine.file;
  options.actTest = commandLine.actTest;
  // The bar follows the main window's start: windows made, settings read,
  // start file loaded.
  options.startupProgress = [&splash](int progress) {
    splash.setProgress(progress);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  geomira::ui::MainWindow window(nullptr, options);
  splash.setProgress(100);
  Wait(1000);
  splash.close();

  window.showMaximized();
  OfferFileTypes(&window);

  // Crash recovery: a journal left by a copy that was killed is offered
  // first; from then on this copy keeps its own, a few times a second.
  geomira::OfferRecovery(window.workspace());
  geomira::Journal journal;
  QTimer journalTimer;
  QObject::connect(&journalTimer, &QTimer::timeout, [&] { journal.Sync(window.workspace()); });
  journalTimer.start(250);
  const int status = application.exec();
  journalTimer.stop();
  journal.Close(window.workspace());
  return status;
}
