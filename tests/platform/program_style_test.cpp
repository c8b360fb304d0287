// The program's style gives the start-up icons without loading Qt's image
// plugins, and gives the same pictures as the platform style would.
#include "platform/program_style.h"

#include <QFile>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

const QStyle::StandardPixmap kStartIcons[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MediaPlay,
                                              QStyle::SP_MediaStop, QStyle::SP_MediaSkipBackward};

}  // namespace

class ProgramStyleTest : public QObject {
    Q_OBJECT
private slots:
    // First in this program: nothing has loaded a plugin yet.
    void theStartIconsLoadNoImagePlugin() {
        QVERIFY(!imagePluginLoaded());
        ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        for (QStyle::StandardPixmap which : kStartIcons) QVERIFY(!style.standardIcon(which).isNull());
        QVERIFY(!imagePluginLoaded());
    }

    void theStartIconsLookAsThePlatformStyleDrawsThem() {
        ProgramStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        for (QStyle::StandardPixmap which : kStartIcons) {
            for (int size : {8, 16, 22, 32}) {
                const QImage ours = style.standardIcon(which).pixmap(size).toImage();
                const QImage theirs = fusion->standardIcon(which).pixmap(size).toImage();
                QVERIFY2(!ours.isNull() && ours == theirs, qPrintable(QStringLiteral("icon %1 at %2").arg(which).arg(size)));
            }
        }
        // Anything else is the platform style's own.
        QCOMPARE(style.standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage(),
                 fusion->standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
    }
};

QTEST_MAIN(ProgramStyleTest)
#include "program_style_test.moc"
