#pragma once
// EditorWindow: the pair editor's window. It shows one pair of the open deck
// on five pages (question text with the question type and the choices,
// answer text with the fill-in answers, the associated files, hints and
// comments, and QuickDeck for typing plain pairs quickly) and a column of
// buttons. Everything it does is the editor session's (session/
// editor_session.h): the window maps its controls to and from an EditorPair
// and hands each button to the session, which stores through the deck.

#include "session/editor_session.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class EditorAttachments;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class StudyWindows;
struct Program;

/// The pages of the editor, in the order of their tabs.
enum class EditorPage { Question, Answer, Files, Notes, QuickDeck };

class EditorWindow : public QWidget, public EditorView {
    Q_OBJECT
public:
    EditorWindow(Program& program, StudyWindows& study);
    ~EditorWindow() override;

    EditorSession& session() { return session_; }
    EditorAttachments& attachments() { return *attachments_; }

    /// Opens the editor from the main window (refused on a read-only deck).
    bool open(EditorEntry entry);
    /// Whether the window shows (as the session counts it).
    bool showing() const { return session_.visible(); }
    /// "Go To Pair", "Find Pair Containing..." while the editor shows: the
    /// focus goes into the go-to box.
    void focusGoToBox();
    /// "Move To Memo": the question text on the question page, the answer
    /// text on the answer page.
    void moveToMemo();
    /// The preview of "Run Pair" has ended: the editor shows again.
    void previewEnded();
    /// The deck is closing under the editor (another deck opens, the program
    /// ends): the edits are stored or dropped as the user says, without Cancel.
    /// `ask` false drops them (the user already answered).
    void closeWithDeck(bool ask);

    // EditorView
    void showPair(const EditorScreen& screen) override;
    void hideEditor() override;
    void showQuestionWindow(bool preview) override;

    /// The main window shows or hides its menus for the editor; the session
    /// tells when the window shows or hides, and when undo can act.
    std::function<void()> stateChanged;
    /// Shows the question window (as the study or as a preview), set by the
    /// main window.
    std::function<void(bool preview)> showStudy;
    /// Opens the editor's help topic.
    std::function<void()> showHelp;
    /// Starts the character map program.
    std::function<void()> startCharacterMap;

    // The window's parts, for the main window and the tests.
    /// The row of page tabs along the bottom of the window.
    QTabBar* pageTabs() const { return tabs_; }
    EditorPage page() const;
    void selectPage(EditorPage page);
    QPlainTextEdit* questionMemo() const { return questionMemo_; }
    QPlainTextEdit* answerMemo() const { return answerMemo_; }
    QPlainTextEdit* quickQuestionMemo() const { return quickQuestion_; }
    QPlainTextEdit* quickAnswerMemo() const { return quickAnswer_; }
    QRadioButton* typeButton(QuestionType type) const;
    QLineEdit* choiceBox(int k) const { return choices_[std::size_t(k - 1)]; }
    QCheckBox* choiceCheck(int k) const { return choiceChecks_[std::size_t(k - 1)]; }
    QRadioButton* correctButton(CorrectAnswer which) const;
    QLabel* correctLabel() const { return correctLabel_; }
    QLineEdit* fillInBox(int k) const { return fillIns_[std::size_t(k - 1)]; }
    QCheckBox* multipleFillIn() const { return multipleFillIn_; }
    QCheckBox* autoSave() const { return autoSave_; }
    QCheckBox* autoResetPage() const { return autoReset_; }
    QComboBox* categoryBox() const { return category_; }
    QLineEdit* goToBox() const { return goToBox_; }
    /// A button of the right-hand column by object name ("saveButton" ...).
    QPushButton* button(const char* name) const;

    /// Buttons of the right-hand column.
    void save();
    void insert();
    void addAtEnd();
    void deletePair();
    void next();
    void previous();
    void goTo();
    void runPair();
    bool closeEditor();
    void revert();
    void undo();
    void redo();
    /// Ctrl+Enter: saves and moves on to the next pair (a new one after the last).
    void saveAndMoveOn();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildQuestionPage();
    QWidget* buildAnswerPage();
    QWidget* buildQuickDeckPage();
    QWidget* buildButtonColumn();
    void applyLook();
    void placeWindow();
    void storePlace();
    /// Controls to pair and back; filling sets no changed mark.
    EditorPair collect() const;
    void fill(const EditorPair& pair);
    /// The controls a type uses on, the others off (the type table).
    void enableForType(QuestionType type);
    /// A control changed: the pair counts as changed.
    void controlsChanged();
    void typeClicked(QuestionType type);
    void choiceChecked();
    /// The twin memos hold one text each.
    void copyTwin(QPlainTextEdit* from, QPlainTextEdit* to);
    void updateCaption();
    void focusForPage(bool adding);
    void quickDeckTab();
    void writeAppInt(const char* key, int value);
    QuestionType typeFromButtons() const;

    Program& p_;
    StudyWindows& study_;
    EditorSession session_;
    std::unique_ptr<EditorAttachments> attachments_;
    bool filling_ = false;  // the show steps fill the controls
    QString caption_;

    QStackedWidget* pages_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QPlainTextEdit* questionMemo_ = nullptr;
    QPlainTextEdit* answerMemo_ = nullptr;
    QPlainTextEdit* quickQuestion_ = nullptr;
    QPlainTextEdit* quickAnswer_ = nullptr;
    std::array<QRadioButton*, 5> typeButtons_{};  // standard, multiple choice, fill-in, T/F, Y/N
    QButtonGroup* typeGroup_ = nullptr;
    std::array<QLineEdit*, kEditorChoices> choices_{};
    std::array<QCheckBox*, kEditorChoices> choiceChecks_{};
    QButtonGroup* correctGroup_ = nullptr;
    QRadioButton* allButton_ = nullptr;
    QRadioButton* noneButton_ = nullptr;
    QRadioButton* checkedButton_ = nullptr;
    QLabel* correctLabel_ = nullptr;
    std::array<QLineEdit*, kEditorChoices> fillIns_{};
    std::array<QLabel*, kEditorChoices> fillInLabels_{};
    QCheckBox* multipleFillIn_ = nullptr;
    QCheckBox* autoSave_ = nullptr;
    QCheckBox* autoReset_ = nullptr;
    QComboBox* category_ = nullptr;
    QLineEdit* goToBox_ = nullptr;
};
