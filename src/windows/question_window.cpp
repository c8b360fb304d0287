/*
 * Runs the question side of a study session: one top-level window with a status bar (or a test's
 * panel), a text pane, a media player and a stack of answer panels, one of which is shown per
 * pair. present() stores the window's place, calls rebuild(), and shows the window only while a
 * deck is open. rebuild() asks the session for the current pair, sets fonts and colours, and picks
 * a panel by study mode and question kind. The panels' buttons and keys turn the student's input
 * into an answer report. Outside a test, answerWith() hands the report to StudyWindows and leave()
 * moves on; in a test, testAnswered() hands the step to followTest(). built_ records whether the
 * current question could be read, and most handlers do nothing without it. The hint timer flashes
 * the hint buttons each second, and the question timer drives the question clock.
 */
#include "windows/question_window.h"

#include "deck/attachments.h"
#include "platform/media_player.h"
#include "state/program.h"
#include "study/run_through.h"
#include "study/window_texts.h"
#include "util/folders.h"
#include "windows/answer_window.h"
#include "windows/glossary_row.h"
#include "windows/status_panel.h"
#include "windows/study_frame.h"
#include "windows/study_look.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"
#include "windows/test_panel.h"
#include "windows/zoom_views.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Put twice between the question text and a fill-in answer shown answer first; rebuild() turns
// every "\r\n" into "\n" before the text reaches the pane.
constexpr const char* kBreak = "\r\n";

// The object name is what browseButton() later looks up with findChild, so browse buttons are
// reached only through the names given here.
QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

// With no parent and Qt::Window the widget is its own top-level window; every child and connection
// is made here in build(), before any signal can arrive.
QuestionWindow::QuestionWindow(StudyWindows& windows)
    : QWidget(nullptr, Qt::Window), w_(windows), p_(windows.program()), s_(windows.session()) {
    setObjectName(QStringLiteral("QuestionWindow"));
    build();
}

QuestionWindow::~QuestionWindow() = default;

// The hint and browse buttons must exist before buildStudyFrame() places them. The frame's layout
// is taken as a QVBoxLayout, and index 1 puts the test panel where the status bar is. The panels
// are added after the frame's own widgets, and nameControls() must run after all panel builders
// because it names their fields and buttons.
void QuestionWindow::build() {
    hintButton_ = speedButton(this, "hintButton", QStringLiteral("Hint"), QStringLiteral("Show A Hint"));
    browseToggle_ =
        speedButton(this, "browseToggleButton", QStringLiteral("Browse"), QStringLiteral("Toggle Browse Mode"));
    const StudyFrame frame = buildStudyFrame(this, hintButton_, browseToggle_);
    status_ = frame.status;
    pane_ = frame.pane;
    pane_->setUserInterface(&p_.ui);
    player_ = frame.player;
    panels_ = frame.panels;
    // A test shows its own panel where the status bar is.
    testHintButton_ = speedButton(this, "testHintButton", QStringLiteral("Hint"), QStringLiteral("Show A Hint"));
    testPanel_ = new TestPanel(testHintButton_, this);
    testPanel_->hide();
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, testPanel_);

    // The display panel holds only the centred "Display The Answer" button, kept in place by a
    // stretch on each side.
    displayPanel_ = new QWidget(panels_);
    displayPanel_->setObjectName(QStringLiteral("displayPanel"));
    {
        auto* row = new QHBoxLayout(displayPanel_);
        displayAnswerButton_ =
            button(QStringLiteral("displayAnswerButton"), QStringLiteral("&Display The Answer"), displayPanel_);
        row->addStretch(1);
        row->addWidget(displayAnswerButton_);
        row->addStretch(1);
    }
    panels_->addWidget(displayPanel_);
    panels_->addWidget(buildChoicePanel());
    panels_->addWidget(buildFillInPanel());
    panels_->addWidget(buildBlanksPanel());
    panels_->addWidget(buildBrowsePanel());
    panels_->addWidget(buildTimedPanel());

    // The hint timer ticks every 1000 ms to toggle the flash. The question timer is precise
    // because the clock counts its ticks for the countdown; its interval is set in rebuild() or
    // startTimed().
    hintTimer_ = new QTimer(this);
    hintTimer_->setObjectName(QStringLiteral("hintTimer"));
    hintTimer_->setInterval(1000);
    questionTimer_ = new QTimer(this);
    questionTimer_->setObjectName(QStringLiteral("questionTimer"));
    questionTimer_->setTimerType(Qt::PreciseTimer);

    connect(hintTimer_, &QTimer::timeout, this, &QuestionWindow::hintTick);
    connect(questionTimer_, &QTimer::timeout, this, &QuestionWindow::questionTick);
    connect(hintButton_, &QToolButton::clicked, this, &QuestionWindow::nextHint);
    connect(testHintButton_, &QToolButton::clicked, this, &QuestionWindow::nextHint);
    // Each test-panel handler does nothing while no test is running. Skip answers with nothing;
    // the moves return whether the test moved, and testMoved() then shows the new question.
    connect(testPanel_, &TestPanel::skipPressed, this, [this] {
        if (test()) testAnswered(test()->skip());
    });
    connect(testPanel_, &TestPanel::nextUnansweredPressed, this, [this] {
        if (test()) testMoved(test()->nextUnanswered());
    });
    connect(testPanel_, &TestPanel::backPressed, this, [this] {
        if (test()) testMoved(test()->back());
    });
    connect(testPanel_, &TestPanel::forwardPressed, this, [this] {
        if (test()) testMoved(test()->forward());
    });
    connect(browseToggle_, &QToolButton::clicked, this, [this] { w_.toggleBrowse(); });
    connect(displayAnswerButton_, &QPushButton::clicked, this, &QuestionWindow::displayAnswer);
    // The counts are reset at once, but the status bar is refreshed only when a question was
    // built, since its fields take the session's category.
    connect(status_, &StatusPanel::resetRequested, this, [this] {
        resetStatusCounts(p_);
        if (built_) status_->show(statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_)));
    });
    w_.connectViews(*pane_, *player_, false);
    nameControls();
    // GoToPair is the only menu choice handled here; the other choices are left to runPairMenu()
    // and the pair commands it is given.
    connect(pane_, &StudyPane::menuRequested, this, [this](const QPoint& at, QTextEdit* text) {
        if (test()) return;  // a test offers no pop-up menu
        if (runPairMenu(this, at, false, false, w_.readAloudActions(false), text, w_.pairCommands) ==
            PairMenuChoice::GoToPair) goToPair();
    });
}

// Gives screen readers a name and, for some controls, a description; the choice and blank loops
// cover all six buttons and fields, including hidden ones.
void QuestionWindow::nameControls() {
    nameForReaders(pane_->textPane(), QStringLiteral("Question"));
    nameForReaders(hintButton_, QStringLiteral("Hint"), QStringLiteral("Shows a hint; it flashes while the pair has hints"));
    nameForReaders(testHintButton_, QStringLiteral("Hint"), QStringLiteral("Shows a hint; it flashes while the pair has hints"));
    nameForReaders(browseToggle_, QStringLiteral("Browse"), QStringLiteral("Switches browse mode on or off"));
    for (int k = 1; k <= 6; ++k)
        nameForReaders(choiceButtons_[std::size_t(k - 1)], QStringLiteral("Choice %1").arg(k),
                       QStringLiteral("Picks choice %1; a picked choice is greyed out").arg(k));
    nameForReaders(fillInField_, QStringLiteral("Your Answer"));
    for (int k = 1; k <= 6; ++k) nameForReaders(blankFields_[std::size_t(k - 1)], QStringLiteral("Blank %1").arg(k));
    nameForReaders(speedBar_, QStringLiteral("Speed"), QStringLiteral("How fast the pairs follow each other"));
}

// The four instruction labels fill the left column across both rows. The number buttons go top
// right and the two action buttons below them. A picked choice is a disabled button, and
// checkChoices() reads the picks back from that state.
QWidget* QuestionWindow::buildChoicePanel() {
    choicePanel_ = new QWidget(panels_);
    choicePanel_->setObjectName(QStringLiteral("choicePanel"));
    auto* grid = new QGridLayout(choicePanel_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* words = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        choiceLabels_[std::size_t(i)] = label(QStringLiteral("choiceLabel%1").arg(i + 1), choicePanel_);
        words->addWidget(choiceLabels_[std::size_t(i)]);
    }
    grid->addLayout(words, 0, 0, 2, 1);
    // The six number buttons in two rows of three: in one row they do not fit
    // beside the instructions in the narrowest window under every style.
    auto* numbers = new QGridLayout;
    for (int k = 1; k <= 6; ++k) {
        QPushButton* b = button(QStringLiteral("choiceButton%1").arg(k), QStringLiteral("&%1").arg(k), choicePanel_);
        b->setMinimumWidth(36);
        choiceButtons_[std::size_t(k - 1)] = b;
        // Row (k-1)/3, column (k-1)%3: choice 5 lands in row 1, column 1; choice 3 in row 0,
        // column 2.
        numbers->addWidget(b, (k - 1) / 3, (k - 1) % 3);
        // A click only disables the button; nothing is scored until the check button. putBack()
        // disables buttons the same way to show earlier picks.
        connect(b, &QPushButton::clicked, this, [b] { b->setEnabled(false); });
    }
    grid->addLayout(numbers, 0, 1);
    auto* actions = new QHBoxLayout;
    checkChoicesButton_ =
        button(QStringLiteral("checkChoicesButton"), QStringLiteral("&Check My Answer"), choicePanel_);
    reenableChoicesButton_ =
        button(QStringLiteral("reenableChoicesButton"), QStringLiteral("&Reenable Buttons"), choicePanel_);
    actions->addWidget(checkChoicesButton_);
    actions->addWidget(reenableChoicesButton_);
    grid->addLayout(actions, 1, 1);
    connect(checkChoicesButton_, &QPushButton::clicked, this, &QuestionWindow::checkChoices);
    // For True/False and Yes/No questions this button is relabelled "False" or "No" by
    // setUpChoices(), so it answers false instead of clearing picks. For multiple choice it
    // re-enables all six buttons, which clears every pick.
    connect(reenableChoicesButton_, &QPushButton::clicked, this, [this] {
        const QuestionKind kind = s_.kind();
        if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
            if (test()) testAnswered(test()->answerTruth(false));
            else answerWith(s_.answerTruth(false), false);
            return;
        }
        for (QPushButton* b : choiceButtons_) b->setEnabled(true);
    });
    return choicePanel_;
}

// One answer field with its check button and the glossary's set picker in a single row; the
// glossary's buttons go in a second row, hidden until showGlossary() shows them for this panel.
QWidget* QuestionWindow::buildFillInPanel() {
    fillInPanel_ = new QWidget(panels_);
    fillInPanel_->setObjectName(QStringLiteral("fillInPanel"));
    auto* rows = new QVBoxLayout(fillInPanel_);
    auto* row = new QHBoxLayout;
    fillInField_ = new QLineEdit(fillInPanel_);
    fillInField_->setObjectName(QStringLiteral("fillInField"));
    checkFillInButton_ = button(QStringLiteral("checkFillInButton"), QStringLiteral("&Check My Answer"), fillInPanel_);
    fillInGlossary_ = new GlossaryRow(GlossaryRowKind::Single, p_.appFile, QStringLiteral("fillInGlossary"), fillInPanel_);
    fillInGlossary_->setAnswerBoxes({fillInField_});
    row->addWidget(fillInField_, 1);
    row->addWidget(checkFillInButton_);
    // The set goes beside the answer: the ten buttons below take the width
    // of the narrowest window.
    row->addWidget(fillInGlossary_->setPicker());
    rows->addLayout(row);
    fillInGlossary_->hide();
    rows->addWidget(fillInGlossary_);
    // Tab goes from the answer field to the check button, then to the glossary's set selector.
    setTabOrder(fillInField_, checkFillInButton_);
    setTabOrder(checkFillInButton_, fillInGlossary_->setSelector());
    connect(checkFillInButton_, &QPushButton::clicked, this, &QuestionWindow::checkFillIn);
    // The set the student chose stays until the next test deck opens.
    connect(fillInGlossary_, &GlossaryRow::setChosen, this, [this](int set) { p_.glossarySet = set; });
    return fillInPanel_;
}

// Six label and field pairs in two rows of three. Each pair takes two columns, so col =
// ((k-1)%3)*2: blank 6 gives row 1, label in column 4, field in column 5. The check button takes
// column 6 across both rows, and the glossary row spans all seven columns below.
QWidget* QuestionWindow::buildBlanksPanel() {
    blanksPanel_ = new QWidget(panels_);
    blanksPanel_->setObjectName(QStringLiteral("blanksPanel"));
    auto* grid = new QGridLayout(blanksPanel_);
    for (int k = 1; k <= 6; ++k) {
        QLabel* l = label(QStringLiteral("blankLabel%1").arg(k), blanksPanel_);
        l->setText(QStringLiteral("%1.").arg(k));
        auto* field = new QLineEdit(blanksPanel_);
        field->setObjectName(QStringLiteral("blankField%1").arg(k));
        blankLabels_[std::size_t(k - 1)] = l;
        blankFields_[std::size_t(k - 1)] = field;
        const int row = (k - 1) / 3;
        const int col = ((k - 1) % 3) * 2;
        grid->addWidget(l, row, col);
        grid->addWidget(field, row, col + 1);
    }
    checkBlanksButton_ = button(QStringLiteral("checkBlanksButton"), QStringLiteral("&Check My Answer"), blanksPanel_);
    grid->addWidget(checkBlanksButton_, 0, 6, 2, 1);
    blanksGlossary_ = new GlossaryRow(GlossaryRowKind::Several, p_.appFile, QStringLiteral("blanksGlossary"), blanksPanel_);
    // The glossary can type into any of the six blank fields.
    blanksGlossary_->setAnswerBoxes({blankFields_.begin(), blankFields_.end()});
    blanksGlossary_->hide();
    grid->addWidget(blanksGlossary_, 2, 0, 1, 7);
    connect(checkBlanksButton_, &QPushButton::clicked, this, &QuestionWindow::checkBlanks);
    return blanksPanel_;
}

// Eight buttons from the table, four per row at (i/4, i%4): "Show Answer" is i=4, so it starts the
// second row. The connects below find them by the table's names.
QWidget* QuestionWindow::buildBrowsePanel() {
    browsePanel_ = new QWidget(panels_);
    browsePanel_->setObjectName(QStringLiteral("browsePanel"));
    // Two rows: the moves through the deck, then the rest.
    auto* rows = new QGridLayout(browsePanel_);
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {
        {"firstQuestionButton", "&First Question"}, {"previousQuestionButton", "&Previous Question"},
        {"nextQuestionButton", "&Next Question"},   {"lastQuestionButton", "&Last Question"},
        {"showAnswerButton", "&Show Answer"},       {"goToPairButton", "&Go To Pair..."},
        {"findPairButton", "F&ind Pair..."},        {"findNextButton", "Find Ne&xt"},
    };
    for (int i = 0; i < int(std::size(buttons)); ++i)
        rows->addWidget(button(QString::fromLatin1(buttons[i].name), QString::fromLatin1(buttons[i].text), browsePanel_),
                        i / 4, i % 4);
    // browseTo() ignores numbers outside 1..pairCount, so "Previous" on pair 1 does nothing even
    // if enabled.
    connect(browseButton("firstQuestionButton"), &QPushButton::clicked, this, [this] { browseTo(1); });
    connect(browseButton("previousQuestionButton"), &QPushButton::clicked, this,
            [this] { browseTo(p_.currentPair - 1); });
    connect(browseButton("nextQuestionButton"), &QPushButton::clicked, this, [this] { browseTo(p_.currentPair + 1); });
    connect(browseButton("lastQuestionButton"), &QPushButton::clicked, this, [this] { browseTo(p_.deck.pairCount); });
    // Shows the answer window without leave(): the question window stays visible, and only the
    // hint flashing stops.
    connect(browseButton("showAnswerButton"), &QPushButton::clicked, this, [this] {
        if (!built_) return;
        w_.setAnswer(s_.revealAnswer(), true);
        hintTimer_->stop();
        w_.showAnswer();
    });
    connect(browseButton("goToPairButton"), &QPushButton::clicked, this, &QuestionWindow::goToPair);
    // The search commands belong to the editor's search; in browse mode they
    // are hidden, as everywhere in the study windows.
    browseButton("findPairButton")->hide();
    browseButton("findNextButton")->hide();
    return browsePanel_;
}

// Start, Pause and Reset drive the question timer in the fast timed mode. The slider's value is
// read again on every questionTick() and handed to the clock.
QWidget* QuestionWindow::buildTimedPanel() {
    timedPanel_ = new QWidget(panels_);
    timedPanel_->setObjectName(QStringLiteral("timedPanel"));
    auto* row = new QHBoxLayout(timedPanel_);
    startTimedButton_ = button(QStringLiteral("startTimedButton"), QStringLiteral("&Start"), timedPanel_);
    pauseTimedButton_ = button(QStringLiteral("pauseTimedButton"), QStringLiteral("&Pause"), timedPanel_);
    resetTimedButton_ = button(QStringLiteral("resetTimedButton"), QStringLiteral("&Reset"), timedPanel_);
    auto* slow = new QLabel(QStringLiteral("Slower"), timedPanel_);
    speedBar_ = new QSlider(Qt::Horizontal, timedPanel_);
    speedBar_->setObjectName(QStringLiteral("speedBar"));
    speedBar_->setRange(kFastSpeedMin, kFastSpeedMax);
    speedBar_->setValue(kFastSpeedDefault);
    speedBar_->setToolTip(QStringLiteral("Speed"));
    auto* fast = new QLabel(QStringLiteral("Faster"), timedPanel_);
    row->addWidget(startTimedButton_);
    row->addWidget(pauseTimedButton_);
    row->addWidget(resetTimedButton_);
    row->addSpacing(12);
    row->addWidget(slow);
    row->addWidget(speedBar_, 1);
    row->addWidget(fast);
    connect(startTimedButton_, &QPushButton::clicked, this, &QuestionWindow::startTimed);
    connect(pauseTimedButton_, &QPushButton::clicked, this, &QuestionWindow::pauseTimed);
    connect(resetTimedButton_, &QPushButton::clicked, this, &QuestionWindow::resetTimed);
    return timedPanel_;
}

// Looks the button up among the browse panel's children by the object name given in
// buildBrowsePanel().
QPushButton* QuestionWindow::browseButton(const char* name) const {
    return browsePanel_->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Maps the stack's current widget to the panel kind; the display panel and any other widget come
// out as Display.
QuestionPanel QuestionWindow::panel() const {
    const QWidget* shown = panels_->currentWidget();
    if (shown == choicePanel_) return QuestionPanel::Choices;
    if (shown == fillInPanel_) return QuestionPanel::FillIn;
    if (shown == blanksPanel_) return QuestionPanel::Blanks;
    if (shown == browsePanel_) return QuestionPanel::Browse;
    if (shown == timedPanel_) return QuestionPanel::Timed;
    return QuestionPanel::Display;
}

void QuestionWindow::showPanel(QWidget* panel) { panels_->setCurrentWidget(panel); }

// Clears leaving_ so a later leave() runs again. The place is stored only while visible, since a
// hidden window's geometry is not the user's. announce() hands the pane's text to screen readers
// before StudyWindows is told the question is up.
void QuestionWindow::present() {
    leaving_ = false;
    // Shown again without hiding (browsing, a jump, the next timed pair): the
    // place the user gave the window is kept.
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Question, {x(), y(), width(), height()});
    rebuild();
    if (!p_.shell.deckOpen) return;
    show();
    bringToFront(this);
    focusFirstControl();
    announce(pane_->textPane(), pane_->text());
    w_.questionPresented();
}

// Before a question is built, the text pane takes the question's look.
void QuestionWindow::showTextLook() { showTextLook(built_ && s_.asked().form.answerFirst); }

void QuestionWindow::showTextLook(bool answerFirst) {
    // A pair asked answer first shows its answer side in the answer's look.
    setSideLook(*pane_, p_.settings, answerFirst);
}

// Called after every present(), so a new pair puts the keys straight into its panel.
void QuestionWindow::focusFirstControl() {
    // The keys go to the panel at once (also after the answer window): the
    // answer field, the first choice, or the panel's first button.
    QWidget* first = nullptr;
    const QWidget* panel = panels_->currentWidget();
    if (panel == fillInPanel_) {
        first = fillInField_;
    } else if (panel == blanksPanel_) {
        first = blankFields_[0];
    } else if (panel == choicePanel_) {
        first = choiceButtons_[0]->isVisible() ? static_cast<QWidget*>(choiceButtons_[0]) : checkChoicesButton_;
    } else if (panel == displayPanel_) {
        first = displayAnswerButton_;
    } else if (panel == browsePanel_) {
        // "Next Question" is disabled on the last pair, and focus then falls back to "First
        // Question".
        first = browseButton("nextQuestionButton")->isEnabled() ? browseButton("nextQuestionButton")
                                                                 : browseButton("firstQuestionButton");
    } else if (panel == timedPanel_) {
        first = startTimedButton_;
    }
    if (first) first->setFocus(Qt::OtherFocusReason);
}

// Builds the window for the current pair. The timer, looks and fields are set first; then s_.ask()
// decides between a readable question and the error case, which returns early. Then come the
// side's files, hints, panel, glossary and text, and last the test state. The clock is reset at
// the end so setup time is not counted.
void QuestionWindow::rebuild() {
    const DeckSettings& s = p_.settings;
    const StudyMode mode = s.NoPriority;
    const bool previewing = w_.previewing();
    if (w_.enableExitDeck) w_.enableExitDeck(true);

    // The question clock starts again; the deck's folder is the working folder.
    questionTimer_->stop();
    clock_.reset();
    // Runs when the deck uses its timer or autopilot is on, but never in the fast timed mode;
    // there the Start button starts it through startTimed().
    if ((s.UseTimer == 1 || autopilotOn(p_)) && mode != StudyMode::FastTimed) {
        questionTimer_->setInterval(questionTimerMs(mode));
        questionTimer_->start();
    }
    // Relative file paths then resolve against the deck's folder; an empty folder leaves the
    // current folder as it was.
    if (!p_.deck.deckFolder.empty()) QDir::setCurrent(QString::fromStdString(p_.deck.deckFolder));

    // Fonts and colours of the status bar (a test's panel) and the text pane;
    // tooltips on or off.
    const QColor face = w_.faceColour.isValid() ? w_.faceColour : palette().color(QPalette::Button);
    status_->setLook(w_.mainFont(), face, p_.app.AllowColorCoding == 1);
    testPanel_->setLook(w_.mainFont(), face, p_.app.AllowColorCoding == 1);
    // Exactly one of the two shows: the status bar outside a test, the test panel in one.
    status_->setVisible(!test());
    testPanel_->setVisible(test() != nullptr);
    const QString checkCaption = test() ? QStringLiteral("&Enter My Answer") : QStringLiteral("&Check My Answer");
    checkFillInButton_->setText(checkCaption);
    checkBlanksButton_->setText(checkCaption);
    const QFont questionFont = deckFont(s.QFontName, s.QFontSize, s.QFontStyle);
    const QFont answerFont = deckFont(s.AFontName, s.QFontSize, s.AFontStyle);
    showTextLook(false);
    showTips(this, s.EnableTips == 1);

    // The fill-in fields are emptied, unless the question is tried again and
    // the deck keeps what was typed (ClearFIB 0).
    const bool retry = p_.retrying;
    // Kept only when both hold: the pair is retried and ClearFIB is 0. A retry with ClearFIB 1, or
    // any first try, empties all seven fields.
    if (!(retry && s.ClearFIB == 0)) {
        fillInField_->clear();
        for (QLineEdit* e : blankFields_) e->clear();
    }

    placeStudyWindow(this, questionWindowPlace(p_));
    setWindowTitle(w_.deckText(studyWindowCaption(p_, StudyWindow::Question, previewing)));

    // The current pair's question. One that cannot be read is reported and
    // leaves only "Display The Answer", which moves on to another pair.
    built_ = s_.ask();
    hints_.reset();
    hintTimer_->stop();
    dimHints(false);
    pane_->clear();
    player_->close();
    if (!built_) {
        // The error message shows only when a pair exists; with no pair the window just falls back
        // to the display panel.
        if (s_.hasPair())
            p_.ui.messageBox(std::string(kQuestionSyntaxErrorCaption), questionSyntaxErrorText(p_.currentPair),
                             MessageIcon::Error, MessageButtons::Ok);
        status_->show(statusFields(p_, p_.currentPair, std::string(), previewing, autopilotOn(p_)));
        if (test()) testPanel_->show(test()->panel());
        enableHints(false);
        // Only the display button stays, so displayAnswer() with built_ false moves on. The browse
        // toggle shows only in scored modes.
        browseToggle_->setVisible(!isUnscored(mode));
        showPanel(displayPanel_);
        fillInGlossary_->hide();
        blanksGlossary_->hide();
        pane_->setPaneLayout(PaneLayout::TextOnly);
        clock_.reset();
        return;
    }
    const ParsedSide& side = s_.questionSide();
    const bool answerFirst = s_.asked().form.answerFirst;

    // Fill-in fields take the answer's look (a reversed fill-in the question's).
    const bool reversed = s_.asked().form.reversedFillIn;
    const QFont fieldFont = reversed ? questionFont : answerFont;
    const QColor fieldText = deckColour(reversed ? s.QFontColor : s.AFontColor);
    const QColor fieldBack = deckColour(reversed ? s.QCurBkGndColor : s.ACurBkGndColor);
    // All seven answer fields share one font and one style sheet; colours go in as names such as
    // "#rrggbb".
    for (QLineEdit* e : std::array<QLineEdit*, 7>{fillInField_, blankFields_[0], blankFields_[1], blankFields_[2],
                                                  blankFields_[3], blankFields_[4], blankFields_[5]}) {
        e->setFont(fieldFont);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; %3 }")
                             .arg(fieldText.name(), fieldBack.name(), fontRule(fieldFont)));
    }
    if (answerFirst) showTextLook(true);

    status_->show(statusFields(p_, p_.currentPair, s_.category(), previewing, autopilotOn(p_)));

    // The side's picture, page and sound.
    w_.showSideFiles(*pane_, *player_, side, answerFirst, p_.currentPair);

    // Hints flash while there are some.
    hintButtonsOn_ = !s_.hint(1).empty() && s.EnableHints == 1;
    enableHints(hintButtonsOn_);
    if (hintButtonsOn_) hintTimer_->start();

    // The answer panel for the study mode and the kind of question; a
    // multiple-choice question lists its choices under its text.
    std::string text = s_.shownQuestionText();
    browseToggle_->setVisible(true);
    // The fast timed and browse modes take their own panels whatever the question kind, except
    // while previewing. Only then is the panel chosen by the question's kind.
    if (mode == StudyMode::FastTimed && !previewing) {
        showPanel(timedPanel_);
        browseToggle_->setVisible(false);
    } else if (mode == StudyMode::Browse && !previewing) {
        showPanel(browsePanel_);
        browseButton("previousQuestionButton")->setEnabled(p_.currentPair > 1);
        browseButton("nextQuestionButton")->setEnabled(p_.currentPair < p_.deck.pairCount);
    } else {
        switch (s_.kind()) {
            case QuestionKind::MultipleChoice:
            case QuestionKind::TrueFalse:
            case QuestionKind::YesNo: {
                setUpChoices();
                showPanel(choicePanel_);
                break;
            }
            case QuestionKind::Standard: showPanel(displayPanel_); break;
            case QuestionKind::FillInMultiple: {
                // Only the first n blanks show, and checkBlanks() reads only the first s_.blanks()
                // fields.
                const int n = s_.blanks();
                for (int k = 0; k < 6; ++k) {
                    blankLabels_[std::size_t(k)]->setVisible(k < n);
                    blankFields_[std::size_t(k)]->setVisible(k < n);
                }
                showPanel(blanksPanel_);
                break;
            }
            case QuestionKind::FillIn:
                showPanel(fillInPanel_);
                break;
        }
    }

    // Must follow the panel choice: showGlossary() shows a glossary only on the panel that is
    // current.
    showGlossary();

    // The text; a fill-in question shown answer first shows its fill-in answer.
    if (answerFirst && (s_.kind() == QuestionKind::FillIn || s_.kind() == QuestionKind::FillInMultiple) &&
        !side.choices[0].empty() && !reversed) {
        text.append(kBreak).append(kBreak).append(side.choices[0]);
    }
    pane_->setText(w_.deckText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), s.CenterV == 1);

    // A test keeps the question as shown, and puts back what was answered.
    if (TestSession* running = test()) {
        testPanel_->show(running->panel());
        putBack(running->pairShown(s_.shownQuestionText()));
    }

    // Ticks that came while the question was set up (a message may have been
    // on show) do not count.
    clock_.reset();
}

// Shows at most one glossary row, the one glossaryRowFor() names for the deck kind, test settings
// and question kind. It shows only while its own panel is current; every other row is hidden.
void QuestionWindow::showGlossary() {
    const GlossaryRowKind kind = glossaryRowFor(p_.shell.deckKind, p_.testGlossary, s_.kind());
    GlossaryRow* shown = kind == GlossaryRowKind::Single ? fillInGlossary_
                         : kind == GlossaryRowKind::Several ? blanksGlossary_
                                                            : nullptr;
    // Only on the fill-in panels: browsing and the fast timed mode show their own.
    if (shown && panels_->currentWidget() != shown->parentWidget()) shown = nullptr;
    for (GlossaryRow* row : {fillInGlossary_, blanksGlossary_})
        if (row != shown) row->hide();
    if (!shown) return;
    // Faces from the question side take the question's font, from the answer
    // side the answer's.
    const DeckSettings& s = p_.settings;
    const GlossarySide side = glossaryFaceSide(s_.asked().form);
    // Both fonts take QFontSize; only the name and style differ between the sides.
    const QFont faceFont = side == GlossarySide::Question ? deckFont(s.QFontName, s.QFontSize, s.QFontStyle)
                                                          : deckFont(s.AFontName, s.QFontSize, s.AFontStyle);
    shown->setUp(p_.glossarySet, p_.testGlossary.UseFirstCharacter, side, faceFont);
    shown->show();
}

// Every number button is enabled first, so picks from the previous pair vanish. True/False and
// Yes/No relabel the two action buttons as the answers and hide all six numbers. Multiple choice
// shows one number per choice, at most six: four choices show buttons 1 to 4.
void QuestionWindow::setUpChoices() {
    const QuestionKind kind = s_.kind();
    const auto words = [this](const char* a, const char* b, const char* c, const char* d) {
        const char* texts[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) choiceLabels_[std::size_t(i)]->setText(QString::fromLatin1(texts[i]));
    };
    for (QPushButton* b : choiceButtons_) b->setEnabled(true);
    if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
        if (kind == QuestionKind::TrueFalse) {
            words("", "The Above Statement Is:", "", "");
            checkChoicesButton_->setText(QStringLiteral("&True"));
            reenableChoicesButton_->setText(QStringLiteral("&False"));
        } else {
            words("", "The Answer To", "The Above Question Is:", "");
            checkChoicesButton_->setText(QStringLiteral("&Yes"));
            reenableChoicesButton_->setText(QStringLiteral("&No"));
        }
        for (QPushButton* b : choiceButtons_) b->hide();
        return;
    }
    words("FIRST Click On ALL Buttons That Match", "The Number Of A Correct Answer", "(NONE May Be Correct). THEN Click",
          test() ? "Enter My Answer" : "Check My Answer");
    checkChoicesButton_->setText(test() ? QStringLiteral("&Enter My Answer") : QStringLiteral("&Check My Answer"));
    reenableChoicesButton_->setText(QStringLiteral("&Reenable Buttons"));
    const int n = int(s_.choiceTexts().size());
    for (int k = 0; k < 6; ++k) choiceButtons_[std::size_t(k)]->setVisible(k < n);
}

// The report goes to StudyWindows before leave(), which may then open the answer window.
void QuestionWindow::answerWith(const AnswerReport& report, bool displayedOnly) {
    w_.setAnswer(report, displayedOnly);
    leave();
}

TestSession* QuestionWindow::test() const { return w_.test(); }

// Flashing and sound stop before followTest(), which decides what the test shows next.
void QuestionWindow::testAnswered(TestStep step) {
    hintTimer_->stop();
    dimHints(false);
    player_->stop();
    w_.followTest(step);
}

void QuestionWindow::testMoved(bool moved) {
    if (moved) w_.showQuestion();
}

// Nothing is restored for an unanswered question. Button numbers outside 1..6 are skipped. The
// fill-in field takes the first stored field, and the blanks take as many stored fields as there
// are, up to six.
void QuestionWindow::putBack(const AnswerToPutBack& back) {
    if (!back.answered) return;
    for (int k : back.selectedButtons)
        if (k >= 1 && k <= 6) choiceButtons_[std::size_t(k - 1)]->setEnabled(false);
    if (panels_->currentWidget() == fillInPanel_ && !back.fields.empty())
        fillInField_->setText(w_.deckText(back.fields[0]));
    if (panels_->currentWidget() == blanksPanel_)
        for (std::size_t k = 0; k < back.fields.size() && k < blankFields_.size(); ++k)
            blankFields_[k]->setText(w_.deckText(back.fields[k]));
}

void QuestionWindow::enableHints(bool on) {
    hintButton_->setEnabled(on);
    testHintButton_->setEnabled(on);
}

// Both hint buttons are dimmed together, so the flash stays in step whichever one is visible.
void QuestionWindow::dimHints(bool dim) {
    setFlashDim(hintButton_, dim);
    setFlashDim(testHintButton_, dim);
}

// In a test, a readable question reveals its answer and an unreadable one is skipped. Outside a
// test, an unreadable pair is marked asked for this pass and the next pair is selected. If that
// closes the deck, nothing is presented.
void QuestionWindow::displayAnswer() {
    if (TestSession* running = test()) {
        // A question that cannot be read stays unanswered.
        testAnswered(built_ ? running->revealAnswer() : running->skip());
        return;
    }
    if (!built_) {
        // A question that cannot be read: nothing to answer; it counts as asked
        // in this pass, and the next pair comes.
        if (s_.hasPair()) p_.deck.records.record(p_.currentPair).passState = PassState::Asked;
        selectNextOrClose(p_);
        if (p_.shell.deckOpen) present();
        return;
    }
    answerWith(s_.revealAnswer(), true);
}

// Hidden number buttons were enabled by setUpChoices(), so they count as not picked. Picks 1 and 3
// give a selection of {true, false, true, false, false, false}.
void QuestionWindow::checkChoices() {
    if (!built_) return;
    const QuestionKind kind = s_.kind();
    if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
        if (test()) testAnswered(test()->answerTruth(true));
        else answerWith(s_.answerTruth(true), false);
        return;
    }
    ButtonSelection selected{};
    for (int k = 0; k < 6; ++k) selected[std::size_t(k)] = !choiceButtons_[std::size_t(k)]->isEnabled();
    if (test()) testAnswered(test()->answerChoices(selected));
    else answerWith(s_.answerChoices(selected), false);
}

// Acts only on the fill-in panel, so a call from elsewhere cannot score a stale field. The text is
// trimmed before conversion to the deck's bytes and sent as a one-field answer.
void QuestionWindow::checkFillIn() {
    if (!built_ || panels_->currentWidget() != fillInPanel_) return;
    const std::vector<std::string> fields{w_.deckBytes(fillInField_->text().trimmed())};
    if (test()) testAnswered(test()->answerBlanks(fields));
    else answerWith(s_.answerBlanks(fields), false);
}

// Unlike the fill-in field, the blanks are sent untrimmed, one field per blank the question has.
void QuestionWindow::checkBlanks() {
    if (!built_) return;
    std::vector<std::string> fields;
    for (int k = 0; k < s_.blanks(); ++k) fields.push_back(w_.deckBytes(blankFields_[std::size_t(k)]->text()));
    if (test()) testAnswered(test()->answerBlanks(fields));
    else answerWith(s_.answerBlanks(fields), false);
}

// Leaves the question for the answer side; re-entry while leaving_ is set does nothing. The
// question timer stops in the timed and autopilot cases and in the fast timed mode. An answer
// follows only with the deck open, in a scored mode or while previewing. Question-only mode skips
// the answer window. KeepQOpen leaves the window up, and then only a scored mode shows the answer.
void QuestionWindow::leave() {
    if (leaving_) return;
    const DeckSettings& s = p_.settings;
    const StudyMode mode = s.NoPriority;
    hintTimer_->stop();
    dimHints(false);
    if (s.UseTimer == 1 || autopilotOn(p_) || mode == StudyMode::FastTimed) questionTimer_->stop();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Question, {x(), y(), width(), height()});
    player_->stop();

    const bool running = p_.shell.deckOpen;
    const bool answerFollows = running && (isScored(mode) || w_.previewing());
    if (s.QOnly == 1 && answerFollows) {
        // Question-only mode: no answer window, the next pair at once.
        selectNextOrClose(p_);
        if (p_.shell.deckOpen) present();
        return;
    }
    if (s.KeepQOpen == 1) {
        // The question stays on show under the answer.
        if (running && isScored(mode)) w_.showAnswer();
        return;
    }
    // leaving_ is set only around the hide; closeEvent() accepts whenever it is set.
    leaving_ = true;
    hide();
    leaving_ = false;
    if (answerFollows) w_.showAnswer();
}

// Stops both timers and closes the player in every case; the window is hidden only on request,
// with the same leaving_ guard as leave().
void QuestionWindow::dismiss(bool hideWindow) {
    hintTimer_->stop();
    questionTimer_->stop();
    player_->close();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Question, {x(), y(), width(), height()});
    if (!hideWindow) return;
    leaving_ = true;
    hide();
    leaving_ = false;
}

// Numbers outside 1..pairCount, or a closed deck, leave the current pair as it was.
void QuestionWindow::browseTo(int pair) {
    if (pair < 1 || pair > p_.deck.pairCount || !p_.shell.deckOpen) return;
    p_.currentPair = pair;
    present();
}

void QuestionWindow::goToPair() {
    if (!p_.shell.deckOpen) return;
    if (w_.askGoToPair("Enter Number Of Pair To Go To")) present();
}

// The clock starts from zero each time Start is pressed, at the fast timed interval.
void QuestionWindow::startTimed() {
    clock_.reset();
    questionTimer_->setInterval(questionTimerMs(StudyMode::FastTimed));
    questionTimer_->start();
}

void QuestionWindow::pauseTimed() { questionTimer_->stop(); }

// Stops the run and goes back to pair 1; Start must be pressed again.
void QuestionWindow::resetTimed() {
    questionTimer_->stop();
    p_.currentPair = 1;
    present();
}

// Each tick goes to the clock with the settings, the autopilot state and the slider's speed. A
// countdown of -1 or less is not shown. A closed deck stops the timer without a tick.
void QuestionWindow::questionTick() {
    if (!p_.shell.deckOpen) {
        questionTimer_->stop();
        return;
    }
    const QuestionClock::Result r = clock_.tick(p_.settings, autopilotOn(p_), speedBar_->value());
    if (r.countdown >= 0) status_->showCountdown(r.countdown);
    switch (r.action) {
        case QuestionClock::Action::None: break;
        case QuestionClock::Action::NextFastPair: {
            // The timer keeps running: the next pair shows in place.
            p_.currentPair = p_.currentPair >= p_.deck.pairCount ? 1 : p_.currentPair + 1;
            // present() runs rebuild(), which stops the question timer and never restarts it in
            // the fast timed mode, so a running timer is started again here.
            const bool running = questionTimer_->isActive();
            present();
            if (running && p_.settings.NoPriority == StudyMode::FastTimed) questionTimer_->start();
            clock_.reset();
            break;
        }
        // Unlike TimeUp, the timer is not stopped here; leave() stops it when the deck's timer or
        // autopilot is on.
        case QuestionClock::Action::ShowAnswer:
            if (built_) answerWith(s_.revealAnswer(), true);
            break;
        case QuestionClock::Action::TimeUp:
            // Whatever was chosen or typed is dropped: the answer is empty.
            questionTimer_->stop();
            if (built_) answerWith(s_.revealAnswer(), true);
            break;
    }
}

// The first hint button's dim state decides the toggle, and both buttons follow it.
void QuestionWindow::hintTick() {
    if (!hintButtonsOn_) return;
    dimHints(!flashDim(hintButton_));
}

// The stepper walks the three hints; index 0 means there is nothing to show, and indices are
// 1-based into the notes. The last hint stops the flashing, since no hints remain to point to.
void QuestionWindow::nextHint() {
    if (!built_) return;
    const std::array<std::string, 3> notes{s_.hint(1), s_.hint(2), s_.hint(3)};
    const NoteStepper::Step step = hints_.next(notes);
    if (step.index == 0) return;
    if (step.last) {
        hintTimer_->stop();
        dimHints(false);
    }
    w_.openNote(NoteKind::Hint, notes[std::size_t(step.index - 1)], step, *player_);
}

// A close while leaving or with no deck open just closes. While previewing the window cannot be
// closed. Otherwise the event is always ignored and the window stays: the timer stops, and the
// deck closes only if mayCloseDeck() allows it and a close callback is set.
void QuestionWindow::closeEvent(QCloseEvent* event) {
    if (leaving_ || !p_.shell.deckOpen) {
        event->accept();
        return;
    }
    if (w_.previewing()) {
        event->ignore();
        return;
    }
    // Closing the question window closes the deck; a test ends first (its
    // results stored), or stays open.
    event->ignore();
    questionTimer_->stop();
    if (!w_.mayCloseDeck()) return;
    if (w_.closeDeck) w_.closeDeck();
}

// Page keys go to the text first. Keys with Ctrl, Alt or Meta go to the default handling, so
// mnemonics and shortcuts still work. Only keys answerKey() uses are consumed.
void QuestionWindow::keyPressEvent(QKeyEvent* event) {
    if (focusTextOnPageKey(*pane_, event)) return;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (answerKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returns true when the key was used. Nothing is used before a question is built or while the
// window is hidden, and a hidden focused button counts as no button.
bool QuestionWindow::answerKey(int key) {
    if (!built_ || !isVisible()) return false;
    QWidget* focus = focusWidget();
    const bool typing = qobject_cast<QLineEdit*>(focus) != nullptr;
    auto* focusButton = qobject_cast<QAbstractButton*>(focus);
    if (focusButton && !focusButton->isVisible()) focusButton = nullptr;
    const QWidget* panel = panels_->currentWidget();

    // A focused disabled button still takes Enter, so nothing happens. True/False and Yes/No have
    // no Enter answer on the choice panel, so the key goes on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A focused button is pressed, but a choice (Space picks it); otherwise
        // Enter gives the answer.
        if (focusButton && focusButton->parentWidget() == choicePanel_ && focusButton != checkChoicesButton_ &&
            focusButton != reenableChoicesButton_)
            focusButton = nullptr;
        if (focusButton) {
            if (focusButton->isEnabled()) focusButton->click();
            return true;
        }
        if (panel == displayPanel_) displayAnswer();
        else if (panel == fillInPanel_) checkFillIn();
        else if (panel == blanksPanel_) checkBlanks();
        else if (panel == choicePanel_ && s_.kind() == QuestionKind::MultipleChoice) checkChoices();
        else return false;
        return true;
    }
    // Digits and letters are left to a focused text field, and do nothing outside the choice
    // panel.
    if (typing || panel != choicePanel_) return false;
    // Without a text field in the way, the digits pick choices and the
    // letters of the truth buttons answer.
    const QuestionKind kind = s_.kind();
    // Key_1..Key_6 minus Key_0 gives choice 1..6. A hidden or already picked choice swallows the
    // key.
    if (kind == QuestionKind::MultipleChoice && key >= Qt::Key_1 && key <= Qt::Key_6) {
        QPushButton* choice = choiceButton(key - Qt::Key_0);
        if (choice->isVisible() && choice->isEnabled()) choice->click();
        return true;
    }
    const bool trueFalse = kind == QuestionKind::TrueFalse;
    if (trueFalse || kind == QuestionKind::YesNo) {
        // T or Y presses the true button, F or N the false one.
        if (key == (trueFalse ? Qt::Key_T : Qt::Key_Y)) {
            checkChoicesButton_->click();
            return true;
        }
        if (key == (trueFalse ? Qt::Key_F : Qt::Key_N)) {
            reenableChoicesButton_->click();
            return true;
        }
    }
    return false;
}

// Only right clicks inside the text pane open the menu, and never during a test.
void QuestionWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (test() || !pane_->geometry().contains(event->pos())) return;
    if (runPairMenu(this, event->globalPos(), false, false, w_.readAloudActions(false), nullptr, w_.pairCommands) ==
        PairMenuChoice::GoToPair)
        goToPair();
}
