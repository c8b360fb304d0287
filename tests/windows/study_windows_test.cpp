// The question and answer windows driven through their real controls over a
// real study session, on small fixture decks opened as the program opens them.
#include "platform/media_player.h"
#include "platform/skins.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/answer_window.h"
#include "windows/glossary_row.h"
#include "windows/question_window.h"
#include "windows/status_panel.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include "support/test_program.h"

#include <QAccessible>
#include <QAudioOutput>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QVideoWidget>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

// Reads a fixture from the folder named by KARDOMAT_FIXTURES and takes the content out with
// value(), without checking the read result here, so every deck or media file a test copies starts
// from the same bytes.
std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

// A program over a temporary folder with the main window as its view.
struct Study : TestProgram {
    // Stays null until open() builds it, so settings a test changes on `program` before calling
    // open() are already in place when the main window and the deck come up.
    std::unique_ptr<MainWindow> main;

    // Each Study is built with the same shuffle seed, 7. The tests still avoid depending on a
    // shuffled order: the multiple-choice test sorts the choices it reads before comparing them.
    Study() : TestProgram({.shuffleSeed = 7}) {
        // Any failure the test program's UI layer reports becomes a failed test at once, carrying
        // its message, so it cannot pass unnoticed.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
    }
    // Runs the program's own deck-closing step for any deck a test left open. The guard skips it
    // when a test has already closed the deck itself, as the question-window closing test does.
    ~Study() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    // Opens `deck` (a file below the folder) in study mode `mode`.
    void open(const std::string& deck, int mode = 1) {
        program.settings.NoPriority = studyModeOf(mode);
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file(deck));
    }
    // The mixed deck's six pairs, as the tests reach them, are a standard pair, multiple choice,
    // one blank, two blanks, true/false and yes/no.
    void openMixed(int mode = 1) {
        dir.write("MIXED.KDS", fixture("mixed.KDS"));
        open("MIXED.KDS", mode);
    }
    // Copies the tour deck together with the rich-text page, sound and picture its pairs refer to.
    // All of them go into the same folder as the deck before it is opened.
    void openTour(int mode = 1) {
        for (const char* name : {"Tour.KDS", "TOURQ7.RTF", "chime.wav", "flag.png"})
            dir.write(name, fixture(std::string("tour/") + name));
        open("Tour.KDS", mode);
    }
    // These accessors dereference `main`, so they are only valid after open(). The question and
    // answer windows are owned by the study windows, not by the test.
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    AnswerWindow& a() { return *w().answer(); }
    QString text() { return q().pane()->textPane()->toPlainText(); }
    QString answerText() { return a().pane()->textPane()->toPlainText(); }
    // Checks first that the button is visible and enabled. Without this check, a click on a hidden
    // or disabled button would do nothing and the test would fail later for an unclear reason;
    // this way the failure names the button by its object name.
    void click(QAbstractButton* b) {
        QVERIFY(b);
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Queues `pair` as the text the next input box returns, then runs Go To Pair. The input box
    // therefore becomes a recorded UI call with the caption "Pair Number" ahead of any message
    // that follows.
    void go(int pair) {
        ui.answerText(std::to_string(pair));
        q().goToPair();
    }
    // Returns a reference into the deck's live records. It changes as answers are scored, so a
    // test that needs a snapshot copies it into a value, as the try-again test does.
    const PairStudyRecord& record(int pair) { return program.deck.records.record(pair); }
};

}  // namespace

// Each slot builds its own Study, so every test starts from a fresh folder, new settings and new
// windows.
class StudyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Reading aloud has tests of its own; here no speech engine is looked up.
    void initTestCase() { qputenv("KARDOMAT_SPEECH_ENGINE", "none"); }

    // Worked numbers: before any scoring the total label is empty. One correct answer gives total
    // 1 and "100 %". Then one incorrect answer on the same pair gives correct 1 and incorrect 1,
    // so 1 of 2 is "50 %".
    void standardPairJudgedCorrectAndIncorrect() {
        Study s;
        s.openMixed();
        QVERIFY(s.q().isVisible());
        // The title is built from the window kind, the mode's name and the deck's file name, each
        // separated by " - ".
        QCOMPARE(s.q().windowTitle(), QStringLiteral("Question - Ask All Questions Equally Often Mode - MIXED.KDS"));
        QCOMPARE(s.q().panel(), QuestionPanel::Display);
        QCOMPARE(s.program.currentPair, 1);
        QCOMPARE(s.text(), QStringLiteral("What is the capital of France?"));
        QCOMPARE(s.q().statusPanel()->number()->text(), QStringLiteral("1"));
        QCOMPARE(s.q().statusPanel()->category()->text(), QStringLiteral("Category"));
        QCOMPARE(s.q().statusPanel()->total()->text(), QString());

        // A standard pair has nothing to type or pick, so the answer opens on the Judge panel,
        // where the student scores the answer with Correct or Incorrect.
        s.click(s.q().displayAnswerButton());
        QVERIFY(!s.q().isVisible());
        QVERIFY(s.a().isVisible());
        QCOMPARE(s.a().windowTitle(), QStringLiteral("Answer - Ask All Questions Equally Often Mode - MIXED.KDS"));
        QCOMPARE(s.a().panel(), AnswerPanel::Judge);
        QCOMPARE(s.answerText(), QStringLiteral("Paris"));
        QVERIFY(!s.a().myAnswerButton()->isEnabled());  // nothing was typed or chosen
        // On a self-judged answer no tick shows the correct or incorrect picture. Compare the
        // marked answers below, where the first tick does show one.
        s.a().answerTick();
        QVERIFY(!s.a().correctImage()->isVisible() && !s.a().incorrectImage()->isVisible());

        s.click(s.a().button("correctButton"));
        QVERIFY(!s.a().isVisible());
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.record(1).correctTotal, 1);
        QCOMPARE(s.q().statusPanel()->total()->text(), QStringLiteral("1"));
        QCOMPARE(s.q().statusPanel()->percent()->text(), QStringLiteral("100 %"));

        // Going back to pair 1 lets the same pair be scored a second time, so both totals can be
        // checked on one record.
        s.go(1);
        s.click(s.q().displayAnswerButton());
        s.click(s.a().button("incorrectButton"));
        QCOMPARE(s.record(1).incorrectTotal, 1);
        QCOMPARE(s.q().statusPanel()->correct()->text(), QStringLiteral("1"));
        QCOMPARE(s.q().statusPanel()->incorrect()->text(), QStringLiteral("1"));
        QCOMPARE(s.q().statusPanel()->percent()->text(), QStringLiteral("50 %"));
    }

    // With RandomizeMC the choices are shuffled. The test therefore reads their order back from
    // the question text rather than assuming it.
    void multipleChoiceInRandomOrderIsMarked() {
        Study s;
        s.program.settings.RandomizeMC = 1;
        s.openMixed();
        s.go(2);
        QCOMPARE(s.q().panel(), QuestionPanel::Choices);
        QCOMPARE(s.q().choiceLabel(0)->text(), QStringLiteral("FIRST Click On ALL Buttons That Match"));
        QCOMPARE(s.q().choiceLabel(3)->text(), QStringLiteral("Check My Answer"));
        QCOMPARE(s.q().checkChoicesButton()->text(), QStringLiteral("&Check My Answer"));
        QCOMPARE(s.q().reenableChoicesButton()->text(), QStringLiteral("&Reenable Buttons"));
        // There are six choice buttons, and only as many show as the pair has choices; here that
        // is the first three.
        for (int k = 1; k <= 6; ++k) QCOMPARE(s.q().choiceButton(k)->isVisible(), k <= 3);
        // The text lists the choices in the order of the buttons.
        const QStringList lines = s.text().split(QLatin1Char('\n'));
        // Five lines: the question, one line between it and the list, then the three choices
        // numbered "1. " to "3. ". So the choice for button k is on line k + 1, and mid(3) drops
        // its "k. " prefix.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Which of these were capitals of Germany?"));
        QStringList shown;
        for (int k = 1; k <= 3; ++k) {
            QVERIFY(lines[k + 1].startsWith(QStringLiteral("%1. ").arg(k)));
            shown << lines[k + 1].mid(3);
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{"Berlin", "Bonn", "Vienna"}));

        // A wrong pick, taken back, then the right ones.
        const int vienna = lines.indexOf(QRegularExpression(QStringLiteral("^\\d\\. Vienna$"))) - 1;
        // A picked choice button is disabled, which shows it is chosen. Reenable Buttons takes
        // every pick back at once.
        s.click(s.q().choiceButton(vienna));
        QVERIFY(!s.q().choiceButton(vienna)->isEnabled());
        s.click(s.q().reenableChoicesButton());
        QVERIFY(s.q().choiceButton(vienna)->isEnabled());
        // Picks the other two shown choices, Berlin and Bonn, which the answer then marks as
        // correct.
        for (int k = 1; k <= 3; ++k)
            if (k != vienna) s.click(s.q().choiceButton(k));
        s.click(s.q().checkChoicesButton());

        QCOMPARE(s.a().panel(), AnswerPanel::Marked);
        QVERIFY(s.a().answerCorrect());
        // A marked multiple-choice answer starts with the pair's own answer text, then a blank
        // line, then "The correct answer is:" and the list.
        QVERIFY(s.answerText().startsWith(QStringLiteral("Berlin again since 1990.\n\nThe correct answer is:\n\n")));
        // My Answer is enabled here because choices were picked. In the standard pair it stayed
        // off because nothing was typed or chosen.
        QVERIFY(s.a().myAnswerButton()->isEnabled());
        // The correct picture shows with the first tick and flashes.
        QVERIFY(!s.a().correctImage()->isVisible());
        s.a().answerTick();
        QVERIFY(s.a().correctImage()->isVisible() && !s.a().incorrectImage()->isVisible());
        s.a().answerTick();
        QVERIFY(!s.a().correctImage()->isVisible());
        s.click(s.a().button("nextQuestionButton"));
        QCOMPARE(s.record(2).correctTotal, 1);
    }

    // The typed "  tokyo " is accepted against "Tokyo": the leading and trailing spaces and the
    // different letter case do not count against it, as the verdict shows.
    void fillInOneAndSeveralBlanks() {
        Study s;
        s.openMixed();
        s.go(3);
        QCOMPARE(s.q().panel(), QuestionPanel::FillIn);
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("  tokyo "));
        s.click(s.q().checkFillInButton());
        QVERIFY(s.a().answerCorrect());
        QCOMPARE(s.answerText(), QStringLiteral("Tokyo"));
        s.click(s.a().button("nextQuestionButton"));

        s.go(4);
        QCOMPARE(s.q().panel(), QuestionPanel::Blanks);
        // As many blank fields show as the pair has blanks: two here, with the third hidden.
        QVERIFY(s.q().blankField(1)->isVisible() && s.q().blankField(2)->isVisible());
        QVERIFY(!s.q().blankField(3)->isVisible());
        QTest::keyClicks(s.q().blankField(1), QStringLiteral("white"));
        QTest::keyClicks(s.q().blankField(2), QStringLiteral("blue"));
        s.click(s.q().checkBlanksButton());
        QVERIFY(!s.a().answerCorrect());
        // One wrong blank makes the whole answer wrong. The answer text lists every required
        // blank, numbered in order.
        QCOMPARE(s.answerText(), QStringLiteral("You had to answer with all of the following:\n\n1. white\n2. red"));
        s.a().answerTick();
        QVERIFY(s.a().incorrectImage()->isVisible());
        s.click(s.a().button("nextQuestionButton"));
        QCOMPARE(s.record(4).incorrectTotal, 1);
    }

    // Glossary buttons come on fill-in questions of a test deck. A study deck
    // stands in for one here, with the glossary options a test deck would
    // bring, so that Go To Pair can reach each kind of question.
    void glossaryButtonsOnFillInQuestionsOfATestDeck() {
        Study s;
        // The glossary strings are written as app settings before the deck opens. The values for
        // set 2 and set 3 are the ones whose button faces and inserted text are checked below.
        s.program.appFile.writeAppSetting("G1AString2", "\xE6\x97\xA5\xE6\x9C\xAC");
        s.program.appFile.writeAppSetting("G2AString2", "T\xC5\x8Dky\xC5\x8D");
        s.program.appFile.writeAppSetting("G1QString2", "Japon");
        s.program.appFile.writeAppSetting("G1AString3", "rot");
        s.openMixed();
        GlossaryRow* single = s.q().fillInGlossary();
        GlossaryRow* several = s.q().blanksGlossary();
        s.go(3);
        QCOMPARE(s.q().panel(), QuestionPanel::FillIn);
        // While the deck is a study deck, neither the row nor its set picker shows, even on a
        // fill-in question with glossary strings available.
        QVERIFY(!single->isVisible() && !single->setPicker()->isVisible());  // a study deck never shows them

        // These are changed after the deck is open. The next Go To already picks them up, so they
        // are read each time a question is shown.
        s.program.shell.deckKind = DeckKind::Test;
        s.program.testGlossary = {.ShowGlossary = 1, .UseFirstCharacter = 1, .UseGlossarySet = 2};
        s.program.glossarySet = 2;
        s.go(4);
        QCOMPARE(s.q().panel(), QuestionPanel::Blanks);
        QVERIFY(several->isVisible() && !single->isVisible());
        // With UseFirstCharacter set, each button's face is the first character of its string.
        // Clicking it puts the whole string into the first blank.
        QCOMPARE(several->button(1)->text(), QStringLiteral("日"));
        s.click(several->button(1));
        QCOMPARE(s.q().blankField(1)->text(), QStringLiteral("日本"));

        s.go(3);
        // The single-blank row has a set picker, and it shows set 2, the set currently chosen.
        QVERIFY(single->isVisible() && single->setPicker()->isVisible() && !several->isVisible());
        QCOMPARE(single->setSelector()->value(), 2);
        QCOMPARE(single->button(2)->text(), QStringLiteral("T"));
        // Before and after the glossary click, the keyboard stays in the answer field, so the
        // student can go on typing. The click also copies the inserted string to the clipboard.
        QCOMPARE(s.q().focusWidget(), s.q().fillInField());
        s.click(single->button(2));
        QCOMPARE(s.q().fillInField()->text(), QStringLiteral("Tōkyō"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Tōkyō"));
        QCOMPARE(s.q().focusWidget(), s.q().fillInField());

        // Another set stays chosen for the questions that follow.
        QTest::keyClick(single->setSelector(), Qt::Key_Up);
        QCOMPARE(s.program.glossarySet, 3);
        QCOMPARE(single->button(1)->text(), QStringLiteral("r"));
        s.go(4);
        QCOMPARE(several->set(), 3);
        s.click(several->button(1));
        QCOMPARE(s.q().blankField(1)->text(), QStringLiteral("rot"));

        // Asked in reverse the student types the question: its strings make
        // the faces and go in, in the question's font.
        s.program.glossarySet = 2;
        s.program.settings.AnsFirst = 1;
        s.program.settings.QFontName = "DejaVu Serif";
        s.go(3);
        QVERIFY(single->isVisible());
        QCOMPARE(single->button(1)->text(), QStringLiteral("J"));
        // ensurePolished applies the style before the button's font is read. Without it, the test
        // could read the font from before the question font was set.
        single->button(1)->ensurePolished();
        QCOMPARE(single->button(1)->font().family(), QStringLiteral("DejaVu Serif"));
        s.click(single->button(1));
        QCOMPARE(s.q().fillInField()->text(), QStringLiteral("Japon"));
        // Reset so the questions asked after this one are not in reverse order.
        s.program.settings.AnsFirst = 0;

        // Not on other kinds of question, nor when the test deck turns them off.
        s.go(1);
        // Pair 1 is a standard pair, so both rows hide even though the deck is still a test deck
        // with the glossary on.
        QVERIFY(!single->isVisible() && !several->isVisible());
        s.program.testGlossary.ShowGlossary = 0;
        s.go(3);
        QVERIFY(!single->isVisible() && !single->setPicker()->isVisible());
        s.go(4);
        QVERIFY(!several->isVisible());
    }

    // True/false and yes/no reuse the Check and Reenable buttons, renamed. No choice buttons show,
    // and either button answers at once.
    void trueFalseAndYesNo() {
        Study s;
        s.openMixed();
        s.go(5);
        QCOMPARE(s.q().panel(), QuestionPanel::Choices);
        QCOMPARE(s.q().choiceLabel(1)->text(), QStringLiteral("The Above Statement Is:"));
        QCOMPARE(s.q().checkChoicesButton()->text(), QStringLiteral("&True"));
        QCOMPARE(s.q().reenableChoicesButton()->text(), QStringLiteral("&False"));
        for (int k = 1; k <= 6; ++k) QVERIFY(!s.q().choiceButton(k)->isVisible());
        QCOMPARE(s.text(), QStringLiteral("The Danube flows through Vienna."));
        s.click(s.q().checkChoicesButton());
        QVERIFY(s.a().answerCorrect());
        QCOMPARE(s.answerText(), QStringLiteral("The correct answer is:\n\nTrue"));
        s.click(s.a().button("nextQuestionButton"));

        s.go(6);
        QCOMPARE(s.q().choiceLabel(1)->text(), QStringLiteral("The Answer To"));
        QCOMPARE(s.q().choiceLabel(2)->text(), QStringLiteral("The Above Question Is:"));
        QCOMPARE(s.q().checkChoicesButton()->text(), QStringLiteral("&Yes"));
        // Pair 6 expects "Yes", so answering "No" opens the answer straight away with an incorrect
        // verdict.
        s.click(s.q().reenableChoicesButton());  // "No" answers at once
        QVERIFY(s.a().isVisible());
        QVERIFY(!s.a().answerCorrect());
        QCOMPARE(s.answerText(), QStringLiteral("The correct answer is:\n\nYes"));
    }

    // With ClearFIB off, the text typed before Try Again stays in the field. The pair, its record
    // and the empty total show that nothing was scored.
    void tryAgainScoresNothingAndKeepsTheTypedTextWhenAsked() {
        Study s;
        s.program.settings.ClearFIB = 0;
        s.openMixed();
        s.go(3);
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("Kyoto"));
        s.click(s.q().checkFillInButton());
        // Copied by value, because record() returns a live reference that would change along with
        // the record.
        const PairStudyRecord before = s.record(3);
        s.click(s.a().button("tryAgainButton"));
        QCOMPARE(s.program.currentPair, 3);
        QVERIFY(s.record(3) == before);
        QCOMPARE(s.q().fillInField()->text(), QStringLiteral("Kyoto"));
        QCOMPARE(s.q().statusPanel()->total()->text(), QString());
    }

    // Each hint tick flips the button between dim and normal. The message caption tells whether
    // more hints follow. After the last hint, the next click starts again from the first one.
    void hintsStepWithTheirCaptionsAndStopFlashing() {
        Study s;
        s.openTour();
        QCOMPARE(s.program.currentPair, 1);
        QVERIFY(s.q().hintButton()->isEnabled());
        QVERIFY(s.q().hintTimer()->isActive());
        // The first tick after the question opens dims the button.
        s.q().hintTick();
        // Flashing: dim, yet a click works in the dim phase too.
        QVERIFY(s.q().hintButton()->property("flashDim").toBool());
        s.click(s.q().hintButton());
        s.q().hintTick();
        QVERIFY(!s.q().hintButton()->property("flashDim").toBool());
        // Called directly, as the second click would be. It shows the last hint; the click after
        // it wraps round to the first.
        s.q().nextHint();
        s.click(s.q().hintButton());
        const std::vector<UiCall> expected = {
            messageBoxCall("There Are More Hints", "It is in southern Europe.", MessageIcon::Information),
            messageBoxCall("This Is The Last Hint", "Its capital is Rome.", MessageIcon::Information),
            messageBoxCall("There Are More Hints", "It is in southern Europe.", MessageIcon::Information),
        };
        QVERIFY(s.ui.calls() == expected);
        // Once the hints have been seen, the timer stops and the button rests undimmed, yet stays
        // enabled so the hints can be read again.
        QVERIFY(!s.q().hintTimer()->isActive());
        QVERIFY(s.q().hintButton()->isEnabled());
        QVERIFY(!s.q().hintButton()->property("flashDim").toBool());
    }

    // Each of these buttons toggles both its own caption and the matching flag in the pair's
    // record. A second click undoes the first.
    void priorityListAndDisableToggles() {
        Study s;
        s.openMixed();
        s.click(s.q().displayAnswerButton());
        QPushButton* list = s.a().button("judgePriorityListButton");
        QCOMPARE(list->text(), QStringLiteral("&Add Pair To Priority List"));
        s.click(list);
        QCOMPARE(list->text(), QStringLiteral("&Remove Pair From Priority List"));
        QVERIFY(s.record(1).onPriorityList());
        s.click(list);
        QVERIFY(!s.record(1).onPriorityList());

        QPushButton* disable = s.a().button("judgeDisableButton");
        s.click(disable);
        QCOMPARE(disable->text(), QStringLiteral("Re-&enable This Pair"));
        QVERIFY(s.record(1).disabled());
        s.click(disable);
        QCOMPARE(disable->text(), QStringLiteral("&Disable This Pair"));
        QVERIFY(!s.record(1).disabled());
    }

    // With colour coding, a pair put on the priority list from the answer
    // window shows it in its number in every mode, not only in mode 2.
    void aPairPutOnTheListTurnsItsNumberGreenInAnyMode() {
        // Checked in modes 1, 2 and 4. Green here means the number label's Window palette colour
        // is exactly (192, 220, 192), and taking the pair off the list removes it again.
        for (int mode : {1, 2, 4}) {
            Study s;
            s.program.app.AllowColorCoding = 1;
            s.openMixed(mode);
            s.click(s.q().displayAnswerButton());
            QLabel* number = s.a().statusPanel()->number();
            const QColor green(192, 220, 192);
            QVERIFY2(number->palette().color(QPalette::Window) != green, qPrintable(QString::number(mode)));
            s.click(s.a().button("judgePriorityListButton"));
            QVERIFY2(number->palette().color(QPalette::Window) == green, qPrintable(QString::number(mode)));
            s.click(s.a().button("judgePriorityListButton"));
            QVERIFY2(number->palette().color(QPalette::Window) != green, qPrintable(QString::number(mode)));
        }
    }

    // Ctrl+G from the answer window: the answer on show is scored for its own
    // pair as the window hides, then the jump asks for the pair to go to.
    void goToFromTheMainMenuScoresTheAnswerOnShow() {
        Study s;
        s.openMixed();
        s.go(3);
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("Tokyo"));
        s.click(s.q().checkFillInButton());
        QVERIFY(s.a().isVisible());
        // Disables pair 3 while its answer is still on show. This is why the cancelled jump below
        // must not land back on pair 3.
        s.click(s.a().button("disableButton"));
        // The main window's Go To action reads this queued text, just as go() does through the
        // question window.
        s.ui.answerText("5");
        s.main->action(QStringLiteral("goToPairAction"))->trigger();
        QCOMPARE(s.record(3).correctTotal, 1);
        QCOMPARE(s.program.currentPair, 5);
        QVERIFY(!s.a().isVisible());
        QVERIFY(s.q().isVisible());

        // Cancelled, the jump leaves the next question on show, never the
        // pair just disabled.
        s.click(s.q().checkChoicesButton());
        // An empty optional stands for a cancelled input box. Pair 5's True answer is still scored
        // before the jump is abandoned.
        s.ui.answerText(std::nullopt);
        s.main->action(QStringLiteral("goToPairAction"))->trigger();
        QCOMPARE(s.record(5).correctTotal, 1);
        QVERIFY(s.q().isVisible());
        QVERIFY(s.program.currentPair != 3);
    }

    // Once a deck is open, the main window shows the deck's background colour.
    void theMainWindowTakesTheDecksBackgroundColour() {
        Study s;
        s.dir.write("MIXED.KDS", fixture("mixed.KDS"));
        // A .KDD beside the deck holds the deck's settings and is read when the deck opens. Its
        // colour value 255 is expected to paint the red checked below.
        s.dir.write("MIXED.KDD", "[Kardomat]\r\nNoPriority=  1\r\nMWCurBkGndColor=  255\r\n");
        s.open("MIXED.KDS");
        QCOMPARE(s.program.settings.MWCurBkGndColor, 255);
        // The window is given a fixed size so the central widget has real area. The pixel is
        // sampled at the bottom centre, 5 pixels above the edge.
        s.main->resize(400, 200);
        const QImage shot = s.main->centralWidget()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 5), QColor(Qt::red));
    }

    // Browse mode moves with First, Previous, Next and Last. Previous is off on pair 1 and Next is
    // off on the last pair, 6. Find Pair and the status panel's left label are hidden, and nothing
    // is scored.
    void browseModeMovesThroughThePairs() {
        Study s;
        s.openMixed(6);
        QCOMPARE(s.q().windowTitle(), QStringLiteral("Question - Unscored Browse Mode - MIXED.KDS"));
        QCOMPARE(s.q().panel(), QuestionPanel::Browse);
        QCOMPARE(s.program.currentPair, 1);
        QVERIFY(!s.q().browseButton("previousQuestionButton")->isEnabled());
        QVERIFY(!s.q().browseButton("findPairButton")->isVisible());
        QVERIFY(!s.q().statusPanel()->left()->isVisible());
        s.click(s.q().browseButton("nextQuestionButton"));
        QCOMPARE(s.program.currentPair, 2);
        s.click(s.q().browseButton("lastQuestionButton"));
        QCOMPARE(s.program.currentPair, 6);
        QVERIFY(!s.q().browseButton("nextQuestionButton")->isEnabled());
        s.click(s.q().browseButton("previousQuestionButton"));
        QCOMPARE(s.program.currentPair, 5);
        s.click(s.q().browseButton("showAnswerButton"));
        QCOMPARE(s.a().panel(), AnswerPanel::Browse);
        QCOMPARE(s.a().windowTitle(), QStringLiteral("Answer - Unscored Browse Mode - MIXED.KDS"));
        s.click(s.a().button("returnToQuestionButton"));
        QCOMPARE(s.program.currentPair, 5);  // back to the same question
        QVERIFY(s.q().isVisible());
        s.click(s.q().browseButton("firstQuestionButton"));
        QCOMPARE(s.program.currentPair, 1);
        QCOMPARE(s.record(5).correctTotal + s.record(5).incorrectTotal, 0);

        // The browse toggle goes back to the mode browsing began in.
        s.program.settings.PriorityFromBrowse = StudyMode::AllEqual;
        s.w().toggleBrowse();
        QCOMPARE(s.program.settings.NoPriority, StudyMode::AllEqual);
        QCOMPARE(s.q().panel(), QuestionPanel::Display);
        s.click(s.q().browseToggle());
        QCOMPARE(s.program.settings.NoPriority, StudyMode::Browse);
        QCOMPARE(s.q().panel(), QuestionPanel::Browse);
    }

    // The speed bar starts at 100 and the timer ticks every 10 ms. At speed 200 a pair lasts ten
    // ticks. The timer only runs after Start is clicked.
    void fastTimedModeStepsAndWraps() {
        Study s;
        s.openMixed(7);
        QCOMPARE(s.q().panel(), QuestionPanel::Timed);
        QCOMPARE(s.q().speedBar()->value(), 100);
        QVERIFY(!s.q().questionTimer()->isActive());
        s.click(s.q().startTimedButton());
        QVERIFY(s.q().questionTimer()->isActive());
        QCOMPARE(s.q().questionTimer()->interval(), 10);
        s.q().speedBar()->setValue(200);  // ten ticks of 10 ms a pair
        const int first = s.program.currentPair;
        for (int i = 0; i < 10; ++i) s.q().questionTick();
        QCOMPARE(s.program.currentPair, first + 1);
        // Going to pair 6, the last pair, shows that ten more ticks wrap round to pair 1 instead
        // of stopping. Go To leaves Start enabled, so the timer is started again.
        s.go(6);
        s.click(s.q().startTimedButton());
        for (int i = 0; i < 10; ++i) s.q().questionTick();
        QCOMPARE(s.program.currentPair, 1);
        QVERIFY(s.q().questionTimer()->isActive());
        s.click(s.q().pauseTimedButton());
        QVERIFY(!s.q().questionTimer()->isActive());
        s.q().speedBar()->setValue(150);
        s.click(s.q().startTimedButton());
        s.q().questionTick();
        // Reset stops the timer and returns to pair 1. Timed showing scores nothing, so pair 1's
        // totals stay at 0.
        s.click(s.q().resetTimedButton());
        QVERIFY(!s.q().questionTimer()->isActive());
        QCOMPARE(s.program.currentPair, 1);
        QCOMPARE(s.record(1).correctTotal + s.record(1).incorrectTotal, 0);
    }

    // With NumSeconds 2 and a 1000 ms interval, each tick is one second. The first tick shows the
    // countdown "1" in the category label, and the second runs out the time.
    void timedQuestionTurnsIntoAnEmptyAnswer() {
        Study s;
        s.program.settings.UseTimer = 1;
        s.program.settings.NumSeconds = 2;
        s.program.settings.ShowCountdown = 1;
        s.openMixed();
        s.go(3);
        QVERIFY(s.q().questionTimer()->isActive());
        QCOMPARE(s.q().questionTimer()->interval(), 1000);
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("Tokyo"));
        s.q().questionTick();
        QCOMPARE(s.q().statusPanel()->category()->text(), QStringLiteral("1"));
        QVERIFY(s.q().isVisible());
        s.q().questionTick();
        QVERIFY(!s.q().questionTimer()->isActive());
        QVERIFY(s.a().isVisible());
        // When the time runs out, the answer is shown as unanswered. My Answer stays off even
        // though text was typed.
        QVERIFY(!s.a().answerCorrect());  // what was typed does not count
        QVERIFY(!s.a().myAnswerButton()->isEnabled());
    }

    // AutoQTime 2 keeps the question up for two ticks. AutoATime 2 keeps the answer up through two
    // ticks, and the third tick returns to the question.
    void autopilotShowsQuestionAndAnswerWithoutScoring() {
        Study s;
        s.program.settings.AutoPilot = 1;
        s.program.settings.AutoQTime = 2;
        s.program.settings.AutoATime = 2;
        s.openMixed();
        s.q().questionTick();
        QVERIFY(s.q().isVisible());
        s.q().questionTick();
        QVERIFY(s.a().isVisible());
        s.a().answerTick();
        s.a().answerTick();
        QVERIFY(s.a().isVisible());
        s.a().answerTick();  // the tick after AutoATime
        QVERIFY(!s.a().isVisible());
        QVERIFY(s.q().isVisible());
        // Autopilot only shows pairs: pair 1's totals and the total label stay empty.
        QCOMPARE(s.record(1).correctTotal + s.record(1).incorrectTotal, 0);
        QCOMPARE(s.q().statusPanel()->total()->text(), QString());
    }

    // With ContinueOnCorrect, a right answer is scored and the next question comes after one
    // answer tick. A wrong one stays on show for the student.
    void continueOnCorrectMovesOnAfterOneTick() {
        Study s;
        s.program.settings.ContinueOnCorrect = 1;
        s.openMixed();
        s.go(5);
        s.click(s.q().checkChoicesButton());  // True: right
        s.a().answerTick();
        QVERIFY(!s.a().isVisible());
        QCOMPARE(s.record(5).correctTotal, 1);
        s.go(5);
        s.click(s.q().reenableChoicesButton());  // False: wrong, waits
        s.a().answerTick();
        s.a().answerTick();
        QVERIFY(s.a().isVisible());
    }

    void picturesPagesAndSoundFillTheirPanes() {
        Study s;
        s.openTour();
        // Pair 1: text and picture side by side; its answer has a sound.
        QCOMPARE(s.q().pane()->paneLayout(), PaneLayout::Split);
        QCOMPARE(s.q().pane()->picture()->picture().size(), QSize(300, 200));
        QCOMPARE(s.q().statusPanel()->category()->text(), QStringLiteral("Flags"));
        // Clicking the picture opens the zoom view at the picture's own size. Clicking the zoom
        // view closes it.
        QTest::mouseClick(s.q().pane()->picture(), Qt::LeftButton);
        QVERIFY(s.w().pictureZoom()->isVisible());
        QCOMPARE(s.w().pictureZoom()->picture().size(), QSize(300, 200));
        QTest::mouseClick(s.w().pictureZoom(), Qt::LeftButton);
        QVERIFY(!s.w().pictureZoom()->isVisible());
        // The question has no sound, so its player has no source and Play is off. The answer's
        // player gets the sound file.
        QCOMPARE(s.q().player()->source(), QString());
        QVERIFY(!s.q().player()->playButton()->isEnabled());
        s.click(s.q().displayAnswerButton());
        QVERIFY(s.a().player()->source().endsWith(QStringLiteral("chime.wav")));
        QVERIFY(s.a().player()->playButton()->isEnabled());
        QCOMPARE(s.a().pane()->paneLayout(), PaneLayout::TextOnly);  // a sound takes no pane
        s.click(s.a().button("correctButton"));

        // Pair 7: the rich-text page over the picture area.
        s.go(7);
        QCOMPARE(s.q().pane()->paneLayout(), PaneLayout::Split);
        QVERIFY(s.q().pane()->page()->isVisible());
        QVERIFY(s.q().pane()->page()->toPlainText().contains(QStringLiteral("The Alps")));
        // Pair 2: text only, full width.
        s.go(2);
        QCOMPARE(s.q().pane()->paneLayout(), PaneLayout::TextOnly);
        QVERIFY(!s.q().pane()->page()->isVisible());
    }

    // The media stack is started by the first sound or video a pair needs,
    // never by opening a deck or asking its pairs.
    void aDeckWithoutSoundOrVideoMakesNoMediaObject() {
        Study s;
        s.openMixed();
        s.click(s.q().displayAnswerButton());
        s.click(s.a().button("correctButton"));
        QVERIFY(s.q().isVisible());
        for (QWidget* window : {static_cast<QWidget*>(&s.q()), static_cast<QWidget*>(&s.a())}) {
            QVERIFY(window->findChildren<QMediaPlayer*>().isEmpty());
            QVERIFY(window->findChildren<QAudioOutput*>().isEmpty());
            QVERIFY(window->findChildren<QVideoWidget*>().isEmpty());
        }
        // player() is checked as well as the widget trees, so no media object exists anywhere, not
        // even one kept outside the windows' children.
        QCOMPARE(s.q().player()->player(), nullptr);
        QCOMPARE(s.a().player()->player(), nullptr);
        QVERIFY(s.main->findChildren<QMediaPlayer*>().isEmpty());
    }

    void missingAndIncompatiblePicturesAreReported() {
        Study s;
        // The deck has two pairs, and each names a picture: one that does not exist and one that
        // cannot be shown.
        s.dir.write("pic.tif", "II*\0");
        s.dir.write("PICS.KDS", "Q1=<BMP>nowhere.png%Where is it?\r\nA1=Lost\r\nQ2=<BMP>pic.tif%A TIFF?\r\nA2=Yes\r\n");
        s.program.settings.HighRange = 2;
        s.open("PICS.KDS");
        // Only one message comes on open, for pair 1's missing file. The picture pane is then left
        // with an empty image.
        QCOMPARE(s.ui.calls().size(), std::size_t(1));
        QCOMPARE(s.ui.calls()[0].caption, std::string("Missing Graphics File"));
        QCOMPARE(s.ui.calls()[0].text, std::string("Kardomat Cannot Locate The Graphics File nowhere.png Referenced By "
                                                   "The Currently-Displayed Question Or Answer. Please Check Its Path In "
                                                   "The Editor's Associated Files Page."));
        QCOMPARE(s.q().pane()->picture()->picture(), QImage());
        s.ui.clearCalls();
        s.go(2);
        // After clearCalls, the Go To input box is call 0. The Incompatible Graphics File warning
        // follows as call 1.
        QCOMPARE(s.ui.calls().size(), std::size_t(2));  // the input box, then the message
        QCOMPARE(s.ui.calls()[1].caption, std::string("Incompatible Graphics File"));
        QCOMPARE(s.ui.calls()[1].icon, MessageIcon::Warning);
    }

    void goToPairChecksTheNumber() {
        Study s;
        s.openMixed();
        // 99 is outside the mixed deck's range of 1 to 6. The message names that range, and the
        // current pair stays 1.
        s.go(99);
        QVERIFY(s.ui.calls().back() == plainMessage("Please Enter A Number Between 1 And 6"));
        QCOMPARE(s.program.currentPair, 1);
        s.go(4);
        QCOMPARE(s.program.currentPair, 4);
        QCOMPARE(s.q().panel(), QuestionPanel::Blanks);
        QCOMPARE(s.ui.calls()[0].caption, std::string("Pair Number"));
        QCOMPARE(s.ui.calls()[0].text, std::string("Enter Number Of Pair To Go To"));
    }

    void windowPlacesComeFromAndGoBackToTheDeckSettings() {
        Study s;
        // A saved left edge beyond the screen is not used as it is: the window opens at x = 30,
        // while the saved top and size are kept.
        s.program.settings.QLeft = 5000;  // beyond the screen
        s.program.settings.QTop = 80;
        s.program.settings.QWidth = 700;
        s.program.settings.QHeight = 420;
        s.openMixed();
        QCOMPARE(s.q().pos(), QPoint(30, 80));
        QCOMPARE(s.q().size(), QSize(700, 420));
        // Moving the question window and then showing the answer writes the new place back into
        // the deck settings.
        s.q().move(40, 90);
        s.click(s.q().displayAnswerButton());
        QCOMPARE(s.program.settings.QLeft, 40);
        QCOMPARE(s.program.settings.QTop, 90);
        // SyncWin: the answer window takes the question window's place.
        QCOMPARE(s.a().pos(), QPoint(40, 90));
        QCOMPARE(s.a().size(), QSize(700, 420));
    }

    // The question window keeps where the user put it while it shows one pair
    // after another without hiding (browsing, Go To, the fast timed mode).
    // The deck's fonts show from the very first question and answer window,
    // with a skin too; the My Answer window shows the answer font.
    void theDecksFontsShowFromTheFirstWindowOn() {
        // Runs once without a skin and once with a skin, so a skin's styling cannot hide the
        // deck's fonts.
        for (const char* skin : {"None", "Blue Glow"}) {
            Study s;
            SkinData skins;
            skins.useSkin(QStringLiteral(KARDOMAT_SOURCE_DIR "/Skins"), QString::fromLatin1(skin));
            s.program.settings.QFontName = "Nimbus Mono PS";
            s.program.settings.QFontSize = 21;
            s.program.settings.AFontName = "URW Bookman";
            s.program.settings.AFontSize = 17;
            s.program.settings.AFontStyle = FontStyle{.bold = false, .italic = true};
            s.openMixed();
            // QTRY_VERIFY waits until the pane is on show. Both the viewport font and the
            // document's default font are then checked, because either one alone could differ.
            const auto shows = [&](QTextEdit* pane, const char* family, int points, bool italic) {
                QTRY_VERIFY(pane->isVisible());
                const QFont font = pane->viewport()->font();
                QVERIFY2(font.family() == QLatin1String(family), qPrintable(QString::fromLatin1(skin) + ": " + font.family()));
                QCOMPARE(font.pointSize(), points);
                QCOMPARE(font.italic(), italic);
                QCOMPARE(pane->document()->defaultFont().family(), QString::fromLatin1(family));
            };
            shows(s.q().pane()->textPane(), "Nimbus Mono PS", 21, false);
            s.go(3);
            QTest::keyClicks(s.q().fillInField(), QStringLiteral("Kyoto"));
            // The fill-in field takes the answer font, since the student types an answer there.
            QCOMPARE(s.q().fillInField()->font().family(), QStringLiteral("URW Bookman"));
            s.click(s.q().checkFillInButton());
            shows(s.a().pane()->textPane(), "URW Bookman", 17, true);
            MyAnswerDialog* mine = s.w().myAnswerDialog();
            // Queued ahead of showMyAnswer, so the event loop closes the dialog without waiting
            // for a user. The font is then read from its text box.
            QTimer::singleShot(0, mine, [mine] { mine->accept(); });
            s.a().showMyAnswer();
            const QFont font = mine->findChild<QPlainTextEdit*>()->font();
            QCOMPARE(font.family(), QStringLiteral("URW Bookman"));
            QCOMPARE(font.italic(), true);
            // Turns the skin off again so it does not carry into the next round.
            skins.deactivate();
        }
    }

    // A right click on the text opens the pair menu, which ends with the
    // text's Copy and Select All; over the picture it has no Copy.
    void thePairMenuOpensOverTheText() {
        Study s;
        s.openTour();
        // Sends a context-menu event straight to the widget. The single-shot timer runs inside the
        // popup's own event loop: it records each non-separator action, with " (off)" added when
        // disabled, then closes the menu so sendEvent returns. If no popup opens, the list stays
        // empty.
        const auto menuOver = [](QWidget* target) {
            QStringList shown;
            QTimer::singleShot(0, [&shown] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) shown << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
                menu->close();
            });
            const QPoint at(10, 10);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            return shown;
        };
        const QStringList overText = menuOver(s.q().pane()->textPane()->viewport());
        QVERIFY2(overText.contains(QStringLiteral("&Go To Pair...")), qPrintable(overText.join(QLatin1Char('|'))));
        // With nothing selected, Copy is off. After selectAll it comes on.
        QCOMPARE(overText.mid(overText.size() - 2),
                 QStringList({QStringLiteral("Cop&y (off)"), QStringLiteral("Select &All")}));
        s.q().pane()->textPane()->selectAll();
        QVERIFY(menuOver(s.q().pane()->textPane()->viewport()).contains(QStringLiteral("Cop&y")));

        const QStringList overPicture = menuOver(s.q().pane()->picture());
        QVERIFY(overPicture.contains(QStringLiteral("&Go To Pair...")));
        QVERIFY(!overPicture.contains(QStringLiteral("Select &All")));

        s.click(s.q().displayAnswerButton());
        const QStringList answer = menuOver(s.a().pane()->textPane()->viewport());
        // A standard pair has nothing typed or chosen, so Show MY Answer is off in the answer's
        // menu too.
        QVERIFY(answer.contains(QStringLiteral("&Show MY Answer... (off)")));
        QCOMPARE(answer.last(), QStringLiteral("Select &All"));
    }

    // A whole run without the mouse: every kind of question, a hint, a
    // comment, Go To and browsing, by keys alone, each sent to the widget that
    // has the keyboard focus.
    void aStudyRunByKeysAlone() {
        Study s;
        s.openTour();
        // The window that came up takes the keyboard once it is active.
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTRY_VERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->isVisible(),
                         "nothing has the keyboard focus");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        };
        const auto type = [](const QString& text) {
            QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        // The focus widget stays null until the window is active, so the test waits for that
        // before sending any key.
        QVERIFY(QTest::qWaitForWindowActive(&s.q()));

        // 1: a standard pair with two hints; Enter shows the answer, Enter
        // again judges it with the focused "Correct".
        press(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(s.ui.calls().back() ==
                messageBoxCall("There Are More Hints", "It is in southern Europe.", MessageIcon::Information));
        QTRY_COMPARE(QApplication::focusWidget(), s.q().displayAnswerButton());
        press(Qt::Key_Return);
        QVERIFY(s.a().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&s.a()));
        press(Qt::Key_Return);
        QCOMPARE(s.record(1).correctTotal, 1);

        // 2: multiple choice; the first choice has the focus, Tab goes on to
        // the second, the digits pick, Enter checks and moves on.
        QCOMPARE(s.program.currentPair, 2);
        QVERIFY(QTest::qWaitForWindowActive(&s.q()));
        QTRY_COMPARE(QApplication::focusWidget(), s.q().choiceButton(1));
        press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), s.q().choiceButton(2));
        const QStringList lines = s.text().split(QLatin1Char('\n'));
        for (int k = 1; k <= 4; ++k)
            if (lines[k + 1].contains(QStringLiteral("Madrid")) || lines[k + 1].contains(QStringLiteral("Lisbon")))
                press(Qt::Key_0 + k);
        press(Qt::Key_Return);
        QVERIFY(s.a().answerCorrect());
        press(Qt::Key_Return);
        QCOMPARE(s.record(2).correctTotal, 1);

        // 3: one blank; then the comment of the answer.
        type(QStringLiteral("Tokyo"));
        // The keypad's Enter checks the blank just as Return does.
        press(Qt::Key_Enter);
        QVERIFY(s.a().answerCorrect());
        // In the answer window Ctrl+H shows the answer's comment.
        press(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(s.ui.calls().back() == messageBoxCall("This Is The Last Comment",
                                                      "Tokyo has been the capital since 1868.",
                                                      MessageIcon::Information));
        press(Qt::Key_Return);
        QCOMPARE(s.record(3).correctTotal, 1);

        // 4: two blanks, Tab between them.
        type(QStringLiteral("white"));
        press(Qt::Key_Tab);
        type(QStringLiteral("red"));
        press(Qt::Key_Return);
        QVERIFY(s.a().answerCorrect());
        press(Qt::Key_Return);

        // 5 and 6: true/false and yes/no by their letters.
        press(Qt::Key_T);
        QVERIFY(s.a().answerCorrect());
        press(Qt::Key_Return);
        press(Qt::Key_N);
        QVERIFY(!s.a().answerCorrect());
        press(Qt::Key_Return);
        QCOMPARE(s.record(6).incorrectTotal, 1);

        // Go To from the keyboard, then browsing: Enter on the focused "Next
        // Question", Tab on to "Show Answer", Enter goes back to the question.
        s.ui.answerText("2");
        press(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(s.program.currentPair, 2);
        press(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(s.q().panel(), QuestionPanel::Browse);
        QTRY_COMPARE(QApplication::focusWidget(), s.q().browseButton("nextQuestionButton"));
        const int browsed = s.program.currentPair;
        press(Qt::Key_Return);
        QCOMPARE(s.program.currentPair, browsed + 1);
        // Two Tabs take the focus from Next Question to Show Answer, following the browse panel's
        // order.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.q().browseButton("showAnswerButton"));
        press(Qt::Key_Return);
        QVERIFY(s.a().isVisible());
        QCOMPARE(s.a().panel(), AnswerPanel::Browse);
        QVERIFY(QTest::qWaitForWindowActive(&s.a()));
        press(Qt::Key_Return);
        QVERIFY(s.q().isVisible());
        // Leaving the browse answer goes back to the same pair. Ctrl+B then leaves browsing.
        QCOMPARE(s.program.currentPair, browsed + 1);
        press(Qt::Key_B, Qt::ControlModifier);
        QVERIFY(s.q().panel() != QuestionPanel::Browse);
    }

    // Screen readers: every control, pane and picture on show has a name, and
    // the question, and the answer with its verdict, are said as they appear.
    void screenReadersGetNamesAndTheNewTexts() {
        Study s;
        s.openTour();
        // A widget counts as a control if it takes focus or is a label, a scaled picture or a
        // button. Empty labels with no picture and no accessible name are skipped.
        const auto allNamed = [](QWidget* window) {
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->isVisible()) continue;
                const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel*>(w) ||
                                     w->inherits("ScaledPicture") || qobject_cast<QAbstractButton*>(w);
                if (!control) continue;
                if (const auto* label = qobject_cast<QLabel*>(w); label && label->text().isEmpty() &&
                                                                   label->pixmap().isNull() &&
                                                                   label->accessibleName().isEmpty())
                    continue;  // an empty line of instructions
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(face && !face->text(QAccessible::Name).trimmed().isEmpty(),
                         qPrintable(window->objectName() + "/" + w->objectName()));
            }
        };
        // What is said as it appears: the pane's accessible description (its
        // change raises the accessibility event screen readers listen to).
        const auto lastSaidBy = [](QWidget* pane) {
            return QAccessible::queryAccessibleInterface(pane)->text(QAccessible::Description);
        };
        // 1: a picture, a sound and a hint.
        allNamed(&s.q());
        QCOMPARE(lastSaidBy(s.q().pane()->textPane()), QStringLiteral("Which country has this flag?"));
        s.click(s.q().displayAnswerButton());
        allNamed(&s.a());
        QCOMPARE(lastSaidBy(s.a().pane()->textPane()), QStringLiteral("Italy"));
        s.click(s.a().button("correctButton"));
        // 2: multiple choice, said with its choices; the verdict comes first.
        allNamed(&s.q());
        // A multiple-choice question is spoken with its numbered choices after a blank line.
        QVERIFY(lastSaidBy(s.q().pane()->textPane()).startsWith(QStringLiteral("Which of these are capitals?\n\n1. ")));
        // The tour's second pair has two right choices, so picking choice 1 alone cannot be the
        // whole answer. The verdict is therefore "Incorrect".
        s.click(s.q().choiceButton(1));
        s.click(s.q().checkChoicesButton());
        allNamed(&s.a());
        QVERIFY(lastSaidBy(s.a().pane()->textPane()).startsWith(QStringLiteral("Incorrect. ")));
        QVERIFY(lastSaidBy(s.a().pane()->textPane()).contains(QStringLiteral("The correct answer is:")));
        s.click(s.a().button("nextQuestionButton"));
        // 3 and 4: the fields are named.
        allNamed(&s.q());
        QCOMPARE(QAccessible::queryAccessibleInterface(s.q().fillInField())->text(QAccessible::Name),
                 QStringLiteral("Your Answer"));
        // The number label's name includes the current pair's number, 3 here.
        QCOMPARE(QAccessible::queryAccessibleInterface(s.q().statusPanel()->number())->text(QAccessible::Name),
                 QStringLiteral("Pair Number: 3"));
    }

    // Moving, resizing, browsing and Go To all keep the window where the user put it. The new
    // width is also saved to QWidth.
    void theQuestionWindowKeepsItsPlaceWhileBrowsing() {
        Study s;
        s.openMixed(6);
        s.q().move(40, 90);
        s.q().resize(720, 430);
        s.click(s.q().browseButton("nextQuestionButton"));
        QCOMPARE(s.program.currentPair, 2);
        QCOMPARE(s.q().pos(), QPoint(40, 90));
        QCOMPARE(s.q().size(), QSize(720, 430));
        QCOMPARE(s.program.settings.QWidth, 720);
        s.q().resize(700, 420);
        s.go(4);
        QCOMPARE(s.q().size(), QSize(700, 420));
    }

    // The comment button flashes on the same scheme as the hint button. Showing the last comment
    // stops its timer and leaves it undimmed.
    void commentsStepAndStayQuietAfterARightAnswerWhenAsked() {
        Study s;
        s.openTour();
        s.go(3);
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("Kyoto"));
        s.click(s.q().checkFillInButton());
        QVERIFY(s.a().commentButton()->isEnabled());
        QVERIFY(s.a().commentTimer()->isActive());
        s.a().commentTick();
        QVERIFY(s.a().commentButton()->property("flashDim").toBool());
        s.ui.clearCalls();
        s.click(s.a().commentButton());
        QVERIFY(s.ui.calls() == std::vector<UiCall>{messageBoxCall("This Is The Last Comment",
                                                                   "Tokyo has been the capital since 1868.",
                                                                   MessageIcon::Information)});
        QVERIFY(!s.a().commentTimer()->isActive());
        QVERIFY(!s.a().commentButton()->property("flashDim").toBool());
        s.click(s.a().button("tryAgainButton"));

        // With NoComment on, a right answer leaves the comment button off and its timer stopped.
        s.program.settings.NoComment = 1;
        QTest::keyClicks(s.q().fillInField(), QStringLiteral("Tokyo"));
        s.click(s.q().checkFillInButton());
        QVERIFY(!s.a().commentButton()->isEnabled());
        QVERIFY(!s.a().commentTimer()->isActive());
    }

    void aHintNamingASoundPlaysIt() {
        Study s;
        s.dir.write("bell.wav", fixture("tour/chime.wav"));
        // The hint names a sound file, so showing it loads that file into the question's player.
        // It also gives a last-hint message with empty text.
        s.dir.write("SOUND.KDS", "Q1=<HC1>bell.wav%What rings?\r\nA1=A bell\r\n");
        s.open("SOUND.KDS");
        s.ui.clearCalls();
        s.q().nextHint();
        QVERIFY(s.ui.calls() == std::vector<UiCall>{messageBoxCall("That Was The Last Hint", "", MessageIcon::Information)});
        QCOMPARE(QFileInfo(s.q().player()->source()).fileName(), QStringLiteral("bell.wav"));
    }

    void aHintNamingAProgramRunsOnlyAfterYes() {
        Study s;
        const std::string marker = s.dir.file("ran");
        s.dir.write("quiz.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
        std::filesystem::permissions(s.dir.file("quiz.sh"), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        // The hint names a script that touches a marker file. It is run only after the YesNo
        // question is answered Yes.
        s.dir.write("RUN.KDS", "Q1=<HC1>" + s.dir.file("quiz.sh") + "%Run it?\r\nA1=Yes\r\n");
        s.open("RUN.KDS");
        s.ui.clearCalls();
        s.ui.answer(MessageResult::No);
        s.q().nextHint();
        // After No, the question comes first and the last-hint message follows.
        QCOMPARE(s.ui.calls().size(), std::size_t(2));
        QCOMPARE(s.ui.calls()[0].caption, std::string("Run Program?"));
        QCOMPARE(s.ui.calls()[0].buttons, MessageButtons::YesNo);
        QVERIFY(s.ui.calls()[1] == messageBoxCall("That Was The Last Hint", "", MessageIcon::Information));
        s.ui.answer(MessageResult::Yes);
        s.q().nextHint();
        // QTRY_VERIFY waits, because the script runs as its own process and may finish after
        // nextHint returns.
        QTRY_VERIFY(std::filesystem::exists(marker));
    }

    void autopilotButtonsStopAndPause() {
        Study s;
        s.program.settings.AutoPilot = 1;
        // AutoQTime 1 opens the answer after a single question tick.
        s.program.settings.AutoQTime = 1;
        s.openMixed();
        s.go(5);
        s.q().questionTick();
        QVERIFY(s.a().isVisible());
        QVERIFY(!s.a().correctImage()->isVisible() && !s.a().incorrectImage()->isVisible());
        QToolButton* pause = s.a().findChild<QToolButton*>(QStringLiteral("pauseAutopilotButton"));
        QToolButton* stop = s.a().findChild<QToolButton*>(QStringLiteral("stopAutopilotButton"));
        QVERIFY(pause->isVisible() && stop->isVisible());
        // Pause stops the answer timer and a second click starts it again. Stop ends autopilot and
        // hides its own button.
        s.click(pause);
        QVERIFY(!s.a().answerTimer()->isActive());
        s.click(pause);
        QVERIFY(s.a().answerTimer()->isActive());
        s.click(stop);
        QVERIFY(s.program.autopilotStopped);
        QVERIFY(!stop->isVisible());
        s.click(s.a().button("nextQuestionButton"));
        // Once autopilot is stopped, Next Question scores the pair. Exactly one score is recorded.
        QCOMPARE(s.record(5).correctTotal + s.record(5).incorrectTotal, 1);  // scored again
    }

    void aTextOnlyQuestionShowsTheCommonPicture() {
        Study s;
        s.dir.write("flag.png", fixture("tour/flag.png"));
        // ShowForAllQ with AllQGraphic gives a text-only question the common picture in a split
        // pane. The answer is left out because the answer-side option is off.
        s.program.settings.ShowForAllQ = 1;
        s.program.settings.AllQGraphic = s.dir.file("flag.png");
        s.openMixed();
        QCOMPARE(s.q().pane()->paneLayout(), PaneLayout::Split);
        QCOMPARE(s.q().pane()->picture()->picture().size(), QSize(300, 200));
        s.click(s.q().displayAnswerButton());
        QCOMPARE(s.a().pane()->paneLayout(), PaneLayout::TextOnly);  // ShowForAllA is off
    }

    void questionOnlyModeAndKeepingTheQuestionOpen() {
        Study s;
        s.openMixed();
        // With QOnly on, Display Answer skips the answer window and moves straight to the next
        // pair, 2.
        s.program.settings.QOnly = 1;  // a new deck starts with it off
        s.click(s.q().displayAnswerButton());
        QVERIFY(!s.a().isVisible());
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.program.currentPair, 2);

        s.program.settings.QOnly = 0;
        s.program.settings.KeepQOpen = 1;
        s.go(1);
        s.click(s.q().displayAnswerButton());
        QVERIFY(s.a().isVisible());
        // KeepQOpen leaves the question window on show while the answer window is up.
        QVERIFY(s.q().isVisible());  // under the answer
        s.click(s.a().button("correctButton"));
        QCOMPARE(s.program.currentPair, 3);  // pair 2 was asked in this pass already
        QVERIFY(!s.a().isVisible());
    }

    void leitnerModeShowsTheBox() {
        Study s;
        s.program.settings.LeitnerAskBeforeDue = 1;
        // LeitnerAskBeforeDue lets a question be asked before it is due. The status panel's box
        // label shows box 1 for this deck's pair.
        s.openMixed(5);
        QCOMPARE(s.q().windowTitle(), QStringLiteral("Question - Leitner Box System Mode - MIXED.KDS"));
        QVERIFY(s.q().statusPanel()->box()->isVisible());
        QCOMPARE(s.q().statusPanel()->box()->text(), QStringLiteral("1"));
    }

    void aQuestionThatCannotBeReadIsReportedAndSkipped() {
        Study s;
        // Pair 2 begins with a tag that cannot be read, while pairs 1 and 3 are plain.
        s.dir.write("BAD.KDS", "Q1=Fine?\r\nA1=Yes\r\nQ2=<XYZ>what%text\r\nA2=x\r\nQ3=Also fine?\r\nA3=Yes\r\n");
        s.open("BAD.KDS");
        s.ui.clearCalls();
        s.go(2);
        const std::vector<UiCall>& calls = s.ui.calls();
        QVERIFY(calls.back() == messageBoxCall("Question Syntax Error",
                                               "Kardomat Has Encountered An Error In Question     2  And Cannot "
                                               "Correctly Process This Question.  ",
                                               MessageIcon::Error));
        // The pair that cannot be read is shown with empty text on the Display panel. Display
        // Answer then moves to another pair instead of opening an answer.
        QCOMPARE(s.text(), QString());
        QCOMPARE(s.q().panel(), QuestionPanel::Display);
        s.click(s.q().displayAnswerButton());  // nothing to answer: on to another pair
        QVERIFY(!s.a().isVisible());
        QVERIFY(s.program.currentPair != 2);
        QVERIFY(s.q().isVisible());
    }

    void verticalCentringPutsBlankLinesInFront() {
        Study s;
        // CenterV puts newlines before the question, and the question itself still ends the text.
        s.program.settings.CenterV = 1;
        s.openMixed();
        QVERIFY(s.text().startsWith(QLatin1Char('\n')));
        QVERIFY(s.text().endsWith(QStringLiteral("\nWhat is the capital of France?")));
    }

    void closingTheQuestionWindowClosesTheDeck() {
        Study s;
        s.openMixed();
        QVERIFY(s.program.shell.deckOpen);
        // Closing the question window closes the whole deck. It also leaves the deck's .KDD
        // settings file in the folder.
        s.q().close();
        QVERIFY(!s.program.shell.deckOpen);
        QVERIFY(!s.q().isVisible());
        QVERIFY(std::filesystem::exists(s.dir.file("MIXED.KDD")));
    }
};

// Builds the application object and runs the private slots in the order they are declared. The
// .moc include is needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(StudyWindowsTest)
#include "study_windows_test.moc"
