#include "windows/introduction_window.h"

#include "deck/attachments.h"
#include "platform/media_player.h"
#include "platform/rtf_reader.h"
#include "session/introduction.h"
#include "state/program.h"
#include "windows/answer_window.h"
#include "windows/page_links.h"
#include "windows/question_window.h"
#include "windows/study_look.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString fileNameText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// Hyperlinks show in the introduction's link style: underlined, green.
RtfOptions introReading() {
    RtfOptions options;
    options.linkFormat.setFontUnderline(true);
    options.linkFormat.setForeground(QColor(0, 128, 0));
    return options;
}

// The busy cursor for as long as it lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

QSize IntroductionWindow::leastSize(double dotsPerInch) {
    return dotsPerInch > 107 ? QSize(750, 563) : QSize(600, 450);
}

IntroductionWindow::IntroductionWindow(Program& program, const QString& introPath, StudyWindows* study,
                                       QWidget* parent)
    : QDialog(parent),
      p_(program),
      study_(study),
      introPath_(introPath),
      view_(new QTextBrowser(this)),
      player_(new MediaPlayerBar(this)),
      fullScreen_(new QPushButton(QStringLiteral("Full Screen"), this)),
      continue_(new QPushButton(QStringLiteral("Continue..."), this)) {
    setObjectName(QStringLiteral("IntroductionWindow"));
    setWindowTitle(fileNameText(introductionCaption(p_.deck.sourcePath, p_.shell.deckKind)));
    setMenuFont(*this, p_.app);
    keepFontUnderSkin(*this);

    view_->setObjectName(QStringLiteral("introView"));
    view_->setAccessibleName(QStringLiteral("Introduction"));
    // Links are ours to follow, and only when the deck allows it: the
    // browser would try to show the target as a page of its own.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    const QColor shade = background();
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Base, shade);
    view_->setPalette(palette);
    // The view's own style sheet wins over a skin's.
    view_->setStyleSheet(QStringLiteral("QTextBrowser#introView { background-color: %1; }").arg(shade.name()));
    readRtfFile(introPath_, *view_->document(), introReading());
    view_->document()->setDefaultFont(font());
    view_->moveCursor(QTextCursor::Start);
    connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (p_.settings.EnableRTFLinks == 1)
            followPageLink(link, *view_, QFileInfo(introPath_).absolutePath(), &p_.ui);
    });

    player_->setObjectName(QStringLiteral("introPlayer"));
    player_->rewindButton()->setToolTip(QStringLiteral("Previous"));
    player_->rewindButton()->setAccessibleName(QStringLiteral("Previous"));
    player_->rewindButton()->setAccessibleDescription(QStringLiteral("Back to the start"));
    // The bar's own handlers run first; then the buttons that make sense next.
    connect(player_->playButton(), &QToolButton::clicked, this, [this] { setPlayerButtons(false, true, false); });
    connect(player_->stopButton(), &QToolButton::clicked, this, [this] { setPlayerButtons(true, false, true); });
    connect(player_->rewindButton(), &QToolButton::clicked, this, [this] { setPlayerButtons(true, false, false); });
    connect(player_, &MediaPlayerBar::openFailed, this, [this](const QString& path) {
        showMediaOpenError(p_.ui, path.toStdString(),
                           study_ ? study_->mediaDownloadPage : std::string(kMediaPlayerDownloadPage));
    });

    fullScreen_->setObjectName(QStringLiteral("fullScreenButton"));
    fullScreen_->setAccessibleName(QStringLiteral("Full Screen"));
    fullScreen_->setAutoDefault(false);
    continue_->setObjectName(QStringLiteral("continueButton"));
    continue_->setAccessibleName(QStringLiteral("Continue"));
    continue_->setDefault(true);
    connect(fullScreen_, &QPushButton::clicked, this, &IntroductionWindow::openFullScreen);
    connect(continue_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(player_);
    buttons->addStretch(1);
    buttons->addWidget(fullScreen_);
    buttons->addWidget(continue_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(view_, 1);
    column->addLayout(buttons);
    setTabOrder(view_, player_->playButton());
    setTabOrder(player_->playButton(), player_->stopButton());
    setTabOrder(player_->stopButton(), player_->rewindButton());
    setTabOrder(player_->rewindButton(), fullScreen_);
    setTabOrder(fullScreen_, continue_);

    keepLeastSize();
    resize(minimumSize());
}

IntroductionWindow::~IntroductionWindow() = default;

QColor IntroductionWindow::background() const { return deckColour(p_.settings.IntCurBkGndColor); }

void IntroductionWindow::keepLeastSize() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    setMinimumSize(leastSize(screen ? screen->logicalDotsPerInch() : 96.0));
}

void IntroductionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The screen is known for sure once the window shows.
    keepLeastSize();
    if (audioStarted_) return;
    audioStarted_ = true;
    // The sound starts over the window on show: a message about it belongs there.
    QTimer::singleShot(0, this, &IntroductionWindow::startAudio);
}

void IntroductionWindow::hideEvent(QHideEvent* event) {
    player_->stop();
    QDialog::hideEvent(event);
}

void IntroductionWindow::startAudio() {
    const std::string& introAudio = p_.deck.introAudio;
    if (introAudio.empty()) return;  // the buttons stay disabled
    const BusyCursor busy;
    // One sound at a time: the study window's stops.
    if (study_) {
        study_->question()->player()->stop();
        study_->answer()->player()->stop();
    }
    const std::optional<std::string> found =
        findIntroAudio(introAudio, introAudioPlaces(p_.deck, p_.shell.deckKind, p_.settings));
    if (!found) {
        showMediaOpenError(p_.ui, introAudio,
                           study_ ? study_->mediaDownloadPage : std::string(kMediaPlayerDownloadPage));
        return;
    }
    audioFile_ = fileNameText(*found);
    // Playing: only Stop makes sense (a file that cannot be played turns them
    // all off again, with its message).
    player_->load(audioFile_, false);
    if (player_->source().isEmpty() || !player_->playButton()->isEnabled()) return;
    setPlayerButtons(false, true, false);
    player_->play();
}

void IntroductionWindow::setPlayerButtons(bool play, bool stop, bool previous) {
    player_->playButton()->setEnabled(play);
    player_->stopButton()->setEnabled(stop);
    player_->rewindButton()->setEnabled(previous);
}

void IntroductionWindow::openFullScreen() {
    // A child of this modal window, so that it takes clicks while the window
    // is open.
    if (!zoom_) {
        zoom_ = new PageZoom(this);
        zoom_->setUserInterface(&p_.ui);
    }
    zoom_->showPage(introPath_, background(), p_.settings.EnableRTFLinks == 1, introReading());
}
