#pragma once
// CuePlayer: plays short sound cues (the cheers and jeers after an answer) on
// a player of its own, so that a cue never takes the place of the sound a
// window's player bar holds, and showing a window again never replays one.
//
// The player and its audio output are made by the first cue: a run without
// cues never starts the media stack. The constructor chooses the media
// backend as the player bar does (platform/media_backend.h), so a cue player
// may make the program's first media object. A cue that cannot be played
// (a missing or broken file, no sound device) stays silent: nothing is
// reported.

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

class CuePlayer : public QObject {
    Q_OBJECT
public:
    explicit CuePlayer(QObject* parent = nullptr);
    ~CuePlayer() override;

    /// Stops the cue playing and plays `path` from its start. A file that
    /// does not exist is not handed to the backend.
    void play(const QString& path);
    /// Stops the cue playing, if any.
    void stop();

    /// The cue loaded last ("" when none, or when its file did not exist).
    QString source() const { return source_; }
    bool isPlaying() const;
    /// Null until the first cue.
    QMediaPlayer* player() const { return player_; }

private:
    void makePlayer();

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QString source_;
};
