/*
 * Carries out what the options dialog's buttons do at once: colour and font choices go into the
 * options model's draft through setColour and setFont, and showLook then repaints the sample
 * labels, with host_.lookChanged called when set. The colour dialog's sixteen custom colours are
 * read from and written back to the program's app settings as hex strings. The skin list is filled
 * from the host's skin folder, and showing_ is raised around the list changes made by code. The
 * category dialog and the study mode dialogs are run modally, and showDraft refreshes the page
 * after them.
 */
#include "windows/options_dialog.h"

#include "platform/skins.h"
#include "state/program.h"
#include "util/text.h"
#include "windows/category_dialog.h"
#include "windows/mode_dialogs.h"
#include "windows/study_look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <memory>
#include <string>

// What the options dialog's buttons do at once: the colours, the fonts and
// the skin, the folder and program choices, the category dialog and the
// study mode dialogs. Cancel leaves what they did.

namespace {

// The custom colours of the colour dialog, ColorA to ColorP: six hexadecimal
// digits of a colour number (blue, green, red).
constexpr std::string AppSettings::*kCustomColours[] = {
    &AppSettings::ColorA, &AppSettings::ColorB, &AppSettings::ColorC, &AppSettings::ColorD,
    &AppSettings::ColorE, &AppSettings::ColorF, &AppSettings::ColorG, &AppSettings::ColorH,
    &AppSettings::ColorI, &AppSettings::ColorJ, &AppSettings::ColorK, &AppSettings::ColorL,
    &AppSettings::ColorM, &AppSettings::ColorN, &AppSettings::ColorO, &AppSettings::ColorP,
};

// Each setting is read as hexadecimal; a string that does not parse, such as "", gives white for
// that slot.
CustomColours customColours(const AppSettings& app) {
    CustomColours colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        bool ok = false;
        const int number = QString::fromStdString(app.*kCustomColours[i]).toInt(&ok, 16);
        colours[i] = ok ? deckColour(number) : QColor(Qt::white);
    }
    return colours;
}

int colourNumberOf(const QColor& colour) { return colourNumber({colour.red(), colour.green(), colour.blue()}); }

// Writes six uppercase, zero-padded hex digits; for example, colour number 255 becomes "0000FF".
void storeCustomColours(AppSettings& app, const CustomColours& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i)
        app.*kCustomColours[i] =
            QStringLiteral("%1").arg(colourNumberOf(colours[i]), 6, 16, QLatin1Char('0')).toUpper().toStdString();
}

FontChoice fontChoice(const ColouredFont& chosen) {
    FontChoice choice;
    choice.name = chosen.font.family().toStdString();
    // QFont::pointSize returns -1 for a font sized in pixels, and then 12 points is stored.
    choice.size = chosen.font.pointSize() > 0 ? chosen.font.pointSize() : 12;
    // The four style flags go in the order bold, italic, underline, strikeout.
    choice.style = {chosen.font.bold(), chosen.font.italic(), chosen.font.underline(), chosen.font.strikeOut()};
    choice.colour = colourNumberOf(chosen.colour);
    return choice;
}

}  // namespace

void OptionsDialog::showLook() {
    const DeckSettings& s = model_.draft().settings;
    // A shown colour or sample keeps its look under every skin: its own
    // style sheet names it.
    const auto paint = [this](const char* name, const QColor& background, const QColor& text, const QFont* font) {
        auto* shown = control<QLabel>(name);
        QString rule = QStringLiteral("QLabel { background-color: %1; color: %2; ").arg(background.name(), text.name());
        if (font) {
            QFont sized = *font;
            // The sample shows the font's face and style; a large size would stretch the page.
            sized.setPointSize(std::min(std::max(font->pointSize(), 6), 16));
            rule += fontRule(sized);
        }
        shown->setStyleSheet(rule + QStringLiteral(" }"));
    };
    // The three colour samples show their background colour only, with black text.
    paint("mainWindowColourShown", deckColour(s.MWCurBkGndColor), Qt::black, nullptr);
    paint("questionColourShown", deckColour(s.QCurBkGndColor), Qt::black, nullptr);
    paint("answerColourShown", deckColour(s.ACurBkGndColor), Qt::black, nullptr);
    const QFont question = deckFont(s.QFontName, s.QFontSize, s.QFontStyle);
    const QFont answer = deckFont(s.AFontName, s.AFontSize, s.AFontStyle);
    paint("questionFontShown", deckColour(s.QCurBkGndColor), deckColour(s.QFontColor), &question);
    paint("answerFontShown", deckColour(s.ACurBkGndColor), deckColour(s.AFontColor), &answer);
    // The menu sample uses the main window's font when the host has a main window, and this
    // dialog's font otherwise. It is drawn on the dialog's window colour in the colour given by
    // WFontColor's leading integer.
    const QFont menu = host_.mainWindow ? host_.mainWindow->font() : font();
    paint("menuFontShown", palette().color(QPalette::Window), deckColour(leadingInt(p_.app.WFontColor)), &menu);
}

void OptionsDialog::chooseColour(WindowColour window) {
    const DeckSettings& s = model_.draft().settings;
    const int current = window == WindowColour::MainWindow ? s.MWCurBkGndColor
                        : window == WindowColour::Question ? s.QCurBkGndColor
                                                           : s.ACurBkGndColor;
    // Loaded fresh from the settings on each call and passed to askColour, which can change them.
    CustomColours custom = customColours(p_.app);
    const std::optional<QColor> chosen = askColour(deckColour(current), custom);
    if (!chosen) return;
    // Custom colours are saved only when a colour is chosen; on cancel the function returns first,
    // so no edits are stored.
    storeCustomColours(p_.app, custom);
    model_.setColour(window, colourNumberOf(*chosen));
    showLook();
    if (host_.lookChanged) host_.lookChanged();
}

void OptionsDialog::chooseStudyFont(StudyFont font) {
    const DeckSettings& s = model_.draft().settings;
    const bool question = font == StudyFont::Question;
    const ColouredFont start{
        question ? deckFont(s.QFontName, s.QFontSize, s.QFontStyle) : deckFont(s.AFontName, s.AFontSize, s.AFontStyle),
        deckColour(question ? s.QFontColor : s.AFontColor)};
    const std::optional<ColouredFont> chosen =
        askFont(start, question ? QStringLiteral("Font For Questions") : QStringLiteral("Font For Answers"));
    if (!chosen) return;
    model_.setFont(font, fontChoice(*chosen));
    showLook();
    if (host_.lookChanged) host_.lookChanged();
}

void OptionsDialog::chooseMenuFont() {
    QWidget* main = host_.mainWindow;
    const ColouredFont start{main ? main->font() : font(), deckColour(leadingInt(p_.app.WFontColor))};
    const std::optional<ColouredFont> chosen = askFont(start, QStringLiteral("Font For Menus/Dialogs"));
    if (!chosen) return;
    // The menu font goes to the host's callback and not into the model draft, and lookChanged is
    // not called for it.
    if (host_.setMenuFont) host_.setMenuFont(*chosen);
    // The dialog itself is one of the dialogs.
    setFont(chosen->font);
    showLook();
}

void OptionsDialog::chooseFolder(const char* boxName) {
    QLineEdit* box = control<QLineEdit>(boxName);
    // On cancel the box keeps its text.
    if (const std::optional<QString> folder = askFolder(box->text())) box->setText(*folder);
}

void OptionsDialog::chooseProgram(const char* boxName, const QString& caption) {
    QLineEdit* box = control<QLineEdit>(boxName);
    if (const std::optional<QString> program = askProgram(box->text(), caption)) box->setText(*program);
}

void OptionsDialog::fillSkinList() {
    auto* list = control<QComboBox>("skinList");
    // showing_ marks the clear, add and select calls below as changes made by code.
    showing_ = true;
    list->clear();
    list->addItem(kNoSkin);
    list->addItems(listSkins(host_.skinFolder));
    const QString current = host_.skins && host_.skins->isActive() ? host_.skins->skinName() : kNoSkin;
    // If the current skin is not in the list, findText gives -1, and index 0 (kNoSkin) is
    // selected.
    list->setCurrentIndex(std::max(0, list->findText(current)));
    showing_ = false;
    // The drop-down is as wide as the longest name and its scroll bar.
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    // The scroll bar's width plus 24 pixels of margin are added to the widest name.
    list->view()->setMinimumWidth(widest + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24);
    colourSkinList();
}

void OptionsDialog::colourSkinList() {
    // The skin's face colour while one is in use; the plain button colour without.
    auto* list = control<QComboBox>("skinList");
    if (host_.skins && host_.skins->isActive())
        list->setStyleSheet(QStringLiteral("QComboBox#skinList { background-color: %1; }")
                                .arg(host_.skins->faceColor().name()));
    else
        list->setStyleSheet(QString());
}

void OptionsDialog::useSkin(const QString& name) {
    if (!host_.skins) return;
    // MainSkin is set from the outcome and not from the request, so a failed load stores kNoSkin.
    const bool used = host_.skins->useSkin(host_.skinFolder, name);
    // A skin that cannot be loaded leaves the plain style, and says so in the list.
    p_.app.MainSkin = (used ? name : kNoSkin).toStdString();
    if (!used) {
        showing_ = true;
        control<QComboBox>("skinList")->setCurrentIndex(0);
        showing_ = false;
    }
    colourSkinList();
    if (host_.lookChanged) host_.lookChanged();
}

void OptionsDialog::chooseRange(RangeKind kind) {
    // Only when the model accepts the new kind is the category dialog opened. finishCategoryChoice
    // then runs whether that dialog was accepted or cancelled.
    if (model_.setRangeKind(kind)) {
        chooseCategories();
        model_.finishCategoryChoice();
    }
    // Runs in every case, so the page shows whatever the model kept.
    showDraft();
}

bool OptionsDialog::chooseCategories() {
    CategoryDialog dialog(model_.categorySelection(), p_.ui, p_.deck.utf8, p_.settings.EnableTips == 1, this);
    dialog.setFont(font());
    if (dialog.exec() != QDialog::Accepted) return false;
    // The selection reaches the model only on Accepted.
    model_.setSelectedCategories(dialog.selected());
    return true;
}

void OptionsDialog::openModeDialog() {
    const ModeDialog which = model_.modeDialog();
    std::unique_ptr<QDialog> dialog;
    switch (which) {
        // None opens nothing and leaves the page as it is.
        case ModeDialog::None: return;
        case ModeDialog::PriorityList:
        case ModeDialog::Range: dialog = std::make_unique<FrequencyDialog>(model_, which, this); break;
        case ModeDialog::History: dialog = std::make_unique<HistoryDialog>(model_, this); break;
        case ModeDialog::Leitner: dialog = std::make_unique<LeitnerDialog>(model_, this); break;
    }
    // Every case that reaches here built a ModeDialogBase subclass, which makes the cast valid.
    auto* modeDialog = static_cast<ModeDialogBase*>(dialog.get());
    // The help callback, font and tip setting are handed over before exec, so they apply from the
    // first show.
    modeDialog->showHelp = host_.showHelp;
    modeDialog->setFont(font());
    modeDialog->showTips(p_.settings.EnableTips == 1);
    dialog->exec();
    // The Leitner dialog may have held the box range to fewer boxes.
    showDraft();
}
