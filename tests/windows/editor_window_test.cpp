// The pair editor's window driven through its real controls, opened from the
// main window's commands over real decks, with every message answered by the
// scripted user interface.
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/answer_window.h"
#include "windows/editor_window.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"

#include "support/test_program.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Returns a fixture's whole content from the KARDOMAT_FIXTURES folder, unwrapped with value().
std::string fixture(const std::string& name) { return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value(); }

// A program over a temporary folder with the main window as its view, on
// the fixture deck of every question type.
struct Editing : TestProgram {
    std::unique_ptr<MainWindow> main;
    std::string deckPath;

    // A fixed shuffle seed keeps any shuffled order the same in every run. AutoSavePair starts at
    // 1, and tests that need the save question set it to 0 before editing.
    Editing() : TestProgram({.shuffleSeed = 7}) {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
        program.app.AutoSavePair = 1;
        main = std::make_unique<MainWindow>(&program);
    }
    // Hides an editor window that exists, then closes the deck only if a test has not already
    // closed it, as closingTheProgramWithTheEditorOpenAsksFirst does.
    ~Editing() {
        if (main && main->existingEditorWindow()) main->existingEditorWindow()->hide();
        if (program.shell.deckOpen) closeDeck(program);
    }
    // The fixture is copied into the temporary folder first, so saves change only the copy.
    void openMixed() {
        dir.write("MIXED.KDS", fixture("mixed.KDS"));
        deckPath = dir.file("MIXED.KDS");
        main->openDeck(deckPath);
        QVERIFY(program.shell.deckOpen);
    }
    // Opens the editor on pair `n` as "Edit Current Q&A Pair" does.
    void edit(int n) {
        // Set before triggering, because the action opens the editor on the current pair.
        program.currentPair = n;
        trigger("editPairAction");
        QVERIFY(e().isVisible());
    }
    // Looks the action up by objectName and checks it exists and is enabled, so a disabled menu
    // item fails with its name.
    void trigger(const char* name) {
        QAction* item = main->action(QString::fromLatin1(name));
        QVERIFY2(item, name);
        QVERIFY2(item->isEnabled(), name);
        item->trigger();
    }
    // The editor window the main window holds; tests use it only after an action has shown it.
    EditorWindow& e() { return *main->editorWindow(); }
    void click(const char* name) {
        QPushButton* b = e().button(name);
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Radio buttons and check boxes take clicks on their mark and caption only.
    void click(QAbstractButton* b) {
        QVERIFY(b && b->isEnabled());
        // The click lands 8 pixels in from the left, on the indicator, halfway down.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    void type(QWidget* box, const QString& text) {
        // Focus first, so the keys arrive as if the user had clicked into the box.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    void replaceQuestion(const QString& text) {
        // Selecting everything first makes typing replace the whole question.
        e().questionMemo()->selectAll();
        type(e().questionMemo(), text);
    }
    // The deck as saved on disk, for byte-for-byte comparisons before and after.
    std::string deckFile() { return readWholeFile(deckPath).value(); }
    // Pair `n` as the deck holds it: "Qn=question$#$!An=answer".
    QString pairText(int n) { return QString::fromStdString(std::string(storedPairText(program, n))); }
    QuestionWindow& q() { return *main->studyWindows()->question(); }
    AnswerWindow& a() { return *main->studyWindows()->answer(); }
};

}  // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("KARDOMAT_SPEECH_ENGINE", "none"); }

    void eachTypeShowsItsControlsAndStoresThePairAsItWas_data() {
        // Pairs 1 to 6 of the mixed deck hold one question type each. "yes" is the caption of the
        // All-correct button: "A&ll The Above" for the choice and fill-in types, True or Yes for
        // the two-way types. several is set only for the multiple fill-in pair.
        QTest::addColumn<int>("pair");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<bool>("several");
        QTest::newRow("standard") << 1 << int(QuestionType::Standard) << "A&ll The Above" << false;
        QTest::newRow("multiple choice") << 2 << int(QuestionType::MultipleChoice) << "A&ll The Above" << false;
        QTest::newRow("fill-in") << 3 << int(QuestionType::FillIn) << "A&ll The Above" << false;
        QTest::newRow("multiple fill-in") << 4 << int(QuestionType::MultipleFillIn) << "A&ll The Above" << true;
        QTest::newRow("true/false") << 5 << int(QuestionType::TrueFalse) << "True" << false;
        QTest::newRow("yes/no") << 6 << int(QuestionType::YesNo) << "Yes" << false;
    }
    // Each control group must be enabled exactly for the types that use it, and a freshly opened
    // pair must not be marked as edited.
    void eachTypeShowsItsControlsAndStoresThePairAsItWas() {
        QFETCH(int, pair);
        QFETCH(int, type);
        QFETCH(QString, yes);
        QFETCH(bool, several);
        Editing s;
        s.openMixed();
        const QString before = s.pairText(pair);
        s.edit(pair);
        const QuestionType t = QuestionType(type);
        QVERIFY(s.e().typeButton(t)->isChecked());
        QCOMPARE(s.e().choiceBox(1)->isEnabled(), t == QuestionType::MultipleChoice);
        QCOMPARE(s.e().choiceCheck(6)->isEnabled(), t == QuestionType::MultipleChoice);
        QCOMPARE(s.e().fillInBox(1)->isEnabled(), usesFillIns(t));
        QCOMPARE(s.e().multipleFillIn()->isEnabled(), usesFillIns(t));
        QCOMPARE(s.e().multipleFillIn()->isChecked(), several);
        QCOMPARE(s.e().correctLabel()->isEnabled(), t == QuestionType::MultipleChoice || isTwoWay(t));
        QCOMPARE(s.e().correctButton(CorrectAnswer::Checked)->isEnabled(), t == QuestionType::MultipleChoice);
        QCOMPARE(s.e().correctButton(CorrectAnswer::All)->text(), yes);
        QVERIFY(!s.e().windowTitle().endsWith(QLatin1Char('*')));
        // Saved unchanged, the pair is stored as it was.
        s.click("saveButton");
        QCOMPARE(s.pairText(pair), before);
        QVERIFY(s.ui.calls().empty());
    }

    // One pair is reworked through three types, saving after each, to show how each control shows
    // up in the stored text.
    void theControlsComposeThePair() {
        Editing s;
        s.openMixed();
        s.edit(2);
        QCOMPARE(s.e().choiceBox(2)->text(), QStringLiteral("Bonn"));
        QVERIFY(s.e().choiceCheck(1)->isChecked() && s.e().choiceCheck(2)->isChecked());
        QVERIFY(s.e().correctButton(CorrectAnswer::Checked)->isChecked());
        // Choice 4 added and checked, choice 2 no longer: 10 + 80.
        s.type(s.e().choiceBox(4), QStringLiteral("Hamburg"));
        s.click(s.e().choiceCheck(2));
        s.click(s.e().choiceCheck(4));
        QVERIFY(s.e().windowTitle().endsWith(QLatin1Char('*')));
        s.click("saveButton");
        // The added choice appears as <MC4>Hamburg, and the answer's checked-choice value changes
        // to 90.
        QCOMPARE(s.pairText(2), QStringLiteral("Q2=<MC1>Berlin<MC2>Bonn<MC3>Vienna<MC4>Hamburg%Which of these were "
                                               "capitals of Germany?$#$!A2=<FIB>90%Berlin again since 1990."));

        // Turned into a true/false pair whose answer is False.
        s.click(s.e().typeButton(QuestionType::TrueFalse));
        // Switching to true/false checks the All button by default and disables the choice boxes;
        // picking None then stores N in the answer.
        QVERIFY(s.e().correctButton(CorrectAnswer::All)->isChecked());
        QVERIFY(!s.e().choiceBox(1)->isEnabled());
        s.click(s.e().correctButton(CorrectAnswer::None));
        s.e().categoryBox()->setCurrentText(QStringLiteral("Europe"));
        s.click("saveButton");
        QCOMPARE(s.pairText(2), QStringLiteral("Q2=<NAM>Europe<MC1>TrueFalse Pair%Which of these were capitals of "
                                               "Germany?$#$!A2=<FIB>N%Berlin again since 1990."));
        // The newly used category Europe is stored in the question and put first in the category
        // list.
        QCOMPARE(s.e().categoryBox()->findText(QStringLiteral("Europe")), 0);

        // A fill-in pair with several answers that must all be given.
        s.click(s.e().typeButton(QuestionType::FillIn));
        s.click(s.e().multipleFillIn());
        s.type(s.e().fillInBox(1), QStringLiteral("Berlin"));
        s.type(s.e().fillInBox(2), QStringLiteral("Bonn"));
        s.click("saveButton");
        QCOMPARE(s.pairText(2), QStringLiteral("Q2=<NAM>Europe<FCO>%Which of these were capitals of Germany?$#$!A2=<MC1>Berlin"
                                               "<MC2>Bonn%Berlin again since 1990."));
    }

    // The caption names the pair number, the deck's pair count and the deck file, and gains "*"
    // after the first keystroke.
    void theCaptionNamesThePairAndMarksEdits() {
        Editing s;
        s.openMixed();
        s.edit(3);
        const QString path = QString::fromStdString(s.deckPath).toUpper();
        QVERIFY2(s.e().windowTitle().startsWith(QStringLiteral("Kardomat Q&A Editor - Editing Pair 3 Of 6 In ")),
                 qPrintable(s.e().windowTitle()));
        QVERIFY(s.e().windowTitle().endsWith(QStringLiteral("MIXED.KDS")));
        s.type(s.e().questionMemo(), QStringLiteral("!"));
        QVERIFY(s.e().windowTitle().endsWith(QStringLiteral("MIXED.KDS*")));
        // The twin memo holds the same text.
        QCOMPARE(s.e().quickQuestionMemo()->toPlainText(), s.e().questionMemo()->toPlainText());
        Q_UNUSED(path);
    }

    // With AutoSavePair 0, leaving a changed pair asks first.
    void theSaveQuestionWhenLeavingAChangedPair() {
        Editing s;
        s.program.app.AutoSavePair = 0;
        s.openMixed();
        const std::string before = s.deckFile();
        s.edit(1);
        QVERIFY(!s.e().autoSave()->isChecked());
        s.replaceQuestion(QStringLiteral("Which city is the capital of France?"));

        // Close: Cancel stays with the edits, No drops them.
        s.ui.answer(MessageResult::Cancel);
        s.click("closeButton");
        QVERIFY(s.e().isVisible());
        QCOMPARE(s.e().questionMemo()->toPlainText(), QStringLiteral("Which city is the capital of France?"));
        s.ui.answer(MessageResult::No);
        s.click("closeButton");
        QVERIFY(!s.e().isVisible());
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.deckFile(), before);
        // Close asks with Yes/No/Cancel, while Next below asks with Yes/No only.
        QCOMPARE(s.ui.calls().back(), messageBoxCall("Save Current Changes?", "Save Changes To Current Pair?",
                                                      MessageIcon::Information, MessageButtons::YesNoCancel));
        // Its place and size are kept for the next time.
        QCOMPARE(s.program.appFile.readAppInt("EditorWidth"), s.e().width());
        // The editor's width and height are written to the app file when it closes, and never fall
        // below 640x448.
        QCOMPARE(s.program.appFile.readAppInt("EditorHeight"), s.e().height());
        QVERIFY(s.e().width() >= 640 && s.e().height() >= 448);

        // Next: Yes stores, and the next pair shows.
        s.edit(1);
        s.replaceQuestion(QStringLiteral("Which city is the capital of France?"));
        s.ui.answer(MessageResult::Yes);
        s.click("nextButton");
        QCOMPARE(s.program.currentPair, 2);
        QCOMPARE(s.pairText(1), QStringLiteral("Q1=Which city is the capital of France?$#$!A1=Paris"));
        QCOMPARE(s.ui.calls().back(), messageBoxCall("Save Current Changes?", "Save Changes To Current Pair?",
                                                      MessageIcon::Information, MessageButtons::YesNo));
    }

    // A 5000-character question exceeds what a side may hold.
    void aRefusedStoreKeepsTheEdits() {
        Editing s;
        s.openMixed();
        s.edit(1);
        // More than a side may hold: the store is refused and the text stays.
        const QString tooLong(5000, QLatin1Char('x'));
        s.e().questionMemo()->setPlainText(tooLong);
        // Next must store first. Here it shows at least one message and refuses, so the editor
        // stays on pair 1 with the text and "*" kept, and the deck still holds the old pair.
        s.click("nextButton");
        QVERIFY(!s.ui.calls().empty());
        QCOMPARE(s.program.currentPair, 1);
        QCOMPARE(s.e().questionMemo()->toPlainText(), tooLong);
        QVERIFY(s.e().windowTitle().endsWith(QLatin1Char('*')));
        QCOMPARE(s.pairText(1), QStringLiteral("Q1=What is the capital of France?$#$!A1=Paris"));
    }

    // Insert on pair 3 of 6 stores a placeholder at once as pair 4, so the count becomes 7 and the
    // old pairs 4 to 6 move up by one.
    void insertInTheMiddleAndPastTheEnd() {
        Editing s;
        s.openMixed();
        s.edit(3);
        s.click("insertButton");
        // A placeholder pair 4 is stored at once and shows as a new pair.
        QCOMPARE(s.program.deck.pairCount, 7);
        QCOMPARE(s.program.currentPair, 4);
        QVERIFY(s.e().windowTitle().startsWith(QStringLiteral("Kardomat Q&A Editor - Adding Pair 4 To ")));
        QCOMPARE(s.e().questionMemo()->toPlainText(), QStringLiteral("Insert Your New Question Text Here"));
        QVERIFY(s.e().questionMemo()->hasFocus() || !QApplication::focusWidget());
        // The placeholder text is selected, so the first keystrokes replace it. The focus check
        // also accepts no focus widget at all, since the window may not be active in the test
        // environment.
        QCOMPARE(s.e().questionMemo()->textCursor().selectedText(), QStringLiteral("Insert Your New Question Text Here"));
        // It takes the type of the pair shown last.
        QVERIFY(s.e().typeButton(QuestionType::FillIn)->isChecked());
        s.click(s.e().typeButton(QuestionType::Standard));
        s.replaceQuestion(QStringLiteral("Where is the Prado?"));
        s.e().answerMemo()->setPlainText(QStringLiteral("Madrid"));
        s.click("saveButton");
        QCOMPARE(s.pairText(4), QStringLiteral("Q4=Where is the Prado?$#$!A4=Madrid"));
        // The old pair 4, the multiple fill-in pair, now reads as pair 5.
        QCOMPARE(s.pairText(5), QStringLiteral("Q5=<FCO>%The two colours of the Polish flag are ____ and ____.$#$!A5=<MC1>white"
                                               "<MC2>red"));

        // On the last pair Insert shows pair 8 and stores nothing; Insert
        // again asks first.
        QLineEdit* go = s.e().goToBox();
        // Going to 7, the last pair, then Insert shows pair 8 as a new pair without storing it, so
        // the count stays 7.
        go->setText(QStringLiteral("7"));
        s.click("goToPairButton");
        s.click("insertButton");
        QCOMPARE(s.program.currentPair, 8);
        QCOMPARE(s.program.deck.pairCount, 7);
        QVERIFY(s.e().windowTitle().startsWith(QStringLiteral("Kardomat Q&A Editor - Adding Pair 8 To ")));
        // With Auto-save Edits the new pair would be stored first; without it,
        // the edits dropped, Insert asks whether to store the new pair as it is.
        s.program.app.AutoSavePair = 0;
        // Two answers are queued in the order the questions come: the first drops the edits, the
        // second declines "Insert Additional Pair?", so nothing is stored and pair 8 stays shown.
        s.ui.answer(MessageResult::No).answer(MessageResult::No);
        s.click("insertButton");
        QVERIFY(!s.ui.calls().empty());
        QCOMPARE(s.ui.calls().back().caption, std::string("Insert Additional Pair?"));
        QCOMPARE(s.program.deck.pairCount, 7);
        QCOMPARE(s.program.currentPair, 8);
    }

    // With ConfirmDelete 1, No keeps all six pairs and Yes deletes pair 2. The editor stays open
    // on what is now pair 2, the former pair 3.
    void deleteWithAndWithoutTheQuestion() {
        Editing s;
        s.program.settings.ConfirmDelete = 1;
        s.openMixed();
        s.edit(2);
        s.ui.answer(MessageResult::No);
        s.click("deleteButton");
        QCOMPARE(s.program.deck.pairCount, 6);
        s.ui.answer(MessageResult::Yes);
        s.click("deleteButton");
        QCOMPARE(s.program.deck.pairCount, 5);
        QVERIFY(s.e().isVisible());
        QCOMPARE(s.e().questionMemo()->toPlainText(), QStringLiteral("The capital of Japan is ____."));
        QCOMPARE(s.ui.calls().back(), messageBoxCall("Kardomat v9.1", "Are You Sure You Want To Delete The Current Pair?",
                                                      MessageIcon::Warning, MessageButtons::YesNo));

        // From the main window: no question with ConfirmDelete 0, and the
        // question window shows the pair in its place.
        s.click("closeButton");
        s.program.settings.ConfirmDelete = 0;
        s.ui.clearCalls();
        s.program.currentPair = 1;
        s.trigger("deletePairAction");
        QCOMPARE(s.program.deck.pairCount, 4);
        QVERIFY(s.ui.calls().empty());
        QVERIFY(!s.e().isVisible());
        QVERIFY(s.q().isVisible());
    }

    // The fileDialog hook answers the new-deck dialog with a path in the temporary folder, and
    // deckPath is set so helper reads refer to that file.
    void aDeckBuiltFromNothingInQuickDeck() {
        Editing s;
        const std::string path = s.dir.file("NEW.KDS");
        s.main->fileDialog = [path](const QString&, const QString&, const QString&, bool) {
            return std::optional<std::string>(path);
        };
        s.deckPath = path;
        s.trigger("newDeckAction");
        // New ends in the editor.
        QVERIFY(s.e().isVisible());
        // A new deck starts with at least one pair; the loop types start + 1 pairs so the last Tab
        // has to go past the end.
        const int start = s.program.deck.pairCount;
        QVERIFY(start >= 1);
        s.e().selectPage(EditorPage::QuickDeck);
        // Tab out of each answer box stores the pair, with Auto-save checked, and moves to the
        // next. The pair past the end is added and shown empty, so currentPair ends at start + 2.
        for (int n = 1; n <= start + 1; ++n) {
            QPlainTextEdit* question = s.e().quickQuestionMemo();
            question->setFocus();
            question->selectAll();
            QTest::keyClicks(question, QStringLiteral("Question %1").arg(n));
            QTest::keyClick(question, Qt::Key_Tab);
            QPlainTextEdit* answer = s.e().quickAnswerMemo();
            answer->setFocus();
            answer->selectAll();
            QTest::keyClicks(answer, QStringLiteral("Answer %1").arg(n));
            QTest::keyClick(answer, Qt::Key_Tab);
        }
        // Every pair typed is stored; the last Tab added one more, which
        // shows empty, ready for typing.
        QVERIFY(s.e().autoSave()->isChecked());
        QCOMPARE(s.e().page(), EditorPage::QuickDeck);
        for (int n = 1; n <= start + 1; ++n)
            QCOMPARE(s.pairText(n), QStringLiteral("Q%1=Question %1$#$!A%1=Answer %1").arg(n));
        QCOMPARE(s.program.currentPair, start + 2);

        // Closed, the deck studies on.
        s.click("closeButton");
        QVERIFY(s.q().isVisible());
    }

    // Adding at the end from pair 6 shows pair 7. The hint typed on the Notes page must survive
    // switching back to the Question page and be stored as <HC1>.
    void aNewPairKeepsItsHintsAndFiles() {
        Editing s;
        s.openMixed();
        s.edit(6);
        s.trigger("addPairAtEndAction");
        QCOMPARE(s.program.currentPair, 7);
        s.e().selectPage(EditorPage::Notes);
        auto* hint = s.e().findChild<QLineEdit*>(QStringLiteral("hint1Box"));
        QVERIFY(hint);
        s.type(hint, QStringLiteral("It lives in Antarctica."));
        s.e().selectPage(EditorPage::Question);
        s.replaceQuestion(QStringLiteral("Which bird swims best?"));
        s.click("saveButton");
        QVERIFY2(s.pairText(7).contains(QStringLiteral("<HC1>It lives in Antarctica.")), qPrintable(s.pairText(7)));
    }

    // Run Pair previews through the study windows with "Preview From Editor" captions. Marking the
    // answer correct records no score, and the editor comes back on pair 1 with preview mode off.
    void runPairPreviewsAndComesBack() {
        Editing s;
        s.openMixed();
        s.edit(1);
        s.click("runPairButton");
        QVERIFY(!s.e().isVisible());
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.q().windowTitle(), QStringLiteral("Question - Preview From Editor - MIXED.KDS"));
        s.click(s.q().displayAnswerButton());
        QVERIFY(s.a().isVisible());
        QCOMPARE(s.a().windowTitle(), QStringLiteral("Answer - Preview From Editor - MIXED.KDS"));
        QTest::mouseClick(s.a().button("correctButton"), Qt::LeftButton);
        // Nothing scored; the editor is back on the pair.
        QCOMPARE(s.program.deck.records.record(1).correctTotal, 0);
        QVERIFY(s.e().isVisible());
        QCOMPARE(s.program.currentPair, 1);
        QVERIFY(!s.main->studyWindows()->previewing());
    }

    // Undo is disabled until a store happens. Undoing restores the deck file byte-for-byte and the
    // memo; the Redo button stores the change again.
    void undoAndRedoOfAStore() {
        Editing s;
        s.openMixed();
        const std::string before = s.deckFile();
        s.edit(1);
        QVERIFY(!s.main->action("undoPairChangeAction")->isEnabled());
        s.replaceQuestion(QStringLiteral("Capital of France?"));
        s.click("saveButton");
        QCOMPARE(s.pairText(1), QStringLiteral("Q1=Capital of France?$#$!A1=Paris"));
        QVERIFY(s.main->action("undoPairChangeAction")->isEnabled());
        s.trigger("undoPairChangeAction");
        QCOMPARE(s.deckFile(), before);
        QCOMPARE(s.e().questionMemo()->toPlainText(), QStringLiteral("What is the capital of France?"));
        s.click("redoButton");
        QCOMPARE(s.pairText(1), QStringLiteral("Q1=Capital of France?$#$!A1=Paris"));
        // Revert drops edits not stored.
        s.replaceQuestion(QStringLiteral("Something else"));
        // Revert reloads the stored pair, the redone text, dropping the unsaved typing and the
        // "*".
        s.click("revertButton");
        QCOMPARE(s.e().questionMemo()->toPlainText(), QStringLiteral("Capital of France?"));
        QVERIFY(!s.e().windowTitle().endsWith(QLatin1Char('*')));
    }

    // Opening the editor disables file and deck commands, the File menu and the open-deck speed
    // button. Closing it turns them back on, findPairAction included, which was off before the
    // editor had first shown.
    void theMenusWhileTheEditorShows() {
        Editing s;
        s.openMixed();
        QVERIFY(!s.main->action("findPairAction")->isEnabled());  // not before the editor has shown
        QVERIFY(!s.main->action("moveToMemoAction")->isEnabled());
        s.edit(1);
        for (const char* name : {"openDeckAction", "newDeckAction", "exitDeckAction", "editPairAction",
                                 "deletePairAction", "copyQuestionAction", "editDeckAction", "editDeckAsTextAction",
                                 "toggleBrowseAction", "quickTourAction"})
            QVERIFY2(!s.main->action(QString::fromLatin1(name))->isEnabled(), name);
        for (const char* name : {"moveToMemoAction", "editorNextPairAction", "editorPreviousPairAction",
                                 "insertPairAction", "goToPairAction"})
            QVERIFY2(s.main->action(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!s.main->menu("fileMenu")->isEnabled());
        QVERIFY(!s.main->speedButton("openDeckButton")->isEnabled());

        s.trigger("editorNextPairAction");
        QCOMPARE(s.program.currentPair, 2);
        // Go To Pair moves focus to the editor's go-to box; no focus widget is also accepted, as
        // when the window is not active.
        s.trigger("goToPairAction");
        QVERIFY(s.e().goToBox()->hasFocus() || !QApplication::focusWidget());

        s.click("closeButton");
        for (const char* name : {"openDeckAction", "editPairAction", "copyQuestionAction", "findPairAction"})
            QVERIFY2(s.main->action(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!s.main->action("moveToMemoAction")->isEnabled());
        QVERIFY(s.main->menu("fileMenu")->isEnabled());
        QVERIFY(s.main->speedButton("editPairButton")->isEnabled());
    }

    // The queued text "Tokyo" answers the find prompt, and the search lands on pair 3, the one
    // whose fill-in answer is Tokyo.
    void findAndCopyFromTheMainMenu() {
        Editing s;
        s.openMixed();
        s.edit(1);
        s.click("closeButton");
        s.ui.answerText("Tokyo");
        s.trigger("findPairAction");
        QCOMPARE(s.program.currentPair, 3);
        QVERIFY(s.q().isVisible());
        s.trigger("copyBothAction");
        // The copy joins question and answer with CRLF line ends and lists the fill-in answers as
        // a numbered list.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Question 3\r\n\r\nThe capital of Japan is ____.\r\n\r\nAnswer 3\r\n\r\n"
                                "You could have answered with any of the following:\r\n\r\n1. Tokyo"));
    }

    // The script stands in for a text editor: it writes its first argument to noted.txt, which
    // shows the deck's path was passed. It is made readable and executable by the owner only.
    void theDeckOpensInTheTextEditor() {
        Editing s;
        s.openMixed();
        // A text editor that notes the file it was given.
        const std::string noted = s.dir.file("noted.txt");
        const std::string editor = s.dir.write("editor.sh", "#!/bin/sh\necho \"$1\" > '" + noted + "'\n");
        QVERIFY(QFile::setPermissions(QString::fromStdString(editor), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        s.program.app.TextEditor = editor;
        s.trigger("editDeckAsTextAction");
        // A warning with caption "Editor Warning" is shown, and the editor has been run and has
        // finished when the action returns, since textEditorRunning is false again.
        QCOMPARE(s.ui.calls().back().caption, std::string("Editor Warning"));
        QCOMPARE(s.dir.read("noted.txt"), s.deckPath + "\n");
        QVERIFY(!s.program.textEditorRunning);
    }

    void closingTheProgramWithTheEditorOpenAsksFirst() {
        Editing s;
        s.openMixed();
        const std::string before = s.deckFile();
        s.edit(1);
        s.replaceQuestion(QStringLiteral("Changed"));
        // The main window is shown so close() goes through its normal close handling.
        s.main->show();
        s.ui.answer(MessageResult::Yes);
        // With an unsaved edit, closing the program asks first; Yes refuses the close and keeps
        // the editor open so the user can save.
        QVERIFY(!s.main->close());
        QVERIFY(s.e().isVisible());
        QCOMPARE(s.ui.calls().back(),
                 messageBoxCall("Kardomat v9.1",
                                "Do You Wish To Save The Current Edit Made To Your Kardomat Deck?  If So, Please Press "
                                "Yes.  Then Close The Editor By Clicking On Its Close Button.",
                                MessageIcon::Warning, MessageButtons::YesNo));
        // No: the program ends; the edits are dropped.
        s.ui.answer(MessageResult::No);
        // No lets the program close: the deck is closed and the typed "Changed" never reaches the
        // file.
        QVERIFY(s.main->close());
        QVERIFY(!s.program.shell.deckOpen);
        QCOMPARE(s.deckFile().find("Changed"), std::string::npos);
    }

    void theKeyboardReachesEverything() {
        Editing s;
        s.openMixed();
        s.edit(2);
        // The editor must be the active window for the keyboard shortcuts below to reach it.
        QApplication::setActiveWindow(&s.e());
        QVERIFY(QTest::qWaitForWindowActive(&s.e()));
        // Every control can be named by a screen reader.
        for (QWidget* w : s.e().findChildren<QWidget*>()) {
            // Only tab-reachable widgets in the editor's own window count. Scroll bars and spin
            // boxes are skipped, since their inner parts take focus without a name of their own.
            if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != &s.e()) continue;
            if (w->inherits("QScrollBar") || w->inherits("QAbstractSpinBox")) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                     qPrintable(w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className())));
        }
        // Ctrl+S saves, Ctrl+Enter saves and moves on.
        s.type(s.e().questionMemo(), QStringLiteral(" Really?"));
        // Ctrl+S stores pair 2 and clears the "*"; Ctrl+Enter then moves on to pair 3.
        QTest::keyClick(s.e().questionMemo(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(s.pairText(2).contains(QStringLiteral("Really?")));
        QVERIFY(!s.e().windowTitle().endsWith(QLatin1Char('*')));
        QTest::keyClick(s.e().questionMemo(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(s.program.currentPair, 3);
        // Ctrl+Z with nothing typed undoes the store.
        QTest::keyClick(s.e().questionMemo(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!s.pairText(2).contains(QStringLiteral("Really?")));
        // Esc closes.
        QTest::keyClick(&s.e(), Qt::Key_Escape);
        QVERIFY(!s.e().isVisible());
    }
};

// The moc include is needed because the test class declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(EditorWindowTest)
#include "editor_window_test.moc"
