/*
 * Tests the full-screen picture and page zooms, the picture viewer and the answer dialog by
 * building each window, driving it with simulated clicks and keys, and checking the pixels it
 * paints. The only state the slots share is a temporary folder and an RTF page with one relative
 * and one web link, written by initTestCase, which QtTest runs before every other slot. Link
 * clicks go to a local catcher registered with QDesktopServices, so no real program starts. Each
 * test creates its own windows on the stack, and they are destroyed when the slot returns.
 */
#include "windows/zoom_views.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

namespace {

// Returns true only if the file opens and every byte is written, so a short write fails the
// caller's QVERIFY. WriteOnly truncates an existing file, which lets data-driven rows rewrite the
// same files.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A picture whose left half is red and right half blue, so that a test can
// tell how it was scaled and placed.
QImage twoColourPicture(int width, int height) {
    // RGB32 has no alpha, so grabbed pixels compare exactly with opaque Qt colours. For width 40,
    // columns 0 to 19 become red and 20 to 39 stay blue; an odd width such as 41 leaves one more
    // blue column than red.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// This is the whole screen, not the available area: the zooms must cover panels too, while the
// viewer is centred on the available area.
QRect screenGeometry() {
    return QGuiApplication::primaryScreen()->geometry();
}

// Where in the browser's viewport the text `text` starts (its first character).
QPoint positionOfText(QTextBrowser* view, const QString& text) {
    const QTextCursor found = view->document()->find(text);
    // A null cursor means no match; (-1, -1) lies outside the viewport.
    if (found.isNull()) return {-1, -1};
    QTextCursor cursor(view->document());
    // Going one character into the match and 2 px left of that cursor's centre lands inside the
    // first glyph rather than on the boundary before it. cursorRect is already in viewport
    // coordinates, which mouseClick on the viewport expects.
    cursor.setPosition(found.selectionStart() + 1);
    return view->cursorRect(cursor).center() - QPoint(2, 0);
}

// Stands in for the system's handler of the URLs the zoom opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to open, in arrival order; the link test checks both count and order.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler, so that name must stay
    // "open".
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

class ZoomViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString page_;  // an RTF page with text and two links

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The page holds a relative link to notes/paris.rtf, which later checks resolution against
        // this folder, and an absolute https link.
        page_ = dir_.filePath("DECKQ7.RTF");
        QVERIFY(writeFile(page_,
                          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 The capital of France\\par\n"
                          "{\\field{\\*\\fldinst{HYPERLINK \"notes/paris.rtf\"}}{\\fldrslt{Paris notes}}}\\par\n"
                          "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/paris\"}}{\\fldrslt{Web page}}}\\par\n"
                          "}"));
    }

    // --- picture zoom ------------------------------------------------------

    void pictureZoomCoversTheScreenAndCentresThePicture() {
        QWidget studyWindow;
        studyWindow.setGeometry(100, 100, 300, 200);
        studyWindow.show();
        // The zoom has a parent, yet the frameless flag check and isWindow show that it is still a
        // separate top-level window.
        PictureZoom zoom(&studyWindow);
        QVERIFY(zoom.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(zoom.isWindow());

        zoom.showPicture(twoColourPicture(40, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        // The zoom must cover the whole screen exactly, not just the available area.
        QCOMPARE(zoom.geometry(), screenGeometry());

        // Wider than the screen's proportions: the picture fills the width,
        // black bands above and below.
        const QImage shown = zoom.grab().toImage();
        const int w = shown.width();
        const int h = shown.height();
        // The 40×20 picture is 2:1, so fitted to width w it is w/2 high. On a 1920×1080 screen it
        // is 1920×960, leaving 60 px bands, so top is 60.
        const int pictureHeight = w / 2;
        QVERIFY(pictureHeight < h);
        // Rows 2 and h − 3 fall inside the bands for any screen less than twice as wide as high,
        // which the check above guarantees.
        QCOMPARE(QColor(shown.pixel(w / 2, 2)), QColor(Qt::black));
        QCOMPARE(QColor(shown.pixel(w / 2, h - 3)), QColor(Qt::black));
        QCOMPARE(QColor(shown.pixel(w / 4, h / 2)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(3 * w / 4, h / 2)), QColor(Qt::blue));
        const int top = (h - pictureHeight) / 2;
        // Sampling 2 px above and 3 px below the computed edge allows for rounding of the scaled
        // picture's position.
        QCOMPARE(QColor(shown.pixel(w / 4, top - 2)), QColor(Qt::black));
        QCOMPARE(QColor(shown.pixel(w / 4, top + 3)), QColor(Qt::red));
    }

    void pictureZoomHides_data() {
        QTest::addColumn<bool>("byClick");
        // A click and Escape are the two ways of hiding the zoom; both must leave the parent
        // untouched.
        QTest::newRow("click") << true;
        QTest::newRow("Escape") << false;
    }

    void pictureZoomHides() {
        QFETCH(bool, byClick);
        QWidget studyWindow;
        studyWindow.setGeometry(100, 100, 300, 200);
        studyWindow.show();
        PictureZoom zoom(&studyWindow);
        zoom.showPicture(twoColourPicture(40, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        if (byClick) {
            QTest::mouseClick(&zoom, Qt::LeftButton, {}, QPoint(5, 5));  // on the black band
        } else {
            QTest::keyClick(&zoom, Qt::Key_Escape);
        }
        // Hidden, not destroyed: the same object is shown again below.
        QVERIFY(!zoom.isVisible());
        // The study window underneath is left as it was.
        QVERIFY(studyWindow.isVisible());
        QCOMPARE(studyWindow.geometry(), QRect(100, 100, 300, 200));
        // Other keys leave the zoom open.
        zoom.showPicture(twoColourPicture(40, 20));
        // Any key other than Escape must leave the zoom open.
        QTest::keyClick(&zoom, Qt::Key_A);
        QVERIFY(zoom.isVisible());
    }

    void anEmptyPictureShowsBlack() {
        PictureZoom zoom;
        // A null image still opens a full-screen window, and it paints only black.
        zoom.showPicture(QImage());
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        const QImage shown = zoom.grab().toImage();
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::black));
    }

    // --- rich-text zoom ----------------------------------------------------

    void richTextZoomShowsThePage() {
        PageZoom zoom;
        QVERIFY(zoom.windowFlags() & Qt::FramelessWindowHint);
        // The third argument turns link following off. The pale yellow colour is the page
        // background checked below.
        QVERIFY(zoom.showPage(page_, QColor(255, 255, 204), false));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        QCOMPARE(zoom.geometry(), screenGeometry());
        // The first block holds the first paragraph's plain text, so the RTF was converted rather
        // than shown as raw markup.
        QCOMPARE(zoom.view()->document()->firstBlock().text(), QStringLiteral("The capital of France"));
        QVERIFY(zoom.view()->toPlainText().contains("Paris notes"));
        // The browser never navigates on its own; any link handling belongs to the zoom.
        QVERIFY(!zoom.view()->openLinks());
        QVERIFY(!zoom.view()->openExternalLinks());
        // The background colour: away from the text, at the bottom right.
        const QImage shown = zoom.view()->viewport()->grab().toImage();
        // The bottom-right corner lies away from the three short lines of text, so only background
        // shows there.
        QCOMPARE(QColor(shown.pixel(shown.width() - 5, shown.height() - 5)), QColor(255, 255, 204));
    }

    void aPageThatIsNotRichTextIsNotShown() {
        const QString notRtf = dir_.filePath("PLAIN.RTF");
        // Without an RTF header the file is rejected.
        QVERIFY(writeFile(notRtf, "just text"));
        PageZoom zoom;
        QVERIFY(zoom.showPage(page_, QColor(Qt::white), false));
        // This comes after a successful page, so a failure must also clear the earlier content and
        // keep the zoom hidden.
        QVERIFY(!zoom.showPage(notRtf, QColor(Qt::white), false));
        QVERIFY(!zoom.isVisible());
        QVERIFY(zoom.view()->toPlainText().isEmpty());
        // A missing file fails the same way as a non-RTF file.
        QVERIFY(!zoom.showPage(dir_.filePath("MISSING.RTF"), QColor(Qt::white), false));
        QVERIFY(!zoom.isVisible());
    }

    void richTextZoomHidesOnAClickOrEscape() {
        PageZoom zoom;
        QVERIFY(zoom.showPage(page_, QColor(Qt::white), false));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        QWidget* viewport = zoom.view()->viewport();
        // This clicks in the empty corner, away from any text.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 5, viewport->height() - 5));
        QVERIFY(!zoom.isVisible());

        QVERIFY(zoom.showPage(page_, QColor(Qt::white), false));
        // Escape goes to the focused view, not to the zoom, so the zoom must catch keys from its
        // child.
        QTest::keyClick(zoom.view(), Qt::Key_Escape);
        QVERIFY(!zoom.isVisible());
    }

    void linksAreFollowedOnlyWhenEnabled() {
        UrlCatcher catcher;
        // Redirects openUrl for both schemes to the catcher. The scope guard unregisters them even
        // when a QVERIFY returns early.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        auto restore = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler("file");
            QDesktopServices::unsetUrlHandler("https");
        });

        PageZoom zoom;
        // Disabled: a click on a link is a click like any other.
        QVERIFY(zoom.showPage(page_, QColor(Qt::white), false));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        QPoint link = positionOfText(zoom.view(), "Paris notes");
        // Confirms that the point really lies on an anchor before checking that the click is
        // treated as a plain click.
        QVERIFY(!zoom.view()->anchorAt(link).isEmpty());
        QTest::mouseClick(zoom.view()->viewport(), Qt::LeftButton, {}, link);
        QVERIFY(!zoom.isVisible());
        QVERIFY(catcher.opened.isEmpty());

        // Enabled: the link opens, resolved against the page's folder, and
        // the zoom stays.
        QVERIFY(zoom.showPage(page_, QColor(Qt::white), true));
        QVERIFY(QTest::qWaitForWindowExposed(&zoom));
        link = positionOfText(zoom.view(), "Paris notes");
        QTest::mouseClick(zoom.view()->viewport(), Qt::LeftButton, {}, link);
        // Following a link must not hide the zoom.
        QVERIFY(zoom.isVisible());
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.at(0), QUrl::fromLocalFile(dir_.filePath("notes/paris.rtf")));

        QTest::mouseClick(zoom.view()->viewport(), Qt::LeftButton, {}, positionOfText(zoom.view(), "Web page"));
        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.at(1), QUrl("https://example.com/paris"));

        // A click beside the links still hides it.
        QWidget* viewport = zoom.view()->viewport();
        // An empty spot still hides the zoom when links are on, and it opens nothing, so the count
        // stays 2.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 5, viewport->height() - 5));
        QVERIFY(!zoom.isVisible());
        QCOMPARE(catcher.opened.size(), 2);
    }

    // --- picture viewer ----------------------------------------------------

    void viewerLooksAsItShould() {
        QWidget mainWindow;
        // The font is set on the parent; after show the viewer must carry the same font.
        QFont font("DejaVu Serif", 15);
        mainWindow.setFont(font);
        PictureViewer viewer(&mainWindow);
        QCOMPARE(viewer.windowTitle(), QStringLiteral(".BMP Viewer"));
        QVERIFY(viewer.windowFlags() & Qt::WindowStaysOnTopHint);
        // 377×452 is the fixed minimum. Resizing to 200×200 below is clamped back up to it.
        QCOMPARE(viewer.minimumSize(), QSize(377, 452));
        QCOMPARE(viewer.editButton()->text(), QStringLiteral("Edit In Associated Graphics Editor "));
        QCOMPARE(viewer.closeButton()->text(), QStringLiteral("&Close"));

        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.font(), font);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred on the available area, within one pixel for rounding.
        QVERIFY(qAbs(viewer.frameGeometry().center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(viewer.frameGeometry().center().y() - available.center().y()) <= 1);

        viewer.resize(200, 200);
        QCOMPARE(viewer.size(), QSize(377, 452));
    }

    void viewerFitsThePictureAndRefitsOnResize() {
        const QString file = dir_.filePath("map.png");
        QVERIFY(twoColourPicture(60, 30).save(file));
        PictureViewer viewer;
        viewer.showPicture(file);
        QCOMPARE(viewer.file(), file);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));

        // The lambdas re-read on each call because QTRY_COMPARE polls until the layout settles
        // after show or resize.
        auto shownSize = [&viewer] { return viewer.pictureLabel()->pixmap().size(); };
        auto room = [&viewer] { return viewer.findChild<QScrollArea*>()->viewport()->size(); };
        // Scaled up to the width of the scroll area, proportions kept.
        QTRY_COMPARE(shownSize().width(), room().width());
        // The picture is 60×30, so scaled to the viewport width its height is half that width,
        // within 1 px.
        QVERIFY(qAbs(shownSize().height() - room().width() / 2) <= 1);

        const QSize before = shownSize();
        viewer.resize(viewer.width() + 200, viewer.height() + 300);
        QTRY_COMPARE(shownSize().width(), room().width());
        // The viewport grows by the full 200 px of extra window width; for example, 340 becomes
        // 540 with a height of 270.
        QCOMPARE(shownSize().width(), before.width() + 200);
        QVERIFY(qAbs(shownSize().height() - shownSize().width() / 2) <= 1);
    }

    void viewerSaysWhenAPictureCannotBeShown() {
        const QString file = dir_.filePath("broken.bmp");
        // The file starts with the bitmap signature, but the rest cannot be decoded, so loading
        // fails.
        QVERIFY(writeFile(file, "BM this is not a bitmap"));
        PictureViewer viewer;
        viewer.showPicture(file);
        viewer.show();
        QCOMPARE(viewer.pictureLabel()->text(), QStringLiteral("This picture cannot be displayed."));
        QVERIFY(viewer.pictureLabel()->pixmap().isNull());

        // A good picture afterwards replaces the note.
        const QString good = dir_.filePath("good.png");
        QVERIFY(twoColourPicture(10, 10).save(good));
        viewer.showPicture(good);
        // A later good picture must clear the note and set a pixmap.
        QVERIFY(viewer.pictureLabel()->text().isEmpty());
        QVERIFY(!viewer.pictureLabel()->pixmap().isNull());
    }

    void editButtonNeedsAnExistingProgram_data() {
        QTest::addColumn<QString>("editor");  // relative to the temporary folder
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none configured") << QString() << false;
        QTest::newRow("missing") << "no-such-editor" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("not executable") << "plain.txt" << false;
        QTest::newRow("a program") << "editor.sh" << true;
    }

    void editButtonNeedsAnExistingProgram() {
        QFETCH(QString, editor);
        QFETCH(bool, enabled);
        // mkpath also succeeds if the folder exists, and writeFile truncates, so every data row
        // sets up the same files.
        QVERIFY(QDir(dir_.path()).mkpath("folder"));
        // plain.txt has the same script text as editor.sh; only its missing execute permission
        // sets it apart.
        QVERIFY(writeFile(dir_.filePath("plain.txt"), "#!/bin/sh\n"));
        QVERIFY(writeFile(dir_.filePath("editor.sh"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(dir_.filePath("editor.sh"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        PictureViewer viewer;
        // An empty column passes a null QString for the "none configured" row.
        viewer.setGraphicsEditor(editor.isEmpty() ? QString() : dir_.filePath(editor));
        QCOMPARE(viewer.editButton()->isEnabled(), enabled);
        viewer.show();
        // Checked before and after show, so the state is fixed when the editor is set, not only
        // when the viewer is shown.
        QCOMPARE(viewer.editButton()->isEnabled(), enabled);
    }

    void editButtonHandsThePictureToTheEditor() {
        // The file name holds blanks and shell characters: it must arrive as
        // one argument, untouched.
        const QString picture = dir_.filePath("my map; echo oops.png");
        QVERIFY(twoColourPicture(10, 10).save(picture, "PNG"));
        const QString received = dir_.filePath("received.txt");
        const QString script = dir_.filePath("paint.sh");
        // Written aside and renamed, so that the test never reads it half-written.
        QVERIFY(writeFile(script, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1.part'\nmv '%1.part' '%1'\n")
                                      .arg(received)
                                      .toUtf8()));
        QVERIFY(QFile::setPermissions(script,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        PictureViewer viewer;
        // The signal carries the program and the picture path, checked below.
        QSignalSpy started(&viewer, &PictureViewer::editorStarted);
        viewer.setGraphicsEditor(script);
        viewer.showPicture(picture);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));

        // Closing only closes.
        viewer.closeButton()->click();
        // The close button hides the viewer and starts nothing.
        QVERIFY(!viewer.isVisible());
        QVERIFY(started.isEmpty());

        viewer.show();
        viewer.editButton()->click();
        // The edit button hides the viewer and reports exactly one start.
        QVERIFY(!viewer.isVisible());
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).toString(), script);
        QCOMPARE(started.first().at(1).toString(), picture);
        // The editor runs apart from the test, so the test waits up to 10 s for the renamed output
        // file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(received), 10000);
        QFile out(received);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(out.readAll()), "1|" + picture);
    }

    // --- my answer -----------------------------------------------------------

    void myAnswerShowsTheTextInTheGivenLook() {
        QWidget answerWindow;
        MyAnswerDialog dialog(&answerWindow);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("My Answer"));
        // The answer dialog must be modal, unlike the zooms.
        QVERIFY(dialog.isModal());

        const QFont font("DejaVu Sans Mono", 17);
        // The arguments are the text, its font, the text colour and the background colour.
        dialog.setAnswer("1, 3\nParis", font, QColor(0, 0, 128), QColor(255, 255, 204));
        QCOMPARE(dialog.text(), QStringLiteral("1, 3\nParis"));
        auto* pane = dialog.findChild<QPlainTextEdit*>();
        QVERIFY(pane != nullptr);
        QVERIFY(pane->isReadOnly());
        QCOMPARE(pane->font().family(), font.family());
        QCOMPARE(pane->font().pointSize(), 17);

        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage shown = pane->viewport()->grab().toImage();
        // The corner shows the background, and the scan must find at least one pixel exactly in
        // the navy text colour.
        QCOMPARE(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)), QColor(255, 255, 204));
        bool textColourSeen = false;
        for (int y = 0; y < shown.height() && !textColourSeen; ++y)
            for (int x = 0; x < shown.width() && !textColourSeen; ++x)
                textColourSeen = QColor(shown.pixel(x, y)) == QColor(0, 0, 128);
        QVERIFY(textColourSeen);

        // Typing changes nothing; OK closes.
        QTest::keyClicks(pane, "xyz");
        QCOMPARE(dialog.text(), QStringLiteral("1, 3\nParis"));
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ok->click();
        QVERIFY(!dialog.isVisible());
        // OK must accept the dialog, not just hide it.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// The moc include is needed because UrlCatcher and ZoomViewsTest are Q_OBJECT classes declared in
// this .cpp.
QTEST_MAIN(ZoomViewsTest)
#include "zoom_views_test.moc"
