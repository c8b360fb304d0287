/*
 * Ties the question and answer windows to one study session and carries the work they share.
 * Showing a question can start a test deck's session, whose one-second timer counts down and then
 * ends the test through followTest. setAnswer marks an answer as new so that the next showAnswer
 * plays its cheer or jeer once. Reading aloud stops whenever either window presents a pair or
 * hides, which the event filter installed in the constructor catches. showSideFiles fills a
 * window's pane and player from one side's picture, page and media, and connectViews wires their
 * clicks to zoom views that are made on first use.
 */
#include "windows/study_windows.h"

#include "deck/attachments.h"
#include "deck/pair_text.h"
#include "platform/cue_player.h"
#include "platform/media_player.h"
#include "platform/picture_loader.h"
#include "platform/read_aloud.h"
#include "platform/text_encoding.h"
#include "state/program.h"
#include "study/run_through.h"
#include "util/file_names.h"
#include "util/text.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_look.h"
#include "windows/study_pane.h"
#include "windows/test_panel.h"
#include "windows/two_minute_warning.h"
#include "windows/zoom_views.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <utility>

StudyWindows::StudyWindows(Program& program, QObject* parent)
    : QObject(parent), mediaDownloadPage(kMediaPlayerDownloadPage), p_(program), session_(program) {
    question_ = std::make_unique<QuestionWindow>(*this);
    answer_ = std::make_unique<AnswerWindow>(*this);
    readAloud_ = std::make_unique<ReadAloud>();
    // Parented to this object, so Qt deletes the timer with it; it ticks only while a timed test
    // runs.
    testTimer_ = new QTimer(this);
    testTimer_->setObjectName(QStringLiteral("testTimer"));
    testTimer_->setInterval(1000);
    connect(testTimer_, &QTimer::timeout, this, &StudyWindows::testTick);
    connect(readAloud_.get(), &ReadAloud::noteChanged, this, &StudyWindows::readAloudChanged);
    // Both windows are watched for their Hide event, which stops the reading in eventFilter.
    question_->installEventFilter(this);
    answer_->installEventFilter(this);
}

StudyWindows::~StudyWindows() {
    // The windows go after the reader: their last hide must not reach it.
    question_->removeEventFilter(this);
    answer_->removeEventFilter(this);
}

PictureZoom* StudyWindows::pictureZoom() {
    // Made on first use and kept, so a picture click after the first reuses the same view.
    if (!pictureZoom_) pictureZoom_ = std::make_unique<PictureZoom>();
    return pictureZoom_.get();
}

PageZoom* StudyWindows::pageZoom() {
    if (!pageZoom_) {
        pageZoom_ = std::make_unique<PageZoom>();
        pageZoom_->setUserInterface(&p_.ui);
    }
    return pageZoom_.get();
}

MyAnswerDialog* StudyWindows::myAnswerDialog() {
    if (!myAnswerDialog_) myAnswerDialog_ = std::make_unique<MyAnswerDialog>();
    return myAnswerDialog_.get();
}

void StudyWindows::showQuestion() {
    if (!p_.shell.deckOpen) return;
    // Worked out before beginTest makes test_, so only the first question of a test deck counts as
    // its start.
    const bool starting = p_.shell.deckKind == DeckKind::Test && !test_;
    if (starting) beginTest();
    question_->present();
    // A timed test shows its time left from the first question on.
    if (starting && test_ && test_->timed()) testTick();
}

void StudyWindows::beginTest() {
    test_ = std::make_unique<TestSession>(p_, session_);
    // The result file dates the test as the system writes a short date.
    test_->setDateFormat([](int date) {
        return QLocale().toString(QDate(date / 10000, date / 100 % 100, date % 100), QLocale::ShortFormat)
            .toStdString();
    });
    if (test_->timed()) testTimer_->start();
}

TwoMinuteWarning* StudyWindows::twoMinuteWarning() {
    if (!warning_) warning_ = std::make_unique<TwoMinuteWarning>();
    return warning_.get();
}

// Without a running test the deck may always close; with one, the test decides and may ask first.
bool StudyWindows::mayCloseDeck() { return !test_ || test_->requestClose(); }

void StudyWindows::followTest(TestStep step) {
    switch (step) {
        case TestStep::ShowPair:
        case TestStep::NotStored:  // the test stays open on its pair
            showQuestion();
            break;
        case TestStep::TestEnded:
            testTimer_->stop();
            // closeDeck is set by the main window; when it is unset, the test ends with the deck
            // still open.
            if (closeDeck) closeDeck();
            break;
    }
}

void StudyWindows::testTick() {
    // The timer can outlive the test or the deck, so a stray tick stops it instead of reaching a
    // null test_.
    if (!test_ || !p_.shell.deckOpen) {
        testTimer_->stop();
        return;
    }
    // Once time has run out, the ticking is skipped on later seconds, so only the modal check and
    // the test's end remain.
    if (!test_->timeRanOut()) {
        const TestClock::Tick tick = test_->tick();
        if (tick.showWarning) twoMinuteWarning()->showWarning();
        if (tick.hideWarning && warning_) warning_->hide();
        if (!tick.expired) {
            question_->testPanel()->showRemaining(QString::fromStdString(tick.remaining));
            return;
        }
        // An expired tick shows zero time before the test ends.
        question_->testPanel()->showRemaining(QString::fromStdString(TestClock::format(0)));
    }
    // The time is out. A dialog on show (a question, a hint) is answered
    // first: the test ends once it has closed.
    if (QApplication::activeModalWidget()) return;
    testTimer_->stop();
    followTest(test_->timeUp());
}

void StudyWindows::showAnswer() {
    if (!p_.shell.deckOpen) return;
    // An answer the program marked has its cheer or jeer once, when it is
    // first shown, not each time the window shows it again. The cue comes
    // first: a sound of the pair that plays at once takes its place.
    if (std::exchange(answerIsNew_, false) && session_.hasPair() && lastAnswer_.verdict != Verdict::UserJudges)
        playAnswerCue(lastAnswer_.verdict == Verdict::Correct);
    answer_->present();
}

void StudyWindows::hideAll() {
    readAloud_->stop();
    answer_->dismiss();
    question_->dismiss();
    if (pictureZoom_) pictureZoom_->hide();
    if (pageZoom_) pageZoom_->hide();
}

void StudyWindows::deckClosed() {
    hideAll();
    testTimer_->stop();
    if (warning_) warning_->hide();
    // Dropping the test means the next test deck starts a fresh TestSession when its first
    // question shows.
    test_.reset();
    answerIsNew_ = false;
    // The editor's reopen cycle opens the deck without making them again.
    if (!p_.reopenAfterEdit) {
        // Outside the reopen cycle the playlists are dropped and any cue still playing is cut off.
        cheersAndJeers_.reset();
        if (cues_) cues_->stop();
    }
}

void StudyWindows::setAnswer(const AnswerReport& report, bool displayedOnly) {
    // Only stored here; the cue and the answer window use it on the next showAnswer.
    lastAnswer_ = report;
    displayedOnly_ = displayedOnly;
    answerIsNew_ = true;
}

void StudyWindows::loadCheersAndJeers() {
    cheersAndJeers_.reset();
    const CheerJeerPlaylists::Sources sources{p_.deck.deckFolder, p_.folders.programDir};
    cheersAndJeers_ = std::make_unique<CheerJeerPlaylists>(
        CheerJeerPlaylists::load(p_.settings, p_.derived, sources, p_.shuffle, p_.ui));
}

void StudyWindows::answerJudged(bool correct) { playAnswerCue(correct); }

void StudyWindows::playAnswerCue(bool correct) {
    // No cue without loaded playlists, outside extended mode, or in a test deck.
    if (!cheersAndJeers_ || !p_.shell.switches.extendedMode || p_.shell.deckKind == DeckKind::Test) return;
    const DeckSettings& s = p_.settings;
    std::optional<std::string> file;
    // A correct answer wants a cheer only with EnableC 1, a wrong one a jeer only with EnableJ 1;
    // an empty playlist answer also plays nothing.
    if (correct && s.EnableC == 1) file = cheersAndJeers_->nextCheer(p_.shuffle);
    if (!correct && s.EnableJ == 1) file = cheersAndJeers_->nextJeer(p_.shuffle);
    if (!file) return;
    // The player is made by the first cue that has a file.
    if (!cues_) cues_ = std::make_unique<CuePlayer>();
    cues_->play(QString::fromStdString(*file));
}

void StudyWindows::toggleBrowse() {
    if (!p_.shell.deckOpen) return;
    answer_->dismiss();
    // The question window is rebuilt in place: hidden and shown again at
    // once, it would lose the keyboard.
    question_->dismiss(false);
    // The session switches mode between the dismiss and the new showQuestion, so the question
    // window is built for the new mode.
    session_.toggleBrowse();
    showQuestion();
}

StudyWindows::PausedClocks StudyWindows::pauseClocks() {
    PausedClocks paused;
    // These four clocks are the ones the study windows use for hints, questions, answers and
    // comments.
    for (QTimer* clock : {question_->hintTimer(), question_->questionTimer(), answer_->answerTimer(),
                          answer_->commentTimer()}) {
        if (!clock->isActive()) continue;
        // Only clocks that were running are recorded, so resumeClocks never starts one that was
        // idle.
        paused.running.emplace_back(clock);
        clock->stop();
    }
    return paused;
}

void StudyWindows::resumeClocks(const PausedClocks& paused) {
    // QPointer turns null if a timer was deleted while paused, and such a timer is skipped.
    for (const QPointer<QTimer>& clock : paused.running)
        if (clock) clock->start();
}

void StudyWindows::showAgain() {
    if (!p_.shell.deckOpen) return;
    // The answer window wins when it is visible, since it is the one on show after an answer.
    if (answer_->isVisible())
        showAnswer();
    else
        showQuestion();
}

void StudyWindows::showTextLook() {
    question_->showTextLook();
    answer_->showTextLook();
}

bool StudyWindows::showsPair() const {
    // Both checks need an open deck, so a window left visible after closing does not count.
    return p_.shell.deckOpen && (question_->isVisible() || answer_->isVisible());
}

bool StudyWindows::showsAnswer() const { return p_.shell.deckOpen && answer_->isVisible(); }

void StudyWindows::readQuestionAloud() {
    if (showsPair()) readPaneAloud(*question_->pane());
}

void StudyWindows::readAnswerAloud() {
    if (showsAnswer()) readPaneAloud(*answer_->pane());
}

void StudyWindows::readPaneAloud(const StudyPane& pane) {
    // The language is set before every read, so a change of the deck's SpeechLanguage applies to
    // the next read.
    readAloud_->setLanguage(QString::fromStdString(p_.settings.SpeechLanguage));
    readAloud_->read(pane.text());
}

void StudyWindows::questionPresented() {
    readAloud_->stop();
    emit readAloudChanged();
    // Automatic reading needs ReadQuestionsAloud 1, a deck that is not a test, and an available
    // engine.
    if (p_.app.ReadQuestionsAloud == 1 && p_.shell.deckKind != DeckKind::Test && readAloud_->available())
        readQuestionAloud();
}

void StudyWindows::answerPresented() {
    readAloud_->stop();
    emit readAloudChanged();
}

QList<QAction*> StudyWindows::readAloudActions(bool answerWindow) {
    // The result is dropped; the call only looks up the engine before the actions are listed.
    readAloud_->available();
    QList<QAction*> actions;
    if (readQuestionAction) actions << readQuestionAction;
    if (answerWindow && readAnswerAction) actions << readAnswerAction;
    return actions;
}

bool StudyWindows::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed: after the reading stops, the base filter still passes it on.
    if (event->type() == QEvent::Hide && (watched == question_.get() || watched == answer_.get())) {
        readAloud_->stop();
        emit readAloudChanged();
    }
    return QObject::eventFilter(watched, event);
}

QFont StudyWindows::mainFont() const { return QApplication::font(); }

QString StudyWindows::deckText(const std::string& bytes) const { return fromDeckBytes(bytes, p_.deck.utf8); }

std::string StudyWindows::deckBytes(const QString& text) const { return toDeckBytes(text, p_.deck.utf8).bytes; }

std::string StudyWindows::checkFile(AttachmentRequest request) {
    return validateFile(p_.ui, p_.settings, p_.deck, p_.folders.programDir, request);
}

void StudyWindows::showSideFiles(StudyPane& pane, MediaPlayerBar& player, const ParsedSide& side, bool answerSide,
                                 int pair) {
    const DeckSettings& s = p_.settings;
    // The attachment checks read the deck's shared side buffer.
    p_.deck.currentSide = side;

    std::string page;
    if (!side.rtfPath.empty())
        if (std::optional<std::string> found = findNoCase(side.rtfPath)) page = *found;

    std::string picture;
    // A side's own picture takes precedence; the shared question or answer picture applies only to
    // a side with no text or without noGraphic set.
    if (!side.picturePath.empty()) {
        picture = checkFile(AttachmentRequest::SidePicture);
    } else if (side.text.empty() || !side.noGraphic) {
        // The picture shown with every text-only side.
        if (!answerSide && s.ShowForAllQ == 1 && !s.AllQGraphic.empty())
            picture = checkFile(AttachmentRequest::PictureForAllQuestions);
        if (answerSide && s.ShowForAllA == 1 && !s.AllAGraphic.empty())
            picture = checkFile(AttachmentRequest::PictureForAllAnswers);
    }

    // The picture is cleared first, so a side with no picture, or one that fails to load, does not
    // keep the previous side's image.
    pane.setPicture(QImage(), s.NoScale == 1);
    if (!picture.empty()) {
        const PictureLoadResult loaded = loadPicture(QString::fromStdString(picture));
        if (loaded.loaded())
            pane.setPicture(loaded.image, s.NoScale == 1);
        else
            pane.setPictureNote(QStringLiteral("This picture cannot be displayed:\n") +
                                QFileInfo(QString::fromStdString(picture)).fileName());
    }
    // The page takes the background colour of the side being shown, the answer's or the
    // question's.
    const QColor background = deckColour(answerSide ? s.ACurBkGndColor : s.QCurBkGndColor);
    pane.setPage(QString::fromStdString(page), background, s.EnableRTFLinks == 1);

    // Sound or video: the side's own, else the deck-named sound file of the pair.
    player.close();
    pane.setVideo(nullptr, false);
    std::string media;
    // In the FastTimed mode no media loads at all.
    if (s.NoPriority != StudyMode::FastTimed) {
        if (!side.mediaPath.empty()) {
            media = checkFile(AttachmentRequest::SideMedia);
        } else if (s.EnableAudioVideo == 1) {
            // Without its own media, a side can take a WAV file named for the deck's source, the
            // side letter and the pair; it plays only when findNoCase finds it.
            const std::string wav = pairFileName(p_.deck.sourcePath, answerSide ? 'A' : 'Q', pair, "WAV");
            if (std::optional<std::string> found = findNoCase(wav)) media = *found;
        }
    }
    if (!media.empty()) {
        player.load(QString::fromStdString(media), s.AutoPlayAudio == 1);
        if (player.isVideo()) pane.setVideo(player.videoWidget(), true);
    }
    const bool shownText = !side.text.empty();
    // A sound alone needs no picture pane; a video plays in it.
    const bool pictureArea = !picture.empty() || !page.empty() || player.isVideo();
    // For example, a text side with only a sound gets TextOnly, a video with no text gets
    // PictureOnly, and a picture beside text gets Split.
    pane.setPaneLayout(!pictureArea ? PaneLayout::TextOnly : shownText ? PaneLayout::Split : PaneLayout::PictureOnly);
}

void StudyWindows::connectViews(StudyPane& pane, MediaPlayerBar& player, bool answerSide) {
    connect(&pane, &StudyPane::pictureClicked, this,
            [this, &pane] { pictureZoom()->showPicture(pane.picture()->picture()); });
    connect(&pane, &StudyPane::pageClicked, this, [this, &pane, answerSide] {
        const DeckSettings& s = p_.settings;
        pageZoom()->showPage(pane.pagePath(), deckColour(answerSide ? s.ACurBkGndColor : s.QCurBkGndColor),
                           s.EnableRTFLinks == 1);
    });
    connect(&player, &MediaPlayerBar::openFailed, this, [this](const QString& path) {
        showMediaOpenError(p_.ui, path.toStdString(), mediaDownloadPage);
    });
    // The pair's own sound is never drowned by a cheer or jeer.
    connect(&player, &MediaPlayerBar::playStarted, this, [this] {
        if (cues_) cues_->stop();
    });
}

void StudyWindows::openNote(NoteKind kind, const std::string& text, NoteStepper::Step step, MediaPlayerBar& player) {
    // The note's text is sorted into plain text, a web address, a program or media, using the deck
    // folder and the SoundDIR setting.
    const NoteAction action = classifyNote(text, p_.deck.deckFolder, p_.settings.SoundDIR);
    bool opened = true;
    switch (action.target) {
        case NoteTarget::Text: opened = false; break;
        case NoteTarget::WebAddress:
            if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(action.path))))
                showMediaOpenError(p_.ui, action.path, mediaDownloadPage);
            break;
        case NoteTarget::Program:
            // A program runs only after the user answers Yes.
            if (p_.ui.messageBox(std::string(kRunProgramCaption), runProgramQuestion(action.path),
                                 MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes) {
                // Started directly, never through a shell.
                if (!QProcess::startDetached(QString::fromStdString(action.path), {}))
                    showMediaOpenError(p_.ui, action.path, mediaDownloadPage);
            }
            break;
        // Media is loaded into the window's player and plays at once.
        case NoteTarget::Media: player.load(QString::fromStdString(action.path), true); break;
    }
    // Plain text shows in the message itself; for an opened target the body is empty and only the
    // caption reports it.
    p_.ui.messageBox(noteCaption(kind, step.last, opened), opened ? std::string() : text, MessageIcon::Information,
                     MessageButtons::Ok);
}

bool StudyWindows::askGoToPair(const std::string& prompt) {
    const std::optional<std::string> given = p_.ui.inputBox("Pair Number", prompt, "");
    if (!given) return false;
    const std::string trimmed(trimBlanks(*given));
    int n = 0;
    // At most nine digits always fit in an int, so std::stoi cannot overflow here.
    bool number = !trimmed.empty() && trimmed.size() <= 9;
    // Any non-digit, such as "12a", makes the input not a number, and the session is asked for
    // pair 0.
    for (char c : trimmed) number = number && c >= '0' && c <= '9';
    if (number) n = std::stoi(trimmed);
    const int before = p_.currentPair;
    // A jump the session refuses returns false; an accepted jump to the pair already on show also
    // returns false.
    if (!session_.goTo(number ? n : 0)) return false;
    return p_.currentPair != before;
}
