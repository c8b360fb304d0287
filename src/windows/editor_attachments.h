#pragma once
// The editor's two attachment pages and its own media player:
// "Associated &Files" (the sound or video file and the picture of each side,
// with Browse, Play, Display, Paste From Clipboard and Delete) and
// "Hints/&Comments" (three hints shown with the question, three comments
// shown with the answer, each with Browse and Play). The editor window puts
// the two pages into its notebook and moves the pair's fields in and out.

#include "editor/pair_model.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Program;
class MediaPlayerBar;
class PictureViewer;
class StudyWindows;
class QWidget;

class EditorAttachments : public QObject {
    Q_OBJECT
public:
    EditorAttachments(Program& program, StudyWindows& study, QObject* parent = nullptr);
    ~EditorAttachments() override;

    /// The two pages, made with the object; the editor's notebook takes them.
    QWidget* filesPage() const;
    QWidget* notesPage() const;

    /// Fills both pages from `pair`, pair `n` of the open deck, and sets the
    /// picture buttons of each side by what exists (its rich-text page, its
    /// pasted picture, a picture name, nothing). `adding`: a new pair, whose
    /// picture buttons keep their states while every box is emptied.
    /// Emits nothing.
    void load(const EditorPair& pair, int n, bool adding);
    /// Writes the media, picture, hint and comment boxes into `pair`.
    void store(EditorPair& pair) const;
    /// Stops and closes the editor's player (each time the editor hides).
    void closePlayer();

    /// The editor's own player: never shown, it only plays.
    MediaPlayerBar* player() const;
    /// The picture viewer of the Display buttons; null until the first
    /// picture is displayed.
    PictureViewer* pictureViewer() const;

    /// Writes a pasted picture (JPEG bytes) for side 'Q' or 'A' of the shown
    /// pair; false when it could not be written (the user was told). Set by
    /// the editor window (the editor session's storePastedPicture).
    std::function<bool(char side, std::string_view jpeg)> storePastedPicture;
    /// The file chooser of the Browse buttons: the folder to start in and the
    /// filters, the first one selected; the chosen file or nothing. Tests
    /// replace it.
    std::function<std::optional<std::string>(const QString& folder, const QStringList& filters)> chooseFile;

signals:
    /// The user changed a box: the pair counts as changed.
    void changed();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
