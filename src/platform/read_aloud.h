#pragma once
// ReadAloud: reads the study windows' text aloud through Qt TextToSpeech.
//
// One speech engine serves the whole run. It is made by the first read, never
// earlier: making one loads its voices, which takes a noticeable moment, and a
// run that reads nothing aloud should not wait for it. Whether an engine is
// installed at all is looked up without making one, and only when it matters
// (available()): a read, or a menu that offers reading about to show.
//
// Engine choice: the environment variable KARDOMAT_SPEECH_ENGINE names the
// engine ("flite", "speechd"; any name Qt does not offer, such as "none",
// turns reading aloud off); otherwise speech-dispatcher when it is installed
// and its daemon answers, else flite (which needs no daemon), else any other
// engine Qt offers. Without a sound device the engine still takes the text and
// reports a playback error; nothing hangs.

#include <QObject>
#include <QString>
#include <QTextToSpeech>

#include <optional>

class ReadAloud : public QObject {
    Q_OBJECT
public:
    explicit ReadAloud(QObject* parent = nullptr);
    ~ReadAloud() override;

    /// Whether reading aloud can work: an engine is installed (looked up the
    /// first time, without making one; noteChanged() when there is none) and,
    /// once made, it started.
    bool available();
    /// What available() says, without looking anything up: none before the
    /// first look.
    std::optional<bool> knownAvailable() const;
    /// What the reading commands' tool tips say: why nothing can be read ("No
    /// speech engine is installed"); else, a line each, that the default voice
    /// reads because no voice speaks the language asked for, and why the last
    /// read was not heard. Empty when there is nothing to say.
    QString note() const;

    /// The language to read in: a locale name such as "es" or "fr_FR"; empty
    /// for the system's. When no voice of the engine speaks it, the engine's
    /// default voice reads (and note() says so). Takes effect at once when the
    /// engine exists, else when it is made.
    void setLanguage(const QString& name);
    QString language() const { return language_; }

    /// Reads `text` aloud, cutting off whatever was being read; makes the
    /// engine on first use. Text that is only blanks just stops the reading.
    void read(const QString& text);
    /// Stops the reading, if any.
    void stop();

    /// The engine; null before the first read and without one.
    QTextToSpeech* speech() const { return speech_; }
    /// The text last given to read().
    QString lastText() const { return lastText_; }

signals:
    /// available() or note() changed.
    void noteChanged();
    /// The engine's state changed (Speaking, Ready, Error ...).
    void stateChanged(QTextToSpeech::State state);

private:
    enum class Engines { Unknown, Installed, Missing, Failed };
    bool makeEngine();
    void applyLanguage();
    void setNote(QString* note, const QString& text);

    Engines engines_ = Engines::Unknown;
    QStringList candidates_;  // the engines to try, in order
    QTextToSpeech* speech_ = nullptr;
    QLocale defaultLocale_;   // the engine's own locale when it was made
    QString language_;
    QString voiceNote_;       // the language asked for has no voice
    QString playbackNote_;    // why the last read was not heard
    QString lastText_;
};
