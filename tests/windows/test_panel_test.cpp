// The panel a test's question window shows: what it shows for a pair and
// which moves it offers.
#include "windows/test_panel.h"
#include "windows/study_look.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class TestPanelTest : public QObject {
    Q_OBJECT
private slots:
    // The panel is shown twice with the same values object, so the second show() keeps pair 3, "Of
    // 12", 4 unanswered and "Paris" and changes only the fields set in between.
    void showsThePairAndOffersTheMoves() {
        auto* hint = new QToolButton;
        // The hint button is handed over with no parent; the check at the end shows the panel
        // takes it as a child, so Qt deletes it with the panel and the test must not delete it.
        TestPanel panel(hint);
        panel.setLook(QFont(), QColor(Qt::lightGray), true);
        TestPanelValues v;
        v.pair = 3;
        v.ofPairs = "Of 12";
        v.unanswered = 4;
        v.storedAnswer = "Paris";
        v.answered = true;
        v.timed = true;
        panel.show(v);
        panel.showRemaining(QStringLiteral("00:09:59"));
        QCOMPARE(panel.number()->text(), QStringLiteral("3"));
        QCOMPARE(panel.ofCount()->text(), QStringLiteral("Of 12"));
        QCOMPARE(panel.unanswered()->text(), QStringLiteral("4"));
        QCOMPARE(panel.storedAnswer()->text(), QStringLiteral("Paris"));
        QCOMPARE(panel.remaining()->text(), QStringLiteral("00:09:59"));
        // The number's background follows the answered flag: moneyGreen() while the pair is
        // answered here, codingRed() once answered is false further down.
        QCOMPARE(panel.number()->palette().color(QPalette::Window), moneyGreen());
        QVERIFY(!panel.storedAnswer()->isHidden() && panel.onePassWarning()->isHidden());
        QVERIFY(!panel.remaining()->isHidden());
        QCOMPARE(panel.number()->accessibleName(), QStringLiteral("Question Number: 3"));
        QVERIFY(hint->parent() == &panel);

        // Each spy counts emissions from its signal, so one click on each button must give exactly
        // one emission, with no extra emissions and none lost.
        QSignalSpy skips(&panel, &TestPanel::skipPressed);
        QSignalSpy forwards(&panel, &TestPanel::forwardPressed);
        panel.skipButton()->click();
        panel.forwardButton()->click();
        QCOMPARE(skips.count(), 1);
        QCOMPARE(forwards.count(), 1);

        // A one-pass test: the warning instead of the stored answer, no
        // going back or forward; an untimed one shows no clock.
        v.onePass = true;
        v.navigationEnabled = false;
        v.nextUnansweredEnabled = false;
        v.answered = false;
        v.timed = false;
        // The one-pass warning takes the stored answer's place, and the clock is hidden because
        // timed is now false.
        panel.show(v);
        QVERIFY(panel.storedAnswer()->isHidden() && !panel.onePassWarning()->isHidden());
        QVERIFY(!panel.backButton()->isEnabled() && !panel.forwardButton()->isEnabled());
        // Skip stays enabled in a one-pass test even though the other three moves are disabled.
        QVERIFY(!panel.nextUnansweredButton()->isEnabled() && panel.skipButton()->isEnabled());
        QVERIFY(panel.remaining()->isHidden());
        QCOMPARE(panel.number()->palette().color(QPalette::Window), codingRed());
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(TestPanelTest)
#include "test_panel_test.moc"
