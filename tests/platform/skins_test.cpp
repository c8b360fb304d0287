// Skins: listing a skin folder, loading skin files (sound and damaged), and
// putting a skin on the application and taking it off again.

#include "platform/skins.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The skins shipped with the program, in the source tree.
QString shippedSkins() {
    // Resolved from this source file's own location at compile time, so the shipped skins are
    // found whatever directory the test runs from.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../Skins/");
}

// A sound skin file that other cases damage by replacing one piece of it. It has CR LF line ends,
// a leading comment line, and spaces around Panel's key and value, which the reader must trim.
const QByteArray kSound =
    "; a comment line\r\n"
    "[Skin]\r\n"
    "Window=#102030\r\n"
    "Panel = #405060 \r\n"
    "Button=#708090\r\n"
    "Text=#000000\r\n"
    "Highlight=#FF8000\r\n"
    "MainBackground=#aabbcc\r\n";

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
public:
    // Holds a reference to the caller's counter, so the counter must outlive every object the
    // filter watches.
    EventCounter(QEvent::Type type, int& count) : type_(type), count_(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count_;
        // Returning false lets each event reach its target, so counting never changes the watched
        // widget's behaviour.
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open records a test failure and returns from this helper only, not from the calling
    // test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class SkinsTest : public QObject {
    Q_OBJECT
    QTemporaryDir userConfig_;

private slots:
    // Qt's file dialog writes its state into the user's settings: not the real ones.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", userConfig_.path().toLocal8Bit()); }

    // Clears the application style sheet before each test function, so a skin left active by one
    // test cannot colour the next one's widgets.
    void init() { qApp->setStyleSheet(QString()); }

    void listsSkinFilesByNameAndSkipsTheRest() {
        QTemporaryDir dir;
        for (const char* name : {"Zebra.skn", "amber.SKN", "None.skn", "notes.txt", "old.skn.bak", ".skn"})
            write(dir.filePath(QString::fromLatin1(name)), kSound);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.skn")));
        // Of six files and one folder, only two regular files with a non-empty stem and a .skn
        // extension in any case are listed. None.skn is left out. amber sorts before Zebra, so the
        // order ignores case.
        QCOMPARE(listSkins(dir.path()), (QStringList{QStringLiteral("amber"), QStringLiteral("Zebra")}));
        // A folder that does not exist gives an empty list.
        QCOMPARE(listSkins(dir.filePath(QStringLiteral("missing"))), QStringList());
        // skinFolder appends "Skins/" and adds a separator only where the program folder lacks
        // one.
        QCOMPARE(skinFolder(QStringLiteral("/opt/km")), QStringLiteral("/opt/km/Skins/"));
        QCOMPARE(skinFolder(QStringLiteral("/opt/km/")), QStringLiteral("/opt/km/Skins/"));
    }

    void loadsTheColoursOfASkin() {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("Night Sky.skn")), kSound);
        // A settings file may spell the name in another case.
        const SkinLoadResult result = loadSkin(dir.path(), QStringLiteral("night sky"));
        QCOMPARE(result.status, SkinLoadStatus::Loaded);
        // The loaded name keeps the caller's spelling, not the file's "Night Sky".
        QCOMPARE(result.skin.name, QStringLiteral("night sky"));
        QCOMPARE(result.skin.window, QColor(0x10, 0x20, 0x30));
        QCOMPARE(result.skin.panel, QColor(0x40, 0x50, 0x60));
        QCOMPARE(result.skin.button, QColor(0x70, 0x80, 0x90));
        QCOMPARE(result.skin.text, QColor(Qt::black));
        QCOMPARE(result.skin.highlight, QColor(0xFF, 0x80, 0x00));
        // Lower-case hexadecimal digits are read as well as upper-case ones.
        QCOMPARE(result.skin.mainBackground, QColor(0xAA, 0xBB, 0xCC));
    }

    void reportsMissingAndDamagedSkins_data() {
        // Missing means there is no file to read. Damaged means the file exists but cannot be read
        // as a skin.
        QTest::addColumn<QByteArray>("content");  // written as "Test.skn"; empty: no file
        QTest::addColumn<QString>("name");
        QTest::addColumn<SkinLoadStatus>("status");
        QTest::newRow("no file") << QByteArray() << QStringLiteral("Test") << SkinLoadStatus::Missing;
        // An empty name finds nothing, even though Test.skn exists.
        QTest::newRow("empty name") << kSound << QString() << SkinLoadStatus::Missing;
        // The sound Test.skn beside the Skins folder is what "../Test" would reach, so Missing
        // shows that a name holding a path is refused, not followed.
        QTest::newRow("a path, not a name") << kSound << QStringLiteral("../Test") << SkinLoadStatus::Missing;
        QTest::newRow("no skin section") << QByteArray(kSound).replace("[Skin]", "[Colours]")
                                         << QStringLiteral("Test") << SkinLoadStatus::Damaged;
        QTest::newRow("a colour missing") << QByteArray(kSound).replace("Highlight=#FF8000\r\n", "")
                                          << QStringLiteral("Test") << SkinLoadStatus::Damaged;
        QTest::newRow("a colour by name") << QByteArray(kSound).replace("#708090", "blue")
                                          << QStringLiteral("Test") << SkinLoadStatus::Damaged;
        QTest::newRow("five digits") << QByteArray(kSound).replace("#aabbcc", "#aabbc") << QStringLiteral("Test")
                                     << SkinLoadStatus::Damaged;
        QTest::newRow("not hexadecimal") << QByteArray(kSound).replace("#aabbcc", "#aabbcg")
                                         << QStringLiteral("Test") << SkinLoadStatus::Damaged;
        // The length is given explicitly so the embedded zero bytes are kept; the literal alone
        // would stop at the first one.
        QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << QStringLiteral("Test")
                                     << SkinLoadStatus::Damaged;
    }
    void reportsMissingAndDamagedSkins() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(SkinLoadStatus, status);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Skins")));
        const QString folder = dir.filePath(QStringLiteral("Skins"));
        if (!content.isEmpty()) write(folder + QStringLiteral("/Test.skn"), content);
        write(dir.filePath(QStringLiteral("Test.skn")), kSound);  // outside the skin folder
        QCOMPARE(loadSkin(folder, name).status, status);
    }

    void everyShippedSkinLoads() {
        // Every shipped skin is checked. There must be at least three, including Blue Glow, and
        // the names found are printed on failure.
        const QStringList names = listSkins(shippedSkins());
        QVERIFY2(names.contains(QStringLiteral("Blue Glow")), qPrintable(names.join(u',')));
        QVERIFY(names.size() >= 3);
        for (const QString& name : names) {
            const SkinLoadResult result = loadSkin(shippedSkins(), name);
            QVERIFY2(result.loaded(), qPrintable(name));
            // The status fields show dark text on the face colour: it must stay light.
            QVERIFY2(result.skin.mainBackground.lightnessF() > 0.6, qPrintable(name));
            QVERIFY2(result.skin.text.lightnessF() < 0.3, qPrintable(name));
        }
    }

    // Walks one SkinData through its states: nothing loaded, a skin loaded and active, deactivated
    // with the skin kept, reactivated, and finally "None".
    void appliesAndRemovesASkin() {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("Test.skn")), kSound);
        // The palette's Button colour is the face colour reported whenever no skin is active.
        const QColor plainFace = QApplication::palette().color(QPalette::Button);
        SkinData skins;
        QCOMPARE(skins.skinName(), QStringLiteral("None"));
        QCOMPARE(skins.faceColor(), plainFace);
        QVERIFY(!skins.activate());  // nothing loaded yet
        QVERIFY(qApp->styleSheet().isEmpty());

        QVERIFY(skins.useSkin(dir.path(), QStringLiteral("Test")));
        QVERIFY(skins.isActive());
        QCOMPARE(skins.skinName(), QStringLiteral("Test"));
        QCOMPARE(skins.faceColor(), QColor(0xAA, 0xBB, 0xCC));
        // The application's sheet equals the one skinStyleSheet builds from the same file, so
        // useSkin installs exactly that text.
        QCOMPARE(qApp->styleSheet(), skinStyleSheet(loadSkin(dir.path(), QStringLiteral("Test")).skin));

        skins.deactivate();
        QVERIFY(!skins.isActive());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(skins.faceColor(), plainFace);
        QVERIFY(skins.activate());  // the loaded skin comes back
        QCOMPARE(skins.faceColor(), QColor(0xAA, 0xBB, 0xCC));

        // "None" succeeds without any None.skn file and leaves no skin active.
        QVERIFY(skins.useSkin(dir.path(), QStringLiteral("None")));
        QVERIFY(!skins.isActive());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(skins.skinName(), QStringLiteral("None"));
    }

    // The skin set before the windows exist is set again when the main window
    // starts: the same sheet restyles nothing; another one restyles.
    void settingTheSameSkinAgainRestylesNothing() {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("Test.skn")), kSound);
        write(dir.filePath(QStringLiteral("Other.skn")), QByteArray(kSound).replace("#102030", "#302010"));
        SkinData early;
        // The early SkinData leaves Test's sheet on the application before the button exists.
        QVERIFY(early.useSkin(dir.path(), QStringLiteral("Test")));
        QPushButton button(QStringLiteral("Face"));
        // Polishing first gives the button the Test style now, so only later restyles are counted.
        button.ensurePolished();
        int restyled = 0;
        EventCounter counter(QEvent::StyleChange, restyled);
        button.installEventFilter(&counter);
        SkinData skins;
        // Setting the same skin again must not reinstall the sheet, so no StyleChange reaches the
        // button.
        QVERIFY(skins.useSkin(dir.path(), QStringLiteral("Test")));
        QVERIFY(skins.isActive());
        QCOMPARE(skins.faceColor(), QColor(0xAA, 0xBB, 0xCC));
        QCOMPARE(restyled, 0);
        // A Window colour that differs makes a different sheet, which restyles the button.
        QVERIFY(skins.useSkin(dir.path(), QStringLiteral("Other")));
        QVERIFY(restyled > 0);
    }

    void aSkinThatFailsLeavesThePlainStyle() {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("Good.skn")), kSound);
        // A five-digit colour makes Bad.skn Damaged.
        write(dir.filePath(QStringLiteral("Bad.skn")), QByteArray(kSound).replace("#102030", "#10203"));
        SkinData skins;
        QVERIFY(skins.useSkin(dir.path(), QStringLiteral("Good")));
        // The failure falls back to no skin rather than keeping Good: inactive, an empty sheet,
        // "None", and the plain face colour.
        QVERIFY(!skins.useSkin(dir.path(), QStringLiteral("Bad")));
        QVERIFY(!skins.isActive());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(skins.skinName(), QStringLiteral("None"));
        QCOMPARE(skins.faceColor(), QApplication::palette().color(QPalette::Button));
        // A skin with no file fails in the same way.
        QVERIFY(!skins.useSkin(dir.path(), QStringLiteral("Gone")));
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // The skin colours windows and buttons, but a field that colours itself
    // through its palette (a status field) keeps its colour.
    void aSkinColoursWindowsButNotFieldsThatColourThemselves() {
        SkinData skins;
        QVERIFY(skins.useSkin(shippedSkins(), QStringLiteral("Blue Glow")));
        // Loaded on its own so the test knows the colours to expect on screen.
        const Skin skin = loadSkin(shippedSkins(), QStringLiteral("Blue Glow")).skin;

        QDialog dialog;
        auto* field = new QLabel(QStringLiteral("   "), &dialog);
        // The label fills its background from its own red palette, standing in for a status field.
        field->setAutoFillBackground(true);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00));
        field->setPalette(palette);
        field->setMinimumSize(60, 30);
        auto* button = new QPushButton(QStringLiteral(" "), &dialog);
        button->setMinimumSize(80, 40);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(button);
        dialog.resize(200, 150);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QImage shot = dialog.grab().toImage();
        // Three pixels in from the bottom-right corner lies in the dialog's margin, outside both
        // children, so it shows the skin's Window colour.
        QCOMPARE(shot.pixelColor(dialog.width() - 3, dialog.height() - 3), skin.window);
        // The field's centre stays red even under the skin's sheet.
        QCOMPARE(QColor(field->grab().toImage().pixelColor(field->width() / 2, field->height() / 2)),
                 QColor(0xFF, 0x00, 0x00));
        QCOMPARE(QColor(button->grab().toImage().pixelColor(button->width() / 2, button->height() / 2)),
                 skin.button);
        skins.deactivate();
    }

    // Qt's file dialog has small icon-only tool buttons (back, forward, parent
    // folder, new folder, list and detail view): under every skin each of
    // them draws its icon.
    void theFileDialogsToolButtonsShowTheirIconsUnderEverySkin() {
        for (const QString& name : listSkins(shippedSkins())) {
            SkinData skins;
            QVERIFY(skins.useSkin(shippedSkins(), name));
            QFileDialog dialog;
            // Qt's own dialog is built from widgets, so its tool buttons are QToolButton children
            // that findChildren can reach.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>();
            int withIcon = 0;
            for (QToolButton* button : buttons) {
                const QIcon icon = button->icon();
                // Buttons without an icon are neither checked nor counted.
                if (icon.isNull()) continue;
                ++withIcon;
                // Grabbing with and without the icon and comparing the two shows the icon is
                // really drawn. The icon is put back afterwards.
                const QImage drawn = button->grab().toImage();
                button->setIcon(QIcon());
                const QImage withoutIcon = button->grab().toImage();
                button->setIcon(icon);
                // The failure message names the skin and the button's object name.
                QVERIFY2(drawn != withoutIcon, qPrintable(name + QStringLiteral(": ") + button->objectName()));
            }
            // At least five buttons must have been checked, so a dialog whose icons all vanished
            // cannot pass by checking none.
            QVERIFY2(withIcon >= 5, qPrintable(name));
            // Removes the skin before the next iteration's SkinData applies another one.
            skins.deactivate();
        }
    }
};

QTEST_MAIN(SkinsTest)
#include "skins_test.moc"
