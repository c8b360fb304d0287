#pragma once
// AnswerWindow: the answer window. It shows the pair's answer with its picture,
// page and sound and, for questions the program marks, whether the answer was
// right with a flashing correct or incorrect picture; for standard pairs the
// user judges with "Correct" and "Incorrect". Leaving it scores the answer and
// brings the next question (the session does both).

#include "study/notes.h"
#include "study/study_clocks.h"

#include <QWidget>

class MediaPlayerBar;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class StatusPanel;
class StudyPane;
class StudySession;
class StudyWindows;
struct Program;

/// The answer panels of the answer window.
enum class AnswerPanel {
    Judge,   ///< "Correct" and "Incorrect": the user judges a standard pair
    Marked,  ///< the program marked the answer: its picture and "Show Next Question"
    Browse,  ///< browse mode: "Return To Question"
};

class AnswerWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnswerWindow(StudyWindows& windows);
    ~AnswerWindow() override;

    /// Builds the window for the answer just given and shows it.
    void present();
    /// The window's hide: scores the answer and moves on to the next question.
    void leave();
    /// Hides without scoring (the deck was closed).
    void dismiss();
    /// "Go To Pair..." of the pop-up menu.
    void goToPair();
    /// The text pane takes the deck's font and colours as they are now
    /// (chosen in the options while the window shows).
    void showTextLook();

    StudyPane* pane() const { return pane_; }
    StatusPanel* statusPanel() const { return status_; }
    MediaPlayerBar* player() const { return player_; }
    QStackedWidget* panels() const { return panels_; }
    /// The answer panel on show.
    AnswerPanel panel() const;
    /// A button of the panels by its object name ("correctButton" ...).
    QPushButton* button(const char* name) const;
    QToolButton* commentButton() const { return commentButton_; }
    QToolButton* myAnswerButton() const { return myAnswerButton_; }
    QLabel* correctImage() const { return correctImage_; }
    QLabel* incorrectImage() const { return incorrectImage_; }
    QTimer* answerTimer() const { return answerTimer_; }
    QTimer* commentTimer() const { return commentTimer_; }
    bool answerCorrect() const;

    /// One tick of the answer clock (the timer's slot; tests call it).
    void answerTick();
    void commentTick();
    void nextComment();
    void showMyAnswer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build();
    QPushButton* addButton(QWidget* panel, const char* name, const char* text);
    QToolButton* addSpeedButton(QWidget* panel, const char* name, const char* text, const char* tip);
    /// The answer's look, or the question's for a pair asked answer first.
    void showTextLook(bool answerFirst);
    void judge(bool correct);
    void tryAgain();
    void togglePriorityList();
    void toggleDisabled();
    void showListButtons();
    void setAutopilotButtons(bool on);
    /// The pair menu at `globalPos`, over `text` when not null.
    void runMenu(const QPoint& globalPos, QTextEdit* text);

    StudyWindows& w_;
    Program& p_;
    StudySession& s_;

    StatusPanel* status_;
    StudyPane* pane_;
    MediaPlayerBar* player_;
    QStackedWidget* panels_;
    QWidget* judgePanel_;
    QWidget* markedPanel_;
    QWidget* browsePanel_;
    QToolButton* commentButton_;
    QToolButton* myAnswerButton_;
    QLabel* correctImage_;
    QLabel* incorrectImage_;
    QTimer* answerTimer_;
    QTimer* commentTimer_;

    AnswerClock clock_;
    NoteStepper comments_;
    bool commentFlashing_ = false;
    bool marked_ = false;
    bool leaving_ = false;
    bool shown_ = false;  // an answer is on show (present() ran, leave() not yet)
    int imageSet_ = -1;   // the picture set the result pictures hold; -1 before the first show
};
