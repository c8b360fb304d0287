#pragma once
// The study windows' media player (`player` in the question and the answer
// window): a row of three buttons (play, stop, rewind) over a Qt
// Multimedia player with its audio output and a video widget that the window
// places in its picture pane while a video plays.
//
// The player and its audio output are made by the first load, and the video
// widget by the first video: a deck without sound or video never starts the
// media stack, which costs more time and memory than all the rest of the
// program, and a sound never loads OpenGL for a widget it does not need.
//
// Qt Multimedia runs on its GStreamer backend here: Qt picks its backend when
// the first media object is made, and the bar's constructor sets
// QT_MEDIA_BACKEND=gstreamer unless the variable is set already, so the
// first media object of the program must be made by a bar or by another class
// of this layer that does the same (platform/media_backend.h: the cue player
// of platform/cue_player.h). Without a sound device
// playback still runs and ends; errors arrive asynchronously (possibly twice),
// and a missing video decoder gives no error at all. The player reports each
// failure once per load by `openFailed`, and a video file that turns out to
// have no picture as well; the window decides whether to say so.

#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QToolButton;
class QVideoWidget;

class MediaPlayerBar : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayerBar(QWidget* parent = nullptr);
    ~MediaPlayerBar() override;

    /// Loads `path` and enables the buttons; plays at once when `autoPlay`.
    /// Anything loaded before is stopped first.
    void load(const QString& path, bool autoPlay);
    /// Stops and unloads; the buttons are disabled.
    void close();
    void play();
    void stop();
    /// Back to the start (playing goes on when it was playing).
    void rewind();

    /// The file loaded ("" when none).
    QString source() const { return source_; }
    bool isPlaying() const;
    /// True when the loaded file is a video (by its extension: AVI, MOV, MPE,
    /// MPEG, MPG, QT, ASF): the window shows videoWidget() in its picture pane.
    bool isVideo() const;
    /// The widget videos are shown in; owned by this bar, placed by the window.
    /// Made (with the player) by the first call or the first video loaded, so
    /// ask for it only to show a video.
    QVideoWidget* videoWidget();

    QToolButton* playButton() const { return play_; }
    QToolButton* stopButton() const { return stop_; }
    QToolButton* rewindButton() const { return rewind_; }
    /// Null until the first load.
    QMediaPlayer* player() const { return player_; }

signals:
    /// The loaded file cannot be played (once per load); the buttons are then
    /// disabled. A missing file is reported before load() returns, anything
    /// else when the backend finds out.
    void openFailed(const QString& path);
    /// The loaded file starts playing (the play button, or a load that plays
    /// at once).
    void playStarted();
    /// Playback of the loaded file reached its end (the buttons stay enabled,
    /// so it can be played again).
    void finished();

private:
    void makePlayer();
    void fail();

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoWidget* video_ = nullptr;
    QToolButton* play_;
    QToolButton* stop_;
    QToolButton* rewind_;
    QString source_;
    bool failedReported_ = false;
};
