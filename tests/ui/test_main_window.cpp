#include <QtTest>

#include "ui/main_window.h"

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void captionIsGeomira() {
    geomira::ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Geomira"));
    QVERIFY(window.close());
  }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
