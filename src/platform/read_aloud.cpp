#include "platform/read_aloud.h"

#include <QLocale>

namespace {

constexpr char kEngineVariable[] = "KARDOMAT_SPEECH_ENGINE";

// The engines to try, best first. speech-dispatcher follows the desktop's own
// speech settings; flite works everywhere without a daemon.
QStringList engineCandidates() {
    const QString named = qEnvironmentVariable(kEngineVariable).trimmed();
    // "none" turns reading off without looking at the installed engines.
    if (named == QLatin1String("none")) return {};
    const QStringList installed = QTextToSpeech::availableEngines();
    if (!named.isEmpty()) return installed.contains(named) ? QStringList{named} : QStringList{};
    QStringList order;
    for (const QString& preferred : {QStringLiteral("speechd"), QStringLiteral("flite")})
        if (installed.contains(preferred)) order << preferred;
    for (const QString& other : installed)
        if (!order.contains(other)) order << other;
    return order;
}

// The locale of `available` that speaks `wanted`'s language, the same region
// first; none when no voice speaks it.
std::optional<QLocale> matchingLocale(const QList<QLocale>& available, const QLocale& wanted) {
    for (const QLocale& l : available)
        if (l.language() == wanted.language() && l.territory() == wanted.territory()) return l;
    for (const QLocale& l : available)
        if (l.language() == wanted.language()) return l;
    return std::nullopt;
}

}  // namespace

ReadAloud::ReadAloud(QObject* parent) : QObject(parent) {}

ReadAloud::~ReadAloud() {
    if (!speech_) return;
    // What the engine reports while it stops reaches nobody: the windows that
    // listen may be going too.
    speech_->disconnect(this);
    speech_->stop();
}

bool ReadAloud::available() {
    if (engines_ == Engines::Unknown) {
        candidates_ = engineCandidates();
        engines_ = candidates_.isEmpty() ? Engines::Missing : Engines::Installed;
        if (engines_ == Engines::Missing) emit noteChanged();
    }
    return engines_ == Engines::Installed;
}

std::optional<bool> ReadAloud::knownAvailable() const {
    if (engines_ == Engines::Unknown) return std::nullopt;
    return engines_ == Engines::Installed;
}

QString ReadAloud::note() const {
    switch (engines_) {
        case Engines::Missing: return tr("No speech engine is installed");
        case Engines::Failed: return tr("No speech engine could be started");
        case Engines::Unknown:
        case Engines::Installed: break;
    }
    QStringList lines;
    for (const QString& line : {voiceNote_, playbackNote_})
        if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

void ReadAloud::setNote(QString* note, const QString& text) {
    if (*note == text) return;
    *note = text;
    emit noteChanged();
}

bool ReadAloud::makeEngine() {
    if (speech_) return true;
    if (!available()) return false;
    // Qt Multimedia picks its backend once, for the whole program, when it is
    // first used; the media player's choice (GStreamer, unless the user asked
    // for another) must hold even when speech comes first.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    for (const QString& name : std::as_const(candidates_)) {
        auto* engine = new QTextToSpeech(name, this);
        // An engine whose service does not answer (speech-dispatcher without
        // its daemon) is in the error state at once.
        if (engine->state() != QTextToSpeech::Error) {
            speech_ = engine;
            break;
        }
        delete engine;
    }
    if (!speech_) {
        engines_ = Engines::Failed;
        emit noteChanged();
        return false;
    }
    defaultLocale_ = speech_->locale();
    connect(speech_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) setNote(&playbackNote_, {});
        emit stateChanged(state);
    });
    connect(speech_, &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason, const QString& message) {
                // The first report says most ("No audio device specified.").
                if (playbackNote_.isEmpty()) setNote(&playbackNote_, tr("Reading aloud failed: %1").arg(message));
            });
    applyLanguage();
    return true;
}

void ReadAloud::setLanguage(const QString& name) {
    if (name == language_) return;
    language_ = name;
    if (speech_) applyLanguage();
}

void ReadAloud::applyLanguage() {
    const QLocale wanted = language_.isEmpty() ? QLocale::system() : QLocale(language_);
    if (const std::optional<QLocale> found = matchingLocale(speech_->availableLocales(), wanted)) {
        if (speech_->locale() != *found) speech_->setLocale(*found);
        setNote(&voiceNote_, {});
        return;
    }
    if (speech_->locale() != defaultLocale_) speech_->setLocale(defaultLocale_);
    // The "C" locale of a bare system names no language: nothing to miss.
    const bool named = !language_.isEmpty() || wanted.language() != QLocale::C;
    const QString what = wanted.language() == QLocale::C ? language_ : QLocale::languageToString(wanted.language());
    setNote(&voiceNote_, named ? tr("No %1 voice is installed: the default voice reads instead").arg(what) : QString());
}

void ReadAloud::read(const QString& text) {
    lastText_ = text;
    if (!makeEngine()) return;
    speech_->stop();
    if (!text.trimmed().isEmpty()) speech_->say(text);
}

void ReadAloud::stop() {
    // Also while Ready: a text just given may still be on its way to the voice.
    if (speech_) speech_->stop();
}
