#include "platform/media_player.h"

#include "platform/media_backend.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Extensions (upper case, without the dot) of the accepted types that hold
// pictures; the others are sound only.
bool hasVideoExtension(const QString& path) {
    static const QStringList kVideo = {"AVI", "MOV", "MPE", "MPEG", "MPG", "QT", "ASF"};
    return kVideo.contains(QFileInfo(path).suffix().toUpper());
}

QToolButton* makeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}

}  // namespace

MediaPlayerBar::MediaPlayerBar(QWidget* parent)
    : QWidget(parent),
      play_(makeButton(this, QStyle::SP_MediaPlay, tr("Play"))),
      stop_(makeButton(this, QStyle::SP_MediaStop, tr("Stop"))),
      rewind_(makeButton(this, QStyle::SP_MediaSkipBackward, tr("Rewind"))) {
    chooseMediaBackend();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(play_);
    row->addWidget(stop_);
    row->addWidget(rewind_);
    row->addStretch();

    connect(play_, &QToolButton::clicked, this, &MediaPlayerBar::play);
    connect(stop_, &QToolButton::clicked, this, &MediaPlayerBar::stop);
    connect(rewind_, &QToolButton::clicked, this, &MediaPlayerBar::rewind);
}

MediaPlayerBar::~MediaPlayerBar() {
    if (!player_) return;
    // The window may have taken the video widget into its own tree and deleted
    // it already; the player must not hand frames to it while going down.
    player_->stop();
    player_->setVideoOutput(nullptr);
}

QVideoWidget* MediaPlayerBar::videoWidget() {
    if (!video_) {
        makePlayer();
        video_ = new QVideoWidget(this);
        video_->setAccessibleName(QStringLiteral("Video"));
        // The window moves the video widget into its picture pane while a
        // video plays; until then it stays hidden here.
        video_->hide();
        player_->setVideoOutput(video_);
    }
    return video_;
}

void MediaPlayerBar::makePlayer() {
    if (player_) return;
    {
        const VulkanDriversHidden hidden;
        player_ = new QMediaPlayer(this);
        audio_ = new QAudioOutput(this);
    }
    player_->setAudioOutput(audio_);

    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) fail();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (source_.isEmpty()) return;
        switch (status) {
        case QMediaPlayer::InvalidMedia:
            fail();
            break;
        case QMediaPlayer::LoadedMedia:
            // A missing video decoder raises no error: the file just loads
            // without a picture.
            if (isVideo() && !player_->hasVideo()) fail();
            break;
        case QMediaPlayer::EndOfMedia:
            if (!failedReported_) emit finished();
            break;
        default:
            break;
        }
    });
}

void MediaPlayerBar::load(const QString& path, bool autoPlay) {
    makePlayer();
    // A video needs its widget before it starts; a sound never makes one
    // (the widget draws through OpenGL, which a sound has no need to load).
    if (hasVideoExtension(path)) videoWidget();
    player_->stop();
    failedReported_ = false;
    source_ = path;
    for (QToolButton* button : {play_, stop_, rewind_}) button->setEnabled(true);
    // A missing file is reported at once, without a round through the backend.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        player_->setSource(QUrl());
        fail();
        return;
    }
    player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (autoPlay && !failedReported_) play();
}

void MediaPlayerBar::close() {
    if (player_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    source_.clear();
    failedReported_ = false;
    for (QToolButton* button : {play_, stop_, rewind_}) button->setEnabled(false);
}

void MediaPlayerBar::play() {
    if (source_.isEmpty() || failedReported_) return;
    player_->play();
    emit playStarted();
}

void MediaPlayerBar::stop() {
    if (source_.isEmpty() || !player_) return;
    player_->stop();
}

void MediaPlayerBar::rewind() {
    if (source_.isEmpty() || failedReported_) return;
    player_->setPosition(0);
}

bool MediaPlayerBar::isPlaying() const {
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool MediaPlayerBar::isVideo() const {
    return !source_.isEmpty() && hasVideoExtension(source_);
}

void MediaPlayerBar::fail() {
    // The backend may report one failure several times (an error and an
    // invalid-media status, or two errors): the window hears of it once.
    if (failedReported_ || source_.isEmpty()) return;
    failedReported_ = true;
    if (player_) player_->stop();
    for (QToolButton* button : {play_, stop_, rewind_}) button->setEnabled(false);
    emit openFailed(source_);
}
