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
class QTimer;
class QToolButton;
class StatusPanel;
class StudyPane;
class StudySession;
class StudyWindows;
struct Program;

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

    StudyPane* pane() const { return pane_; }
    StatusPanel* statusPanel() const { return status_; }
    MediaPlayerBar* player() const { return player_; }
    QStackedWidget* panels() const { return panels_; }
    /// The panel on show: "DE", "MC" or "BR".
    QString panelName() const;
    QPushButton* button(const char* name) const;
    QToolButton* commentButton() const { return sbComment_; }
    QToolButton* myAnswerButton() const { return sbShowMyAnswer_; }
    QLabel* correctImage() const { return image2_; }
    QLabel* incorrectImage() const { return image3_; }
    QTimer* answerTimer() const { return timer1_; }
    QTimer* commentTimer() const { return timer2_; }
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
    void judge(bool correct);
    void tryAgain();
    void togglePriorityList();
    void toggleDisabled();
    void showListButtons();
    void setAutopilotButtons(bool on);

    StudyWindows& w_;
    Program& p_;
    StudySession& s_;

    StatusPanel* status_;
    StudyPane* pane_;
    MediaPlayerBar* player_;
    QStackedWidget* panels_;
    QWidget* dePanel_;
    QWidget* mcPanel_;
    QWidget* brPanel_;
    QToolButton* sbComment_;
    QToolButton* sbShowMyAnswer_;
    QLabel* image2_;
    QLabel* image3_;
    QTimer* timer1_;
    QTimer* timer2_;

    AnswerClock clock_;
    NoteStepper comments_;
    bool commentFlashing_ = false;
    bool marked_ = false;
    bool leaving_ = false;
    bool shown_ = false;
    int imageSet_ = -1;  // the picture set Image2 and Image3 hold; -1 before the first show  // an answer is on show (present() ran, leave() not yet)
};
