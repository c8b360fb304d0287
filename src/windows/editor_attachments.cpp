/*
 * Builds the editor's two pages and handles their controls: one page holds, for the question and
 * the answer side, an audio/video box and a picture box with their buttons; the other holds the
 * hint boxes and then the comment boxes, each with Browse and Play. EditorAttachments owns an Impl
 * that keeps every control, a hidden player bar, a picture viewer made on demand and the number of
 * the pair last loaded. load fills the boxes from an EditorPair and decides which picture controls
 * are on by looking for the pair's rich-text and pasted JPG files; store copies the box texts
 * back. Buttons, drops and typing all end in Impl methods that change a box and then emit changed.
 * Files are picked through the chooseFile hook, and pasted pictures are written through
 * storePastedPicture.
 */
#include "windows/editor_attachments.h"

#include "deck/attachments.h"
#include "deck/pair_text.h"
#include "platform/media_player.h"
#include "state/program.h"
#include "study/notes.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "util/text.h"
#include "windows/answer_window.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Shown by paste when the clipboard holds no image at all.
constexpr const char* kNoPictureOnClipboard = "The Clipboard does not contain a graphic image.";

// The extensions of the chooser's filters, in lower case; the chooser offers
// each in upper case as well, since names on this system keep their case.
const std::vector<const char*> kMediaPatterns = {"aif", "aiff", "asf", "au",  "avi", "mid", "mov", "mp2", "mp3",
                                                 "mpa", "mpe",  "mpeg", "mpg", "qt", "rmi", "snd", "wav"};
const std::vector<const char*> kPicturePatterns = {"bmp", "cms", "gif", "ico", "jpg", "pcx", "png", "scm", "wmf"};

// Puts every lower-case pattern first, then every upper-case one. Example: the name "Image files"
// with {"bmp", "gif"} gives "Image files (*.bmp *.gif *.BMP *.GIF)".
QString filter(const QString& name, const std::vector<const char*>& extensions) {
    QStringList patterns;
    for (const char* e : extensions) patterns << QStringLiteral("*.") + QLatin1String(e);
    for (const char* e : extensions) patterns << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString mediaFilter() { return filter(QStringLiteral("Audio/Video files"), kMediaPatterns); }
QString pictureFilter() { return filter(QStringLiteral("Image files"), kPicturePatterns); }
// choose finds a filter again by comparing whole strings, so each filter must be built by one of
// these three functions and nowhere else.
QString allFilesFilter() { return QStringLiteral("All Files (*)"); }

// Takes off every trailing '/', so "/d/Deck/" and "/d/Deck//" both become "/d/Deck"; "/" alone
// becomes empty.
std::string withoutTrailingSlashes(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// What goes into a box for the file the user chose: only its name when it
// lies in the deck's folder or in the folder the deck keeps such files in
// (the attachment check looks there), else the whole path. Folders are
// compared with the letters A to Z in either case, a trailing "/" ignored.
std::string attachmentName(const std::string& chosen, const std::string& deckFolder, const std::string& filesFolder) {
    // An empty deck folder or files folder is skipped, so an unset folder never matches. Example:
    // with a deck folder of "/d/Deck/", a file whose folder comes back as "/d/deck" goes in as its
    // name alone; a file elsewhere goes in as its whole path.
    const std::string folder = withoutTrailingSlashes(folderOf(chosen));
    for (const std::string* candidate : {&deckFolder, &filesFolder})
        if (!candidate->empty() && equalsNoCase(folder, withoutTrailingSlashes(*candidate))) return fileNameOf(chosen);
    return chosen;
}

// The one local file of a drag from a file manager; nothing for anything else.
std::optional<QString> droppedFile(const QMimeData* mime) {
    // Two or more files dropped together are refused as a whole, not cut down to the first.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return std::nullopt;
    const QUrl url = mime->urls().constFirst();
    // Web addresses and other non-file URLs are refused.
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return std::nullopt;
    return url.toLocalFile();
}

// Takes drops of files on a box, before the box would insert the address as
// text. Plain text dropped on it is left to the box.
class FileDropFilter : public QObject {
public:
    // `dropped` gets the box the file fell on and the file's path in UTF-8.
    FileDropFilter(std::function<void(QLineEdit*, const std::string&)> dropped, QObject* parent)
        : QObject(parent), dropped_(std::move(dropped)) {}

protected:
    // Returning true consumes the event; returning false leaves it to the QLineEdit's own
    // handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box) return false;
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(event);
                // A text drag carries no URLs, so false lets the box take dropped text as usual.
                if (!drag->mimeData()->hasUrls()) return false;
                // DragEnter as well as DragMove must be accepted, or no Drop arrives. The cast
                // also serves DragEnter, since QDragEnterEvent derives from QDragMoveEvent.
                if (droppedFile(drag->mimeData()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                // Returning true even after ignore() keeps the box from pasting a refused URL in
                // as text.
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                if (!drop->mimeData()->hasUrls()) return false;
                if (std::optional<QString> file = droppedFile(drop->mimeData())) {
                    drop->acceptProposedAction();
                    dropped_(box, file->toStdString());
                } else {
                    drop->ignore();
                }
                return true;
            }
            default: return false;
        }
    }

private:
    std::function<void(QLineEdit*, const std::string&)> dropped_;
};

// With autoDefault off, a button that takes the focus does not become the default button, so Enter
// in a box never clicks Browse or Play.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QString& accessible) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, const QString& accessible) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // The width is in pixels and keeps a box usable when the grid is narrow.
    box->setMinimumWidth(80);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    // The label's name comes from its buddy's, so the buddy must be non-null and already named.
    // Example: "questionMediaBox" gives "questionMediaBoxLabel".
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setAccessibleName(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Holds every control of both pages. The buttons' lambdas keep references to Side and Note
// entries, which stay valid because the arrays live as long as Impl.
struct EditorAttachments::Impl {
    // The controls of one side on the files page.
    struct Side {
        // 'Q' or 'A'. It picks the pair file name and the kind of attachment request for this
        // side.
        char side = 'Q';
        QLineEdit* media = nullptr;
        QPushButton* mediaBrowse = nullptr;
        QPushButton* mediaPlay = nullptr;
        QLineEdit* picture = nullptr;
        QPushButton* pictureBrowse = nullptr;
        QPushButton* pictureDisplay = nullptr;
        QPushButton* paste = nullptr;
        QPushButton* deletePasted = nullptr;
    };
    // A hint or a comment with its buttons.
    struct Note {
        QLineEdit* box = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* play = nullptr;
    };

    // The player bar has no parent: the unique_ptr owns it, and it stays hidden until something is
    // loaded.
    Impl(EditorAttachments& self, Program& program, StudyWindows& study)
        : self(self), p(program), study(study), player(std::make_unique<MediaPlayerBar>()) {
        player->setObjectName(QStringLiteral("editorPlayer"));
        player->hide();
    }
    // A QPointer becomes null once a parent has deleted its page, so each page is deleted at most
    // once.
    ~Impl() {
        // Pages the editor's notebook never took are ours to delete.
        if (filesPage && !filesPage->parent()) delete filesPage.data();
        if (notesPage && !notesPage->parent()) delete notesPage.data();
    }

    EditorAttachments& self;
    Program& p;
    StudyWindows& study;
    QPointer<QWidget> filesPage;
    QPointer<QWidget> notesPage;
    // Index 0 is the question side and index 1 the answer side; load and store rely on this order.
    std::array<Side, 2> sides;
    // Hint i sits at index i and comment i at kEditorHints + i.
    std::array<Note, 2 * kEditorHints> notes;  // hints 1..3, then comments 1..3
    std::unique_ptr<MediaPlayerBar> player;
    // A child of filesPage, so it goes when that page goes, and the QPointer then turns null.
    QPointer<PictureViewer> viewer;  // made by the first Display, a window of the files page
    // Made with the EditorAttachments object as its parent, which deletes it.
    FileDropFilter* dropFilter = nullptr;
    // Set by load. Paste, Delete and Display act on the pasted file of this pair.
    int pairNumber = 0;
    // What the editor's player plays is a note: when the player cannot play
    // it, the system is asked to open it.
    bool playingNote = false;

    void buildFilesPage();
    QGroupBox* buildSide(Side& s, const QString& sideName);
    void buildNotesPage();
    QGroupBox* buildNotes(int first, const QString& title, const QString& rowName, const QString& objectPrefix);

    void browseMedia(Side& s);
    void browsePicture(Side& s);
    void browseNote(Note& n);
    void playMedia(Side& s);
    void displayPicture(Side& s);
    void paste(Side& s);
    void deletePasted(Side& s);
    void playNote(Note& n);
    void dropped(QLineEdit* box, const std::string& file);

    void setPictureControls(Side& s, bool paste, bool deletePasted, bool box, bool browse, bool display);
    void pictureChosen(Side& s, const std::string& name);
    void setBox(QLineEdit* box, const std::string& text);
    std::optional<std::string> choose(const std::string& folder, const QString& firstFilter);
    std::string mediaFolder() const;
    std::string pairFile(char side, const char* extension) const;
    void stopOtherPlayers();
    void runProgram(const std::string& path);
    void playerFailed(const QString& path);
};

// The drop filter must exist before the pages are built, because the builders install it on each
// box.
EditorAttachments::EditorAttachments(Program& program, StudyWindows& study, QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>(*this, program, study)) {
    d_->dropFilter = new FileDropFilter(
        [this](QLineEdit* box, const std::string& file) { d_->dropped(box, file); }, this);
    d_->buildFilesPage();
    d_->buildNotesPage();
    // A file the player cannot open goes to playerFailed, which checks whether a note was playing.
    connect(d_->player.get(), &MediaPlayerBar::openFailed, this,
            [this](const QString& path) { d_->playerFailed(path); });

    // The default chooser is a file dialog. chooseFile is a public member, so whatever is assigned
    // to it replaces the dialog.
    chooseFile = [this](const QString& folder, const QStringList& filters) -> std::optional<std::string> {
        // The dialog opens with the first filter selected; choose puts the wanted filter first.
        QString selected = filters.value(0);
        QWidget* owner = d_->filesPage ? d_->filesPage->window() : nullptr;
        const QString file =
            QFileDialog::getOpenFileName(owner, QString(), folder, filters.join(QStringLiteral(";;")), &selected);
        // Cancelling the dialog gives an empty name, which becomes no file.
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
    };
}

EditorAttachments::~EditorAttachments() = default;

QWidget* EditorAttachments::filesPage() const { return d_->filesPage; }
QWidget* EditorAttachments::notesPage() const { return d_->notesPage; }
MediaPlayerBar* EditorAttachments::player() const { return d_->player.get(); }
// Null until the first Display, and again once filesPage is gone.
PictureViewer* EditorAttachments::pictureViewer() const { return d_->viewer; }

void EditorAttachments::closePlayer() { d_->player->close(); }

// `n` is the pair's number. When `adding` is true, each side's boxes are only emptied and its
// picture controls keep their state.
void EditorAttachments::load(const EditorPair& pair, int n, bool adding) {
    Impl& d = *d_;
    d.pairNumber = n;
    const std::array<const std::string*, 2> media = {&pair.questionMedia, &pair.answerMedia};
    const std::array<const std::string*, 2> pictures = {&pair.questionPicture, &pair.answerPicture};
    for (std::size_t i = 0; i < d.sides.size(); ++i) {
        Impl::Side& s = d.sides[i];
        if (adding) {
            s.media->clear();
            s.picture->clear();
            continue;
        }
        d.setBox(s.media, *media[i]);
        // A side with a rich-text page shows the page instead of a picture, and
        // a pasted picture stands for the side's picture even though no name
        // is given.
        if (findNoCase(d.pairFile(s.side, "RTF"))) {
            s.picture->clear();
            d.setPictureControls(s, false, false, false, false, false);
        } else if (findNoCase(d.pairFile(s.side, "JPG"))) {
            s.picture->clear();
            d.setPictureControls(s, true, true, false, false, true);
        } else if (!pictures[i]->empty()) {
            d.setBox(s.picture, *pictures[i]);
            d.setPictureControls(s, false, false, true, true, true);
        } else {
            // With no picture, Paste, the box and Browse are on, and Delete and Display are off.
            s.picture->clear();
            d.setPictureControls(s, true, false, true, true, false);
        }
    }
    for (int i = 0; i < kEditorHints; ++i) {
        // setBox does not fire textEdited, so loading a pair never emits changed.
        d.setBox(d.notes[std::size_t(i)].box, adding ? std::string() : pair.hints[std::size_t(i)]);
        d.setBox(d.notes[std::size_t(kEditorHints + i)].box, adding ? std::string() : pair.comments[std::size_t(i)]);
    }
}

// Copies the texts of disabled boxes as well; load has cleared those, so they store as empty
// strings. A pasted picture is not recorded here.
void EditorAttachments::store(EditorPair& pair) const {
    const Impl& d = *d_;
    pair.questionMedia = d.sides[0].media->text().toStdString();
    pair.questionPicture = d.sides[0].picture->text().toStdString();
    pair.answerMedia = d.sides[1].media->text().toStdString();
    pair.answerPicture = d.sides[1].picture->text().toStdString();
    for (int i = 0; i < kEditorHints; ++i) {
        pair.hints[std::size_t(i)] = d.notes[std::size_t(i)].box->text().toStdString();
        pair.comments[std::size_t(i)] = d.notes[std::size_t(kEditorHints + i)].box->text().toStdString();
    }
}

// Building the pages.

void EditorAttachments::Impl::buildFilesPage() {
    // Made without a parent; if the editor's notebook never takes the page, ~Impl deletes it.
    filesPage = new QWidget;
    filesPage->setObjectName(QStringLiteral("associatedFilesPage"));
    filesPage->setAccessibleName(QStringLiteral("Associated Files"));
    auto* column = new QVBoxLayout(filesPage);
    // The side letters are set before buildSide, whose lambdas read s.side when a button is
    // clicked.
    sides[0].side = 'Q';
    sides[1].side = 'A';
    column->addWidget(buildSide(sides[0], QStringLiteral("Question")));
    column->addWidget(buildSide(sides[1], QStringLiteral("Answer")));
    column->addStretch();

    // Tab goes through each side in row order, question first: media box, Browse, Play, picture
    // box, Browse, Display, Paste, Delete.
    QList<QWidget*> order;
    for (const Side& s : sides)
        order << s.media << s.mediaBrowse << s.mediaPlay << s.picture << s.pictureBrowse << s.pictureDisplay << s.paste
              << s.deletePasted;
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

QGroupBox* EditorAttachments::Impl::buildSide(Side& s, const QString& sideName) {
    // Example: "Question" gives "question", so the names run "questionFilesGroup",
    // "questionMediaBox" and so on.
    const QString prefix = sideName.toLower();
    auto* group = new QGroupBox(sideName, filesPage);
    group->setObjectName(prefix + QStringLiteral("FilesGroup"));
    group->setAccessibleName(sideName + QStringLiteral(" Files"));
    auto* grid = new QGridLayout(group);
    // Only column 1, the boxes, takes the extra width.
    grid->setColumnStretch(1, 1);

    s.media = makeBox(group, prefix + QStringLiteral("MediaBox"), sideName + QStringLiteral(" Audio/Video File"));
    s.mediaBrowse = makeButton(group, prefix + QStringLiteral("MediaBrowseButton"), QStringLiteral("Browse"),
                               QStringLiteral("Browse For The ") + sideName + QStringLiteral(" Audio/Video File"));
    s.mediaPlay = makeButton(group, prefix + QStringLiteral("MediaPlayButton"), QStringLiteral("Play"),
                             QStringLiteral("Play The ") + sideName + QStringLiteral(" Audio/Video File"));
    // One row: the label, the box and its two buttons.
    const auto addRow = [&](int row, const QString& label, QLineEdit* box, QPushButton* first, QPushButton* second) {
        grid->addWidget(makeLabel(group, label, box), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(first, row, 2);
        grid->addWidget(second, row, 3);
    };
    addRow(0, QStringLiteral("Audio/Video File:"), s.media, s.mediaBrowse, s.mediaPlay);

    s.picture = makeBox(group, prefix + QStringLiteral("PictureBox"), sideName + QStringLiteral(" Picture File"));
    s.pictureBrowse = makeButton(group, prefix + QStringLiteral("PictureBrowseButton"), QStringLiteral("Browse"),
                                 QStringLiteral("Browse For The ") + sideName + QStringLiteral(" Picture File"));
    s.pictureDisplay = makeButton(group, prefix + QStringLiteral("PictureDisplayButton"), QStringLiteral("Display"),
                                  QStringLiteral("Display The ") + sideName + QStringLiteral(" Picture"));
    addRow(1, QStringLiteral("Picture File:"), s.picture, s.pictureBrowse, s.pictureDisplay);

    s.paste = makeButton(group, prefix + QStringLiteral("PasteButton"), QStringLiteral("Paste From Clipboard"),
                         QStringLiteral("Paste The ") + sideName + QStringLiteral(" Picture From The Clipboard"));
    s.deletePasted = makeButton(group, prefix + QStringLiteral("DeletePastedButton"), QStringLiteral("Delete"),
                                QStringLiteral("Delete The Pasted ") + sideName + QStringLiteral(" Picture"));
    auto* pasteRow = new QHBoxLayout;
    pasteRow->addWidget(s.paste);
    pasteRow->addWidget(s.deletePasted);
    pasteRow->addStretch();
    // The paste row spans columns 1 to 3, under the boxes and their buttons.
    grid->addLayout(pasteRow, 2, 1, 1, 3);

    // Before the first pair: as for a side without any picture.
    setPictureControls(s, true, false, true, true, false);

    for (QLineEdit* box : {s.media, s.picture}) {
        box->installEventFilter(dropFilter);
        // textEdited comes only from typing. Browse, drop and paste emit changed themselves, and
        // setBox emits nothing.
        QObject::connect(box, &QLineEdit::textEdited, &self, [this] { emit self.changed(); });
    }
    // `s` refers to an entry of `sides`. The connections use `self` as their context, so they end
    // when it is destroyed.
    QObject::connect(s.mediaBrowse, &QPushButton::clicked, &self, [this, &s] { browseMedia(s); });
    QObject::connect(s.mediaPlay, &QPushButton::clicked, &self, [this, &s] { playMedia(s); });
    QObject::connect(s.pictureBrowse, &QPushButton::clicked, &self, [this, &s] { browsePicture(s); });
    QObject::connect(s.pictureDisplay, &QPushButton::clicked, &self, [this, &s] { displayPicture(s); });
    QObject::connect(s.paste, &QPushButton::clicked, &self, [this, &s] { paste(s); });
    QObject::connect(s.deletePasted, &QPushButton::clicked, &self, [this, &s] { deletePasted(s); });
    return group;
}

void EditorAttachments::Impl::buildNotesPage() {
    // Owned the same way as filesPage: ~Impl deletes it if no parent has taken it.
    notesPage = new QWidget;
    notesPage->setObjectName(QStringLiteral("hintsCommentsPage"));
    notesPage->setAccessibleName(QStringLiteral("Hints and Comments"));
    auto* column = new QVBoxLayout(notesPage);
    // first is 0 for the hints and kEditorHints for the comments, matching the layout of `notes`.
    column->addWidget(buildNotes(0, QStringLiteral("Hints (Shown With The Question)"), QStringLiteral("Hint"),
                                 QStringLiteral("hint")));
    column->addWidget(buildNotes(kEditorHints, QStringLiteral("Comments (Shown With The Answer)"),
                                 QStringLiteral("Comment"), QStringLiteral("comment")));
    column->addStretch();

    QList<QWidget*> order;
    // Tab goes through every hint row, then every comment row: box, Browse, Play.
    for (const Note& n : notes) order << n.box << n.browse << n.play;
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

QGroupBox* EditorAttachments::Impl::buildNotes(int first, const QString& title, const QString& rowName,
                                               const QString& objectPrefix) {
    auto* group = new QGroupBox(title, notesPage);
    // "hint" gives "hintsGroup" and "comment" gives "commentsGroup".
    group->setObjectName(objectPrefix + QStringLiteral("sGroup"));
    group->setAccessibleName(title);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < kEditorHints; ++i) {
        Note& n = notes[std::size_t(first + i)];
        // Rows are numbered from 1. Example: i = 0 gives "Hint #1" and the objects "hint1Box",
        // "hint1BrowseButton" and "hint1PlayButton".
        const QString number = QString::number(i + 1);
        const QString name = rowName + QStringLiteral(" #") + number;
        n.box = makeBox(group, objectPrefix + number + QStringLiteral("Box"), name);
        n.browse = makeButton(group, objectPrefix + number + QStringLiteral("BrowseButton"), QStringLiteral("Browse"),
                              QStringLiteral("Browse For ") + name);
        n.play = makeButton(group, objectPrefix + number + QStringLiteral("PlayButton"), QStringLiteral("Play"),
                            QStringLiteral("Play ") + name);
        grid->addWidget(makeLabel(group, name + QLatin1Char(':'), n.box), i, 0);
        grid->addWidget(n.box, i, 1);
        grid->addWidget(n.browse, i, 2);
        grid->addWidget(n.play, i, 3);

        n.box->installEventFilter(dropFilter);
        QObject::connect(n.box, &QLineEdit::textEdited, &self, [this] { emit self.changed(); });
        QObject::connect(n.browse, &QPushButton::clicked, &self, [this, &n] { browseNote(n); });
        QObject::connect(n.play, &QPushButton::clicked, &self, [this, &n] { playNote(n); });
    }
    return group;
}

// Helpers.

void EditorAttachments::Impl::setPictureControls(Side& s, bool pasteOn, bool deleteOn, bool box, bool browse,
                                                 bool display) {
    s.paste->setEnabled(pasteOn);
    s.deletePasted->setEnabled(deleteOn);
    s.picture->setEnabled(box);
    s.pictureBrowse->setEnabled(browse);
    s.pictureDisplay->setEnabled(display);
}

// Puts the cursor at 0 so the start of a long path shows.
void EditorAttachments::Impl::setBox(QLineEdit* box, const std::string& text) {
    box->setText(QString::fromStdString(text));
    box->setCursorPosition(0);
}

std::string EditorAttachments::Impl::mediaFolder() const {
    // SoundDIR is used only when UseSoundDIR is 1 and the folder is not empty; otherwise the
    // deck's folder is used.
    return p.settings.UseSoundDIR == 1 && !p.settings.SoundDIR.empty() ? p.settings.SoundDIR : p.deck.deckFolder;
}

std::string EditorAttachments::Impl::pairFile(char side, const char* extension) const {
    return pairFileName(p.deck.sourcePath, side, pairNumber, extension);
}

// Gives no file when no chooser is set. Example: with firstFilter = pictureFilter(), the list
// becomes Image files, Audio/Video files, All Files.
std::optional<std::string> EditorAttachments::Impl::choose(const std::string& folder, const QString& firstFilter) {
    if (!self.chooseFile) return std::nullopt;
    QStringList filters{mediaFilter(), pictureFilter(), allFilesFilter()};
    // Removing the filter before prepending it keeps it from appearing twice.
    filters.removeAll(firstFilter);
    filters.prepend(firstFilter);
    return self.chooseFile(QString::fromStdString(folder), filters);
}

void EditorAttachments::Impl::stopOtherPlayers() {
    // Stops the question and answer windows' players, where they exist, and this player, so that
    // at most one of them plays.
    for (MediaPlayerBar* other : {study.question()->player(), study.answer()->player()})
        if (other) other->close();
    player->close();
}

void EditorAttachments::Impl::playerFailed(const QString& path) {
    // A note's file that the player cannot play may still open in the
    // program the system has for it; it passed the sound and video type gate.
    if (playingNote && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
    showMediaOpenError(p.ui, path.toStdString(), study.mediaDownloadPage);
}

// The buttons.

void EditorAttachments::Impl::browseMedia(Side& s) {
    // The dialog starts in mediaFolder(), but the name is cut short against SoundDIR whatever
    // UseSoundDIR says.
    const std::optional<std::string> chosen = choose(mediaFolder(), mediaFilter());
    if (!chosen) return;
    setBox(s.media, attachmentName(*chosen, p.deck.deckFolder, p.settings.SoundDIR));
    emit self.changed();
}

void EditorAttachments::Impl::browsePicture(Side& s) {
    const DeckSettings& settings = p.settings;
    // Uses the same rule as mediaFolder(), but with the graphics settings.
    const std::string folder =
        settings.UseGraphicsDIR == 1 && !settings.GraphicsDIR.empty() ? settings.GraphicsDIR : p.deck.deckFolder;
    const std::optional<std::string> chosen = choose(folder, pictureFilter());
    if (!chosen) return;
    pictureChosen(s, attachmentName(*chosen, p.deck.deckFolder, settings.GraphicsDIR));
}

// Once a picture is named, Paste and Delete go off, because the side's picture now comes from the
// name.
void EditorAttachments::Impl::pictureChosen(Side& s, const std::string& name) {
    setBox(s.picture, name);
    setPictureControls(s, false, false, true, true, true);
    emit self.changed();
}

void EditorAttachments::Impl::browseNote(Note& n) {
    // The chooser opens on All Files first, since a note may name any file.
    const std::optional<std::string> chosen = choose(mediaFolder(), allFilesFilter());
    if (!chosen) return;
    setBox(n.box, attachmentName(*chosen, p.deck.deckFolder, p.settings.SoundDIR));
    emit self.changed();
}

void EditorAttachments::Impl::dropped(QLineEdit* box, const std::string& file) {
    // A file dropped on a picture box is handled as a chosen picture. A drop on any other box
    // (media, hint or comment) is cut short against SoundDIR.
    for (Side& s : sides) {
        if (box == s.picture) {
            pictureChosen(s, attachmentName(file, p.deck.deckFolder, p.settings.GraphicsDIR));
            return;
        }
    }
    setBox(box, attachmentName(file, p.deck.deckFolder, p.settings.SoundDIR));
    emit self.changed();
}

void EditorAttachments::Impl::playMedia(Side& s) {
    // An empty box plays nothing and shows nothing.
    if (s.media->text().isEmpty()) return;
    const AttachmentRequest request =
        s.side == 'Q' ? AttachmentRequest::EditorQuestionMedia : AttachmentRequest::EditorAnswerMedia;
    const std::string path =
        validateFile(p.ui, p.settings, p.deck, p.folders.programDir, request, s.media->text().toStdString());
    // An empty path from validateFile ends the call before any other player is stopped.
    if (path.empty()) return;
    stopOtherPlayers();
    // Not a note, so if the player fails, playerFailed shows the error instead of asking the
    // system to open the file.
    playingNote = false;
    player->load(QString::fromStdString(path), true);
}

void EditorAttachments::Impl::displayPicture(Side& s) {
    std::string path;
    // A named picture comes before a pasted one; the pasted JPG is looked for only when the box is
    // empty.
    if (!s.picture->text().isEmpty()) {
        const AttachmentRequest request =
            s.side == 'Q' ? AttachmentRequest::EditorQuestionPicture : AttachmentRequest::EditorAnswerPicture;
        path = validateFile(p.ui, p.settings, p.deck, p.folders.programDir, request, s.picture->text().toStdString());
    } else if (std::optional<std::string> pasted = findNoCase(pairFile(s.side, "JPG"))) {
        path = *pasted;
    }
    if (path.empty()) return;
    // The viewer is made once and then reused for every later Display.
    if (!viewer) {
        viewer = new PictureViewer(filesPage);
        viewer->setObjectName(QStringLiteral("editorPictureViewer"));
    }
    // Hidden while the graphics editor and the picture are set, then shown again.
    viewer->hide();
    viewer->setGraphicsEditor(QString::fromStdString(p.app.GraphicsEditor));
    viewer->showPicture(QString::fromStdString(path));
    viewer->show();
}

void EditorAttachments::Impl::paste(Side& s) {
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        p.ui.showMessage(kNoPictureOnClipboard);
        return;
    }
    // JPEG holds no transparency: what was see-through becomes white.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    // Encoded in memory first, so nothing is stored unless the conversion succeeds.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Quality runs from 0 to 100.
    writer.setQuality(90);
    if (!writer.write(image)) {
        p.ui.messageBox("Paste From Clipboard", "The Picture On The Clipboard Could Not Be Converted To A JPEG File.",
                        MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // With no hook set, or a hook that returns false, the controls stay as they were.
    if (!self.storePastedPicture || !self.storePastedPicture(s.side, std::string_view(jpeg.constData(), jpeg.size())))
        return;
    // The pasted file is the side's picture now; a name cannot be given too.
    setPictureControls(s, s.paste->isEnabled(), true, false, false, true);
}

void EditorAttachments::Impl::deletePasted(Side& s) {
    // When no pasted file is found, the controls are still reset to the state of a side with no
    // picture.
    if (std::optional<std::string> pasted = findNoCase(pairFile(s.side, "JPG"))) {
        // Only the folder's entry goes: a link is removed as a link, never
        // what it points to, and a folder of that name is left alone.
        std::error_code error;
        // symlink_status does not follow a link. If it fails, the type is neither regular nor
        // symlink, so the message is shown.
        const std::filesystem::file_type type = std::filesystem::symlink_status(*pasted, error).type();
        const bool removable =
            type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
        // remove returns false when nothing was removed, and that too shows the message.
        if (!removable || !std::filesystem::remove(*pasted, error)) {
            p.ui.messageBox("Delete", "The Pasted Picture " + *pasted + " Could Not Be Deleted.", MessageIcon::Error,
                            MessageButtons::Ok);
            return;
        }
    }
    setPictureControls(s, true, false, true, true, false);
}

void EditorAttachments::Impl::playNote(Note& n) {
    const std::string text = n.box->text().toStdString();
    if (text.empty()) return;
    // The target chosen by classifyNote decides what Play does.
    const NoteAction action = classifyNote(text, p.deck.deckFolder, p.settings.SoundDIR);
    switch (action.target) {
        case NoteTarget::Program:
            // A program runs only after the user answers Yes.
            if (p.ui.messageBox(std::string(kRunProgramCaption), runProgramQuestion(action.path),
                                MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes)
                runProgram(action.path);
            break;
        case NoteTarget::WebAddress:
            if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(action.path))))
                showMediaOpenError(p.ui, action.path, study.mediaDownloadPage);
            break;
        case NoteTarget::Media:
            stopOtherPlayers();
            // Marks a note as playing, so that if the player fails, playerFailed first tries the
            // system's own program for the file.
            playingNote = true;
            player->load(QString::fromStdString(action.path), true);
            break;
        case NoteTarget::Text:
            // Plain text is shown as a message, after the players have been stopped.
            stopOtherPlayers();
            p.ui.showMessage(text);
            break;
    }
}

void EditorAttachments::Impl::runProgram(const std::string& path) {
    // Started directly, never through a shell, so that no name can change
    // what runs. The editor waits until it ends, painting but taking no input.
    QProcess process;
    // No arguments are set, so only the named file is started.
    process.setProgram(QString::fromStdString(path));
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start();
    // A wait of -1 has no time limit. If the program fails to start, the media error is shown and
    // the call returns.
    if (!process.waitForStarted(-1)) {
        showMediaOpenError(p.ui, path, study.mediaDownloadPage);
        return;
    }
    // The loop runs only while the process is still running; a process that has already ended
    // would never send the finished signal that quits it.
    if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
}
