// The two-minute warning of a timed test: its texts and colours, its place
// and size, and that it neither blocks the other windows nor stays after "OK".
#include "windows/two_minute_warning.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class TwoMinuteWarningTest : public QObject {
    Q_OBJECT
private slots:
    void showsARedPanelCentredOnTheScreen() {
        TwoMinuteWarning warning;
        warning.showWarning();
        QVERIFY(QTest::qWaitForWindowExposed(&warning));
        QCOMPARE(warning.windowTitle(), QStringLiteral("Two Minute Warning!"));
        QCOMPARE(warning.panel()->text(), QStringLiteral("Two Minutes Left !!!"));
        QCOMPARE(warning.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(warning.minimumSize(), warning.maximumSize());
        const QRect screen = warning.screen()->availableGeometry();
        QVERIFY(qAbs(warning.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(warning.frameGeometry().center().y() - screen.center().y()) <= 1);

        // The panel is red with white writing.
        const QImage shot = warning.panel()->grab().toImage();
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::red));
        bool white = false;
        for (int y = 0; y < shot.height() && !white; ++y)
            for (int x = 0; x < shot.width() && !white; ++x) white = shot.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
        QVERIFY(!warning.panel()->accessibleName().isEmpty());
    }

    void okHidesItAndTheTestGoesOnMeanwhile() {
        QWidget test;
        auto* answer = new QLineEdit(&test);
        test.show();
        TwoMinuteWarning warning;
        warning.showWarning();
        QVERIFY(QTest::qWaitForWindowExposed(&warning));
        QVERIFY(!warning.isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(test.isEnabled() && answer->isEnabled());

        QTest::mouseClick(warning.okButton(), Qt::LeftButton);
        QVERIFY(!warning.isVisible());
        // The clock may show it again, and hide it itself.
        warning.showWarning();
        QVERIFY(warning.isVisible());
        warning.hide();
        QVERIFY(!warning.isVisible());
    }
};

QTEST_MAIN(TwoMinuteWarningTest)
#include "two_minute_warning_test.moc"
