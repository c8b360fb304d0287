// The options dialog over the real options model, on a deck opened as the
// program opens it: its pages and captions, the enabling the model gives,
// OK and Cancel through the real buttons, what acts at once, the page it
// opens on, and the study windows' clocks while it is open.
#include "shell/main_window.h"
#include "windows/options_dialog.h"

#include "platform/skins.h"
#include "session/deck_closing.h"
#include "state/program.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"

#include "support/deck_text.h"
#include "support/modal_dialogs.h"
#include "support/reading_order.h"
#include "support/test_program.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Five pairs in three categories ("Verbs" twice); the first has a hint.
std::string wordsDeck() {
    // The pairs are numbered from 1 in the order written here, so pair 3 is the "big" pair whose
    // question later tests expect to see, and 5 is the highest pair number that the range check
    // quotes back.
    return DeckText()
        .head()
        .pair("<NAM>Verbs<HC1>Think of walking.%to go", "ir")
        .pair("<NAM>nouns%the house", "la casa")
        .pair("<NAM>Adjectives%big", "grande")
        .pair("<NAM>Verbs%to eat", "comer")
        .pair("the end", "el fin");
}

// Settings written into `program` before `open()` are the ones the deck opens with, which is why
// each test sets them first. The fixed shuffle seed keeps any shuffled order the same from run to
// run.
struct Options : TestProgram {
    // Created only by `open()`, so `w()`, `q()`, `a()` and `options()` may be used only after a
    // deck has been opened.
    std::unique_ptr<MainWindow> main;

    Options() : TestProgram({.shuffleSeed = 7}) {
        // Any failure the test UI reports becomes a test failure at once, so an unexpected message
        // box cannot pass unnoticed.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.settings.Numerical = 1;
    }
    ~Options() {
        // The destructor body runs before `main` and the base are destroyed, so the deck is closed
        // while the main window still exists.
        if (program.shell.deckOpen) closeDeck(program);
    }
    // The deck is opened through the main window, the way the program opens it, so its study
    // windows exist for the tests that use them.
    void open(const std::string& text = wordsDeck()) {
        dir.write("Words.KDS", text);
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file("Words.KDS"));
        QVERIFY(program.shell.deckOpen);
    }
    // These dereference without checks and rely on the study windows that `open()` created.
    StudyWindows& w() { return *main->studyWindows(); }
    QuestionWindow& q() { return *w().question(); }
    AnswerWindow& a() { return *w().answer(); }
    // Opens the options from the main menu; `act` runs on the dialog and must close it.
    void options(std::function<void(OptionsDialog&)> act) {
        // This stays false unless the main window calls the hook while the menu action runs, so a
        // dialog that never showed fails the check below.
        bool ran = false;
        // The hook captures `ran` and `act` by reference, so it may be called only while this
        // function is running.
        main->optionsShown = [&](OptionsDialog& d) {
            ran = true;
            act(d);
        };
        // The dialog is shown and handed to the hook during this call, which is why `act` must
        // close it for the call to return.
        main->action(QStringLiteral("optionsAction"))->trigger();
        // Cleared right away so a later showing cannot call a hook whose captured references no
        // longer exist.
        main->optionsShown = nullptr;
        QVERIFY(ran);
    }
};

// Finds a child at any depth by type and object name, and reports a miss as a failure that names
// the control.
template <class Control>
Control* find(const OptionsDialog& d, const QString& name) {
    Control* control = d.findChild<Control*>(name);
    if (!control) QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
    return control;
}

// Returns the name a screen reader speaks for the widget, or an empty string when it has no
// accessible interface.
QString readerName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // This runs once before every test, so each deck opened in this file sees the speech engine
    // variable set to "none".
    void initTestCase() { qputenv("KARDOMAT_SPEECH_ENGINE", "none"); }

    // Six pages in their order with their captions; every control a keyboard
    // reaches has a name a screen reader says, and Tab reaches them in
    // reading order.
    void showsSixPagesWithNamedControls() {
        Options s;
        s.open();
        OptionsDialog d(s.program, {});
        QCOMPARE(d.windowTitle(), QStringLiteral("Kardomat Options"));
        // A single `&` marks the keyboard letter and `&&` shows a literal ampersand, so "&Q&&A
        // Modes" reads as "Q&A Modes" and is chosen with Alt+Q.
        const QStringList captions = {QStringLiteral("&Colors/Fonts"), QStringLiteral("&Directories"),
                                      QStringLiteral("&Misc/Audio"),   QStringLiteral("P&air Order/Size"),
                                      QStringLiteral("&Q&&A Modes"),   QStringLiteral("&View")};
        QCOMPARE(d.pages()->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(d.pages()->tabText(i), captions[i]);
        // As the default button, OK is the one that Enter presses.
        QVERIFY(find<QPushButton>(d, "okButton")->isDefault());
        QCOMPARE(find<QCheckBox>(d, "syncWindowsBox")->text(), QStringLiteral("Wi&ndows For Q&&A  Same Size/Location"));
        QCOMPARE(find<QRadioButton>(d, "graphicsSameChoice")->text(), QStringLiteral("&Same Directory As .&KDS File"));
        QCOMPARE(find<QGroupBox>(d, "cheersFolderGroup")->title(), QStringLiteral("Cheers && Jeers Directory"));
        QVERIFY(find<QCheckBox>(d, "storeLocalBox")->isHidden());
        // The dialog is shown so that focus and the order of tab stops can be checked on real,
        // laid out widgets.
        d.show();
        for (int page = 0; page < d.pages()->count(); ++page) {
            d.pages()->setCurrentIndex(page);
            for (QWidget* control : d.pages()->widget(page)->findChildren<QWidget*>()) {
                // Controls that take no focus or are hidden in the dialog are skipped, since the
                // keyboard never reaches them.
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(&d)) continue;
                // Only buttons, line edits and combo boxes must carry a name; other focusable
                // widgets are not checked here.
                if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                    qobject_cast<QComboBox*>(control))
                    QVERIFY2(!readerName(control).isEmpty(), qPrintable(control->objectName()));
            }
        }
        // Tab follows the reading order on every page.
        for (int page = 0; page < d.pages()->count(); ++page) {
            // Each page is made current before it is checked, so its controls are the ones on
            // screen.
            d.pages()->setCurrentIndex(page);
            const QStringList wrong = stepsAgainstReadingOrder(d.pages()->widget(page));
            QVERIFY2(wrong.isEmpty(), qPrintable(captions[page] + QStringLiteral(": ") + wrong.join(u", ")));
        }
        // Four Browse buttons, each named for what it looks for.
        QCOMPARE(readerName(find<QPushButton>(d, "soundFolderBrowse")), QStringLiteral("Browse for the audio/video folder"));
    }

    // Each row clicks the named buttons in order and then checks whether one control is enabled;
    // the flag marks a packaged deck.
    void enablingFollowsTheDraft_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("packaged");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enabled");
        // `packaged` defaults to false, so only the rows that pass true, the last two, test a
        // packaged deck.
        const auto row = [](const char* name, QStringList clicks, const char* control, bool enabled,
                            bool packaged = false) {
            QTest::newRow(name) << clicks << packaged << QString::fromLatin1(control) << enabled;
        };
        row("random order: no direction", {"randomChoice"}, "directionGroup", false);
        row("numerical again: direction", {"randomChoice", "numericalChoice"}, "directionGroup", true);
        row("pair range: its fields", {"pairRangeChoice"}, "highRangeBox", true);
        row("pair range: not the box fields", {"pairRangeChoice"}, "lowLeitnerBox", false);
        row("pair range: no category button", {"pairRangeChoice"}, "selectCategoriesButton", false);
        row("box range: its fields", {"leitnerRangeChoice"}, "highLeitnerBox", true);
        row("box range: not the pair fields", {"leitnerRangeChoice"}, "lowRangeBox", false);
        // Pair range is clicked before entire file, so this row shows that the fields which pair
        // range enabled are disabled again.
        row("entire file: no fields", {"pairRangeChoice", "entireFileChoice"}, "lowRangeBox", false);
        row("history mode: its settings", {"historyChoice"}, "modeSettingsButton", true);
        row("and from the order page", {"leitnerChoice"}, "orderModeSettingsButton", true);
        row("browse mode: none", {"historyChoice", "browseChoice"}, "orderModeSettingsButton", false);
        row("answer first: its choices", {"answerFirstBox"}, "answerFirstRandomChoice", true);
        // With no clicks, these rows check the state the dialog opens in for this deck's settings.
        row("not answer first: none", {}, "answerFirstAlwaysChoice", false);
        row("multi-user only in extended mode", {}, "multiUserBox", false);
        row("no automatic question types", {}, "pseudoChoicesBox", false);
        row("cheers and jeers off", {}, "cheersGroup", false);
        row("source deck: its folders", {}, "graphicsFolderGroup", true);
        row("packaged deck: no .KDS folder", {}, "deckFolderGroup", false, true);
        row("packaged deck: no sound folder", {}, "soundFolderGroup", false, true);
    }
    void enablingFollowsTheDraft() {
        QFETCH(QStringList, clicks);
        QFETCH(bool, packaged);
        QFETCH(QString, control);
        QFETCH(bool, enabled);
        Options s;
        s.open();
        // The kind is changed after opening but before the dialog is built, so the dialog reads a
        // packaged deck when it is constructed.
        if (packaged) s.program.shell.deckKind = DeckKind::Packaged;
        OptionsDialog d(s.program, {});
        d.show();
        // Clicking through `QAbstractButton` works for radio buttons and check boxes alike, and
        // `click()` sends the same signals that a user's click does.
        for (const QString& name : clicks) find<QAbstractButton>(d, name)->click();
        // Looked up as a plain widget, since the control may be a group box, a button or a field.
        QCOMPARE(find<QWidget>(d, control)->isEnabled(), enabled);
    }

    // The boxes the model changes together, and a deck without categories.
    void boxesThatGoTogether() {
        Options s;
        // The deck opens with synced windows on and keep-question off, so the first click below
        // turns keep-question on against sync.
        s.program.settings.SyncWin = 1;
        s.program.settings.KeepQOpen = 0;
        s.open();
        OptionsDialog d(s.program, {});
        d.show();
        // Checking either box clears the other, so the two are never checked together.
        find<QCheckBox>(d, "keepQuestionBox")->click();
        QVERIFY(find<QCheckBox>(d, "keepQuestionBox")->isChecked());
        QVERIFY(!find<QCheckBox>(d, "syncWindowsBox")->isChecked());
        find<QCheckBox>(d, "syncWindowsBox")->click();
        QVERIFY(!find<QCheckBox>(d, "keepQuestionBox")->isChecked());

        // A second fixture stays alive beside the first; they are destroyed in reverse order,
        // `plain` first.
        Options plain;
        plain.program.settings.UseNamedRange = 1;  // by category
        // Plain numbered pairs carry no category, so the by-category range the settings ask for
        // cannot be offered, and the dialog opens on entire file instead.
        plain.open(DeckText().head().pairs(4));
        OptionsDialog none(plain.program, {});
        QVERIFY(!find<QRadioButton>(none, "categoryRangeChoice")->isEnabled());
        QVERIFY(!find<QPushButton>(none, "selectCategoriesButton")->isEnabled());
        QVERIFY(find<QRadioButton>(none, "entireFileChoice")->isChecked());
    }

    // A value the model refuses keeps the dialog open with its message and
    // changes nothing; the value put right is applied with the rest.
    void okRefusesAValueAndStaysOpen_data() {
        // An empty choice means that nothing is clicked before the box is filled in.
        QTest::addColumn<QString>("choice");  // clicked first, when not empty
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("goodText");
        // The good value has spaces around it, so this row shows that OK accepts " 12 " as 12.
        QTest::newRow("answer time 0") << QString() << "secondsBox" << "0"
                                       << "Error In Display Answer After Value - Must Be An Integer Between 1 and 60 "
                                          "- Please Re-enter"
                                       << " 12 ";
        // A value that is not a whole number gets its own message, which quotes the text that was
        // entered.
        QTest::newRow("no number") << QString() << "secondsBox" << "1.5"
                                   << "The Value Entered For Display Answer After (Seconds) (\"1.5\") Is Not A Whole "
                                      "Number - Please Re-enter"
                                   << "12";
        // Pair range is clicked first so the high range box is enabled; 9 is beyond the deck's 5
        // pairs, while 4 is within them.
        QTest::newRow("beyond the last pair") << "pairRangeChoice" << "highRangeBox" << "9"
                                              << "Error In High Range Value - High Range Must Be <= 5, The Highest "
                                                 "Q/A Pair Number - Please Re-enter"
                                              << "4";
    }
    void okRefusesAValueAndStaysOpen() {
        QFETCH(QString, choice);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, goodText);
        Options s;
        s.open();
        // A copy of every setting, used to prove that a refused OK changes none of them.
        const DeckSettings before = s.program.settings;
        OptionsDialog d(s.program, {});
        d.show();
        if (!choice.isEmpty()) find<QAbstractButton>(d, choice)->click();
        // A second, valid edit rides along, so the refused OK must drop it too and the accepted OK
        // must apply it with the corrected value.
        find<QCheckBox>(d, "confirmDeleteBox")->click();
        find<QLineEdit>(d, box)->setText(text);
        // Calls are cleared so the comparison below sees exactly the one message box that OK
        // raised.
        s.ui.clearCalls();
        QTest::mouseClick(find<QPushButton>(d, "okButton"), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(s.ui.calls(),
                 std::vector<UiCall>{messageBoxCall("Data Error", message.toStdString(), MessageIcon::Warning)});
        // Nothing at all is applied while any value is refused, not even the valid confirm-delete
        // change.
        QVERIFY(s.program.settings == before);

        find<QLineEdit>(d, box)->setText(goodText);
        QTest::mouseClick(find<QPushButton>(d, "okButton"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.outcome(), OptionsOutcome::Applied);
        // The check box toggles a 0 or 1 value, so one click turns 1 into 0 or 0 into 1.
        QCOMPARE(s.program.settings.ConfirmDelete, 1 - before.ConfirmDelete);
        // Trimmed first, so " 12 " compares as 12.
        const int good = goodText.trimmed().toInt();
        // The box name picks the setting to check: the seconds box stores NumSeconds, and the
        // range row stores HighRange.
        QCOMPARE(box == QLatin1String("secondsBox") ? s.program.settings.NumSeconds : s.program.settings.HighRange, good);
    }

    // The larger pair size limit, confirmed, closes the deck and opens it
    // again on the same pair; declined, the limit stays at 2000 characters.
    void largerPairsReopenTheDeckOnItsPair() {
        Options s;
        // With this setting at 1 the limit is 2000 characters; choosing large pairs asks to raise
        // it.
        s.program.settings.TwoKLimit = 1;
        s.open();
        // Pair 3 is put on screen first so the reopen can be checked to land on that same pair.
        QVERIFY(s.w().session().goTo(3));
        s.w().showQuestion();
        // The test UI's reply is set before OK, so the confirmation that OK raises is declined.
        s.ui.answer(MessageResult::No);
        s.options([](OptionsDialog& d) {
            find<QRadioButton>(d, "largePairsChoice")->click();
            d.pressOk();
        });
        QCOMPARE(s.ui.calls().back(), plainMessage("The Pair Character Limit Will Remain At 2000 Characters."));
        QCOMPARE(s.program.settings.TwoKLimit, 1);

        s.ui.clearCalls();
        s.ui.answer(MessageResult::Yes);
        OptionsOutcome outcome = OptionsOutcome::Cancelled;
        s.options([&](OptionsDialog& d) {
            find<QRadioButton>(d, "largePairsChoice")->click();
            d.pressOk();
            // The outcome is read inside `act`, since the dialog no longer exists once `options`
            // returns.
            outcome = d.outcome();
        });
        QCOMPARE(outcome, OptionsOutcome::ReopenDeck);
        QCOMPARE(s.ui.calls().back().text,
                 std::string("The Q or A Character Limit Has Been Increased To 4095 Characters Per Q or A.  The File "
                             "Will Now Be Closed And Reopened With This Setting."));
        QVERIFY(s.program.shell.deckOpen);
        // Accepting turns the setting to 0, and the messages tie that value to the 4095-character
        // limit.
        QCOMPARE(s.program.settings.TwoKLimit, 0);
        QCOMPARE(s.program.currentPair, 3);
        QVERIFY(s.q().isVisible());
        // After the close and reopen, the question window shows pair 3's question again.
        QCOMPARE(s.q().pane()->textPane()->toPlainText(), QStringLiteral("big"));
    }

    // A colour chosen shows at once and stays after Cancel, with the custom
    // colours; what Cancel drops is the pages' edits.
    void cancelKeepsAColourButDropsThePages() {
        Options s;
        s.open();
        const int confirmDelete = s.program.settings.ConfirmDelete;
        QColor shownAtOnce;
        s.options([&](OptionsDialog& d) {
            // The colour request is answered with a fixed colour without showing a picker, and
            // custom colour 0 is written as a picker would write it.
            d.askColour = [](const QColor&, CustomColours& custom) {
                custom[0] = QColor(0x11, 0x22, 0x33);
                return std::optional<QColor>(QColor(10, 20, 30));
            };
            find<QPushButton>(d, "questionColourButton")->click();
            // Read while the dialog is still open, to show that the colour is used before OK or
            // Cancel.
            shownAtOnce = s.q().pane()->textPane()->palette().color(QPalette::Base);
            find<QCheckBox>(d, "confirmDeleteBox")->click();
            find<QPushButton>(d, "cancelButton")->click();
        });
        QCOMPARE(shownAtOnce, QColor(10, 20, 30));
        QCOMPARE(s.program.settings.QCurBkGndColor, colourNumber({10, 20, 30}));
        // The custom colour is stored as hex in blue, green, red order: red 0x11, green 0x22, blue
        // 0x33 give "332211".
        QCOMPARE(s.program.app.ColorA, std::string("332211"));  // blue, green, red
        QCOMPARE(s.program.app.ColorB, std::string("227488"));  // as it was
        // The confirm-delete click is a page edit, so Cancel drops it even though the colour
        // stays.
        QCOMPARE(s.program.settings.ConfirmDelete, confirmDelete);
        // The question window shows again, with the colour.
        QVERIFY(s.q().isVisible());
        QCOMPARE(s.q().pane()->textPane()->palette().color(QPalette::Base), QColor(10, 20, 30));
    }

    // The fonts take their colour too; the menu font is the main window's.
    void fontsTakeTheirColour() {
        Options s;
        s.open();
        QFont chosen(QStringLiteral("DejaVu Serif"), 17);
        int dialogFontSize = 0;
        chosen.setItalic(true);
        s.options([&](OptionsDialog& d) {
            // The font request is answered with 17-point italic DejaVu Serif in red for both font
            // buttons.
            d.askFont = [&](const ColouredFont&, const QString&) {
                return std::optional<ColouredFont>({chosen, QColor(200, 0, 0)});
            };
            find<QPushButton>(d, "answerFontButton")->click();
            find<QPushButton>(d, "menuFontButton")->click();
            // Read after the menu font was chosen, to show that the dialog follows the main
            // window's font at once.
            dialogFontSize = d.font().pointSize();
            find<QPushButton>(d, "cancelButton")->click();
        });
        QCOMPARE(dialogFontSize, 17);  // the dialog takes the main window's font
        const DeckSettings& settings = s.program.settings;
        // These are checked after Cancel, so the chosen fonts stay just as a chosen colour does.
        QCOMPARE(settings.AFontName, std::string("DejaVu Serif"));
        QCOMPARE(settings.AFontSize, 17);
        QCOMPARE(settings.AFontStyle, (FontStyle{.italic = true}));
        QCOMPARE(settings.AFontColor, colourNumber({200, 0, 0}));
        QCOMPARE(s.program.app.WFontName, std::string("DejaVu Serif"));
        QCOMPARE(s.program.app.WFontSize, 17);
        // The menu font is stored with the application, its style as the text "[fsItalic]" and its
        // colour as the decimal text of its colour number.
        QCOMPARE(s.program.app.WFontStyle, std::string("[fsItalic]"));
        QCOMPARE(s.program.app.WFontColor, std::to_string(colourNumber({200, 0, 0})));
        QCOMPARE(s.main->font().pointSize(), 17);
    }

    // The skin list: "None" and the skins of the program's folder; a skin
    // chosen is used at once and stays after Cancel.
    void skinIsUsedAtOnce() {
        Options s;
        // The skin list is read from the Skins folder under the program's folder, so copying one
        // skin there makes the list exactly "None" and "Slate".
        const std::string skins = s.dir.file("prog/Skins");
        QVERIFY(QDir().mkpath(QString::fromStdString(skins)));
        QVERIFY(QFile::copy(QStringLiteral(KARDOMAT_SKINS "/Slate.skn"), QString::fromStdString(skins + "/Slate.skn")));
        s.open();
        QStringList listed;
        QString sheetWithSkin;
        s.options([&](OptionsDialog& d) {
            auto* list = find<QComboBox>(d, "skinList");
            for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
            list->setCurrentIndex(list->findText(QStringLiteral("Slate")));
            // The style sheet is read while the dialog is open, to show that the skin is already
            // in use before Cancel.
            sheetWithSkin = qApp->styleSheet();
            d.pressCancel();
        });
        QCOMPARE(listed, (QStringList{"None", "Slate"}));
        QVERIFY(!sheetWithSkin.isEmpty());
        QCOMPARE(s.program.app.MainSkin, std::string("Slate"));
        QVERIFY(s.main->skins().isActive());
        s.options([&](OptionsDialog& d) {
            // Index 0 is "None"; with OK it clears the application's style sheet.
            find<QComboBox>(d, "skinList")->setCurrentIndex(0);
            d.pressOk();
        });
        QCOMPARE(s.program.app.MainSkin, std::string("None"));
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // Browse puts the folder or program chosen into its box; OK stores a
    // folder with its separator.
    void browseFillsAFolderBox() {
        Options s;
        s.open();
        const QString pictures = QString::fromStdString(s.dir.file("pictures"));
        QVERIFY(QDir().mkpath(pictures));
        QString started;
        s.options([&](OptionsDialog& d) {
            // The folder request records the folder it starts from and answers with the pictures
            // folder.
            d.askFolder = [&](const QString& start) {
                started = start;
                return std::optional<QString>(pictures);
            };
            // Only the text editor request gets an answer, so the graphics editor browse comes
            // back with nothing and leaves its box unchanged.
            d.askProgram = [](const QString&, const QString& caption) {
                return caption == QStringLiteral("Select Text Editor") ? std::optional<QString>("/usr/bin/vi")
                                                                      : std::nullopt;
            };
            // The folder choice is clicked before Browse, so the chosen folder is also the one in
            // use when OK is pressed.
            find<QRadioButton>(d, "graphicsFolderChoice")->click();
            find<QPushButton>(d, "graphicsFolderBrowse")->click();
            find<QPushButton>(d, "textEditorBrowse")->click();
            find<QPushButton>(d, "graphicsEditorBrowse")->click();  // cancelled: the box stays
            d.pressOk();
        });
        // With no graphics folder set beforehand, the browse starts from an empty path.
        QVERIFY(started.isEmpty());  // no folder before
        QCOMPARE(s.program.settings.UseGraphicsDIR, 1);
        QCOMPARE(s.program.settings.GraphicsDIR, pictures.toStdString() + "/");
        QCOMPARE(s.program.app.TextEditor, std::string("/usr/bin/vi"));
        QCOMPARE(s.program.app.GraphicsEditor, std::string());
    }

    // Tool tips show only while the deck has program tips on.
    void tipsFollowTheDeck() {
        // A fresh fixture each time round, so the deck opens with that tips setting and is closed
        // at the end of the loop body.
        for (const int tips : {0, 1}) {
            Options s;
            s.program.settings.EnableTips = tips;
            s.open();
            OptionsDialog d(s.program, {});
            d.show();
            QCOMPARE(find<QPushButton>(d, "reenablePairsButton")->toolTip().isEmpty(), tips == 0);
            QCOMPARE(find<QComboBox>(d, "skinList")->toolTip().isEmpty(), tips == 0);
        }
    }

    // The first showing of a run opens on "Q&A Modes", later ones on the page
    // the dialog was closed on.
    void reopensOnThePageItWasClosedOn() {
        Options s;
        s.open();
        QString first, second;
        s.options([&](OptionsDialog& d) {
            first = d.pages()->tabText(d.pages()->currentIndex());
            // The page is found by its caption rather than a fixed index, so the test holds if the
            // pages are reordered.
            d.pages()->setCurrentIndex(OptionsDialog::pageCaptions().indexOf(QStringLiteral("&View")));
            // The page is remembered even though the dialog is cancelled.
            d.pressCancel();
        });
        s.options([&](OptionsDialog& d) {
            second = d.pageCaption();
            d.pressOk();
        });
        QCOMPARE(first, QStringLiteral("&Q&&A Modes"));
        QCOMPARE(second, QStringLiteral("&View"));
        // Each page caption maps to its own help topic, looked up without a dialog.
        QCOMPARE(OptionsDialog::helpTopic(QStringLiteral("&View")), 39);
        QCOMPARE(OptionsDialog::helpTopic(QStringLiteral("&Misc/Audio")), 9);
    }

    // While the dialog is open no clock of the study windows runs; afterwards
    // those that ran run again.
    void clocksStandStillWhileOpen() {
        Options s;
        // With the timer on, opening the deck starts both the question window's hint clock and its
        // question clock.
        s.program.settings.UseTimer = 1;
        s.program.settings.NumSeconds = 30;
        s.open();
        QVERIFY(s.q().hintTimer()->isActive() && s.q().questionTimer()->isActive());
        // This starts true, so a hook that never ran cannot pass the check that no clock ran.
        bool anyRan = true;
        s.options([&](OptionsDialog& d) {
            anyRan = s.q().hintTimer()->isActive() || s.q().questionTimer()->isActive();
            d.pressCancel();
        });
        QVERIFY(!anyRan);
        QVERIFY(s.q().hintTimer()->isActive() && s.q().questionTimer()->isActive());

        // The answer window's clock.
        QTest::mouseClick(s.q().displayAnswerButton(), Qt::LeftButton);
        QVERIFY(s.a().isVisible() && s.a().answerTimer()->isActive());
        s.options([&](OptionsDialog& d) {
            anyRan = s.a().answerTimer()->isActive();
            d.pressOk();
        });
        QVERIFY(!anyRan);
        QVERIFY(s.a().isVisible() && s.a().answerTimer()->isActive());

        // Only the clocks that ran start again.
        QVERIFY(!s.a().commentTimer()->isActive());
        // Pausing records which clocks were running, and resuming restarts only those.
        StudyWindows::PausedClocks paused = s.w().pauseClocks();
        QVERIFY(!s.a().answerTimer()->isActive());
        s.w().resumeClocks(paused);
        QVERIFY(s.a().answerTimer()->isActive());
        // The comment clock was not running before the pause, so it stays stopped after the
        // resume.
        QVERIFY(!s.a().commentTimer()->isActive());  // the pair has no comment
        QVERIFY(!s.q().hintTimer()->isActive());     // the question window is hidden
    }

    // The question window's pop-up menu offers Options as the main menu does.
    void popUpMenuOpensTheOptions() {
        Options s;
        s.open();
        bool offered = false;
        // While the menu is open it runs its own event loop, so a 10 ms timer looks for the open
        // pop-up, reads whether Options is enabled, and then chooses it with its letter O.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // Stopped at once so the menu is handled only once.
            poll.stop();
            for (QAction* item : menu->actions())
                if (item->text() == QStringLiteral("&Options")) offered = item->isEnabled();
            QTest::keyClick(menu, Qt::Key_O);
        });
        poll.start();
        bool opened = false;
        // Set directly rather than through `options()`, since here the dialog is opened from the
        // pop-up menu and not from the main menu action.
        s.main->optionsShown = [&](OptionsDialog& d) {
            opened = true;
            d.pressCancel();
        };
        // The menu is asked for at a point inside the question window; the check below expects the
        // menu to be closed by the time this call returns.
        emit s.q().pane()->menuRequested(s.q().mapToGlobal(QPoint(20, 60)), nullptr);
        QVERIFY(offered);
        // This waits on the event loop up to a timeout, since the options may open only after the
        // menu has closed.
        QTRY_VERIFY(opened);
    }
};

// Creates the application object and runs every private slot in order, once for each data row
// where a test has data.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
