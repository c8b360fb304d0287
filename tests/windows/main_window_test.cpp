/*
 * Opens the program's main window and checks, once it is exposed on screen, its title, a menu bar
 * that is visible and a width of at least 600 pixels.
 */
#include "shell/main_window.h"

#include <QMenuBar>
#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheProgramTitle() {
        TFMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kardomat v9.1"));
        QVERIFY(window.menuBar() != nullptr);
        QVERIFY(window.menuBar()->isVisible());
        QVERIFY(window.width() >= 600);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
