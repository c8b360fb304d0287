/*
 * Plays cues on a QMediaPlayer and QAudioOutput that are made on the first play only. Each play
 * stops the current cue, resets source_, ignores paths that are not files, and starts from
 * position 0. A player error just stops playback.
 */
#include "platform/cue_player.h"

#include "platform/media_backend.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

CuePlayer::CuePlayer(QObject* parent) : QObject(parent) { chooseMediaBackend(); }

CuePlayer::~CuePlayer() {
    if (player_) player_->stop();
}

void CuePlayer::makePlayer() {
    if (player_) return;
    {
        // Both objects are created while this VulkanDriversHidden lives; its scope ends before the
        // output is attached.
        const VulkanDriversHidden hidden;
        player_ = new QMediaPlayer(this);
        audio_ = new QAudioOutput(this);
    }
    player_->setAudioOutput(audio_);
    // A cue is a nicety: one that fails is dropped without a word.
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError) player_->stop();
    });
}

void CuePlayer::play(const QString& path) {
    stop();
    // Cleared first, so a rejected path leaves source() empty.
    source_.clear();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile()) return;
    makePlayer();
    source_ = path;
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player_->setPosition(0);
    player_->play();
}

void CuePlayer::stop() {
    if (player_) player_->stop();
}

bool CuePlayer::isPlaying() const { return player_ && player_->playbackState() == QMediaPlayer::PlayingState; }
