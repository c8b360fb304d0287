// The introduction window over a program whose deck is open: its caption, the
// text with its background and links, the sound with its three buttons, the
// full-screen view and the least size.
#include "windows/introduction_window.h"

#include "deck/attachments.h"
#include "platform/media_player.h"
#include "state/program.h"
#include "windows/study_look.h"
#include "windows/study_pane.h"
#include "windows/zoom_views.h"

#include "support/reading_order.h"
#include "support/test_program.h"

#include <QDesktopServices>
#include <QFile>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <filesystem>

namespace {

// A heading, a line of text and a link to `target`.
std::string introRtf(const std::string& target) {
    // The heading is the first paragraph, so the document's first block reads "Welcome to Birds",
    // which several tests rely on. `target` goes inside the quoted HYPERLINK instruction as it
    // stands, so it must not contain a double quote.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}\n"
           "\\pard\\b\\cf1\\fs32 Welcome to Birds\\b0\\cf0\\fs24\\par\n"
           "\\pard Learn the birds of the garden.\\par\n"
           "\\pard {\\field{\\*\\fldinst{HYPERLINK \"" +
           target + "\"}}{\\fldrslt{More birds}}}\\par\n}";
}

// Where in the browser's viewport the text `text` starts.
QPoint positionOfText(QTextBrowser* view, const QString& text) {
    // Gives (-1, -1) when the text is absent, so a click there misses rather than failing
    // outright.
    const QTextCursor found = view->document()->find(text);
    if (found.isNull()) return {-1, -1};
    QTextCursor cursor(view->document());
    // One character past the match start, the caret rect's centre falls between the first and
    // second characters, inside the match, not on the boundary with the text before it.
    cursor.setPosition(found.selectionStart() + 1);
    return view->cursorRect(cursor).center();
}

// Stands in for the system's handler of the addresses a link opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to open, in order; the tests count these to see whether a link was
    // followed.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the method name passed to setUrlHandler, so it must stay a
    // slot with this name and a QUrl argument.
    void open(const QUrl& url) { opened.append(url); }
};

// A deck "Birds.KDS" in the test's folder, open as the loader leaves it, with
// its introduction BIRDS.INT.
struct Intro : TestProgram {
    // Absolute path of the written introduction; the window gets it, and the study-pane test loads
    // the same file.
    std::string introPath;

    // Any unexpected interface call is turned into a failure of the running test.
    explicit Intro(const std::string& linkTarget = "https://example.com/birds") {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        program.deck.openedPath = dir.file("Birds.KDS");
        program.deck.sourcePath = program.deck.openedPath;
        program.deck.deckFolder = dir.path() + "/";
        // The caption's extension follows this kind, not the extension of openedPath.
        program.shell.deckKind = DeckKind::Source;
        program.settings.IntCurBkGndColor = 0xC0FFEE;
        introPath = dir.write("BIRDS.INT", introRtf(linkTarget));
    }
    // The window has no parent, so the returned pointer owns it and each test destroys it on exit.
    std::unique_ptr<IntroductionWindow> window() {
        return std::make_unique<IntroductionWindow>(program, QString::fromStdString(introPath), nullptr);
    }
    // The message the program shows when the player cannot open `path`.
    UiCall openError(const std::string& path) const {
        // Recording the real message into a fresh script and taking its first call gives the exact
        // expected call without copying its text here.
        ScriptedUi expected;
        showMediaOpenError(expected, path);
        return expected.calls().front();
    }
};

// True only when Play, Stop and Previous are all disabled.
bool allDisabled(const MediaPlayerBar* bar) {
    return !bar->playButton()->isEnabled() && !bar->stopButton()->isEnabled() && !bar->rewindButton()->isEnabled();
}

// Which of Play, Stop and Previous are enabled, as "PSR" with "-" for off.
QString enabledButtons(const MediaPlayerBar* bar) {
    // For example, a sound that is playing gives "-S-"; after Stop it gives "P-R".
    return QString(bar->playButton()->isEnabled() ? 'P' : '-') + (bar->stopButton()->isEnabled() ? 'S' : '-') +
           (bar->rewindButton()->isEnabled() ? 'R' : '-');
}

}  // namespace

class IntroductionWindowTest : public QObject {
    Q_OBJECT

    bool playable_ = false;  // this machine has a backend that plays WAV files

private slots:
    // Polls every 20 ms for up to 10 s until the load fails or the media is loaded, whichever
    // comes first.
    void initTestCase() {
        // Whether a WAV file loads here at all; without a backend the playing
        // test is skipped, not failed.
        MediaPlayerBar probe;
        QSignalSpy failed(&probe, &MediaPlayerBar::openFailed);
        probe.load(QStringLiteral(KARDOMAT_FIXTURES "/tour/chime.wav"), false);
        QDeadlineTimer deadline(10000);
        while (failed.isEmpty() && probe.player()->mediaStatus() != QMediaPlayer::LoadedMedia && !deadline.hasExpired())
            QTest::qWait(20);
        // A probe that neither failed nor loaded before the deadline also counts as not playable.
        playable_ = failed.isEmpty() && probe.player()->mediaStatus() == QMediaPlayer::LoadedMedia;
    }

    // The file is Birds.KDS in every case, yet each caption has the upper-cased name with the
    // extension for its deck kind.
    void captionNamesTheFileTheUserOpened() {
        const struct {
            DeckKind kind;
            const char* caption;
        } cases[] = {
            {DeckKind::Source, "Introduction For BIRDS.KDS"},
            {DeckKind::Test, "Introduction For BIRDS.KDT"},
            {DeckKind::Packaged, "Introduction For BIRDS.KDZ"},
        };
        for (const auto& c : cases) {
            // A fresh program each time, since each case changes deckKind.
            Intro f;
            f.program.shell.deckKind = c.kind;
            QCOMPARE(f.window()->windowTitle(), QString::fromLatin1(c.caption));
        }
    }

    void showsTheTextOnTheIntroductionBackground() {
        Intro f;
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTextDocument* text = w->view()->document();
        QCOMPARE(text->begin().text(), QStringLiteral("Welcome to Birds"));
        QVERIFY(text->toPlainText().contains(QStringLiteral("Learn the birds of the garden.")));
        // The background is checked three ways: the window's own value, the viewport's Base
        // palette entry and the colour's name in the style sheet.
        const QColor background = deckColour(0xC0FFEE);
        QCOMPARE(w->background(), background);
        QCOMPARE(w->view()->palette().color(QPalette::Base), background);
        QVERIFY(w->view()->styleSheet().contains(background.name()));
        QVERIFY(w->view()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The link in the link style: underlined, green.
        const QTextCursor link = text->find(QStringLiteral("More birds"));
        QVERIFY(!link.isNull());
        QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("https://example.com/birds"));
        QVERIFY(link.charFormat().fontUnderline());
        QCOMPARE(link.charFormat().foreground().color(), QColor(0, 128, 0));
        // Loading the text must not show any message.
        QVERIFY(f.ui.calls().empty());
        w->continueButton()->click();
        QVERIFY(!w->isVisible());
    }

    // Clicks are routed to the catcher instead of a browser; the guard removes the handler even
    // when a comparison returns early.
    void linksActOnlyWhileTheDeckAllowsThem() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler("https"); });
        // The catcher is shared across both runs, so the cumulative count is 0 after the disabled
        // run and 1 after the enabled one.
        for (int enabled : {0, 1}) {
            Intro f;
            f.program.settings.EnableRTFLinks = enabled;
            auto w = f.window();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, positionOfText(w->view(), "More birds"));
            QCOMPARE(catcher.opened.size(), enabled);
        }
        // The single caught address comes from the enabled run.
        QCOMPARE(catcher.opened.front(), QUrl(QStringLiteral("https://example.com/birds")));
    }

    // A link that names a program asks first; No starts nothing.
    void aLinkToAProgramAsksFirst() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler("file"); });
        // The link names the bare file name, but the question quotes the full path from dir.write.
        Intro f("tool.sh");
        const std::string tool = f.dir.write("tool.sh", "#!/bin/sh\ntouch ran\n");
        // Making the script executable means only the No answer keeps it from running.
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The answer is queued before the click that asks the question.
        f.ui.answer(MessageResult::No);
        QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, positionOfText(w->view(), "More birds"));
        QCOMPARE(f.ui.calls().size(), std::size_t(1));
        QCOMPARE(f.ui.calls().front(), messageBoxCall("Run Program?", "Do You Want To Run The Program " + tool + "?",
                                                       MessageIcon::Question, MessageButtons::YesNo));
        QVERIFY(catcher.opened.isEmpty());
        // The script would create "ran" in the working folder if it had been started.
        QVERIFY(!std::filesystem::exists(f.dir.file("ran")));
    }

    // The pair's page in a study window follows its links the same way.
    void aPageLinkToAProgramAsksInTheStudyWindowsToo() {
        Intro f("tool.sh");
        const std::string tool = f.dir.write("tool.sh", "#!/bin/sh\ntouch ran\n");
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        // The pane reports through the same scripted interface, so its question is recorded in
        // f.ui.
        StudyPane pane;
        pane.setUserInterface(&f.ui);
        pane.resize(500, 300);
        pane.setPaneLayout(PaneLayout::PictureOnly);
        QVERIFY(pane.setPage(QString::fromStdString(f.introPath), Qt::white, true));
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        f.ui.answer(MessageResult::No);
        QTest::mouseClick(pane.page()->viewport(), Qt::LeftButton, {}, positionOfText(pane.page(), "More birds"));
        // Exactly one call: the same question as in the introduction window.
        QCOMPARE(f.ui.calls(), std::vector<UiCall>{messageBoxCall("Run Program?", "Do You Want To Run The Program " +
                                                                      tool + "?", MessageIcon::Question,
                                                                  MessageButtons::YesNo)});
        QVERIFY(!std::filesystem::exists(f.dir.file("ran")));
    }

    void withoutASoundThePlayerButtonsStayOff() {
        Intro f;
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Gives any deferred loading a moment to act before the buttons are checked.
        QTest::qWait(50);
        QVERIFY(allDisabled(w->player()));
        QCOMPARE(w->audioFile(), QString());
        QVERIFY(f.ui.calls().empty());
    }

    // A sound that cannot be found or played: the message, the text stays.
    void aSoundThatCannotBePlayedIsReported() {
        {
            Intro f;
            // A missing file is reported by the name as the deck gives it.
            f.program.deck.introAudio = "missing.wav";
            auto w = f.window();
            w->show();
            QTRY_COMPARE(f.ui.calls().size(), std::size_t(1));
            QCOMPARE(f.ui.calls().front(), f.openError("missing.wav"));
            QVERIFY(allDisabled(w->player()));
            QVERIFY(w->isVisible());
            QVERIFY(w->view()->toPlainText().contains(QStringLiteral("Welcome to Birds")));
        }
        {
            Intro f;
            // A file that exists but is not audio is reported by its full path instead.
            const std::string broken = f.dir.write("broken.wav", "RIFF....not a sound at all");
            f.program.deck.introAudio = "broken.wav";
            auto w = f.window();
            w->show();
            // A backend can take a while to reject the data, hence the longer wait.
            QTRY_COMPARE_WITH_TIMEOUT(f.ui.calls().size(), std::size_t(1), 10000);
            QCOMPARE(f.ui.calls().front(), f.openError(broken));
            QVERIFY(allDisabled(w->player()));
            QVERIFY(w->view()->toPlainText().contains(QStringLiteral("Welcome to Birds")));
        }
    }

    void theSoundPlaysAtOnceAndTheButtonsFollowEachOther() {
        if (!playable_) QSKIP("no media backend here can play a WAV file");
        Intro f;
        // The copy is upper case while the deck names "chime.wav"; the expected audioFile is the
        // upper-case file.
        std::filesystem::copy_file(KARDOMAT_FIXTURES "/tour/chime.wav", f.dir.file("CHIME.WAV"));
        f.program.deck.introAudio = "chime.wav";
        auto w = f.window();
        QSignalSpy finished(w->player(), &MediaPlayerBar::finished);
        w->show();
        QTRY_COMPARE(w->audioFile(), QString::fromStdString(f.dir.file("CHIME.WAV")));
        // Playing: only Stop.
        QCOMPARE(enabledButtons(w->player()), QStringLiteral("-S-"));
        // Passes whether the end arrives within 10 s or has already been signalled.
        QVERIFY(finished.wait(10000) || finished.count() == 1);
        w->player()->stopButton()->click();
        // Stop, then Previous, then Play, walking the button states "P-R", "P--" and back to
        // "-S-".
        QCOMPARE(enabledButtons(w->player()), QStringLiteral("P-R"));
        w->player()->rewindButton()->click();
        QCOMPARE(enabledButtons(w->player()), QStringLiteral("P--"));
        w->player()->playButton()->click();
        QCOMPARE(enabledButtons(w->player()), QStringLiteral("-S-"));
        // A short sound may finish before the check, so a second finish also counts.
        QTRY_VERIFY_WITH_TIMEOUT(w->player()->isPlaying() || finished.count() == 2, 10000);
        // Hiding the window stops the sound.
        w->continueButton()->click();
        QVERIFY(!w->player()->isPlaying());
        QVERIFY(f.ui.calls().empty());
    }

    void fullScreenShowsTheTextOnItsBackground() {
        Intro f;
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->fullScreenButton()->click();
        PageZoom* zoom = w->fullScreenView();
        QVERIFY(zoom);
        QVERIFY(zoom->isVisible());
        QCOMPARE(zoom->view()->document()->begin().text(), QStringLiteral("Welcome to Birds"));
        QCOMPARE(zoom->view()->palette().color(QPalette::Base), deckColour(0xC0FFEE));
        // Its link in the same link style.
        QCOMPARE(zoom->view()->document()->find(QStringLiteral("More birds")).charFormat().foreground().color(),
                 QColor(0, 128, 0));
        // The zoom view covers the window's whole screen.
        QCOMPARE(zoom->geometry(), w->screen()->geometry());
        // A click closes it; the window stays.
        QTest::mouseClick(zoom->view()->viewport(), Qt::LeftButton, {}, QPoint(5, zoom->height() - 5));
        QVERIFY(!zoom->isVisible());
        QVERIFY(w->isVisible());
    }

    void keepsItsLeastSizeAndTabOrder() {
        const struct {
            double dotsPerInch;
            QSize least;
        } cases[] = {{96, {600, 450}}, {107, {600, 450}}, {108, {750, 563}}, {120, {750, 563}}};
        for (const auto& c : cases) QCOMPARE(IntroductionWindow::leastSize(c.dotsPerInch), c.least);

        Intro f;
        auto w = f.window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QSize least = IntroductionWindow::leastSize(w->screen()->logicalDotsPerInch());
        QCOMPARE(w->minimumSize(), least);
        // Resizing below the minimum is clamped back to the least size.
        w->resize(200, 100);
        QCOMPARE(w->size(), least);

        const MediaPlayerBar* bar = w->player();
        // The tab order runs from the text through the player's buttons to Full Screen and
        // Continue.
        const QList<QWidget*> expected = {w->view(),           bar->playButton(), bar->stopButton(),
                                          bar->rewindButton(), w->fullScreenButton(), w->continueButton()};
        QCOMPARE(tabStops(w.get()), expected);
        for (QWidget* stop : expected) QVERIFY2(!stop->accessibleName().isEmpty(), qPrintable(stop->objectName()));
        // The rewind button's spoken name is "Previous", matching the button named in the player's
        // state checks.
        QCOMPARE(bar->rewindButton()->accessibleName(), QStringLiteral("Previous"));
    }
};

QTEST_MAIN(IntroductionWindowTest)
#include "introduction_window_test.moc"
