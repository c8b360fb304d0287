// The help window over the bundled help pages, the pages themselves (every
// topic has its anchor, every link leads somewhere inside the help), and the
// example decks the help describes.

#include "platform/help_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QWindow>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Derives the source tree from this file's compile-time path, two folders up from tests/platform,
// so the help pages and example decks are read from the source checkout rather than from an
// installed copy.
QString sourceRoot() { return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../"); }
// Ends in a slash so that a page name can be appended directly, as readText(shippedHelp() + page)
// does.
QString shippedHelp() { return sourceRoot() + QStringLiteral("help/"); }

// A file that cannot be opened gives an empty string, so a missing page makes hasAnchor false
// instead of stopping the test.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// A plain text search for name="anchor" anywhere in the page; an anchor given only as an id
// attribute is not found this way.
bool hasAnchor(const QString& page, const QString& anchor) {
    return readText(shippedHelp() + page).contains(QStringLiteral("name=\"%1\"").arg(anchor));
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Opens the contents page, then checks that help on help lands on the usinghelp anchor of the
    // same page, then closes the window with Escape.
    void showsTheContents() {
        HelpWindow help(shippedHelp());
        help.showContents();
        QVERIFY(help.isVisible());
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("index.html"));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Contents")));
        // helpFolder appends help/ with its trailing slash to the folder it is given: "/opt/km"
        // becomes "/opt/km/help/".
        QCOMPARE(helpFolder(QStringLiteral("/opt/km")), QStringLiteral("/opt/km/help/"));
        help.showHelpOnHelp();
        QCOMPARE(help.browser()->source().fileName(), QStringLiteral("index.html"));
        QCOMPARE(help.browser()->source().fragment(), QStringLiteral("usinghelp"));
        QVERIFY(hasAnchor(QStringLiteral("index.html"), QStringLiteral("usinghelp")));
        // Escape closes it, also with the focus in the page.
        QTest::keyClick(help.browser(), Qt::Key_Escape);
        QVERIFY(!help.isVisible());
    }

    void showsATopicByNumber() {
        // Every topic helpTopics lists is checked in the loop below, not only these fixed numbers.
        const QList<int> topics = helpTopics();
        // The numbers the menus, the options dialog and its mode dialogs open.
        for (int topic : {3, 6, 7, 8, 9, 12, 13, 14, 29, 39, 40, 41, 51, 82}) QVERIFY(topics.contains(topic));
        HelpWindow help(shippedHelp());
        for (int topic : topics) {
            const QString target = helpTopicPage(topic);
            // section(u'#', 0, 0) keeps the text before the first '#', and section(u'#', 1) keeps
            // everything after it: "modes.html#topic82" gives "modes.html" and "topic82".
            const QString page = target.section(u'#', 0, 0);
            QCOMPARE(target.section(u'#', 1), QStringLiteral("topic%1").arg(topic));
            QVERIFY2(hasAnchor(page, QStringLiteral("topic%1").arg(topic)), qPrintable(target));
            // The topics are shown one after another in the same window, so each step also checks
            // that moving from one topic to another updates the source.
            help.showTopic(topic);
            QCOMPARE(help.browser()->source().fileName(), page);
            QCOMPARE(help.browser()->source().fragment(), QStringLiteral("topic%1").arg(topic));
        }
        // Topic 82 is used once more to check the page's text, not just its address.
        help.showTopic(82);
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Leitner Box System")));
    }

    // Asked for from a modal dialog, the help belongs to that dialog, so
    // that the dialog does not block it.
    void helpFromAModalDialogStandsOverIt() {
        // The modal dialog is shown and exposed first, so that it is the active modal widget at
        // the moment the help is asked for.
        QDialog options;
        options.setModal(true);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(QApplication::activeModalWidget(), &options);
        HelpWindow help(shippedHelp());
        help.showTopic(40);
        QVERIFY(help.isVisible());
        // The two are compared through their native window handles: the help window's transient
        // parent must be the dialog's window.
        QCOMPARE(help.windowHandle()->transientParent(), options.windowHandle());
    }

    void anUnknownTopicShowsTheContents() {
        HelpWindow help(shippedHelp());
        for (int topic : {0, -1, 5, 1000}) {
            // Topic 82 is shown before each unknown number, so landing on index.html without a
            // fragment proves that the unknown number moved the window rather than leaving it
            // where it was.
            help.showTopic(82);
            help.showTopic(topic);
            QCOMPARE(help.browser()->source().fileName(), QStringLiteral("index.html"));
            QVERIFY(!help.browser()->source().hasFragment());
        }
    }

    void followsOnlyLinksInsideTheHelp_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");  // file name and fragment shown afterwards
        QTest::newRow("another page") << "modes.html#topic82" << "modes.html#topic82";
        // A bare fragment resolves against the page being shown, which is decks.html after topic
        // 7.
        QTest::newRow("an anchor on the page") << "#examples" << "decks.html#examples";
        // For a refused link the expected text is only decks.html: the window stays on the page
        // that topic 7 opened.
        QTest::newRow("a web page") << "https://example.com/kardomat.html" << "decks.html";
        QTest::newRow("a mail") << "mailto:someone@example.com" << "decks.html";
        QTest::newRow("a file elsewhere") << "file:///etc/hosts" << "decks.html";
        QTest::newRow("out of the folder") << "../README.md" << "decks.html";
    }
    void followsOnlyLinksInsideTheHelp() {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        HelpWindow help(shippedHelp());
        help.showTopic(7);  // decks.html#topic7
        // Emits the signal that a click on a link gives, so no link position on screen is needed.
        emit help.browser()->anchorClicked(QUrl(link));
        const QUrl source = help.browser()->source();
        // The fragment is added only when the expected text has one, so rows for refused links
        // compare the file name alone, although the source still carries #topic7.
        const QString now =
            source.fileName() + (shown.contains(u'#') ? QStringLiteral("#") + source.fragment() : QString());
        QCOMPARE(now, shown);
    }

    void everyLinkOfTheHelpLeadsToAPlaceInIt() {
        // Captures the value of every href in double quotes; single-quoted links are not seen.
        const QRegularExpression hrefs(QStringLiteral("href=\"([^\"]*)\""));
        const QStringList pages = QDir(shippedHelp()).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(pages.contains(QStringLiteral("index.html")));
        for (const QString& page : pages) {
            const QString text = readText(shippedHelp() + page);
            for (auto match = hrefs.globalMatch(text); match.hasNext();) {
                const QString href = match.next().captured(1);
                // A link starting with '#' points into its own page; otherwise the part before '#'
                // is taken as a file name in the help folder. On decks.html, "#examples" gives the
                // target decks.html and the anchor examples.
                const QString target = href.startsWith(u'#') ? page : href.section(u'#', 0, 0);
                const QString anchor = href.section(u'#', 1);
                const QString where = page + QStringLiteral(": ") + href;
                // Only .html files directly in the help folder count as targets, so a link to a
                // web address, a mail address or a subfolder is reported with its page and href.
                QVERIFY2(pages.contains(target), qPrintable(where));
                QVERIFY2(anchor.isEmpty() || hasAnchor(target, anchor), qPrintable(where));
            }
        }
    }

    void missingPagesAreSaidSo() {
        QTemporaryDir dir;
        // The folder named here is never created inside the temporary directory, so no page
        // exists.
        HelpWindow help(dir.filePath(QStringLiteral("help")));
        help.showTopic(6);
        QVERIFY(help.browser()->toPlainText().startsWith(QStringLiteral("The help pages cannot be found.")));
    }

    // The example decks the help describes are there and open without errors.
    void theExampleDecksLoadCleanly() {
        // The deck tool's path comes in as a compile-time macro, and the tool has to be built
        // before this test runs.
        const QString tool = QStringLiteral(KARDOMAT_DECK_TOOL);
        QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable(tool + QStringLiteral(" is not built")));
        const QString examples = sourceRoot() + QStringLiteral("examples/");
        const QString described = readText(shippedHelp() + QStringLiteral("decks.html"));
        // The exact list of three decks must match, so adding or removing an example deck means
        // updating this list; the loop also requires decks.html to name each deck.
        const QStringList decks = QDir(examples).entryList({QStringLiteral("*.KDS")}, QDir::Files);
        QCOMPARE(decks,
                 (QStringList{QStringLiteral("Multiplication.KDS"), QStringLiteral("Spanish.KDS"),
                              QStringLiteral("WorldCapitals.KDS")}));
        for (const QString& deck : decks) {
            QVERIFY2(described.contains(deck), qPrintable(deck));
            QProcess check;
            check.start(tool, {QStringLiteral("check"), examples + deck});
            // waitForFinished gives false if the tool does not start or takes longer than 30
            // seconds.
            QVERIFY(check.waitForFinished(30000));
            // Standard output and error are joined, so the summary is found whichever stream the
            // tool writes it to, and all of the text appears in the failure message.
            const QString out = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
            QVERIFY2(check.exitCode() == 0 && out.contains(QStringLiteral(" pairs, 0 with errors")),
                     qPrintable(deck + QStringLiteral(": ") + out));
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
