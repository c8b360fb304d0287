// The "Tip of the Day" dialog: the tip after the one shown last, "Next Tip",
// the start-up check box, the reminder while tips are off, its look, and
// that every option page and option a tip names is where the tip says.
#include "windows/tips_dialog.h"

#include "platform/skins.h"
#include "session/startup_tips.h"
#include "settings/app_settings.h"
#include "windows/dialog_parts.h"
#include "windows/options_dialog.h"
#include "windows/options_pages.h"

#include "support/modal_dialogs.h"
#include "support/reading_order.h"
#include "support/scripted_ui.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QtTest>

namespace {

// Tips are numbered from 1 to kStartupTipCount, and their text is converted from UTF-8.
QString tipText(int n) { return QString::fromUtf8(startupTipText(n)); }

// A caption as a tip quotes it: without its mnemonic, "..." or " -->".
QString quotedCaption(const QString& caption) {
    QString plain = plainCaption(caption).trimmed();
    while (!plain.isEmpty() && !plain.back().isLetterOrNumber()) plain.chop(1);
    return plain;
}

}  // namespace

class TipsDialogTest : public QObject {
    Q_OBJECT

    ScriptedUi ui_;

private slots:
    // init() runs before each slot, so every test starts with a fresh failure hook and no recorded
    // calls.
    void init() {
        ui_.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        ui_.clearCalls();
    }

    void showsTheTipAfterTheOneShownLastAndMovesOn() {
        AppSettings app;
        // The last shown tip is 18, and the next one wraps round to tip 1.
        app.LastStartupTip = 18;
        // With no skins and an empty skin folder, no skin is applied.
        TipsDialog dialog(app, nullptr, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Tip of the Day"));
        QCOMPARE(dialog.welcomeLabel()->text(), QStringLiteral("Welcome To Kardomat"));
        QVERIFY(!dialog.iconLabel()->pixmap().isNull());
        QCOMPARE(dialog.nextButton()->text(), QStringLiteral("&Next Tip"));
        QCOMPARE(dialog.nextButton()->toolTip(), QStringLiteral("Move to next question"));
        QCOMPARE(dialog.runButton()->text(), QStringLiteral("&Run Program"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.tipShown(), 1);
        // Showing a tip writes its number back to the settings at once, not when the dialog
        // closes.
        QCOMPARE(app.LastStartupTip, 1);
        QCOMPARE(dialog.tipView()->toPlainText(), tipText(1));
        QVERIFY(dialog.tipView()->isReadOnly());

        dialog.nextButton()->click();
        QCOMPARE(dialog.tipShown(), 2);
        QCOMPARE(app.LastStartupTip, 2);
        QCOMPARE(dialog.tipView()->toPlainText(), tipText(2));
        // Eighteen times round comes back to the same tip.
        for (int i = 0; i < kStartupTipCount; ++i) dialog.nextButton()->click();
        QCOMPARE(dialog.tipShown(), 2);

        dialog.runButton()->click();
        QVERIFY(!dialog.isVisible());
        // Run Program hides the dialog with an Accepted result.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void theCheckBoxSetsStartupTipsAtEachClick() {
        // Both starting values are checked. The box starts out matching the setting, and each
        // click flips the setting at once, not on close.
        for (int stored : {1, 0}) {
            AppSettings app;
            app.EnableStartupTips = stored;
            TipsDialog dialog(app, nullptr, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.startupBox()->text(), QStringLiteral("&Show Tips on Startup"));
            QCOMPARE(dialog.startupBox()->isChecked(), stored == 1);
            dialog.startupBox()->click();
            QCOMPARE(app.EnableStartupTips, stored == 1 ? 0 : 1);
            // Next Tip shows the box as the setting is now.
            dialog.nextButton()->click();
            // After Next Tip the box matches the setting as the last click left it, not as it was
            // when the dialog opened.
            QCOMPARE(dialog.startupBox()->isChecked(), stored == 0);
            dialog.startupBox()->click();
            QCOMPARE(app.EnableStartupTips, stored);
        }
    }

    void remindsWhenOpenedWhileTipsAreOff() {
        for (int enabled : {0, 1}) {
            ui_.clearCalls();
            AppSettings app;
            app.EnableStartupTips = enabled;
            bool shown = false;
            // The handler is registered for the modal TipsDialog that openTipsDialog shows; it
            // records that the dialog appeared and closes it with Run.
            onModal<TipsDialog>([&](TipsDialog* dialog) {
                shown = true;
                dialog->runButton()->click();
            });
            openTipsDialog(app, ui_, nullptr, {}, nullptr);
            QVERIFY(shown);
            // The reminder comes only when tips were off, and then exactly once.
            if (enabled == 1) {
                QVERIFY(ui_.calls().empty());
            } else {
                QCOMPARE(ui_.calls().size(), std::size_t(1));
                QCOMPARE(ui_.calls().front(),
                         plainMessage("If you wish the tips to begin appearing on startup again, check the \"Show "
                                      "Tips On Startup\" box before you close the tips dialog."));
            }
        }
    }

    void takesTheSkinAndTheMenuFont() {
        AppSettings app;
        app.MainSkin = "Meadow";
        app.WFontName = "DejaVu Serif";
        app.WFontSize = 13;
        app.WFontStyle = "[fsItalic]";
        app.WFontColor = "128";  // dark red
        SkinData skins;
        // The Meadow skin is loaded from the folder given by KARDOMAT_SKINS.
        TipsDialog dialog(app, &skins, QStringLiteral(KARDOMAT_SKINS));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(skins.isActive());
        QCOMPARE(skins.skinName(), QStringLiteral("Meadow"));
        // The font reaches the controls the skin styles too.
        for (QWidget* control : {static_cast<QWidget*>(dialog.tipView()), static_cast<QWidget*>(dialog.runButton())}) {
            // The 13-point italic menu font also reaches controls the skin styles, checked here on
            // the tip view and the Run button.
            QCOMPARE(control->font().pointSize(), 13);
            QVERIFY(control->font().italic());
        }
        // The greeting is larger and bold, in the same family.
        QCOMPARE(dialog.welcomeLabel()->font().family(), dialog.font().family());
        QVERIFY(dialog.welcomeLabel()->font().bold());
        QVERIFY(dialog.welcomeLabel()->font().pointSizeF() > 13);
        // The skin is deactivated so that the second dialog starts with none active.
        skins.deactivate();

        // Without a skin the text takes the font's colour.
        app.MainSkin = "None";
        TipsDialog plain(app, &skins, QStringLiteral(KARDOMAT_SKINS));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(!skins.isActive());
        // Without a skin, WFontColor "128" shows as the text colour (128, 0, 0).
        QCOMPARE(plain.tipView()->palette().color(QPalette::Text), QColor(128, 0, 0));
    }

    void controlsHaveNamesAndTabInReadingOrder() {
        AppSettings app;
        TipsDialog dialog(app, nullptr, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Focus must move from the tip view to the box, then Next Tip, then Run Program, and every
        // stop needs an accessible name.
        const QList<QWidget*> stops = tabStops(&dialog);
        const QList<QWidget*> expected = {dialog.tipView(), dialog.startupBox(), dialog.nextButton(),
                                          dialog.runButton()};
        QCOMPARE(stops, expected);
        for (QWidget* w : stops) QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        // Run Program is the default button.
        QVERIFY(dialog.runButton()->isDefault());
    }

    // "Options|View|Keep Question ..." in a tip: the options dialog has a page
    // "View" with a control of that caption.
    void theOptionsTheTipsNameAreOnThePagesTheyName() {
        // The builders must be in the same order as pageCaptions(), because the index of a matched
        // caption picks the builder; the size check catches a page added to only one of them.
        QWidget* (*const builders[])(QWidget*) = {buildColoursPage, buildFoldersPage, buildMiscPage,
                                                 buildOrderPage,   buildModesPage,   buildViewPage};
        const QStringList& captions = OptionsDialog::pageCaptions();
        QCOMPARE(captions.size(), qsizetype(std::size(builders)));
        QWidget host;
        // "Options|View|Keep Question ..." captures "View", and the text after the second bar must
        // start with some option caption on that page.
        const QRegularExpression named(QStringLiteral("Options\\|([^|]+)\\|"));
        int checked = 0;
        for (int n = 1; n <= kStartupTipCount; ++n) {
            const QString tip = tipText(n);
            for (auto it = named.globalMatch(tip); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString page = match.captured(1);
                // The page is looked up by caption without its mnemonic; -1 means no page has that
                // name.
                const qsizetype index = [&] {
                    for (qsizetype i = 0; i < captions.size(); ++i)
                        if (plainCaption(captions[i]) == page) return i;
                    return qsizetype(-1);
                }();
                QVERIFY2(index >= 0, qPrintable(QStringLiteral("tip %1: no page %2").arg(n).arg(page)));
                // Each page is built under host and deleted after its check; any page left when a
                // check fails is deleted with host.
                QWidget* built = builders[index](&host);
                QStringList options;
                // Buttons and group boxes both count as options. Empty captions are skipped below,
                // since every string starts with an empty one.
                for (QAbstractButton* b : built->findChildren<QAbstractButton*>()) options << quotedCaption(b->text());
                for (QGroupBox* g : built->findChildren<QGroupBox*>()) options << quotedCaption(g->title());
                const QString rest = tip.mid(match.capturedEnd());
                const bool found = std::any_of(options.begin(), options.end(), [&](const QString& option) {
                    return !option.isEmpty() && rest.startsWith(option);
                });
                QVERIFY2(found, qPrintable(QStringLiteral("tip %1: no such option on page %2: %3")
                                               .arg(n)
                                               .arg(page, rest.left(50))));
                ++checked;
                delete built;
            }
        }
        // If the pattern matched nothing, the test would pass having checked no tip, so at least
        // one match is required.
        QVERIFY(checked > 0);
    }
};

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(TipsDialogTest)
#include "tips_dialog_test.moc"
