// The study mode dialogs over the real options model on an open deck: the
// Leitner dialog's live interval table and its question when the boxes get
// fewer, the shared Frequency of the priority list and range dialogs, the
// history dialog's checks, and the reset buttons that act at once.
#include "windows/mode_dialogs.h"

#include "session/deck_closing.h"
#include "state/program.h"

#include "support/deck_text.h"
#include "support/reading_order.h"
#include "support/test_program.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

namespace {

struct Modes : TestProgram {
    Modes() { ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); }; }
    ~Modes() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    bool openDeck(int pairs = 6) {
        dir.write("Words.KDS", DeckText().head().pairs(pairs));
        return open(dir.file("Words.KDS"));
    }
    int box(int pair) { return program.deck.records.record(pair).leitnerBox; }
};

QStringList intervalTexts(const LeitnerDialog& d) {
    QStringList texts;
    for (int box = 3; box <= 9; ++box) texts << d.intervalField(box)->text();
    return texts;
}

void clickOk(ModeDialogBase& d) { QTest::mouseClick(d.control<QPushButton>("okButton"), Qt::LeftButton); }

const char* const kFewerBoxesText =
    "Reducing The Number Of Boxes On A Deck That Has Been Used In Leitner Mode Will Have The Effect Of Placing All "
    "The Pairs That WERE In Boxes Higher Than The New Highest Box Into The New Highest Box. Once Confirmed, This "
    "Operation Cannot Be Reversed. Click Yes To Continue, No To Cancel.";

}  // namespace

class ModeDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Each dialog starts in its first box; Tab follows the reading order and
    // reaches only controls with a name for screen readers.
    void keyboardStartsInTheFirstBox() {
        Modes s;
        QVERIFY(s.openDeck());
        OptionsModel model(s.program);
        FrequencyDialog list(model, ModeDialog::PriorityList);
        HistoryDialog history(model);
        LeitnerDialog leitner(model);
        const std::pair<ModeDialogBase*, const char*> dialogs[] = {
            {&list, "frequencyBox"}, {&history, "unlearnedFrequencyBox"}, {&leitner, "boxCountBox"}};
        for (const auto& [dialog, first] : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(first));
            const QStringList wrong = stepsAgainstReadingOrder(dialog);
            QVERIFY2(wrong.isEmpty(), qPrintable(dialog->objectName() + QStringLiteral(": ") + wrong.join(u", ")));
            // Every stop has a name a screen reader says.
            for (QWidget* stop : tabStops(dialog)) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
                QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(stop->objectName()));
            }
            dialog->hide();
        }
    }

    // The intervals of boxes 3 to 9 follow box 2's interval and the slider as
    // they move, rounded half to even.
    void leitnerIntervalsFollowTheSlider_data() {
        QTest::addColumn<int>("box2");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("box 2 at 3, slider 20 to 25") << 3 << 20 << 25
                                                    << QStringList{"8", "19", "47", "117", "293", "732", "1831"};
        QTest::newRow("box 2 at 1, slider 20 to 15") << 1 << 20 << 15
                                                    << QStringList{"2", "2", "3", "5", "8", "11", "17"};
        QTest::newRow("box 2 at 3, slider at 20") << 3 << 20 << 20
                                                 << QStringList{"6", "12", "24", "48", "96", "192", "384"};
    }
    void leitnerIntervalsFollowTheSlider() {
        QFETCH(int, box2);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, shown);
        Modes s;
        QVERIFY(s.openDeck());
        OptionsModel model(s.program);
        LeitnerDialog d(model);
        d.show();
        d.boxesBox()->setValue(9);
        d.intervalBox()->setValue(box2);
        d.ratioSlider()->setValue(from);
        for (int step = from; step != to; step += to > from ? 1 : -1)
            QTest::keyClick(d.ratioSlider(), to > from ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(d.ratioSlider()->value(), to);
        QCOMPARE(intervalTexts(d), shown);
    }

    // Box 3's field always shows; the others up to the number of boxes.
    void leitnerFieldsFollowTheNumberOfBoxes() {
        Modes s;
        QVERIFY(s.openDeck());
        OptionsModel model(s.program);
        LeitnerDialog d(model);
        QCOMPARE(d.windowTitle(), QStringLiteral("Options For Leitner Box System Mode"));
        QCOMPARE(d.boxesBox()->value(), s.program.settings.LeitnerBoxes);
        for (int boxes : {3, 4, 9}) {
            d.boxesBox()->setValue(boxes);
            for (int box = 3; box <= 9; ++box)
                QVERIFY2(d.intervalField(box)->isHidden() == (box > 3 && box > boxes),
                         qPrintable(QStringLiteral("%1 boxes, box %2").arg(boxes).arg(box)));
        }
    }

    // Fewer boxes ask first: No keeps the dialog open with the old number,
    // Yes moves the pairs of the boxes that go into the new highest one.
    // More boxes ask nothing.
    void fewerLeitnerBoxesAskFirst() {
        Modes s;
        s.program.settings.LeitnerBoxes = 5;
        QVERIFY(s.openDeck());
        s.program.deck.records.record(2).leitnerBox = 5;
        s.program.deck.records.record(3).leitnerBox = 4;
        s.program.deck.records.record(4).leitnerBox = 2;
        OptionsModel model(s.program);
        LeitnerDialog d(model);
        d.show();
        d.boxesBox()->setValue(3);
        s.ui.clearCalls();
        s.ui.answer(MessageResult::No);
        clickOk(d);
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls().back(), messageBoxCall("Decrease Number Of Leitner Boxes?", kFewerBoxesText,
                                                     MessageIcon::Warning, MessageButtons::YesNo));
        QVERIFY(d.isVisible());
        QCOMPARE(d.boxesBox()->value(), 5);
        QCOMPARE(s.program.settings.LeitnerBoxes, 5);
        QCOMPARE(s.box(2), 5);

        d.boxesBox()->setValue(3);
        s.ui.answer(MessageResult::Yes);
        clickOk(d);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.program.settings.LeitnerBoxes, 3);
        QCOMPARE(s.box(2), 3);
        QCOMPARE(s.box(3), 3);
        QCOMPARE(s.box(4), 2);

        LeitnerDialog more(model);
        more.show();
        more.boxesBox()->setValue(7);
        s.ui.clearCalls();
        clickOk(more);
        QVERIFY(s.ui.calls().empty());
        QCOMPARE(s.program.settings.LeitnerBoxes, 7);
    }

    // The priority list and range dialogs edit the same Frequency; a value
    // out of range keeps the dialog open with the message.
    void frequencyDialogsShareTheirValue() {
        Modes s;
        QVERIFY(s.openDeck());
        OptionsModel model(s.program);
        FrequencyDialog list(model, ModeDialog::PriorityList);
        QCOMPARE(list.windowTitle(), QStringLiteral("Options For Frequency Based On Priority List Mode"));
        QCOMPARE(list.helpTopic(), 12);
        QVERIFY(list.control<QPushButton>("clearPriorityListButton"));
        list.show();
        auto* box = list.control<QLineEdit>("frequencyBox");
        QCOMPARE(box->text(), QStringLiteral("50"));
        box->setText(QStringLiteral("150"));
        s.ui.clearCalls();
        clickOk(list);
        QVERIFY(list.isVisible());
        QCOMPARE(s.ui.calls().back(),
                 messageBoxCall("Data Error",
                                "Error In Frequency Value - Must Be An Integer Between 0 And 100 - Please Re-enter",
                                MessageIcon::Warning));
        QCOMPARE(s.program.settings.Frequency, 50);
        box->setText(QStringLiteral("70"));
        clickOk(list);
        QVERIFY(!list.isVisible());
        QCOMPARE(s.program.settings.Frequency, 70);

        FrequencyDialog range(model, ModeDialog::Range);
        QCOMPARE(range.windowTitle(), QStringLiteral("Options For Frequency Based On Range Mode"));
        QCOMPARE(range.helpTopic(), 13);
        QVERIFY(!range.control<QPushButton>("clearPriorityListButton"));
        QCOMPARE(range.control<QLineEdit>("frequencyBox")->text(), QStringLiteral("70"));
    }

    // The history dialog's three frequencies must add up to 100; its
    // promotion message choice is taken with them.
    void historyDialogChecksItsFrequencies() {
        Modes s;
        QVERIFY(s.openDeck());
        OptionsModel model(s.program);
        HistoryDialog d(model);
        QCOMPARE(d.windowTitle(), QStringLiteral("Options For Frequency Based On History Mode"));
        QCOMPARE(d.helpTopic(), 14);
        d.show();
        d.control<QLineEdit>("unlearnedFrequencyBox")->setText(QStringLiteral("90"));
        d.control<QRadioButton>("promoTimedChoice")->click();
        s.ui.clearCalls();
        clickOk(d);
        QVERIFY(d.isVisible());
        QCOMPARE(s.ui.calls().back(), messageBoxCall("Data Error", "Frequency Values Must Add Up To 100 - Please Re-enter",
                                                     MessageIcon::Warning));
        QCOMPARE(s.program.settings.UnFrequency, 80);
        d.control<QLineEdit>("shortFrequencyBox")->setText(QStringLiteral("5"));
        d.control<QLineEdit>("longFrequencyBox")->setText(QStringLiteral("5"));
        clickOk(d);
        QVERIFY(!d.isVisible());
        QCOMPARE(s.program.settings.UnFrequency, 90);
        QCOMPARE(s.program.settings.ShortFrequency, 5);
        QCOMPARE(s.program.settings.PromoMessage, 1);
    }

    // A reset button acts at once; Cancel does not undo it.
    void resetToBoxOneStaysAfterCancel() {
        Modes s;
        QVERIFY(s.openDeck());
        s.program.deck.records.record(1).leitnerBox = 4;
        OptionsModel model(s.program);
        LeitnerDialog d(model);
        d.show();
        s.ui.answer(MessageResult::Yes);
        d.control<QPushButton>("resetToBoxOneButton")->click();
        QCOMPARE(s.ui.calls().back().caption, std::string("Demote All Pairs To Box 1?"));
        QTest::mouseClick(d.control<QPushButton>("cancelButton"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(s.box(1), 1);
    }
};

QTEST_MAIN(ModeDialogsTest)
#include "mode_dialogs_test.moc"
