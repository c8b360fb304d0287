#pragma once
// The study windows together: the question and answer windows, the zoom
// views and the "my answer" window, over one study session. The main window
// creates one StudyWindows for the whole run and shows the question window
// through it; the windows reach each other and the main window's commands
// through it.

#include "deck/attachments.h"
#include "session/study_session.h"
#include "session/test_session.h"
#include "study/cheers_and_jeers.h"
#include "study/notes.h"
#include "windows/study_frame.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Program;
struct ParsedSide;
class QAction;
class ReadAloud;
class MediaPlayerBar;
class StudyPane;
class MyAnswerDialog;
class AnswerWindow;
class CuePlayer;
class QuestionWindow;
class PictureZoom;
class PageZoom;
class QTimer;
class TwoMinuteWarning;

class StudyWindows : public QObject {
    Q_OBJECT
public:
    explicit StudyWindows(Program& program, QObject* parent = nullptr);
    ~StudyWindows() override;

    Program& program() { return p_; }
    StudySession& session() { return session_; }
    QuestionWindow* question() const { return question_.get(); }
    AnswerWindow* answer() const { return answer_.get(); }
    // The zoom views and the My Answer box are made when first needed.
    PictureZoom* pictureZoom();
    PageZoom* pageZoom();
    MyAnswerDialog* myAnswerDialog();

    /// Shows the question window on the current pair (rebuilt for it).
    void showQuestion();
    /// Shows the answer window for the answer just given.
    void showAnswer();
    /// Hides both windows without their hide handling.
    void hideAll();
    /// The deck was closed: the windows hide and a test that ran is over.
    void deckClosed();

    /// The test the open test deck runs, made when its first question shows;
    /// null for other decks.
    TestSession* test() const { return test_.get(); }
    /// Whether the open deck may close: a test closes only once its results
    /// are stored (TestSession::requestClose, which may ask). True for other
    /// decks.
    bool mayCloseDeck();
    /// Goes on as an answer or the end of a test says: the question window
    /// shows the current pair, or the deck closes once the test ended.
    void followTest(TestStep step);
    /// One second of a timed test: the time left goes to the question
    /// window's test panel, the two-minute warning shows and hides, and once
    /// the time is out the test ends (after any dialog on show has closed).
    void testTick();
    /// The one-second timer of a timed test (running while it is open).
    QTimer* testTimer() const { return testTimer_; }
    TwoMinuteWarning* twoMinuteWarning();

    /// The answer the question window passed on, for the answer window. The
    /// answer is new: the next showAnswer() plays its cheer or jeer when the
    /// program marked it.
    void setAnswer(const AnswerReport& report, bool displayedOnly);
    const AnswerReport& lastAnswer() const { return lastAnswer_; }
    /// True when the question window showed "Display The Answer" (nothing
    /// typed or chosen).
    bool answeredByDisplay() const { return displayedOnly_; }

    /// The editor previews its pair ("Run Pair"): nothing is scored, and the
    /// answer window's hide goes back to the editor.
    bool previewing() const { return previewing_; }
    void setPreviewing(bool on) { previewing_ = on; }
    /// The preview is over (the answer window hid): the editor shows again.
    /// Set by the main window.
    std::function<void()> previewEnded;

    /// Makes the open deck's cheers and jeers (the shell's loadCheersAndJeers),
    /// in place of any made before. They stay through the editor's reopen
    /// cycle and go when the deck closes.
    void loadCheersAndJeers();
    /// The open deck's cheers and jeers; null when none were made.
    const CheerJeerPlaylists* cheersAndJeers() const { return cheersAndJeers_.get(); }
    /// The user judged the answer on show ("Correct" or "Incorrect"): its
    /// cheer or jeer.
    void answerJudged(bool correct);
    /// The player of cheers and jeers; null until the first one plays.
    CuePlayer* cuePlayer() const { return cues_.get(); }

    /// "Toggle Browse Mode": the question window is shown again afterwards.
    void toggleBrowse();

    /// The clocks of the study windows that ran when they were paused.
    struct PausedClocks {
        std::vector<QPointer<QTimer>> running;
    };
    /// Stops the question window's and the answer window's clocks (while the
    /// options dialog is open) and says which of them ran.
    PausedClocks pauseClocks();
    /// Starts again the clocks that ran when `paused` was taken, only those.
    void resumeClocks(const PausedClocks& paused);
    /// The study window on show is shown again, rebuilt for the settings in
    /// force: the answer window when it shows, else the question window.
    void showAgain();
    /// The study windows' texts take the deck's fonts and colours as they
    /// are now.
    void showTextLook();

    /// The main window's exit-deck command (closing a study window closes the
    /// deck); set by the main window.
    std::function<void()> closeDeck;
    /// Enables or disables the main menu's exit-deck command.
    std::function<void(bool)> enableExitDeck;
    /// The page the "Can't Open File" message names.
    std::string mediaDownloadPage;
    /// The application's font for the status fields and small windows.
    QFont mainFont() const;
    /// The active skin's face colour for the status fields; invalid without a
    /// skin (the plain button colour is used).
    QColor faceColour;

    /// Puts the files of the side on show into a window: its picture (or the
    /// picture shown with every text-only side), its rich-text page over the
    /// picture area, and its sound or video in the player (played at once
    /// with AutoPlayAudio 1). `answerSide`: the side is the pair's answer.
    /// Sets the pane layout.
    void showSideFiles(StudyPane& pane, MediaPlayerBar& player, const ParsedSide& side, bool answerSide, int pair);
    /// Connects a window's panes and player: a click on the picture or the
    /// page zooms it (`answerSide` picks the page's background), a file the
    /// player cannot open is reported.
    void connectViews(StudyPane& pane, MediaPlayerBar& player, bool answerSide);
    /// Shows or opens a hint or comment as the stepper said (`step`).
    void openNote(NoteKind kind, const std::string& text, NoteStepper::Step step, MediaPlayerBar& player);
    /// Asks "Go To Pair" with the window's prompt and jumps; true when the
    /// current pair changed.
    bool askGoToPair(const std::string& prompt);
    /// Reading aloud, one engine for the run (made by the first read).
    ReadAloud& readAloud() { return *readAloud_; }
    /// A study window shows a pair: the question or the answer window is on
    /// show while a deck is open.
    bool showsPair() const;
    /// The answer window shows an answer while a deck is open.
    bool showsAnswer() const;
    /// "Read Question Aloud": reads the question window's text pane (for
    /// multiple choice the question with its numbered choices), without the
    /// blank lines of vertical centring, in the deck's SpeechLanguage. Only
    /// while a study window shows a pair.
    void readQuestionAloud();
    /// "Read Answer Aloud": reads the answer window's text pane (the answer
    /// with its verdict). Only while the answer window shows.
    void readAnswerAloud();
    /// The question window has presented a pair: what was being read stops,
    /// and with ReadQuestionsAloud 1 the question is read (not in test decks).
    void questionPresented();
    /// The answer window has presented an answer: what was being read stops.
    void answerPresented();
    /// The main menu's reading items, which the pop-up menus offer too; set by
    /// the main window (null without one).
    QAction* readQuestionAction = nullptr;
    QAction* readAnswerAction = nullptr;
    /// The main menu's pair commands, which the pop-up menus offer too; set
    /// by the main window.
    PairCommandActions pairCommands;
    /// The reading items of a window's pop-up menu: the question's in both
    /// windows, the answer's only in the answer window (`answerWindow`). The
    /// speech engine is looked up first, so that they show as they will act.
    QList<QAction*> readAloudActions(bool answerWindow);

    /// Decodes deck text for display.
    QString deckText(const std::string& bytes) const;
    /// Encodes what the user typed for the deck.
    std::string deckBytes(const QString& text) const;

signals:
    /// What the reading items can do changed: a study window showed or hid a
    /// pair, or the speech engine's note changed.
    void readAloudChanged();

protected:
    /// A study window that hides stops the reading.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A test deck shows its first question: its session and clock start.
    void beginTest();
    /// Reads the text `pane` shows, in the deck's language.
    void readPaneAloud(const StudyPane& pane);
    /// The checked file of a request, or "" after its message.
    std::string checkFile(AttachmentRequest request);
    /// A cheer (`correct`) or a jeer when the deck's settings ask for one now;
    /// only in extended mode, never in a test.
    void playAnswerCue(bool correct);
    Program& p_;
    StudySession session_;
    std::unique_ptr<QuestionWindow> question_;
    std::unique_ptr<AnswerWindow> answer_;
    std::unique_ptr<PictureZoom> pictureZoom_;
    std::unique_ptr<PageZoom> pageZoom_;
    std::unique_ptr<MyAnswerDialog> myAnswerDialog_;
    std::unique_ptr<ReadAloud> readAloud_;
    std::unique_ptr<TestSession> test_;
    std::unique_ptr<TwoMinuteWarning> warning_;
    std::unique_ptr<CheerJeerPlaylists> cheersAndJeers_;
    std::unique_ptr<CuePlayer> cues_;  // made by the first cheer or jeer
    QTimer* testTimer_;
    AnswerReport lastAnswer_;
    bool displayedOnly_ = false;
    bool answerIsNew_ = false;  // set by setAnswer, taken by the next showAnswer
    bool previewing_ = false;
};
