// The choice dialogs of the options: the font dialog with its colour step,
// the folder dialog and the colour dialog's custom colours, driven through
// their real widgets.
#include "platform/choice_dialogs.h"

#include "support/modal_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class ChoiceDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The colour button sets the colour the sample shows and the dialog
    // gives back with the font.
    void fontDialogTakesAColour() {
        QFont start = QApplication::font();
        start.setPointSize(15);
        FontChoiceDialog d({start, QColor(Qt::black)});
        d.askColour = [](const QColor& current) {
            return current == QColor(Qt::black) ? std::optional<QColor>(QColor(0, 128, 0)) : std::nullopt;
        };
        d.show();
        QTest::mouseClick(d.colourButton(), Qt::LeftButton);
        QCOMPARE(d.chosen().colour, QColor(0, 128, 0));
        QCOMPARE(d.chosen().font.pointSize(), 15);
        QCOMPARE(d.sample()->palette().color(QPalette::Text), QColor(0, 128, 0));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Escape in the font boxes closes the whole dialog, not only its font part.
    void escapeClosesTheWholeFontDialog() {
        FontChoiceDialog d({QApplication::font(), QColor(Qt::black)});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* family = d.fontPart()->findChild<QLineEdit*>();
        QVERIFY(family);
        QTest::keyClick(family, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // The folder dialog gives the folder chosen, and nothing after Cancel.
    void folderDialogGivesAFolder() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Pictures")));
        const QString pictures = QDir(root.path()).filePath(QStringLiteral("Pictures"));
        onModal<QFileDialog>([&](QFileDialog* d) {
            QVERIFY(d->testOption(QFileDialog::ShowDirsOnly));
            QCOMPARE(d->windowTitle(), kFolderDialogCaption);
            d->selectFile(pictures);
            static_cast<QDialog*>(d)->accept();  // as its Choose button does
        });
        QCOMPARE(chooseFolder(nullptr, root.path()), std::optional<QString>(pictures));
        onModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
        QCOMPARE(chooseFolder(nullptr, root.path()), std::nullopt);
    }

    // The custom colours go into the colour dialog and come back from it.
    void colourDialogKeepsTheCustomColours() {
        CustomColours custom;
        custom.fill(QColor(Qt::white));
        custom[3] = QColor(1, 2, 3);
        onModal<QColorDialog>([](QColorDialog* d) {
            QCOMPARE(QColorDialog::customColor(3), QColor(1, 2, 3));
            QColorDialog::setCustomColor(5, QColor(4, 5, 6));
            d->setCurrentColor(QColor(7, 8, 9));
            d->accept();
        });
        QCOMPARE(chooseColour(nullptr, QColor(Qt::red), custom), std::optional<QColor>(QColor(7, 8, 9)));
        QCOMPARE(custom[5], QColor(4, 5, 6));

        onModal<QColorDialog>([](QColorDialog* d) {
            QColorDialog::setCustomColor(6, QColor(9, 9, 9));
            d->reject();
        });
        QCOMPARE(chooseColour(nullptr, QColor(Qt::red), custom), std::nullopt);
        QCOMPARE(custom[6], QColor(Qt::white));  // not taken after Cancel
    }
};

QTEST_MAIN(ChoiceDialogsTest)
#include "choice_dialogs_test.moc"
