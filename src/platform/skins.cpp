/*
 * Turns skin files into an application-wide Qt style sheet. listSkins finds the skin files in a
 * folder. loadSkin reads one file's six colours into a Skin. skinStyleSheet derives further shades
 * from those colours and fills a template whose @-names become hex colours. SkinData joins these
 * steps: useSkin loads and then activates, and its loaded_ and active_ flags decide what skinName
 * and faceColor report.
 */
#include "platform/skins.h"

#include "util/file_names.h"
#include "util/profile_file.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The INI section that loadSkin reads every colour key from.
const char kSection[] = "Skin";
// The extension is matched without regard to case in listSkins, and it is appended as written in
// loadSkin.
const QString kExtension = QStringLiteral(".skn");

// "#RRGGBB"; invalid for anything else (Qt's colour names included, so that a
// skin reads the same whatever Qt version shows it).
QColor parseColour(const std::string& value) {
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString text = QString::fromStdString(value);
    // A default QColor is invalid, and loadSkin treats that as a damaged skin. An empty value, as
    // when a key is missing, also fails the pattern.
    return form.match(text).hasMatch() ? QColor(text) : QColor();
}

// Black or white, whichever reads better on `background`.
QColor textOn(const QColor& background) {
    // This is the weighted sum of the channels, each from 0 to 1. Pure yellow gives 0.299 + 0.587
    // = 0.886, above 0.55, so black. Pure blue gives 0.114, so white.
    const double luminance =
        0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

// `a` mixed with `b`; `share` (0..1) is b's part.
QColor mix(const QColor& a, const QColor& b, double share) {
    // Each channel moves `share` of the way from a to b. With share 0.8, a channel at 0.5 mixed
    // with white's 1.0 gives 0.5 + 0.5 × 0.8 = 0.9.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// Yields "#rrggbb" with no alpha, the form the style sheet template expects.
QString hex(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

QString skinFolder(const QString& programDir) {
    QString folder = programDir;
    // Adds a slash only when one is needed. "/opt/k" becomes "/opt/k/Skins/". An empty programDir
    // gives the relative "Skins/".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("Skins/");
}

QStringList listSkins(const QString& folder) {
    QStringList names;
    // Only readable files are listed. Sorting is left to the comparison below.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QFileInfo& file : files) {
        const QString fileName = file.fileName();
        // The size check drops a file named only ".skn", which would give an empty name.
        if (fileName.size() <= kExtension.size() || !fileName.endsWith(kExtension, Qt::CaseInsensitive)) continue;
        const QString name = fileName.left(fileName.size() - kExtension.size());
        // "None" in any case would be mistaken for the no-skin choice, so it is skipped.
        if (name.compare(kNoSkin, Qt::CaseInsensitive) == 0) continue;
        names << name;
    }
    // Names are ordered without regard to case, and ties are broken by plain code-unit order so
    // the result is fixed. "Ocean" and "ocean" compare equal at first, and the tie-break then puts
    // "Ocean" first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

SkinLoadResult loadSkin(const QString& folder, const QString& name) {
    SkinLoadResult result;
    // The result still holds its default status, Missing.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return result;
    // The file name is looked up through findNoCase. An empty result leaves the status Missing.
    const std::optional<std::string> path = findNoCase(QDir(folder).filePath(name + kExtension).toStdString());
    if (!path || !QFileInfo(QString::fromStdString(*path)).isFile()) return result;

    // From here on the file exists, so any failure, an unreadable file included, reports Damaged.
    result.status = SkinLoadStatus::Damaged;
    if (!QFileInfo(QString::fromStdString(*path)).isReadable()) return result;
    const ProfileFile file(*path);
    Skin& skin = result.skin;
    // The name is kept as the caller spelled it, not as the file on disk spells it.
    skin.name = name;
    struct Entry {
        const char* key;
        QColor* colour;
    };
    // Each key writes straight into its Skin field through the pointer.
    for (const Entry& entry : {Entry{"Window", &skin.window}, Entry{"Panel", &skin.panel},
                               Entry{"Button", &skin.button}, Entry{"Text", &skin.text},
                               Entry{"Highlight", &skin.highlight}, Entry{"MainBackground", &skin.mainBackground}}) {
        *entry.colour = parseColour(file.readString(kSection, entry.key, "", 16));
        // The first bad colour stops loading. Fields filled so far stay set, but loaded() is
        // false, so the skin is not used.
        if (!entry.colour->isValid()) return result;
    }
    result.status = SkinLoadStatus::Loaded;
    return result;
}

QString skinStyleSheet(const Skin& s) {
    // Derived shades: borders a little darker than what they frame, text boxes
    // nearly white so that typed answers stay easy to read. A disabled control
    // goes flat and pale: its face and border fade into the window and its text
    // fades most of the way into its face, so that it is plainly out of use
    // but can still be read.
    const QColor border = s.panel.darker(135);
    // Sixty percent of the way from the button colour to the window colour, the face of a disabled
    // button or tab.
    const QColor paleFace = mix(s.button, s.window, 0.6);
    // Eighty percent of the way to white, the near-white background of text boxes and views.
    const QColor base = mix(s.window, Qt::white, 0.8);
    // Text sixty percent faded into the given background, so disabled text stays legible but
    // plainly greyed.
    const auto faded = [&s](const QColor& background) { return hex(mix(s.text, background, 0.6)); };
    // Each pair is a placeholder and the colour that replaces it in the template below.
    std::vector<std::pair<QString, QString>> colours = {
        {"@window", hex(s.window)},
        {"@panel", hex(s.panel)},
        {"@buttonHover", hex(s.button.lighter(110))},
        {"@buttonDown", hex(s.button.darker(112))},
        {"@button", hex(s.button)},
        {"@text", hex(s.text)},
        {"@onHighlight", hex(textOn(s.highlight))},
        {"@highlight", hex(s.highlight)},
        {"@face", hex(s.mainBackground)},
        {"@paleBorder", hex(mix(border, s.window, 0.55))},
        {"@border", hex(border)},
        {"@paleFace", hex(paleFace)},
        {"@base", hex(base)},
        {"@fadedOnPaleFace", faded(paleFace)},
        {"@fadedOnPanel", faded(s.panel)},
        {"@fadedOnFace", faded(s.mainBackground)},
        {"@fadedOnWindow", faded(s.window)},
    };
    // Buttons keep the same outer size in every state: a thicker border (the
    // focus mark) takes its pixel from the padding.
    QString sheet = QStringLiteral(
        "QMainWindow, QDialog { background-color: @window; color: @text; }\n"
        "QMenuBar, QToolBar, QStatusBar { background-color: @face; color: @text; }\n"
        "QMenuBar::item { background: transparent; padding: 3px 8px; }\n"
        "QMenuBar::item:selected, QMenu::item:selected { background-color: @highlight; color: @onHighlight; }\n"
        "QMenuBar::item:disabled { color: @fadedOnFace; }\n"
        "QMenu { background-color: @panel; color: @text; border: 1px solid @border; }\n"
        "QMenu::item { padding: 4px 22px 4px 22px; }\n"
        "QMenu::item:disabled, QMenu::item:disabled:selected { background: transparent; color: @fadedOnPanel; }\n"
        "QMenu::separator { height: 1px; background: @border; margin: 3px 6px; }\n"
        "QGroupBox { background-color: @panel; color: @text; border: 1px solid @border; border-radius: 4px;"
        " margin-top: 1.1em; padding-top: 0.3em; }\n"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }\n"
        "QGroupBox:disabled { color: @fadedOnPanel; }\n"
        "QTabWidget::pane { background-color: @panel; border: 1px solid @border; }\n"
        "QTabBar::tab { background-color: @button; color: @text; border: 1px solid @border; padding: 4px 10px;"
        " border-top-left-radius: 4px; border-top-right-radius: 4px; }\n"
        "QTabBar::tab:selected { background-color: @face; }\n"
        "QTabBar::tab:disabled { background-color: @paleFace; color: @fadedOnPaleFace; border-color: @paleBorder; }\n"
        "QPushButton, QToolButton { background-color: @button; color: @text; border: 1px solid @border;"
        " border-radius: 4px; padding: 3px 7px; outline: none; }\n"
        "QPushButton:hover, QToolButton:hover { background-color: @buttonHover; }\n"
        "QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked"
        " { background-color: @buttonDown; }\n"
        "QPushButton:default { border-color: @highlight; }\n"
        "QPushButton:focus, QToolButton:focus { border: 2px solid @highlight; padding: 2px 6px; }\n"
        "QPushButton:disabled, QToolButton:disabled { background-color: @paleFace; color: @fadedOnPaleFace;"
        " border: 1px solid @paleBorder; padding: 3px 7px; }\n"
        // The media player's buttons show only an icon: little padding.
        "MediaPlayerBar QToolButton { padding: 3px; }\n"
        "MediaPlayerBar QToolButton:focus { padding: 2px; }\n"
        "MediaPlayerBar QToolButton:disabled { padding: 3px; }\n"
        // The file dialog's tool buttons are icon-sized: padding would leave no room for the icon.
        "QFileDialog QToolButton, QFileDialog QToolButton:focus, QFileDialog QToolButton:disabled { padding: 1px; }\n"
        "QLineEdit, QTextEdit, QPlainTextEdit, QTextBrowser, QListView, QTreeView, QTableView"
        " { background-color: @base; color: @text; selection-background-color: @highlight;"
        " selection-color: @onHighlight; border: 1px solid @border; }\n"
        "QLineEdit { border-radius: 3px; padding: 2px 3px; }\n"
        "QLineEdit:focus { border: 2px solid @highlight; padding: 1px 2px; }\n"
        "QTextEdit:focus, QPlainTextEdit:focus, QTextBrowser:focus, QListView:focus, QTreeView:focus,"
        " QTableView:focus { border-color: @highlight; }\n"
        "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QTextBrowser:disabled,"
        " QListView:disabled, QTreeView:disabled, QTableView:disabled"
        " { background-color: @window; color: @fadedOnWindow; border-color: @paleBorder; }\n"
        "QComboBox, QSpinBox { selection-background-color: @highlight; selection-color: @onHighlight; }\n"
        "QToolTip { background-color: @panel; color: @text; border: 1px solid @highlight; }\n");
    // Longer names first, so that "@button" does not eat into "@buttonHover".
    std::sort(colours.begin(), colours.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Every occurrence of each placeholder is replaced. No placeholder turns up inside a shorter
    // one's replacement, because the replacements are hex colours.
    for (const auto& [name, colour] : colours) sheet.replace(name, colour);
    return sheet;
}

bool SkinData::useSkin(const QString& folder, const QString& name) {
    // Choosing no skin always succeeds and leaves both flags clear.
    if (name == kNoSkin) {
        deactivate();
        loaded_ = false;
        return true;
    }
    SkinLoadResult result = loadSkin(folder, name);
    // On failure the earlier skin is dropped as well, so the application falls back to the plain
    // style.
    if (!result.loaded()) {
        deactivate();
        loaded_ = false;
        return false;
    }
    // The skin is stored before activate is called, because activate builds the sheet from skin_.
    skin_ = result.skin;
    loaded_ = true;
    return activate();
}

bool SkinData::activate() {
    if (!loaded_) return false;
    // Setting the sheet the application has already would restyle every
    // widget for nothing.
    const QString sheet = skinStyleSheet(skin_);
    // The sheet is rebuilt on every call, so it always matches skin_. Only the assignment is
    // skipped when the sheet is unchanged.
    if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
    active_ = true;
    return true;
}

void SkinData::deactivate() {
    // With no application object the sheet is not touched, but the skin is still marked inactive.
    if (qApp) qApp->setStyleSheet(QString());
    active_ = false;
}

// A skin that is loaded but not active still reports the plain palette's button colour.
QColor SkinData::faceColor() const {
    if (active_) return skin_.mainBackground;
    return QApplication::palette().color(QPalette::Button);
}
