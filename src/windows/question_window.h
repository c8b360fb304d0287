#pragma once
// QuestionWindow: the question window. Each time it is presented it rebuilds
// itself for the current pair: the question text with its picture, page and
// sound, the status bar, and the controls with which the user answers. When
// the user has answered it passes the answer on and hides; the answer window
// follows (or, in question-only mode, the next pair comes at once). All study
// logic is the session's; this window only shows what the session reports.

#include "study/notes.h"
#include "study/study_clocks.h"
#include "session/study_session.h"

#include <QWidget>

#include <array>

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
struct Program;

class QuestionWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuestionWindow(StudyWindows& windows);
    ~QuestionWindow() override;

    /// Rebuilds the window for the current pair and shows it.
    void present();
    /// The window's hide: stops the clocks and the player, stores its place,
    /// and hands over to the answer window where one follows. `keepOpen`: the
    /// window stays visible under the answer window (KeepQOpen 1).
    void leave();
    /// Hides without any hand-over (the deck was closed).
    void dismiss();
    /// "Go To Pair...": asks for a pair number and shows that pair.
    void goToPair();

    // Controls, named as the program names them (for tests and the shell).
    StudyPane* pane() const { return pane_; }
    StatusPanel* statusPanel() const { return status_; }
    MediaPlayerBar* player() const { return player_; }
    QToolButton* hintButton() const { return sbHint_; }
    QToolButton* browseToggle() const { return sbToggleBrowse_; }
    QPushButton* displayAnswerButton() const { return bbDispAns_; }
    QPushButton* choiceButton(int k) const { return bbMC_[std::size_t(k - 1)]; }
    QPushButton* allButton() const { return bbMCAll_; }
    QPushButton* noneButton() const { return bbMCNone_; }
    QLabel* choiceLabel(int i) const { return mcLabels_[std::size_t(i)]; }
    QLineEdit* fillInField() const { return ebFillIn_; }
    QPushButton* checkFillInButton() const { return bbCheckFI_; }
    QLineEdit* blankField(int k) const { return eFIM_[std::size_t(k - 1)]; }
    QPushButton* checkBlanksButton() const { return bbCheckFIM_; }
    QPushButton* browseButton(const char* name) const;
    QPushButton* startTimedButton() const { return bbStartTimed_; }
    QPushButton* pauseTimedButton() const { return bbPauseTimed_; }
    QPushButton* resetTimedButton() const { return bbResetTimed_; }
    QSlider* speedBar() const { return tb1_; }
    QStackedWidget* answerPanels() const { return panels_; }
    /// The panel on show: "DE", "MC", "FI", "CO", "BR" or "TM".
    QString panelName() const;
    QTimer* hintTimer() const { return timer1_; }
    QTimer* questionTimer() const { return timer2_; }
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
    void setUpChoices();
    void showAttachments();
    void answerWith(const AnswerReport& report, bool displayedOnly);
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
    StudyPane* pane_;
    MediaPlayerBar* player_;
    QStackedWidget* panels_;
    QToolButton* sbHint_;
    QToolButton* sbToggleBrowse_;
    QWidget* dePanel_;
    QPushButton* bbDispAns_;
    QWidget* mcPanel_;
    std::array<QPushButton*, 6> bbMC_{};
    QPushButton* bbMCAll_;
    QPushButton* bbMCNone_;
    std::array<QLabel*, 4> mcLabels_{};
    QWidget* fiPanel_;
    QLineEdit* ebFillIn_;
    QPushButton* bbCheckFI_;
    QWidget* coPanel_;
    std::array<QLabel*, 6> fimLabels_{};
    std::array<QLineEdit*, 6> eFIM_{};
    QPushButton* bbCheckFIM_;
    QWidget* brPanel_;
    QWidget* tmPanel_;
    QPushButton* bbStartTimed_;
    QPushButton* bbPauseTimed_;
    QPushButton* bbResetTimed_;
    QSlider* tb1_;
    QTimer* timer1_;
    QTimer* timer2_;

    QuestionClock clock_;
    NoteStepper hints_;
    bool hintButtonsOn_ = false;
    bool built_ = false;       // the current pair was set up (its question parsed)
    bool leaving_ = false;
};
