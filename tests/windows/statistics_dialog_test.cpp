// The file statistics dialog and its advanced dialog over a deck with known
// study records: the figures and groups shown, the caption, the two clears
// answered through the scripted user interface, Escape and F1, the tables,
// the jump to a most-missed pair, the progress charts over a made-up history,
// and the ways in (the main menu and the study windows' pop-up menu).
#include "shell/main_window.h"
#include "windows/advanced_statistics_dialog.h"
#include "windows/statistics_dialog.h"

#include "session/deck_closing.h"
#include "session/progress_history.h"
#include "state/program.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"

#include "support/record_marks.h"
#include "support/deck_text.h"
#include "support/reading_order.h"
#include "support/test_program.h"

#include <QAccessible>
#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Five pairs: "Verbs" twice, "nouns", "Adjectives", and one without a category.
std::string wordsDeck() {
    return DeckText()
        .head()
        .pair("<NAM>Verbs%to go", "ir")
        .pair("<NAM>nouns%the house", "la casa")
        .pair("<NAM>Adjectives%big", "grande")
        .pair("<NAM>Verbs%to eat", "comer")
        .pair("the end", "el fin");
}

// The records of pairs 1 to 5. Sums: 6 and 3 today, 30 and 13 since the
// last clear; pairs missed most: 3, 1, 5, 2 (pair 4 never).
constexpr RecordMarks kRecords[] = {
    {0, 1, 3, 2, 1, 10, 4},
    {1, 2, 1, 1, 0, 5, 1},
    {2, 4, 0, 0, 2, 8, 6},
    {1, 2, 0, 3, 0, 7, 0},
    {0, 7, 0, 0, 0, 0, 2},
};

void setKnownRecords(Program& program) {
    for (int n = 1; n <= 5; ++n) {
        applyMarks(program.deck.records.record(n), kRecords[n - 1]);
    }
}

QString text(QDialog& dialog, const char* name) {
    auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The deck loaded with its known records, without any window.
struct Loaded : TestProgram {
    std::vector<int> helpTopics;

    Loaded() {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        loadOpen("Words.KDS", wordsDeck());
        setKnownRecords(program);
        program.settings.NoPriority = StudyMode::AllEqual;
        program.settings.EnableTips = 1;
    }
    ~Loaded() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    StatisticsHost host() {
        StatisticsHost h;
        h.showHelp = [this](int topic) { helpTopics.push_back(topic); };
        return h;
    }
    void record(int date, int correct, int incorrect, std::array<int, 3> categories,
                std::array<int, kStatisticsBoxes> boxes = {}) {
        QVERIFY(recordProgressDay(program.folders, historyOwnerOf(program),
                                  {date, correct, incorrect, categories, boxes}));
    }
};

// The deck opened as the user opens it, with the study windows.
struct Study : TestProgram {
    std::unique_ptr<MainWindow> main;

    Study() : TestProgram({.shuffleSeed = 7}) {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
        // The question and answer windows' clocks run (they are not due in a test's time).
        program.settings.UseTimer = 1;
        program.settings.NumSeconds = 30;
        dir.write("Words.KDS", wordsDeck());
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file("Words.KDS"));
        setKnownRecords(program);
    }
    ~Study() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    AnswerWindow& a() { return *w().answer(); }
    // Opens the statistics from the main menu; `act` must close the dialog.
    bool statistics(std::function<void(StatisticsDialog&)> act) {
        bool ran = false;
        main->statisticsShown = [&](StatisticsDialog& d) {
            ran = true;
            act(d);
        };
        main->action(QStringLiteral("statisticsAction"))->trigger();
        main->statisticsShown = nullptr;
        return ran;
    }
    // Chooses the entry with Alt letter `letter` of the pop-up menu over the question.
    void choose(QChar letter) {
        QTimer::singleShot(0, [letter] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                QTest::keyClick(menu, letter.toLatin1());
        });
        QWidget* target = q().pane()->textPane()->viewport();
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }
};

QStringList seriesNames(const QChart* chart) {
    QStringList names;
    for (const QAbstractSeries* series : chart->series()) names << series->name();
    return names;
}

QChart* chartOf(AdvancedStatisticsDialog& d, const char* page) {
    auto* view = d.findChild<QChartView*>(QString::fromLatin1(page) + QStringLiteral("View"));
    return view ? view->chart() : nullptr;
}

}  // namespace

class StatisticsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheFiguresOfTheDeck() {
        Loaded s;
        StatisticsDialog d(s.program, s.host());
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("File Statistics For:"));
        QVERIFY2(text(d, "pathLine").endsWith(QStringLiteral("/WORDS.KDS")), qPrintable(text(d, "pathLine")));
        const struct {
            const char* label;
            const char* shown;
        } figures[] = {
            {"pairCount", "5"},        {"categoryCount", "3"},         {"disabledCount", "1"},
            {"priorityCount", "2"},    {"unlearnedCount", "2"},        {"shortTermCount", "2"},
            {"longTermCount", "1"},    {"correctToday", "6"},          {"incorrectToday", "3"},
            {"correctSinceCleared", "30"}, {"incorrectSinceCleared", "13"},
        };
        for (const auto& f : figures) QCOMPARE(text(d, f.label), QString::fromLatin1(f.shown));
        QVERIFY(d.control<QGroupBox>("historyGroup")->isVisible());
        QVERIFY(!d.control<QGroupBox>("leitnerGroup")->isVisible());
        // The number labels say what they count.
        QCOMPARE(d.control<QLabel>("disabledCount")->accessibleName(), QStringLiteral("Number Of Disabled Pairs"));
        QVERIFY(d.control<QPushButton>("advancedButton")->isVisible());
    }

    // In Leitner mode with five boxes, boxes 1 to 5 show (a pair in box 7
    // is not shown) and the history group is hidden.
    void leitnerModeShowsTheBoxesInUse() {
        Loaded s;
        s.program.settings.NoPriority = StudyMode::Leitner;
        s.program.settings.LeitnerBoxes = 5;
        StatisticsDialog d(s.program, s.host());
        d.show();
        QVERIFY(!d.control<QGroupBox>("historyGroup")->isVisible());
        QVERIFY(d.control<QGroupBox>("leitnerGroup")->isVisible());
        const char* boxes[] = {"Box 1 - 1", "Box 2 - 2", "Box 3 - 0", "Box 4 - 1", "Box 5 - 0"};
        for (int box = 1; box <= 9; ++box) {
            QLabel* line = d.control<QLabel>(QStringLiteral("box%1Line").arg(box).toLatin1().constData());
            QCOMPARE(line->isVisible(), box <= 5);
            if (box <= 5) QCOMPARE(line->text(), QString::fromLatin1(boxes[box - 1]));
        }
    }

    void theCaptionNamesTheStudent() {
        Loaded s;
        s.program.app.MultiUser = 1;
        s.program.studentId = "AB12";
        StatisticsDialog d(s.program, s.host());
        QCOMPARE(d.windowTitle(), QStringLiteral("File Statistics For Student ID AB12 For:"));
    }

    // Each clear asks first: No changes nothing, Yes clears its two counters
    // and the figures are worked out again at once.
    void theClearsAskFirst() {
        const struct {
            const char* button;
            const char* caption;
            const char* question;
            const char* right;
            const char* wrong;
            const char* rightBefore;
            const char* wrongBefore;
            const char* untouched;
        } clears[] = {
            {"clearTodayButton", "Reset Today's Statistics", "This Will Reset Today's Statistics - Are You Sure?",
             "correctToday", "incorrectToday", "6", "3", "correctSinceCleared"},
            {"clearLongTermButton", "Reset Long Term Statistics",
             "This Will Reset The Long Term Statistics - Are You Sure?", "correctSinceCleared",
             "incorrectSinceCleared", "30", "13", "correctToday"},
        };
        for (const auto& c : clears) {
            Loaded s;
            StatisticsDialog d(s.program, s.host());
            d.show();
            const QString untouched = text(d, c.untouched);
            s.ui.answer(MessageResult::No);
            d.control<QPushButton>(c.button)->click();
            QCOMPARE(s.ui.calls().back().caption, std::string(c.caption));
            QCOMPARE(s.ui.calls().back().text, std::string(c.question));
            QCOMPARE(text(d, c.right), QString::fromLatin1(c.rightBefore));
            QCOMPARE(text(d, c.wrong), QString::fromLatin1(c.wrongBefore));

            s.ui.answer(MessageResult::Yes);
            d.control<QPushButton>(c.button)->click();
            QCOMPARE(text(d, c.right), QStringLiteral("0"));
            QCOMPARE(text(d, c.wrong), QStringLiteral("0"));
            QCOMPARE(text(d, c.untouched), untouched);
            QVERIFY(d.isVisible());
        }
    }

    // The hints show as tool tips only while the deck has tips on; F1 opens
    // help topic 7; Escape closes the dialog.
    void tipsHelpAndEscape() {
        for (int tips : {1, 0}) {
            Loaded s;
            s.program.settings.EnableTips = tips;
            StatisticsDialog d(s.program, s.host());
            d.show();
            QCOMPARE(d.control<QPushButton>("clearTodayButton")->toolTip(),
                     tips ? QStringLiteral("Clear Today's Statistics") : QString());
            QCOMPARE(d.control<QPushButton>("advancedButton")->toolTip(),
                     tips ? QStringLiteral("Open Advanced Statistics Dialog") : QString());
            AdvancedStatisticsDialog advanced(s.program, s.host());
            advanced.show();
            QCOMPARE(advanced.control<QPushButton>("showPairButton")->toolTip().isEmpty(), !tips);
        }
        Loaded s;
        StatisticsDialog d(s.program, s.host());
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(s.helpTopics, std::vector<int>{StatisticsDialog::kHelpTopic});
        QCOMPARE(StatisticsDialog::kHelpTopic, 7);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // Tab steps through both dialogs in reading order and reaches only
    // controls with a name for screen readers; the keyboard starts on Close.
    void theKeyboardReadsInOrder() {
        Loaded s;
        StatisticsDialog statistics(s.program, s.host());
        AdvancedStatisticsDialog advanced(s.program, s.host());
        for (QDialog* dialog : {static_cast<QDialog*>(&statistics), static_cast<QDialog*>(&advanced)}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            const QStringList wrong = stepsAgainstReadingOrder(dialog);
            QVERIFY2(wrong.isEmpty(), qPrintable(dialog->objectName() + QStringLiteral(": ") + wrong.join(u", ")));
            for (QWidget* stop : tabStops(dialog)) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
                QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(stop->objectName()));
            }
            dialog->hide();
        }
        statistics.show();
        QVERIFY(QTest::qWaitForWindowActive(&statistics));
        QCOMPARE(QApplication::focusWidget(), statistics.control<QPushButton>("closeButton"));
    }

    void theAdvancedTables() {
        Loaded s;
        // Pairs 1 and 2 were last reviewed before today (pair 1 is disabled),
        // pair 5 got no answer today.
        for (int n : {1, 2}) s.program.deck.records.record(n).lastReviewDate = 20261201;
        AdvancedStatisticsDialog d(s.program, s.host());
        QCOMPARE(text(d, "percentToday"), QStringLiteral("67 %"));
        QCOMPARE(text(d, "percentSinceCleared"), QStringLiteral("70 %"));
        QCOMPARE(text(d, "dueNow"), QStringLiteral("2"));

        auto* categories = d.control<QTableWidget>("categoryTable");
        const QStringList rows[] = {
            {"Verbs", "2", "1", "1", "0", "17", "4"},
            {"nouns", "1", "0", "1", "0", "5", "1"},
            {"Adjectives", "1", "0", "0", "1", "8", "6"},
            {"(No Category)", "1", "1", "0", "0", "0", "2"},
        };
        QCOMPARE(categories->rowCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < categories->columnCount(); ++c) QCOMPARE(categories->item(r, c)->text(), rows[r][c]);

        auto* missed = d.control<QTableWidget>("missedTable");
        const QStringList expected[] = {{"3", "big", "6", "8"}, {"1", "to go", "4", "10"}, {"5", "the end", "2", "0"},
                                        {"2", "the house", "1", "5"}};
        QCOMPARE(missed->rowCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) QCOMPARE(missed->item(r, c)->text(), expected[r][c]);
    }

    // Leitner mode: the table shows the boxes in use instead of the learning
    // categories.
    void theCategoryTableShowsTheBoxesInLeitnerMode() {
        Loaded s;
        s.program.settings.NoPriority = StudyMode::Leitner;
        s.program.settings.LeitnerBoxes = 4;
        AdvancedStatisticsDialog d(s.program, s.host());
        auto* categories = d.control<QTableWidget>("categoryTable");
        QStringList headers;
        for (int c = 0; c < categories->columnCount(); ++c) headers << categories->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Category", "Pairs", "Box 1", "Box 2", "Box 3", "Box 4", "Correct",
                                       "Incorrect"}));
        QCOMPARE(categories->item(0, 2)->text(), QStringLiteral("1"));  // Verbs: pair 1 in box 1
        QCOMPARE(categories->item(0, 3)->text(), QStringLiteral("1"));  // and pair 4 in box 2
    }

    // A most-missed pair shown from the advanced dialog: both dialogs close,
    // the answer window goes as Go To Pair leaves it, and the question window
    // shows the pair. The clocks stand still meanwhile.
    void aMostMissedPairIsShownInTheQuestionWindow() {
        // By the "Show Pair" button, and by Enter on the row.
        for (bool byEnter : {false, true}) {
            Study s;
            QVERIFY(s.q().isVisible());
            QCOMPARE(s.program.currentPair, 1);
            QTest::mouseClick(s.q().displayAnswerButton(), Qt::LeftButton);
            QVERIFY(s.a().isVisible() && s.a().answerTimer()->isActive());
            bool clocksRan = true;
            QVERIFY(s.statistics([&](StatisticsDialog& d) {
                clocksRan = s.a().answerTimer()->isActive();
                d.advancedShown = [byEnter](AdvancedStatisticsDialog& a) {
                    a.pages()->setCurrentIndex(1);
                    auto* missed = a.control<QTableWidget>("missedTable");
                    missed->selectRow(0);
                    if (byEnter)
                        QTest::keyClick(missed, Qt::Key_Return);
                    else
                        a.control<QPushButton>("showPairButton")->click();
                };
                d.control<QPushButton>("advancedButton")->click();
            }));
            QVERIFY(!clocksRan);
            QVERIFY(!s.a().isVisible());
            QVERIFY(s.q().isVisible());
            QCOMPARE(s.program.currentPair, 3);
            QVERIFY(s.q().pane()->textPane()->toPlainText().contains(QStringLiteral("big")));
            QVERIFY(!QApplication::activeModalWidget());
        }
    }

    // The dialog takes the main window's font; closing it leaves the study
    // window as it was.
    void closingBringsTheStudyWindowBack() {
        Study s;
        const int pair = s.program.currentPair;
        QFont font(QStringLiteral("DejaVu Serif"), 13);
        s.main->setFont(font);
        QFont shown;
        QVERIFY(s.statistics([&shown](StatisticsDialog& d) {
            shown = d.font();  // the main window's
            d.control<QPushButton>("closeButton")->click();
        }));
        QCOMPARE(shown.family(), font.family());
        QCOMPARE(shown.pointSize(), 13);
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.program.currentPair, pair);
    }

    // A few days of history: the answers per day with the day missed as no
    // answers and today as it stands now, and the pairs per group stacked.
    void theChartsDrawTheHistory() {
        const struct {
            StudyMode mode;
            QStringList groups;
            const char* tab;
        } modes[] = {
            {StudyMode::AllEqual, {"Unlearned", "Short Term", "Long Term"}, "&Learning Over Time"},
            {StudyMode::Leitner, {"Box 1", "Box 2", "Box 3", "Box 4", "Box 5"}, "&Boxes Over Time"},
        };
        for (const auto& m : modes) {
            Loaded s;
            s.program.settings.NoPriority = m.mode;
            s.program.settings.LeitnerBoxes = 5;
            s.record(20261210, 12, 5, {5, 0, 0}, {5});
            s.record(20261211, 9, 1, {3, 2, 0}, {3, 2});
            s.record(20261213, 4, 4, {3, 1, 1}, {3, 1, 1});  // today, before the last answers
            AdvancedStatisticsDialog d(s.program, s.host());
            QCOMPARE(d.pages()->tabText(3), QString::fromLatin1(m.tab));

            QChart* answers = chartOf(d, "answersChart");
            QVERIFY(answers);
            QCOMPARE(seriesNames(answers), QStringList({"Right", "Wrong"}));
            QList<qreal> right;
            for (const QPointF& point : static_cast<QLineSeries*>(answers->series().at(0))->points())
                right << point.y();
            QCOMPARE(right, QList<qreal>({12, 9, 0, 6}));

            QChart* spread = chartOf(d, "spreadChart");
            QCOMPARE(seriesNames(spread), m.groups);
            // The top of the stack is every pair of the deck on the last day.
            // The top of the stack on the last day: every pair, or in Leitner
            // mode those in the boxes in use (pair 5 lies in box 7).
            const auto* top = static_cast<QAreaSeries*>(spread->series().back());
            QCOMPARE(top->upperSeries()->points().back().y(), m.mode == StudyMode::Leitner ? 4.0 : 5.0);
            QCOMPARE(d.control<QStackedWidget>("answersChart")->currentWidget(),
                     static_cast<QWidget*>(d.findChild<QChartView*>("answersChartView")));
        }
    }

    void withoutHistoryTheChartPagesSaySo() {
        Loaded s;
        AdvancedStatisticsDialog d(s.program, s.host());
        QVERIFY(d.history().empty());
        for (const char* page : {"answersChart", "spreadChart"}) {
            QWidget* shown = d.control<QStackedWidget>(page)->currentWidget();
            auto* note = qobject_cast<QLabel*>(shown);
            QVERIFY2(note, page);
            QVERIFY(note->text().startsWith(QStringLiteral("No study history has been recorded for this deck yet.")));
        }
    }

    // The pop-up menu's "&File Statistics..." opens the dialog as the main
    // menu's item does; its "&Copy Current Q&&A Pair" copies the pair as the
    // Edit menu's Copy Both does.
    void thePopUpMenuOpensTheStatisticsAndCopiesThePair() {
        Study s;
        bool opened = false;
        s.main->statisticsShown = [&opened](StatisticsDialog& d) {
            opened = true;
            d.reject();
        };
        s.choose(QLatin1Char('f'));
        QVERIFY(opened);
        QVERIFY(s.q().isVisible());

        QGuiApplication::clipboard()->clear();
        s.choose(QLatin1Char('c'));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Question 1\r\n\r\nto go\r\n\r\nAnswer 1\r\n\r\nir"));
    }
};

QTEST_MAIN(StatisticsDialogTest)
#include "statistics_dialog_test.moc"
