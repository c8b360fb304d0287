// The program's style gives the start-up icons without loading Qt's image
// plugins, and gives the same pictures as the platform style would.
#include "platform/program_style.h"

#include <QApplication>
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

    // With the program's style set as the program sets it at start, the file
    // dialog's buttons and the folder view have pictures to draw.
    void theFileDialogsIconsHavePictures() {
        QApplication::setStyle(new ProgramStyle);
        const QStyle::StandardPixmap fileDialogIcons[] = {
            QStyle::SP_FileDialogBack,       QStyle::SP_ArrowBack,          QStyle::SP_ArrowForward,
            QStyle::SP_FileDialogToParent,   QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogListView,
            QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon,          QStyle::SP_FileIcon,
            QStyle::SP_DriveHDIcon,          QStyle::SP_DirHomeIcon,        QStyle::SP_ComputerIcon,
        };
        for (QStyle::StandardPixmap which : fileDialogIcons) {
            const QIcon icon = QApplication::style()->standardIcon(which);
            QVERIFY2(!icon.isNull() && !icon.pixmap(16).isNull(), qPrintable(QString::number(which)));
        }
    }
};

QTEST_MAIN(ProgramStyleTest)
#include "program_style_test.moc"
