#pragma once
// The introduction of a deck (its .INT file, rich text) in a modal window made
// for one showing: shown when the deck opens and by "Redisplay Introduction".
// The text is read with our RTF reader into a read-only, selectable view on the
// deck's introduction background (IntCurBkGndColor); its links act only while
// the deck's EnableRTFLinks is 1. The deck's IntroAudio, when it names a sound
// file that is found, plays as the window shows, with Play, Stop and Previous
// (back to the start) buttons. "Full Screen" shows the text over the whole
// screen, "Continue..." closes the window.

#include <QDialog>
#include <QSize>
#include <QString>


struct Program;
class MediaPlayerBar;
class PageZoom;
class QPushButton;
class QTextBrowser;
class StudyWindows;

class IntroductionWindow : public QDialog {
    Q_OBJECT
public:
    /// The least size on a screen of `dotsPerInch` (logical): 600 x 450, or
    /// 750 x 563 above 107 dots per inch.
    static QSize leastSize(double dotsPerInch);

    /// The introduction `introPath` of `program`'s open deck. `study`: the
    /// study windows, whose players stop when the introduction's sound
    /// starts; may be null.
    IntroductionWindow(Program& program, const QString& introPath, StudyWindows* study, QWidget* parent = nullptr);
    ~IntroductionWindow() override;

    QTextBrowser* view() const { return view_; }
    MediaPlayerBar* player() const { return player_; }
    QPushButton* fullScreenButton() const { return fullScreen_; }
    QPushButton* continueButton() const { return continue_; }
    /// The full-screen view, once "Full Screen" has been pressed (else null).
    PageZoom* fullScreenView() const { return zoom_; }
    /// The sound file playing with the introduction ("" when there is none).
    QString audioFile() const { return audioFile_; }
    /// The background of the text.
    QColor background() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startAudio();
    void setPlayerButtons(bool play, bool stop, bool previous);
    void openFullScreen();
    void keepLeastSize();

    Program& p_;
    StudyWindows* study_;
    QString introPath_;
    QTextBrowser* view_;
    MediaPlayerBar* player_;
    QPushButton* fullScreen_;
    QPushButton* continue_;
    PageZoom* zoom_ = nullptr;
    QString audioFile_;
    bool audioStarted_ = false;
};
