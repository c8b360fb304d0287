/*
 * Builds the pair editor window and moves one pair between its controls and the editor session.
 * The five pages (question, answer, the two attachment pages of EditorAttachments and QuickDeck)
 * sit in a stacked widget switched by a tab bar along the bottom, beside a column of buttons that
 * mostly forward to session_. fill writes an EditorPair into the controls and collect reads them
 * back; every user edit ends in controlsChanged, which collects the pair, hands it to the session
 * and refreshes enabling and the caption. The flag filling_ marks changes made by the code itself,
 * so the signal handlers that fire during fill or showPair do not count them as edits. The
 * question and answer memos are mirrored into the QuickDeck memos by copyTwin, and an event filter
 * on memos and boxes routes undo, redo, Ctrl+S, Ctrl+Enter, Ctrl+A, the QuickDeck Tab and
 * placeholder selection.
 */
#include "windows/editor_window.h"

#include "platform/qt_user_interface.h"
#include "platform/text_encoding.h"
#include "settings/font_style.h"
#include "state/program.h"
#include "util/text.h"
#include "windows/editor_attachments.h"
#include "windows/question_window.h"
#include "windows/answer_window.h"
#include "windows/study_look.h"
#include "windows/study_windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// copyTwin cuts any memo back to this many characters before mirroring it.
constexpr int kMemoLimit = 10000;   // characters a question or answer memo takes
// Passed to the category box's line edit as its maximum length, so a longer category cannot be
// typed into it.
constexpr int kCategoryLength = 20;

// The go-to box's number: a whole number with blanks around it, else 0.
int boxNumber(const QString& text) {
    // Zero and negative numbers also give 0, because n must be above 0: " 7 " gives 7, while "-4",
    // "0" and "7a" all give 0.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The size is passed on, so the whole byte string is converted, including any zero bytes inside
// it; the other overload turns a QString back into UTF-8 bytes.
QString utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string utf8(const QString& s) { return s.toStdString(); }

// The memo's text as the pair holds it: lines joined by "\n".
std::string memoText(const QPlainTextEdit* memo) { return utf8(memo->toPlainText()); }

// The object name is what button() later finds the button by; the reader name, or the caption when
// none is given, loses its '&' mnemonic marks, and the button is never made an auto-default one.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& readerName = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    QString plain = readerName.isEmpty() ? caption : readerName;
    plain.remove(QLatin1Char('&'));
    b->setAccessibleName(plain);
    b->setAutoDefault(false);
    return b;
}

// Removes the mnemonic marks, so "A&ll The Above" becomes "All The Above".
QString plainCaption(QString caption) {
    caption.remove(QLatin1Char('&'));
    return caption;
}

}  // namespace

// The window flags give a title bar and minimise/maximise buttons; CustomizeWindowHint without a
// close-button hint leaves no close box, which closeEvent relies on.
EditorWindow::EditorWindow(Program& program, StudyWindows& study)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint),
      p_(program),
      study_(study),
      session_(program, *this),
      attachments_(std::make_unique<EditorAttachments>(program, study)) {
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowTitle(QStringLiteral("Kardomat Q&A Editor"));
    setAccessibleName(QStringLiteral("Pair editor"));
    // Pasted pictures from the Associated Files page are written through the session, and an
    // attachment change takes the same path to the session as any other edit.
    attachments_->storePastedPicture = [this](char side, std::string_view jpeg) {
        return session_.storePastedPicture(side, jpeg);
    };
    connect(attachments_.get(), &EditorAttachments::changed, this, &EditorWindow::controlsChanged);
    // build needs attachments_ already made, since the page list takes its two pages from it.
    build();
}

EditorWindow::~EditorWindow() = default;

// ---------------------------------------------------------------------------
// Building the window.

void EditorWindow::build() {
    // The pages beside the column of buttons, and the row of their tabs
    // along the whole bottom of the window.
    auto* outer = new QVBoxLayout(this);
    // No bottom margin, so the tab bar sits flush with the window's lower edge.
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    outer->addLayout(row, 1);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("editorPages"));
    pages_->setFrameShape(QFrame::StyledPanel);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("editorPageTabs"));
    tabs_->setAccessibleName(QStringLiteral("Editor pages"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    // The order here gives each page its tab index, and page() casts that index straight to
    // EditorPage, so this list must stay in the order of that enum.
    const std::pair<QWidget*, const char*> pageList[] = {
        {buildQuestionPage(), "&Question Text"},
        {buildAnswerPage(), "&Answer Text"},
        {attachments_->filesPage(), "Associated &Files"},
        {attachments_->notesPage(), "Hints/&Comments"},
        {buildQuickDeckPage(), "Q&uickDeck"},
    };
    for (const auto& [widget, caption] : pageList) {
        pages_->addWidget(widget);
        tabs_->addTab(QString::fromLatin1(caption));
    }
    row->addWidget(pages_, 1);
    row->addWidget(buildButtonColumn());
    outer->addWidget(tabs_);
    // The tab bar alone decides which page the stack shows.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(tabs_, &QTabBar::currentChanged, this, [this] {
        // Skipped while showPair fills the window or while it is hidden; focusForPage places the
        // focus in that case.
        if (filling_ || !isVisible()) return;
        // Selecting a page puts the focus where typing goes on.
        switch (page()) {
            case EditorPage::Question:
                if (typeFromButtons() == QuestionType::MultipleChoice)
                    choices_[0]->setFocus();
                else
                    questionMemo_->setFocus();
                break;
            case EditorPage::Answer:
                if (usesFillIns(typeFromButtons()))
                    fillIns_[0]->setFocus();
                else
                    answerMemo_->setFocus();
                break;
            default: {
                // The other pages: their first control that takes the focus.
                QWidget* shown = pages_->currentWidget();
                // Walks the focus chain from the page until it comes round to the page again,
                // taking the first descendant that is enabled and takes Tab focus.
                for (QWidget* w = shown->nextInFocusChain(); w && w != shown; w = w->nextInFocusChain())
                    if (shown->isAncestorOf(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus(Qt::TabFocusReason);
                        break;
                    }
                break;
            }
        }
    });

    // The editor's own keys; the main menu's shortcuts act here as well.
    auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // Ctrl+S works in every box because eventFilter ignores that key's ShortcutOverride, leaving
    // it to this shortcut.
    connect(saveKey, &QShortcut::activated, this, &EditorWindow::save);
    // Both the main Return key and the keypad Enter key save and move on.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* moveOn = new QShortcut(key, this);
        connect(moveOn, &QShortcut::activated, this, &EditorWindow::saveAndMoveOn);
    }

    // Tab order: the pages' controls, then the column top to bottom.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // At 120 dots per inch the least size is 798 by 552, at 96 it is 640 by 448; expandedTo then
    // keeps any larger size the layout needs.
    const QSize least = dpi > 107 ? QSize(798, 552) : QSize(640, 448);
    setMinimumSize(least.expandedTo(minimumSizeHint()));
}

QWidget* EditorWindow::buildQuestionPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("questionPage"));
    auto* column = new QVBoxLayout(page);

    auto* types = new QGroupBox(QStringLiteral("Question Type"), page);
    types->setObjectName(QStringLiteral("questionTypeGroup"));
    auto* typeGrid = new QGridLayout(types);
    typeGrid->setContentsMargins(6, 2, 6, 2);
    // The ids 0 to 4 are cast straight to QuestionType, so they must equal its values; id 2 serves
    // both fill-in types, told apart by the multiple fill-in check box.
    typeGroup_ = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* caption;
        const char* reader;
    } typeInfo[] = {
        {"standardType", "S&tandard", "Standard question"},
        {"multipleChoiceType", "Multi&ple Choice", "Multiple choice question"},
        {"fillInType", "Fill-In-The-Blan&k", "Fill-in-the-blank question"},
        {"trueFalseType", "T&/F", "True or false question"},
        {"yesNoType", "&Y/N", "Yes or no question"},
    };
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(typeInfo[i].caption), types);
        b->setObjectName(QString::fromLatin1(typeInfo[i].name));
        b->setAccessibleName(QString::fromLatin1(typeInfo[i].reader));
        typeButtons_[std::size_t(i)] = b;
        typeGroup_->addButton(b, i);
        // The first three buttons fill row 0, columns 0 to 2, and T/F and Y/N go to row 1: the Y/N
        // button (i = 4) lands in row 1, column 1.
        typeGrid->addWidget(b, i < 3 ? 0 : 1, i < 3 ? i : i - 3);
    }
    // idClicked comes from clicks only, not from setChecked, so fill choosing a type does not come
    // back here.
    connect(typeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        const QuestionType type = id == 2 && multipleFillIn_->isChecked() ? QuestionType::MultipleFillIn
                                                                            : QuestionType(id);
        typeClicked(type);
    });
    column->addWidget(types);

    questionMemo_ = new QPlainTextEdit(page);
    questionMemo_->setObjectName(QStringLiteral("questionMemo"));
    questionMemo_->setAccessibleName(QStringLiteral("Question text"));
    // Tab leaves the memo instead of inserting a tab character.
    questionMemo_->setTabChangesFocus(true);
    questionMemo_->setMinimumHeight(60);
    column->addWidget(questionMemo_, 1);

    auto* choiceArea = new QHBoxLayout;
    auto* choiceGrid = new QGridLayout;
    choiceGrid->setVerticalSpacing(2);
    for (int i = 0; i < kEditorChoices; ++i) {
        const QString number = QString::number(i + 1);
        // The digit after '&' is the mnemonic, so Alt+1 reaches MC#1.
        auto* check = new QCheckBox(QStringLiteral("MC#&") + number, page);
        check->setObjectName(QStringLiteral("choiceCheck") + number);
        check->setAccessibleName(QStringLiteral("Choice %1 is correct").arg(number));
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("choiceBox") + number);
        box->setAccessibleName(QStringLiteral("Choice %1").arg(number));
        choiceChecks_[std::size_t(i)] = check;
        choices_[std::size_t(i)] = box;
        choiceGrid->addWidget(check, i, 0);
        choiceGrid->addWidget(box, i, 1);
        // Clicking a check box also selects From MC# (see choiceChecked); typing in a choice box
        // is an ordinary edit.
        connect(check, &QCheckBox::clicked, this, &EditorWindow::choiceChecked);
        connect(box, &QLineEdit::textChanged, this, &EditorWindow::controlsChanged);
    }
    choiceArea->addLayout(choiceGrid, 1);

    auto* correct = new QVBoxLayout;
    correctLabel_ = new QLabel(QStringLiteral("Correct Answer:"), page);
    correctLabel_->setObjectName(QStringLiteral("correctAnswerLabel"));
    correct->addWidget(correctLabel_);
    // The three correct-answer buttons are exclusive; fill loosens this only while it sets them.
    correctGroup_ = new QButtonGroup(this);
    allButton_ = new QRadioButton(QStringLiteral("A&ll The Above"), page);
    noneButton_ = new QRadioButton(QStringLiteral("N&one Of Above"), page);
    checkedButton_ = new QRadioButton(QStringLiteral("From &MC#"), page);
    allButton_->setObjectName(QStringLiteral("allCorrectButton"));
    noneButton_->setObjectName(QStringLiteral("noneCorrectButton"));
    checkedButton_->setObjectName(QStringLiteral("checkedCorrectButton"));
    checkedButton_->setAccessibleName(QStringLiteral("The checked choices are correct"));
    for (QRadioButton* b : {allButton_, noneButton_, checkedButton_}) {
        correctGroup_->addButton(b);
        correct->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &EditorWindow::controlsChanged);
    }
    correctLabel_->setBuddy(allButton_);
    correct->addStretch(1);
    choiceArea->addLayout(correct);
    column->addLayout(choiceArea);

    // Question text typed here is copied into the QuickDeck question memo.
    connect(questionMemo_, &QPlainTextEdit::textChanged, this, [this] { copyTwin(questionMemo_, quickQuestion_); });
    // The memo and choice boxes go through eventFilter for the undo, save and select-all keys.
    questionMemo_->installEventFilter(this);
    for (QLineEdit* box : choices_) box->installEventFilter(this);
    return page;
}

QWidget* EditorWindow::buildAnswerPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("answerPage"));
    auto* column = new QVBoxLayout(page);
    answerMemo_ = new QPlainTextEdit(page);
    answerMemo_->setObjectName(QStringLiteral("answerMemo"));
    answerMemo_->setAccessibleName(QStringLiteral("Answer text"));
    answerMemo_->setTabChangesFocus(true);
    answerMemo_->setMinimumHeight(60);
    column->addWidget(answerMemo_, 1);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i < kEditorChoices; ++i) {
        const QString number = QString::number(i + 1);
        auto* label = new QLabel(QStringLiteral("FIB #") + number, page);
        label->setObjectName(QStringLiteral("fillInLabel") + number);
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("fillInBox") + number);
        box->setAccessibleName(QStringLiteral("Fill-in answer %1").arg(number));
        label->setBuddy(box);
        fillIns_[std::size_t(i)] = box;
        fillInLabels_[std::size_t(i)] = label;
        // Two columns: 1 to 3 on the left, 4 to 6 on the right.
        grid->addWidget(label, i % 3, (i / 3) * 2);
        // FIB #5 (i = 4) lands in row 1, with its label in column 2 and its box in column 3.
        grid->addWidget(box, i % 3, (i / 3) * 2 + 1);
        connect(box, &QLineEdit::textChanged, this, &EditorWindow::controlsChanged);
        // Each fill-in box takes part in the same undo and save key handling as the memos.
        box->installEventFilter(this);
    }
    // Only the box columns stretch; the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    // The type radio stays on id 2 either way; typeFromButtons reads this box to tell
    // MultipleFillIn from FillIn.
    multipleFillIn_ =
        new QCheckBox(QStringLiteral("Use Multiple Fill-In Mode (All Answers Must Match Answers Below)"), page);
    multipleFillIn_->setObjectName(QStringLiteral("multipleFillInCheck"));
    multipleFillIn_->setAccessibleName(QStringLiteral("Multiple fill-in mode: all answers must be given"));
    connect(multipleFillIn_, &QCheckBox::clicked, this, &EditorWindow::controlsChanged);
    column->addWidget(multipleFillIn_);

    // Answer text typed here is copied into the QuickDeck answer memo.
    connect(answerMemo_, &QPlainTextEdit::textChanged, this, [this] { copyTwin(answerMemo_, quickAnswer_); });
    answerMemo_->installEventFilter(this);
    return page;
}

// The two QuickDeck memos are second views of the question and answer texts, mirrored both ways
// with the main memos.
QWidget* EditorWindow::buildQuickDeckPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("quickDeckPage"));
    auto* column = new QVBoxLayout(page);
    auto* questionGroup = new QGroupBox(QStringLiteral("Text For Question - Tab To Move To Text For Answer"), page);
    auto* answerGroup = new QGroupBox(QStringLiteral("Text For Answer - Tab To Move To or Add Next Pair"), page);
    quickQuestion_ = new QPlainTextEdit(questionGroup);
    quickAnswer_ = new QPlainTextEdit(answerGroup);
    quickQuestion_->setObjectName(QStringLiteral("quickQuestionMemo"));
    quickAnswer_->setObjectName(QStringLiteral("quickAnswerMemo"));
    quickQuestion_->setAccessibleName(QStringLiteral("QuickDeck question text"));
    quickAnswer_->setAccessibleName(QStringLiteral("QuickDeck answer text"));
    // Both memos pass Tab on as a focus change and are filtered, which lets eventFilter catch Tab
    // in the answer memo.
    for (auto [group, memo] : {std::pair{questionGroup, quickQuestion_}, std::pair{answerGroup, quickAnswer_}}) {
        auto* inner = new QVBoxLayout(group);
        inner->setContentsMargins(4, 4, 4, 4);
        inner->addWidget(memo);
        memo->setTabChangesFocus(true);
        memo->installEventFilter(this);
        // The question half takes half the page.
        column->addWidget(group, 1);
    }
    // The copy runs both ways; copyTwin's "copying" property stops each copy from echoing back.
    connect(quickQuestion_, &QPlainTextEdit::textChanged, this, [this] { copyTwin(quickQuestion_, questionMemo_); });
    connect(quickAnswer_, &QPlainTextEdit::textChanged, this, [this] { copyTwin(quickAnswer_, answerMemo_); });
    return page;
}

QWidget* EditorWindow::buildButtonColumn() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("editorButtons"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    auto* save = makeButton(box, "saveButton", QStringLiteral("&Save"), QStringLiteral("Save pair"));
    auto* insert = makeButton(box, "insertButton", QStringLiteral("&Insert"), QStringLiteral("Insert a new pair"));
    auto* del = makeButton(box, "deleteButton", QStringLiteral("&Delete"), QStringLiteral("Delete this pair"));
    auto* atEnd = makeButton(box, "addAtEndButton", QStringLiteral("Add At End (Ctrl L)"),
                             QStringLiteral("Add a new pair at the end of the deck"));
    auto* undo = makeButton(box, "undoButton", QStringLiteral("U&ndo"), QStringLiteral("Undo the last change"));
    auto* redo = makeButton(box, "redoButton", QStringLiteral("Redo"), QStringLiteral("Redo the change undone"));
    auto* revert = makeButton(box, "revertButton", QStringLiteral("Revert"),
                              QStringLiteral("Revert the pair to its stored form"));
    auto* run = makeButton(box, "runPairButton", QStringLiteral("&Run Pair"), QStringLiteral("Run pair as a preview"));
    auto* charMap = makeButton(box, "charMapButton", QStringLiteral("CharMap"), QStringLiteral("Character map"));
    auto* help = makeButton(box, "helpButton", QStringLiteral("&Help"), QStringLiteral("Help on the editor"));
    undo->setToolTip(QStringLiteral("Undo the last change to the deck (Ctrl+Z)"));
    redo->setToolTip(QStringLiteral("Make the change undone again (Ctrl+Shift+Z)"));
    revert->setToolTip(QStringLiteral("Drop the edits of this pair"));
    save->setToolTip(QStringLiteral("Store this pair in the deck (Ctrl+S)"));
    run->setToolTip(QStringLiteral("Store this pair and try it in the study windows"));
    // Five rows of two buttons, laid out row by row; the pointers are stored as const, so they are
    // cast back for addWidget.
    const QPushButton* order[][2] = {{save, insert}, {del, atEnd}, {undo, redo}, {revert, run}, {charMap, help}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) grid->addWidget(const_cast<QPushButton*>(order[r][c]), r, c);
    column->addLayout(grid);

    autoSave_ = new QCheckBox(QStringLiteral("Auto-sa&ve Edits"), box);
    autoSave_->setObjectName(QStringLiteral("autoSaveCheck"));
    autoSave_->setAccessibleName(QStringLiteral("Save edits automatically"));
    autoReset_ = new QCheckBox(QStringLiteral("Auto-reset Pa&ge"), box);
    autoReset_->setObjectName(QStringLiteral("autoResetCheck"));
    autoReset_->setAccessibleName(QStringLiteral("Show the question page for each pair"));
    column->addWidget(autoSave_);
    column->addWidget(autoReset_);
    // showPair sets these boxes while filling_ is true, so only the user's own toggles write the
    // setting.
    connect(autoSave_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) writeAppInt("AutoSavePair", on ? 1 : 0);
    });
    connect(autoReset_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) writeAppInt("AutoResetPage", on ? 1 : 0);
    });

    auto* categoryLabel = new QLabel(QStringLiteral("Category Of This Pair"), box);
    category_ = new QComboBox(box);
    category_->setObjectName(QStringLiteral("categoryBox"));
    category_->setAccessibleName(QStringLiteral("Category of this pair"));
    // Editable so any category can be typed; NoInsert keeps typed text out of the list, which only
    // showPair fills.
    category_->setEditable(true);
    category_->setInsertPolicy(QComboBox::NoInsert);
    category_->lineEdit()->setMaxLength(kCategoryLength);
    category_->lineEdit()->setAccessibleName(QStringLiteral("Category of this pair"));
    // Both the combo box and its line edit are filtered, so the keys are handled whichever of them
    // has the focus.
    category_->installEventFilter(this);
    category_->lineEdit()->installEventFilter(this);
    categoryLabel->setBuddy(category_);
    column->addWidget(categoryLabel);
    column->addWidget(category_);
    // currentTextChanged covers both typing a category and picking one from the list.
    connect(category_, &QComboBox::currentTextChanged, this, &EditorWindow::controlsChanged);

    auto* goRow = new QHBoxLayout;
    auto* goButton = makeButton(box, "goToPairButton", QStringLiteral("Go To Pair #"), QStringLiteral("Go to pair"));
    goToBox_ = new QLineEdit(box);
    goToBox_->setObjectName(QStringLiteral("goToBox"));
    goToBox_->setAccessibleName(QStringLiteral("Pair number to go to"));
    goToBox_->setMaximumWidth(60);
    goRow->addWidget(goButton);
    goRow->addWidget(goToBox_);
    column->addLayout(goRow);

    auto* moveRow = new QHBoxLayout;
    // The captions show the keys; the arrow icons come from the current style.
    auto* previous = makeButton(box, "previousButton", QStringLiteral("(Ctrl P)"), QStringLiteral("Previous pair"));
    auto* nextButton = makeButton(box, "nextButton", QStringLiteral("(Ctrl N)"), QStringLiteral("Next pair"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    nextButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    previous->setToolTip(QStringLiteral("Previous pair"));
    nextButton->setToolTip(QStringLiteral("Next pair"));
    moveRow->addWidget(previous);
    moveRow->addWidget(nextButton);
    column->addLayout(moveRow);
    column->addStretch(1);
    auto* close = makeButton(box, "closeButton", QStringLiteral("Clos&e"), QStringLiteral("Close the editor"));
    column->addWidget(close);

    connect(save, &QPushButton::clicked, this, &EditorWindow::save);
    connect(insert, &QPushButton::clicked, this, &EditorWindow::insert);
    connect(del, &QPushButton::clicked, this, &EditorWindow::deletePair);
    connect(atEnd, &QPushButton::clicked, this, &EditorWindow::addAtEnd);
    connect(undo, &QPushButton::clicked, this, &EditorWindow::undo);
    connect(redo, &QPushButton::clicked, this, &EditorWindow::redo);
    connect(revert, &QPushButton::clicked, this, &EditorWindow::revert);
    connect(run, &QPushButton::clicked, this, &EditorWindow::runPair);
    // Character map and help are optional callbacks: a click does nothing while they are unset.
    connect(charMap, &QPushButton::clicked, this, [this] {
        if (startCharacterMap) startCharacterMap();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        if (showHelp) showHelp();
    });
    connect(goButton, &QPushButton::clicked, this, &EditorWindow::goTo);
    connect(goToBox_, &QLineEdit::returnPressed, this, [this] {
        // Enter runs Go To Pair with a number; the box is emptied either way.
        const int n = boxNumber(goToBox_->text());
        if (n != 0) {
            // goTo reads the box text, so the box is rewritten with the bare number first: " 12 "
            // becomes "12".
            goToBox_->setText(QString::number(n));
            goTo();
        }
        goToBox_->clear();
    });
    connect(previous, &QPushButton::clicked, this, &EditorWindow::previous);
    connect(nextButton, &QPushButton::clicked, this, &EditorWindow::next);
    connect(close, &QPushButton::clicked, this, &EditorWindow::closeEditor);
    return box;
}

QPushButton* EditorWindow::button(const char* name) const {
    // Finds a button by the object name makeButton gave it; an unknown name gives null.
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Both fill-in types share the third radio button; a value outside the enum falls back to the
// Standard button.
QRadioButton* EditorWindow::typeButton(QuestionType type) const {
    switch (type) {
        case QuestionType::Standard: return typeButtons_[0];
        case QuestionType::MultipleChoice: return typeButtons_[1];
        case QuestionType::FillIn:
        case QuestionType::MultipleFillIn: return typeButtons_[2];
        case QuestionType::TrueFalse: return typeButtons_[3];
        case QuestionType::YesNo: return typeButtons_[4];
    }
    return typeButtons_[0];
}

// Unset has no button, so callers must be ready for null.
QRadioButton* EditorWindow::correctButton(CorrectAnswer which) const {
    switch (which) {
        case CorrectAnswer::All: return allButton_;
        case CorrectAnswer::None: return noneButton_;
        case CorrectAnswer::Checked: return checkedButton_;
        case CorrectAnswer::Unset: break;
    }
    return nullptr;
}

// The cast relies on the tabs being added in EditorPage order in build.
EditorPage EditorWindow::page() const { return EditorPage(tabs_->currentIndex()); }

void EditorWindow::selectPage(EditorPage which) { tabs_->setCurrentIndex(int(which)); }

// ---------------------------------------------------------------------------
// Controls to pair and back.

QuestionType EditorWindow::typeFromButtons() const {
    // checkedId is -1 while no type button is checked, which counts as Standard; id 2 with the
    // multiple fill-in box checked gives MultipleFillIn.
    const int id = typeGroup_->checkedId();
    if (id == 2) return multipleFillIn_->isChecked() ? QuestionType::MultipleFillIn : QuestionType::FillIn;
    return id < 0 ? QuestionType::Standard : QuestionType(id);
}

// Builds a fresh pair from every control; the attachment fields come from attachments_->store, so
// both pages' edits travel in one pair.
EditorPair EditorWindow::collect() const {
    EditorPair pair;
    pair.type = typeFromButtons();
    pair.question = memoText(questionMemo_);
    pair.answer = memoText(answerMemo_);
    for (int i = 0; i < kEditorChoices; ++i) {
        pair.choices[std::size_t(i)] = utf8(choices_[std::size_t(i)]->text());
        pair.checked[std::size_t(i)] = choiceChecks_[std::size_t(i)]->isChecked();
        pair.fillIns[std::size_t(i)] = utf8(fillIns_[std::size_t(i)]->text());
    }
    // The first checked button decides; with none checked the answer is Unset.
    pair.correct = allButton_->isChecked()       ? CorrectAnswer::All
                   : noneButton_->isChecked()    ? CorrectAnswer::None
                   : checkedButton_->isChecked() ? CorrectAnswer::Checked
                                                 : CorrectAnswer::Unset;
    attachments_->store(pair);
    pair.category = utf8(category_->currentText());
    return pair;
}

// The previous filling_ value is kept and restored, so a fill inside another filling step, as in
// typeClicked or showPair, leaves the outer step's flag in place.
void EditorWindow::fill(const EditorPair& pair) {
    const bool wasFilling = filling_;
    filling_ = true;
    // The group's exclusivity unchecks the other type buttons; the multiple fill-in box then gives
    // back the second fill-in type.
    typeButton(pair.type)->setChecked(true);
    multipleFillIn_->setChecked(pair.type == QuestionType::MultipleFillIn);
    questionMemo_->setPlainText(utf8(pair.question));
    answerMemo_->setPlainText(utf8(pair.answer));
    for (int i = 0; i < kEditorChoices; ++i) {
        choices_[std::size_t(i)]->setText(utf8(pair.choices[std::size_t(i)]));
        choiceChecks_[std::size_t(i)]->setChecked(pair.checked[std::size_t(i)]);
        fillIns_[std::size_t(i)]->setText(utf8(pair.fillIns[std::size_t(i)]));
    }
    // No correct-answer button may be checked: the group lets go for a moment.
    correctGroup_->setExclusive(false);
    allButton_->setChecked(pair.correct == CorrectAnswer::All);
    noneButton_->setChecked(pair.correct == CorrectAnswer::None);
    checkedButton_->setChecked(pair.correct == CorrectAnswer::Checked);
    // Exclusivity returns only after all three are set, so a pair with Unset leaves every button
    // unchecked.
    correctGroup_->setExclusive(true);
    category_->setCurrentText(utf8(pair.category));
    // Enabling follows the type being loaded, not the one shown before.
    enableForType(pair.type);
    filling_ = wasFilling;
}

// Choice boxes open only for MultipleChoice and fill-in boxes only where usesFillIns holds; All
// and None also serve the two-way types, while From MC# needs real choices.
void EditorWindow::enableForType(QuestionType type) {
    const bool choices = type == QuestionType::MultipleChoice;
    const bool fillIn = usesFillIns(type);
    const bool twoWay = isTwoWay(type);
    for (int i = 0; i < kEditorChoices; ++i) {
        choices_[std::size_t(i)]->setEnabled(choices);
        choiceChecks_[std::size_t(i)]->setEnabled(choices);
        fillIns_[std::size_t(i)]->setEnabled(fillIn);
        fillInLabels_[std::size_t(i)]->setEnabled(fillIn);
    }
    allButton_->setEnabled(choices || twoWay);
    noneButton_->setEnabled(choices || twoWay);
    checkedButton_->setEnabled(choices);
    correctLabel_->setEnabled(choices || twoWay);
    multipleFillIn_->setEnabled(fillIn);
    // For TrueFalse the two buttons read "True" and "False", for YesNo "Yes" and "No"; every other
    // type gets the original captions and mnemonics back.
    const char* yes = type == QuestionType::TrueFalse ? "True" : type == QuestionType::YesNo ? "Yes" : "A&ll The Above";
    const char* no = type == QuestionType::TrueFalse ? "False" : type == QuestionType::YesNo ? "No" : "N&one Of Above";
    allButton_->setText(QString::fromLatin1(yes));
    noneButton_->setText(QString::fromLatin1(no));
    // The reader names follow the new captions, without their '&' marks.
    allButton_->setAccessibleName(plainCaption(allButton_->text()));
    noneButton_->setAccessibleName(plainCaption(noneButton_->text()));
}

// The shown pair is collected, selectType reshapes it for the new type, and fill shows the result
// before it is recorded as an edit; a click made by fill itself is ignored.
void EditorWindow::typeClicked(QuestionType type) {
    if (filling_) return;
    EditorPair pair = collect();
    selectType(pair, type);
    fill(pair);
    controlsChanged();
}

void EditorWindow::choiceChecked() {
    if (filling_) return;
    // Checking a choice makes the checked choices the answer.
    checkedButton_->setChecked(true);
    controlsChanged();
}

// The guard reads the target's "copying" flag: while from copies into to, to's textChanged calls
// copyTwin(to, from), finds from flagged, and returns without echoing.
void EditorWindow::copyTwin(QPlainTextEdit* from, QPlainTextEdit* to) {
    if (to->property("copying").toBool()) return;
    // The memos hold at most their limit of characters.
    if (from->toPlainText().size() > kMemoLimit) {
        QTextCursor cursor(from->document());
        cursor.setPosition(kMemoLimit);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return;  // the removal comes back here
    }
    // Copying only when the texts differ; filling_ keeps the twin's own change from counting as a
    // second edit.
    if (to->toPlainText() != from->toPlainText()) {
        from->setProperty("copying", true);
        const bool wasFilling = filling_;
        filling_ = true;
        to->setPlainText(from->toPlainText());
        filling_ = wasFilling;
        from->setProperty("copying", false);
    }
    // Reached even when nothing was copied, so every keystroke in either memo is recorded once.
    controlsChanged();
}

void EditorWindow::controlsChanged() {
    // Programmatic changes and changes while the session is not showing are not edits.
    if (filling_ || !session_.visible()) return;
    const EditorPair pair = collect();
    // The session gets the whole pair, not just the changed field, after each change.
    session_.edit(pair);
    enableForType(pair.type);
    updateCaption();
}

void EditorWindow::updateCaption() {
    // A trailing '*' marks unsaved edits, for example "deck path*".
    setWindowTitle(session_.dirty() ? caption_ + QLatin1Char('*') : caption_);
    // What Undo, Redo and Revert can do follows the edits.
    button("undoButton")->setEnabled(session_.canUndo());
    button("redoButton")->setEnabled(session_.canRedo());
    // Revert stays off for a pair being added, even when it is dirty.
    button("revertButton")->setEnabled(session_.dirty() && !session_.adding());
    if (stateChanged) stateChanged();
}

void EditorWindow::writeAppInt(const char* key, int value) {
    // Only these two keys are mirrored into p_.app; any key is written to the file and flushed
    // right away.
    if (std::string_view(key) == "AutoSavePair") p_.app.AutoSavePair = value;
    if (std::string_view(key) == "AutoResetPage") p_.app.AutoResetPage = value;
    p_.appFile.writeAppInt(key, value);
    p_.appFile.flush();
}

// ---------------------------------------------------------------------------
// Showing and hiding.

bool EditorWindow::open(EditorEntry entry) {
    // While the editor shows, Insert and Add At End are its own buttons (they
    // ask about the edits first).
    if (session_.visible()) {
        if (entry == EditorEntry::InsertNew) insert();
        if (entry == EditorEntry::AddAtEnd) addAtEnd();
        // EditCurrent and WholeFile only bring the shown editor forward; true is returned without
        // asking the session.
        if (entry == EditorEntry::EditCurrent || entry == EditorEntry::WholeFile) {
            raise();
            activateWindow();
        }
        return true;
    }
    // When hidden, the session decides whether the editor opens and supplies the result.
    return session_.open(entry);
}

void EditorWindow::showPair(const EditorScreen& screen) {
    const bool firstShow = !isVisible();
    // filling_ stays set until the controls are loaded, so none of the changes below counts as an
    // edit.
    filling_ = true;
    p_.autopilotStopped = true;
    study_.setPreviewing(false);

    // The page: the question page for a new pair, for each pair with
    // Auto-reset Page, or when the question window showed; the answer page
    // when the answer window showed.
    const bool questionShown = study_.question()->isVisible();
    const bool answerShown = study_.answer()->isVisible();
    // The study windows' visibility is read before hideAll hides them, so the page can follow the
    // window that was showing; with neither showing and no rule met, the current page stays.
    if (p_.app.AutoResetPage == 1 || screen.adding || questionShown)
        selectPage(EditorPage::Question);
    else if (answerShown)
        selectPage(EditorPage::Answer);
    study_.hideAll();

    fill(screen.pair);
    // The attachment pages load after the main controls, from the same pair.
    attachments_->load(screen.pair, screen.pairNumber, screen.adding);
    // The category box lists the deck's categories; a new pair keeps the text.
    category_->clear();
    for (const std::string& name : screen.categories) category_->addItem(utf8(name));
    category_->setCurrentText(utf8(screen.pair.category));
    // Set while filling_ is true, so the toggled handlers do not write these settings back.
    autoSave_->setChecked(p_.app.AutoSavePair == 1);
    autoReset_->setChecked(p_.app.AutoResetPage == 1);
    button("previousButton")->setEnabled(screen.previousEnabled);
    button("nextButton")->setEnabled(screen.nextEnabled);
    caption_ = QString::fromStdString(screen.caption);  // the path in the file system's own UTF-8
    applyLook();
    showTips(this, p_.settings.EnableTips == 1);
    // filling_ is cleared before updateCaption so the caption and buttons reflect the session's
    // state.
    filling_ = false;
    updateCaption();

    // The stored place is applied only on the first show; later pairs keep the window where it is.
    if (firstShow) {
        placeWindow();
        show();
    }
    raise();
    activateWindow();
    // Focus is placed after activation so it lands in the raised window.
    focusForPage(screen.adding);
    if (stateChanged) stateChanged();
}

void EditorWindow::applyLook() {
    const DeckSettings& s = p_.settings;
    // A Center setting of 1 centres the memo text; any other value aligns it left.
    const Qt::Alignment align = s.Center == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
    for (QPlainTextEdit* memo : {questionMemo_, quickQuestion_, answerMemo_, quickAnswer_}) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setAlignment(align);
        memo->document()->setDefaultTextOption(option);
    }
    // The question side's controls in the question's font and colours, the
    // answer side's in the answer's; the memos at 12 points, the boxes at the
    // window's own size.
    const int boxSize = std::max(1, font().pointSize());
    // Each side's stylesheet fragment is its font rule followed by its text and background
    // colours.
    auto sideRule = [](const std::string& name, const FontStyle& style, int colour, int background, int size) {
        const QFont f = deckFont(name, size, style);
        return fontRule(f) + QStringLiteral(" color: %1; background-color: %2;")
                                 .arg(deckColour(colour).name(), deckColour(background).name());
    };
    const QString questionMemoLook = sideRule(s.QFontName, s.QFontStyle, s.QFontColor, s.QCurBkGndColor, 12);
    const QString answerMemoLook = sideRule(s.AFontName, s.AFontStyle, s.AFontColor, s.ACurBkGndColor, 12);
    const QString questionBoxLook = sideRule(s.QFontName, s.QFontStyle, s.QFontColor, s.QCurBkGndColor, boxSize);
    const QString answerBoxLook = sideRule(s.AFontName, s.AFontStyle, s.AFontColor, s.ACurBkGndColor, boxSize);
    questionMemo_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(questionMemoLook));
    quickQuestion_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(questionMemoLook));
    answerMemo_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(answerMemoLook));
    quickAnswer_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(answerMemoLook));
    for (QLineEdit* box : choices_) box->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(questionBoxLook));
    for (QLineEdit* box : fillIns_) box->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(answerBoxLook));
    // A disabled box shows as disabled, whatever the deck's colours.
    for (auto& boxes : {choices_, fillIns_})
        for (QLineEdit* box : boxes)
            box->setStyleSheet(box->styleSheet() +
                               QStringLiteral(" QLineEdit:disabled { color: palette(mid); background-color: palette(window); }"));
}

void EditorWindow::placeWindow() {
    // The stored place; a key that is missing gets its default, written back.
    AppProfile& file = p_.appFile;
    AppSettings& app = p_.app;
    const struct {
        const char* key;
        int* value;
        int fallback;
    } keys[] = {{"EditorLeft", &app.EditorLeft, 10},
                {"EditorTop", &app.EditorTop, 10},
                {"EditorWidth", &app.EditorWidth, 640},
                {"EditorHeight", &app.EditorHeight, 441}};
    // A missing key gets its fallback and writes it back, so the file has all four after the first
    // show.
    for (const auto& k : keys) {
        int v = file.readAppInt(k.key);
        if (v == AppProfile::kMissing) {
            v = k.fallback;
            file.writeAppInt(k.key, v);
        }
        *k.value = v;
    }
    file.flush();
    // Without a screen a 1280 by 1024 area is assumed.
    const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // A place too near the right or bottom edge is reset to 10: on a 1280-wide area a stored left
    // of 1250 exceeds 1230 and becomes 10.
    const int left = app.EditorLeft > screenArea.width() - 50 ? 10 : app.EditorLeft;
    const int top = app.EditorTop > screenArea.height() - 50 ? 10 : app.EditorTop;
    move(left, top);
    // The stored size never goes below the window's minimum size.
    resize(QSize(app.EditorWidth, app.EditorHeight).expandedTo(minimumSize()));
}

void EditorWindow::storePlace() {
    AppSettings& app = p_.app;
    // Values are stored as absolute numbers, so a left edge at -8 is stored as 8.
    app.EditorLeft = std::abs(x());
    app.EditorTop = std::abs(y());
    app.EditorWidth = std::abs(width());
    app.EditorHeight = std::abs(height());
    p_.appFile.writeAppInt("EditorLeft", app.EditorLeft);
    p_.appFile.writeAppInt("EditorTop", app.EditorTop);
    p_.appFile.writeAppInt("EditorHeight", app.EditorHeight);
    p_.appFile.writeAppInt("EditorWidth", app.EditorWidth);
    p_.appFile.flush();
}

// A new pair selects all of the question text; then the current page's memo takes the focus and
// selects its text if it is the new-pair placeholder or holds the marker words.
void EditorWindow::focusForPage(bool adding) {
    auto selectIf = [](QPlainTextEdit* memo, const char* placeholder, const char* marker) {
        const QString text = memo->toPlainText();
        if (text == QLatin1String(placeholder) || text.contains(QLatin1String(marker))) memo->selectAll();
    };
    if (adding) {
        questionMemo_->setFocus();
        questionMemo_->selectAll();
    }
    switch (page()) {
        case EditorPage::Question:
            questionMemo_->setFocus();
            selectIf(questionMemo_, kNewQuestionText, "dummy question");
            break;
        case EditorPage::Answer:
            answerMemo_->setFocus();
            selectIf(answerMemo_, kNewAnswerText, "dummy answer");
            break;
        case EditorPage::QuickDeck:
            quickQuestion_->setFocus();
            selectIf(quickQuestion_, kNewQuestionText, "dummy question");
            break;
        default: break;
    }
}

void EditorWindow::hideEditor() {
    // The player is stopped before the window hides; the place is stored only when the window was
    // showing.
    attachments_->closePlayer();
    if (isVisible()) storePlace();
    hide();
    if (stateChanged) stateChanged();
}

void EditorWindow::showQuestionWindow(bool preview) {
    study_.setPreviewing(preview);
    // The study windows are told whether this is a preview before the optional callback shows
    // them.
    if (showStudy) showStudy(preview);
}

void EditorWindow::previewEnded() {
    study_.setPreviewing(false);
    // After a preview the editor comes back only while a deck is still open.
    if (p_.shell.deckOpen) session_.showAgain();
}

void EditorWindow::closeWithDeck(bool ask) {
    // The session is closed for the deck first, then a showing window is hidden.
    session_.closeForDeck(ask);
    if (isVisible()) hideEditor();
}

void EditorWindow::focusGoToBox() {
    raise();
    activateWindow();
    // Raised and activated first so the go-to box actually gets keyboard focus.
    goToBox_->setFocus();
}

void EditorWindow::moveToMemo() {
    // Pages other than Question and Answer leave the focus where it is.
    if (page() == EditorPage::Question) questionMemo_->setFocus();
    if (page() == EditorPage::Answer) answerMemo_->setFocus();
}

// ---------------------------------------------------------------------------
// The buttons.

void EditorWindow::save() { session_.save(); }
void EditorWindow::insert() { session_.insert(); }
void EditorWindow::addAtEnd() { session_.addAtEnd(); }

void EditorWindow::deletePair() {
    // The wait cursor covers the whole delete and is restored afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    session_.deleteShown(false);
    QApplication::restoreOverrideCursor();
}

void EditorWindow::next() { session_.next(); }
void EditorWindow::previous() { session_.previous(); }
// The box text goes to the session unparsed.
void EditorWindow::goTo() { session_.goTo(utf8(goToBox_->text())); }
void EditorWindow::runPair() { session_.runPair(); }
bool EditorWindow::closeEditor() { return session_.close(); }

void EditorWindow::revert() {
    // The caption and the Undo, Redo and Revert buttons are refreshed once the session has acted.
    session_.revert();
    updateCaption();
}

void EditorWindow::undo() {
    session_.undo();
    updateCaption();
}

void EditorWindow::redo() {
    session_.redo();
    updateCaption();
}

void EditorWindow::saveAndMoveOn() {
    // Nothing happens while hidden or when the save fails; otherwise the next pair is shown or, at
    // the last pair, a new one is added.
    if (!session_.visible()) return;
    if (!session_.save()) return;
    // The Next button's enabled state, set by showPair, tells whether a following pair exists.
    if (button("nextButton")->isEnabled())
        session_.next();
    else
        session_.addAtEnd();
}

void EditorWindow::quickDeckTab() {
    if (button("nextButton")->isEnabled()) {
        session_.next();
    } else {
        // After adding, the QuickDeck page is selected again so typing stays on it.
        session_.addAtEnd();
        selectPage(EditorPage::QuickDeck);
    }
    // Focus returns to the QuickDeck question only while the editor still shows.
    if (session_.visible()) quickQuestion_->setFocus();
}

// ---------------------------------------------------------------------------
// Events.

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close from elsewhere is the Close button.
    event->ignore();
    // The event is always ignored; the window goes away only through the session's close.
    if (session_.visible()) closeEditor();
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    // Escape with no modifier acts as the Close button; other keys go to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeEditor();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Ignoring a ShortcutOverride and returning true keeps the box from claiming the key, so the
    // window's or the main menu's shortcut receives it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+Z and Ctrl+Shift+Z undo the box's typing while it has some;
        // otherwise they undo and redo the editor's changes to the deck.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool undoKey = key->matches(QKeySequence::Undo);
        const bool redoKey = key->matches(QKeySequence::Redo) ||
                             (key->key() == Qt::Key_Z && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
        if (undoKey || redoKey) {
            bool own = false;
            if (auto* memo = qobject_cast<QPlainTextEdit*>(watched))
                own = undoKey ? memo->document()->isUndoAvailable() : memo->document()->isRedoAvailable();
            else if (auto* box = qobject_cast<QLineEdit*>(watched))
                own = undoKey ? box->isUndoAvailable() : box->isRedoAvailable();
            // A box with nothing of its own to undo or redo passes the key on to the deck's undo
            // and redo.
            if (!own) {
                event->ignore();
                return true;
            }
        }
        // Ctrl+S and Ctrl+Enter are the editor's own in every box.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_S || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab out of the QuickDeck answer moves on to the next pair, or adds one.
        if (watched == quickAnswer_ && key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            quickDeckTab();
            return true;
        }
        // Ctrl+A selects the whole memo.
        if (qobject_cast<QPlainTextEdit*>(watched) && key->key() == Qt::Key_A &&
            key->modifiers() == Qt::ControlModifier) {
            // Selects the whole text of whichever memo the filter watches.
            static_cast<QPlainTextEdit*>(watched)->selectAll();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        auto* memo = qobject_cast<QPlainTextEdit*>(watched);
        if (memo) {
            const bool question = memo == questionMemo_ || memo == quickQuestion_;
            const QString text = memo->toPlainText();
            const char* placeholder = question ? kNewQuestionText : kNewAnswerText;
            const char* marker = question ? "dummy question" : "dummy answer";
            // The selection is queued so it runs after the focus change is handled, after the
            // cursor placement of a click that gave the focus.
            if (text == QLatin1String(placeholder) || text.contains(QLatin1String(marker)))
                QMetaObject::invokeMethod(memo, [memo] { memo->selectAll(); }, Qt::QueuedConnection);
            // Entering the QuickDeck question turns on saving without asking.
            if (memo == quickQuestion_ && !filling_) {
                // The toggled handlers write both settings, since filling_ is false here.
                autoSave_->setChecked(true);
                autoReset_->setChecked(false);
            }
        }
    }
    // Everything not taken above goes on to the watched object as usual.
    return QWidget::eventFilter(watched, event);
}
