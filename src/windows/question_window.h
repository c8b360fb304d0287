#pragma once
// QuestionWindow: the question window. Each time it is presented it rebuilds
// itself for the current pair: the question text with its picture, page and
// sound, the status bar, and the controls with which the user answers. When
// the user has answered it passes the answer on and hides; the answer window
// follows (or, in question-only mode, the next pair comes at once). All study
// logic is the session's; this window only shows what the session reports.

#include "session/study_session.h"
#include "session/test_session.h"
#include "study/notes.h"
#include "study/study_clocks.h"

#include <QWidget>

#include <array>

class GlossaryRow;
class MediaPlayerBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolButton;
class StatusPanel;
class StudyPane;
class StudyWindows;
class TestPanel;
struct Program;

/// The answer panels of the question window, one for each way of answering.
enum class QuestionPanel {
    Display,  ///< "Display The Answer" (standard pairs, and a question that cannot be read)
    Choices,  ///< the choice buttons of multiple choice, true/false and yes/no
    FillIn,   ///< one field for a fill-in answer
    Blanks,   ///< up to six fields for a question with several blanks
    Browse,   ///< the browse mode's moves through the deck
    Timed,    ///< start, pause, reset and speed of the fast timed mode
};

class QuestionWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuestionWindow(StudyWindows& windows);
    ~QuestionWindow() override;

    /// Rebuilds the window for the current pair and shows it.
    void present();
    /// The window's hide: stops the clocks and the player, stores its place,
    /// and hands over to the answer window where one follows. With KeepQOpen 1
    /// the window stays visible under the answer window.
    void leave();
    /// Hides without any hand-over (the deck was closed). Without
    /// `hideWindow` it only stops what runs, for a rebuild in place.
    void dismiss(bool hideWindow = true);
    /// "Go To Pair...": asks for a pair number and shows that pair.
    void goToPair();
    /// The text pane takes the deck's font and colours as they are now
    /// (chosen in the options while the window shows).
    void showTextLook();

    // The window's parts, for the shell and the tests.
    StudyPane* pane() const { return pane_; }
    StatusPanel* statusPanel() const { return status_; }
    /// A test deck's panel, shown in place of the status bar, with its own
    /// hint button.
    TestPanel* testPanel() const { return testPanel_; }
    QToolButton* testHintButton() const { return testHintButton_; }
    MediaPlayerBar* player() const { return player_; }
    QToolButton* hintButton() const { return hintButton_; }
    QToolButton* browseToggle() const { return browseToggle_; }
    QPushButton* displayAnswerButton() const { return displayAnswerButton_; }
    QPushButton* choiceButton(int k) const { return choiceButtons_[std::size_t(k - 1)]; }
    /// "Check My Answer" and "Reenable Buttons" under the choice buttons; for
    /// a true/false (yes/no) question they answer True (Yes) and False (No).
    QPushButton* checkChoicesButton() const { return checkChoicesButton_; }
    QPushButton* reenableChoicesButton() const { return reenableChoicesButton_; }
    /// The four lines of instructions beside the choice buttons (0 to 3).
    QLabel* choiceLabel(int i) const { return choiceLabels_[std::size_t(i)]; }
    QLineEdit* fillInField() const { return fillInField_; }
    QPushButton* checkFillInButton() const { return checkFillInButton_; }
    QLineEdit* blankField(int k) const { return blankFields_[std::size_t(k - 1)]; }
    QPushButton* checkBlanksButton() const { return checkBlanksButton_; }
    /// The glossary rows of the one-blank and the several-blanks panels,
    /// shown on fill-in questions of a test deck that allows them.
    GlossaryRow* fillInGlossary() const { return fillInGlossary_; }
    GlossaryRow* blanksGlossary() const { return blanksGlossary_; }
    /// A button of the browse panel by its object name ("nextQuestionButton" ...).
    QPushButton* browseButton(const char* name) const;
    QPushButton* startTimedButton() const { return startTimedButton_; }
    QPushButton* pauseTimedButton() const { return pauseTimedButton_; }
    QPushButton* resetTimedButton() const { return resetTimedButton_; }
    QSlider* speedBar() const { return speedBar_; }
    QStackedWidget* answerPanels() const { return panels_; }
    /// The answer panel on show.
    QuestionPanel panel() const;
    QTimer* hintTimer() const { return hintTimer_; }
    QTimer* questionTimer() const { return questionTimer_; }
    const QuestionClock& clock() const { return clock_; }

    /// One tick of the question clock (the timer's slot; tests call it).
    void questionTick();
    /// One tick of the hint flashing.
    void hintTick();
    /// The hint button.
    void nextHint();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build();
    QWidget* buildChoicePanel();
    QWidget* buildFillInPanel();
    QWidget* buildBlanksPanel();
    QWidget* buildBrowsePanel();
    QWidget* buildTimedPanel();
    void rebuild();
    void showPanel(QWidget* panel);
    /// The keys that answer without the mouse; true when `key` was used.
    bool answerKey(int key);
    void focusFirstControl();
    /// The question's look, or the answer's for a pair asked answer first.
    void showTextLook(bool answerFirst);
    /// Accessible names of the controls whose captions do not say what they are.
    void nameControls();
    void setUpChoices();
    /// Shows the glossary row the question calls for, set up for it, and
    /// hides the other (both when there is none).
    void showGlossary();
    void showAttachments();
    void answerWith(const AnswerReport& report, bool displayedOnly);
    /// The open test deck's session, null for other decks.
    TestSession* test() const;
    /// A test's answer or skip was taken: the test goes on as `step` says.
    void testAnswered(TestStep step);
    /// A move through a test (`moved`: the current pair changed).
    void testMoved(bool moved);
    /// Puts a test's stored answer back into the controls.
    void putBack(const AnswerToPutBack& back);
    /// The hint buttons (the status bar's and the test panel's) flash or stop.
    void enableHints(bool on);
    void dimHints(bool dim);
    void displayAnswer();
    void checkChoices();
    void checkFillIn();
    void checkBlanks();
    void browseTo(int pair);
    void startTimed();
    void pauseTimed();
    void resetTimed();
    void openNote(const std::string& note, NoteStepper::Step step);

    StudyWindows& w_;
    Program& p_;
    StudySession& s_;

    StatusPanel* status_;
    TestPanel* testPanel_;
    QToolButton* testHintButton_;
    StudyPane* pane_;
    MediaPlayerBar* player_;
    QStackedWidget* panels_;
    QToolButton* hintButton_;
    QToolButton* browseToggle_;
    QWidget* displayPanel_;
    QPushButton* displayAnswerButton_;
    QWidget* choicePanel_;
    std::array<QPushButton*, 6> choiceButtons_{};
    QPushButton* checkChoicesButton_;
    QPushButton* reenableChoicesButton_;
    std::array<QLabel*, 4> choiceLabels_{};
    QWidget* fillInPanel_;
    QLineEdit* fillInField_;
    QPushButton* checkFillInButton_;
    GlossaryRow* fillInGlossary_;
    QWidget* blanksPanel_;
    std::array<QLabel*, 6> blankLabels_{};
    std::array<QLineEdit*, 6> blankFields_{};
    QPushButton* checkBlanksButton_;
    GlossaryRow* blanksGlossary_;
    QWidget* browsePanel_;
    QWidget* timedPanel_;
    QPushButton* startTimedButton_;
    QPushButton* pauseTimedButton_;
    QPushButton* resetTimedButton_;
    QSlider* speedBar_;
    QTimer* hintTimer_;
    QTimer* questionTimer_;

    QuestionClock clock_;
    NoteStepper hints_;
    bool hintButtonsOn_ = false;
    bool built_ = false;       // the current pair was set up (its question parsed)
    bool leaving_ = false;
};
