// The editor's attachment pages driven through their real controls, over a
// small deck opened as the program opens it, with the study windows beside.
#include "windows/editor_attachments.h"

#include "deck/pair_text.h"
#include "platform/media_player.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/atomic_file.h"
#include "windows/question_window.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include "support/deck_text.h"
#include "support/test_program.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Appends the name to the KARDOMAT_FIXTURES folder and returns the whole file's bytes, unwrapped
// with value(), so tests can copy real pictures and sounds into the temporary deck folder.
std::string fixture(const std::string& name) {
    return readWholeFile(std::string(KARDOMAT_FIXTURES) + "/" + name).value();
}

// Receives the addresses handed to the system, so that no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to QDesktopServices for the schemes registered in initTestCase, in the
    // order handed over; init empties it before each test.
    QList<QUrl> opened;
public slots:
    // Must stay a slot named "open", because initTestCase registers it with setUrlHandler by that
    // method name as a string.
    void open(const QUrl& url) { opened << url; }
};

// What the picture controls of one side show: enabled states of Paste,
// Delete, the picture box, Browse and Display, and the box's text.
struct PictureControls {
    // Each flag mirrors isEnabled of one control, in the order picture() reads them and the
    // k-constants below list them, so a positional initialiser must keep this order.
    bool paste = false, deletePasted = false, box = false, browse = false, display = false;
    QString text;
    // The defaulted equality lets QCOMPARE check a whole side at once; toString below supplies the
    // text QtTest prints when two states differ.
    bool operator==(const PictureControls&) const = default;
};

// QtTest finds this overload for failure messages and frees the qstrdup'd buffer itself, so it
// must be heap-allocated this way.
char* toString(const PictureControls& c) {
    return qstrdup(QStringLiteral("paste %1 delete %2 box %3 browse %4 display %5 text \"%6\"")
                       .arg(c.paste)
                       .arg(c.deletePasted)
                       .arg(c.box)
                       .arg(c.browse)
                       .arg(c.display)
                       .arg(c.text)
                       .toUtf8()
                       .constData());
}

// A program with the deck LANG.KDS (three pairs) open and the editor's pages
// over its study windows. Pasted pictures are written where the editor
// session writes them.
struct Editing : TestProgram {
    // Owns the window whose study windows the pages attach to. It is declared before pages, so
    // pages is destroyed first even without the explicit reset in the destructor.
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<EditorAttachments> pages;
    // The pair number every load passes to the pages and that pasted() builds file names from; the
    // LANGQ2/LANGA2 files the tests write only count as this pair's files while it is 2.
    int shownPair = 2;
    // What the chooser was asked, and what it answers.
    QString chooserFolder;
    QStringList chooserFilters;
    std::optional<std::string> chosen;

    // Writes the deck and opens it through the main window, then builds the pages over its study
    // windows and replaces both hooks so no real dialog or write location is used. clearCalls
    // drops the interface calls made while opening, so each test's checks of ui.calls() see only
    // its own.
    Editing() {
        // Failures reported by the scripted user interface become QtTest failures, attributed to
        // this line.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        dir.write("LANG.KDS", DeckText().head().pairs(3));
        main = std::make_unique<MainWindow>(&program);
        main->openDeck(dir.file("LANG.KDS"));
        pages = std::make_unique<EditorAttachments>(program, *main->studyWindows());
        // Pasted pictures go through an atomic write to the path pasted(side) gives, where the
        // tests then look for them; a test can swap in a hook that returns false to make storing
        // fail.
        pages->storePastedPicture = [this](char side, std::string_view jpeg) {
            return writeFileAtomically(pasted(side), jpeg);
        };
        // Records what the editor asked for and answers with chosen, so each test decides the
        // outcome of a Browse before clicking it.
        pages->chooseFile = [this](const QString& folder, const QStringList& filters) {
            chooserFolder = folder;
            chooserFilters = filters;
            return chosen;
        };
        ui.clearCalls();
    }
    // Destroys the pages before the deck closes, and closes the deck only if it is still open.
    ~Editing() {
        pages.reset();
        if (program.shell.deckOpen) closeDeck(program);
    }

    // The trailing "/" lets callers append a relative name directly, as folder() + "Sounds/".
    std::string folder() const { return dir.path() + "/"; }
    // For LANG.KDS with shownPair 2 and side 'Q', this is the file the tests write as LANGQ2.JPG
    // to make the question side load as pasted.
    std::string pasted(char side) const { return pairFileName(program.deck.sourcePath, side, shownPair, "JPG"); }

    // Finds a control by objectName on the files page first, then on the notes page; qFatal stops
    // the whole run, since no check can go on without the control.
    template <class T>
    T* control(const QString& name) {
        T* found = pages->filesPage()->findChild<T*>(name);
        if (!found) found = pages->notesPage()->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return control<QPushButton>(name); }
    // Checks the button is enabled first, because a click on a disabled button is silently ignored
    // and the test would fail later, far from the cause.
    void click(const QString& name) {
        QPushButton* b = button(name);
        QVERIFY2(b->isEnabled(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Reads the five controls of one side ("question" or "answer") in PictureControls field order,
    // with the picture box's text last.
    PictureControls picture(const QString& side) {
        return {button(side + "PasteButton")->isEnabled(),     button(side + "DeletePastedButton")->isEnabled(),
                box(side + "PictureBox")->isEnabled(),         button(side + "PictureBrowseButton")->isEnabled(),
                button(side + "PictureDisplayButton")->isEnabled(), box(side + "PictureBox")->text()};
    }
    // Loads with the current shownPair; adding marks the pair as a new one, as
    // addingEmptiesBoxesAndKeepsPictureStates uses.
    void load(const EditorPair& pair, bool adding = false) { pages->load(pair, shownPair, adding); }
};

// A side with a rich-text page: every picture control is disabled and the box is empty.
const PictureControls kRichText{false, false, false, false, false, ""};
// A side with a pasted picture: only Paste, Delete and Display work, and the name box stays empty
// and locked.
const PictureControls kPasted{true, true, false, false, true, ""};
// A side with a named picture and no pasted one: the box, Browse and Display work, and Paste and
// Delete are off.
const PictureControls kNamed{false, false, true, true, true, "map.png"};
// A side with neither: Paste, the box and Browse work, while Delete and Display have nothing to
// act on.
const PictureControls kNothing{true, false, true, true, false, ""};

// A solid-colour picture put on the clipboard; its size is checked again after the JPEG round
// trip, so each paste uses a distinct size.
QImage filled(QSize size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Registers PictureControls so it can be a column in QTest data tables.
Q_DECLARE_METATYPE(PictureControls)

class EditorAttachmentsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test builds a program, so the speech setting and the URL handlers are
    // in place for all of them.
    void initTestCase() {
        qputenv("KARDOMAT_SPEECH_ENGINE", "none");
        // Nothing a test hands to the system may start a program.
        for (const char* scheme : {"http", "https", "file"}) QDesktopServices::setUrlHandler(scheme, &urls_, "open");
    }
    // init runs before each test function and each data row, so opened holds only the URLs of the
    // current one.
    void init() { urls_.opened.clear(); }
    // Unregisters the handlers so none is left pointing at urls_ after the tests.
    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
    }

    // In these rows a picture chosen in the picture folder is stored by name although
    // UseGraphicsDIR is 0, while a sound there keeps its full path. Media and note boxes start in
    // Sounds/ and picture boxes in the deck folder. A file in a sub-folder of the media folder
    // also keeps its whole path.
    void browseStoresNameOnlyForKnownFolders_data() {
        QTest::addColumn<QString>("side");     // the box's name without "Box"
        QTest::addColumn<QString>("chosen");   // below the deck's folder
        QTest::addColumn<QString>("expected"); // the box's text; "*" for the whole path
        QTest::addColumn<QString>("startIn");  // below the deck's folder
        QTest::addColumn<QString>("firstFilter");
        // The media folder is "Sounds/" (used), the picture folder "pics"
        // without its "/" (not used).
        QTest::newRow("picture in the deck folder") << "questionPicture" << "map.png" << "map.png" << ""
                                                    << "Image files";
        QTest::newRow("picture in the picture folder, other case")
            << "answerPicture" << "PICS/map.png" << "map.png" << "" << "Image files";
        QTest::newRow("sound in the media folder, other case")
            << "questionMedia" << "SOUNDS/bell.wav" << "bell.wav" << "Sounds/" << "Audio/Video files";
        QTest::newRow("sound elsewhere") << "answerMedia" << "other/bell.wav" << "*" << "Sounds/"
                                         << "Audio/Video files";
        QTest::newRow("sound in the picture folder") << "answerMedia" << "pics/bell.wav" << "*" << "Sounds/"
                                                     << "Audio/Video files";
        QTest::newRow("hint in the deck folder") << "hint2" << "notes.txt" << "notes.txt" << "Sounds/" << "All Files";
        QTest::newRow("comment in a sub-folder of the media folder")
            << "comment3" << "Sounds/more/bell.wav" << "*" << "Sounds/" << "All Files";
    }
    // The folder settings are set before load, and chosen is set before the click, because the
    // chooser hook answers at the moment of the click.
    void browseStoresNameOnlyForKnownFolders() {
        QFETCH(QString, side);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QFETCH(QString, startIn);
        QFETCH(QString, firstFilter);
        Editing e;
        e.program.settings.SoundDIR = e.folder() + "Sounds/";
        e.program.settings.UseSoundDIR = 1;
        e.program.settings.GraphicsDIR = e.folder() + "pics";
        e.program.settings.UseGraphicsDIR = 0;
        e.load(EditorPair{});
        const QString path = QString::fromStdString(e.folder()) + chosen;
        e.chosen = path.toStdString();
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);

        // The Browse button's name is the box's name with "BrowseButton" appended, as in
        // "hint2BrowseButton" for the "hint2" row.
        QString browse = side + "BrowseButton";
        if (side.endsWith("Media")) browse = side.chopped(5) + "MediaBrowseButton";
        if (side.endsWith("Picture")) browse = side.chopped(7) + "PictureBrowseButton";
        e.click(browse);

        // "*" means the whole path the chooser returned is kept, because the file lies outside any
        // folder the editor stores names against.
        QCOMPARE(e.box(side + "Box")->text(), expected == "*" ? path : expected);
        // One accepted choice emits changed exactly once, though it replaces the box's text.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(e.chooserFolder, QString::fromStdString(e.folder()) + startIn);
        // The first of the three filters depends on the box: "Image files" for picture boxes,
        // "Audio/Video files" for media boxes, "All Files" for hints and comments.
        QCOMPARE(e.chooserFilters.size(), 3);
        QVERIFY2(e.chooserFilters.first().startsWith(firstFilter + " ("), qPrintable(e.chooserFilters.first()));
    }

    // chosen is left empty here, so the click also checks that a cancelled chooser leaves the box
    // alone.
    void chooserFiltersMatchBothCases() {
        Editing e;
        e.load(EditorPair{});
        e.click("questionMediaBrowseButton");
        const QStringList& f = e.chooserFilters;
        QCOMPARE(f.size(), 3);
        // Each extension is listed in lower and upper case (" *.WAV" beside the lower-case forms),
        // so files match whatever their case.
        QVERIFY(f[0].startsWith("Audio/Video files (*.aif ") && f[0].contains(" *.WAV") && f[0].contains(" *.mpeg "));
        QVERIFY(f[1].startsWith("Image files (*.bmp ") && f[1].contains(" *.PNG") && !f[1].contains("wav"));
        QCOMPARE(f[2], QStringLiteral("All Files (*)"));
        // Cancelled: nothing changes.
        QCOMPARE(e.box("questionMediaBox")->text(), QString());
    }

    // LANGQ2.JPG is written before load, so pair 2's question side starts as pasted, with Browse
    // disabled.
    void pictureBrowseTakesOverFromPastedPicture() {
        Editing e;
        e.dir.write("LANGQ2.JPG", "x");
        e.load(EditorPair{});
        QCOMPARE(e.picture("question"), kPasted);
        // The pasted picture must be deleted before a name can be chosen...
        e.click("questionDeletePastedButton");
        e.chosen = e.folder() + "map.png";
        e.click("questionPictureBrowseButton");
        QCOMPARE(e.picture("question"), kNamed);
    }

    // Each file list mixes one file that decides the question side with one that must not:
    // LANGQ1.RTF and LANGQ3.JPG belong to other pairs, LANGA2.* to pair 2's answer.
    void loadSetsPictureControlsByWhatExists_data() {
        QTest::addColumn<QStringList>("files");  // in the deck's folder
        QTest::addColumn<QString>("name");       // the pair's question picture
        QTest::addColumn<PictureControls>("expected");
        // Each row has what the rows below it test as well: the first fitting
        // row wins. The names differ in case from the ones the program makes.
        QTest::newRow("rich-text page") << QStringList{"langQ2.rtf", "LangQ2.jpg"} << "map.png" << kRichText;
        QTest::newRow("pasted picture") << QStringList{"LangQ2.jpg", "LANGQ1.RTF"} << "map.png" << kPasted;
        QTest::newRow("picture name") << QStringList{"LANGA2.JPG", "LANGQ3.JPG"} << "map.png" << kNamed;
        QTest::newRow("nothing") << QStringList{"LANGA2.RTF"} << "" << kNothing;
    }
    // Every field of the pair is filled, so that storing it back checks each box, not only the
    // picture boxes.
    void loadSetsPictureControlsByWhatExists() {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(PictureControls, expected);
        Editing e;
        for (const QString& f : files) e.dir.write(f.toStdString(), "x");
        EditorPair pair;
        pair.questionMedia = "bell.wav";
        pair.questionPicture = name.toStdString();
        pair.answerPicture = "answer.png";
        pair.hints = {"h1", "h2", "h3"};
        pair.comments = {"c1", "", "c3"};
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);
        e.load(pair);

        QCOMPARE(e.picture("question"), expected);
        QCOMPARE(e.box("questionMediaBox")->text(), QStringLiteral("bell.wav"));
        // Loading fills the boxes without emitting changed, so a freshly loaded pair is not marked
        // edited.
        QCOMPARE(changed.count(), 0);
        // The question's files say nothing about the answer's (and the other
        // way round in the last row).
        const PictureControls answer = files.contains("LANGA2.RTF")   ? kRichText
                                       : files.contains("LANGA2.JPG") ? kPasted
                                                                      : PictureControls{false, false, true, true, true,
                                                                                        "answer.png"};
        QCOMPARE(e.picture("answer"), answer);

        // The boxes go back into the pair as they show: a rich-text page or a
        // pasted picture drops the picture name.
        EditorPair stored;
        // Stores into an empty pair. want differs from pair only in the two picture names, which
        // become whatever each box shows, so a rich-text or pasted side stores an empty name.
        e.pages->store(stored);
        EditorPair want = pair;
        want.questionPicture = expected.text.toStdString();
        want.answerPicture = answer.text.toStdString();
        QVERIFY(stored == want);
    }

    // The first load fills every box. The second, as a new pair 4, must empty them without
    // touching the picture controls' states.
    void addingEmptiesBoxesAndKeepsPictureStates() {
        Editing e;
        e.dir.write("LANGQ2.JPG", "x");
        EditorPair pair;
        pair.questionMedia = "bell.wav";
        pair.answerPicture = "map.png";
        pair.hints[0] = "a hint";
        pair.comments[2] = "a comment";
        e.load(pair);
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);

        // Changed before the second load so the pages treat it as pair 4; the question side still
        // shows kPasted from the first load.
        e.shownPair = 4;
        e.load(newEditorPair(QuestionType::Standard), true);
        QCOMPARE(e.picture("question"), kPasted);
        // The answer box is emptied but stays usable, unlike the kNamed state it had before with
        // map.png.
        QCOMPARE(e.picture("answer"), (PictureControls{false, false, true, true, true, ""}));
        EditorPair stored;
        e.pages->store(stored);
        QVERIFY(stored.questionMedia.empty() && stored.answerPicture.empty());
        QVERIFY(stored.hints[0].empty() && stored.comments[2].empty());
        QCOMPARE(changed.count(), 0);
    }

    // keyClicks sends one key per character, so "ok" emits changed twice. comment2Box holds
    // comments[1], since the boxes count from 1.
    void typingIntoABoxChangesThePair() {
        Editing e;
        e.load(EditorPair{});
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);
        QTest::keyClicks(e.box("comment2Box"), "ok");
        QCOMPARE(changed.count(), 2);
        EditorPair stored;
        e.pages->store(stored);
        QCOMPARE(stored.comments[1], std::string("ok"));
    }

    // Pasting writes a JPEG at the clipboard picture's size to the pair's file. A second paste
    // replaces the same file, as the new 20x10 size shows.
    void pasteWritesThePairsPictureAndReplacesIt() {
        Editing e;
        e.load(EditorPair{});
        const std::string before(storedPairText(e.program, 2));
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);

        QGuiApplication::clipboard()->setImage(filled({40, 30}, Qt::red));
        e.click("questionPasteButton");
        QImageReader first(QString::fromStdString(e.pasted('Q')));
        QCOMPARE(first.format(), QByteArray("jpeg"));
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(e.picture("question"), (PictureControls{true, true, false, false, true, ""}));
        QCOMPARE(e.picture("answer"), kNothing);
        // Pasting on the question side creates no answer file.
        QVERIFY(!std::filesystem::exists(e.pasted('A')));

        QGuiApplication::clipboard()->setImage(filled({20, 10}, Qt::green));
        e.click("questionPasteButton");
        QImageReader second(QString::fromStdString(e.pasted('Q')));
        QCOMPARE(second.format(), QByteArray("jpeg"));
        QCOMPARE(second.size(), QSize(20, 10));

        // The pasted picture lives only as a file beside the deck. The pair's stored text, the
        // boxes, the changed signal and the message log all stay as before.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(std::string(storedPairText(e.program, 2)), before);
        EditorPair stored;
        e.pages->store(stored);
        QVERIFY(stored == EditorPair{});
        QVERIFY(e.ui.calls().empty());
    }

    // Clipboard text instead of a picture gives exactly one plain message, writes no file and
    // leaves the side in kNothing.
    void pasteWithoutPictureOnClipboardSaysSo() {
        Editing e;
        e.load(EditorPair{});
        QGuiApplication::clipboard()->setText("words, not a picture");
        e.click("answerPasteButton");
        QCOMPARE(e.ui.calls(), std::vector<UiCall>{plainMessage("The Clipboard does not contain a graphic image.")});
        QVERIFY(!std::filesystem::exists(e.pasted('A')));
        QCOMPARE(e.picture("answer"), kNothing);
    }

    // With a store hook that reports failure, the side stays in kNothing and does not switch to
    // the pasted state.
    void pasteThatCannotBeStoredChangesNothing() {
        Editing e;
        e.load(EditorPair{});
        e.pages->storePastedPicture = [](char, std::string_view) { return false; };
        QGuiApplication::clipboard()->setImage(filled({8, 8}, Qt::blue));
        e.click("answerPasteButton");
        QCOMPARE(e.picture("answer"), kNothing);
    }

    // The picture is pasted before the spy is made, so the spy counts only what Delete does;
    // Delete emits no changed and returns the side to kNothing.
    void deleteRemovesThePastedPicture() {
        Editing e;
        e.load(EditorPair{});
        QGuiApplication::clipboard()->setImage(filled({16, 16}, Qt::red));
        e.click("answerPasteButton");
        QVERIFY(std::filesystem::exists(e.pasted('A')));
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);

        e.click("answerDeletePastedButton");
        QVERIFY(!std::filesystem::exists(e.pasted('A')));
        QCOMPARE(e.picture("answer"), kNothing);
        QCOMPARE(changed.count(), 0);
    }

    // A symbolic link at the pasted picture's path makes the question side load as pasted; Delete
    // must remove the link itself.
    void deleteRemovesALinkNotWhatItPointsTo() {
        Editing e;
        const std::string target = e.dir.write("precious.jpg", "keep me");
        std::filesystem::create_symlink(target, e.pasted('Q'));
        e.load(EditorPair{});
        QCOMPARE(e.picture("question"), kPasted);

        e.click("questionDeletePastedButton");
        // symlink_status is needed because exists() on a plain path follows the link and would
        // report on the target.
        QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(e.pasted('Q'))));
        QCOMPARE(e.dir.read("precious.jpg"), std::string("keep me"));
        QCOMPARE(e.picture("question"), kNothing);
    }

    // The deck folder is the current folder while the deck is open, so the relative name
    // "FLAG.png" resolves there.
    void displayShowsTheNamedOrThePastedPicture() {
        Editing e;
        const std::string flag = e.dir.write("flag.png", fixture("tour/flag.png"));
        EditorPair pair;
        pair.questionPicture = "FLAG.png";  // found without regard to case
        e.load(pair);
        e.click("questionPictureDisplayButton");
        QVERIFY(e.pages->pictureViewer() && e.pages->pictureViewer()->isVisible());
        // Relative to the deck's folder, the current folder while the deck is open.
        QCOMPARE(QFileInfo(e.pages->pictureViewer()->file()).canonicalFilePath(),
                 QFileInfo(QString::fromStdString(flag)).canonicalFilePath());

        // A pasted answer picture is shown from the pasted file's path, in the same viewer, with
        // no message.
        QGuiApplication::clipboard()->setImage(filled({16, 16}, Qt::red));
        e.click("answerPasteButton");
        e.click("answerPictureDisplayButton");
        QCOMPARE(e.pages->pictureViewer()->file(), QString::fromStdString(e.pasted('A')));
        QVERIFY(e.pages->pictureViewer()->isVisible());
        QVERIFY(e.ui.calls().empty());
    }

    // A named picture that does not exist gives one message with this caption, and no viewer is
    // created.
    void displayOfAMissingPictureSaysSoAndShowsNothing() {
        Editing e;
        EditorPair pair;
        pair.answerPicture = "gone.png";
        e.load(pair);
        e.click("answerPictureDisplayButton");
        QCOMPARE(e.ui.calls().size(), std::size_t(1));
        QCOMPARE(e.ui.calls()[0].caption, std::string("Missing Graphics File"));
        QVERIFY(!e.pages->pictureViewer());
    }

    // bell.wav exists only in Sounds/, so a match proves the name was looked up through SoundDIR.
    void playUsesTheEditorsOwnPlayer() {
        Editing e;
        const std::string chime = e.dir.write("chime.wav", fixture("tour/chime.wav"));
        std::filesystem::create_directory(e.folder() + "Sounds");
        const std::string bell = e.dir.write("Sounds/bell.wav", fixture("tour/chime.wav"));
        e.program.settings.SoundDIR = e.folder() + "Sounds/";
        e.load(EditorPair{});

        // An empty box plays nothing, and leaves the study windows' players be.
        MediaPlayerBar* study = e.main->studyWindows()->question()->player();
        // Loaded into the study question window's player, so the test can see whether the editor's
        // Play disturbs it.
        study->load(QString::fromStdString(chime), false);
        e.click("questionMediaPlayButton");
        QCOMPARE(e.pages->player()->source(), QString());
        QCOMPARE(study->source(), QString::fromStdString(chime));

        e.box("questionMediaBox")->setText("bell.wav");
        // A real sound loads into the editor's own player, which stays hidden, and clears the
        // study player's source.
        e.click("questionMediaPlayButton");
        QCOMPARE(e.pages->player()->source(), QString::fromStdString(bell));
        QCOMPARE(study->source(), QString());
        QVERIFY(!e.pages->player()->isVisible());

        // closePlayer drops the editor player's source.
        e.pages->closePlayer();
        QCOMPARE(e.pages->player()->source(), QString());
    }

    // A missing sound gives one message with this caption and loads nothing into the editor's
    // player.
    void playOfAMissingSoundSaysSo() {
        Editing e;
        EditorPair pair;
        pair.answerMedia = "gone.wav";
        e.load(pair);
        e.click("answerMediaPlayButton");
        QCOMPARE(e.ui.calls().size(), std::size_t(1));
        QCOMPARE(e.ui.calls()[0].caption, std::string("Missing Multi-Media File"));
        QCOMPARE(e.pages->player()->source(), QString());
    }

    // Play beside a hint or comment acts on the box's content. Plain text is shown as a message, a
    // URL goes to the system (caught by urls_), and a sound name is played. "BELL.WAV" is found in
    // Sounds/ despite the different case.
    void playBesideAHintOrComment() {
        Editing e;
        std::filesystem::create_directory(e.folder() + "Sounds");
        const std::string bell = e.dir.write("Sounds/bell.wav", fixture("tour/chime.wav"));
        e.program.settings.SoundDIR = e.folder() + "Sounds/";
        EditorPair pair;
        pair.hints = {"Think of rivers", "", "https://example.com/map"};
        pair.comments = {"BELL.WAV", "", ""};
        e.load(pair);

        e.click("hint2PlayButton");  // empty: nothing
        QVERIFY(e.ui.calls().empty());

        e.click("hint1PlayButton");
        QCOMPARE(e.ui.calls(), std::vector<UiCall>{plainMessage("Think of rivers")});

        e.click("hint3PlayButton");
        QCOMPARE(urls_.opened, QList<QUrl>{QUrl("https://example.com/map")});

        e.click("comment1PlayButton");
        QCOMPARE(e.pages->player()->source(), QString::fromStdString(bell));
    }

    // The script writes "ran" to its own path plus ".out", so tool.sh.out exists only if it ran.
    void playBesideAProgramAsksFirst() {
        Editing e;
        const std::string program = e.dir.write("tool.sh", "#!/bin/sh\necho ran > \"$0.out\"\n");
        ::chmod(program.c_str(), 0700);
        EditorPair pair;
        pair.comments[1] = program;
        e.load(pair);
        const UiCall question = messageBoxCall("Run Program?", "Do You Want To Run The Program " + program + "?",
                                               MessageIcon::Question, MessageButtons::YesNo);

        // The answer is queued before the click, because the question is asked during the click.
        e.ui.answer(MessageResult::No);
        e.click("comment2PlayButton");
        QCOMPARE(e.ui.calls(), std::vector<UiCall>{question});
        QVERIFY(!std::filesystem::exists(program + ".out"));

        // On Yes the program has ended when Play returns.
        e.ui.answer(MessageResult::Yes);
        e.click("comment2PlayButton");
        // Reading the output right after the click shows the run finished before Play returned.
        QCOMPARE(e.dir.read("tool.sh.out"), std::string("ran\n"));
    }

    // SoundDIR is "snd/" in this test, so "snd/bell.wav" counts as the media folder. Exactly one
    // dropped file is accepted; two are refused outright.
    void droppedFileFillsTheBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("dropped");  // below the deck's folder
        QTest::addColumn<QString>("expected");     // "*" for the whole path of the one file
        QTest::newRow("picture from the deck folder") << "answerPictureBox" << QStringList{"flag.png"} << "flag.png";
        QTest::newRow("sound from elsewhere") << "questionMediaBox" << QStringList{"x/bell.wav"} << "*";
        QTest::newRow("hint from the media folder") << "hint3Box" << QStringList{"snd/bell.wav"} << "bell.wav";
        QTest::newRow("two files are refused") << "comment1Box" << QStringList{"a.wav", "b.wav"} << "";
    }
    // The drag is accepted exactly when the row expects text, and a successful drop fills the box
    // and emits changed once.
    void droppedFileFillsTheBox() {
        QFETCH(QString, box);
        QFETCH(QStringList, dropped);
        QFETCH(QString, expected);
        Editing e;
        e.program.settings.SoundDIR = e.folder() + "snd/";
        e.load(EditorPair{});
        QSignalSpy changed(e.pages.get(), &EditorAttachments::changed);
        QLineEdit* target = e.box(box);

        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : dropped) urls << QUrl::fromLocalFile(QString::fromStdString(e.folder()) + f);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), !expected.isEmpty());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);

        // For "*" the expected text is the local path of the one dropped URL.
        const QString want = expected == "*" ? urls.first().toLocalFile() : expected;
        QCOMPARE(target->text(), want);
        QCOMPARE(changed.count(), want.isEmpty() ? 0 : 1);
    }

    // Every page and every edit, button, label and group box on it must carry an objectName and an
    // accessibleName, so screen readers and control() can name them.
    void controlsAreNamedAndInTabOrder() {
        Editing e;
        for (QWidget* page : {e.pages->filesPage(), e.pages->notesPage()}) {
            QVERIFY(!page->objectName().isEmpty() && !page->accessibleName().isEmpty());
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w) &&
                    !qobject_cast<QGroupBox*>(w))
                    continue;
                QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
        // Tab goes along each row, then down.
        QStringList expected;
        // Builds the sixteen expected names: the question row's eight controls left to right, then
        // the answer row's.
        for (const QString side : {"question", "answer"})
            for (const char* name : {"MediaBox", "MediaBrowseButton", "MediaPlayButton", "PictureBox",
                                     "PictureBrowseButton", "PictureDisplayButton", "PasteButton", "DeletePastedButton"})
                expected << side + name;
        QStringList order;
        QWidget* w = e.box("questionMediaBox");
        // Walks the focus chain from the question's media box, skipping widgets that take no Tab
        // focus, and records one name per tab stop.
        for (int i = 0; i < expected.size(); ++i, w = w->nextInFocusChain()) {
            while (!(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
            order << w->objectName();
        }
        QCOMPARE(order, expected);
    }

    // 480x330 is the smallest editor size the layout must fit; the large size checks that nothing
    // breaks when stretched.
    void pagesFitTheSmallestEditor_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smallest editor") << QSize(480, 330);
        QTest::newRow("large screen") << QSize(1200, 900);
    }
    // Each page is shown alone at the given size. Each edit, button and label must lie inside it
    // and be no smaller than its minimum size hint, and each line edit at least 120 pixels wide.
    void pagesFitTheSmallestEditor() {
        QFETCH(QSize, size);
        Editing e;
        for (QWidget* page : {e.pages->filesPage(), e.pages->notesPage()}) {
            page->resize(size);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
            // The page must take the requested size, so its minimum size may not exceed 480x330.
            QCOMPARE(page->size(), size);
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w))
                    continue;
                const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
                QVERIFY2(page->rect().contains(r), qPrintable(w->objectName()));
                QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
                QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(w->objectName()));
            }
            for (QLineEdit* box : page->findChildren<QLineEdit*>())
                QVERIFY2(box->width() >= 120, qPrintable(box->objectName()));
            page->hide();
        }
    }

private:
    // Lives as long as the test object, so the handlers registered in initTestCase always have a
    // receiver.
    UrlCatcher urls_;
};

// The moc include is needed because UrlCatcher and the test class declare Q_OBJECT inside this
// .cpp file.
QTEST_MAIN(EditorAttachmentsTest)
#include "editor_attachments_test.moc"
